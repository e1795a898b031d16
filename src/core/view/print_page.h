#pragma once
// One printed sheet: a frame, the drawing (at 1:1, fitted, or the area the
// window shows), the toolpath drawn over it when one is shown, and a title
// block with the drawing's name, the date and the scale. Drawn through the
// renderer onto any Canvas whose units are a known number per millimetre, so
// the printer, the PDF writer and the tests compose the same page.

#include <functional>
#include <string>

#include "view/canvas.h"
#include "view/view_state.h"

namespace zk {

class Display;
class MessageTable;
class Renderer;

enum class PrintScale {
  OneToOne,  // a drawing unit is a millimetre on the paper: a template of the part
  Fit,       // the drawing (and toolpath) as large as the sheet allows
  AsShown,   // the area the drawing window shows, fitted to the sheet
};

struct PrintRequest {
  double unitsPerMm = 1;       // canvas units per millimetre of paper
  PrintScale scale = PrintScale::Fit;
  std::string drawingName;     // title block
  std::string date;            // title block, already formatted
  Extents shownArea;           // AsShown: the window's area in view coordinates
  // The toolpath moves drawn over the drawing, and their box (empty: none).
  std::function<void(Renderer&)> drawToolpath;
  Extents toolpathBox;
};

struct PrintLayout {
  double marginMm = 10;        // paper edge to frame
  double titleHeightMm = 14;   // the title block's strip at the foot of the frame
  double insetMm = 5;          // frame to drawing
};

struct PrintedPage {
  double mmPerUnit = 0;        // paper millimetres per drawing unit
  std::string scaleText;       // as the title block shows it: "1:1", "1:2.5", "4:1"
  bool clipped = false;        // at 1:1 the drawing is larger than the sheet's drawing area
};

// The scale as "a:b" with the larger side reduced to at most two decimals.
std::string ScaleText(double mmPerUnit);

// Draws the sheet into the display's main window bound to `canvas`. The
// display's palette and layers are the caller's (the drawing window's
// colours); paper is white, and white elements print black.
PrintedPage ComposePrintPage(Display& display, Canvas& canvas, const PrintRequest& request,
                             const MessageTable& texts, const PrintLayout& layout = {});

}  // namespace zk
