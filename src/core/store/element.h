#pragma once
// The element slot, the working element and the names of element types,
// colour codes and line-style markers shared by every part of the program.

#include <array>
#include <cstdint>
#include <string>

#include "base/point.h"

namespace zk {

// Element types. Deleted elements carry -(type + 10); invalid ones -type, or
// -9 for the types whose negation would read as live (0) or deleted (10).
namespace et {
inline constexpr int Point = 0;
inline constexpr int Line = 1;
inline constexpr int Arc = 2;
inline constexpr int ThickLine = 3;
inline constexpr int ThickArc = 4;
inline constexpr int Dimension = 5;
inline constexpr int Dimension2 = 6;
inline constexpr int Hatch = 7;
inline constexpr int Text = 8;
inline constexpr int ChainStart = 9;
inline constexpr int SplineMarker = 10;
inline constexpr int DeletedText = -18;
inline constexpr int deleted(int type) { return -(type + 10); }
inline constexpr int InvalidMark = -9;
// The mark of an element that cannot be kept (a coordinate out of range);
// marks that are already negative stay as they are.
inline constexpr int invalid(int type) {
  return type < 0 ? type : type >= 1 && type <= 9 ? -type : InvalidMark;
}
}  // namespace et

// Colour codes beyond the 16-colour palette.
namespace cc {
inline constexpr int Highlight = -1;
inline constexpr int Stop = 16;
inline constexpr int Chain = 17;
inline constexpr int Group = 18;
inline constexpr int Background = 19;
inline constexpr int Rapid = 20;
inline constexpr int Feed = 21;
inline constexpr int FeedShade = 22;
inline constexpr int Taper = 23;
inline constexpr int DimensionFlag = 1000;
}  // namespace cc

// Line-style markers held in the value field of non-text elements.
namespace ls {
inline constexpr double Continuous = 0;
inline constexpr double Dashed = -9999;
inline constexpr double Centre = -99999;
inline constexpr double Heavy = -999999;
}  // namespace ls

inline constexpr int kLayerCount = 11;   // 0..9 user layers, 10 internal
inline constexpr int kInternalLayer = 10;
inline constexpr int kScratchSlots = 10; // slots 1..10
inline constexpr double kCoordinateLimit = 9e8;

// One slot of the store.
struct Slot {
  int16_t code = 0;    // type * 512 + s * layer
  int16_t link = 0;
  int16_t colour = 0;
  std::array<double, 7> x{};  // x[0] unused
  double num = 0;      // line style, or taper for colour 23
  std::string text;    // text elements only
};

inline int TypeOfCode(int16_t code) { return code / 512; }
inline int LayerOfCode(int16_t code) { int r = code % 512; return r < 0 ? -r : r; }

// The element every command works on.
struct WorkElem {
  int16_t type = 0;
  std::array<double, 7> x{};
  int16_t layer = 0;
  int16_t link = 0;
  int16_t colour = 0;
  double value = 0;
  std::string text;
  double taper = 0;
};

// The two points a dimension (types 5 and 6) is defined by, in the plane:
// (x1, x2) and (x3, x4). x5 and x6 are its offset or angle and its kind,
// not a point.
inline std::array<Point2, 2> DimensionPoints(const std::array<double, 7>& x) {
  return {Point2{x[1], x[2]}, Point2{x[3], x[4]}};
}

}  // namespace zk
