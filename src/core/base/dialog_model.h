#pragma once
// A dialog as the core describes it: caption, value fields, option buttons and
// check boxes by control name. The core opens one and goes on; the window (or
// a script) fills it and hands the result back as an event, so every command
// that asks for values runs headless too.

#include <string>
#include <vector>

namespace zk {

struct DialogField {
  std::string name;   // control name: "txtSingle", "txtDouble1" ...
  std::string label;  // text of the label beside it
  std::string text;   // current contents
  bool enabled = true;
};

struct DialogOption {
  std::string name;     // "optXY", "chkChain" ...
  std::string caption;
  bool checked = false;
  int group = -1;       // option buttons sharing a group exclude each other; -1: check box
  bool enabled = true;
  bool visible = true;  // hidden controls keep their state but cannot be changed
};

struct DialogModel {
  std::string form;      // form name, also the key of its saved position: "frmSingle"
  std::string caption;
  std::vector<DialogField> fields;
  std::vector<DialogOption> options;
  std::string focus;     // control that gets the focus: a field name, or "cmdOK"
  bool open = false;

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
};

}  // namespace zk
