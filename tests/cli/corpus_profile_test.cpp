// Every real drawing of the corpus profiled with the defaults, as a new user
// would: what is cut, which chains are left out and why, and an independent
// measure of what was written (this test's own distance code, over the
// chains `zelkora-cli chains` makes of the same drawing).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"
#include "corpus.h"
#include "geom/path_list.h"
#include "test_env.h"
#include "toolpath/record_reader.h"

namespace zk {
namespace {

using namespace cli_test;
namespace fs = std::filesystem;

// All corpus tests read the DXF files from this subfolder; the run is skipped when the corpus is
// absent.
std::string DxfFolder() { return test::CorpusDir() + "/dxf"; }
// Every distance check uses this value, so profile runs here must keep the default wire diameter.
constexpr double kWireRadius = 0.125;  // the default wire of .25
// For example, 1.23456 is written as 1.2346, which is 0.00004 off, so measured distances are
// allowed this much slack.
constexpr double kPosted = 0.5e-4;     // half a unit of the fourth decimal

// Why a chain was left out, as the tool says it.
const char* const kOpen = "an open chain";
// These and kOpen must stay exact substrings of the tool's messages after " left out: ", because
// LeftOutReasons counts them that way.
const char* const kCrosses = "its wire path fails the check";
const char* const kSmaller = "smaller than the wire";
const char* const kPoints = "points only";

// One row per corpus file, holding what a default profile run must give.
struct Expected {
  const char* file;
  int status;
  // The number of chains the run reports as profiled; it is checked only when status is 0.
  int cut;
  // Reason string to count. A reason with no chains is absent rather than 0, because
  // LeftOutReasons adds a key only when it finds one and the maps are compared whole.
  std::map<std::string, int> leftOut;
  // Printed only when the left-out counts differ, to explain the expected numbers.
  const char* why;  // what makes the left-out chains uncuttable
};

// Built on the first call only. Its file names must match the corpus folder listing exactly, and
// the first corpus test checks this, so a new corpus file needs its own row.
const std::vector<Expected>& Table() {
  static const std::vector<Expected> t = {
      {"binary_r2000_ezdxf.dxf", 1, 0, {}, "binary DXF is not read"},
      {"nohdr_arc_negative_extrusion_dxfparser.dxf", 1, 0, {{kOpen, 1}}, "a single arc"},
      {"nohdr_huge_coords_lwpolyline_bulge_closed_gdal.dxf", 0, 1, {}, ""},
      {"nohdr_openscad_lines_skymakerolof.dxf", 0, 10, {}, ""},
      {"r12_autopol_sheet_metal_arc_circle_line_ezdxf.dxf", 0, 3, {}, ""},
      {"r12_point_line_text_leica_disto_ezdxf.dxf", 1, 0, {{kOpen, 1}, {kPoints, 1}}, "a line and a point"},
      {"r12_polyline_vertex_bulge_closed_ezdxf.DXF", 0, 6, {{kOpen, 62}, {kSmaller, 2}},
       "open polylines; two closed ones narrower than the wire"},
      {"r14_german_proe_drawing_mtext_insert_ezdxf.dxf", 0, 1, {}, ""},
      {"r2000_proe_flat_pattern_spline_ellipse_linetypes_ezdxf.dxf", 0, 3, {}, ""},
      {"r2000_spanish_layers_block_insert_text_ezdxf.dxf", 0, 16, {{kOpen, 15}, {kCrosses, 1}},
       "one closed outline touches another within the wire's reach"},
      {"r2004_crlf_floorplan_dimension_hatch_nested_insert_skymakerolof.dxf", 0, 55,
       {{kOpen, 350}, {kCrosses, 48}, {kSmaller, 8}}, "a floor plan: walls drawn as touching and crossing outlines"},
      {"r2004_crlf_french_laser_contours_far_block_skymakerolof.dxf", 0, 7, {{kOpen, 28}}, ""},
      {"r2004_crlf_lwpolyline_bulge_closed_cam_layers_skymakerolof.dxf", 1, 0, {{kCrosses, 15}},
       "its pockets cross the outline: cut with --layers 0,2 (below)"},
      {"r2004_crlf_rational_spline_skymakerolof.dxf", 0, 1, {}, ""},
      {"r2004_text_alignments_ezdxf.dxf", 0, 7, {{kOpen, 5}, {kCrosses, 10}, {kSmaller, 15}},
       "text frames drawn over each other; markers smaller than the wire"},
      {"r2007_circle_ellipse_arc_librecad_skymakerolof.dxf", 0, 2, {{kOpen, 3}}, ""},
      {"r2007_lwpolyline_bulge_closed_librecad_skymakerolof.dxf", 0, 3, {}, ""},
      {"r2007_nested_blocks_scaled_ellipse_librecad_skymakerolof.dxf", 0, 3, {{kOpen, 1}}, ""},
      {"r2010_lwpolyline_bulge_colored_layers_ezdxf.dxf", 1, 0, {{kOpen, 10}, {kCrosses, 16}, {kSmaller, 3}},
       "the same squares drawn on every layer and crossing each other"},
      {"r2013_bricscad_nested_insert_scaled_rotated_ezdxf.dxf", 0, 6, {{kOpen, 216}}, ""},
      {"r2013_dimension_in_nested_blocks_ezdxf.dxf", 0, 2, {{kCrosses, 12}}, "rectangles drawn over each other"},
      {"r2018_crlf_all_entity_types_netdxf.dxf", 0, 6, {{kOpen, 40}, {kPoints, 1}}, ""},
      {"r2018_hatch_spline_ellipse_boundaries_ezdxf.dxf", 0, 2, {}, ""},
      {"r2018_line_arc_chains_text_ezdxf.dxf", 0, 3, {{kOpen, 2}, {kCrosses, 5}}, "five rectangles crossing each other"},
  };
  return t;
}

// The chains of a drawing as `zelkora-cli chains` prints them.
std::vector<PathList> ReadChains(const std::string& text) {
  std::vector<PathList> out;
  std::istringstream in(text);
  std::string line;
  Point3 at;
  // Input is "chain N" headers followed by comma-separated records whose first field is a kind.
  // Kind 9 or 0 sets the current point, 1 is a line to the given point, and 2 is an arc.
  while (std::getline(in, line)) {
    if (line.rfind("chain ", 0) == 0) {
      out.emplace_back();
      continue;
    }
    std::vector<double> v;
    std::stringstream fields(line);
    std::string f;
    while (std::getline(fields, f, ',')) v.push_back(std::stod(f));
    // Empty lines and records before the first header are skipped. A field that is not a number
    // makes std::stod throw, which fails the test.
    if (v.empty() || out.empty()) continue;
    const int kind = static_cast<int>(v[0]);
    if (kind == 9 || kind == 0) {
      at = {v[1], v[2], v[3]};
      // Only a point read before any element becomes the chain's start, so a points-only chain
      // keeps it as both ends.
      if (out.back().entries.empty()) out.back().start.from = out.back().start.to = at;
    } else if (kind == 1) {
      out.back().entries.push_back(MakeLine(at, {v[1], v[2], v[3]}));
      at = {v[1], v[2], v[3]};
    } else if (kind == 2) {
      out.back().entries.push_back(MakeArc({v[3], v[4]}, v[5], v[6], v[7], v[8]));
      // After an arc, the next element starts from x and y in fields 1 and 2, but takes its z from
      // field 5.
      at = {v[1], v[2], v[5]};
    }
  }
  return out;
}

double SegmentDistance(Point2 p, Point2 a, Point2 b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  // A zero-length segment measures to its single point instead of dividing by zero. For example, p
  // (3,4) with a = b = (0,0) gives 5.
  const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double ArcDistance(Point2 p, const PathEntry& arc) {
  // The sign of the radius gives the direction: positive means angles grow from a1 along the arc,
  // and a1 and the sweep are in degrees.
  const double r = std::fabs(arc.radius), sense = arc.radius > 0 ? 1 : -1, sweep = ArcSweep(arc);
  // off is how far p's angle lies beyond a1 in the arc's direction; std::fmod keeps the sign, so
  // the next line folds it into [0, 360).
  double off = std::fmod(sense * (std::atan2(p.y - arc.centre.y, p.x - arc.centre.x) * 180 / M_PI - arc.a1), 360.0);
  if (off < 0) off += 360;
  double best = 1e300;
  // Only when p lies within the sweep does the circle itself count. Both end points are always
  // tried, so for centre (0,0), radius 2, a1 0 and sweep 90, p (0,-3) gives 3.606, its distance to
  // (2,0).
  if (off <= sweep) best = std::fabs(std::hypot(p.x - arc.centre.x, p.y - arc.centre.y) - r);
  for (const double a : {arc.a1, arc.a1 + sense * sweep})
    best = std::min(best, std::hypot(p.x - arc.centre.x - r * std::cos(a * M_PI / 180),
                                     p.y - arc.centre.y - r * std::sin(a * M_PI / 180)));
  return best;
}

// A closed chain with a bounding box and an outline polygon. distance uses the exact lines and
// arcs, holds uses the polygon, and near is the cheap box test done before either.
struct Contour {
  PathList path;
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  std::vector<Point2> polygon;

  explicit Contour(PathList p) : path(std::move(p)) {
    // Each line adds its start point and each arc adds 64 points from its start along its signed
    // sweep. A closed chain's last end is its first start, so the polygon closes on itself.
    for (const PathEntry& e : path.entries) {
      if (e.kind == PathKind::Line) {
        polygon.push_back(e.from.xy());
        continue;
      }
      const double sweep = ArcSweep(e) * (e.radius > 0 ? 1 : -1);
      for (int k = 0; k < 64; ++k) polygon.push_back(ArcPoint(e.centre, e.radius, e.a1 + sweep * k / 64));
    }
    for (const Point2 q : polygon) x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
  }
  // For example, with a box from 0 to 10 and a reach of .125, the point (10.1, 5) is near and
  // (10.2, 5) is not.
  bool near(Point2 q, double reach) const { return q.x >= x0 - reach && q.x <= x1 + reach && q.y >= y0 - reach && q.y <= y1 + reach; }
  double distance(Point2 q) const {
    double d = 1e300;
    for (const PathEntry& e : path.entries)
      d = std::min(d, e.kind == PathKind::Arc ? ArcDistance(q, e) : SegmentDistance(q, e.from.xy(), e.to.xy()));
    return d;
  }
  // Even-odd rule: a ray from q towards +x flips the result at each edge it crosses. An edge
  // counts only when its ends lie on opposite sides of q's height, so a horizontal edge never
  // reaches the division.
  bool holds(Point2 q) const {
    bool in = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
      if ((polygon[i].y > q.y) != (polygon[j].y > q.y) &&
          q.x < (polygon[j].x - polygon[i].x) * (q.y - polygon[i].y) / (polygon[j].y - polygon[i].y) + polygon[i].x)
        in = !in;
    return in;
  }
};

// Points along a written move from `from`.
std::vector<Point2> Samples(const MoveRecord& m, Point2 from, int n = 8) {
  // Gives n+1 points, both ends included. Codes 0 and 1 are sampled along the straight line; arcs
  // are sampled by angle about the centre, with the radius taken from the end point.
  std::vector<Point2> out;
  if (m.code == 0 || m.code == 1) {
    for (int k = 0; k <= n; ++k) out.push_back({from.x + (m.to.x - from.x) * k / n, from.y + (m.to.y - from.y) * k / n});
    return out;
  }
  const Point2 c = m.centre;
  const double r = std::hypot(m.to.x - c.x, m.to.y - c.y);
  const double a0 = std::atan2(from.y - c.y, from.x - c.x), a1 = std::atan2(m.to.y - c.y, m.to.x - c.x);
  // Code 3 runs with the angle increasing and any other code against it. A sweep of zero or less
  // gets full turns added, so a move that ends where it starts is sampled as a whole circle. For
  // example, from 0 to π/2 with code 2 the sweep becomes 3π/2.
  double sweep = m.code == 3 ? a1 - a0 : a0 - a1;
  while (sweep <= 1e-12) sweep += 2 * M_PI;
  for (int k = 0; k <= n; ++k) {
    const double a = a0 + (m.code == 3 ? 1 : -1) * sweep * k / n;
    out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return out;
}

// Every feed move keeps the wire radius from every closed contour; each
// contour proper runs at the wire radius from its own contour (rolled
// corners), inside it when the contour lies inside an odd number of others.
void MeasureWrittenPath(const std::string& pst, const std::vector<PathList>& chains, const std::string& name) {
  // Only closed chains are measured against; open chains are skipped.
  std::vector<Contour> closed;
  for (const PathList& c : chains)
    if (!c.entries.empty() && IsClosedPath(c)) closed.emplace_back(c);
  const ToolpathReadResult read = ReadToolpathRecords(test::ReadFileBytes(pst));
  ASSERT_FALSE(read.error) << name;
  Point2 at{};
  // started stays false until the first move, because that move has no known start to sample from.
  // proper marks the contour proper, and own is the contour it runs along, reset at each code 13
  // record.
  bool started = false, proper = false;
  int own = -1, moves = 0;
  for (const ToolpathRecord& rec : read.records) {
    if (rec.code == 13) {
      proper = rec.data == "Start_C";
      own = -1;
    }
    if (rec.code == 4 || rec.code == 99) proper = false;
    const std::optional<MoveRecord> m = ReadMove(rec);
    if (!m) continue;
    // Rapid moves (code 0) are not checked.
    if (started && m->code != 0) {
      ++moves;
      for (const Point2 q : Samples(*m, at)) {
        for (const Contour& c : closed) {
          if (c.near(q, kWireRadius)) {
            // An ASSERT leaves this helper at the first bad point, so a wrong path reports once
            // instead of once per sample.
            ASSERT_GE(c.distance(q), kWireRadius - kPosted) << name << " at " << q.x << " " << q.y;
          }
        }
        if (!proper) continue;
        // Chosen at the first sample of the contour proper: the closed contour within twice the
        // wire radius whose distance is nearest the wire radius.
        if (own < 0) {  // the contour this one runs along
          double best = 1e300;
          for (size_t i = 0; i < closed.size(); ++i)
            if (closed[i].near(q, 2 * kWireRadius) && std::fabs(closed[i].distance(q) - kWireRadius) < best)
              best = std::fabs(closed[i].distance(q) - kWireRadius), own = static_cast<int>(i);
          ASSERT_GE(own, 0) << name;
          const Contour& o = closed[static_cast<size_t>(own)];
          // Counts the other contours that hold a middle point of own's polygon. An odd count
          // makes own a hole, so the wire must run inside it.
          int depth = 0;
          for (size_t i = 0; i < closed.size(); ++i)
            if (static_cast<int>(i) != own && closed[i].holds(o.polygon[o.polygon.size() / 2])) ++depth;
          EXPECT_EQ(o.holds(q), depth % 2 == 1) << name << ": the wire at " << q.x << " " << q.y
                                                << (depth % 2 ? " should cut a hole from inside" : " should cut from outside");
        }
        // Every sample of the contour proper must lie at the wire radius from its own contour,
        // within the posting slack.
        ASSERT_NEAR(closed[static_cast<size_t>(own)].distance(q), kWireRadius, kPosted) << name << " at " << q.x << " " << q.y;
      }
    }
    at = m->to.xy();
    started = true;
  }
  EXPECT_GT(moves, 0) << name;
}

std::map<std::string, int> LeftOutReasons(const std::string& err) {
  // Counts each message line once for each reason found right after " left out: "; no other text
  // is counted.
  std::map<std::string, int> out;
  std::istringstream in(err);
  std::string line;
  while (std::getline(in, line))
    for (const char* why : {kOpen, kCrosses, kSmaller, kPoints})
      if (line.find(" left out: " + std::string(why)) != std::string::npos) ++out[why];
  return out;
}

// Every corpus file is profiled with the defaults. Its status, reported count and left-out reasons
// must match its row, and each written path is then measured against the file's own chains.
TEST(Corpus, EveryRealDrawingIsCutWithTheDefaultsAndWhatIsLeftOutIsNamed) {
  ZK_SKIP_WITHOUT_CORPUS();
  const std::string kDxf = DxfFolder();
  test::TempDir dir;
  std::vector<std::string> files;
  // The folder listing is compared to the table, so a file added or removed without a matching row
  // fails.
  for (const auto& e : fs::directory_iterator(kDxf)) files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  std::vector<std::string> listed;
  for (const Expected& x : Table()) listed.push_back(x.file);
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(files, listed) << "every corpus file has its line in the table";

  for (const Expected& x : Table()) {
    SCOPED_TRACE(x.file);
    const std::string drawing = kDxf + "/" + x.file, pst = dir.file(std::string(x.file) + ".pst");
    const std::string err = dir.file("err.txt");
    // Each run gets ZELKORA_HOME inside its own temporary folder.
    const CliRun run = Cli("profile " + Quote(drawing) + " -o " + Quote(pst), err, "ZELKORA_HOME=" + dir.path().string() + " ");
    const std::string said = test::ReadFileBytes(err);
    EXPECT_EQ(run.status, x.status) << said;
    // stderr and stdout are joined, so a reason is counted whichever stream carries it.
    EXPECT_EQ(LeftOutReasons(said + run.out), x.leftOut) << x.why << "\n" << said;
    // This message must not appear for any corpus file, whatever its status.
    EXPECT_EQ(said.find("no room for an entry"), std::string::npos) << said;
    // A failed run must leave no toolpath file.
    if (x.status != 0) {
      EXPECT_FALSE(fs::exists(pst));
      continue;
    }
    EXPECT_NE(run.out.find(": " + std::to_string(x.cut) + " chains profiled"), std::string::npos) << run.out;
    const CliRun chains = Cli("chains " + Quote(drawing), "/dev/null", "ZELKORA_HOME=" + dir.path().string() + " ");
    ASSERT_EQ(chains.status, 0);
    MeasureWrittenPath(pst, ReadChains(chains.out), x.file);
  }
}

TEST(Corpus, ACamDrawingsHolesAndOutlineAreCutFromTheirLayers) {
  ZK_SKIP_WITHOUT_CORPUS();
  const std::string drawing = DxfFolder() + "/r2004_crlf_lwpolyline_bulge_closed_cam_layers_skymakerolof.dxf";
  test::TempDir dir;
  const std::string pst = dir.file("cam.pst"), env = "ZELKORA_HOME=" + dir.path().string() + " ";
  // Layer 0 holds the through holes, layer 2 the outline; layer 1 the pockets
  // a mill cuts.
  const CliRun run = Cli("profile " + Quote(drawing) + " -o " + Quote(pst) + " --layers 0,2", "/dev/null", env);
  ASSERT_EQ(run.status, 0);
  EXPECT_NE(run.out.find(": 3 chains profiled"), std::string::npos) << run.out;
  // The exact start point, radii and turning message, as four-decimal text.
  EXPECT_NE(run.out.find("Chain 1 starts at 2914.7331 3182.0438; entry radius .032, exit radius .032; turned: cut from inside"),
            std::string::npos)
      << run.out;
  MeasureWrittenPath(pst, ReadChains(Cli("chains " + Quote(drawing) + " --layers 0,2", "/dev/null", env).out), "cam");
  // A layer list with a non-number is a usage error, status 2.
  EXPECT_EQ(Cli("profile " + Quote(drawing) + " -o " + Quote(pst) + " --layers 0,x", "/dev/null", env).status, 2);
}

// A punch and a die of the corpus cut as a shop cuts them: a rough pass, a
// reversed skim and a finish skim, and a tab on the outline (the round holes
// have no line for one and are cut whole). Every contour move of each
// operation runs at the wire radius plus that pass's allowance from the
// contour it cuts.
TEST(Corpus, APunchAndADieAreCutInThreePassesWithATab) {
  ZK_SKIP_WITHOUT_CORPUS();
  const std::string drawing = DxfFolder() + "/r12_autopol_sheet_metal_arc_circle_line_ezdxf.dxf";
  test::TempDir dir;
  const std::string env = "ZELKORA_HOME=" + dir.path().string() + " ";
  std::vector<Contour> contours;
  for (PathList& p : ReadChains(Cli("chains " + Quote(drawing), "/dev/null", env).out)) contours.emplace_back(std::move(p));
  // The drawing holds three closed contours; every contour move is measured against all three.
  ASSERT_EQ(contours.size(), 3u);
  for (const char* side : {"part", "die"}) {
    SCOPED_TRACE(side);
    const std::string pst = dir.file(std::string(side) + ".pst");
    const CliRun run = Cli("profile " + Quote(drawing) + " -o " + Quote(pst) + " --side " + side +
                               " --pass 0.1 --pass 0.02:reverse --pass 0 --tab 1",
                           "/dev/null", env);
    ASSERT_EQ(run.status, 0);
    EXPECT_NE(run.out.find(": 3 chains profiled"), std::string::npos) << run.out;
    const ToolpathReadResult r = ReadToolpathRecords(test::ReadFileBytes(pst));
    ASSERT_FALSE(r.error);
    // Every chain's rough, then every skim, then the tab.
    const double allowance[] = {0.1, 0.1, 0.1, 0.02, 0.02, 0.02, 0, 0, 0, 0};
    // op starts at -1 and rises at each header record (code 10 or 14), so the first operation gets
    // index 0.
    int op = -1, stops = 0;
    std::vector<int> checked(10);  // the contour moves measured, per operation
    bool inside = false;
    Point2 at;
    for (const ToolpathRecord& rec : r.records) {
      if (rec.code == 10 || rec.code == 14) ++op;
      if (rec.code == 13) inside = rec.data == "Start_C";
      if (rec.code == 4) inside = false;  // compensation off: the lead-out follows
      if (rec.code == 18) ++stops;
      const std::optional<MoveRecord> m = ReadMove(rec);
      if (!m) continue;
      if (inside && m->code != 0) {
        ASSERT_LT(op, 10);
        ++checked[static_cast<size_t>(op)];
        for (const Point2 q : Samples(*m, at)) {
          double nearest = 1e300;
          // The nearest of the three contours stands in for the one being cut, because operations
          // are not matched to chains here.
          for (const Contour& c : contours) nearest = std::min(nearest, c.distance(q));
          ASSERT_NEAR(nearest, kWireRadius + allowance[op], kPosted) << "operation " << op + 1 << " at " << q.x << " " << q.y;
        }
      }
      at = m->to.xy();
    }
    // Ten headers leave op at 9.
    EXPECT_EQ(op, 9) << "nine passes and the tab";
    for (int k = 0; k < 10; ++k) EXPECT_GT(checked[static_cast<size_t>(k)], 0) << "operation " << k + 1;
    EXPECT_EQ(stops, 2) << "the rough at the tab, and before the tab's cut";
  }
}

}  // namespace
}  // namespace zk
