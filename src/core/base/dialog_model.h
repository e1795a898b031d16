#pragma once
// A dialog as the core describes it: caption, value fields, option buttons and
// check boxes by control name. The core opens one and goes on; the window (or
// a script) fills it and hands the result back as an event, so every command
// that asks for values runs headless too.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zk {

// Up and down arrows of a field: steps between the ends, wrapping past
// either end to the other; the text shown with the pattern ("" plain).
struct SpinRange {
  double min = 0, max = 0, step = 0;
  std::string pattern;
  bool on() const { return step > 0; }
};

struct DialogField {
  DialogField() = default;
  DialogField(std::string n, std::string l, std::string t = {}, bool e = true, std::string f = {}, bool ro = false)
      : name(std::move(n)), label(std::move(l)), text(std::move(t)), enabled(e), frame(std::move(f)), readOnly(ro) {}
  std::string name;   // control name: "txtSingle", "txtDouble1" ...
  std::string label;  // text of the label beside it
  std::string text;   // current contents
  bool enabled = true;
  std::string frame;  // caption of the frame it sits in; "" none
  bool readOnly = false;  // a value shown, not typed (an entry count)
  SpinRange spin;
  int maxLength = 0;      // characters the box takes; 0 no limit
  bool enterIsOk = false; // Enter here is OK rather than a step to the next box
};

// The field's text one step up or down (a text that is no number starts
// from the lower end).
std::string SpinStep(const DialogField& field, bool up);

struct DialogOption {
  DialogOption() = default;
  DialogOption(std::string n, std::string c, bool on = false, int g = -1, bool e = true, bool v = true,
               std::string f = {})
      : name(std::move(n)), caption(std::move(c)), checked(on), group(g), enabled(e), visible(v), frame(std::move(f)) {}
  std::string name;     // "optXY", "chkChain" ...
  std::string caption;
  bool checked = false;
  int group = -1;       // option buttons sharing a group exclude each other; -1: check box
  bool enabled = true;
  bool visible = true;  // hidden controls keep their state but cannot be changed
  std::string frame;
};

// A small picture made by the core: rows from the top, 0x00RRGGBB.
struct DialogImage {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  bool empty() const { return width <= 0 || height <= 0; }
};

// How a button or swatch was clicked: a double click and the right button
// mean something of their own on some panels ("Visible" toggles all).
enum class ButtonClick { Single, Double, Right };

// The face of a swatch that shows no colour: the button face of the system.
inline constexpr int32_t kButtonFace = -1;

// A push button besides OK and Cancel ("Select Point", "Change Tool"): the
// command that opened the dialog decides what it does. A swatch is a button
// painted in one colour (a layer's colour, a palette entry, a has-data mark).
struct DialogButton {
  DialogButton() = default;
  DialogButton(std::string n, std::string c, bool e = true, bool v = true, std::string f = {})
      : name(std::move(n)), caption(std::move(c)), enabled(e), visible(v), frame(std::move(f)) {}
  std::string name;
  std::string caption;
  bool enabled = true;
  bool visible = true;
  std::string frame;
  bool swatch = false;
  int32_t colour = kButtonFace;  // a swatch's colour: red + 256 green + 65536 blue
  bool pressed = false;          // drawn pressed in (the chosen swatch)
  std::string tip;               // tool tip
  DialogImage image;             // a picture on the button (an operation's path)
  // A button that belongs to a list box instead of standing alone: the
  // header of one of its columns (the list then shows its items' cells,
  // split by tabs, under the headers), or an entry of the menu its right
  // button opens on a row. Clicking either is pressing the button.
  std::string headerOf;
  std::string popupOf;
};

// A picture shown in the dialog: an image file, or one of the program's own
// pictures by name (":delete").
struct DialogPicture {
  std::string name;
  std::string image;
  std::string frame;
  DialogImage pixels;  // drawn by the core, in place of `image`
};

// Controls laid out side by side on one line, named in order (a layer's
// option, name box, swatches and visibility box); every control of a row is
// also listed with its kind above.
struct DialogRow {
  std::vector<std::string> controls;
  std::string frame;
  bool spread = false;  // the room left goes between the controls, not after them
  // A row of a table: its label goes where a box's label goes, its boxes
  // are one column wide each, and a row of headings (no controls) titles
  // the columns of the rows below it.
  // (Given defaults, so rows written as {controls, frame} stay complete.)
  std::string label = {};
  std::vector<std::string> headings = {};
  bool table = false;
};

