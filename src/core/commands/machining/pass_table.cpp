/*
 * Builds, reads and stores the pass table: row 0 is the rough and the other rows are skims, each
 * with allowance, offset number, generator and feed boxes and a reverse check box, plus the tab
 * length and position. Every control's value is kept in the store under "PassWire" plus its name.
 * A row counts as a pass only when its allowance box is not blank; its other blank boxes take the
 * PassDefaults values. StorePassPreset writes a preset into the same keys, so the next
 * AddPassTable shows it.
 */
#include "commands/machining/pass_table.h"

#include <cmath>
#include <string>

#include "base/message_table.h"
#include "base/msg_ids.h"
#include "base/number_text.h"
#include "base/value_text.h"
#include "commands/dlg_fields.h"
#include "commands/machining/dlg_operation.h"

namespace zk {

namespace passdlg {
// Each name is both the field name and, with "PassWire" in front, the store key: row 2's allowance
// is "txtPass(2)", stored as "PassWiretxtPass(2)".
std::string AllowanceBox(int row) { return "txtPass(" + std::to_string(row) + ")"; }
std::string OffsetNumberBox(int row) { return "txtPassD(" + std::to_string(row) + ")"; }
std::string GeneratorBox(int row) { return "txtPassE(" + std::to_string(row) + ")"; }
std::string FeedBox(int row) { return "txtPassF(" + std::to_string(row) + ")"; }
std::string ReverseBox(int row) { return "chkPassReverse(" + std::to_string(row) + ")"; }
}  // namespace passdlg

namespace {

// One rough row plus kMaxSkimPasses skim rows.
constexpr int kRows = 1 + kMaxSkimPasses;
const std::string kKey = "PassWire";

std::string Key(const std::string& box) { return kKey + box; }

std::vector<std::string> RowBoxes(int row) {
  return {passdlg::AllowanceBox(row), passdlg::OffsetNumberBox(row), passdlg::GeneratorBox(row),
          passdlg::FeedBox(row)};
}

// Strips spaces and tabs at both ends, so " 0.1\t" gives "0.1" and an all-blank box gives "".
std::string Trimmed(const DialogModel& m, const std::string& name) {
  std::string t = FieldText(m, name);
  const size_t a = t.find_first_not_of(" \t"), b = t.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
}

// An empty box stands for `fallback`; false after onError when it is no number.
bool ReadOr(DialogModel& m, const std::string& name, double fallback, double& out,
            const std::function<void(int)>& onError) {
  // A blank box takes the fallback without any error being reported.
  if (Trimmed(m, name).empty()) {
    out = fallback;
    return true;
  }
  std::vector<double> v;
  if (!ReadDialogNumbers(m, {name}, v, onError)) return false;
  out = v[0];
  return true;
}

}  // namespace

// A pass a row, its boxes in columns under their headings; each box keeps
// its own label for the message that names it.
void AddPassTable(DialogModel& m, const MessageTable& t, const RegistryStore* store) {
  const std::string frame = t(msg::PassesFrame);
  DialogRow headings;
  headings.frame = frame;
  headings.table = true;
  headings.headings = {t(msg::AllowanceHeading), t(msg::OffsetNumberHeading), t(msg::GeneratorHeading),
                       t(msg::FeedHeading)};
  m.rows.push_back(headings);
  // Replaces the first "{n}" in a label with the row number.
  const auto numbered = [](std::string text, int n) {
    if (const size_t at = text.find("{n}"); at != std::string::npos) text.replace(at, 3, std::to_string(n));
    return text;
  };
  for (int row = 0; row < kRows; ++row) {
    const std::string label = numbered(t(row == 0 ? msg::RoughAllowanceLabel : msg::SkimAllowanceLabel), row);
    // Index 0 is never used: the allowance box takes the row's own allowance label.
    const int labels[] = {0, msg::PassOffsetNumberLabel, msg::PassGeneratorLabel, msg::PassFeedLabel};
    const std::vector<std::string> boxes = RowBoxes(row);
    DialogRow line;
    line.frame = frame;
    line.table = true;
    line.label = numbered(t(row == 0 ? msg::RoughRowLabel : msg::SkimRowLabel), row);
    for (size_t k = 0; k < boxes.size(); ++k) {
      // Boxes fall back to empty, so a row never filled stays blank and is not read as a pass.
      m.fields.push_back({boxes[k], k == 0 ? label : t(labels[k]), StoredValue(store, Key(boxes[k]), ""), true, frame});
      line.controls.push_back(boxes[k]);
    }
    // The box is ticked only when its stored value is "1".
    m.options.push_back({passdlg::ReverseBox(row), t(msg::PassReverseCaption),
                         StoredValue(store, Key(passdlg::ReverseBox(row)), "0") == "1", -1, true, true, frame});
    line.controls.push_back(passdlg::ReverseBox(row));
    m.rows.push_back(std::move(line));
  }
  const std::string tab = t(msg::TabFrame);
  // Tab length falls back to "0"; X and Y fall back to empty, which means no tab position.
  m.fields.push_back({passdlg::kTabLength, t(msg::TabLengthLabel), StoredValue(store, Key(passdlg::kTabLength), "0"),
                      true, tab});
  m.fields.push_back({passdlg::kTabX, t(msg::TabAtXLabel), StoredValue(store, Key(passdlg::kTabX), ""), true, tab});
  m.fields.push_back({passdlg::kTabY, t(msg::TabAtYLabel), StoredValue(store, Key(passdlg::kTabY), ""), true, tab});
  m.buttons.push_back({passdlg::kSelectTab, t(msg::SelectPointTip), true, true, tab});
}

bool ReadPassTable(DialogModel& m, const PassDefaults& d, std::vector<WirePass>& passes, TabRequest& tab,
                   const std::function<void(int)>& onError) {
  // On a false return, passes holds the rows read before the failing one.
  passes.clear();
  tab = {};
  for (int row = 0; row < kRows; ++row) {
    // A blank allowance skips the whole row even if its other boxes hold values, so the passes
    // need not come from adjacent rows.
    if (Trimmed(m, passdlg::AllowanceBox(row)).empty()) continue;
    WirePass p;
    // A blank offset number takes d.offsetNumber plus the passes read so far. Example:
    // d.offsetNumber 1, with rows 0 and 2 filled and their offset boxes blank, gives 1 and 2.
    if (!ReadOr(m, passdlg::AllowanceBox(row), 0, p.edgeAllowance, onError) ||
        !ReadOr(m, passdlg::OffsetNumberBox(row), d.offsetNumber + static_cast<double>(passes.size()), p.offsetNumber,
                onError) ||
        !ReadOr(m, passdlg::GeneratorBox(row), d.generatorRegister, p.generatorRegister, onError) ||
        !ReadOr(m, passdlg::FeedBox(row), d.feed, p.feed, onError))
      return false;
    p.reverse = OptionChecked(m, passdlg::ReverseBox(row));
    passes.push_back(p);
  }
  if (!ReadOr(m, passdlg::kTabLength, 0, tab.length, onError)) return false;
  // A position is set only when X or Y is typed; if only one is typed, the other reads 0.
  if (!Trimmed(m, passdlg::kTabX).empty() || !Trimmed(m, passdlg::kTabY).empty()) {
    Point2 at;
    if (!ReadOr(m, passdlg::kTabX, 0, at.x, onError) || !ReadOr(m, passdlg::kTabY, 0, at.y, onError)) return false;
    tab.at = at;
  }
  // A negative length is read as none, as an empty box is.
  if (tab.length < 0) tab.length = 0;
  return true;
}

// Texts are stored as typed, not parsed, so blank boxes stay blank when reloaded.
void StorePassTable(RegistryStore& store, const DialogModel& m) {
  for (int row = 0; row < kRows; ++row) {
    for (const std::string& box : RowBoxes(row)) StoreValue(store, Key(box), FieldText(m, box));
    StoreValue(store, Key(passdlg::ReverseBox(row)), OptionChecked(m, passdlg::ReverseBox(row)) ? "1" : "0");
  }
  for (const char* box : {passdlg::kTabLength, passdlg::kTabX, passdlg::kTabY}) StoreValue(store, Key(box), FieldText(m, box));
}

// Finds the offset box of the last row whose offset number, rounded and taken as an absolute
// value, equals the rounded offsetNumber. Blanks get the same defaults as in ReadPassTable, and
// errors are silenced. Example: d.offsetNumber 3, rows 0 and 1 filled with blank offsets,
// offsetNumber 4 gives "txtPassD(1)". When no row matches, row 0's box is returned.
std::string PassOffsetNumberBoxOf(DialogModel& m, const PassDefaults& d, double offsetNumber) {
  std::string box = passdlg::OffsetNumberBox(0);
  int cut = 0;
  for (int row = 0; row < kRows; ++row) {
    if (Trimmed(m, passdlg::AllowanceBox(row)).empty()) continue;
    double n = 0;
    if (ReadOr(m, passdlg::OffsetNumberBox(row), d.offsetNumber + cut, n, [](int) {}) &&
        std::round(std::fabs(n)) == std::round(offsetNumber))
      box = passdlg::OffsetNumberBox(row);
    ++cut;
  }
  return box;
}

// Rows past the end of the preset are blanked so they no longer count as passes; empty optional
// values are stored blank so the defaults apply.
void StorePassPreset(RegistryStore& store, const std::vector<PassEntry>& passes) {
  const auto text = [](const std::optional<double>& v) { return v ? NumberText(*v) : std::string(); };
  for (int row = 0; row < kRows; ++row) {
    const PassEntry* p = row < static_cast<int>(passes.size()) ? &passes[static_cast<size_t>(row)] : nullptr;
    StoreValue(store, Key(passdlg::AllowanceBox(row)), p ? NumberText(p->edgeAllowance) : std::string());
    StoreValue(store, Key(passdlg::OffsetNumberBox(row)), p ? text(p->offsetNumber) : std::string());
    StoreValue(store, Key(passdlg::GeneratorBox(row)), p ? text(p->generatorRegister) : std::string());
    StoreValue(store, Key(passdlg::FeedBox(row)), p ? text(p->feed) : std::string());
    StoreValue(store, Key(passdlg::ReverseBox(row)), p && p->reverse ? "1" : "0");
  }
}

}  // namespace zk
