#pragma once
// The offset registers a run asks the control to hold. When the control
// offsets the wire, each operation's offset number names a register that
// must hold that operation's wire radius plus edge allowance; one register
// cannot hold two values, so passes that would ask it for two are refused
// when the dialog or the command line reads them, before anything is cut,
// and not only when the post meets the file.

#include <optional>
#include <string>
#include <vector>

#include "machining/profile_passes.h"
#include "toolpath/operation_params.h"

namespace zk {

class MessageTable;

struct RegisterUse {
  double offsetNumber = 0;
  double value = 0;  // wire radius plus edge allowance
};

// What each pass of a profile run asks for when the control offsets it
// (nothing in the other modes); no passes: the operation's own pass.
std::vector<RegisterUse> ProfileRegisterUses(const OperationParams& params, CompMode mode,
                                             const std::vector<WirePass>& passes);

// What a four-axis cut the control offsets asks for: the wire radius (it
// has no edge allowance); nothing in the other modes.
std::vector<RegisterUse> FourAxisRegisterUses(double offsetNumber, double wireDiameter, CompMode mode);

// What the operations of a toolpath file already ask for: each operation
// whose tool record says the control offsets it, as the post lists them.
std::vector<RegisterUse> FileRegisterUses(const std::string& toolpathText);

struct RegisterClash {
  double offsetNumber = 0;
  double first = 0, second = 0;
};
// The first offset number asked for two values, in order of use.
std::optional<RegisterClash> FindRegisterClash(const std::vector<RegisterUse>& uses);

// The uses of a run after those of the file it appends to (`appending` and
// the file there); the file's own clashes are the post's to name.
std::optional<RegisterClash> RunRegisterClash(const std::vector<RegisterUse>& run, const std::string& toolpathPath,
                                              bool appending);

// "Offset number 3 is asked for two values the control must hold: .145 and .125".
std::string RegisterClashText(const MessageTable& texts, const RegisterClash& clash);

}  // namespace zk
