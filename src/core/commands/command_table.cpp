#include "commands/command_table.h"

namespace zk {
namespace {

using P = PickKind;

CommandInfo C(int number, const char* control, int promptMsg, P pick, const char* text = "") {
  CommandInfo c;
  c.number = number;
  c.control = control;
  c.promptMsg = promptMsg;
  c.promptText = text;
  c.firstPick = pick;
  return c;
}

CommandInfo Dim(int number, const char* control, int promptMsg, P pick) {
  CommandInfo c = C(number, control, promptMsg, pick);
  c.needsXYView = true;
  return c;
}

CommandInfo Group(int number, const char* control, int suffixMsg) {
  CommandInfo c = C(number, control, 715, P::Window);
  c.group = true;
  c.groupSuffixMsg = suffixMsg;
  return c;
}

CommandInfo Bar(int number, const char* control, int tag, int promptMsg, P pick) {
  CommandInfo c = C(number, control, promptMsg, pick);
  c.controlIndex = tag;
  return c;
}

std::vector<CommandInfo> Build() {
  return {
      C(5102, "mnuPSketch", 910, P::Free),
      C(5103, "mnuPEndPoint", 710, P::LineOrArc),
      C(5104, "mnuPMidPoint", 723, P::LineOrArc),
      C(5105, "mnuPCentre", 694, P::Arc),
      C(5106, "mnuPLineLine", 713, P::Line),
      C(5107, "mnuPLineArc", 722, P::Line),
      C(5108, "mnuPArcArc", 711, P::Arc),
      C(5109, "mnuPOnPCD", 696, P::Point),
      C(5110, "mnuPOnLine", 722, P::Line),
      C(5111, "mnuPPolarPoint", 728, P::Point),
      C(5112, "mnuPDelete", 728, P::Point),
      C(5114, "mnuPOnCentres", 694, P::Arc),
      C(5201, "mnuLPointPoint", 714, P::Point),
      C(5202, "mnuLPointAngle", 728, P::Point),
      C(5203, "mnuLPointArc", 728, P::Point),
      C(5204, "mnuLArcAngle", 694, P::Arc),
      C(5205, "mnuLRectPoints", 714, P::Point),
      C(5206, "mnuLHorizontal", 714, P::Point),
      C(5207, "mnuLVertical", 714, P::Point),
      C(5208, "mnuLOffset", 721, P::Line),
      C(5209, "mnuLChamfer", 713, P::Line),
      C(5211, "mnuLDelete", 720, P::Line),
      C(5213, "mnuLArcArc", 711, P::Arc),
      C(5215, "mnuLPerpendicular", 722, P::Line),
      C(5216, "mnuCCorner", 702, P::Corner),
      C(5302, "mnuCCentrePoint", 696, P::Point),
      C(5303, "mnuCTwoPoints", 714, P::Point),
      C(5304, "mnuCThreePoints", 714, P::Point),
      C(5305, "mnuCPointArc", 728, P::Point),
      C(5306, "mnuCArcArc", 711, P::Arc),
      C(5307, "mnuCLineLine", 713, P::Line),
      C(5308, "mnuCLineArc", 722, P::Line),
      C(5309, "mnuCLinePoint", 722, P::Line),
      C(5310, "mnuCOffset", 693, P::Arc),
      C(5311, "mnuCDelete", 692, P::Arc),
      // The trim prompt follows the single/double toggle: 1083 or 1084.
      C(5401, "mnuMTrimOrExtend", 1083, P::LineOrArc),
      C(5402, "mnuMBreakAtPoint", 707, P::Element),
      C(5403, "mnuMBreakAtMiddle", 706, P::Element),
      C(15403, "mnuMBreakMultiple", 708, P::Element),
      C(5405, "mnuMRotationCentre", 729, P::Point),
      C(5415, "mnuMSetDatum", 728, P::Point),
      // "[Copy] " or "[Move] " goes in front.
      C(15201, "mnuMMove", 714, P::Point),
      C(5410, "mnuMUndoChain", 0, P::ChainMember, "Pick Chain/Group to Undo"),
      C(5411, "mnuMDeleteChain", 0, P::ChainMember, "Pick Chain/Group to Delete"),
      C(5412, "mnuMOffsetChain", 0, P::ChainMember, "Pick Chain to Offset"),
      C(5413, "mnuMReverseChain", 0, P::ChainMember, "Pick Chain to Reverse"),
      C(15412, "mnuMFilletChain", 0, P::ChainMember, "Pick Chain to Fillet"),
      C(5507, "mnuWGridValue", 0, P::None),
      C(5508, "mnuWChangeColour", 872, P::Element),
      Group(5509, "mnuMChainAllElements", 0),
      Group(5510, "mnuMChainPointsOnly", 64),
      Group(5515, "mnuMChainLinesOnly", 63),
      Group(5516, "mnuMChainArcsOnly", 60),
      Group(5517, "mnuMChainByColour", 61),
      Group(5517, "mnuMChainNotColour", 61),
      Group(5518, "mnuMChainLinesArcs", 62),
      C(5512, "mnuMModifyWindowChain", 871, P::Element),
      C(5513, "mnuWChangeLayer", 872, P::Element),
      Dim(5601, "mnuDPoints", 712, P::Point),
      Dim(5602, "mnuDElement", 709, P::Element),
      Dim(5603, "mnuDAngle", 713, P::Line),
      C(5604, "mnuDHatch", 0, P::None),
      C(5605, "mnuDAnalyse", 705, P::Element),
      C(5606, "mnuDDistance", 716, P::Point),
      C(5609, "mnuDAnnotate", 0, P::None),
      C(5610, "mnuDHatchToLines", 872, P::HatchLine),
      C(6201, "btnChain", 737, P::Element),
      C(7000, "mnuWChangeTaper", 872, P::Element),
      C(7001, "mnuMStop", 872, P::Element),
      C(7002, "mnuWLineStyle", 874, P::Element),
      Bar(10001, "barSelect", 5, 873, P::Element),
  };
}

}  // namespace

const std::vector<CommandInfo>& CommandTable() {
  static const std::vector<CommandInfo> table = Build();
  return table;
}

const CommandInfo* FindCommand(int number) {
  for (const CommandInfo& c : CommandTable())
    if (c.number == number) return &c;
  return nullptr;
}

const CommandInfo* FindCommandByControl(const std::string& control, int index) {
  for (const CommandInfo& c : CommandTable()) {
    if (control != c.control) continue;
    if (c.controlIndex >= 0 && c.controlIndex != index) continue;
    return &c;
  }
  return nullptr;
}

}  // namespace zk
