/*
 * Turns the transform dialog's field texts into numbers and carries out OK for both dialogs. Each
 * field goes through ReadField, which uses the given reader, or Val when there is none. Because
 * read hands each text to the reader, a reader that rewrites leaves the fields in their evaluated
 * form. ok reads the fields first, copies the dialog's Copy/Move choice into the caller's toggle,
 * and then calls TransformSelection or MirrorSelection.
 */
#include "commands/edit/transform_dialogs.h"

#include <cctype>
#include <cmath>

#include "base/number_text.h"

namespace zk {

namespace {

double ReadField(std::string& text, const ValueReader& reader) {
  if (reader) return reader(text);
  return Val(text);
}

void TrimRight(std::string& s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
}

}  // namespace

ScaleField ReadScaleField(std::string& text, const ValueReader& reader) {
  ScaleField f;
  std::string number = text;
  TrimRight(number);
  std::string letter;
  if (!number.empty()) {
    // The letter is matched regardless of case but kept as typed, and put back after the number:
    // if the reader rewrites "3*2" to "6", then "3*2 x" comes back as "6x".
    const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(number.back())));
    if (last == 'X' || last == 'Y' || last == 'Z') {
      f.axis = last == 'X' ? ScaleAxis::X : last == 'Y' ? ScaleAxis::Y : ScaleAxis::Z;
      letter = std::string(1, number.back());
      number.pop_back();
      TrimRight(number);
    }
  }
  // The number alone goes to the reader, so an expression before the letter
  // is evaluated like any other field.
  const double v = std::fabs(ReadField(number, reader));
  f.scale = v == 0.0 ? 1.0 : v;  // exact: an empty or zero field means no scaling
  text = number + letter;
  return f;
}

XformValues XformDialog::read(const ValueReader& reader) {
  XformValues v;
  v.dx = ReadField(xOffset, reader);
  v.dy = ReadField(yOffset, reader);
  v.dz = ReadField(zOffset, reader);
  const ScaleField s = ReadScaleField(scale, reader);
  v.scale = s.scale;
  v.axis = s.axis;
  v.angle = ReadField(rotation, reader);
  const double n = ReadField(repetitions, reader);
  // A repetition count that is not finite, below 1, or a million or more falls back to 1; 2.5
  // rounds to 3.
  v.repetitions = std::isfinite(n) && n >= 1 && n < 1e6 ? static_cast<int>(std::lround(n)) : 1;
  return v;
}

TransformResult XformDialog::ok(ElementStore& store, std::vector<int32_t>& selection,
                                const TransformSettings& settings, bool& copyToggle,
                                const ValueReader& reader) {
  const XformValues v = read(reader);
  copyToggle = copy;
  const TransformResult r = TransformSelection(store, selection, v, copy, settings);
  if (r.status != TransformStatus::MoveWithRepetitions) visible = false;
  return r;
}

TransformResult MirrorDialog::ok(ElementStore& store, std::vector<int32_t>& selection,
                                 Point2 centre, bool& copyToggle) {
  copyToggle = copy;
  // The mirror dialog closes on every OK, whatever MirrorSelection returns.
  visible = false;
  return MirrorSelection(store, selection, axes, copy, centre);
}

}  // namespace zk
