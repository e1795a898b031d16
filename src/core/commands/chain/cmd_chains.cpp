// The chain and group commands: making a chain by picks, grouping by a
// window, Group to Chain, and the commands that take a whole chain or group
// by one of its members (undo, delete, reverse, offset, fillet).

#include <algorithm>
#include <cmath>
#include <optional>

#include "chains/chain_offset.h"
#include "chains/group_to_chain.h"
#include "chains/groups.h"
#include "commands/command_list.h"
#include "commands/controller.h"
#include "commands/chain/dlg_offset.h"
#include "base/msg_ids.h"
#include "base/support.h"
#include "store/element_store.h"
#include "view/redraw.h"
#include "workspace/workspace.h"

namespace zk {

namespace {

using P = PickKind;

// The link of the picked element (a hatch line's reads as 0).
int PickedLink(Controller& c) {
  const ElementStore& store = c.workspace().store;
  const int32_t slot = c.picks().front().slot;
  if (!store.validSlot(slot) || store.typeAt(slot) == et::Hatch) return 0;
  return store.slot(slot).link;
}

// No chain number is left.
void ShowChainTableFull(Workspace& app) {
  app.host.messageBox(app.texts(msg::MaxElementsExceeded), app.texts(msg::ChainError), mb::Ok + mb::Information);
}

// The "Branch on/off" toggle.
constexpr int kBranchToggle = 6;

// The walk stopped where several elements meet: the next pick chooses one of
// them, and nothing else can be picked.
void OfferBranches(Controller& c, PickRules& rules, const FollowResult& r) {
  rules.onlySlots.clear();
  for (const ChainCandidate& k : r.candidates) rules.onlySlots.push_back(k.slot);
  c.setFirstPrompt(c.workspace().texts(msg::SelectNextElement));
  c.restartCommand();
}

// --- making a chain by picks ------------------------------------------------------------

// First pick: the start element, at the end the chain starts from. Every
// later pick names the last element; the walk follows connected ends towards
// it. When the walk meets a branch, the next pick chooses among the offered
// elements. The chain button while a chain is being made closes it.
class MakeChain final : public Command {
 public:
  MakeChain() : Command(Info(cmd::Chain, "btnChain", msg::PickStartOfChain, P::Element)) { startRules(); }

  void begin(Controller& c) override {
    ChainAssembler& a = assembler(c);
    if (a.inProgress() && !a.waiting()) finish(c, a.follow(std::nullopt));
  }

  void onPicks(Controller& c) override {
    Workspace& app = c.workspace();
    ChainAssembler& a = assembler(c);
    const CommandPick p = c.picks().front();
    c.clearSelections();
    if (a.waiting()) {
      finish(c, a.choose(p.slot));
      return;
    }
    if (a.inProgress()) {
      finish(c, a.follow(p.slot));
      return;
    }
    a.branchChecking = c.toggle(kBranchToggle);
    a.groupMode = a.pointChain = false;
    StartPick start = StartPickNear(app.store, p.slot, p.mouse);
    // Ctrl+Alt: the chain starts where the element was picked, running
    // along the longer of its two pieces.
    bool picked = false;
    if (p.ctrl && p.alt && app.chains.settings.allowCtrl) {
      EditContext ctx = c.editContext();
      const StartPick broken = BreakForChainStart(app.store, ctx, p.slot, {p.mouse.x, p.mouse.y, p.point.z});
      if (broken.slot != 0) {
        start = broken;
        picked = true;
        app.refreshMenus();
      }
    }
    const StartStatus s = a.start(start);
    if (s == StartStatus::Started) {
      if (picked) app.chains.pickedStarts.insert(a.chainNumber());
      else app.chains.pickedStarts.erase(a.chainNumber());
    }
    app.refreshChainMenus();
    if (s != StartStatus::Started) {
      c.restartCommand();
      return;
    }
    pickRules_ = PickRules{};
    pickRules_.needsEnds = true;
    pickRules_.makingChain = true;
    c.setFirstPrompt(app.texts(msg::PickLastPoint));
    c.restartCommand();
  }

