#pragma once
// The logic of the transform dialog (frmXform, caption "Xform") and the
// mirror dialog (frmMirror, caption "Mirror"): their fields, defaults and
// what OK computes. The windows themselves live in the Qt program.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ops/transforms.h"

namespace zk {

class ElementStore;

// Reads a typed field, rewriting it to its evaluated form (ParseValue in the
// program). An empty reader takes the leading number of the text.
using ValueReader = std::function<double(std::string& text)>;

// A scale field: a number with an optional trailing axis letter ("2", "2X",
// "1.5 y"). The value is the number's magnitude, 0 meaning 1.
struct ScaleField {
  double scale = 1;
  ScaleAxis axis = ScaleAxis::None;
};
ScaleField ReadScaleField(std::string& text, const ValueReader& read);

class XformDialog {
 public:
  // "X Offset", "Y Offset", "Z Offset", "Scale", "Rotation Angle", "Repetitions".
  std::string xOffset = "0";
  std::string yOffset = "0";
  std::string zOffset = "0";
  std::string scale = "1";
  std::string rotation = "0";
  std::string repetitions = "1";
  bool copy = true;  // options "Copy" / "Move", in step with the Copy/Move toggle
  bool visible = false;

  void open(bool copyToggle) {
    copy = copyToggle;
    visible = true;
  }
  void cancel() { visible = false; }

  // Reads every field (each is rewritten to its evaluated form).
  XformValues read(const ValueReader& reader = {});

  // OK: reads the fields and transforms the selection. The dialog closes
  // unless Move was chosen with several repetitions; the toggle follows the
  // dialog's option.
  TransformResult ok(ElementStore& store, std::vector<int32_t>& selection,
                     const TransformSettings& settings, bool& copyToggle,
                     const ValueReader& reader = {});
};

class MirrorDialog {
 public:
  // "Mirror in X and Y" (default), "Mirror in X Only", "Mirror in Y Only".
  MirrorAxes axes = MirrorAxes::XAndY;
  bool copy = true;
  bool visible = false;

  void open(bool copyToggle) {
    copy = copyToggle;
    visible = true;
  }
  void cancel() { visible = false; }

  TransformResult ok(ElementStore& store, std::vector<int32_t>& selection, Point2 centre,
                     bool& copyToggle);
};

}  // namespace zk
