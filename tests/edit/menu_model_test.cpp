// The menu tree carries every entry the program names, with captions from
// the message table, and the controller reports each entry's state.

#include <gtest/gtest.h>

#include <set>

#include "commands/command_table.h"
#include "commands/menu_model.h"
#include "edit_fixture.h"
#include "base/message_table.h"

namespace zk {
namespace {

// Walks the tree depth first and gathers every name, separators and roots included. A multiset is
// used so that a duplicate name shows up as a count above one.
void Collect(const MenuItem& item, std::multiset<std::string>& names) {
  names.insert(item.name);
  for (const MenuItem& c : item.children) Collect(c, names);
}

TEST(MenuTree, HoldsEveryNamedEntryOnce) {
  std::multiset<std::string> names;
  // Each listed name must occur exactly once, so an entry that is missing or added twice both fail
  // here.
  Collect(MainMenuTree(), names);
  for (const char* n :
       {"mnuCArcArc", "mnuCCentrePoint", "mnuCCorner", "mnuCDelete", "mnuCLineArc", "mnuCLineLine", "mnuCLinePoint",
        "mnuCOffset", "mnuCPointArc", "mnuCThreePoints", "mnuCTwoPoints", "mnuCValues", "mnuDAnalyse", "mnuDAngle",
        "mnuDAnnotate", "mnuDDistance", "mnuDElement", "mnuDHatch", "mnuDHatchToLines", "mnuDPoints", "mnuFBrowse",
        "mnuFChain", "mnuFExport", "mnuFMacro", "mnuFOpen", "mnuFSave", "mnuHSettings", "mnuLArcAngle",
        "mnuLArcArc", "mnuLChamfer", "mnuLDelete", "mnuLHorizontal", "mnuLOffset", "mnuLPerpendicular",
        "mnuLPointAngle", "mnuLPointArc", "mnuLPointPoint", "mnuLRectPoints", "mnuLRectValues", "mnuLValues",
        "mnuLVertical", "mnuMBreakAtMiddle", "mnuMBreakAtPoint", "mnuMBreakMultiple", "mnuMChainAllElements",
        "mnuMChainArcsOnly", "mnuMChainByColour", "mnuMChainLinesArcs", "mnuMChainLinesOnly", "mnuMChainNotColour",
        "mnuMChainPointsOnly", "mnuMDeleteChain", "mnuMDeleteDuplicateVectors", "mnuMFilletChain",
        "mnuMMirrorChain", "mnuMModifyWindowChain", "mnuMMove", "mnuMOffsetChain", "mnuMReverseChain",
        "mnuMRotationCentre", "mnuMSetDatum", "mnuMStop", "mnuMTrimOrExtend", "mnuMUndoChain", "mnuMWindowChain",
        "mnuMWindowToFileChain", "mnuMXformChain", "mnuPArcArc", "mnuPCentre", "mnuPDelete", "mnuPEndPoint",
        "mnuPLineArc", "mnuPLineLine", "mnuPMidPoint", "mnuPOnCentres", "mnuPOnLine", "mnuPOnPCD",
        "mnuPPolarPoint", "mnuPSketch", "mnuPValues", "mnuUser", "mnuUserCurrent", "mnuWChangeColour",
        "mnuWChangeLayer", "mnuWChangeTaper", "mnuWEndpoints", "mnuWGridValue", "mnuWISO", "mnuWLineStyle",
        "mnuWRotate", "mnuWScreenCentre", "mnuWXY", "mnuFNew", "mnuFSaveAs", "mnuFImport", "mnuFExit",
        "mnuPUnDelete", "mnuLUnDelete", "mnuCUnDelete", "mnuWAutoFit"}) {
    EXPECT_EQ(names.count(n), 1u) << n;
  }
  // Indexed entries share one name: the tree holds eight recent-file slots and six zoom entries
  // under a single name each.
  EXPECT_EQ(names.count("mnuFRecentFile"), 8u);
  EXPECT_EQ(names.count("mnuZoomZoom"), 6u);
}

TEST(MenuTree, EveryControlThatStartsACommandIsKnownToScripts) {
  // A command whose control scripts could not name would be out of reach of
  // every recording that starts it.
  for (const CommandInfo& c : CommandTable()) {
    // control is a C string; an empty one means the command has no control, so there is nothing to
    // check.
    if (*c.control) {
      EXPECT_TRUE(IsKnownControl(c.control)) << c.number << " " << c.control;
    }
  }
  for (const std::string& bar : ToolBarControls()) EXPECT_TRUE(IsKnownControl(bar)) << bar;
  // Indexed controls are known by their bare name, without an index.
  for (const char* n : {"mnuPopEscape", "mnuPopRotate", "mnuFRecentFile", "mnuZoomZoom"})
    EXPECT_TRUE(IsKnownControl(n)) << n;
  // Separators and the roots of the trees are nothing to activate.
  for (const char* n : {"-", "", "mnuMain", "mnuPopup", "mnuNoSuchThing", "mnulOffset"})
    EXPECT_FALSE(IsKnownControl(n)) << n;
}

TEST(MenuTree, MisspeltNamesSuggestTheNearestControl) {
  struct Case {
    const char* typed;
    const char* nearest;  // "" when nothing is close enough, or two are as close
  } cases[] = {
      {"mnuLOfset", "mnuLOffset"},     {"mnulOffset", "mnuLOffset"},  {"mnuLOfsfet", "mnuLOffset"},
      {"barSelekt", "barSelect"},      {"btnChian", "btnChain"},      {"mnuFExt", "mnuFExit"},
      {"mnuNoSuchThing", ""},          {"x", ""},                     {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NearestControl(c.typed), c.nearest) << c.typed;
}

TEST(MenuTree, CaptionsComeFromTheMessageTable) {
  const MessageTable texts;
  const struct {
    const char* name;
    int index;
    const char* caption;
  } cases[] = {
      {"mnuFOpen", -1, "&Open..."},          {"mnuFSaveAs", -1, "Save &As..."},
      {"mnuFSave", -1, "&Save..."},          {"mnuLPointPoint", -1, "&Point Point"},
      {"mnuMMove", -1, "By &Point"},         {"mnuWLineStyle", -1, "Toggle Line&Style"},
      {"mnuZoomZoom", kZoomFit, "&Fit"},     {"mnuZoomZoom", kZoomWindow, "&Window"},
      {"mnuZoomZoom", kZoomSize, "Si&ze"},   {"mnuMChainLinesArcs", -1, "Lines && Arcs"},
      {"mnuCUnDelete", -1, "C-&UnDelete"},   {"mnuMDeleteDuplicateExact", -1, "Using &Exact method"},
      {"mnuPopEscape", -1, "&Escape"},       {"mnuPopContinue", -1, "&Continue"},
  };
  for (const auto& c : cases) {
    const MenuItem* item = FindMenuItem(c.name, c.index);
    // The ASSERT stops the loop before a null item would be dereferenced by CaptionOf.
    ASSERT_NE(item, nullptr) << c.name;
    EXPECT_EQ(CaptionOf(*item, texts), c.caption) << c.name;
  }
  EXPECT_EQ(FindMenuItem("mnuFSave")->shortcut, "Ctrl+S");
  // An unknown name gives nullptr rather than a default item.
  EXPECT_EQ(FindMenuItem("nothing"), nullptr);
  // The pop-up menu: Escape, Continue, Redraw, the two views and Rotate.
  std::multiset<std::string> popup;
  Collect(PopupMenuTree(), popup);
  for (const char* n : {"mnuPopEscape", "mnuPopContinue", "mnuPopRedraw", "mnuPopXY", "mnuPopISO", "mnuPopRotate"})
    EXPECT_EQ(popup.count(n), 1u) << n;
}

using MenuState = test::EditFixture;

TEST_F(MenuState, EnablingFollowsTheCounters) {
  // The lambda asks the controller on every call, so each check sees the counters as they stand
  // after the last add.
  const auto enabled = [&](const char* n) { return ctl->controlState(n).enabled; };
  EXPECT_FALSE(enabled("mnuLDelete"));
  EXPECT_FALSE(enabled("mnuMTrimOrExtend"));
  EXPECT_FALSE(enabled("mnuFNew"));
  EXPECT_TRUE(enabled("mnuFOpen"));
  EXPECT_TRUE(enabled("mnuPSketch"));

  // A single line is enough for the line-delete and end-point entries, but not yet for entries
  // that need two lines or arcs.
  addLine(0, 0, 10, 0);
  EXPECT_TRUE(enabled("mnuLDelete"));
  EXPECT_TRUE(enabled("mnuPEndPoint"));
  EXPECT_FALSE(enabled("mnuMTrimOrExtend"));  // needs two lines or arcs
  EXPECT_FALSE(enabled("mnuPLineArc"));
  EXPECT_TRUE(enabled("mnuCTwoPoints"));      // two end points
  EXPECT_FALSE(enabled("mnuCThreePoints"));
  addArc(0, 0, 5, 0, 90);
  EXPECT_TRUE(enabled("mnuMTrimOrExtend"));
  EXPECT_TRUE(enabled("mnuPLineArc"));
  EXPECT_TRUE(enabled("mnuCThreePoints"));
  // The point entries wait for a point element, and addPoint supplies one.
  EXPECT_FALSE(enabled("mnuPDelete"));
  addPoint(3, 3);
  EXPECT_TRUE(enabled("mnuPDelete"));

  // Chain entries wait for a chain or group; unbuilt entries for an action.
  EXPECT_FALSE(enabled("mnuMUndoChain"));
  EXPECT_FALSE(enabled("mnuFBrowse"));
  bool ran = false;
  // Until an action is registered, the entry is disabled. activate then runs the action and
  // returns its result, true here because the lambda returns the value of the assignment.
  ctl->setAction("mnuFBrowse", [&](int) { return ran = true; });
  EXPECT_TRUE(enabled("mnuFBrowse"));
  EXPECT_TRUE(ctl->activate("mnuFBrowse"));
  EXPECT_TRUE(ran);
  // activate returns false for a name it does not know.
  EXPECT_FALSE(ctl->activate("mnuNoSuchEntry"));
}

TEST_F(MenuState, VisibilityAndTicksFollowSettingsAndView) {
  EXPECT_FALSE(ctl->controlState("mnuFMacro").visible);
  EXPECT_FALSE(ctl->controlState("mnuWRotate").visible);
  EXPECT_FALSE(ctl->controlState("mnuWLineStyle").visible);
  // Visibility is read from the settings each time it is asked for, so changing a flag shows at
  // the next controlState call with no refresh.
  app->settings.macro = true;
  app->settings.screenRotation = true;
  app->settings.lineStyle = true;
  EXPECT_TRUE(ctl->controlState("mnuFMacro").visible);
  EXPECT_TRUE(ctl->controlState("mnuPopRotate").visible);
  EXPECT_TRUE(ctl->controlState("mnuWLineStyle").visible);

  // The Macro separator shows with its entry.
  const MenuItem& file = MainMenuTree().children.front();
  size_t sep = 0;
  while (sep < file.children.size() && file.children[sep].visibleWith != "mnuFMacro") ++sep;
  // The ASSERT stops the test if no such separator exists, before the index would be used.
  ASSERT_LT(sep, file.children.size());
  EXPECT_TRUE(ctl->separatorVisible(file, sep));
  app->settings.macro = false;
  EXPECT_FALSE(ctl->separatorVisible(file, sep));

  // HideMenus hides an entry whose caption a language file blanked.
  app->texts.set(167, "");
  // A blanked text alone does not hide mnuFOpen; it hides only once hideMenus is set.
  EXPECT_TRUE(ctl->controlState("mnuFOpen").visible);
  app->settings.hideMenus = true;
  EXPECT_FALSE(ctl->controlState("mnuFOpen").visible);

  EXPECT_TRUE(ctl->controlState("mnuWXY").checked);
  EXPECT_FALSE(ctl->controlState("mnuWISO").checked);
  // The XY and ISO ticks exclude each other, and the pop-up XY entry brings the XY view back.
  EXPECT_TRUE(ctl->activate("mnuWISO"));
  EXPECT_TRUE(ctl->controlState("mnuWISO").checked);
  EXPECT_FALSE(ctl->controlState("mnuWXY").checked);
  EXPECT_FALSE(ctl->controlState("mnuDPoints").visible);  // dimensions need the XY view
  EXPECT_TRUE(ctl->activate("mnuPopXY"));
  EXPECT_TRUE(ctl->controlState("mnuWXY").checked);

  const bool autoFit = ctl->controlState("mnuWAutoFit").checked;
  EXPECT_TRUE(ctl->activate("mnuWAutoFit"));
  // Each activation flips AutoFit, so the state after is compared with whatever it was before.
  EXPECT_NE(ctl->controlState("mnuWAutoFit").checked, autoFit);
}

TEST_F(MenuState, RecentEntriesShowTheFilesAndOpenThem) {
  addLine(0, 0, 10, 5);
  const std::string path = home.file("part.geo");
  // The queued file answer stands in for the Save As dialog, and the saved path becomes the first
  // recent entry.
  host.queueFile({true, path, 1});
  ASSERT_TRUE(ctl->activate("mnuFSaveAs"));
  ASSERT_FALSE(app->recentFiles().empty());
  const ControlState s = ctl->controlState("mnuFRecentFile", 0);
  EXPECT_TRUE(s.visible);
  EXPECT_NE(s.caption.find("part.geo"), std::string::npos);
  // With a single recent file, slot 7 stays hidden.
  EXPECT_FALSE(ctl->controlState("mnuFRecentFile", 7).visible);

  host.queueAnswer(mb::AnsOk);  // "Delete all Geometry"
  ASSERT_TRUE(ctl->activate("mnuFNew"));
  // The count starts from what an empty drawing holds, 10 here. Opening the saved file adds its
  // one line, giving 11.
  EXPECT_EQ(app->store.count, 10);
  ASSERT_TRUE(ctl->activate("mnuFRecentFile", 0));
  EXPECT_EQ(app->store.count, 11);
}

}  // namespace
}  // namespace zk
