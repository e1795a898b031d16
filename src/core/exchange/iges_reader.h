#pragma once
// The IGES reader: the wireframe content of an IGES file in memory to
// elements and an import report. Model-space curves are drawn whether they
// stand alone or bound a surface; pieces of a composite curve are drawn
// through the composite; blanked curves and curves in a surface's parameter
// space are not drawn. Elements take the drawing's current layer
// and colour; AddImportedElements (import_store.h) adds them to the store.

#include <cstddef>
#include <string_view>

#include "exchange/import_result.h"

namespace zk {

struct IgesOptions {
  bool transform = true;  // apply the entities' transformation matrices
  enum class Splines {
    Curve,                 // rational B-splines of any degree as arcs and lines
    ThroughControlPoints,  // degree 1 with two points a line, degree 2 with
                           // three an arc through them, else its control points
  };
  Splines splines = Splines::Curve;
  double chordalDeviation = 0.01;
  double maximumRad = 100000;
  size_t maxElements = 65492;
  // Asked every few entities; the directory and the conversion each take
  // half of the total.
  ReadProgress progress;
};

ImportResult ReadIges(std::string_view text, const IgesOptions& options);

}  // namespace zk
