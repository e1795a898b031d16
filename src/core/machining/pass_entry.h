#pragma once
// A pass as a line of text: ALLOWANCE[:e=N][:d=N][:f=F][:reverse]. The
// command line's --pass and the wire material table's pass presets (a list
// of them separated by blanks, the rough first) share it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

// What a pass leaves out takes the operation's value.
struct PassEntry {
  double edgeAllowance = 0;
  std::optional<double> generatorRegister, offsetNumber, feed;
  bool reverse = false;
};

enum class PassEntryError { None, NotAPass, GivenTwice, Negative };
struct PassEntryResult {
  PassEntryError error = PassEntryError::None;
  std::string key;  // the key given twice or negative ("e", "d", "f")
  explicit operator bool() const { return error == PassEntryError::None; }
};

PassEntryResult ParsePassEntry(std::string_view text, PassEntry& pass);
// Passes separated by blanks; nothing for an empty text or one that holds
// something that is no pass.
std::optional<std::vector<PassEntry>> ParsePassList(std::string_view text);

// At most a rough and seven skims.
inline constexpr size_t kMostPasses = 8;

}  // namespace zk
