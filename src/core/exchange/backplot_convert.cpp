/*
 * Turns toolpath text into drawing elements by replaying it through the backplot to its end and
 * keeping the moves that came from the file. QuietHost answers every host call with nothing, and
 * every message box with OK, so the replay's status texts and progress never reach the screen.
 * Piece makes one element per kept move, on the current layer and in the current colour, and
 * records the move's file line. Lines and arcs are always kept; rapids only when the options ask;
 * wire lines and drills are counted as left out.
 */
#include "exchange/backplot_convert.h"

#include <cmath>

#include "base/host.h"
#include "base/message_table.h"
#include "exchange/backplot.h"

namespace zk {

namespace {
// The replay runs quietly: its status texts and progress are not the import's.
class QuietHost final : public Host {
 public:
  int messageBox(const std::string&, const std::string&, int) override { return mb::AnsOk; }
  void setStatus(const std::string&) override {}
  void progressShow(int) override {}
  void progressValue(int) override {}
  void progressHide() override {}
  void beep() override {}
  void setWaitCursor(bool) override {}
  bool pumpEvents() override { return false; }
  double nowMs() override { return 0; }
};

ImportedElement Piece(const BackplotMove& m) {
  ImportedElement ie;
  WorkElem& e = ie.el;
  e.layer = kCurrentLayer;
  e.colour = kCurrentColour;
  // The record's file line, so the report can point back into the file.
  ie.sourceLine = m.line;
  if (m.kind == BackplotMoveKind::Arc) {
    // Stored arcs run counter-clockwise: a clockwise move is the same arc
    // from its end to its start.
    e.type = et::Arc;
    e.x[1] = m.centre.x;
    e.x[2] = m.centre.y;
    // The arc lies level at the Z of the move's end point.
    e.x[3] = m.to.z;
    // Example: a clockwise move with radius -5 from 90 to 0 degrees gives a sweep of 90 and a
    // start of 0, stored as 0 to 90 with radius 5. A counter-clockwise move from -30 to 60 starts
    // at 330 and ends at 420, so the stored end may pass 360.
    const double sweep = std::fabs(m.endAngle - m.startAngle);
    double start = std::fmod(m.radius < 0 ? m.endAngle : m.startAngle, 360.0);
    if (start < 0) start += 360;
    e.x[4] = std::fabs(m.radius);
    e.x[5] = start;
    e.x[6] = start + sweep;
    return ie;
  }
  // Every other kind handed in becomes a 3D line from the move's start to its end.
  e.type = et::Line;
  e.x[1] = m.from.x;
  e.x[2] = m.from.y;
  e.x[3] = m.from.z;
  e.x[4] = m.to.x;
  e.x[5] = m.to.y;
  e.x[6] = m.to.z;
  return ie;
}
}  // namespace

ImportResult ConvertToolpathToElements(std::string_view text, const ToolpathConvertOptions& options) {
  ImportResult out;
  out.report.format = "Toolpath";
  QuietHost quiet;
  const MessageTable texts;
  BackplotOptions bo;
  // Only the moves are used here, so the extents block of the analysis text is switched off.
  bo.showExtents = false;
  // No path is given, since the records come from text already in memory.
  Backplot replay(ReadToolpathRecords(text), "", bo, quiet, texts);
  RunBackplotToEnd(replay, [&](const BackplotMove& m) {
    if (m.line == 0) return;  // the closing rapid home is the backplot's, not the file's
    switch (m.kind) {
      case BackplotMoveKind::Line:
        out.elements.push_back(Piece(m));
        ++out.report.elements.lines;
        out.report.broughtIn("Feed");
        break;
      case BackplotMoveKind::Arc:
        out.elements.push_back(Piece(m));
        ++out.report.elements.arcs;
        out.report.broughtIn("Arc");
        break;
      case BackplotMoveKind::Rapid:
        if (!options.rapidsAsLines) {
          out.report.leftOut("Rapid");
          break;
        }
        out.elements.push_back(Piece(m));
        ++out.report.elements.lines;
        out.report.broughtIn("Rapid");
        break;
      case BackplotMoveKind::WireLine:
      case BackplotMoveKind::Drill: out.report.leftOut(m.kind == BackplotMoveKind::Drill ? "Drill" : "WLine"); break;
    }
  });
  // The fault is looked at after the run, so the elements made before it stay in the result.
  if (const auto& err = replay.readError()) {
    out.report.warn(err->line, ToolpathReadErrorText(texts, *err));
    out.report.unexpectedEnd = err->problem == ToolpathReadProblem::DataLineMissing;
  }
  return out;
}

}  // namespace zk
