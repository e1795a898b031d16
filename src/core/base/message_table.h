#pragma once
// Every caption, prompt and message the program shows, by number. Filled once
// at start-up from the built-in texts; a language file may replace entries.

#include <string>
#include <string_view>
#include <vector>

namespace zk {

class MessageTable {
 public:
  static constexpr int kSize = 1700;  // slots 0 .. 1699
  struct Entry {
    int number;
    const char* text;
  };

  MessageTable();  // filled with the built-in texts

  // The text of slot n; empty for unused or out-of-range numbers.
  const std::string& get(int n) const;
  const std::string& operator()(int n) const { return get(n); }
  void set(int n, std::string text);

  // Applies a language file's content: each line holding an entry number
  // followed somewhere by a double-quoted text replaces that entry with the
  // text between the first double quote and the line's last character (the
  // closing quote, when present, is dropped). Returns the number of entries
  // replaced. Lines that do not fit are skipped.
  int applyLanguageText(std::string_view content);
  // Reads and applies a language file; false when it cannot be read.
  bool applyLanguageFile(const std::string& path, int* replaced = nullptr);

  static const std::vector<Entry>& builtinTexts();

 private:
  std::vector<std::string> texts_;
};

}  // namespace zk
