/*
 * Builds the layer toolbar on a row of its own and keeps it in step with the application's drawing
 * state. The layer button and a double click on the colour swatch report themselves through the
 * activate callback by control name with index -1. The XY / UV options and level boxes write
 * straight into app_.drawing, and refresh() reads the same fields back, with their enabling.
 */
#include "layer_bar.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>

#include "base/msg_ids.h"
#include "program/application.h"
#include "qt_host.h"
#include "view/palette.h"

namespace zkapp {

namespace {
// Fixed width of each level box, in pixels.
constexpr int kLevelBoxWidth = 70;
}  // namespace

LayerBar::LayerBar(QMainWindow* window, zk::Application& app, Activate activate)
    : QObject(window), app_(app), activate_(std::move(activate)) {
  bar_ = new QToolBar(QStringLiteral("Layer"), window);
  bar_->setObjectName(QStringLiteral("barLayer"));
  bar_->setMovable(false);

  layer_ = new QPushButton(bar_);
  layer_->setObjectName(QStringLiteral("LayerBox"));
  layer_->setMinimumWidth(120);
  layer_->setToolTip(ToQ(app.texts(zk::msg::LayersCaption)));
  // Index -1 marks a control that is not one of a numbered group.
  connect(layer_, &QPushButton::clicked, this, [this] { activate_("LayerBox", -1); });
  bar_->addWidget(layer_);

  colour_ = new QLabel(bar_);
  colour_->setObjectName(QStringLiteral("ColourBar"));
  colour_->setFixedSize(48, 22);
  colour_->setToolTip(ToQ(app.texts(zk::msg::DrawingColourFrame)));
  // A label has no click signal, so its double click is caught by eventFilter.
  colour_->installEventFilter(this);
  bar_->addWidget(colour_);
  bar_->addSeparator();

  xy_ = new QRadioButton(QStringLiteral("XY"), bar_);
  xy_->setObjectName(QStringLiteral("optXY"));
  uv_ = new QRadioButton(QStringLiteral("UV"), bar_);
  uv_->setObjectName(QStringLiteral("optUV"));
  levelXY_ = new QLineEdit(bar_);
  levelXY_->setObjectName(QStringLiteral("txtXY"));
  levelXY_->setToolTip(QStringLiteral("XY Position"));
  levelUV_ = new QLineEdit(bar_);
  levelUV_->setObjectName(QStringLiteral("txtUV"));
  levelUV_->setToolTip(QStringLiteral("UV Position"));
  for (QLineEdit* e : {levelXY_, levelUV_}) e->setFixedWidth(kLevelBoxWidth);
  bar_->addWidget(xy_);
  bar_->addWidget(levelXY_);
  bar_->addWidget(uv_);
  bar_->addWidget(levelUV_);
  connect(xy_, &QRadioButton::clicked, this, [this] { app_.drawing.uvLevel = false; });
  connect(uv_, &QRadioButton::clicked, this, [this] { app_.drawing.uvLevel = true; });
  // editingFinished fires on Enter or on losing focus; the text is stored as typed, without
  // parsing.
  connect(levelXY_, &QLineEdit::editingFinished, this, [this] { app_.drawing.levelXY = levelXY_->text().toStdString(); });
  connect(levelUV_, &QLineEdit::editingFinished, this, [this] { app_.drawing.levelUV = levelUV_->text().toStdString(); });
  // A row of its own: the function bar above comes and goes.
  window->addToolBarBreak(Qt::TopToolBarArea);
  window->addToolBar(Qt::TopToolBarArea, bar_);
}

void LayerBar::refresh() {
  const zk::DrawingState& d = app_.drawing;
  const int layer = d.currentLayer;
  // Only layers 0 to 9 are captioned; any other number leaves the button's text as it was.
  if (layer >= 0 && layer < 10) layer_->setText(ToQ(d.layers.names[static_cast<size_t>(layer)]));
  const zk::Rgb c = zk::PaletteColour(d.currentColour);
  // The swatch shows the palette colour of the current colour number through a style sheet, as a
  // hex colour name.
  colour_->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 2px inset gray; }")
                             .arg(QColor(c.r, c.g, c.b).name()));
  // The levels go by layer only when the settings allow it.
  const bool levels = app_.fixedLevelLayers();
  for (QWidget* w : std::initializer_list<QWidget*>{xy_, uv_, levelXY_, levelUV_}) w->setEnabled(levels);
  xy_->setChecked(!d.uvLevel);
  uv_->setChecked(d.uvLevel);
  // A box being edited is left alone, so a refresh does not overwrite what the user is typing.
  if (!levelXY_->hasFocus()) levelXY_->setText(ToQ(d.levelXY));
  if (!levelUV_->hasFocus()) levelUV_->setText(ToQ(d.levelUV));
}

bool LayerBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == colour_ && event->type() == QEvent::MouseButtonDblClick) {
    activate_("ColourBar", -1);
    // Returning true consumes the double click, so the label never sees it.
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace zkapp
