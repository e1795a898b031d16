/*
 * Picks a reader by the path's extension, reads the whole file and hands its bytes to the DXF or
 * IGES reader; ExtentsOf then measures what that reader produced. The extension is checked before
 * the disk is touched, so a wrong extension fails without opening the file.
 */
#include "exchange/import_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "files/file_system.h"

namespace zk {

ExchangeFormat ExchangeFormatOf(const std::string& path) {
  const size_t sep = path.find_last_of("/\\");
  const size_t dot = path.find_last_of('.');
  // A dot before the last separator belongs to a folder name, so "dir.v2/part" has no extension
  // and gives None.
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return ExchangeFormat::None;
  std::string ext = path.substr(dot);
  // The cast to unsigned char keeps tolower defined for bytes above 127; ".IGES" becomes ".iges".
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".dxf") return ExchangeFormat::Dxf;
  if (ext == ".igs" || ext == ".iges") return ExchangeFormat::Iges;
  return ExchangeFormat::None;
}

bool ReadExchangeFile(const std::string& path, const DxfOptions& dxf, const IgesOptions& iges, ImportResult& out,
                      std::string& error) {
  const ExchangeFormat f = ExchangeFormatOf(path);
  if (f == ExchangeFormat::None) {
    error = "'" + path + "' is not a .dxf, .igs or .iges file";
    return false;
  }
  std::string bytes;
  const FsError err = ReadWholeFile(path, bytes);
  if (err) {
    error = "cannot read '" + path + "': " + err.description;
    return false;
  }
  // A reader's refusal comes back inside out.report, so this still returns true.
  out = f == ExchangeFormat::Dxf ? ReadDxf(bytes, dxf) : ReadIges(bytes, iges);
  return true;
}

bool ExtentsOf(const ImportResult& r, ImportExtents& box) {
  bool any = false;
  auto take = [&](double x, double y) {
    if (!any) {
      // The first point sets all four sides; later points only widen them.
      box = {x, y, x, y};
      any = true;
      return;
    }
    box.minX = std::min(box.minX, x);
    box.minY = std::min(box.minY, y);
    box.maxX = std::max(box.maxX, x);
    box.maxY = std::max(box.maxY, y);
  };
  for (const ImportedElement& ie : r.elements) {
    const auto& x = ie.el.x;
    if (ie.el.type == et::Line) {
      take(x[1], x[2]);
      take(x[4], x[5]);
    } else if (ie.el.type == et::Arc) {
      // Arcs hold centre x[1], x[2], radius x[4] and start and end angles x[5], x[6] in degrees.
      const double rad = 3.14159265358979323846 / 180;
      take(x[1] + x[4] * std::cos(x[5] * rad), x[2] + x[4] * std::sin(x[5] * rad));
      take(x[1] + x[4] * std::cos(x[6] * rad), x[2] + x[4] * std::sin(x[6] * rad));
      // Each multiple of 90 degrees strictly between start and end is an extreme; for example,
      // start 45 and end 135 also take the top point at 90. k runs to 8, so end angles up to 720
      // are covered.
      for (int k = 0; k <= 8; ++k) {
        const double a = 90.0 * k;
        if (a > x[5] && a < x[6]) take(x[1] + x[4] * std::cos(a * rad), x[2] + x[4] * std::sin(a * rad));
      }
    } else {
      // Every other type counts only its x[1], x[2].
      take(x[1], x[2]);
    }
  }
  return any;
}

}  // namespace zk
