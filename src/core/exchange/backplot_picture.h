#pragma once
// Toolpath records as the backplot draws them, without waiting and without a
// window: the moves of a replay to the end, and a small picture of them (an
// operation in the arrange list, the layout's preview).

#include <string>
#include <vector>

#include "base/dialog_model.h"
#include "exchange/backplot.h"
#include "view/canvas.h"

namespace zk {

class MessageTable;

// Every move of the records, replayed to the end; the replay's own status
// texts go nowhere.
std::vector<BackplotMove> ReplayMoves(ToolpathReadResult records, const BackplotOptions& options,
                                      const MessageTable& texts);
// The same for the text of a toolpath file.
std::vector<BackplotMove> ReplayMoves(const std::string& text, const BackplotOptions& options,
                                      const MessageTable& texts);

struct PictureColours {
  Rgb background{0, 0, 0};
  Rgb rapid{96, 160, 224};
  Rgb feed{224, 96, 128};
};

// What the picture shows, arcs included; empty (min above max) when nothing.
struct PictureBox {
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  bool empty() const { return minX > maxX; }
};

// The moves fitted into width x height pixels with a margin, rapids dotted;
// `box`, when given, receives what was fitted.
DialogImage PictureOfMoves(const std::vector<BackplotMove>& moves, int width, int height,
                           const PictureColours& colours = {}, PictureBox* box = nullptr);

}  // namespace zk
