#include "exchange/exchange_settings.h"

namespace zk {

DxfOptions DxfOptionsFromSettings(const Settings& s) {
  DxfOptions o;
  o.flat = s.flatDXF;
  // Every DXF written today has polylines and blocks, so only a file that
  // switches them off explicitly gets the older reading.
  o.polylines = s.dxfPolylineGiven ? s.dxfPolyline : true;
  o.text = s.dxfText;
  o.dimensionScaling = s.scaleDimensions != 0;
  o.dimModifier = s.dxfDimModifier;
  if (s.ignoreDXFSplines) {
    o.splines = DxfOptions::Splines::Ignore;
  } else if (s.createSplines) {
    o.splines = DxfOptions::Splines::Markers;
  }
  o.chordalDeviation = s.chordalDeviation;
  o.maximumRad = s.maximumRad;
  return o;
}

IgesOptions IgesOptionsFromSettings(const Settings& s) {
  IgesOptions o;
  o.transform = s.igsTransform;
  o.chordalDeviation = s.chordalDeviation;
  o.maximumRad = s.maximumRad;
  return o;
}

DxfWriteOptions DxfWriteOptionsFromSettings(const Settings& s) {
  DxfWriteOptions o;
  o.suppressHeader = s.suppressHeader;
  o.autoBreakCircle = s.dxfAutoBreakCircle;
  o.dimModifier = s.dxfDimModifier;
  o.fontName = s.fontName;
  o.dimensionStyle = DimensionStyle{};
  return o;
}

}  // namespace zk
