/*
 * Keeps the report's warning list bounded and turns a whole report into text for people. warn
 * keeps the first kWarningsKept warnings and counts the rest, and FormatImportReport prints that
 * count after the kept ones as "... and N more".
 */
#include "exchange/import_result.h"

#include "base/number_text.h"

namespace zk {

namespace {
// A damaged file can raise a warning per line; the first ones locate the
// damage, the rest only cost memory.
constexpr size_t kWarningsKept = 200;
}  // namespace

void ImportReport::warn(int line, std::string text) {
  // Once the list is full, later warnings only raise warningsDropped, so the earliest ones
  // survive.
  if (warnings.size() >= kWarningsKept) {
    ++warningsDropped;
    return;
  }
  warnings.push_back({line, std::move(text)});
}

std::string FormatImportReport(const ImportReport& r) {
  std::string out;
  out += "format: " + r.format + "\n";
  if (r.refused) out += "refused: nothing was read\n";
  if (!r.units.empty()) {
    out += "units: " + r.units;
    // The scale is shown only when it changes coordinates.
    if (r.unitScale != 1.0) out += " (scaled by " + NumberText(r.unitScale) + ")";
    out += "\n";
  }
  out += "brought in:\n";
  if (r.imported.empty()) out += "  (nothing)\n";
  // Kinds come out in the map's sorted key order, one "kind x n" line each.
  for (const auto& [kind, n] : r.imported) out += "  " + kind + " x " + std::to_string(n) + "\n";
  out += "skipped:\n";
  if (r.skipped.empty()) out += "  (nothing)\n";
  for (const auto& [kind, n] : r.skipped) out += "  " + kind + " x " + std::to_string(n) + "\n";
  const ElementCounts& e = r.elements;
  out += "elements: " + std::to_string(e.total()) + " (points " + std::to_string(e.points) + ", lines " +
         std::to_string(e.lines) + ", arcs " + std::to_string(e.arcs) + ", texts " + std::to_string(e.texts) +
         ", spline points " + std::to_string(e.splineMarkers) + ")\n";
  if (r.zeroLengthLines > 0) out += "zero-length lines ignored: " + std::to_string(r.zeroLengthLines) + "\n";
  if (!r.warnings.empty()) {
    out += "warnings:\n";
    for (const ImportWarning& w : r.warnings) {
      out += "  ";
      if (w.line > 0) out += "line " + std::to_string(w.line) + ": ";
      out += w.text + "\n";
    }
    if (r.warningsDropped > 0) out += "  ... and " + std::to_string(r.warningsDropped) + " more\n";
  }
  return out;
}

}  // namespace zk
