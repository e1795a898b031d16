// The command state machine: starting commands, the stages of each command's
// picks, candidate choice, escape, and the mouse in the drawing window
// (window selection, pan, pop-up menu, bounce guard).

#include "commands/controller.h"

#include <cmath>

#include "commands/controller_impl.h"
#include "commands/input_recorder.h"
#include "base/tolerances.h"
#include "base/value_text.h"
#include "view/redraw.h"
#include "workspace/workspace.h"
#include "base/msg_ids.h"
#include "view/screen_map.h"

namespace zk {

namespace {

// Sorts pick kinds into those whose hit is an element slot and those that are not. runStage uses
// this to fill sel1 and sel2 and to refuse the same element twice. Free, point and window kinds
// get no selection. The final return covers a value outside the listed enumerators.
bool IsElementKind(PickKind k) {
  switch (k) {
    case PickKind::Element:
    case PickKind::Line:
    case PickKind::Arc:
    case PickKind::LineOrArc:
    case PickKind::Corner:
    case PickKind::ChainMember:
    case PickKind::HatchLine:
      return true;
    case PickKind::None:
    case PickKind::Free:
    case PickKind::Point:
    case PickKind::PointOnElement:
    case PickKind::Window:
      return false;
  }
  return false;
}

}  // namespace

// --- starting and ending ---------------------------------------------------------------

void Controller::Impl::startCommand(Command& c, const std::string& control) {
  // A command that needs the XY view is refused while the view is rotated. It returns before
  // anything is cleared, so the command already running and its dialog stay as they were.
  const CommandInfo& info = c.info();
  if (info.needsXYView && app.view.rotated()) {
    app.host.messageBox(app.texts(msg::SelectXYViewFirst), app.texts(msg::DimensioningNotAllowed),
                        mb::Ok + mb::Exclamation);
    return;
  }
  // A new command ends the one before it, and any dialog it left open.
  closeDialog();
  if (windowMode != WindowMode::None) {
    windowMode = WindowMode::None;
    windowForGroup = false;
  }
  clearCandidates();
  clearSelections();
  picks.clear();
  active = &c;
  // An empty control falls back to the command's own control. A command shared by two controls
  // therefore records the one that actually started it.
  startControl = control.empty() ? std::string(info.control) : control;
  // A command with no first pick waits idle with no prompt. Otherwise its start prompt is kept as
  // firstPrompt, which restartCommand and showGeometryError return to. A window-first command
  // enters FirstCorner at once.
  if (info.firstPick == PickKind::None) {
    // The command is its dialog: begin opens it.
    stage = Stage::Idle;
    prompt.clear();
    firstPrompt.clear();
    app.host.setStatus("");
  } else {
    const std::string p = c.startPrompt(self);
    firstPrompt = p;
    setStage(Stage::FirstPick, p);
    if (info.firstPick == PickKind::Window) beginWindow(info.group);
  }
  // begin runs last, after the stage and prompt are set, so it can replace the prompt or open its
  // dialog without being overwritten here.
  dispatch(c, [&] { c.begin(self); });
}

void Controller::Impl::showNotAvailable(const Command& c) {
  // Called after a command's onPicks. A command that reports itself unavailable leaves the
  // not-available text in the status bar instead of a prompt.
  if (!c.available()) app.host.setStatus(app.texts(msg::NotAvailableYet) + " ");
}

void Controller::Impl::setStage(Stage s, const std::string& p) {
  // The prompt goes through the public showPrompt, which both stores it and writes it to the
  // status bar with a trailing space.
  stage = s;
  self.showPrompt(p);
}

void Controller::Impl::highlight(int32_t slot) {
  // Slot 0 and negative slots mean no element and are skipped. clearSelections and dropCandidates
  // call this again on a slot that was highlighted, as they let it go.
  if (slot > 0) app.renderer.highlightSlot(slot);
}

void Controller::Impl::clearSelections() {
  for (int32_t* s : {&sel1, &sel2}) {
    // Only a slot that is still valid and not deleted (typeAt >= 0) is highlighted again. A
    // selection deleted in the meantime is just forgotten. Both selections are zeroed in every
    // case.
    if (*s > 0 && app.store.validSlot(*s) && app.store.typeAt(*s) >= 0) highlight(*s);
    *s = 0;
  }
  app.renderer.highlighted = {0, 0};
}

void Controller::Impl::clearCandidates() {
  // A preview is ended only while the store's count is parked above the scratch slots. The redraw
  // happens only when at least one shown candidate was erased.
  const bool shown = dropCandidates();
  if (app.store.parked > kScratchSlots) app.store.endPreview();
  // Erasing an offered element also wipes what it crossed.
  if (shown) app.redraw();
}

// Marks every live candidate deleted (the callers redraw the window), taking it off the counters
// its append put it on.
bool Controller::Impl::dropCandidates() {
  ElementStore& store = app.store;
  bool dropped = false;
  // Scans slots 2 up to the smaller of kScratchSlots and the store count. For example, a count of
  // 4 gives slots 2, 3 and 4. Deleted slots are skipped. Each live one gets its deleted type, and
  // its original type's counter goes down by one.
  if (candidateMode || candidateCount > 0) {
    // A preview starts at slot 2 (the count is parked at 1).
    const int32_t last = std::min<int32_t>(kScratchSlots, store.count);
    for (int32_t n = 2; n <= last; ++n) {
      if (store.typeAt(n) < 0) continue;
      highlight(n);
      dropped = true;
      store.LoadElem(n);
      const int type = store.el.type;
      store.el.type = static_cast<int16_t>(et::deleted(type));
      store.SaveElem(n);
      store.countElement(type, -1);
    }
  }
  // The flags are reset even when nothing was dropped, so candidate mode never outlives this call.
  candidateMode = false;
  candidateCount = 0;
  app.renderer.candidatesShown = false;
  return dropped;
}

void Controller::Impl::endCommand() {
  // Clears command state only. It does not close an open dialog and does not touch window mode.
  clearCandidates();
  clearSelections();
  picks.clear();
  active = nullptr;
  stage = Stage::Idle;
  prompt.clear();
  firstPrompt.clear();
  app.host.setStatus("");
}

void Controller::Impl::escape() {
  // The window selection and a typed yes/no answer are cancelled first, so an escape during either
  // one starts clean.
  windowMode = WindowMode::None;
  windowForGroup = false;
  answer = 0;
  // A long loop stops at its next check; when none runs the flag would only
  // stop the next one before it starts, so it is left alone.
  if (polling || app.store.busy) app.store.abort = true;
  app.store.busy = false;
  // Every registered command hears the escape, not only the active one. Any borrow link is then
  // dropped before the hooks run, and the command ends last.
  for (const auto& c : commands.all()) dispatch(*c, [&] { c->onEscape(self); });
  borrower = lender = nullptr;
  for (const auto& hook : escapeHooks)
    if (hook) hook();
  endCommand();
  // 2 tells a long operation that polls interruptState to stop as for an escape.
  interrupt = 2;
  app.host.progressHide();
  app.host.setWaitCursor(false);
  app.host.stateChanged();
}

// --- geometry errors ---------------------------------------------------------------------

int Controller::Impl::iconStyle() const {
  // A negative ErrorSound means silent. Otherwise the value is rounded down to a multiple of 16
  // and masked. For example, 53 becomes 48 before the mask. A result of 0 also stops beep from
  // sounding.
  const int sound = app.settings.errorSound < 0 ? 0 : (app.settings.errorSound / 16) * 16;
  return sound & mb::IconMask;
}

void Controller::Impl::beep() {
  if (iconStyle() != 0) app.host.beep();
}

void Controller::Impl::showGeometryError(int code, const std::string& detail) {
  prompt.clear();
  app.host.setStatus("");
  // Whether a command was running is read before the stage goes Idle. It decides at the end
  // whether the first pick is offered again.
  const bool running = active != nullptr;
  stage = Stage::Idle;
  beep();
  std::string text = GeometryErrorText(app.texts, static_cast<GeoError>(code));
  // showBoxError passes the box label here, so the message names the dialog box that held no
  // number.
  if (!detail.empty()) text += " [" + detail + "]";
  app.host.messageBox(text, app.texts(msg::GeometryError), mb::Ok + iconStyle());
  clearCandidates();
  clearSelections();
  picks.clear();
  if (app.store.parked > kScratchSlots) app.store.endPreview();
  // The command stays active either way. Without a first prompt, for example a dialog-only
  // command, it is left Idle rather than restarted.
  if (running && !firstPrompt.empty()) setStage(Stage::FirstPick, firstPrompt);
}

// --- the mouse ---------------------------------------------------------------------------

Point2 Controller::Impl::drawingPoint(const MouseEvent& e) const {
  // Events from a script already carry drawing units. Window events carry pixels, which are mapped
  // through the current view's screen map.
  if (e.drawing) return {e.x, e.y};
  const ScreenMap map = ScreenMap::For(app.view, app.view.current, app.display);
  const DrawingPoint p = map.toDrawing(e.x, e.y);
  return {p.x, p.y};
}

void Controller::Impl::pixelPoint(const MouseEvent& e, double& px, double& py) const {
  // The inverse of drawingPoint: drawing units are mapped to pixels at z 0, and pixel events pass
  // through unchanged.
  if (!e.drawing) {
    px = e.x;
    py = e.y;
    return;
  }
  const ScreenMap map = ScreenMap::For(app.view, app.view.current, app.display);
  const PixelD p = map.toScreenD(e.x, e.y, 0);
  px = p.x;
  py = p.y;
}

LocateOptions Controller::Impl::locateOptions() const {
  LocateOptions opt;
  // The locator sees the command's pick rules, the midpoint toggle, reverse search, and the
  // current candidates and selections. The level text is parsed on every call, so a changed level
  // applies to the next pick.
  if (active) opt.rules = active->pickRules();
  opt.midpoint = toggles[2];
  opt.reverse = reverseKey;
  opt.candidatesOnly = candidateMode;
  opt.candidateCount = candidateCount;
  opt.firstSelection = sel1;
  opt.secondSelection = sel2;
  std::string level = app.drawing.levelXY;
  opt.level = ParseValue(level, DefaultValueVariables(), {});
  return opt;
}

void Controller::Impl::beginWindow(bool forGroup) {
  windowForGroup = forGroup;
  // The owning view is recorded so that presses in another view are ignored while the window is
  // open. Only a zoom window saves and replaces the status text; a group window keeps the command
  // prompt.
  windowOwner = app.view.current;
  if (!forGroup) {
    statusBeforeWindow = prompt;
    app.host.setStatus(app.texts(msg::PickFirstWindow) + " ");
  }
  windowMode = WindowMode::FirstCorner;
  app.host.stateChanged();
}

void Controller::Impl::press(const MouseEvent& e) {
  // Sets the time before which move ignores the pointer, so a jitter right after a press does not
  // drag a window or move the band.
  if (app.settings.mouseBounce > 0) bounceUntil = app.host.nowMs() + app.settings.mouseBounce;
  double px = 0, py = 0;
  pixelPoint(e, px, py);

  // The middle button starts a pan in any mode, even in the middle of a window selection. The
  // press point is kept as the origin that release measures the offset from.
  if (e.button == MouseButton::Middle) {
    panX = cx1 = cx2 = px;
    panY = cy1 = cy2 = py;
    windowMode = WindowMode::Pan;
    return;
  }
  // With no window open, the right button escapes when NoEscMenu is set. While a long operation
  // polls, it stops that operation instead. Otherwise it shows the pop-up menu, if the window gave
  // a handler.
  if (e.button == MouseButton::Right && windowMode == WindowMode::None) {
    if (app.settings.noEscMenu > 0) {
      escape();
    } else if (polling) {
      interrupt = 2;  // no menu while a long operation runs: the right button stops it
    } else if (self.onPopup) {
      self.onPopup(px, py);
    }
    return;
  }
  if (windowMode != WindowMode::None && windowOwner != app.view.current) return;
  // During polling, a press only sets the interrupt state: right is 2 (escape), left is 1. The
  // operation reads it at its next check.
  if (polling && windowMode == WindowMode::None) {
    interrupt = e.button == MouseButton::Right ? 2 : 1;
    return;
  }
  if (app.store.busy || app.view.printing) return;

  // The first corner is taken at the press. A right click there cancels the window. With
  // WaitMouseUp, the release of this same press must come before the second corner can be dragged.
  if (windowMode == WindowMode::FirstCorner) {
    cx1 = cx2 = px;
    cy1 = cy2 = py;
    if (e.button == MouseButton::Right) {
      windowMode = WindowMode::None;
      windowForGroup = false;
      app.host.setStatus("");
      app.host.stateChanged();
      return;
    }
    windowMode = app.settings.waitMouseUp ? WindowMode::SecondCornerAfterRelease : WindowMode::SecondCorner;
    std::string p = app.texts(msg::PickSecondWindow);
    if (windowForGroup) {
      if (active) p += GroupPromptSuffix(app.texts, active->info());
      self.showPrompt(p);
    } else {
      app.host.setStatus(p + " ");
    }
    app.host.stateChanged();
    return;
  }
  if (windowMode == WindowMode::ScreenCentre) {
    windowMode = WindowMode::None;
    app.viewCommands.screenCentre(px, py);
    app.host.setStatus(prompt.empty() ? std::string() : prompt + " ");
    return;
  }
  // A pick needs the left button, no window in progress and a command stage. Ctrl and Alt count
  // when held in the event or already flagged from the keyboard.
  if (windowMode != WindowMode::None || stage == Stage::Idle) return;
  if (e.button != MouseButton::Left) return;
  pressCtrl = e.ctrl || reverseKey;
  pressAlt = e.alt || altKey;
  runStage(drawingPoint(e));
}

void Controller::Impl::release(const MouseEvent& e) {
  double px = 0, py = 0;
  pixelPoint(e, px, py);
  // A pan with no movement neither pans nor redraws, but the host is still told that the mode
  // ended.
  if (e.button == MouseButton::Middle) {
    if (windowMode == WindowMode::Pan) {
      windowMode = WindowMode::None;
      const double dx = px - panX, dy = py - panY;
      if (dx != 0 || dy != 0) {
        app.viewCommands.pan(dx, dy);
        app.viewCommands.redraw();
      }
      app.host.stateChanged();
    }
    return;
  }
  // This is the release of the first-corner press: only now does the second corner start waiting.
  if (windowMode == WindowMode::SecondCornerAfterRelease) {
    windowMode = WindowMode::SecondCorner;
    return;
  }
  // Only a window that was dragged (move turns SecondCorner into Dragging) can finish on release.
  if (windowMode != WindowMode::Dragging) return;
  cx2 = px;
  cy2 = py;
  // Each side is rounded to a tenth of a pixel and must reach 2. For example, 10 to 11.96 gives
  // 2.0 and completes, while 10 to 11.94 gives 1.9 and keeps waiting.
  const auto side = [](double a, double b) { return std::round(std::fabs(a - b) * 10) / 10; };
  if (side(cx1, cx2) < 2 || side(cy1, cy2) < 2) return;  // too small: keep waiting
  completeWindow(e.button == MouseButton::Right);
}

// A right-button release abandons the window after the mode and status are restored. A group
// window becomes two picks made from the pixel corners through drawingPoint, and the command's
// onPicks gets them. Any other window zooms.
void Controller::Impl::completeWindow(bool abandon) {
  windowMode = WindowMode::None;
  const bool group = windowForGroup;
  windowForGroup = false;
  if (!group) app.host.setStatus(statusBeforeWindow.empty() ? std::string() : statusBeforeWindow + " ");
  app.host.stateChanged();
  if (abandon) return;
  if (group) {
    picks.clear();
    CommandPick corner1, corner2;
    MouseEvent a, b;
    a.x = cx1;
    a.y = cy1;
    b.x = cx2;
    b.y = cy2;
    corner1.mouse = drawingPoint(a);
    corner1.point = {corner1.mouse.x, corner1.mouse.y, 0};
    corner2.mouse = drawingPoint(b);
    corner2.point = {corner2.mouse.x, corner2.mouse.y, 0};
    picks.push_back(corner1);
    picks.push_back(corner2);
    // The stage goes Idle before onPicks, so a click after the group is done is not taken as a
    // pick unless the command sets a new stage.
    stage = Stage::Idle;
    if (Command* c = active) {
      dispatch(*c, [&] { c->onPicks(self); });
      showNotAvailable(*c);
    }
    return;
  }
  app.viewCommands.zoomWindow(cx1, cy1, cx2, cy2);
}

void Controller::Impl::move(const MouseEvent& e) {
  // Moves before the bounce time set by press are ignored.
  if (bounceUntil >= 0 && app.host.nowMs() < bounceUntil) return;
  if (app.store.busy || app.view.printing) return;
  double px = 0, py = 0;
  pixelPoint(e, px, py);
  if (windowMode == WindowMode::FirstCorner || windowMode == WindowMode::SecondCorner ||
      windowMode == WindowMode::Dragging || windowMode == WindowMode::Pan) {
    cx2 = px;
    cy2 = py;
    // The first move after the second corner starts turns it into a drag. release completes only a
    // drag.
    if (windowMode == WindowMode::SecondCorner) windowMode = WindowMode::Dragging;
    app.host.stateChanged();
    return;
  }
  if (windowMode == WindowMode::None) {
    // With no window in progress, the pointer shows in the coordinate panel and feeds the
    // command's preview. The host redraws while a preview is shown and once more when it goes, so
    // the band is erased.
    const Point2 p = drawingPoint(e);
    app.host.setCoordinates(CoordinateText({p.x, p.y}, app.view.grid, app.texts));
    pointer = p;
    const bool shown = activePreview().shown;
    if (shown || previewShown) app.host.stateChanged();  // the band follows, or goes
    previewShown = shown;
  }
}

// --- stages ----------------------------------------------------------------------------

void Controller::Impl::runStage(Point2 mouse) {
  if (stage == Stage::ChooseCandidate) {
    chooseCandidate(mouse);
    return;
  }
  if (!active) return;
  const std::vector<CommandStep>& later = active->laterSteps();
  if (stage == Stage::FirstPick) {
    // At the first pick, the prompt then shown becomes the prompt restartCommand returns to. It
    // may differ from the start prompt after a toggle.
    firstPrompt = prompt;
    picks.clear();
  }
  // The later stage serves every pick after the first (three-point commands).
  const size_t index = stage == Stage::FirstPick ? 0 : picks.size();
  CommandStep step;
  if (stage == Stage::FirstPick) step = {active->info().firstPick, 0};
  else if (stage == Stage::LaterPick && index >= 1 && index - 1 < later.size()) step = later[index - 1];
  if (step.kind == PickKind::None || step.kind == PickKind::Window) {
    // A group whose window was given up: a click is not how it goes on.
    app.host.setStatus(app.texts(msg::NotAvailableYet) + " ");
    return;
  }
  CommandPick hit;
  // A click that hits nothing the step accepts is rejected with a beep, and the stage is
  // unchanged.
  if (!LocateHit(app, mouse, step.kind, locateOptions(), hit)) {
    beep();
    return;
  }
  const bool element = IsElementKind(step.kind);
  if (element && index >= 1 && (hit.slot == sel1 || hit.slot == sel2)) {
    beep();  // the same element twice
    return;
  }
  hit.ctrl = pressCtrl;
  hit.alt = pressAlt;
  picks.push_back(hit);
  // The first two element picks become the highlighted selections. Further element picks are
  // recorded in picks but not highlighted.
  if (element) {
    if (sel1 == 0) {
      sel1 = hit.slot;
      highlight(sel1);
    } else if (sel2 == 0) {
      sel2 = hit.slot;
      highlight(sel2);
    }
    app.renderer.highlighted = {sel1, sel2};
  }
  if (index < later.size()) {
    setStage(Stage::LaterPick, app.texts(later[index].promptMsg));
    return;
  }
  finishCommand();
}

void Controller::Impl::finishCommand() {
  Command& c = *active;
  // During a borrow, the lending command does not finish. The borrower gets the first pick
  // instead. The link is cleared before the call, so the borrower can start another borrow.
  if (borrower && lender == &c) {
    Command& by = *borrower;
    borrower = lender = nullptr;
    const CommandPick pick = picks.front();
    dispatch(by, [&] { by.onBorrowedPick(self, pick); });
    return;
  }
  dispatch(c, [&] { c.onPicks(self); });
  showNotAvailable(c);
}

// Candidate points are not among what the element picker looks at: the
// nearest one inside the pick box is the choice.
bool Controller::Impl::nearestCandidatePoint(Point2 mouse, CommandPick& hit) const {
  // Squared distances are compared with the squared aperture. The <= test lets a later point at
  // the same distance win. Slot coordinates sit in x[1] to x[3].
  const ElementStore& store = app.store;
  const double aperture = app.view.view().aperture;
  double best = aperture * aperture;
  bool found = false;
  const int32_t last = std::min<int32_t>(kScratchSlots, 1 + candidateCount);
  for (int32_t s = 2; s <= last; ++s) {
    if (store.typeAt(s) != et::Point) continue;
    const Slot& p = store.slot(s);
    const double dx = p.x[1] - mouse.x, dy = p.x[2] - mouse.y;
    const double d2 = dx * dx + dy * dy;
    if (d2 <= best) {
      best = d2;
      hit = {};
      hit.slot = s;
      hit.type = et::Point;
      hit.point = {p.x[1], p.x[2], p.x[3]};
      hit.on = {p.x[1], p.x[2]};
      hit.mouse = mouse;
      found = true;
    }
  }
  return found;
}

void Controller::Impl::chooseCandidate(Point2 mouse) {
  CommandPick hit;
  const bool found = candidateKind == PickKind::Point ? nearestCandidatePoint(mouse, hit)
                                                      : LocateHit(app, mouse, candidateKind, locateOptions(), hit);
  // A hit outside slots 1 to kScratchSlots is not a candidate and is refused.
  if (!found || hit.slot < 1 || hit.slot > kScratchSlots) {
    beep();
    return;
  }
  ElementStore& store = app.store;
  WorkElem chosen;
  // The chosen candidate is read before dropCandidates marks every candidate deleted.
  ReadSlot(store, hit.slot, chosen);
  // Every candidate goes: erased and marked deleted before the count returns.
  const bool shown = dropCandidates();
  clearSelections();
  if (store.parked > kScratchSlots) store.endPreview();

  AppendContext ctx = self.appendContext();
  const double* x = chosen.x.data();
  AppendResult made;
  // The choice is appended again as a new element with the current context. Only points, lines and
  // arcs are appended. Any other type appends nothing and the command is not told.
  switch (chosen.type) {
    case et::Point: made = AddPoint(store, ctx, x[1], x[2]); break;
    case et::Line: made = AddLine(store, ctx, x[1], x[2], x[4], x[5]); break;
    case et::Arc: made = AddArc(store, ctx, x[1], x[2], x[4], x[5], x[6]); break;
    default: break;
  }
  if (Command* c = active; made && c)
    dispatch(*c, [&] { c->onCandidateChosen(self, made.slot, static_cast<int>(hit.slot) - 2); });
  self.restartCommand();
  // The erased candidates took pixels of what they crossed, and the chosen
  // one may have trimmed its neighbours: show the drawing as it now is.
  if (shown) app.redraw();
}

// --- the public face -------------------------------------------------------------------------

Controller::Controller(Workspace& app) : impl_(std::make_unique<Impl>(*this, app)) {
  RegisterCommands(impl_->commands);
}
Controller::~Controller() = default;

bool Controller::activate(const std::string& control, int index) {
  // The recorder writes the line before the control acts, so a control that then fails is still
  // recorded.
  if (impl_->recorder) impl_->recorder->activate(control, index);
  return impl_->activate(control, index);
}

void Controller::setRecorder(InputRecorder* recorder) { impl_->recorder = recorder; }
ControlState Controller::controlState(const std::string& control, int index) const {
  return impl_->controlState(control, index);
}

void Controller::mouse(const MouseEvent& e) {
  if (impl_->recorder) impl_->recorder->mouse(e);
  switch (e.kind) {
    case MouseEvent::Kind::Press: impl_->press(e); break;
    case MouseEvent::Kind::Release: impl_->release(e); break;
    case MouseEvent::Kind::Move: impl_->move(e); break;
  }
}

void Controller::key(const KeyEvent& e) {
  if (impl_->recorder) impl_->recorder->key(e);
  impl_->key(e);
}

void Controller::coordinatesDoubleClick() { impl_->escape(); }

DialogModel& Controller::dialog() { return impl_->dialog; }
const DialogModel& Controller::dialog() const { return impl_->dialog; }
void Controller::dialogResult(bool accepted) {
  // The dialog is recorded before the result is handled, while it still holds the values the user
  // confirmed.
  if (impl_->recorder) impl_->recorder->dialog(impl_->dialog, accepted);
  impl_->dialogResult(accepted);
}
bool Controller::dialogKey(const std::string& field, const KeyEvent& e) { return impl_->dialogKey(field, e); }

int Controller::command() const { return impl_->commandNumber(); }
const std::string& Controller::startingControl() const { return impl_->startControl; }
Stage Controller::stage() const { return impl_->stage; }
const std::string& Controller::prompt() const { return impl_->prompt; }
int32_t Controller::firstSelection() const { return impl_->sel1; }
int32_t Controller::secondSelection() const { return impl_->sel2; }
WindowMode Controller::windowMode() const { return impl_->windowMode; }
Preview Controller::Impl::activePreview() const {
  // There is no preview while candidates are offered or a window is being picked. Otherwise a
  // preview needs an open dialog or a pick stage.
  if (!active || candidateMode || windowMode != WindowMode::None) return {};
  if (!dialog.open && stage != Stage::FirstPick && stage != Stage::LaterPick) return {};
  return active->preview(self, pointer);
}

// The rubber band is mapped to pixels at z 0. A circle's radius is the distance from `from` to
// `to`. Its 73 points run from angle 0 to 2π, so the first and last coincide and close the path.
// The line ends are filled in for a circle too.
PreviewLine Controller::preview() const {
  const Impl& m = *impl_;
  PreviewLine line;
  const Preview p = m.activePreview();
  if (!p.shown) return line;
  const ScreenMap map = ScreenMap::For(m.app.view, m.app.view.current, m.app.display);
  const double z = 0;
  const PixelD a = map.toScreenD(p.from.x, p.from.y, z), b = map.toScreenD(p.to.x, p.to.y, z);
  line = {true, a.x, a.y, b.x, b.y, {}};
  if (p.circle) {
    // As a polyline, so it is right in rotated views too.
    const double r = std::hypot(p.to.x - p.from.x, p.to.y - p.from.y);
    constexpr int kSteps = 72;
    for (int i = 0; i <= kSteps; ++i) {
      const double t = 2 * kPi * i / kSteps;
      const PixelD q = map.toScreenD(p.from.x + r * std::cos(t), p.from.y + r * std::sin(t), z);
      line.path.emplace_back(q.x, q.y);
    }
  }
  return line;
}

void Controller::dialogFieldEdited(const std::string& field, const std::string& text) {
  Impl& m = *impl_;
  if (!m.dialog.open) return;
  // Every field with that name takes the text. Nothing is recorded here; the recorder sees a field
  // only when it is left.
  for (DialogField& f : m.dialog.fields)
    if (f.name == field) f.text = text;
  if (m.activePreview().shown) m.app.host.stateChanged();
}

bool Controller::dialogOptionToggled(const std::string& option, bool checked) {
  Impl& m = *impl_;
  if (!m.dialog.open) return false;
  DialogOption* o = m.dialog.option(option);
  if (!o || !o->visible || !o->enabled) return false;
  // Checking an option of a group clears every option of that group, this one included, before it
  // is set. Unchecking leaves the others as they are.
  if (o->group >= 0 && checked)
    for (DialogOption& other : m.dialog.options)
      if (other.group == o->group) other.checked = false;
  o->checked = checked;
  // The command that opened the dialog hears of it, as for a button: the
  // function bar opens an operation's dialog while another command is active.
  Command* owner = m.dialogOwner ? m.dialogOwner : m.active;
  if (owner) m.dispatch(*owner, [&] { owner->onDialogOption(*this, m.dialog, option); });
  return true;
}

bool Controller::dialogButton(const std::string& name, ButtonClick click) {
  Impl& m = *impl_;
  if (!m.dialog.open) return false;
  DialogButton* b = m.dialog.button(name);
  if (!b || !b->visible || !b->enabled) return false;
  if (m.recorder) m.recorder->dialogButton(m.dialog, name, click);
  // The button is recorded only once it is known to be visible and enabled.
  Command* owner = m.dialogOwner ? m.dialogOwner : m.active;
  if (owner) m.dispatch(*owner, [&] { owner->onDialogButtonClick(*this, m.dialog, name, click); });
  return true;
}

bool Controller::dialogChoice(const std::string& name, int index, const std::string& text) {
  Impl& m = *impl_;
  if (!m.dialog.open) return false;
  // A tab is chosen by index when the index is 0 or more, otherwise by caption. An index or
  // caption outside the tab list is refused.
  if (!m.dialog.tabsName.empty() && name == m.dialog.tabsName) {
    // A tab: by its index, or by its caption.
    int at = index;
    for (size_t i = 0; at < 0 && i < m.dialog.tabs.size(); ++i)
      if (m.dialog.tabs[i] == text) at = static_cast<int>(i);
    if (at < 0 || at >= static_cast<int>(m.dialog.tabs.size())) return false;
    m.dialog.tab = at;
  } else {
    DialogChoice* c = m.dialog.choice(name);
    if (!c || !c->enabled) return false;
    // For a list, a negative index takes the typed text. The previous text is kept in `before` for
    // the owning command.
    if (index >= static_cast<int>(c->items.size())) return false;
    c->before = c->text;
    c->selected = index;
    c->text = index >= 0 ? c->items[static_cast<size_t>(index)] : text;
  }
  // When the name is not a list, the recorded text is the caption of the chosen tab.
  const std::string chosenText = m.dialog.choice(name) ? m.dialog.choice(name)->text
                                                       : m.dialog.tabs[static_cast<size_t>(m.dialog.tab)];
  if (m.recorder) m.recorder->dialogChoice(m.dialog, name, chosenText);
  Command* owner = m.dialogOwner ? m.dialogOwner : m.active;
  if (owner) m.dispatch(*owner, [&] { owner->onDialogChoice(*this, m.dialog, name); });
  return true;
}

bool Controller::dialogFieldLeft(const std::string& field, const std::string& text) {
  Impl& m = *impl_;
  if (!m.dialog.open) return false;
  DialogField* f = m.dialog.field(field);
  // Read-only and disabled fields do not take text, and such a call is not recorded.
  if (!f || !f->enabled || f->readOnly) return false;
  f->text = text;
  if (m.recorder) m.recorder->dialogFieldLeft(m.dialog, field);
  Command* owner = m.dialogOwner ? m.dialogOwner : m.active;
  if (owner) m.dispatch(*owner, [&] { owner->onDialogFieldLeft(*this, m.dialog, field); });
  return true;
}

bool Controller::idle() {
  Impl& m = *impl_;
  if (!m.dialog.open || !m.dialog.idleWork) return false;
  Command* owner = m.dialogOwner ? m.dialogOwner : m.active;
  bool more = false;
  if (owner) m.dispatch(*owner, [&] { more = owner->onIdle(*this); });
  // The owner may close the dialog or stop its idle work during this step, so both are checked
  // again after the call.
  return more && m.dialog.open && m.dialog.idleWork;
}

void Controller::reshowDialog() {
  if (impl_->dialog.open) impl_->app.host.dialogChanged(impl_->dialog);
}

void Controller::hideDialog() { impl_->closeDialog(); }

RubberBand Controller::rubberBand() const {
  return {impl_->windowMode, impl_->cx1, impl_->cy1, impl_->cx2, impl_->cy2};
}
int Controller::interruptState() const { return impl_->interrupt; }
void Controller::setInterruptState(int state) { impl_->interrupt = state; }
void Controller::setPolling(bool on) { impl_->polling = on; }
int Controller::answer() const { return impl_->answer; }
void Controller::clearAnswer() { impl_->answer = 0; }
// Tags outside 1 to 6 read as off. A tag indexes the toggles directly: toggles[2] is the midpoint
// toggle used for locating, and toggles[1] is the arc flip in editContext.
bool Controller::toggle(int tag) const { return tag >= 1 && tag <= 6 && impl_->toggles[static_cast<size_t>(tag)]; }
bool Controller::reverseSearch() const { return impl_->reverseKey; }
bool Controller::quitRequested() const { return impl_->quit; }
int Controller::candidateCount() const { return impl_->candidateCount; }
const std::vector<CommandPick>& Controller::picks() const { return impl_->picks; }

void Controller::escape() { impl_->escape(); }

void Controller::showPrompt(const std::string& text) {
  impl_->prompt = text;
  impl_->app.host.setStatus(text.empty() ? std::string() : text + " ");
}

void Controller::refreshMenus() { impl_->app.refreshMenus(); }
void Controller::beep() { impl_->beep(); }
void Controller::showGeometryError(int code) { impl_->showGeometryError(code); }
void Controller::showBoxError(int code, const std::string& boxLabel) { impl_->showGeometryError(code, boxLabel); }
GeometryErrorSink Controller::geometryErrors() {
  // The sink holds this controller's pointer, so it must not be called after the controller is
  // gone.
  return [this](GeoError code) { impl_->showGeometryError(static_cast<int>(code)); };
}

void Controller::restartCommand() {
  Impl& m = *impl_;
  // Selections and picks are cleared even with no command running.
  m.clearSelections();
  m.picks.clear();
  if (!m.active) return;
  // The first prompt is taken from the command only when none was kept. A non-repeating command
  // ends instead of returning to its first pick.
  if (m.firstPrompt.empty()) m.firstPrompt = m.active->startPrompt(*this);
  if (!m.active->repeats()) {
    m.endCommand();  // a command that is only its dialog has nothing to repeat
    return;
  }
  m.setStage(Stage::FirstPick, m.firstPrompt);
}

void Controller::setFirstPrompt(const std::string& text) { impl_->firstPrompt = text; }
void Controller::endCommand() { impl_->endCommand(); }
void Controller::clearSelections() { impl_->clearSelections(); }

void Controller::openValueDialog(DialogPurpose purpose) { impl_->openValueDialog(purpose); }

bool Controller::borrowPick(Command& by, const std::string& control) {
  Impl& m = *impl_;
  // activate goes through the recorder like any click. A control that runs an action and starts no
  // command leaves nothing to lend, so the call fails.
  if (!activate(control)) return false;
  if (!m.active) return false;
  m.borrower = &by;
  m.lender = m.active;
  return true;
}

void Controller::beginCandidates() {
  // Earlier candidates are erased before the store parks its count. The construction's solutions
  // therefore start at slot 2.
  impl_->clearCandidates();
  impl_->app.store.beginPreview();
}

void Controller::offerCandidates(PickKind kind) {
  Impl& m = *impl_;
  ElementStore& store = m.app.store;
  // Solutions are the slots after the parked one, up to kScratchSlots. For example, a count of 4
  // offers 3 candidates in slots 2 to 4. With none, the preview ends and the stage is unchanged.
  m.candidateCount = std::max<int32_t>(0, std::min<int32_t>(store.count, kScratchSlots) - 1);
  if (m.candidateCount == 0) {
    if (store.parked > kScratchSlots) store.endPreview();
    return;
  }
  m.candidateMode = true;
  m.candidateKind = kind;
  m.app.renderer.candidatesShown = true;
  for (int32_t n = 2; n <= 1 + m.candidateCount; ++n) m.highlight(n);
  // Point and line kinds have their own prompts. Any other kind gets the arc prompt.
  const int msgNo = kind == PickKind::Point ? msg::PickPointRequired
                    : kind == PickKind::Line ? msg::PickLineRequired
                                             : msg::PickArcRequired;
  m.setStage(Stage::ChooseCandidate, m.app.texts(msgNo));
}

AppendContext Controller::appendContext() {
  Workspace& app = impl_->app;
  AppendContext ctx;
  // The level comes from the UV level in UV mode and from the XY level otherwise, parsed for each
  // context.
  std::string level = app.drawing.uvLevel ? app.drawing.levelUV : app.drawing.levelXY;
  ctx.level = ParseValue(level, DefaultValueVariables(), {});
  ctx.colour = static_cast<int16_t>(app.drawing.currentColour);
  ctx.layer = static_cast<int16_t>(app.drawing.currentLayer);
  // Drawn on a hidden current layer, an element would vanish as it is made:
  // it goes to the internal layer, which always shows (and is saved on the
  // current layer).
  if (ctx.layer >= 0 && ctx.layer < kInternalLayer && !app.store.layerVisible[static_cast<size_t>(ctx.layer)])
    ctx.layer = kInternalLayer;
  ctx.maximumRad = app.settings.maximumRad;
  ctx.view.rotation = app.view.rotation;
  ctx.view.tilt = app.view.tilt;
  ctx.view.ySign = app.view.ySign;
  ctx.showError = geometryErrors();
  // Only when both the view and the display ask for auto fit. The view zooms to fit once per
  // append, and only if a new point lies outside the extents, which are widened first.
  if (app.view.autoFit && app.display.autoFit) {
    // A new element outside the drawing's extents refits the view.
    ctx.autoFit = [&app](const std::vector<Point2>& points) {
      Extents& e = app.view.extents;
      bool changed = false;
      for (const Point2& p : points) {
        if (p.x < e.xMin) e.xMin = p.x, changed = true;
        if (p.x > e.xMax) e.xMax = p.x, changed = true;
        if (p.y < e.yMin) e.yMin = p.y, changed = true;
        if (p.y > e.yMax) e.yMax = p.y, changed = true;
      }
      if (changed) app.viewCommands.zoomFit();
    };
  }
  return ctx;
}

EditContext Controller::editContext() {
  EditContext ctx;
  ctx.append = appendContext();
  // Kernel tolerances come from the chaining tolerance setting, and the arc flip from side toggle
  // 1.
  ctx.tol = KernelTolerances::FromChainingTolerance(impl_->app.settings.chainingTolerance);
  ctx.arcFlip = impl_->toggles[1];
  return ctx;
}

// A second action for the same control replaces the first.
void Controller::setAction(const std::string& control, Action action) { impl_->actions[control] = std::move(action); }
void Controller::setEnabled(const std::string& control, bool enabled) {
  // The override is stored per control, and the host is told at once so the menus and bars follow
  // it.
  impl_->enabledOverride[control] = enabled;
  impl_->app.host.stateChanged();
}
BackplotSession& Controller::backplot() { return impl_->backplot; }
// Hooks run in the order they were added, at every escape. An empty function is skipped.
void Controller::addEscapeHook(std::function<void()> hook) { impl_->escapeHooks.push_back(std::move(hook)); }

}  // namespace zk

namespace zk {

const Workspace& Controller::workspace() const { return impl_->app; }

}  // namespace zk
