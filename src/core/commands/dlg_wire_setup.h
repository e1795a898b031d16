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
  // Another material chosen: its entry in use fills the four boxes (an empty
  // offset number becomes the entry number).
  static void MaterialChosen(DialogModel& m, const RegistryValues& reg, const IniFile* ini);
  // "Add": the typed name joins the list and the settings file; Add then
  // disables itself. "Delete": asks, and on yes removes the material's
  // entries and the name from the list and the file.
  static void Button(DialogModel& m, const std::string& name, IniFile* ini, Host& host, const MessageTable& texts);
  // OK: false (with the text-structure error reported) when a box is no number.
  static bool Accept(DialogModel& m, MachiningWork& panel, RegistryValues& reg, IniFile* ini,
                     const std::function<void(int)>& onError);
};

}  // namespace zk