  void onEscape(Controller& c) override {
    c.workspace().chains.endChainInProgress();
    startRules();
    c.workspace().refreshChainMenus();
  }

 private:
  static ChainAssembler& assembler(Controller& c) { return *c.workspace().chains.assembler; }

  void startRules() {
    pickRules_ = PickRules{};
    pickRules_.needsEnds = true;
    pickRules_.pointsOnly = true;
    pickRules_.textPickable = false;
  }

  void finish(Controller& c, const FollowResult& r) {
    Workspace& app = c.workspace();
    app.store.modified = true;
    if (r.needsChoice()) {
      OfferBranches(c, pickRules_, r);
      return;
    }
    startRules();
    app.refreshChainMenus();
    c.setFirstPrompt(app.texts(msg::PickStartOfChain));
    c.restartCommand();
    // The walk's complaint stays readable until the next pick.
    if (r.how == ChainEnd::Open) app.host.setStatus(app.texts(msg::ChainNotClosed));
  }
};

// --- commands that take a chain or group by one of its members ---------------------------

class ChainPickCommand : public Command {
 public:
  ChainPickCommand(int number, const char* control, int prompt, bool anyType) : Command(Info(number, control, prompt, P::ChainMember)) {
    pickRules_ = ChainMemberRules();
    pickRules_.anyType = anyType;
  }
  // The chain being made is closed first; without any chain or group the
  // prompt shows but no pick is taken.
  void begin(Controller& c) override {
    Workspace& app = c.workspace();
    app.chains.endChainInProgress();
    app.refreshChainMenus();
    if (!app.chainMenus.any) {
      c.endCommand();
      app.host.setStatus(startPrompt(c));
    }
  }
};

class UnlinkChain final : public ChainPickCommand {
 public:
  UnlinkChain(int number, const char* control, int prompt, UnlinkMode mode)
      : ChainPickCommand(number, control, prompt, true), mode_(mode) {}
  void onPicks(Controller& c) override {
    const int link = PickedLink(c);
    c.clearSelections();
    Workspace& app = c.workspace();
    if (link != 0) {
      ChainContext ctx = app.chains.context();
      if (UnlinkChainOrGroup(ctx, link, mode_)) app.store.modified = true;
      app.refreshMenus();
      app.refreshChainMenus();
    }
    if (app.chainMenus.any) c.restartCommand();
    else c.endCommand();
  }
  // Ctrl+A: every chain and group at once.
  bool onCtrlKey(Controller& c, char key) override {
    if (key != 'A' && key != 'a') return false;
    Workspace& app = c.workspace();
    c.clearSelections();
    ChainContext ctx = app.chains.context();
    UnlinkAll(ctx, mode_);
    app.store.modified = true;
    app.refreshMenus();
    app.refreshChainMenus();
    c.endCommand();
    return true;
  }

 private:
  UnlinkMode mode_;
};

class ReverseOneChain final : public ChainPickCommand {
 public:
  ReverseOneChain() : ChainPickCommand(cmd::ReverseChain, "mnuMReverseChain", msg::PickChainToReverse, false) {}
  void onPicks(Controller& c) override {
    const int link = PickedLink(c);
    c.clearSelections();
    if (link > 0) {
      ChainContext ctx = c.workspace().chains.context();
      if (!ReverseChain(ctx, link)) c.beep();
    } else {
      c.beep();
    }
    c.restartCommand();
  }
};

// Offset Chain asks for distance, repetitions, side and corners; Fillet
// Chain for a radius. Both run the chain offset on the picked chain.
class OffsetOneChain final : public ChainPickCommand {
 public:
  explicit OffsetOneChain(bool fillet)
      : ChainPickCommand(fillet ? cmd::FilletChain : cmd::OffsetChain, fillet ? "mnuMFilletChain" : "mnuMOffsetChain",
                         fillet ? msg::PickChainToFillet : msg::PickChainToOffset, false),
        fillet_(fillet) {}

