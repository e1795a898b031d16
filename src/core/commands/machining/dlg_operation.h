#pragma once
// What the three operation dialogs (Profile, Destruct, 4 Axes) share: the
// buttons "New Tool Path", "Change Tool" and "Select Point", the home
// position, the index box with its check box, the program comment, and
// the boxes' values kept in the per-user store once a toolpath was accepted.

#include <functional>
#include <string>
#include <vector>

#include "base/dialog_model.h"
#include "toolpath/operation_params.h"

namespace zk {

class MessageTable;
class RegistryStore;
struct MachiningWork;
struct OperationParams;
struct RegistryValues;

namespace opdlg {
inline constexpr const char* kChangePath = "cmdChangePath";
inline constexpr const char* kChangeTool = "cmdChangeTool";
inline constexpr const char* kSelect = "cmdSelect";
inline constexpr const char* kHomeX = "HomeX";
inline constexpr const char* kHomeY = "HomeY";
inline constexpr const char* kIndex = "chkIndex";
inline constexpr int kIndexBox = 5;
inline constexpr const char* kIndexValue = "txtData(5)";
inline constexpr const char* kCompModeWear = "optCompMode(0)";
inline constexpr const char* kCompModeComputer = "optCompMode(1)";
inline constexpr const char* kCompModeControl = "optCompMode(2)";
}  // namespace opdlg

// "txtData(i)".
std::string DataBox(int i);

// The caption of an operation dialog: the toolpath file's name and
// " [Start]", or " [Continue]" once the file took a toolpath.
std::string OperationCaption(const MessageTable& texts, const std::string& toolpathPath, bool continued);

// Appends the shared controls. `commentBox` is the comment's box number;
// the home point comes from the store (HomeX, HomeY).
void AddCommonControls(DialogModel& m, const MessageTable& texts, const RegistryStore* store, int commentBox,
                       bool okEnabled);

// Stored box values: the key is the box number followed by `suffix`
// ("Wire", "Rough").
std::string StoredBox(const RegistryStore* store, int box, const std::string& suffix, const std::string& fallback = "0");
void StoreBoxes(RegistryStore& store, const DialogModel& m, const std::vector<int>& boxes, const std::string& suffix);
// Any other value an operation dialog keeps beside its boxes, by its key.
std::string StoredValue(const RegistryStore* store, const std::string& key, const std::string& fallback);
void StoreValue(RegistryStore& store, const std::string& key, const std::string& value);
void StoreHome(RegistryStore& store, const DialogModel& m);

// Who offsets the wire ("Offset by": wear, program only, control) as option
// group `group`, kept per dialog under "CompMode" + `suffix`.
void AddCompModeOptions(DialogModel& m, const MessageTable& texts, CompMode mode, int group);
CompMode CheckedCompMode(const DialogModel& m);
CompMode StoredCompMode(const RegistryStore* store, const std::string& suffix);
void StoreCompMode(RegistryStore& store, const DialogModel& m, const std::string& suffix);
void EnableCompMode(DialogModel& m, bool on);

// The index box is typed into only while "Index" is ticked.
void CommonToggled(DialogModel& m, const std::string& name);

struct CommonValues {
  double homeX = 0, homeY = 0;
  bool indexSet = false;
  double index = 0;
  std::string comment;
};
// Reads the home point and the index; false after onError when one is no number.
bool ReadCommonValues(DialogModel& m, int commentBox, CommonValues& out, const std::function<void(int)>& onError);

// Parameters 1 to 5, 7, 8 and 17 as the machining panel and the shared
// boxes give them (an offset number of 0 counts as 1).
void FillFromPanel(OperationParams& p, const MachiningWork& panel, const RegistryValues& reg,
                   const CommonValues& common);

}  // namespace zk
