/*
 * Adds the machining controls to the main window and keeps them in step with the core. The buttons
 * go onto the main bar and onto a function bar on its own row, and a tool panel sits in the
 * right-hand tool bar area; both start hidden. Every button and click is reported through the
 * activate callback as a control name and an index, and each button is recorded in buttons_.
 * refresh() then asks the controller for each recorded button's visibility, enabling, tick and
 * caption, swaps the drawing bars for the tool panel by mode, and fills the panel texts from the
 * workspace.
 */
#include "machining_bars.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "base/msg_ids.h"
#include "commands/controller.h"
#include "icons.h"
#include "menu_binder.h"
#include "qt_host.h"
#include "workspace/workspace.h"

namespace zkapp {

MachiningBars::MachiningBars(QMainWindow* window, QToolBar* mainBar, std::vector<QToolBar*> drawingBars,
                             zk::Workspace& app, zk::Controller& controller, Activate activate)
    : QObject(window), window_(window), app_(app), controller_(controller), activate_(std::move(activate)),
      drawingBars_(std::move(drawingBars)) {
  const zk::MessageTable& t = app.texts;
  mainBar->addSeparator();
  // The mode button and the function bar button are checkable, so refresh can show them ticked;
  // the index tells buttons of the same control apart.
  addButton(mainBar, "tbButton", 10, QStringLiteral("machining"), ToQ(t(zk::msg::GotoMachiningMode)), true);
  addButton(mainBar, "tbButton", 1, QStringLiteral("profile"), ToQ(t(zk::msg::ProfileCaption)), false);
  addButton(mainBar, "tbButton", 2, QStringLiteral("destruct"), ToQ(t(zk::msg::DestructCaption)), false);
  addButton(mainBar, "tbButton", 3, QStringLiteral("four-axis"), ToQ(t(zk::msg::FourAxisButton)), false);
  addButton(mainBar, "tbButton", 0, QStringLiteral("functions"), ToQ(t(zk::msg::ExtraFunctions)), true);

  functionBar_ = new QToolBar(ToQ(t(zk::msg::ExtraFunctionsBar)), window);
  functionBar_->setObjectName(QStringLiteral("barFunctions"));
  functionBar_->setMovable(false);
  functionBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // An empty icon name gives a text-only action.
  addButton(functionBar_, "tbFunction", 1, {}, ToQ(t(zk::msg::ShapeWizard)), false);
  addButton(functionBar_, "tbFunction", 6, {}, ToQ(t(322)), false);  // "CNC Terminal"
  addButton(functionBar_, "tbFunction", 7, {}, ToQ(t(321)), false);  // "CNC NotePad"
  addButton(functionBar_, "tbFunction", 8, QStringLiteral("post"), ToQ(t(zk::msg::PostProcessorButton)), false);
  addButton(functionBar_, "tbFunction", 3, {}, ToQ(t(zk::msg::ArrangeCaption)), false);
  addButton(functionBar_, "tbFunction", 4, {}, ToQ(t(zk::msg::AutoLayoutCaption)), false);
  // A row of its own under the main bar, so none of it folds away.
  window->addToolBarBreak(Qt::TopToolBarArea);
  window->addToolBar(Qt::TopToolBarArea, functionBar_);
  // Stays hidden until refresh() finds the function bar turned on.
  functionBar_->hide();

  toolPanel_ = new QToolBar(QStringLiteral("ToolPanel"), window);
  toolPanel_->setObjectName(QStringLiteral("ToolPanel"));
  toolPanel_->setMovable(false);
  auto* panel = new QWidget(toolPanel_);
  auto* form = new QFormLayout(panel);
  form->setContentsMargins(4, 4, 4, 4);
  // Each label gets a one-letter row caption in the form below.
  tool_ = addPanel(panel, "pnlToolNumber", ToQ(t(zk::msg::OffsetNoLabel)));
  feed_ = addPanel(panel, "pnlFeedrate", ToQ(t(zk::msg::FeedrateLabel)));
  spindle_ = addPanel(panel, "pnlSpindle", ToQ(t(zk::msg::RegisterLabel)));
  diameter_ = addPanel(panel, "pnlDiameter", ToQ(t(zk::msg::WireDiaLabel)));
  u_ = addPanel(panel, "pnlU", ToQ(t(zk::msg::MaxUAxisLabel)));
  v_ = addPanel(panel, "pnlV", ToQ(t(zk::msg::MaxVAxisLabel)));
  form->addRow(QStringLiteral("T"), tool_);
  form->addRow(QStringLiteral("F"), feed_);
  form->addRow(QStringLiteral("S"), spindle_);
  form->addRow(QStringLiteral("D"), diameter_);
  form->addRow(QStringLiteral("U"), u_);
  form->addRow(QStringLiteral("V"), v_);
  cool_ = new QCheckBox(ToQ(t(zk::msg::CoolantCheck)), panel);
  cool_->setObjectName(QStringLiteral("chkCool"));
  cool_->setToolTip(ToQ(t(zk::msg::ElectrolyteToggle)));
  connect(cool_, &QCheckBox::clicked, this, [this] { activate_("chkCool", -1); });
  form->addRow(cool_);
  auto* setup = new QPushButton(Icon(QStringLiteral("wire-setup")), ToQ(t(zk::msg::WireSetup)), panel);
  setup->setObjectName(QStringLiteral("imgTool"));
  connect(setup, &QPushButton::clicked, this, [this] { activate_("imgTool", -1); });
  form->addRow(setup);
  toolpath_ = new QPushButton(ToQ(t(zk::msg::ToolpathButton)), panel);
  toolpath_->setObjectName(QStringLiteral("btnToolPath"));
  connect(toolpath_, &QPushButton::clicked, this, [this] { activate_("btnToolPath", -1); });
  form->addRow(toolpath_);
  toolPanel_->addWidget(panel);
  window->addToolBar(Qt::RightToolBarArea, toolPanel_);
  // Shown only in machining mode, by refresh().
  toolPanel_->hide();
}

QAction* MachiningBars::addButton(QToolBar* bar, const char* control, int index, const QString& icon,
                                  const QString& text, bool checkable) {
  QAction* a = icon.isEmpty() ? bar->addAction(text) : bar->addAction(Icon(icon), text);
  // The object name comes from ControlKey with the control and the index.
  a->setObjectName(ControlKey(control, index));
  a->setToolTip(text);
  a->setCheckable(checkable);
  const std::string name = control;
  // The name is captured by value as a std::string, so each action reports its own control and
  // index.
  connect(a, &QAction::triggered, this, [this, name, index] { activate_(name, index); });
  // Recorded so refresh() can apply the controller's state to this action.
  buttons_.push_back({control, index, a});
  return a;
}

QLabel* MachiningBars::addPanel(QWidget* parent, const char* name, const QString& tip) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setToolTip(tip);
  l->setFrameShape(QFrame::Panel);
  l->setFrameShadow(QFrame::Sunken);
  l->setMinimumWidth(70);
  l->setTextFormat(Qt::PlainText);
  // Each panel label gets the filter, but eventFilter acts only on the offset number, feed and
  // register labels.
  l->installEventFilter(this);
  return l;
}

