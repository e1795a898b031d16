#pragma once
// The wire setup dialog (frmTool, "Settings"): the material list with Add
// and Delete, the offset number, feed, register and wire diameter with their
// wrapping spins, the U and V travel limits and the two guide extensions.
// OK writes the boxes to the machining panel and the chosen material's entry
// in use into the settings file.

#include <functional>
#include <string>

#include "base/dialog_model.h"

namespace zk {

class Host;
class IniFile;
class MessageTable;
struct MachiningWork;
struct RegistryValues;

class WireSetupDialog {
 public:
  // The boxes take the panel texts and the extensions; the list is read from
  // the settings file and its first material chosen, which fills the
  // offset number, feed, register and diameter from that material's entry in
  // use when it holds them.
  static DialogModel Model(const MessageTable& texts, const MachiningWork& panel, const RegistryValues& reg,
                           const IniFile* ini);
  // Another material chosen: what the boxes hold is kept as the entry in use
  // of the material left, and the chosen one's entry in use fills the four
  // boxes (an empty offset number becomes the entry number).
  static void MaterialChosen(DialogModel& m, const RegistryValues& reg, IniFile* ini);
  // "Add": the typed name joins the list, and the list and the boxes' values
  // as its entry in use go into the settings file; Add then disables itself.
  // "Delete": asks, and on yes removes the material's entries and the name
  // from the list and the file.
  static void Button(DialogModel& m, const std::string& name, IniFile* ini, const RegistryValues& reg, Host& host,
                     const MessageTable& texts);
  // OK: false (with the text-structure error reported) when a box is no number.
  // A model without the material list (the tabbed dialog's boxes) writes the
  // entry of the first material, the one this dialog opens on.
  static bool Accept(DialogModel& m, MachiningWork& panel, RegistryValues& reg, IniFile* ini,
                     const std::function<void(int)>& onError);

  // The boxes the tabbed dialog carries beside its tabs: offset number to
  // the guide extensions.
  static bool IsSetupBox(const std::string& name);
  // The tabbed dialog's offset number box, left: a whole number from 1 to 99
  // there becomes the entry in use, and that entry's stored feed, register
  // and diameter fill their boxes. Accept then writes the entry.
  static void EntryChosen(DialogModel& m, RegistryValues& reg, const IniFile* ini);
  // The pass preset of the material and entry the dialog shows ("" none).
  static std::string ChosenPasses(DialogModel& m, const RegistryValues& reg, const IniFile* ini);

 private:
  static void FillFromMaterial(DialogModel& m, const RegistryValues& reg, const IniFile& ini);
};

}  // namespace zk
