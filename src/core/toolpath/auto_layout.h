#pragma once
// Auto layout: the toolpath of one file repeated on a grid of positions, or
// turned round the origin step by step, written as another toolpath file so
// several identical parts come out of one plate. The input is cut into passes
// (runs of operations with the same machining settings) and each pass is laid
// out at every position before the next starts: all rough cuts come before
// all skims. Works on the text in memory.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zk {

struct LayoutGrid {
  double dx = 0, dy = 0;  // step between copies
  double ox = 0, oy = 0;  // shift of the first copy
  int nx = 1, ny = 1;     // copies per row, rows (rotated copies when `angle` is not 0)
  double angle = 0;       // rotation step in degrees; the first copy is turned by one step
  bool horizontal = true; // rows first; else columns first
};

// Longer inputs are refused before anything is laid out.
inline constexpr int kMostLayoutLines = 16000;

enum class LayoutProblem { Empty, TooLong, Damaged, Stopped };

struct LayoutResult {
  std::string text;  // the records to add to the output file
  int passes = 0;
  int copies = 0;    // copies written, over all passes
  std::optional<LayoutProblem> problem;
};

// `keepGoing`, when given, is asked before every copy; false stops the run
// with nothing written.
LayoutResult LayOutToolpath(std::string_view input, const LayoutGrid& grid,
                            const std::function<bool()>& keepGoing = {});

}  // namespace zk
