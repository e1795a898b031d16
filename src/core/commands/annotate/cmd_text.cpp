// Dimension > Machining Fonts: text made of font characters, placed along a
// line from a location or bent around the top or bottom of a picked arc.

#include <memory>

#include "base/geometry_error.h"
#include "base/msg_ids.h"
#include "commands/annotate/dlg_text.h"
#include "commands/command_list.h"
#include "commands/controller.h"
#include "commands/dlg_fields.h"
#include "ops/append.h"
#include "text/machining_fonts.h"
#include "text/text_layout.h"
#include "workspace/workspace.h"

namespace zk {

namespace {

// Holds the command's state across several callbacks. run collects the fonts and opens the dialog.
// onDialog checks the request and either places line text at once or borrows a centre pick for an
// arc. Select Point borrows a polar point pick whose result fills X and Y. stage_ tells
// onBorrowedPick which of these picks has arrived. dialog_ and model_ keep the user's entries
// while the dialog is hidden for a pick.
class MachiningText final : public Command {
 public:
  MachiningText() : Command(Info(0, "mnuDText", 0, PickKind::None)) {}

  bool run(Controller& c) override {
    Workspace& app = c.workspace();
    // The font list is gathered afresh on every run, so fonts added while the program runs are
    // found the next time the command starts.
    fonts_ = AvailableFonts(app.settings.machiningFonts, roots(app));
    if (fonts_.empty()) {
      // Nothing to offer: the entry stays off until the program starts again.
      app.host.setStatus(app.texts(msg::NoFontFolder));
      c.setEnabled("mnuDText", false);
      return false;
    }
    show(c, true);
    return true;
  }

  void onDialogOption(Controller& c, DialogModel& m, const std::string& name) override {
    TextDialog::optionChanged(m, name);
    c.reshowDialog();
  }

  void onDialogButton(Controller& c, DialogModel& m, const std::string& name) override {
    // Only Select Point is handled here; any other button name leaves the dialog as it is.
    if (name != textdlg::kSelectPoint) return;
    // Taking the texts first lets show(c, false) reopen the dialog with everything typed so far.
    dialog_.take(m);
    model_ = m;
    c.hideDialog();
    // The stage is set before the pick is borrowed, so the pick that comes back is read as the
    // text location.
    stage_ = Stage::Location;
    // When the polar point pick cannot be borrowed, the user hears a beep and the dialog comes
    // back unchanged.
    if (!c.borrowPick(*this, "mnuPPolarPoint")) {
      c.beep();
      show(c, false);
      return;
    }
    c.showPrompt(c.workspace().texts(msg::PickPoint));
  }

  void onDialog(Controller& c, const std::vector<double>&) override {
    Workspace& app = c.workspace();
    model_ = c.dialog();
    int code = 0;
    std::string bad;
    TextRequest r;
    // A nonzero code is a geometry error from evaluating a number; code 0 means the height was not
    // above 0. Either way the dialog reopens with focus on the offending field.
    if (!dialog_.read(model_, r, code, bad)) {
      if (code != 0) {
        ReportGeometryError(app.host, app.texts, static_cast<GeoError>(code));
      } else {
        app.host.messageBox(app.texts(msg::TextHeightNotPositive), app.texts(msg::Error), mb::Exclamation);
      }
      model_.focus = bad;
      c.openDialog(model_);
      return;
    }
    const std::string folder = FindFontFolder(roots(app), dialog_.font);
    if (folder.empty()) {
      app.host.messageBox(app.texts(msg::NotAFontName) + dialog_.font, app.texts(msg::Error), mb::Exclamation);
      c.openDialog(model_);
      return;
    }
    source_ = ReadTextSource(r.text, app.folders.geometry);
    if (source_.missing) {
      app.host.messageBox(app.texts(msg::FileOpenBracket) + source_.docPath + app.texts(msg::NotFound),
                          app.texts(msg::Error), mb::Exclamation);
      c.openDialog(model_);
      return;
    }
    request_ = r;
    // The font is loaded only after every check has passed, and place releases it again.
    font_ = std::make_unique<MachiningFont>(folder);
    // Line text uses the X and Y already read; the circle modes still need an arc, whose centre
    // and radius complete request_.
    if (r.mode == TextPlacement::Line) {
      place(c);
      return;
    }
    stage_ = Stage::Arc;
    if (!c.borrowPick(*this, "mnuPCentre")) {
      app.host.messageBox(app.texts(msg::NoArcForText), app.texts(msg::Error), mb::Exclamation);
      show(c, false);
      return;
    }
    c.showPrompt(app.texts(msg::PickArc));
  }

