#pragma once
// File > Print, Print to PDF and Printer Setup: the scale asked for, the
// platform's printer and page dialogs, and the sheet put on the printer or
// into a PDF file through the shared sheet composition.

#include <QPrinter>
#include <memory>

class QWidget;

namespace zk {
class Application;
}

namespace zkapp {

class QtHost;

class PrintFlow {
 public:
  PrintFlow(QWidget* parent, zk::Application& app, QtHost& host);

  bool print();
  bool printToPdf();
  bool printerSetup();

 private:
  // The scale chosen, or -1 when the user cancelled.
  int askScale();

  QWidget* parent_;
  zk::Application& app_;
  QtHost& host_;
  // Kept so Printer Setup's choices hold for the next Print.
  std::unique_ptr<QPrinter> printer_;
  int lastScale_ = 1;
};

}  // namespace zkapp
