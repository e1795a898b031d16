// Destruct as a user drives it, through the script language: how each
// operation of the written file ends, and a pocket chained from a thread
// point.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "script_session.h"
#include "toolpath/record_reader.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

bool SamePlace(Point3 a, Point3 b) { return std::hypot(a.x - b.x, a.y - b.y) < 1e-9; }

// The codes of each operation from its last move that cuts (one that goes
// somewhere, the final rapid away not counted) to its end record.
std::vector<std::vector<int>> EndingsAfterTheLastCut(const std::vector<ToolpathRecord>& records) {
  std::vector<std::vector<int>> endings;
  std::vector<int> tail;
  Point3 at;
  for (const ToolpathRecord& r : records) {
    const std::optional<MoveRecord> m = ReadMove(r);
    if (m && m->code != rec::Rapid && !SamePlace(m->to, at)) tail.clear();
    if (m) at = m->to;
    if (!tail.empty() || (m && m->code != rec::Rapid)) tail.push_back(r.code);
    if (r.code == rec::OperationEnd) {
      endings.push_back(tail);
      tail.clear();
    }
  }
  return endings;
}

// The pocket of square.geo around its round island, a .25 wire.
std::string PocketAroundTheIsland(const std::string& job) {
  return "open " + test::ScriptCasesFolder() +
         "/square.geo\nmenu btnChain\nclick 3 0.2\nmenu btnChain\nmenu btnChain\nclick 25 20\nclick 25 20\n"
         "key Esc\nmenu tbButton 10\nmenu imgTool\nfield Text1(3) 0.25\nvalues\n"
         "choose-file " + job + "\nmenu tbButton 2\nvalues 3\nfield txtData(9) 50\n";
}

// The last pass is cut with the compensation in force: compensation off
// and the last-feed mark come after it, on a move that stays where the wire
// is, and the contour ends there.
TEST(DestructFlow, CompensationGoesOffAfterTheLastPass) {
  for (const char* corner : {"optCorner(0)", "optCorner(1)"}) {
    SCOPED_TRACE(corner);
    test::ScriptSession s;
    const std::string job = s.home.file("pocket.pst");
    const ScriptOutcome o =
        s.run(PocketAroundTheIsland(job) + "option " + corner + "\nanswer yes\nanswer no\nvalues\n");
    ASSERT_TRUE(o.ok()) << s.transcriptText();
    ASSERT_TRUE(fs::exists(job)) << s.transcriptText();
    const std::vector<std::vector<int>> endings =
        EndingsAfterTheLastCut(ReadToolpathRecords(test::ReadFileBytes(job)).records);
    ASSERT_FALSE(endings.empty());
    for (const std::vector<int>& ending : endings)
      EXPECT_EQ(ending, (std::vector<int>{rec::Feed, rec::CompOff, rec::LastFeed, rec::Feed, rec::Contour, rec::Rapid,
                                          rec::OperationEnd}));
  }
}

// The square pocket chained from the point at (10, 10) by the lead to its
// corner: the wire is threaded at the point and cuts from there, whichever
// way Auto Select turns the contour, and the chain keeps its thread point.
TEST(DestructFlow, APocketChainedFromAPointStartsThere) {
  for (const char* direction : {"optComp(1)", "optComp(2)"}) {
    SCOPED_TRACE(direction);
    test::ScriptSession s;
    const std::string job = s.home.file("pocket.pst");
    ScriptOutcome o = s.run("open " + test::ScriptCasesFolder() +
                            "/thread_pocket.geo\nmenu barToggle 6\nmenu btnChain\nclick 10 10\nmenu btnChain\n"
                            "menu tbButton 10\nmenu imgTool\nfield Text1(3) 0.25\nvalues\n"
                            "choose-file " + job + "\nmenu tbButton 2\nvalues 3\nfield txtData(9) 50\noption " +
                            direction + "\nanswer yes\nanswer no\nvalues\n");
    ASSERT_TRUE(o.ok()) << s.transcriptText();
    ASSERT_TRUE(fs::exists(job)) << s.transcriptText();
    std::vector<MoveRecord> moves;
    for (const ToolpathRecord& r : ReadToolpathRecords(test::ReadFileBytes(job)).records) {
      if (r.code == rec::Header) {
        const OperationHeader h = ReadHeader(r);
        EXPECT_DOUBLE_EQ(h.startX, 10);
        EXPECT_DOUBLE_EQ(h.startY, 10);
      }
      if (const std::optional<MoveRecord> m = ReadMove(r)) moves.push_back(*m);
    }
    ASSERT_GE(moves.size(), 2u);
    EXPECT_EQ(moves[0].code, rec::Rapid);
    EXPECT_TRUE(SamePlace(moves[0].to, {10, 10, 0})) << "threaded at " << moves[0].to.x << ", " << moves[0].to.y;
    EXPECT_EQ(moves[1].code, rec::Feed) << "and cut from there";

    o = s.run("chains\n");
    ASSERT_TRUE(o.ok()) << s.transcriptText();
    EXPECT_NE(s.transcriptText().find("chain 1\n9,10.0,10.0,0.0,9928,0\n1,0.0,0.0,"), std::string::npos)
        << s.transcriptText();
  }
}

}  // namespace
}  // namespace zk
