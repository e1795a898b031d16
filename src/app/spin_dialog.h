#pragma once
// frmSpin, "Screen Rotation": steps the view rotation and tilt, offers the
// preset views and previews the axes; Set fits the drawing in the chosen
// view. The angles and their rules are the core's SpinControl.

#include <QDialog>

#include "view/spin.h"

class QLabel;

namespace zk {
class Application;
}

namespace zkapp {

class AxesPreview;

class SpinDialog : public QDialog {
  Q_OBJECT
 public:
  SpinDialog(zk::Application& app, QWidget* parent = nullptr);

  // Takes the current view's angles and shows the dialog.
  void present();
  const zk::SpinControl& control() const { return control_; }

 signals:
  // The view changed (Set): menus and ticks need reading again.
  void applied();

 private:
  QPushButton* button(const char* name, int tooltipMsg, const QString& text);
  void preset(bool alreadyThere);
  void set();
  void showAngles();

  zk::Application& app_;
  zk::SpinControl control_;
  QLabel* rotation_ = nullptr;
  QLabel* tilt_ = nullptr;
  AxesPreview* preview_ = nullptr;
};

}  // namespace zkapp
