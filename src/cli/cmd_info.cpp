// zelkora-cli info FILE: what a drawing holds.

#include <cmath>
#include <cstdio>
#include <limits>

#include "cli_command.h"
#include "cli_support.h"
#include "base/number_text.h"

namespace zk::cli {
namespace {

// Maps an element type code to the plural label of its row. Dimension and Dimension2 share
// "dimensions" so they print as one row, and any code not listed falls to "other".
const char* TypeName(int type) {
  switch (type) {
    case et::Point: return "points";
    case et::Line: return "lines";
    case et::Arc: return "arcs";
    case et::ThickLine: return "thick lines";
    case et::ThickArc: return "thick arcs";
    case et::Dimension:
    case et::Dimension2: return "dimensions";
    case et::Hatch: return "hatch lines";
    case et::Text: return "texts";
    case et::ChainStart: return "chain starts";
    case et::SplineMarker: return "markers";
    default: return "other";
  }
}

// Extents of live elements in drawing coordinates (arcs by their true bounds).
struct Box {
  // The box starts inverted (x0 = +inf, x1 = -inf), so the first add() sets both ends. empty()
  // stays true until something is added.
  double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
  void add(double x, double y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
  bool empty() const { return x0 > x1; }
};

// Bounds an arc by its two end points plus each multiple of 90 degrees lying strictly between a0
// and a1, the points where the circle reaches its extreme x or y. The loop runs to 720 so that end
// angles past 360 are covered. For example, a0 = 45 and a1 = 135 adds the top point at q = 90.
void AddArcBounds(Box& b, const Slot& s) {
  const double cx = s.x[1], cy = s.x[2], r = s.x[4], a0 = s.x[5], a1 = s.x[6];
  // Angles in the slot are in degrees; d converts them to radians for cos and sin.
  const double d = 3.14159265358979323846 / 180.0;
  b.add(cx + r * std::cos(a0 * d), cy + r * std::sin(a0 * d));
  b.add(cx + r * std::cos(a1 * d), cy + r * std::sin(a1 * d));
  for (double q = 0; q <= 720; q += 90)
    if (q > a0 && q < a1) b.add(cx + r * std::cos(q * d), cy + r * std::sin(q * d));
}

int Run(const std::vector<std::string>& args) {
  if (args.size() != 1) return Fail(kUsage, "info takes one FILE (see zelkora-cli info --help)");
  CliSession s;
  std::string error;
  if (!LoadAnyDrawing(s, args[0], error)) return Fail(kBadInput, error);

  // Holds one counter for each type code 0 to 10. Codes outside that range are counted separately
  // below and never index this array.
  std::array<int, 11> byType{};
  int deleted = 0, invalid = 0, other = 0;
  Box box;
  // Live elements start after the kScratchSlots scratch slots, and store.count is the last used
  // index, taken inclusively.
  for (int32_t j = kScratchSlots + 1; j <= s.store.count; ++j) {
    const int t = s.store.typeAt(j);
    // Codes of -10 or less count as deleted, -9 to -1 as invalid, and above 10 as other. None of
    // these reaches the extents.
    if (t <= -10) { ++deleted; continue; }
    if (t < 0) { ++invalid; continue; }
    if (t > 10) { ++other; continue; }
    ++byType[static_cast<size_t>(t)];
    const Slot& sl = s.store.slot(j);
    // Only arcs, lines, hatch lines, thick lines, points and texts widen the box. Line-like slots
    // have their ends at x[1],x[2] and x[4],x[5]. Thick arcs and dimensions are counted but not
    // boxed.
    switch (t) {
      case et::Arc: AddArcBounds(box, sl); break;
      case et::Line:
      case et::Hatch:
      case et::ThickLine:
        box.add(sl.x[1], sl.x[2]);
        box.add(sl.x[4], sl.x[5]);
        break;
      case et::Point:
      case et::Text: box.add(sl.x[1], sl.x[2]); break;
      default: break;
    }
  }
  std::printf("file: %s\n", args[0].c_str());
  // This total is count minus the scratch slots, so it includes the deleted, invalid and other
  // slots reported below.
  std::printf("elements: %d\n", s.store.count - kScratchSlots);
  // Types in a fixed order so scripts can rely on it.
  const int order[] = {et::Point, et::Line, et::Arc, et::ThickLine, et::Dimension, et::Hatch, et::Text};
  for (int t : order) {
    int n = byType[static_cast<size_t>(t)];
    // Dimension2 has no row of its own; its count is folded into the dimensions row.
    if (t == et::Dimension) n += byType[et::Dimension2];
    std::printf("  %s: %d\n", TypeName(t), n);
  }
  if (invalid) std::printf("  invalid: %d\n", invalid);
  if (deleted) std::printf("  deleted: %d\n", deleted);
  if (other) std::printf("  other: %d\n", other);
  const Counters& c = s.store.counters;
  std::printf("counters: end points %d, points %d, lines %d, arcs %d, hatch lines %d, annotations %d\n",
              c.endPoints, c.points, c.lines, c.arcs, c.hatchLines, c.annotations);
  if (box.empty()) {
    std::printf("extents: none\n");
  } else {
    std::printf("extents: x %s .. %s, y %s .. %s\n", NumberText(box.x0).c_str(), NumberText(box.x1).c_str(),
                NumberText(box.y0).c_str(), NumberText(box.y1).c_str());
  }
  std::printf("current layer: %d\n", s.state.currentLayer);
  std::printf("layers:\n");
  // The layer table is always printed for the fixed layers 0 to 9, whether or not they hold data.
  for (int l = 0; l < 10; ++l) {
    std::printf("  %d %-7s colour %2d %s%s\n", l, s.store.layerVisible[l] ? "visible" : "hidden",
                s.state.layers.colours[l], s.state.layers.names[l].c_str(),
                s.store.layerHasData[l] ? " (has data)" : "");
  }
  std::printf("font: %s, height %s, places %d\n", s.state.font.face.c_str(),
              NumberText(s.state.font.height).c_str(), s.state.font.places);
  return kOk;
}

ZK_CLI_COMMAND({"info", "element counts, counters, extents and layers of a drawing",
                "usage: zelkora-cli info FILE\n\n"
                "Reads a geometry file (.geo, .zkr, .chn; .dxf, .igs or .iges are imported) and\n"
                "prints its element counts by type,\n"
                "the store's counters, the extents of the live elements, the layer table and font.\n"
                "Exit status: 0 success, 1 unreadable input, 2 wrong usage.\n",
                &Run});

}  // namespace
}  // namespace zk::cli
