#pragma once
// The built-in message texts the readers put into their reports. The
// reports are data, read before any language file matters.

#include <string>

namespace zk {

const std::string& BuiltinText(int number);

}  // namespace zk
