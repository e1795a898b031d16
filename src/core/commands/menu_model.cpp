/*
 * Builds the main and pop-up menu trees once from the small constructors below and answers lookups
 * over them. Those lookups are: an item's caption, an item by control name and index, whether a
 * name is a known control, and the nearest known name to a misspelling. The set of known controls
 * is gathered from both trees plus the tool bar names. NearestControl scores candidates with a
 * case-blind edit distance that counts a swap of neighbouring letters as a single edit.
 */
#include "commands/menu_model.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <set>

#include "base/message_table.h"

namespace zk {
namespace {

// An entry captioned from the message table; with no shortcut given it has none, and it is not
// checkable unless the caller asks.
MenuItem Item(const char* name, int msg, const char* shortcut = "", bool checkable = false) {
  MenuItem m;
  m.name = name;
  m.captionMsg = msg;
  m.shortcut = shortcut;
  m.checkable = checkable;
  return m;
}

// An entry whose caption the message table does not carry.
MenuItem Plain(const char* name, const char* caption, const char* shortcut = "") {
  MenuItem m;
  m.name = name;
  m.caption = caption;
  m.shortcut = shortcut;
  return m;
}

// A message-table entry that can carry a check mark, with no shortcut.
MenuItem Check(const char* name, int msg) { return Item(name, msg, "", true); }

// Several entries share one control name and differ only by index, so Find can tell them apart.
MenuItem Indexed(const char* name, int index, int msg) {
  MenuItem m = Item(name, msg);
  m.index = index;
  return m;
}

// The name "-" is what separator() tests; visibleWith ties the separator's visibility to the named
// control.
MenuItem Sep(const char* visibleWith = "") {
  MenuItem m;
  m.name = "-";
  m.visibleWith = visibleWith;
  return m;
}

// The children are copied into the item, so nested Sub calls build a whole subtree by value.
MenuItem Sub(const char* name, int msg, std::initializer_list<MenuItem> children) {
  MenuItem m = Item(name, msg);
  m.children = children;
  return m;
}

MenuItem FileMenu() {
  MenuItem m = Sub("mnuFile", 146,
                   {
                       Item("mnuFNew", 164),
                       Item("mnuFOpen", 167),
                       Plain("mnuFSave", "&Save...", "Ctrl+S"),
                       Item("mnuFSaveAs", 176),
                       Sep(),
                       Item("mnuFImport", 509),
                       Item("mnuFExport", 144),
                       Item("mnuFBrowse", 1170),
                       Sep(),
                       Item("mnuFChain", 130),
                       Sep(),
                       Item("mnuFPrint", 778, "Ctrl+P"),
                       Item("mnuFPrintPdf", 1922),
                       Item("mnuFPrinterSetup", 781),
                       Sep("mnuFMacro"),
                       Plain("mnuFMacro", "Mac&ro"),
                   });
  // This separator is shown and hidden together with the recent-file entries.
  m.children.push_back(Sep("mnuFRecentFile"));
  // Eight recent-file slots with indices 0 to 7; with captionMsg 0 and no caption, CaptionOf gives
  // them an empty text.
  for (int i = 0; i < 8; ++i) {
    MenuItem r;
    r.name = "mnuFRecentFile";
    r.index = i;
    m.children.push_back(r);  // caption: the file, from the controller
  }
  m.children.push_back(Sep());
  m.children.push_back(Item("mnuFExit", 416));
  return m;
}

MenuItem PointsMenu() {
  return Sub("mnuPoints", 171,
             {
                 Item("mnuPSketch", 182),
                 Item("mnuPEndPoint", 415),
                 Item("mnuPMidPoint", 160),
                 Item("mnuPCentre", 129),
                 Sep(),
                 Item("mnuPLineLine", 157),
                 Item("mnuPLineArc", 568),
                 Item("mnuPArcArc", 202),
                 Sep(),
                 Item("mnuPOnPCD", 662),
                 Item("mnuPOnLine", 661),
                 Item("mnuPPolarPoint", 773),
                 Item("mnuPOnCentres", 166),
                 Item("mnuPValues", 190),
                 Sep(),
                 Item("mnuPDelete", 680),
                 Item("mnuPUnDelete", 679),
             });
}

MenuItem LinesMenu() {
  return Sub("mnuLines", 158,
             {
                 Item("mnuLPointPoint", 170),
                 Item("mnuLPointAngle", 765),
                 Item("mnuLPointArc", 678),
                 Item("mnuLArcAngle", 234),
                 Item("mnuLArcArc", 202),
                 Item("mnuLPerpendicular", 690),
                 Sep(),
                 Item("mnuLHorizontal", 155),
                 Item("mnuLVertical", 191),
                 Sub("mnuLRectangle", 807, {Item("mnuLRectPoints", 272), Item("mnuLRectValues", 273)}),
                 Item("mnuLValues", 1014),
                 Sep(),
                 Item("mnuLOffset", 654),
                 Item("mnuLChamfer", 132),
                 Sep(),
                 Item("mnuLDelete", 538),
                 Item("mnuLUnDelete", 539),
             });
}

MenuItem CirclesMenu() {
  return Sub("mnuCircles", 133,
             {
                 Item("mnuCCentrePoint", 128),
                 Item("mnuCTwoPoints", 943),
                 Item("mnuCThreePoints", 942),
                 Item("mnuCPointArc", 169),
                 Item("mnuCArcArc", 119),
                 Item("mnuCLineLine", 157),
                 Item("mnuCLineArc", 537),
                 Item("mnuCLinePoint", 574),
                 Item("mnuCCorner", 655),
                 Item("mnuCValues", 190),
                 Sep(),
                 Item("mnuCOffset", 654),
                 Sep(),
                 Item("mnuCDelete", 280),
                 Item("mnuCUnDelete", 281),
             });
}

MenuItem ModifyMenu() {
  return Sub("mnuModify", 162,
             {
                 Item("mnuMTrimOrExtend", 188),
                 Item("mnuMBreakAtPoint", 124),
                 Item("mnuMBreakAtMiddle", 265),
                 Item("mnuMBreakMultiple", 266),
                 Sep(),
                 Sub("mnuMXform", 193,
                     {
                         Item("mnuMXformChain", 187),
                         Item("mnuMMirrorChain", 161),
                         Item("mnuMMove", 1156),
                         Sep(),
                         Item("mnuMRotationCentre", 127),
                         Item("mnuMSetDatum", 883),
                         Sep(),
                         Item("mnuMReverseChain", 175),
                     }),
                 Sep(),
                 Sub("mnuMWindowChain", 347,
                     {
                         Item("mnuMChainAllElements", 211),
                         Item("mnuMChainPointsOnly", 770),
                         Item("mnuMChainLinesOnly", 579),
                         Item("mnuMChainArcsOnly", 240),
                         Item("mnuMChainLinesArcs", 578),
                         Item("mnuMChainByColour", 324),
                         Item("mnuMChainNotColour", 645),
                     }),
                 Item("mnuMModifyWindowChain", 614),
                 Item("mnuMUndoChain", 189),
                 Item("mnuMWindowToFileChain", 497),
                 Item("mnuMDeleteChain", 137),
                 Sep(),
                 Item("mnuMOffsetChain", 165),
                 Item("mnuMFilletChain", 147),
                 Sep(),
                 Item("mnuWChangeColour", 302),
                 Item("mnuWChangeLayer", 303),
                 Item("mnuWChangeTaper", 887),
                 Item("mnuMStop", 886),
                 Item("mnuWLineStyle", 970),
                 Sep(),
                 Sub("mnuMDeleteDuplicateVectors", 359,
                     {Item("mnuMDeleteDuplicateSmart", 1111), Item("mnuMDeleteDuplicateExact", 1112)}),
             });
}

MenuItem ScreenMenu() {
  // All six Zoom entries share "mnuZoomZoom", and their indices come from ZoomEntry.
  return Sub("mnuScreen", 178,
             {
                 Sub("mnuWZoom", 194,
                     {
                         Indexed("mnuZoomZoom", kZoomFit, 148),
                         Indexed("mnuZoomZoom", kZoomHalf, 152),
                         Indexed("mnuZoomZoom", kZoomDouble, 140),
                         Indexed("mnuZoomZoom", kZoomLast, 156),
                         Indexed("mnuZoomZoom", kZoomWindow, 192),
                         Indexed("mnuZoomZoom", kZoomSize, 903),
                     }),
                 Item("mnuWScreenCentre", 177),
                 Check("mnuWAutoFit", 120),
                 Item("mnuWRedraw", 173),
                 Sep(),
                 Check("mnuWXY", 1018),
                 Check("mnuWISO", 1017),
                 Item("mnuWRotate", 837),
                 Sep(),
                 Check("mnuWAxis", 121),
                 Check("mnuWEndpoints", 142),
                 Item("mnuWGridValue", 151),
                 Sep(),
                 Sub("mnuWColour", 134,
                     {
                         Item("mnuWColourGeometry", 150),
                         Item("mnuWColourBackground", 122),
                         Plain("mnuWColourSystem", "&System"),
                         Sep(),
                         Item("mnuWColourGroup", 488),
                         Item("mnuWColourChain", 131),
                         Item("mnuWColourRapids", 172),
                         Item("mnuWColourFeeds", 145),
                         Item("mnuWColourTaper", 186),
                         Item("mnuWColourStop", 184),
                     }),
             });
}

MenuItem DimensionMenu() {
  return Sub("mnuDimension", 138,
             {
                 Item("mnuDPoints", 171),
                 Item("mnuDElement", 141),
                 Item("mnuDAngle", 118),
                 Sep(),
                 Item("mnuDAnnotate", 201),
                 Item("mnuDHatch", 153),
                 Item("mnuDHatchToLines", 503),
                 Sep(),
                 Item("mnuDAnalyse", 217),
                 Item("mnuDDistance", 139),
                 Sep(),
                 Item("mnuDText", 159),
                 Item("mnuDSelectFont", 179),
             });
}

MenuItem HelpMenu() {
  return Sub("mnuHelp", 154,
             {
                 Item("mnuHContents", 135),
                 Item("mnuHTutorial", 149),
                 Sep(),
                 Item("mnuHSettings", 181),
                 Sep(),
                 Item("mnuHAbout", 117),
             });
}

MenuItem UserMenu() {
  // Neither this entry nor its child has a message number, so both use their literal captions.
  MenuItem m = Plain("mnuUser", "&User");
  m.children.push_back(Plain("mnuUserCurrent", "Login"));
  return m;
}

MenuItem BuildMain() {
  MenuItem root;
  root.name = "mnuMain";
  // The order of these children is the order the top-level menus appear in.
  root.children = {FileMenu(),  PointsMenu(),    LinesMenu(), CirclesMenu(), ModifyMenu(),
                   ScreenMenu(), DimensionMenu(), UserMenu(),  HelpMenu()};
  return root;
}

MenuItem BuildPopup() {
  // The root has captionMsg 0, so CaptionOf returns its empty caption; the root's own name is
  // never collected as a control.
  return Sub("mnuPopup", 0,
                                      {
                                          Item("mnuPopEscape", 143),
                                          Item("mnuPopContinue", 136),
                                          Sep(),
                                          Item("mnuPopRedraw", 173),
                                          Item("mnuPopXY", 1018),
                                          Item("mnuPopISO", 1017),
                                          Item("mnuPopRotate", 837),
                                      });
}

// Depth-first search, parent before its children. A negative index on either side matches any
// index. So a lookup with -1 finds "mnuFRecentFile" index 0 first, and an item without an index
// matches whatever index is asked for.
const MenuItem* Find(const MenuItem& item, const std::string& name, int index) {
  if (item.name == name && (index < 0 || item.index < 0 || item.index == index)) return &item;
  for (const MenuItem& c : item.children)
    if (const MenuItem* f = Find(c, name, index)) return f;
  return nullptr;
}

}  // namespace

const MenuItem& MainMenuTree() {
  // A function-local static, built on the first call only, and the same object is returned after
  // that; C++ guarantees one initialisation even when first calls race.
  static const MenuItem tree = BuildMain();
  return tree;
}

const MenuItem& PopupMenuTree() {
  static const MenuItem tree = BuildPopup();
  return tree;
}

std::string CaptionOf(const MenuItem& item, const MessageTable& texts) {
  // A positive message number wins; otherwise the stored caption is used, which is empty for
  // recent files and the roots.
  if (item.captionMsg > 0) return texts.get(item.captionMsg);
  return item.caption;
}

const MenuItem* FindMenuItem(const std::string& name, int index) {
  // The main tree is searched first, so for a name found in both trees the main menu's item is
  // returned.
  if (const MenuItem* f = Find(MainMenuTree(), name, index)) return f;
  return Find(PopupMenuTree(), name, index);
}

const std::vector<std::string>& ToolBarControls() {
  // A fixed list that appears in neither tree; KnownControls adds it so scripts may name these
  // controls.
  static const std::vector<std::string> names = {"barSelect", "barToggle", "btnChain",   "btnBackplot", "tbButton",
                                                 "tbFunction", "imgTool",  "btnToolPath", "chkCool",
                                                 "LayerBox",  "ColourBar"};
  return names;
}

namespace {

// Only children are inserted, which is why the roots "mnuMain" and "mnuPopup" are never known
// controls. Separators and unnamed items are skipped, but their children are still visited. A name
// shared by several indexed entries is stored once.
void CollectNames(const MenuItem& item, std::set<std::string>& out) {
  for (const MenuItem& c : item.children) {
    if (!c.separator() && !c.name.empty()) out.insert(c.name);
    CollectNames(c, out);
  }
}

const std::set<std::string>& KnownControls() {
  // Built once, on first use, from both trees and the tool bar list.
  static const std::set<std::string> names = [] {
    std::set<std::string> n;
    CollectNames(MainMenuTree(), n);
    CollectNames(PopupMenuTree(), n);
    n.insert(ToolBarControls().begin(), ToolBarControls().end());
    return n;
  }();
  return names;
}

// Edits (insert, delete, change, swap of neighbours) between two names,
// letter case ignored: "mnuLOfset" is one from "mnuLOffset".
size_t NameDistance(const std::string& a, const std::string& b) {
  // The cast to unsigned char keeps tolower defined for bytes above 127.
  auto low = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  const size_t n = a.size(), m = b.size();
  // d[i][j] holds the distance between the first i letters of a and the first j letters of b.
  std::vector<std::vector<size_t>> d(n + 1, std::vector<size_t>(m + 1));
  // Against an empty prefix, the distance is the length of the other prefix, all inserts or
  // deletes.
  for (size_t i = 0; i <= n; ++i) d[i][0] = i;
  for (size_t j = 0; j <= m; ++j) d[0][j] = j;
  for (size_t i = 1; i <= n; ++i)
    for (size_t j = 1; j <= m; ++j) {
      const size_t change = low(a[i - 1]) == low(b[j - 1]) ? 0 : 1;
      // The cheapest of a delete, an insert, or a change; the change costs nothing when the
      // letters match regardless of case.
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      // Two neighbouring letters in swapped order cost one edit from two letters back, so
      // "mnuFOpne" is one edit from "mnuFOpen" rather than two.
      if (i > 1 && j > 1 && low(a[i - 1]) == low(b[j - 2]) && low(a[i - 2]) == low(b[j - 1]))
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[n][m];
}

}  // namespace

// Exact and case-sensitive, unlike NearestControl.
bool IsKnownControl(const std::string& name) { return KnownControls().count(name) > 0; }

std::string NearestControl(const std::string& name) {
  // Two slips at most, and only when one name is clearly nearest.
  constexpr size_t kMaxDistance = 2;
  // Because bestDistance starts at 3, only names within two edits can ever become best.
  std::string best;
  size_t bestDistance = kMaxDistance + 1;
  bool tie = false;
  for (const std::string& known : KnownControls()) {
    const size_t d = NameDistance(name, known);
    // A strictly closer name clears any earlier tie, while an equal one sets the tie flag. For
    // example, "mnuXDelete" is one edit from each of "mnuPDelete", "mnuLDelete" and "mnuCDelete",
    // so it ties and gets no suggestion.
    if (d < bestDistance) {
      best = known;
      bestDistance = d;
      tie = false;
    } else if (d == bestDistance) {
      tie = true;
    }
  }
  // On a tie nothing is suggested; with nothing within two edits, best is still empty.
  return tie ? std::string() : best;
}

}  // namespace zk