  void onBorrowedPick(Controller& c, const CommandPick& pick) override {
    Workspace& app = c.workspace();
    if (stage_ == Stage::Location) {
      if (DialogField* x = model_.field(textdlg::kX)) x->text = DialogNumber(pick.point.x);
      if (DialogField* y = model_.field(textdlg::kY)) y->text = DialogNumber(pick.point.y);
      dialog_.take(model_);
      c.escape();
      show(c, false);
      return;
    }
    // A pick that is not an arc only beeps; the borrowed pick stays active, so the user can pick
    // again.
    if (!app.store.validSlot(pick.slot) || app.store.typeAt(pick.slot) != et::Arc) {
      c.beep();
      return;
    }
    const Slot& arc = app.store.slot(pick.slot);
    // The arc slot's x[1] and x[2] become the centre and x[4] the radius.
    request_.centre = {arc.x[1], arc.x[2]};
    request_.radius = arc.x[4];
    c.escape();
    place(c);
  }

 private:
  enum class Stage { Dialog, Location, Arc };

  static std::vector<std::string> roots(const Workspace& app) {
    return FontRoots(app.location.programFolder, app.env.executableFolder, ShippedFontsFolder());
  }

  // The dialog as the user left it, or afresh (circle boxes clear, the
  // location open) when the command starts.
  void show(Controller& c, bool fresh) {
    stage_ = Stage::Dialog;
    // An empty form means no model has been built yet, so even a non-fresh show has to build one.
    if (fresh || model_.form.empty()) {
      // With no font chosen yet, the first font in the list is preselected.
      if (dialog_.font.empty() && !fonts_.empty()) dialog_.font = fonts_.front();
      model_ = dialog_.model(c.workspace().texts, fonts_);
    }
    c.openDialog(model_);
  }

  void place(Controller& c) {
    Workspace& app = c.workspace();
    const TextLayout layout = LayOutRequest(*font_, request_, source_);
    ReportMissingCharacters(app.host, app.texts, layout.missing);
    // Free slots left in the store: with capacity 1000 and count 990, room is 10, so a 12-element
    // layout is refused. In that case the command ends without adding anything.
    const int32_t room = app.store.capacity() - app.store.count;
    if (static_cast<int64_t>(layout.elements.size()) > room) {
      app.host.messageBox(app.texts(msg::NoRoomForText) + std::to_string(layout.elements.size()) +
                              app.texts(msg::ElementsNeeded),
                          app.texts(msg::Error), mb::Exclamation);
      c.endCommand();
      return;
    }
    AppendContext ctx = c.appendContext();
    const std::vector<int32_t> slots = PlaceTextElements(app.store, ctx, layout);
    font_.reset();
    c.endCommand();
    app.refreshMenus();
    app.redraw();
    // Zoom to fit only runs when something was actually placed and auto-fit is on.
    if (!slots.empty() && app.view.autoFit) app.viewCommands.zoomFit();
  }

  TextDialog dialog_;
  DialogModel model_;
  std::vector<std::string> fonts_;
  Stage stage_ = Stage::Dialog;
  TextRequest request_;
  TextSource source_;
  std::unique_ptr<MachiningFont> font_;
};

}  // namespace

std::unique_ptr<Command> MachiningTextCommand() { return std::make_unique<MachiningText>(); }

}  // namespace zk
