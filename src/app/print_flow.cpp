/*
 * Runs the three print commands of the File menu. Print and Print to PDF both ask for a scale
 * first, then ask for a printer or a target file, then build a job from the application with
 * zk::PreparePrint and hand it to the sheet code. One lazily made QPrinter is shared by Print and
 * Printer Setup, and Print to PDF also reads its page size and orientation. Every entry point
 * returns true, whether the user cancels, succeeds or sees an error box.
 */
#include "print_flow.h"

#include <QDate>
#include <QInputDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>

#include "base/msg_ids.h"
#include "base/paths.h"
#include "print_sheet.h"
#include "program/application.h"
#include "program/print_job.h"
#include "qt_host.h"

namespace zkapp {

namespace {

// Menu captions carry an accelerator and an ellipsis; a title has neither.
std::string Title(std::string s) {
  // Removes every '&' and then any trailing dots, so "&Print..." becomes "Print".
  s.erase(std::remove(s.begin(), s.end(), '&'), s.end());
  while (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// Indexed by the row chosen in askScale, so its order must match that function's item list:
// one-to-one, fit, as shown.
constexpr zk::PrintScale kScales[] = {zk::PrintScale::OneToOne, zk::PrintScale::Fit, zk::PrintScale::AsShown};

}  // namespace

PrintFlow::PrintFlow(QWidget* parent, zk::Application& app, QtHost& host)
    : parent_(parent), app_(app), host_(host) {}

int PrintFlow::askScale() {
  const zk::MessageTable& t = app_.texts;
  // The three captions, in the same order as kScales.
  const QStringList items{ToQ(t(zk::msg::PrintScaleOneToOne)), ToQ(t(zk::msg::PrintScaleFit)),
                          ToQ(t(zk::msg::PrintScaleAsShown))};
  bool ok = false;
  // Non-editable choice that starts on the previous pick, so the last scale is offered again
  // within a run.
  const QString chosen = QInputDialog::getItem(parent_, ToQ(t(zk::msg::PrintCaption)), ToQ(t(zk::msg::ScaleLabel)),
                                               items, lastScale_, false, &ok);
  if (!ok) return -1;
  lastScale_ = static_cast<int>(items.indexOf(chosen));
  // A chosen text that is not in the list (indexOf gives -1) falls back to index 1, the Fit scale.
  return lastScale_ < 0 ? 1 : lastScale_;
}

bool PrintFlow::print() {
  const int scale = askScale();
  if (scale < 0) return true;
  // High-resolution printer made on first use and kept, so settings from the print and page
  // dialogs carry over.
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  QPrintDialog dialog(printer_.get(), parent_);
  dialog.setWindowTitle(ToQ(Title(app_.texts(zk::msg::PrintCaption))));
  if (dialog.exec() != QDialog::Accepted) return true;
  // The current date is passed to the job in ISO text form.
  zk::PrintJob job = zk::PreparePrint(app_, kScales[scale], QDate::currentDate().toString(Qt::ISODate).toStdString());
  const zk::PrintedPage page = zkprint::PrintOnDevice(*printer_, *job.display, job.request, app_.texts);
  if (page.clipped) host_.messageBox(app_.texts(zk::msg::PrintClipped), app_.texts(zk::msg::Information), zk::mb::Ok);
  return true;
}

bool PrintFlow::printToPdf() {
  const int scale = askScale();
  if (scale < 0) return true;
  zk::FileRequest req;
  req.save = true;
  req.title = Title(app_.texts(zk::msg::PrintToPdfMenu));
  req.filter = "PDF (*.pdf)|*.pdf";
  req.defaultExt = "pdf";
  req.initialDir = app_.folders.geometry;
  req.initialName = zk::FileTitleOf(app_.fileName()) + ".pdf";
  const zk::FileAnswer answer = host_.chooseFile(req);
  if (!answer.accepted || answer.path.empty()) return true;
  zk::PrintJob job = zk::PreparePrint(app_, kScales[scale], QDate::currentDate().toString(Qt::ISODate).toStdString());
  zkprint::SheetOptions sheet;
  // Without an earlier Print or Printer Setup there is no printer, and the sheet keeps the
  // defaults of SheetOptions.
  if (printer_) {
    const QPageLayout layout = printer_->pageLayout();
    sheet.paper = layout.pageSize().id();
    sheet.landscape = layout.orientation() == QPageLayout::Landscape;
  }
  std::string error;
  zk::PrintedPage page;
  if (!zkprint::WritePdf(answer.path, sheet, *job.display, job.request, app_.texts, error, &page))
    host_.messageBox(app_.texts(zk::msg::PrintNotWritten) + answer.path + " (" + error + ")",
                     app_.texts(zk::msg::Error), zk::mb::Ok);
  else if (page.clipped)
    host_.messageBox(app_.texts(zk::msg::PrintClipped), app_.texts(zk::msg::Information), zk::mb::Ok);
  return true;
}

bool PrintFlow::printerSetup() {
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  QPageSetupDialog dialog(printer_.get(), parent_);
  dialog.exec();
  return true;
}

}  // namespace zkapp