// A double click on the offset number, feed or register opens the wire setup.
bool MachiningBars::eventFilter(QObject* watched, QEvent* event) {
  // Double clicks on the diameter, U and V labels pass through unhandled.
  if (event->type() == QEvent::MouseButtonDblClick && (watched == tool_ || watched == feed_ || watched == spindle_)) {
    activate_("imgTool", -1);
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void MachiningBars::refresh() {
  const zk::MachiningWork& m = app_.machining;
  for (const Button& b : buttons_) {
    const zk::ControlState s = controller_.controlState(b.control, b.index);
    b.action->setVisible(s.visible);
    b.action->setEnabled(s.enabled);
    if (b.action->isCheckable()) b.action->setChecked(s.checked);
    // An empty caption keeps the tool tip set when the button was made.
    if (!s.caption.empty()) b.action->setToolTip(ToQ(s.caption));
  }
  // The panel's visibility is also checked, so the layout is applied again if the panel was hidden
  // or shown outside refresh() while the mode stayed the same.
  if (m.machiningMode != mode_ || toolPanel_->isVisible() != m.machiningMode) {
    mode_ = m.machiningMode;
    // The drawing bars are hidden in machining mode and shown again outside it.
    for (QToolBar* bar : drawingBars_) bar->setVisible(!mode_);
    toolPanel_->setVisible(mode_);
  }
  functionBar_->setVisible(m.functionBar);
  tool_->setText(ToQ(m.toolNumber));
  // Feed, register, diameter and the U and V limits come from app_.reg; only the offset number
  // comes from the machining state.
  feed_->setText(ToQ(app_.reg.feedrate));
  spindle_->setText(ToQ(app_.reg.spindle));
  diameter_->setText(ToQ(app_.reg.diameter));
  u_->setText(ToQ(app_.reg.uAxis));
  v_->setText(ToQ(app_.reg.vAxis));
  cool_->setChecked(m.electrolyte);
  // The Toolpath button's visibility is taken from the controller's state for "btnToolPath", asked
  // for without an index.
  toolpath_->setVisible(controller_.controlState("btnToolPath").visible);
}

}  // namespace zkapp
