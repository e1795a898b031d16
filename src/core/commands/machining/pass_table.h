#pragma once
// The pass table and the tab boxes of the profile dialog: a rough row and
// up to seven skim rows (allowance, offset number, generator register, feed,
// reverse), and the tab's length and where it lies. A row whose allowance is
// empty is not cut; with the rough's empty the dialog cuts one pass from its
// edge allowance box, as before.

#include <functional>
#include <vector>

#include "base/dialog_model.h"
#include "machining/pass_entry.h"
#include "machining/profile_passes.h"
#include "machining/profile_tabs.h"

namespace zk {

class MessageTable;
class RegistryStore;

namespace passdlg {
std::string AllowanceBox(int row);
std::string OffsetNumberBox(int row);
std::string GeneratorBox(int row);
std::string FeedBox(int row);
std::string ReverseBox(int row);
inline constexpr const char* kTabLength = "txtTabLength";
inline constexpr const char* kTabX = "txtTabX";
inline constexpr const char* kTabY = "txtTabY";
inline constexpr const char* kSelectTab = "cmdSelectTab";  // picks the tab's point
}  // namespace passdlg

// Adds the rows and the tab boxes with their stored values.
void AddPassTable(DialogModel& m, const MessageTable& texts, const RegistryStore* store);

// What an empty offset number, generator or feed box stands for: the
// panel's offset number plus the row, its generator register and feed.
struct PassDefaults {
  double offsetNumber = 1;
  double generatorRegister = 0;
  double feed = 0;
};

// The rows in order and the tab. False after onError when a box is no number.
bool ReadPassTable(DialogModel& m, const PassDefaults& defaults, std::vector<WirePass>& passes, TabRequest& tab,
                   const std::function<void(int)>& onError);

void StorePassTable(RegistryStore& store, const DialogModel& m);

// The offset number box of the last row cut with `offsetNumber` (an empty
// box counts as its default), where a register clash is put right; the
// rough's when no row is.
std::string PassOffsetNumberBoxOf(DialogModel& m, const PassDefaults& defaults, double offsetNumber);

// A wire material's pass preset into the stored table, so the next profile
// dialog opens with it: each pass's boxes, the rows beyond it emptied; the
// tab is left as it was.
void StorePassPreset(RegistryStore& store, const std::vector<PassEntry>& passes);

}  // namespace zk
