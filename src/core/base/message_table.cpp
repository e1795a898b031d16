/*
 * Holds the numbered texts in a vector of kSize slots, filled first from the built-in entries and
 * then overwritten line by line from language-file content. applyLanguageFile only reads the whole
 * file and hands it to applyLanguageText.
 */
#include "base/message_table.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace zk {

// Every slot exists from the start, so get can index without checks beyond the range. Built-in
// entries outside the range are ignored, and a later entry with the same number overwrites an
// earlier one.
MessageTable::MessageTable() : texts_(kSize) {
  for (const Entry& e : builtinTexts())
    if (e.number >= 0 && e.number < kSize) texts_[e.number] = e.text;
}

const std::string& MessageTable::get(int n) const {
  // A static empty string, so the returned reference stays valid for out-of-range numbers.
  static const std::string kEmpty;
  if (n < 0 || n >= kSize) return kEmpty;
  return texts_[n];
}

void MessageTable::set(int n, std::string text) {
  if (n >= 0 && n < kSize) texts_[n] = std::move(text);
}

int MessageTable::applyLanguageText(std::string_view content) {
  int replaced = 0;
  size_t pos = 0;
  while (pos < content.size()) {
    size_t eol = content.find('\n', pos);
    if (eol == std::string_view::npos) eol = content.size();
    std::string_view line = content.substr(pos, eol - pos);
    pos = eol + 1;
    // Drops the carriage return of CRLF line endings.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    size_t i = 0;
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    size_t digits = i;
    while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
    // Skips lines without a leading number, and numbers of more than five digits, which also keeps
    // stoi clear of overflow.
    if (digits == i || digits - i > 5) continue;
    const int number = std::stoi(std::string(line.substr(i, digits - i)));
    const size_t quote = line.find('"', digits);
    // A number beyond the table, such as 1700 or 99999, is skipped. No negative number can occur,
    // since only digits were read.
    if (quote == std::string_view::npos || number >= kSize) continue;
    std::string_view text = line.substr(quote + 1);
    // The text runs to the line's last character, which is the closing quote.
    if (!text.empty()) text.remove_suffix(1);
    texts_[number] = std::string(text);
    ++replaced;
  }
  return replaced;
}

bool MessageTable::applyLanguageFile(const std::string& path, int* replaced) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  const int n = applyLanguageText(ss.str());
  if (replaced) *replaced = n;
  return true;
}

}  // namespace zk
