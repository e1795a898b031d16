#include "commands/machining/dlg_wire_setup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/host.h"
#include "base/ini_file.h"
#include "base/message_table.h"
#include "base/msg_ids.h"
#include "base/number_format.h"
#include "base/number_text.h"
#include "base/registry_values.h"
#include "commands/dlg_fields.h"
#include "machining/wire_materials.h"
#include "workspace/machining_work.h"

namespace zk {

namespace {

constexpr const char* kMaterial = "cboMaterial";
constexpr const char* kAdd = "cmdAdd";
constexpr const char* kDelete = "cmdDelete";
const char* const kBoxes[8] = {"Text1(0)", "Text1(1)", "Text1(2)", "Text1(3)",
                               "Text1(4)", "Text1(5)", "Text1(6)", "Text1(7)"};
constexpr const char* kRegisterPattern = "#####.#";
constexpr const char* kDiameterPattern = "#####.###";
// The panel's own number form for feed and travel limits.
constexpr const char* kPanelPattern = "#######0.0###";

// A material entry's feed, register and diameter into their boxes; a value
// the entry does not hold leaves its box as it is.
void FillEntryBoxes(DialogModel& m, const MaterialEntry& e) {
  if (!e.feed.empty()) m.field(kBoxes[1])->text = e.feed;
  if (!e.spindle.empty()) m.field(kBoxes[2])->text = e.spindle;
  if (!e.diameter.empty()) m.field(kBoxes[3])->text = e.diameter;
}

// The material the boxes belong to: the one chosen in the list, or without
// a list the first of the file's.
std::string MaterialOf(DialogModel& m, const IniFile* ini) {
  if (const DialogChoice* list = m.choice(kMaterial)) return list->text;
  if (!ini) return {};
  const std::vector<std::string> names = MaterialNames(*ini);
  return names.empty() ? std::string() : names.front();
}

std::string Compact(double v, const char* pattern) { return FormatCompact(pattern, v); }

// The offset number, feed, register and diameter boxes as a material entry,
// in the panel's forms; false when one of them is no number.
bool EntryOfBoxes(DialogModel& m, MaterialEntry& out) {
  std::vector<double> v;
  DialogModel copy = m;  // the typed texts stay as typed
  if (!ReadDialogNumbers(copy, {kBoxes, kBoxes + 4}, v, {})) return false;
  out = {FormatInteger(std::round(v[0])), Compact(v[1], kPanelPattern), Compact(v[2], kRegisterPattern),
         Compact(v[3], kDiameterPattern), {}};
  return true;
}

// The boxes' values become the material's entry in use, the list as shown
// going into the file with them.
void StoreBoxes(DialogModel& m, IniFile& ini, const std::string& material, const RegistryValues& reg) {
  MaterialEntry e;
  if (material.empty() || !EntryOfBoxes(m, e)) return;
  const int entry = std::max(1, reg.wireToolInUse);
  const MaterialEntry stored = ReadMaterialEntry(ini, material, entry);
  if (e.tool == stored.tool && e.feed == stored.feed && e.spindle == stored.spindle && e.diameter == stored.diameter)
    return;  // only looked at
  KeepShownMaterials(ini);
  WriteMaterialEntry(ini, material, entry, e);
}

}  // namespace

DialogModel WireSetupDialog::Model(const MessageTable& t, const MachiningWork& panel, const RegistryValues& reg,
                                   const IniFile* ini) {
  DialogModel m;
  m.form = "frmTool";
  m.caption = t(msg::SettingsCaption);
  const std::string tooling = t(msg::ToolingDataFrame), fourAxis = t(msg::FourAxisButton);
  std::vector<std::string> names;
  if (ini) {
    names = MaterialNames(*ini);
  } else {
    for (const DefaultMaterial& d : DefaultMaterials()) names.push_back(d.name);
  }
  DialogChoice list{kMaterial, "", names, 0, "", true, tooling};
  list.text = list.before = list.items.empty() ? std::string() : list.items.front();
  m.choices.push_back(list);
  m.buttons = {{kAdd, t(msg::AddButton), true, true, tooling}, {kDelete, t(msg::Delete), true, true, tooling}};
  const std::string values[8] = {panel.toolNumber, reg.feedrate, reg.spindle, reg.diameter, reg.uAxis, reg.vAxis,
                                 DialogNumber(reg.extraZ), DialogNumber(reg.extraW)};
  const int labels[8] = {msg::OffsetNoLabel, msg::FeedrateLabel, msg::RegisterLabel,  msg::WireDiaLabel,
                         msg::MaxUAxisLabel, msg::MaxVAxisLabel, msg::XYGuideExtension, msg::UVGuideExtension};
  for (int i = 0; i < 8; ++i) {
    // A panel never set up shows 0, which OK reads as a number.
    DialogField f{kBoxes[i], t(labels[i]), values[i].empty() ? "0" : values[i], true, i < 4 ? tooling : fourAxis};
    if (i == 0) f.spin = {1, 99, 1, ""};
    if (i == 1) f.spin = {0.1, 10, 0.1, ""};
    if (i == 2) f.spin = {1, 99, 1, kRegisterPattern};
    if (i == 3) f.spin = {0.01, 1, 0.01, kDiameterPattern};
    m.fields.push_back(f);
  }
  m.focus = kBoxes[0];
  if (ini) FillFromMaterial(m, reg, *ini);
  return m;
}

void WireSetupDialog::MaterialChosen(DialogModel& m, const RegistryValues& reg, IniFile* ini) {
  DialogChoice* list = m.choice(kMaterial);
  if (!ini || !list || list->text.empty()) return;
  // What was typed for the material left is kept for it: choosing it again
  // shows it, not the values of the one chosen in between.
  const std::string left = list->before;
  list->before = list->text;
  if (!left.empty() && left != list->text &&
      std::find(list->items.begin(), list->items.end(), left) != list->items.end())
    StoreBoxes(m, *ini, left, reg);
  FillFromMaterial(m, reg, *ini);
}

void WireSetupDialog::FillFromMaterial(DialogModel& m, const RegistryValues& reg, const IniFile& ini) {
  const DialogChoice* list = m.choice(kMaterial);
  if (!list || list->text.empty()) return;
  const int entry = std::max(1, reg.wireToolInUse);
  const MaterialEntry e = ReadMaterialEntry(ini, list->text, entry);
  // A material without stored values keeps what the boxes show.
  if (e.empty()) return;
  m.field(kBoxes[0])->text = e.tool.empty() ? std::to_string(entry) : e.tool;
  FillEntryBoxes(m, e);
}

void WireSetupDialog::Button(DialogModel& m, const std::string& name, IniFile* ini, const RegistryValues& reg,
                             Host& host, const MessageTable& t) {
  DialogChoice* list = m.choice(kMaterial);
  if (!list) return;
  if (name == kAdd) {
    const std::string typed = list->text;
    if (typed.empty() || std::find(list->items.begin(), list->items.end(), typed) != list->items.end()) return;
    // The whole list goes into the file, so that the materials shown before
    // stay listed beside the new one; the boxes become its entry in use.
    list->items.push_back(typed);
    list->selected = static_cast<int>(list->items.size()) - 1;
    list->before = typed;
    if (ini) {
      StoreMaterialList(*ini, list->items);
      StoreBoxes(m, *ini, typed, reg);
    }
    m.button(kAdd)->enabled = false;
    return;
  }
  if (name == kDelete) {
    const std::string material = list->text;
    auto at = std::find(list->items.begin(), list->items.end(), material);
    if (at == list->items.end()) return;
    const std::string question = t(msg::RemoveMaterial) + material + t(msg::FromList);
    // A "no" keeps the material whole: removing its values but not its name
    // would lose them for nothing.
    if (host.messageBox(question, t(msg::DeleteMaterial), mb::YesNo + mb::Question) != mb::AnsYes) return;
    m.button(kDelete)->enabled = false;
    list->items.erase(at);
    if (ini) {
      DeleteMaterial(*ini, material, true, list->items);
      // The last one gone: the list starts again from the default table.
      if (list->items.empty()) list->items = MaterialNames(*ini);
    }
    if (list->items.empty()) return;
    list->selected = 0;
    list->text = list->before = list->items.front();
  }
}

bool WireSetupDialog::Accept(DialogModel& m, MachiningWork& panel, RegistryValues& reg, IniFile* ini,
                             const std::function<void(int)>& onError) {
  std::vector<double> v;
  if (!ReadDialogNumbers(m, {kBoxes, kBoxes + 8}, v, onError)) return false;
  const double tool = std::round(v[0]);
  panel.toolNumber = FormatInteger(tool);
  reg.feedrate = Compact(v[1], kPanelPattern);
  reg.spindle = Compact(v[2], kRegisterPattern);
  reg.diameter = Compact(v[3], kDiameterPattern);
  reg.uAxis = Compact(v[4], kPanelPattern);
  reg.vAxis = Compact(v[5], kPanelPattern);
  reg.extraZ = v[6];
  reg.extraW = v[7];
  reg.wireToolInUse = std::max(1, reg.wireToolInUse);
  const std::string material = MaterialOf(m, ini);
  if (ini && !material.empty()) {
    KeepShownMaterials(*ini);
    WriteMaterialEntry(*ini, material, reg.wireToolInUse,
                       {panel.toolNumber, reg.feedrate, reg.spindle, reg.diameter, {}});
  }
  return true;
}

std::string WireSetupDialog::ChosenPasses(DialogModel& m, const RegistryValues& reg, const IniFile* ini) {
  const std::string material = MaterialOf(m, ini);
  if (!ini || material.empty()) return {};
  return ReadMaterialEntry(*ini, material, std::max(1, reg.wireToolInUse)).passes;
}

bool WireSetupDialog::IsSetupBox(const std::string& name) {
  return std::find(std::begin(kBoxes), std::end(kBoxes), name) != std::end(kBoxes);
}

void WireSetupDialog::EntryChosen(DialogModel& m, RegistryValues& reg, const IniFile* ini) {
  DialogField* box = m.field(kBoxes[0]);
  if (!box) return;
  const double typed = Val(box->text);
  if (!(typed >= 1 && typed <= 99) || typed != std::round(typed)) return;  // exact: a whole entry number
  reg.wireToolInUse = static_cast<int>(typed);
  const std::string material = MaterialOf(m, ini);
  if (!ini || material.empty()) return;
  FillEntryBoxes(m, ReadMaterialEntry(*ini, material, reg.wireToolInUse));
}

}  // namespace zk