  void onPicks(Controller& c) override {
    chain_ = PickedLink(c);
    c.clearSelections();
    if (chain_ <= 0) {
      c.beep();
      c.restartCommand();
      return;
    }
    if (fillet_) c.openValueDialog(DialogPurpose::FilletRadius);
    else c.openDialog(dialog_.model(c.workspace().texts));
  }

  void onDialogOption(Controller&, DialogModel& model, const std::string& name) override {
    OffsetChainDialog::Toggled(model, name);
  }

  void onDialog(Controller& c, const std::vector<double>& values) override {
    ChainOffsetRequest r;
    r.chain = chain_;
    Workspace& app = c.workspace();
    if (fillet_) {
      if (values.empty()) return;
      // A radius of 0 makes nothing; the side bias would make it a hair.
      const double radius = std::fabs(values[0]);
      r.distance = radius == 0 ? 0 : radius - kOffsetSideBias;  // exact: a typed zero
      r.corners = CornerStyle::Roll;
      r.fillet = true;
    } else {
      ChainOffsetInput in;
      if (!dialog_.accept(c.dialog(), in, [&](int code) { c.showGeometryError(code); })) return;
      r.distance = in.distance;
      r.repetitions = in.repetitions;
      r.corners = in.roll ? CornerStyle::Roll : CornerStyle::Sharp;
      r.fillet = in.fillet;
    }
    if (r.distance != 0) offsetChain(c, r);
    app.refreshMenus();
    app.refreshChainMenus();
    c.restartCommand();
  }

 private:
  void offsetChain(Controller& c, ChainOffsetRequest& r) {
    Workspace& app = c.workspace();
    app.chains.endChainInProgress();
    ChainContext ctx = app.chains.context();
    int group = 0;
    if (fillet_) {
      // The filleted copy becomes a group of its own.
      group = app.chains.table->allocate();
      if (group == 0) {
        ShowChainTableFull(app);
        return;
      }
      r.newLink = -group;
    }
    app.host.setWaitCursor(true);
    AppendContext append = c.appendContext();
    // The offset keeps the new group's number and count itself.
    const ChainOffsetResult res = OffsetChain(ctx, append, r);
    app.host.setWaitCursor(false);
    if (fillet_) RetireReplacedChainFile(ctx, r.chain);
    if (!res.created.empty()) app.store.modified = true;
  }

  bool fillet_;
  int chain_ = 0;
  OffsetChainDialog dialog_;
};

// --- groups ------------------------------------------------------------------------------

class GroupByWindowCommand final : public Command {
 public:
  GroupByWindowCommand(int number, const char* control, int suffixMsg, GroupFilter filter,
                       const char* otherControl = "")
      : Command(GroupInfo(number, control, suffixMsg, otherControl)), filter_(filter) {}
  std::string startPrompt(const Controller& c) const override {
    const MessageTable& t = c.workspace().texts;
    return t(msg::PickFirstWindow) + GroupPromptSuffix(t, info());
  }
  void begin(Controller& c) override {
    Workspace& app = c.workspace();
    app.chains.endChainInProgress();
  }
  void onPicks(Controller& c) override {
    Workspace& app = c.workspace();
    if (c.picks().size() < 2) return;
    GroupWindow w;
    w.corner1 = c.picks()[0].mouse;
    w.corner2 = c.picks()[1].mouse;
    w.filter = filter_;
    if (filter_ == GroupFilter::Colour && c.startingControl() == info().otherControl) w.filter = GroupFilter::NotColour;
    w.currentColour = app.drawing.currentColour;
    if (app.view.rotated()) {
      const ViewState& v = app.view;
      w.toView = [&v](Point3 p) {
        double x = p.x, y = p.y, z = p.z;
        QZDOROTATE(x, y, z, v.rotation, v.tilt);
        return Point2{x, y};
      };
    }
    ChainContext ctx = app.chains.context();
    if (GroupByWindow(ctx, w) != 0) app.store.modified = true;
    app.refreshChainMenus();
    app.host.setStatus("");
    c.endCommand();
  }

