#pragma once
// Shows any dialog the core describes (zk::DialogModel): a caption, labelled
// value fields, option buttons and check boxes, OK and Cancel. It writes the
// user's entries back into the model and reports the result; the core does
// the rest. One instance per form name is kept and hidden between uses.

#include <QDialog>
#include <QPointer>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "base/dialog_model.h"

class QAbstractButton;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QTabBar;
class QButtonGroup;
class QPushButton;
class QCheckBox;
class QKeyEvent;
class QLineEdit;
class QListWidget;
class QTreeWidget;
class QRadioButton;
class QHBoxLayout;
class QVBoxLayout;

namespace zkapp {

class ValueDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ValueDialog(QWidget* parent = nullptr);

  // Rebuilds the controls from the model and shows the dialog (not blocking).
  void present(zk::DialogModel& model);
  // Copies what the user entered into the model.
  void store(zk::DialogModel& model) const;

  // A field's text changed as the user typed (its name, the new text).
  std::function<void(const std::string& field, const std::string& text)> edited;
  // The user left a field whose text changed (the focus went on, or Enter).
  std::function<void(const std::string& field, const std::string& text)> left;

  // The user set or cleared an option button or check box.
  std::function<void(const std::string& option, bool checked)> toggled;
  // Takes the options' state, visibility and enabling from the model (after
  // the core answered a toggle).
  void syncOptions(const zk::DialogModel& model);
  // Takes every control's state from the model: texts and enabling of the
  // fields, the lists, the buttons, OK and the options.
  void syncControls(const zk::DialogModel& model);

  // A push button or swatch of the model ("Select Point" ...), after the
  // entries were stored into the model by the caller's store(); a double
  // click and the right button come as their own clicks.
  std::function<void(const std::string& button, zk::ButtonClick how)> pressed;
  // A list took an item (its index) or a typed text (index -1).
  std::function<void(const std::string& list, int index, const std::string& text)> chosen;

  // OK (true) or Cancel (false), after the entries were stored.
  std::function<void(bool accepted)> finishedWith;

  // A key typed in a field or on OK ("Enter", "Esc", "?", "`"): true when
  // the core used it. Without it Enter walks the fields and Esc cancels.
  std::function<bool(const std::string& control, const std::string& key)> controlKey;

  QLineEdit* field(const std::string& name) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override;

 private:
  void finish(bool accepted);
  void clearControls();
  bool sameControls(const zk::DialogModel& model) const;
  void focusOn(const zk::DialogModel& model);
  std::string focusedControl() const;
  QLineEdit* firstField() const;
  bool typedOnOk(QKeyEvent* event);

  struct FieldControl {
    std::string name;
    QLineEdit* edit;
  };
  struct OptionControl {
    std::string name;
    QAbstractButton* button;
  };
  struct ChoiceControl {
    std::string name;
    QComboBox* box;
    QListWidget* list = nullptr;  // a list box instead of the box (DialogChoice::listBox)
    QTreeWidget* table = nullptr; // a list box in columns (buttons head its columns)
  };
  struct ButtonControl {
    std::string name;
    QPushButton* button;
    // What its picture face was last painted from: a page of pictures shown
    // again as each missing one is made repaints only the cells that changed.
    zk::DialogImage image = {};
    std::string caption = {};
    bool pressed = false;
  };
  // The frame a control goes in, made on first use; "" is the dialog itself.
  QWidget* frameFor(const std::string& frame, QVBoxLayout* top);
  QFormLayout* formIn(QWidget* frame);
  // Places a control in its row when it has one (true), else leaves it to
  // the caller's form. A table's rows take their place in the dialog where
  // their first control comes, so a table stays where the model puts it.
  bool intoRow(const std::string& name);
  void fillRows(const zk::DialogModel& model);
  void paintSwatch(QPushButton* b, const zk::DialogButton& m);
  void paintImage(QPushButton* b, const zk::DialogButton& m);
  void paintImageIfChanged(ButtonControl& control, const zk::DialogButton& m);
  bool stepSpin(const FieldControl& f, bool up);
  void addListBox(const zk::DialogChoice& c, QVBoxLayout* column);
  static void syncListBox(QListWidget* list, const zk::DialogChoice& c);
  void addListView(const zk::DialogModel& model, const zk::DialogChoice& c, QVBoxLayout* column);
  void syncListView(QTreeWidget* table, const zk::DialogChoice& c);

  QVBoxLayout* body_ = nullptr;
  QWidget* content_ = nullptr;
  QPushButton* ok_ = nullptr;
  std::vector<FieldControl> fields_;
  std::vector<OptionControl> options_;
  std::vector<ChoiceControl> choices_;
  std::vector<ButtonControl> buttons_;
  std::vector<zk::SpinRange> spins_;  // per field
  QTabBar* tabs_ = nullptr;
  QWidget* root_ = nullptr;  // content_, or the tabs with content_ below them; in a scroll area when too tall
  std::string tabsName_;
  std::vector<std::pair<std::string, QWidget*>> frames_;
  // Controls laid out side by side: each row's box, and the widgets met so
  // far that belong in one, placed once all are made.
  std::vector<QHBoxLayout*> rowBoxes_;
  std::set<std::string> rowNames_;
  struct TableRow {
    QWidget* line;
    std::string label;
    std::string frame;
    QVBoxLayout* column;
    bool placed = false;
  };
  std::vector<TableRow> tableRows_;             // in the model's order
  std::map<std::string, size_t> tableRowOf_;  // a table's control: its row
  QPushButton* cancel_ = nullptr;
  bool finishing_ = false;
  bool syncing_ = false;  // the core's own row choice being shown, not the user's
};

}  // namespace zkapp
