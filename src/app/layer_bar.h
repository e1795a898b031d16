#pragma once
// The layer bar of the main window: the layer button (LayerBox, captioned
// with the current layer's name), the colour bar (ColourBar, the drawing
// colour; a double click opens the Colour Selector) and the XY / UV level
// options and boxes that give new elements their height.

#include <QObject>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QMainWindow;
class QPushButton;
class QRadioButton;
class QToolBar;

namespace zk {
class Application;
}

namespace zkapp {

class LayerBar : public QObject {
  Q_OBJECT
 public:
  using Activate = std::function<void(const std::string& control, int index)>;
  LayerBar(QMainWindow* window, zk::Application& app, Activate activate);

  // Caption, colour, levels and enabling from the core.
  void refresh();
  QToolBar* bar() const { return bar_; }
  QPushButton* layerButton() const { return layer_; }
  QLabel* colourBar() const { return colour_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  zk::Application& app_;
  Activate activate_;
  QToolBar* bar_ = nullptr;
  QPushButton* layer_ = nullptr;
  QLabel* colour_ = nullptr;
  QRadioButton* xy_ = nullptr;
  QRadioButton* uv_ = nullptr;
  QLineEdit* levelXY_ = nullptr;
  QLineEdit* levelUV_ = nullptr;
};

}  // namespace zkapp
