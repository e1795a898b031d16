#pragma once
// Shared by the post tests: the shipped dialects, small toolpath files made
// by hand, and the check that a posted program, replayed by the NC reader,
// moves the wire along the toolpath's moves.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/tolerances.h"
#include "post/nc_reader.h"
#include "post/post_dialect.h"
#include "post/toolpath_post.h"
#include "toolpath/record_reader.h"

namespace zk::post_test {

inline std::string ShippedFolder() { return std::string(ZK_SOURCE_DIR) + "/data/posts"; }

inline std::vector<PostDialect> ShippedDialects() {
  std::vector<PostDialect> out;
  for (const DialectFile& f : FindDialectFiles({ShippedFolder()})) {
    const DialectRead r = LoadDialect({ShippedFolder()}, f.name);
    EXPECT_TRUE(r.dialect) << f.name << (r.error ? " key " + r.error->key : std::string());
    if (r.dialect) out.push_back(*r.dialect);
  }
  return out;
}

inline PostDialect Shipped(const std::string& name) {
  const DialectRead r = LoadDialect({ShippedFolder()}, name);
  EXPECT_TRUE(r.dialect) << name;
  return r.dialect ? *r.dialect : PostDialect{};
}

// A toolpath file from records given as "code|data" pairs, with CR LF.
inline std::string Toolpath(const std::vector<std::pair<int, std::string>>& records) {
  std::string t;
  for (const auto& [code, data] : records) t += std::to_string(code) + "\r\n" + data + "\r\n";
  return t;
}
// One operation: comment, preamble, tool, header with feed 2, home (hx, hy),
// the given records, then the operation end.
inline std::vector<std::pair<int, std::string>> Operation(std::vector<std::pair<int, std::string>> body,
                                                          const std::string& header = "7 -1 0 3 1 0 4 5 2 0 10 0 0 0 0 0 0 2") {
  std::vector<std::pair<int, std::string>> r = {{15, "cut"}, {5, ".25 0 0 0 1"}, {11, "41 .25 0 0 3 0"}, {10, header}};
  r.insert(r.end(), body.begin(), body.end());
  r.push_back({12, header + " 5.165"});
  return r;
}

// What the wire does, from either side.
struct PathMove {
  NcMove::Kind kind = NcMove::Kind::Feed;
  Point2 to, centre, uv;
  bool fourAxis = false;
  int line = 0;
};

inline bool Near(Point2 a, Point2 b) {
  return std::hypot(a.x - b.x, a.y - b.y) <= kPostedPositionTolerance;
}

// The toolpath's moves with where the wire comes from; moves that go nowhere
// at the dialect's decimals are left out, and full circles are halved where
// the dialect halves them.
inline std::vector<PathMove> ToolpathMoves(const std::vector<ToolpathRecord>& rs, const PostDialect& d,
                                           std::vector<Point2>* cyclePoints = nullptr) {
  std::vector<PathMove> out;
  Point2 at;
  bool homed = false;
  const double nothing = 0.5 * std::pow(10.0, -d.numbers.decimals);
  for (const ToolpathRecord& r : rs) {
    if ((r.code == 10 || r.code == 14) && !homed) {
      const OperationHeader h = ReadHeader(r);
      at = {h.homeX, h.homeY};
      homed = true;
    }
    if (r.code == 81) {
      const Point2 p{FieldValue(r.data, 2), FieldValue(r.data, 3)};
      if (d.pointCycleBlocks) {
        if (cyclePoints) cyclePoints->push_back(p);
        at = p;
      }
    }
    if (r.code >= 6 && r.code <= 8) {
      PathMove m;
      m.to = {FieldValue(r.data, 2), FieldValue(r.data, 3)};
      m.uv = {FieldValue(r.data, 5), FieldValue(r.data, 6)};
      m.fourAxis = true;
      m.line = r.line;
      out.push_back(m);
      at = m.to;
    }
    const std::optional<MoveRecord> mv = ReadMove(r);
    if (!mv) continue;
    PathMove m;
    m.to = mv->to.xy();
    m.line = r.line;
    const bool zero = std::hypot(m.to.x - at.x, m.to.y - at.y) < nothing;
    if (r.code <= 1) {
      m.kind = r.code == 0 ? NcMove::Kind::Rapid : NcMove::Kind::Feed;
      if (!zero) out.push_back(m);
      at = m.to;
      continue;
    }
    m.kind = r.code == 3 ? NcMove::Kind::ArcCcw : NcMove::Kind::ArcCw;
    m.centre = mv->centre;
    if (zero && d.splitFullCircles) {
      PathMove half = m;
      half.to = {2 * m.centre.x - at.x, 2 * m.centre.y - at.y};
      out.push_back(half);
    }
    out.push_back(m);
    at = m.to;
  }
  return out;
}

inline std::vector<PathMove> ProgramMoves(const NcProgramRead& p) {
  std::vector<PathMove> out;
  for (const NcMove& n : p.moves) {
    PathMove m;
    m.kind = n.kind;
    m.to = n.to;
    m.centre = n.centre;
    m.uv = n.uvTo;
    m.fourAxis = n.fourAxis;
    m.line = n.line;
    out.push_back(m);
  }
  return out;
}

// Posts the toolpath, replays the program and compares move by move.
inline void ExpectSamePath(const std::string& toolpath, const PostDialect& d) {
  SCOPED_TRACE("dialect " + d.name);
  const PostResult posted = PostToolpath(toolpath, d);
  ASSERT_FALSE(posted.error) << "line " << posted.error->line;
  const ToolpathReadResult records = ReadToolpathRecords(toolpath);
  ASSERT_FALSE(records.error);
  std::vector<Point2> expectedPoints;
  const std::vector<PathMove> expected = ToolpathMoves(records.records, d, &expectedPoints);
  NcReadOptions o = NcReadOptionsFor(d);
  const NcReadResult replay = ReadNcProgram(posted.program, o);
  ASSERT_FALSE(replay.error) << "NC line " << replay.error->line << "\n" << posted.program;
  const std::vector<PathMove> got = ProgramMoves(replay.program);
  ASSERT_EQ(got.size(), expected.size()) << posted.program;
  for (size_t i = 0; i < got.size(); ++i) {
    const PathMove &g = got[i], &e = expected[i];
    SCOPED_TRACE("toolpath line " + std::to_string(e.line) + ", NC line " + std::to_string(g.line));
    EXPECT_EQ(g.kind, e.kind);
    EXPECT_TRUE(Near(g.to, e.to)) << g.to.x << "," << g.to.y << " vs " << e.to.x << "," << e.to.y;
    if (e.kind == NcMove::Kind::ArcCw || e.kind == NcMove::Kind::ArcCcw) {
      EXPECT_TRUE(Near(g.centre, e.centre)) << g.centre.x << "," << g.centre.y << " vs " << e.centre.x << "," << e.centre.y;
    }
    EXPECT_EQ(g.fourAxis, e.fourAxis);
    if (e.fourAxis) {
      EXPECT_TRUE(Near(g.uv, e.uv)) << g.uv.x << "," << g.uv.y << " vs " << e.uv.x << "," << e.uv.y;
    }
  }
  ASSERT_EQ(replay.program.cyclePoints.size(), expectedPoints.size());
  for (size_t i = 0; i < expectedPoints.size(); ++i) EXPECT_TRUE(Near(replay.program.cyclePoints[i], expectedPoints[i]));
}

}  // namespace zk::post_test
