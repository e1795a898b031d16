/*
 * Shows the Spin dialog, where the view's rotation and tilt are adjusted with step buttons or set
 * from presets, with a small picture of the axes beside them. A zk::SpinControl holds the angles
 * being edited: present loads them from the application's view, each button changes them and
 * redraws, and Set hides the dialog, gives them to the view commands and emits applied.
 * AxesPreview holds references to that control and to the display settings, and reads the angles
 * again on every paint.
 */
#include "spin_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/support.h"
#include "qt_host.h"
#include "program/application.h"
#include "view/screen_map.h"

namespace zkapp {

// The dialog's own picture: the three axes as the chosen angles show them.
class AxesPreview : public QWidget {
 public:
  AxesPreview(const zk::SpinControl& control, const zk::DisplaySettings& settings, QWidget* parent)
      : QWidget(parent), control_(control), settings_(settings) {
    // Fixed at 140 by 140 pixels, so the axes drawn at 0.38 of the width are about 53 pixels long.
    setFixedSize(140, 140);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::black);
    zk::ViewState state;
    // The control works in degrees and the view state in radians.
    state.rotation = zk::QZDEGTORAD(control_.rotationDegrees());
    state.tilt = zk::QZDEGTORAD(control_.tiltDegrees());
    // The main window's current view is set to 1 and the widget's centre, and the axes are drawn
    // from wherever ScreenMap puts the origin.
    state.windows[zk::kMainWindow].now = {1.0f, width() / 2.0, height() / 2.0};
    // The same mapping the main view uses, so the picture turns the way the drawing will.
    const zk::ScreenMap map = zk::ScreenMap::For(state, zk::kMainWindow, settings_);
    const double len = width() * 0.38;
    struct Axis {
      double x, y, z;
      QColor colour;
      const char* name;
    };
    const Axis axes[] = {{len, 0, 0, QColor(240, 80, 80), "X"},
                         {0, len, 0, QColor(90, 220, 90), "Y"},
                         {0, 0, len, QColor(90, 150, 255), "Z"}};
    const zk::PixelD o = map.toScreenD(0, 0, 0);
    for (const Axis& a : axes) {
      const zk::PixelD e = map.toScreenD(a.x, a.y, a.z);
      p.setPen(QPen(a.colour, 2));
      p.drawLine(QPointF(o.x, o.y), QPointF(e.x, e.y));
      // Each label sits 3 pixels right of and above the axis tip.
      p.drawText(QPointF(e.x + 3, e.y - 3), QString::fromLatin1(a.name));
    }
  }

 private:
  const zk::SpinControl& control_;
  const zk::DisplaySettings& settings_;
};

SpinDialog::SpinDialog(zk::Application& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("frmSpin"));
  // Caption and tooltips come from the message table, so a language file changes them.
  setWindowTitle(ToQ(app_.texts(864)));
  setModal(true);

  preview_ = new AxesPreview(control_, app_.display, this);
  rotation_ = new QLabel(this);
  tilt_ = new QLabel(this);
  rotation_->setObjectName(QStringLiteral("pnlRotation"));
  tilt_->setObjectName(QStringLiteral("pnlTilt"));
  for (QLabel* l : {rotation_, tilt_}) {
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(48);
  }

  // The X buttons share a row with the rotation panel and the Y buttons with the tilt panel.
  QPushButton* xPlus = button("Spin3", 841, QStringLiteral("X+"));
  QPushButton* xMinus = button("Spin4", 842, QStringLiteral("X-"));
  QPushButton* yPlus = button("Spin1", 843, QStringLiteral("Y+"));
  QPushButton* yMinus = button("Spin5", 844, QStringLiteral("Y-"));
  // Each step updates the panels and the picture at once; the view itself changes only on Set.
  connect(xPlus, &QPushButton::clicked, this, [this] { control_.rotateXPlus(); showAngles(); });
  connect(xMinus, &QPushButton::clicked, this, [this] { control_.rotateXMinus(); showAngles(); });
  connect(yPlus, &QPushButton::clicked, this, [this] { control_.rotateYPlus(); showAngles(); });
  connect(yMinus, &QPushButton::clicked, this, [this] { control_.rotateYMinus(); showAngles(); });

  QPushButton* xy = button("btnXY", 889, QStringLiteral("XY"));
  QPushButton* zx = button("btnZX", 890, QStringLiteral("ZX"));
  QPushButton* zy = button("btnZY", 891, QStringLiteral("ZY"));
  QPushButton* iso = button("btnISO", 888, QStringLiteral("ISO"));
  QPushButton* setButton = button("btnSET", 474, QStringLiteral("Set"));
  // Each preset reports whether the view already had those angles.
  connect(xy, &QPushButton::clicked, this, [this] { preset(control_.setXY()); });
  connect(zx, &QPushButton::clicked, this, [this] { preset(control_.setZX()); });
  connect(zy, &QPushButton::clicked, this, [this] { preset(control_.setZY()); });
  connect(iso, &QPushButton::clicked, this, [this] { preset(control_.setISO()); });
  connect(setButton, &QPushButton::clicked, this, [this] { set(); });
  // Set is the default button. The other buttons are not auto-default, so Enter presses Set
  // whichever button has focus.
  setButton->setDefault(true);

  auto* angles = new QGridLayout;
  angles->addWidget(new QLabel(ToQ(app_.texts(846)), this), 0, 0);
  angles->addWidget(xPlus, 0, 1);
  angles->addWidget(rotation_, 0, 2);
  angles->addWidget(xMinus, 0, 3);
  angles->addWidget(new QLabel(ToQ(app_.texts(847)), this), 1, 0);
  angles->addWidget(yPlus, 1, 1);
  angles->addWidget(tilt_, 1, 2);
  angles->addWidget(yMinus, 1, 3);

  auto* presets = new QHBoxLayout;
  for (QPushButton* b : {xy, zx, zy, iso}) presets->addWidget(b);

  auto* right = new QVBoxLayout;
  right->addLayout(angles);
  right->addLayout(presets);
  right->addStretch();
  right->addWidget(setButton);

  auto* top = new QHBoxLayout(this);
  top->addWidget(preview_);
  top->addLayout(right);
}

QPushButton* SpinDialog::button(const char* name, int tooltipMsg, const QString& text) {
  auto* b = new QPushButton(text, this);
  b->setObjectName(QString::fromLatin1(name));
  b->setToolTip(ToQ(app_.texts(tooltipMsg)));
  // Without this, a focused step or preset button would take Enter away from Set.
  b->setAutoDefault(false);
  return b;
}

void SpinDialog::present() {
  // Starts from the view's current angles each time the dialog is opened.
  control_.load(app_.view);
  showAngles();
  // open() shows the modal dialog and returns at once, without a local event loop.
  open();
}

void SpinDialog::showAngles() {
  rotation_->setText(ToQ(control_.rotationText()));
  tilt_->setText(ToQ(control_.tiltText()));
  preview_->update();
}

// A preset pressed when the view already has its angles acts as Set.
void SpinDialog::preset(bool alreadyThere) {
  showAngles();
  // Pressing a preset twice applies it, because the second press finds the angles already in
  // place.
  if (alreadyThere) set();
}

void SpinDialog::set() {
  // Hidden before the change is applied, so anything the applied signal triggers runs with the
  // dialog already closed.
  hide();
  control_.apply(app_.viewCommands);
  emit applied();
}

}  // namespace zkapp
