/*
 * Shared helpers for the wire operation dialogs, which keep their stored values in the
 * ToolPathWire section. The dialogs lay out home point, comment and index with AddCommonControls
 * and the compensation mode with AddCompModeOptions. They read these back with ReadCommonValues
 * and CheckedCompMode, and fill the panel-wide parameters with FillFromPanel. Box texts are stored
 * under the box number followed by a dialog suffix, and the mode under CompMode followed by the
 * same suffix, so each dialog keeps its own copy. The home point is stored without a suffix and is
 * shared.
 */
#include "commands/machining/dlg_operation.h"

#include "base/message_table.h"
#include "base/msg_ids.h"
#include "base/registry_store.h"
#include "commands/dlg_fields.h"
#include "base/number_text.h"
#include "base/registry_values.h"
#include "files/file_system.h"
#include "toolpath/operation_params.h"
#include "workspace/machining_work.h"

namespace zk {

namespace {
constexpr const char* kSection = "ToolPathWire";
}

// The numbered data boxes: DataBox(9) is txtData(9).
std::string DataBox(int i) { return "txtData(" + std::to_string(i) + ")"; }

std::string OperationCaption(const MessageTable& t, const std::string& toolpathPath, bool continued) {
  // The toolpath's file name followed by the Start or Continue word in brackets.
  return FileNameOf(toolpathPath) + " [" + t(continued ? msg::ContinueWord : msg::StartWord) + "]";
}

std::string StoredBox(const RegistryStore* store, int box, const std::string& suffix, const std::string& fallback) {
  if (!store) return fallback;
  // The key is the box number followed by the suffix, so box 6 of a dialog with suffix Rough reads
  // 6Rough; with no store the fallback is returned.
  std::string v = store->get(kSection, std::to_string(box) + suffix, fallback);
  return v;
}

void AddCommonControls(DialogModel& m, const MessageTable& t, const RegistryStore* store, int commentBox,
                       bool okEnabled) {
  using namespace opdlg;
  const std::string home = t(msg::HomePositionLabel);
  // Home X and Y have keys without a suffix, so every dialog using these controls shows and stores
  // the same home point.
  m.fields.push_back({kHomeX, "X", store ? store->get(kSection, kHomeX, "0") : "0", true, home});
  m.fields.push_back({kHomeY, "Y", store ? store->get(kSection, kHomeY, "0") : "0", true, home});
  const std::string index = t(msg::IndexCheck);
  // The comment box opens empty; a dialog that wants its stored comment sets it afterwards.
  m.fields.push_back({DataBox(commentBox), t(msg::ProgramCommentLabel), "", true, ""});
  // The index value starts disabled at 0, and CommonToggled enables it when the Index tick is set.
  m.fields.push_back({kIndexValue, "", "0", false, index});
  m.options.push_back({kIndex, index, false, -1, true, true, index});
  m.buttons.push_back({kSelect, t(msg::SelectPointTip), true, true, home});
  m.buttons.push_back({kChangePath, t(msg::NewToolPath), true, true, ""});
  m.buttons.push_back({kChangeTool, t(msg::ChangeTool), true, true, ""});
  m.okCaption = t(msg::OkWord);
  m.okEnabled = okEnabled;
}

void StoreBoxes(RegistryStore& store, const DialogModel& m, const std::vector<int>& boxes, const std::string& suffix) {
  // Boxes the model lacks are skipped rather than stored empty.
  for (int box : boxes)
    if (const DialogField* f = m.field(DataBox(box))) store.set(kSection, std::to_string(box) + suffix, f->text);
}

std::string StoredValue(const RegistryStore* store, const std::string& key, const std::string& fallback) {
  return store ? store->get(kSection, key, fallback) : fallback;
}

void StoreValue(RegistryStore& store, const std::string& key, const std::string& value) { store.set(kSection, key, value); }

void StoreHome(RegistryStore& store, const DialogModel& m) {
  store.set(kSection, opdlg::kHomeX, FieldText(m, opdlg::kHomeX));
  store.set(kSection, opdlg::kHomeY, FieldText(m, opdlg::kHomeY));
}

void FillFromPanel(OperationParams& p, const MachiningWork& panel, const RegistryValues& reg,
                   const CommonValues& common) {
  p.programNumber = panel.programNumber;
  p.offsetNumber = Val(panel.toolNumber);
  // This keeps the parameters from carrying an offset number of 0.
  if (p.offsetNumber == 0) p.offsetNumber = 1;
  p.generatorRegister = Val(reg.spindle);
  p.wireDiameter = Val(reg.diameter);
  p.feed = Val(reg.feedrate);
  p.homeX = common.homeX;
  p.homeY = common.homeY;
  p.electrolyte = panel.electrolyte ? kElectrolyteOn : kElectrolyteOff;
}

void AddCompModeOptions(DialogModel& m, const MessageTable& t, CompMode mode, int group) {
  using namespace opdlg;
  const std::string frame = t(msg::CompFrame);
  m.options.push_back({kCompModeWear, t(msg::CompModeWear), mode == CompMode::Wear, group, true, true, frame});
  m.options.push_back({kCompModeComputer, t(msg::CompModeComputer), mode == CompMode::Computer, group, true, true, frame});
  m.options.push_back({kCompModeControl, t(msg::CompModeControl), mode == CompMode::Control, group, true, true, frame});
}

CompMode CheckedCompMode(const DialogModel& m) {
  if (OptionChecked(m, opdlg::kCompModeComputer)) return CompMode::Computer;
  if (OptionChecked(m, opdlg::kCompModeControl)) return CompMode::Control;
  return CompMode::Wear;
}

CompMode StoredCompMode(const RegistryStore* store, const std::string& suffix) {
  const std::string v = StoredValue(store, "CompMode" + suffix, "0");
  // Only 1 and 2 name Computer and Control; a missing key reads 0, and any other text is Wear too.
  return v == "1" ? CompMode::Computer : v == "2" ? CompMode::Control : CompMode::Wear;
}

void StoreCompMode(RegistryStore& store, const DialogModel& m, const std::string& suffix) {
  // The mode is written as its enum's integer value, which StoredCompMode reads back.
  StoreValue(store, "CompMode" + suffix, std::to_string(static_cast<int>(CheckedCompMode(m))));
}

void EnableCompMode(DialogModel& m, bool on) {
  // Only the enabled flag changes; the checked mode stays, so leaving Off brings it back.
  for (const char* name : {opdlg::kCompModeWear, opdlg::kCompModeComputer, opdlg::kCompModeControl})
    if (DialogOption* o = m.option(name)) o->enabled = on;
}

void CommonToggled(DialogModel& m, const std::string& name) {
  // Only the Index tick matters here; any other name returns with nothing changed.
  if (name != opdlg::kIndex) return;
  if (DialogField* f = m.field(opdlg::kIndexValue)) f->enabled = OptionChecked(m, opdlg::kIndex);
}

bool ReadCommonValues(DialogModel& m, int commentBox, CommonValues& out, const std::function<void(int)>& onError) {
  using namespace opdlg;
  std::vector<double> v;
  if (!ReadDialogNumbers(m, {kHomeX, kHomeY}, v, onError)) return false;
  out.homeX = v[0];
  out.homeY = v[1];
  out.indexSet = OptionChecked(m, kIndex);
  // The index box is read only when ticked, so text in the disabled box cannot refuse OK;
  // otherwise out.index keeps the value it had.
  if (out.indexSet) {
    std::vector<double> index;
    if (!ReadDialogNumbers(m, {kIndexValue}, index, onError)) return false;
    out.index = index[0];
  }
  // The comment is taken as typed and never parsed.
  out.comment = FieldText(m, DataBox(commentBox));
  return true;
}

}  // namespace zk