 private:
  static CommandInfo GroupInfo(int number, const char* control, int suffixMsg, const char* otherControl) {
    CommandInfo info = Info(number, control, msg::PickFirstWindow, P::Window);
    info.otherControl = otherControl;
    info.group = true;
    info.groupSuffixMsg = suffixMsg;
    return info;
  }
  GroupFilter filter_;
};

// Modify Group: each pick adds a free element to the group being edited or
// takes a member out of its group. The group edited is the one last touched,
// else the first found in the drawing, else a new one.
class ModifyOneGroup final : public Command {
 public:
  ModifyOneGroup() : Command(Info(cmd::ModifyGroup, "mnuMModifyWindowChain", msg::SelectElementToAddRemove, P::Element)) {
    pickRules_ = AnyTypeRules();
  }
  void begin(Controller& c) override {
    Workspace& app = c.workspace();
    app.chains.endChainInProgress();
    group_ = 0;
  }
  void onPicks(Controller& c) override {
    Workspace& app = c.workspace();
    ElementStore& store = app.store;
    ChainTable& table = *app.chains.table;
    const int32_t slot = c.picks().front().slot;
    c.clearSelections();
    store.LoadElem(slot);
    const int link = store.el.link;
    const bool member = link < 0 && -link <= table.maximum();
    if (store.el.type == et::Hatch || link > 0) {
      c.beep();  // chain members and hatch lines keep their links
    } else if (member) {
      group_ = -link;
      store.el.link = 0;
      store.SaveElem(slot);
      app.renderer.drawSlot(slot, kOwnColour);
    } else {
      if (group_ == 0 || !table.used(group_)) group_ = existingGroup(store, table);
      if (group_ == 0) {
        group_ = table.allocate();
        if (group_ == 0) {
          c.beep();
          c.restartCommand();
          return;
        }
        table.setStart(group_, {store.el.x[1], store.el.x[2], 0});
        ++table.groupCount;
      }
      store.LoadElem(slot);
      store.el.link = static_cast<int16_t>(-group_);
      store.SaveElem(slot);
      app.renderer.drawSlot(slot, cc::Group);
    }
    store.modified = true;
    app.refreshChainMenus();
    c.restartCommand();
  }

 private:
  static int existingGroup(const ElementStore& store, const ChainTable& table) {
    for (int32_t n = kScratchSlots + 1; n <= store.count; ++n) {
      const int link = store.slot(n).link;
      if (store.typeAt(n) >= 0 && store.typeAt(n) != et::Hatch && link < 0 && -link <= table.maximum() &&
          table.used(-link))
        return -link;
    }
    return 0;
  }
  int group_ = 0;
};

// Group to Chain: every group becomes chains. With branch checking off they
// are walked without picks; with it on the user picks where each chain of a
// group starts, and chooses at every branch.
class GroupsToChains final : public Command {
 public:
  GroupsToChains() : Command(Info(cmd::GroupToChain, "mnuMWindowToFileChain", 0, P::Element)) {}

  std::string startPrompt(const Controller&) const override { return {}; }

  void begin(Controller& c) override {
    Workspace& app = c.workspace();
    app.chains.endChainInProgress();
    if (app.chains.table->allocations == 0) {
      c.endCommand();
      return;
    }
    if (!c.toggle(kBranchToggle)) {
      runWithoutPicks(c);
      c.endCommand();
      return;
    }
    group_ = 0;
    chainsMade_ = 0;
    nextGroup(c);
  }

