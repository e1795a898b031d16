#pragma once
// The readers' and the writer's options from the settings file, so every
// program imports and exports as the user set it up.

#include "base/settings.h"
#include "exchange/dxf_reader.h"
#include "exchange/dxf_writer.h"
#include "exchange/iges_reader.h"

namespace zk {

// FlatDXF, DXFPolyline (on when the file does not say), DXFText,
// ScaleDimensions with DXFDimModifier, IgnoreDXFSplines, CreateSplines,
// ChordalDeviation and MaximumRad.
DxfOptions DxfOptionsFromSettings(const Settings& s);
// IGSTransform, ChordalDeviation and MaximumRad.
IgesOptions IgesOptionsFromSettings(const Settings& s);
// SuppressHeader, DXFAutoBreakCircle, DXFDimModifier and the annotation font.
DxfWriteOptions DxfWriteOptionsFromSettings(const Settings& s);

}  // namespace zk
