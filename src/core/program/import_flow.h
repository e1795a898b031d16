#pragma once
// File > Import: which reader a chosen file goes to. The flow itself is
// Application::fileImport (import_flow.cpp).

#include <string>

namespace zk {

enum class ImportKind {
  Dxf,
  Iges,
  Geometry,  // the program's own drawings and chain files
  Picture,   // traced by an outside component
  Toolpath,  // converted back to geometry
};

// By the last four characters of the name (".DXF", ".IGS", ".ZKR", ".GEO",
// ".CHN", ".BMP", ".PST", ".CNK", ".LNK", any case; ".iges" too), else by the
// Import dialog's filter, counted from 1 as the filter lists them.
ImportKind ImportKindOf(const std::string& path, int filterIndex);
// The Import dialog's filter of the program's own drawings.
inline constexpr int kImportGeometryFilter = 8;

// A thumbnail (".tmb") stands for the drawing of the same name, with ".Geo",
// in the folder above the thumbnail's own folder; any other path is itself.
std::string ImportedFilePath(const std::string& path);

}  // namespace zk
