// The controls of the main window: what each menu entry and tool bar button
// does, and whether it is enabled, visible and ticked right now.

#include <algorithm>
#include <set>

#include "commands/controller_impl.h"
#include "workspace/workspace.h"
#include "base/registry_store.h"

namespace zk {

namespace {

// Entries carried out by a dialog alone or outside the core's state machine:
// disabled until a command or an action of the window carries them out.
const std::set<std::string>& PluggedEntries() {
  // Built once on first call and shared by every later call.
  static const std::set<std::string> names = {
      "mnuFImport",      "mnuFExport",          "mnuFBrowse",           "mnuFPrint",    "mnuFPrintPdf",
      "mnuFPrinterSetup", "mnuFMacro",          "mnuPValues",           "mnuLValues",
      "mnuLRectValues",  "mnuCValues",          "mnuMXformChain",       "mnuMMirrorChain",
      "mnuMWindowToFileChain", "mnuMDeleteDuplicateSmart", "mnuMDeleteDuplicateExact",
      "mnuWRotate",      "mnuPopRotate",        "mnuWColourBackground", "mnuWColourSystem",
      "mnuWColourGroup", "mnuWColourChain",     "mnuWColourRapids",     "mnuWColourFeeds",
      "mnuWColourTaper", "mnuWColourStop",      "mnuDText",             "mnuDSelectFont",
      "mnuHContents",    "mnuHTutorial",        "mnuHSettings",         "mnuHAbout",
      "mnuUserCurrent",
  };
  return names;
}

// Entries that need a chain or group to exist.
const std::set<std::string>& ChainEntries() {
  static const std::set<std::string> names = {
      "mnuMXformChain", "mnuMMirrorChain", "mnuMMove", "mnuMUndoChain", "mnuMDeleteChain",
  };
  return names;
}
// Entries that work on a chain's file.
const std::set<std::string>& ChainFileEntries() {
  static const std::set<std::string> names = {"mnuMOffsetChain", "mnuMFilletChain", "mnuMReverseChain", "mnuDHatch"};
  return names;
}

// Controls that are not menu entries.
bool IsBarControl(const std::string& c) {
  // Tool bar controls have no menu item, so controlState needs this test to tell them from unknown
  // names.
  const std::vector<std::string>& bars = ToolBarControls();
  return std::find(bars.begin(), bars.end(), c) != bars.end();
}

}  // namespace

// Decides from the element counters whether a control may be enabled; negative counters count as
// 0, the sets are tested in order so the first set holding the name decides, and a name in no set
// is allowed. For example, with one line, "mnuLChamfer" needs two and is disabled.
bool CounterAllows(const Workspace& app, const std::string& c) {
  const Counters& k = app.store.counters;
  const int e = std::max(0, k.endPoints), p = std::max(0, k.points), l = std::max(0, k.lines),
            a = std::max(0, k.arcs);
  static const std::set<std::string> anyEnd = {"mnuPOnPCD",         "mnuPPolarPoint",        "mnuLPointAngle",
                                               "mnuCCentrePoint",   "mnuMChainByColour",     "mnuMChainNotColour",
                                               "mnuMModifyWindowChain", "mnuMSetDatum",      "mnuMWindowChain"};
  static const std::set<std::string> anyPoint = {"mnuPDelete", "mnuMChainPointsOnly"};
  static const std::set<std::string> twoEnds = {"mnuCTwoPoints", "mnuMDeleteDuplicateVectors", "mnuDPoints",
                                                "mnuDDistance"};
  static const std::set<std::string> anyLine = {"mnuPOnLine",      "mnuLOffset",        "mnuLDelete",
                                                "mnuCLinePoint",   "mnuLPerpendicular", "mnuMChainLinesOnly"};
  static const std::set<std::string> twoLines = {"mnuPLineLine", "mnuLChamfer", "mnuCLineLine", "mnuDAngle"};
  static const std::set<std::string> anyArc = {"mnuPCentre",   "mnuPOnCentres", "mnuLPointArc", "mnuLArcAngle",
                                               "mnuCPointArc", "mnuCOffset",    "mnuCDelete",   "mnuMChainArcsOnly"};
  static const std::set<std::string> twoArcs = {"mnuPArcArc", "mnuLArcArc", "mnuCArcArc"};
  static const std::set<std::string> lineAndArc = {"mnuPLineArc", "mnuCLineArc", "mnuMChainLinesArcs"};
  static const std::set<std::string> twoElements = {"mnuMTrimOrExtend", "mnuCCorner"};
  static const std::set<std::string> oneElement = {"mnuPEndPoint",     "mnuPMidPoint",      "mnuDElement",
                                                   "mnuMBreakAtPoint", "mnuMBreakAtMiddle", "mnuMBreakMultiple"};
  static const std::set<std::string> anything = {"mnuFSave",         "mnuFNew",          "mnuFExport",
                                                 "mnuMRotationCentre", "mnuWChangeColour", "mnuMChainAllElements",
                                                 "mnuWChangeLayer",  "mnuDAnalyse",      "mnuFPrint",         "mnuFPrintPdf",
                                                 "mnuFPrinterSetup"};
  // Each test compares the clamped counters: e.g. "mnuCThreePoints" with end points 2 is refused
  // because it needs 3.
  if (anyEnd.count(c)) return e > 0;
  if (anyPoint.count(c)) return p > 0;
  if (twoEnds.count(c)) return e >= 2;
  if (c == "mnuCThreePoints") return e >= 3;
  if (anyLine.count(c)) return l > 0;
  if (twoLines.count(c)) return l >= 2;
  if (anyArc.count(c)) return a > 0;
  if (twoArcs.count(c)) return a >= 2;
  if (lineAndArc.count(c)) return l > 0 && a > 0;
  if (twoElements.count(c)) return l + a >= 2;
  if (oneElement.count(c)) return l + a >= 1;
  if (c == "mnuDHatchToLines") return k.hatchLines > 0;
  if (anything.count(c)) return e + l + a > 0;
  // Controls not tied to any counter are always allowed here; later rules in controlState may
  // still disable them.
  return true;
}

// Builds a control's state in three passes (visibility, enabling, ticks); within a pass a later
// line overrides an earlier one, so the order of the assignments is the precedence. A name that is
// neither a menu item nor a bar control comes back hidden and disabled.
ControlState Controller::Impl::controlState(const std::string& c, int index) const {
  ControlState s;
  const MenuItem* item = FindMenuItem(c, index);
  if (!item && !IsBarControl(c)) {
    s.enabled = s.visible = false;
    return s;
  }
  const Settings& set = app.settings;
  const ViewState& v = app.view;

  // Visibility.
  if (item && set.hideMenus && item->captionMsg > 0 && app.texts(item->captionMsg).empty()) s.visible = false;
  if (c == "mnuFMacro") s.visible = set.macro;
  if (c == "mnuWRotate" || c == "mnuPopRotate") s.visible = set.screenRotation;
  if (c == "mnuWLineStyle") s.visible = set.lineStyle;
  if (c == "mnuUser" || c == "mnuUserCurrent") s.visible = set.allowPathChanges;
  if (c == "mnuFSave") s.visible = set.zelkoraV5Style;
  if (c == "mnuDPoints" || c == "mnuDElement" || c == "mnuDAngle") s.visible = v.dimensionCommandsShown;
  if (c == "mnuFRecentFile") {
    const auto& recent = app.recentFiles();
    // An index outside the list, or an empty slot, hides that recent-file entry; index 0 gets the
    // caption "&1 " plus the file name, so the access digit is one higher than the index.
    const bool present = index >= 0 && static_cast<size_t>(index) < recent.size() && !recent[index].empty();
    s.visible = present;
    if (present) s.caption = "&" + std::to_string(index + 1) + " " + recent[static_cast<size_t>(index)];
  }
  if (c == "mnuUserCurrent" && !set.currentUser.empty()) s.caption = set.currentUser;

  // Enabling.
  s.enabled = CounterAllows(app, c);
  // Entries in the plugged set stay disabled unless an action is registered under the name or a
  // command is bound to the control.
  if (PluggedEntries().count(c)) s.enabled = s.enabled && (actions.count(c) > 0 || commands.findByControl(c, index));
  // The pop-up's Rotate is the Screen menu's Rotate.
  if (c == "mnuPopRotate") s.enabled = actions.count(c) > 0 || actions.count("mnuWRotate") > 0;
  if (ChainEntries().count(c)) s.enabled = s.enabled && app.chainMenus.any;
  if (ChainFileEntries().count(c)) s.enabled = s.enabled && app.chainMenus.withFiles;
  if (c == "mnuMWindowToFileChain") s.enabled = s.enabled && app.chainMenus.groups;
  if (c == "mnuPUnDelete") s.enabled = app.store.undeleteEnabled[0];
  if (c == "mnuLUnDelete") s.enabled = app.store.undeleteEnabled[1];
  if (c == "mnuCUnDelete") s.enabled = app.store.undeleteEnabled[2];
  if (c == "mnuWAutoFit") s.enabled = v.autoFitEnabled;
  if (c == "mnuDSelectFont") {
    // Once two end points have been seen the flag stays set, so the entry remains enabled even
    // after the drawing shrinks.
    if (app.store.counters.endPoints >= 2) selectFontSeen = true;
    s.enabled = s.enabled && selectFontSeen;
  }
  // The enabled ranges match the tags that selectBar and setToggle handle.
  if (c == "barSelect") s.enabled = index >= 1 && index <= 8;
  if (c == "barToggle") s.enabled = index >= 1 && index <= 6;
  // An explicit override beats every rule above it, but the machining rules and the backplot rule
  // that follow can still change it.
  if (auto o = enabledOverride.find(c); o != enabledOverride.end()) s.enabled = o->second;
  MachiningControlState(app, c, index, s);
  // While a backplot is shown, Analyse and Distance are disabled whatever the override said.
  if ((c == "mnuDAnalyse" || c == "mnuDDistance") && backplot.shown()) s.enabled = false;
  if (c == kBackplotControl) s.caption = backplot.buttonCaption();

  // Ticks.
  if (c == "mnuWAutoFit") s.checked = v.autoFit;
  if (c == "mnuWXY") s.checked = v.viewXYTicked;
  if (c == "mnuWISO") s.checked = v.viewISOTicked;
  if (c == "mnuWAxis") s.checked = v.axesVisible;
  if (c == "mnuWEndpoints") s.checked = app.renderer.endpointsVisible;
  // The toggle array is indexed by the tag itself, 1 to 6.
  if (c == "barToggle" && index >= 1 && index <= 6) s.checked = toggles[static_cast<size_t>(index)];
  return s;
}

// Carries out a control and returns whether it acted; the state is checked again first, so a
// hidden or disabled control does nothing and returns false.
bool Controller::Impl::activate(const std::string& c, int index) {
  const ControlState s = controlState(c, index);
  if (!s.enabled || !s.visible) return false;
  // Menu titles and sub-menus do nothing themselves.
  if (const MenuItem* item = FindMenuItem(c, index); item && !item->children.empty()) return true;

  // A registered action takes precedence over commands and the built-in entries below.
  if (auto a = actions.find(c); a != actions.end() && a->second) return a->second(index);
  if (c == "mnuPopRotate") {
    if (auto a = actions.find("mnuWRotate"); a != actions.end() && a->second) return a->second(index);
    return false;
  }

  if (c == "barSelect") return selectBar(index);
  if (c == "barToggle") {
    setToggle(index);
    return true;
  }
  if (c == "mnuFChain") return activate("btnChain", -1);
  // A command numbered 0 runs at once through run() and reports its own result; any other starts
  // as the running command, remembering the control that started it.
  if (Command* command = commands.findByControl(c, index)) {
    if (command->number() == 0) {
      bool done = false;
      dispatch(*command, [&] { done = command->run(self); });
      return done;
    }
    startCommand(*command, c);
    return true;
  }

  // File.
  if (c == "mnuFNew") {
    // Escape ends any running command before the drawing is replaced.
    escape();
    app.fileNew();
    return true;
  }
  if (c == "mnuFOpen") {
    escape();
    app.fileOpen();
    return true;
  }
  // The comma operator returns true after the call.
  if (c == "mnuFSave") return app.fileSave(), true;
  if (c == "mnuFSaveAs") return app.fileSaveAs(), true;
  if (c == "mnuFRecentFile") {
    if (index < 0) return false;
    escape();
    app.openRecent(static_cast<size_t>(index));
    return true;
  }
  if (c == "mnuFExit") {
    // Quit is set only when the workspace agrees to shut down; otherwise the program keeps running
    // and the entry still counts as handled.
    if (app.shutdown()) {
      quit = true;
      app.host.stateChanged();
    }
    return true;
  }

  // Delete history.
  if (c == "mnuPUnDelete") return undelete(et::Point), true;
  if (c == "mnuLUnDelete") return undelete(et::Line), true;
  if (c == "mnuCUnDelete") return undelete(et::Arc), true;

  // Screen.
  if (c == "mnuZoomZoom") return zoomEntry(index);
  if (c == "mnuWScreenCentre") {
    // Refused while the store is busy; the mode and the window it started in are kept for the
    // picks that follow.
    if (app.store.busy) return false;
    windowMode = WindowMode::ScreenCentre;
    windowOwner = app.view.current;
    app.viewCommands.beginScreenCentre();
    return true;
  }
  if (c == "mnuWAutoFit") {
    const char* value = app.viewCommands.toggleAutoFit();
    // toggleAutoFit returns the text to store, written under Display/AutoFit when a registry
    // exists.
    if (app.registry) app.registry->set("Display", "AutoFit", value);
    app.host.stateChanged();
    return true;
  }
  if (c == "mnuWRedraw" || c == "mnuPopRedraw") {
    app.redraw();
    return true;
  }
  if (c == "mnuWXY" || c == "mnuPopXY") {
    app.viewCommands.viewXY();
    app.host.stateChanged();
    return true;
  }
  if (c == "mnuWISO" || c == "mnuPopISO") {
    app.viewCommands.viewISO();
    app.host.stateChanged();
    return true;
  }
  if (c == "mnuWAxis") {
    app.view.axesVisible = !app.view.axesVisible;
    app.drawing.axesVisible = app.view.axesVisible;
    app.redraw();
    app.host.stateChanged();
    return true;
  }
  if (c == "mnuWEndpoints") {
    app.renderer.endpointsVisible = !app.renderer.endpointsVisible;
    app.redraw();
    app.host.stateChanged();
    return true;
  }

  // Pop-up menu.
  if (c == "mnuPopEscape") return escape(), true;
  // Continue only clears the interrupt flag.
  if (c == "mnuPopContinue") return interrupt = 0, true;
  return false;
}

// Index is one of the zoom constants; anything else returns false.
bool Controller::Impl::zoomEntry(int index) {
  switch (index) {
    case kZoomFit: return app.viewCommands.zoomFit();
    case kZoomHalf: return app.viewCommands.zoomHalf();
    case kZoomDouble: return app.viewCommands.zoomDouble();
    case kZoomLast: return app.viewCommands.zoomLast();
    case kZoomWindow:
      // Window zoom needs picks, so it is refused while the store is busy and otherwise starts a
      // window selection.
      if (app.store.busy) return false;
      beginWindow(false);
      return true;
    case kZoomSize: return app.viewCommands.zoomSize();
    default: return false;
  }
}

// Tool bar tags 1 to 8; any other tag returns false.
bool Controller::Impl::selectBar(int tag) {
  switch (tag) {
    case 1:
      if (Command* trim = commands.find(cmd::TrimOrExtend)) startCommand(*trim);
      return true;
    case 2: oops(); return true;
    case 3: return zoomEntry(kZoomWindow);
    case 4: return zoomEntry(kZoomLast);
    case 5:
      // A running command is ended before Delete starts.
      if (active) escape();
      if (Command* del = commands.find(cmd::Delete)) startCommand(*del);
      return true;
    case 6: undeleteLast(); return true;
    case 7: return zoomEntry(kZoomFit);
    case 8: return zoomEntry(kZoomHalf);
    default: return false;
  }
}

void Controller::Impl::setToggle(int tag) {
  // Tags outside 1 to 6 are ignored, matching the enabled range in controlState.
  if (tag < 1 || tag > 6) return;
  bool& t = toggles[static_cast<size_t>(tag)];
  t = !t;
  // The running command, if any, hears of the new toggle state through dispatch.
  if (Command* c = active) dispatch(*c, [&] { c->onToggle(self, tag); });
  app.host.stateChanged();
}

void Controller::Impl::undelete(int type) {
  app.store.undeleteAllOfType(type);
  app.refreshMenus();
}

void Controller::Impl::undeleteLast() {
  if (app.store.busy) return;
  // The history is checked before undeleteLast changes it; if it was already empty, the running
  // command is ended.
  const bool nothing = app.store.history.empty();
  app.store.undeleteLast();
  if (nothing) endCommand();
  app.refreshMenus();
}

void Controller::Impl::oops() {
  // Refused while the store is busy, like undeleteLast.
  if (app.store.busy) return;
  app.store.oops();
  app.refreshMenus();
}

}  // namespace zk

namespace zk {

// Decides whether a child of a menu shows: an ordinary entry shows with its control, a separator
// hides with the entry named in visibleWith; for the recent files the separator shows if any of
// the first eight entries does.
bool Controller::separatorVisible(const MenuItem& menu, size_t child) const {
  if (child >= menu.children.size()) return false;
  const MenuItem& item = menu.children[child];
  if (!item.separator()) return controlState(item.name, item.index).visible;
  if (item.visibleWith == "mnuFRecentFile") {
    bool any = false;
    for (int i = 0; i < 8 && !any; ++i) any = controlState("mnuFRecentFile", i).visible;
    if (!any) return false;
  } else if (!item.visibleWith.empty() && !controlState(item.visibleWith).visible) {
    return false;
  }
  // With HideMenus a separator right after a hidden entry hides with it.
  if (impl_->app.settings.hideMenus && child > 0) {
    const MenuItem& before = menu.children[child - 1];
    if (!before.separator() && !controlState(before.name, before.index).visible) return false;
  }
  return true;
}

}  // namespace zk
