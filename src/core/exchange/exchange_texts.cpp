/*
 * Hands out built-in message texts by number from one table built on first use.
 */
#include "exchange/exchange_texts.h"

#include "base/message_table.h"

namespace zk {

const std::string& BuiltinText(int number) {
  static const MessageTable texts;
  return texts.get(number);
}

}  // namespace zk
