// A real drawing from another program cut as a shop cuts it, through the
// window's own flow: imported, chained in one go, and cut by the Profile
// dialog in a rough pass, a reversed skim and a finish skim with a tab, once
// as a punch (the outline from outside) and once as a die (every contour from
// inside). The toolpath file is measured with this test's own distance code
// against the imported elements.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "../machining/independent_distance.h"
#include "corpus.h"
#include "script_session.h"
#include "store/element.h"
#include "toolpath/record_reader.h"

namespace zk {
namespace {

namespace fs = std::filesystem;
using profile_test::ArcDistance;
using profile_test::SegmentDistance;

constexpr double kWireRadius = 0.125;  // brass .25, entry 1 of the default table
constexpr double kPosted = 0.5e-4;     // half a unit of the fourth decimal

// The distance from p to the nearest line or arc of the drawing.
double DrawingDistance(const ElementStore& store, Point2 p) {
  double best = 1e300;
  for (int32_t n = kScratchSlots + 1; n <= store.count; ++n) {
    const Slot& e = store.slot(n);
    if (store.typeAt(n) == et::Line) best = std::min(best, SegmentDistance(p, {e.x[1], e.x[2]}, {e.x[4], e.x[5]}));
    if (store.typeAt(n) == et::Arc) best = std::min(best, ArcDistance(p, MakeArc({e.x[1], e.x[2]}, e.x[3], e.x[4], e.x[5], e.x[6])));
  }
  return best;
}

// Points along a written feed move or arc from `from`, ends included.
std::vector<Point2> Along(const MoveRecord& m, Point2 from, int n = 12) {
  std::vector<Point2> out;
  if (m.code == 0 || m.code == 1) {
    for (int k = 0; k <= n; ++k)
      out.push_back({from.x + (m.to.x - from.x) * k / n, from.y + (m.to.y - from.y) * k / n});
    return out;
  }
  const Point2 c = m.centre;
  const double r = std::hypot(m.to.x - c.x, m.to.y - c.y);
  const double a0 = std::atan2(from.y - c.y, from.x - c.x), a1 = std::atan2(m.to.y - c.y, m.to.x - c.x);
  double sweep = m.code == 3 ? a1 - a0 : a0 - a1;
  if (sweep <= 1e-12) sweep += 2 * kPi;
  const double sense = m.code == 3 ? 1 : -1;
  for (int k = 0; k <= n; ++k) {
    const double a = a0 + sense * sweep * k / n;
    out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return out;
}

TEST(CorpusPasses, APunchAndADieAreCutThroughTheProfileDialogInPassesWithATab) {
  ZK_SKIP_WITHOUT_CORPUS();
  const std::string dxf = test::CorpusDir() + "/dxf/r12_autopol_sheet_metal_arc_circle_line_ezdxf.dxf";
  for (const char* side : {"optSide(0)", "optSide(1)"}) {  // punch, die
    SCOPED_TRACE(side);
    test::ScriptSession s;
    const std::string job = s.home.file("job.pst");
    const ScriptOutcome o = s.run(
        "choose-file " + dxf +
        "\nmenu mnuFImport\n"
        "menu barToggle 6\nmenu mnuMChainAllElements\npress -5 -5\nmove 90 25\nrelease 180 60\n"
        "menu mnuMWindowToFileChain\n"
        "menu tbButton 10\nmenu imgTool\nfield Text1(3) 0.25\nvalues\n"
        "choose-file " + job + "\nmenu tbButton 1\nvalues 7\n"
        "option optComp(1)\noption " + side + "\nfield txtData(8) 1\nfield txtData(2) 1\n"
        "field txtPass(0) 0.1\nfield txtPass(1) 0.02\ncheck chkPassReverse(1) on\nfield txtPass(2) 0\n"
        "field txtTabLength 1\n"
        "answer yes\nanswer no\nvalues\n");
    ASSERT_FALSE(o.error) << o.error->message << "\n" << s.transcriptText();
    ASSERT_TRUE(fs::exists(job)) << s.transcriptText();
    const ToolpathReadResult r = ReadToolpathRecords(test::ReadFileBytes(job));
    ASSERT_FALSE(r.error);

    // Three contours: every rough, every reversed skim, every finish, then the tab.
    const double allowance[] = {0.1, 0.1, 0.1, 0.02, 0.02, 0.02, 0, 0, 0, 0};
    std::vector<OperationHeader> headers;
    std::vector<int> measured, stopsBeforeFirstMove, stops;
    bool inside = false, moved = false;
    Point2 at;
    for (const ToolpathRecord& rec : r.records) {
      if (rec.code == rec::Header || rec.code == rec::HeaderSameOffset) {
        headers.push_back(ReadHeader(rec));
        measured.push_back(0), stops.push_back(0), stopsBeforeFirstMove.push_back(0);
        moved = false;
      }
      if (rec.code == rec::Contour) inside = rec.data == kContourStartKeyword;
      if (rec.code == rec::CompOff) inside = false;  // the lead-out follows
      if (rec.code == rec::Stop) ++stops.back(), stopsBeforeFirstMove.back() += moved ? 0 : 1;
      const std::optional<MoveRecord> m = ReadMove(rec);
      if (!m) continue;
      moved = true;
      if (inside && m->code != 0) {
        const size_t op = headers.size() - 1;
        ASSERT_LT(op, 10u);
        ++measured[op];
        for (const Point2 q : Along(*m, at))
          ASSERT_NEAR(DrawingDistance(s.app->store, q), kWireRadius + allowance[op], kPosted)
              << "operation " << op + 1 << " at " << q.x << " " << q.y;
      }
      at = m->to.xy();
    }
    ASSERT_EQ(headers.size(), 10u) << "three contours in three passes, and the tab";
    for (size_t k = 0; k < 10; ++k) EXPECT_GT(measured[k], 0) << "operation " << k + 1;
    // Each pass its own register: the rough's, the skim's and the finish's
    // differ, and the tab is cut at the finish's.
    EXPECT_NE(headers[0].offsetNumber, headers[3].offsetNumber);
    EXPECT_NE(headers[3].offsetNumber, headers[6].offsetNumber);
    EXPECT_NE(headers[0].offsetNumber, headers[6].offsetNumber);
    EXPECT_EQ(headers[9].offsetNumber, headers[6].offsetNumber);
    // The outline's rough stops at the tab; the tab's cut starts with a Stop.
    EXPECT_EQ(std::count(stops.begin(), stops.end(), 1), 2);
    EXPECT_EQ(stopsBeforeFirstMove.back(), 1) << "the operator secures the part before the tab is cut";
  }
}

}  // namespace
}  // namespace zk