// A list to choose from, whose text may also be typed (a material name).
struct DialogChoice {
  DialogChoice() = default;
  DialogChoice(std::string n, std::string l, std::vector<std::string> i, int sel = -1, std::string t = {},
               bool e = true, std::string f = {})
      : name(std::move(n)), label(std::move(l)), items(std::move(i)), selected(sel), text(std::move(t)), enabled(e),
        frame(std::move(f)) {}
  std::string name;
  std::string label;
  std::vector<std::string> items;
  int selected = -1;  // -1: none, the typed text stands
  std::string text;   // the typed or chosen text
  bool enabled = true;
  std::string frame;
  std::string before;  // the text before the last choice: what the boxes showed until then
  // Shown as a list box of its items, nothing typed into it; a double click
  // on an item is that item chosen, then OK.
  bool listBox = false;
};

// A pop-up menu a command shows where the user right-clicked (a browser
// cell's "&Sort", "&Open" ...): the host shows it and hands back the name
// of the entry chosen, or "" when the menu was dismissed.
struct PopupEntry {
  PopupEntry() = default;
  PopupEntry(std::string n, std::string c, bool e = true) : name(std::move(n)), caption(std::move(c)), enabled(e) {}
  std::string name;     // "mnuBSort"
  std::string caption;  // with the & before its key letter
  bool enabled = true;
  bool checkable = false;  // a toggle, ticked when `checked`
  bool checked = false;
};
struct PopupMenu {
  std::string name;
  std::vector<PopupEntry> entries;
  const PopupEntry* entry(const std::string& entryName) const {
    for (const PopupEntry& e : entries)
      if (e.name == entryName) return &e;
    return nullptr;
  }
};

struct DialogModel {
  std::string form;      // form name, also the key of its saved position: "frmSingle"
  std::string caption;
  std::vector<DialogField> fields;
  std::vector<DialogOption> options;
  std::vector<DialogChoice> choices;
  std::vector<DialogButton> buttons;
  std::vector<DialogPicture> pictures;
  std::vector<DialogRow> rows;  // drawn first, above the other controls
  std::string focus;     // control that gets the focus: a field name, or "cmdOK"
  bool open = false;
  bool okEnabled = true;
  std::string okCaption;  // "" the usual "OK"
  std::string okPicture;  // a picture on OK beside its caption (":delete"); "" none
  std::string cancelCaption;  // "" the usual "Cancel"
  bool escIsCancel = false;   // Esc is Cancel, not a hide that keeps the command's stage
  // A tab strip above the controls (the tabbed toolpath dialog): choosing
  // another tab reaches the command as the list `tabsName` taking its index.
  std::string tabsName;
  std::vector<std::string> tabs;
  int tab = 0;
  // The dialog has work to do while it waits for the user (pictures still
  // to be made): the window calls Controller::idle between events until
  // it says nothing is left.
  bool idleWork = false;

  DialogField* field(const std::string& name) {
    for (DialogField& f : fields)
      if (f.name == name) return &f;
    return nullptr;
  }
  DialogOption* option(const std::string& name) {
    for (DialogOption& o : options)
      if (o.name == name) return &o;
    return nullptr;
  }
  const DialogOption* option(const std::string& name) const {
    for (const DialogOption& o : options)
      if (o.name == name) return &o;
    return nullptr;
  }
  const DialogField* field(const std::string& name) const {
    for (const DialogField& f : fields)
      if (f.name == name) return &f;
    return nullptr;
  }
  DialogChoice* choice(const std::string& name) {
    for (DialogChoice& c : choices)
      if (c.name == name) return &c;
    return nullptr;
  }
  DialogButton* button(const std::string& name) {
    for (DialogButton& b : buttons)
      if (b.name == name) return &b;
    return nullptr;
  }
  const DialogButton* button(const std::string& name) const {
    for (const DialogButton& b : buttons)
      if (b.name == name) return &b;
    return nullptr;
  }
};

}  // namespace zk
