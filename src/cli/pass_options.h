#pragma once
// The --pass option of zelkora-cli profile: OFFSET[:e=N][:d=N][:f=F][:reverse],
// one a pass, the rough first; and --tab LENGTH[@X,Y].

#include <optional>
#include <string>
#include <vector>

#include "machining/pass_entry.h"
#include "machining/profile_passes.h"
#include "machining/profile_tabs.h"

namespace zk::cli {

// A pass as given: what it leaves out takes the operation's value.
using PassOption = PassEntry;

// False with `error` set when `text` is not a pass.
bool ParsePassOption(const std::string& text, PassOption& pass, std::string& error);

// The pass table: a pass without d= takes the operation's offset number plus
// its place (the rough the operation's own), so that no two passes share a
// register unless asked; without e= or f= the operation's values.
std::vector<WirePass> ResolvePasses(const std::vector<PassOption>& given, double offsetNumber,
                                    double generatorRegister, double feed);

// False with `error` set when `text` is not a tab.
bool ParseTabOption(const std::string& text, TabRequest& tab, std::string& error);

}  // namespace zk::cli
