#pragma once
// Puts a composed sheet on a paint device (a printer's page or a PDF file).
// Shared by the drawing window's Print and Print to PDF and by the
// command-line tool's print, so all three give the same page.

#include <QPageSize>
#include <QPaintDevice>
#include <string>

#include "view/print_page.h"

namespace zk {
class Display;
class MessageTable;
}  // namespace zk

namespace zkprint {

struct SheetOptions {
  QPageSize::PageSizeId paper = QPageSize::A4;
  bool landscape = false;
  int dpi = 1200;  // fine enough that rounding to device units costs well under 0.1 mm
};

// Composes the sheet on an open device, which is painted from its top left
// corner at its own resolution.
zk::PrintedPage PrintOnDevice(QPaintDevice& device, zk::Display& display, const zk::PrintRequest& request,
                              const zk::MessageTable& texts);

// Writes a one-page PDF. False with `error` set when the file cannot be made.
bool WritePdf(const std::string& path, const SheetOptions& sheet, zk::Display& display, zk::PrintRequest request,
              const zk::MessageTable& texts, std::string& error, zk::PrintedPage* printed = nullptr);

}  // namespace zkprint
