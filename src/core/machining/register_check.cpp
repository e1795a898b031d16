/*
 * Collects the pairs of offset number and register value that a run or an existing toolpath file
 * asks for, then looks for one number asked for two values. Profile passes, four-axis cuts and
 * file records each produce RegisterUse lists. RunRegisterClash places the relevant uses from the
 * appended file before the run's own uses, so the file's value is reported first. Offset numbers
 * have their sign dropped and are compared rounded.
 */
#include "machining/register_check.h"

#include <algorithm>
#include <cmath>

#include "base/message_table.h"
#include "base/msg_ids.h"
#include "base/number_text.h"
#include "base/tolerances.h"
#include "files/file_system.h"
#include "machining/profile.h"
#include "toolpath/record_reader.h"
#include "toolpath/toolpath_records.h"

namespace zk {

std::vector<RegisterUse> ProfileRegisterUses(const OperationParams& params, CompMode mode,
                                             const std::vector<WirePass>& passes) {
  std::vector<RegisterUse> out;
  // Nothing is asked of a register unless the control does the offsetting and compensation is on.
  if (mode != CompMode::Control || !CompensationOn(params)) return out;
  if (passes.empty()) {
    // With no passes listed, the operation's own parameters give the single use.
    out.push_back({std::fabs(params.offsetNumber), ProfileCompensation(params).clearance});
    return out;
  }
  for (const WirePass& pass : passes) {
    // Each pass gets its own derived parameters, so passes can name different registers or
    // clearances.
    const OperationParams p = PassParameters(params, pass);
    out.push_back({std::fabs(p.offsetNumber), ProfileCompensation(p).clearance});
  }
  return out;
}

std::vector<RegisterUse> FourAxisRegisterUses(double offsetNumber, double wireDiameter, CompMode mode) {
  if (mode != CompMode::Control) return {};
  // A negative diameter is clamped, so the value is never below 0.
  return {{std::fabs(offsetNumber), std::max(0.0, wireDiameter) / 2}};
}

std::vector<RegisterUse> FileRegisterUses(const std::string& toolpathText) {
  std::vector<RegisterUse> out;
  bool control = false;
  double value = 0;
  for (const ToolpathRecord& r : ReadToolpathRecords(toolpathText).records) {
    if (r.code == rec::Tool) {
      // A tool record sets whether the next header's operation is control-offset and what value it
      // names.
      control = FieldValue(r.data, kToolCompModeField) == static_cast<double>(CompMode::Control);
      value = FieldValue(r.data, kToolCompValueField);
    } else if ((r.code == rec::Header || r.code == rec::HeaderSameOffset) && control) {
      out.push_back({std::fabs(ReadHeader(r).offsetNumber), value});
      control = false;  // a header without its own tool record is the program's
    }
  }
  return out;
}

// Pairs are compared in order of use, and the first later use that clashes with an earlier one is
// reported. For example, uses 3/.145, 5/.1, 3/.125 give offset number 3 with .145 then .125.
// Values differing by no more than kSameRegisterValue count as the same.
std::optional<RegisterClash> FindRegisterClash(const std::vector<RegisterUse>& uses) {
  for (size_t i = 0; i < uses.size(); ++i)
    for (size_t k = 0; k < i; ++k)
      if (std::round(uses[k].offsetNumber) == std::round(uses[i].offsetNumber) &&
          std::fabs(uses[k].value - uses[i].value) > kSameRegisterValue)
        return RegisterClash{std::round(uses[i].offsetNumber), uses[k].value, uses[i].value};
  return std::nullopt;
}

std::optional<RegisterClash> RunRegisterClash(const std::vector<RegisterUse>& run, const std::string& toolpathPath,
                                              bool appending) {
  if (run.empty()) return std::nullopt;
  std::vector<RegisterUse> uses;
  std::string text;
  // When the file is not appended to, is missing or cannot be read, only the run's own uses are
  // checked.
  if (appending && FileExists(toolpathPath) && !ReadWholeFile(toolpathPath, text)) {
    uses = FileRegisterUses(text);
    // Only what this run adds can clash with it: the file's own clashes
    // stay the post's to name.
    std::vector<RegisterUse> kept;
    for (const RegisterUse& u : uses) {
      bool used = false;
      for (const RegisterUse& r : run) used = used || std::round(r.offsetNumber) == std::round(u.offsetNumber);
      if (used) kept.push_back(u);
    }
    uses = std::move(kept);
  }
  // The file's uses go first, so a clash names the file's value before the run's.
  uses.insert(uses.end(), run.begin(), run.end());
  return FindRegisterClash(uses);
}

std::string RegisterClashText(const MessageTable& t, const RegisterClash& c) {
  return t(msg::RegisterClashStart) + NumberText(c.offsetNumber) + t(msg::RegisterClashMiddle) + NumberText(c.first) +
         t(msg::RegisterClashAnd) + NumberText(c.second);
}

}  // namespace zk