  void onPicks(Controller& c) override {
    Workspace& app = c.workspace();
    ChainAssembler& a = *app.chains.assembler;
    const CommandPick p = c.picks().front();
    c.clearSelections();
    if (a.waiting()) {
      after(c, a.choose(p.slot));
      return;
    }
    hideLabel(c);
    ChainTable& table = *app.chains.table;
    // The group's own number goes to its first chain.
    if (!chainedHere_ && table.used(group_)) table.free(group_);
    if (table.allocations >= table.maximum()) {
      if (!chainedHere_) table.markUsed(group_);
      ShowChainTableFull(app);
      finish(c);
      return;
    }
    a.branchChecking = true;
    a.groupMode = true;
    a.groupNumber = group_;
    // The member picked starts the chain, at its end nearer the pick.
    const bool point = app.store.typeAt(p.slot) == et::Point;
    const StartPick start = StartPickNear(app.store, p.slot, p.mouse);
    if (a.start(start) != StartStatus::Started) {
      if (!chainedHere_) table.markUsed(group_);
      finish(c);
      return;
    }
    chainedHere_ = true;
    ++chainsMade_;
    app.store.modified = true;
    if (point) {
      // The group's points in nearest-neighbour order.
      Point3 at = start.nearEnd;
      for (int32_t n = NearestGroupPoint(app.store, group_, at.xy()); n != 0;
           n = NearestGroupPoint(app.store, group_, at.xy())) {
        if (!a.addPoint(n)) break;
        at = a.currentEnd();
      }
      a.closeChainFile();
      nextChain(c);
      return;
    }
    after(c, a.follow(std::nullopt));
  }

  void onEscape(Controller& c) override {
    if (group_ != 0) stop(c);
  }

 private:
  void runWithoutPicks(Controller& c) {
    Workspace& app = c.workspace();
    ChainAssembler& a = *app.chains.assembler;
    app.host.setWaitCursor(true);
    a.branchChecking = false;
    ChainContext ctx = app.chains.context();
    const GroupToChainResult r = GroupToChain(ctx, a, app.chains.settings.windowPathByLayer);
    a.groupMode = false;
    app.host.setWaitCursor(false);
    if (r.full) ShowChainTableFull(app);
    if (r.chainsMade > 0) app.store.modified = true;
    if (!r.full && !r.abandoned && !r.hiddenMet) app.chains.table->groupCount = 0;
    app.refreshChainMenus();
  }

  // A walk ended, or waits for the user to choose at a branch.
  void after(Controller& c, const FollowResult& r) {
    if (r.needsChoice()) {
      OfferBranches(c, pickRules_, r);
      return;
    }
    if (r.how == ChainEnd::Escaped) {
      finish(c);
      return;
    }
    nextChain(c);
  }

  // The same group while it has members left, else the next group.
  void nextChain(Controller& c) {
    if (FirstGroupMember(c.workspace().store, group_) != 0) {
      askForStart(c);
      return;
    }
    nextGroup(c);
  }

  void nextGroup(Controller& c) {
    Workspace& app = c.workspace();
    const ChainTable& table = *app.chains.table;
    const int last = std::min<int>(table.allocations, table.maximum());
    for (++group_; group_ <= last; ++group_) {
      if (FirstGroupMember(app.store, group_) != 0) {
        chainedHere_ = false;
        askForStart(c);
        return;
      }
    }
    app.chains.table->groupCount = 0;
    finish(c);
  }

  // Only members of the group can be picked.
  void askForStart(Controller& c) {
    Workspace& app = c.workspace();
    const ElementStore& store = app.store;
    pickRules_ = PickRules{};
    pickRules_.pointsOnly = true;  // a point member starts a point chain
    for (int32_t n = kScratchSlots + 1; n <= store.count; ++n)
      if (store.typeAt(n) >= 0 && store.slot(n).link == -group_) pickRules_.onlySlots.push_back(n);
    showLabel(c);
    const MessageTable& t = app.texts;
    c.setFirstPrompt(t(msg::PickStartOnGroup) + std::to_string(group_) + t(msg::ForChainBracket) +
                     std::to_string(group_ + chainsMade_) + "]");
    c.restartCommand();
  }

