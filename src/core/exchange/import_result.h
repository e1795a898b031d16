#pragma once
// What a drawing-exchange reader hands back: the elements it made, in the
// store's own terms, and a report of what came in, what did not and why.
// Reading and adding to the store are separate steps so the readers run on
// bytes alone (tests, fuzzing, the command-line report).

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "store/element.h"

namespace zk {

// Layer and colour of an element that takes the drawing's current ones.
inline constexpr int16_t kCurrentLayer = -1;
inline constexpr int16_t kCurrentColour = -1;

struct ImportedElement {
  // type, x[1..6], layer, colour and value (line style) as the store keeps
  // them; layer or colour kCurrent... take the drawing's current ones.
  WorkElem el;
  double textRotation = 0;  // degrees, clockwise as the text renderer wants it
  int sourceLine = 0;       // line of the file the element comes from
};

struct ImportWarning {
  int line = 0;  // 0: about the whole file
  std::string text;
};

struct ElementCounts {
  int points = 0;
  int lines = 0;
  int arcs = 0;
  int texts = 0;
  int splineMarkers = 0;
  int total() const { return points + lines + arcs + texts + splineMarkers; }
};

struct ImportReport {
  std::string format;                  // "DXF" or "IGES"
  bool refused = false;                // nothing was read
  int refusedTitle = 0;                // message numbers of the refusal
  int refusedText = 0;
  std::map<std::string, int> imported; // entity kind -> entities brought in
  std::map<std::string, int> skipped;  // entity kind (and why) -> entities left out
  std::vector<ImportWarning> warnings;
  int warningsDropped = 0;             // warnings beyond the kept ones
  ElementCounts elements;

  int zeroLengthLines = 0;
  int radiusAboveMaximum = 0;          // arcs left out for a radius above MaximumRad
  bool elementLimit = false;           // the store's room was reached; the rest is left out
  bool aborted = false;                // the caller's progress check stopped the reading
  int unsupportedPolylines = 0;
  int unsupportedSolids = 0;
  int unsupportedSplines = 0;
  int refusedNestedInserts = 0;        // "Block Structure too Complex"
  std::map<int, int> notConverted;     // IGES entity type -> count
  int splinePointsCreated = 0;         // IGES 126 control points made points

  std::string units;                   // as the file declares them, "" when it does not
  double unitScale = 1;                // applied to every coordinate
  bool unexpectedEnd = false;          // the file stops inside a section or entity

  void broughtIn(const std::string& kind) { ++imported[kind]; }
  void leftOut(const std::string& kind, int n = 1) { skipped[kind] += n; }
  void warn(int line, std::string text);
};

// Called now and then while a reader works through a file, with how far it
// has come out of `total` (its own unit: bytes, entries); returning false
// stops the reading. Lets the caller show progress and take an Esc without
// the readers knowing about windows.
using ReadProgress = std::function<bool(size_t done, size_t total)>;

struct ImportResult {
  std::vector<ImportedElement> elements;
  ImportReport report;
  // Layer list names taken from the file: slot -> name ("" keeps the drawing's).
  std::array<std::string, 10> layerNames;
};

// The report as plain text lines for people: what came in and what did not,
// by entity kind, then the element totals and the warnings.
std::string FormatImportReport(const ImportReport& r);

}  // namespace zk
