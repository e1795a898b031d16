// Screen > Colour: the background and the colours of chains, groups, rapids,
// feeds, taper and stops, each chosen in the platform's colour dialog.

#include "base/msg_ids.h"
#include "commands/command_list.h"
#include "commands/controller.h"
#include "commands/screen/layer_settings.h"
#include "view/palette.h"
#include "workspace/workspace.h"

namespace zk {

namespace {

// The face of the system's buttons, which "System" takes for the background.
constexpr int32_t kSystemButtonFace = 240 + 256 * 240 + 65536 * 240;
// Dark grey drawn on a dark grey background would vanish: it becomes a
// shade the palette's grey still shows on.
constexpr int32_t kBackgroundGrey = 111 + 256 * 111 + 65536 * 111;
// On "System" the drawing colour becomes bright red, which shows on the face.
constexpr int kSystemPen = 12;

std::string WithoutAccelerator(std::string s) {
  std::string out;
  for (char ch : s)
    if (ch != '&') out += ch;
  while (!out.empty() && out.back() == '.') out.pop_back();
  return out;
}

class SpecialColourCommand final : public Command {
 public:
  SpecialColourCommand(const char* control, int captionMsg, SpecialColour which)
      : Command(Info(0, control, 0, PickKind::None)), caption_(captionMsg), which_(which) {}
  bool run(Controller& c) override {
    Workspace& app = c.workspace();
    const int32_t now = SpecialColourValue(app, which_);
    const std::optional<int32_t> chosen = app.host.chooseColour(now, WithoutAccelerator(app.texts(caption_)));
    if (!chosen || *chosen == now) return true;
    int32_t value = *chosen;
    if (which_ == SpecialColour::Background) {
      if (value == ColourValue(PaletteColour(8))) value = kBackgroundGrey;
      SetSpecialColour(app, which_, value);
      app.redraw();
    } else {
      // Drawn in the new colour from the next redraw on.
      SetSpecialColour(app, which_, value);
    }
    app.host.stateChanged();
    return true;
  }

 private:
  int caption_;
  SpecialColour which_;
};

class SystemColours final : public Command {
 public:
  SystemColours() : Command(Info(0, "mnuWColourSystem", 0, PickKind::None)) {}
  bool run(Controller& c) override {
    Workspace& app = c.workspace();
    SetSpecialColour(app, SpecialColour::Background, kSystemButtonFace);
    SetLayerColour(app, app.drawing.currentLayer, kSystemPen);
    app.drawing.currentColour = kSystemPen;
    app.redraw();
    app.host.stateChanged();
    return true;
  }
};

}  // namespace

void AddScreenColourCommands(std::vector<std::unique_ptr<Command>>& out) {
  out.push_back(std::make_unique<SpecialColourCommand>("mnuWColourBackground", msg::BackgroundMenu,
                                                       SpecialColour::Background));
  out.push_back(std::make_unique<SystemColours>());
  const struct {
    const char* control;
    int caption;
    SpecialColour which;
  } specials[] = {
      {"mnuWColourGroup", msg::GroupColourMenu, SpecialColour::Group},
      {"mnuWColourChain", msg::ChainColourMenu, SpecialColour::Chain},
      {"mnuWColourRapids", msg::RapidsColourMenu, SpecialColour::Rapid},
      {"mnuWColourFeeds", msg::FeedsColourMenu, SpecialColour::Feed},
      {"mnuWColourTaper", msg::TaperColourMenu, SpecialColour::Taper},
      {"mnuWColourStop", msg::StopColourMenu, SpecialColour::Stop},
  };
  for (const auto& s : specials) out.push_back(std::make_unique<SpecialColourCommand>(s.control, s.caption, s.which));
}

}  // namespace zk
