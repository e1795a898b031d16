/*
 * Renders a composed sheet onto any QPaintDevice and wraps that for PDF output. PrintOnDevice
 * derives the request's scale from the device's resolution before composing. WritePdf checks that
 * the file can be opened, sets the page size, orientation and resolution, then hands the writer to
 * PrintOnDevice.
 */
#include "print_sheet.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>

#include "painter_canvas.h"
#include "view/view.h"

namespace zkprint {

namespace {
constexpr double kMmPerInch = 25.4;
constexpr double kThinPenMm = 0.18;  // a width-1 pen on paper
}  // namespace

zk::PrintedPage PrintOnDevice(QPaintDevice& device, zk::Display& display, const zk::PrintRequest& request,
                              const zk::MessageTable& texts) {
  QPainter painter(&device);
  zk::PrintRequest r = request;
  // At 1200 dpi this gives 1200 / 25.4, about 47.24 units per millimetre.
  r.unitsPerMm = device.logicalDpiX() / kMmPerInch;
  PainterCanvas canvas(painter, device.width(), device.height());
  // A width-1 pen becomes 0.18 mm on paper, about 8.5 units at 1200 dpi.
  canvas.thinPen = kThinPenMm * r.unitsPerMm;
  zk::PrintedPage page = zk::ComposePrintPage(display, canvas, r, texts);
  painter.end();
  return page;
}

bool WritePdf(const std::string& path, const SheetOptions& sheet, zk::Display& display, zk::PrintRequest request,
              const zk::MessageTable& texts, std::string& error, zk::PrintedPage* printed) {
  const QString name = QString::fromStdString(path);
  {
    // QPdfWriter reports nothing when it cannot open its file.
    QFile probe(name);
    // The probe is closed when the block ends, before QPdfWriter opens the same name.
    if (!probe.open(QIODevice::WriteOnly)) {
      error = probe.errorString().toStdString();
      return false;
    }
  }
  QPdfWriter writer(name);
  writer.setResolution(sheet.dpi);
  // Zero margins put the device's origin at the paper's top left corner, where the sheet is
  // composed.
  writer.setPageLayout(QPageLayout(QPageSize(sheet.paper),
                                   sheet.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                   QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
  writer.setCreator(QStringLiteral("zelkora-wire"));
  writer.setTitle(QString::fromStdString(request.drawingName));
  const zk::PrintedPage page = PrintOnDevice(writer, display, request, texts);
  if (printed) *printed = page;
  return true;
}

}  // namespace zkprint
