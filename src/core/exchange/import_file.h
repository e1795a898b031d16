#pragma once
// Reading an exchange file from disk: the format by the file's extension,
// the bytes handed to the in-memory readers.

#include <string>

#include "exchange/dxf_reader.h"
#include "exchange/iges_reader.h"

namespace zk {

enum class ExchangeFormat { None, Dxf, Iges };

// ".dxf" -> Dxf; ".igs" and ".iges" -> Iges (any case); else None.
ExchangeFormat ExchangeFormatOf(const std::string& path);

// False with a one-line reason when the file cannot be read or its
// extension names no exchange format; a file the reader refuses (binary
// DXF) reads as true with report.refused set.
bool ReadExchangeFile(const std::string& path, const DxfOptions& dxf, const IgesOptions& iges, ImportResult& out,
                      std::string& error);

// The smallest box holding every element (arcs by their true extremes,
// texts by their insertion point); false when there are no elements.
struct ImportExtents {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
};
bool ExtentsOf(const ImportResult& r, ImportExtents& box);

}  // namespace zk