  // The group's number beside its first member shows which group the prompt
  // means when several lie close together.
  void showLabel(Controller& c) {
    hideLabel(c);
    Workspace& app = c.workspace();
    const int32_t slot = FirstGroupMember(app.store, group_);
    if (slot == 0) return;
    WorkElem e;
    ReadSlot(app.store, slot, e);
    Point3 at{e.x[1], e.x[2], e.x[3]};
    if (e.type == et::Arc) {
      const double a = e.x[5] * kPi / 180;
      at = {e.x[1] + e.x[4] * std::cos(a), e.x[2] + e.x[4] * std::sin(a), e.x[3]};
    }
    label_ = Label{std::to_string(group_), at, app.drawing.currentColour};
    app.renderer.toggleLabel(label_->text, at.x, at.y, at.z, label_->colour);
  }

  void hideLabel(Controller& c) {
    if (!label_) return;
    c.workspace().renderer.toggleLabel(label_->text, label_->at.x, label_->at.y, label_->at.z, label_->colour);
    label_.reset();
  }

  // The run is over (or escaped): the chain in progress closed, the label
  // and the group's pick rules gone.
  void stop(Controller& c) {
    hideLabel(c);
    Workspace& app = c.workspace();
    app.chains.endChainInProgress();
    app.chains.assembler->groupMode = false;
    group_ = 0;
    pickRules_ = PickRules{};
    app.refreshChainMenus();
  }

  void finish(Controller& c) {
    stop(c);
    c.endCommand();
  }

  struct Label {
    std::string text;
    Point3 at;
    int colour = 0;
  };
  int group_ = 0;
  int chainsMade_ = 0;
  bool chainedHere_ = false;
  std::optional<Label> label_;
};

}  // namespace

std::unique_ptr<Command> ChainCommand() { return std::make_unique<MakeChain>(); }
std::unique_ptr<Command> UndoChainCommand() {
  return std::make_unique<UnlinkChain>(cmd::UndoChain, "mnuMUndoChain", msg::PickChainGroupToUndo, UnlinkMode::Undo);
}
std::unique_ptr<Command> DeleteChainCommand() {
  return std::make_unique<UnlinkChain>(cmd::DeleteChain, "mnuMDeleteChain", msg::PickChainGroupToDelete,
                                       UnlinkMode::Delete);
}
std::unique_ptr<Command> OffsetChainCommand() { return std::make_unique<OffsetOneChain>(false); }
std::unique_ptr<Command> FilletChainCommand() { return std::make_unique<OffsetOneChain>(true); }
std::unique_ptr<Command> ReverseChainCommand() { return std::make_unique<ReverseOneChain>(); }
std::unique_ptr<Command> GroupAllCommand() {
  return std::make_unique<GroupByWindowCommand>(cmd::GroupAll, "mnuMChainAllElements", 0, GroupFilter::All);
}
std::unique_ptr<Command> GroupPointsCommand() {
  return std::make_unique<GroupByWindowCommand>(cmd::GroupPoints, "mnuMChainPointsOnly", msg::OfPointsSuffix,
                                                GroupFilter::Points);
}
std::unique_ptr<Command> GroupLinesCommand() {
  return std::make_unique<GroupByWindowCommand>(cmd::GroupLines, "mnuMChainLinesOnly", msg::OfLinesSuffix,
                                                GroupFilter::Lines);
}
std::unique_ptr<Command> GroupArcsCommand() {
  return std::make_unique<GroupByWindowCommand>(cmd::GroupArcs, "mnuMChainArcsOnly", msg::OfArcsSuffix,
                                                GroupFilter::Arcs);
}
std::unique_ptr<Command> GroupColourCommand() {
  return std::make_unique<GroupByWindowCommand>(cmd::GroupColour, "mnuMChainByColour", msg::OfColourSuffix,
                                                GroupFilter::Colour, "mnuMChainNotColour");
}
std::unique_ptr<Command> GroupLinesArcsCommand() {
  return std::make_unique<GroupByWindowCommand>(cmd::GroupLinesArcs, "mnuMChainLinesArcs",
                                                msg::OfLinesAndArcsSuffix, GroupFilter::LinesAndArcs);
}
std::unique_ptr<Command> GroupToChainCommand() { return std::make_unique<GroupsToChains>(); }
std::unique_ptr<Command> ModifyGroupCommand() { return std::make_unique<ModifyOneGroup>(); }

}  // namespace zk
