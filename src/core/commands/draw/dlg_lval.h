#pragma once
// The line-by-values dialog (frmLVal, "Endpoint Values"): the end of the next
// line from the current point, typed absolute or as an increment. Successive
// OKs draw a connected polyline. "Select Point" (cmdSelect) hides the dialog
// so the current point can be picked; the model has no push buttons, so it
// is offered as a check box that OK acts on.

#include <functional>
#include <string>

#include "base/point.h"
#include "base/dialog_model.h"

namespace zk {

class MessageTable;

struct LineValuesInput {
  Point2 value;
  bool incremental = false;
  bool select = false;  // Select Point was asked for instead of a line
};

// Where the next line ends, and whether there is one: an absolute end equal
// to the current point makes nothing.
struct LineValuesStep {
  bool makeLine = false;
  Point2 end;
};
LineValuesStep NextLineEnd(Point2 current, const LineValuesInput& in);

class LineValuesDialog {
 public:
  bool incremental = false;  // "Absolute" (default) or "Incremental"

  // Opening: the fields show the current point.
  DialogModel model(const MessageTable& texts, Point2 current);
  // The same dialog shown again after an OK: the fields as they were typed.
  DialogModel again(const DialogModel& m) const;
  // A field still showing the current point as opened stands for its exact
  // coordinate, not the shorter text shown, so OK on an unchanged absolute
  // dialog makes nothing.
  bool accept(DialogModel& m, LineValuesInput& out, const std::function<void(int)>& onError);

 private:
  bool shownValid_ = false;
  Point2 shown_;
  std::string shownX_, shownY_;
};

}  // namespace zk
