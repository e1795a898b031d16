/*
 * Parses and rewrites INI text in memory. Lines splits the text into classified lines with byte
 * offsets, and SectionBody picks the lines under the first matching header. Set splices one entry
 * into the original text, and the deletes cut byte ranges out with Without, so untouched bytes,
 * comments and line breaks survive. Names compare without regard to ASCII case.
 */
#include "base/ini_text.h"

#include <algorithm>
#include <utility>

namespace zk::ini {

namespace {

enum class Kind { Blank, Comment, Section, Key, Other };

// Offsets index the whole text so edits can splice the original bytes; a last line with no break
// has next equal to end.
struct Line {
  size_t begin = 0;  // first byte of the line
  size_t end = 0;    // one past its last byte before the line break
  size_t next = 0;   // first byte of the following line
  Kind kind = Kind::Other;
  std::string_view name;   // section name or key name
  std::string_view value;  // key lines only
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

Line Classify(std::string_view text, size_t begin, size_t end, size_t next) {
  Line l{begin, end, next, Kind::Other, {}, {}};
  std::string_view body = text.substr(begin, end - begin);
  // The CR before an LF is dropped from names and values, while end still includes it.
  if (!body.empty() && body.back() == '\r') body.remove_suffix(1);
  const std::string_view t = Trim(body);
  if (t.empty()) {
    l.kind = Kind::Blank;
  } else if (t.front() == ';') {
    l.kind = Kind::Comment;
  } else if (t.front() == '[') {
    // A header without ']' takes the rest of the line as its name, so "[Main" names Main; text
    // after ']' is ignored.
    const size_t close = t.find(']');
    l.kind = Kind::Section;
    l.name = Trim(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
  } else if (const size_t eq = t.find('='); eq != std::string_view::npos) {
    l.name = Trim(t.substr(0, eq));
    l.value = Trim(t.substr(eq + 1));
    if (!l.name.empty()) l.kind = Kind::Key;
  }
  return l;
}

std::vector<Line> Lines(std::string_view text) {
  std::vector<Line> out;
  size_t pos = 0;
  // A byte-order mark stays outside every line so that edits never lose it.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
  while (pos < text.size()) {
    const size_t nl = text.find('\n', pos);
    const size_t end = nl == std::string_view::npos ? text.size() : nl;
    const size_t next = nl == std::string_view::npos ? text.size() : nl + 1;
    out.push_back(Classify(text, pos, end, next));
    pos = next;
  }
  return out;
}

// Index range [first, last) of the lines inside the first section named
// `section` (header excluded); first == npos when there is none.
std::pair<size_t, size_t> SectionBody(const std::vector<Line>& lines, std::string_view section) {
  constexpr size_t npos = static_cast<size_t>(-1);
  size_t i = 0;
  while (i < lines.size() && !(lines[i].kind == Kind::Section && EqualNoCase(lines[i].name, section))) ++i;
  if (i == lines.size()) return {npos, npos};
  size_t j = i + 1;
  while (j < lines.size() && lines[j].kind != Kind::Section) ++j;
  return {i + 1, j};
}

std::string_view Unquote(std::string_view v) {
  // Quotes are stripped only when both ends match, so "\"a b\"" gives a b.
  if (v.size() >= 2 && v.front() == v.back() && (v.front() == '"' || v.front() == '\''))
    return v.substr(1, v.size() - 2);
  return v;
}

std::string_view LineBreakOf(std::string_view text) {
  const size_t nl = text.find('\n');
  // The first line break decides the style of added lines; text with no break gets LF.
  if (nl != std::string_view::npos && nl > 0 && text[nl - 1] == '\r') return "\r\n";
  return "\n";
}

std::string_view CutAtLineBreak(std::string_view v) {
  // Cutting at the first CR or LF keeps a value from adding lines, and with them keys or sections,
  // to the text.
  const size_t cut = v.find_first_of("\r\n");
  return cut == std::string_view::npos ? v : v.substr(0, cut);
}

// Copies `text` leaving out the byte ranges given (sorted, not overlapping).
std::string Without(std::string_view text, const std::vector<std::pair<size_t, size_t>>& cuts) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  // The cuts must be ascending, since b - pos assumes b is not before pos.
  for (const auto& [b, e] : cuts) {
    out.append(text.substr(pos, b - pos));
    pos = e;
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::optional<std::string> Find(std::string_view text, std::string_view section, std::string_view key) {
  const auto lines = Lines(text);
  const auto [first, last] = SectionBody(lines, Trim(section));
  if (first == static_cast<size_t>(-1)) return std::nullopt;
  const std::string_view k = Trim(key);
  for (size_t i = first; i < last; ++i) {
    if (lines[i].kind == Kind::Key && EqualNoCase(lines[i].name, k)) {
      const std::string_view v = Unquote(lines[i].value);
      // The first matching key in the section wins, and its value is capped at kMaxValue bytes.
      return std::string(v.substr(0, kMaxValue));
    }
  }
  return std::nullopt;
}

std::string Get(std::string_view text, std::string_view section, std::string_view key) {
  return Find(text, section, key).value_or(std::string());
}

std::vector<std::string> Keys(std::string_view text, std::string_view section) {
  std::vector<std::string> out;
  const auto lines = Lines(text);
  const auto [first, last] = SectionBody(lines, Trim(section));
  if (first == static_cast<size_t>(-1)) return out;
  for (size_t i = first; i < last; ++i) {
    if (lines[i].kind != Kind::Key) continue;
    const auto seen = std::find_if(out.begin(), out.end(),
                                   [&](const std::string& k) { return EqualNoCase(k, lines[i].name); });
    if (seen == out.end()) out.emplace_back(lines[i].name);
  }
  return out;
}

bool ValidSectionName(std::string_view section) {
  const std::string_view t = Trim(section);
  // A ']' would end the header early and a line break would split it.
  return !t.empty() && t.find_first_of("\r\n]") == std::string_view::npos;
}

bool ValidKeyName(std::string_view key) {
  const std::string_view t = Trim(key);
  // A key starting with '[' or ';' would read back as a header or a comment, and '=' would move
  // the split.
  return !t.empty() && t.find_first_of("\r\n=") == std::string_view::npos && t.front() != '[' &&
         t.front() != ';';
}

std::optional<std::string> Set(std::string_view text, std::string_view section, std::string_view key,
                               std::string_view value) {
  if (!ValidSectionName(section) || !ValidKeyName(key)) return std::nullopt;
  const std::string_view s = Trim(section);
  const std::string_view k = Trim(key);
  const std::string_view nl = LineBreakOf(text);
  std::string entry;
  entry.append(k).append("=").append(CutAtLineBreak(value));

  const auto lines = Lines(text);
  const auto [first, last] = SectionBody(lines, s);
  std::string out;
  // A missing section is appended with its entry, after a line break when the text does not
  // already end in one.
  if (first == static_cast<size_t>(-1)) {
    out.assign(text);
    if (!out.empty() && out.back() != '\n') out.append(nl);
    out.append("[").append(s).append("]").append(nl).append(entry).append(nl);
    return out;
  }
  // after ends on the section's last non-blank line, so a new key goes after the existing entries
  // but before blank lines that separate sections.
  size_t after = first - 1;  // the header
  for (size_t i = first; i < last; ++i) {
    const Line& l = lines[i];
    if (l.kind == Kind::Key && EqualNoCase(l.name, k)) {
      // Keep a trailing CR that belongs to the line break.
      size_t end = l.end;
      // l.end includes the CR that Classify trimmed, so stepping back keeps the CRLF after the
      // replaced entry.
      if (end > l.begin && text[end - 1] == '\r') --end;
      out.append(text.substr(0, l.begin)).append(entry).append(text.substr(end));
      return out;
    }
    if (l.kind != Kind::Blank) after = i;
  }
  const Line& anchor = lines[after];
  out.append(text.substr(0, anchor.next));
  // For text ending in "b=2" with no break, next equals end, so a break goes in before the new
  // entry.
  if (anchor.next == anchor.end) out.append(nl);  // the anchor was the last line, unterminated
  out.append(entry).append(nl).append(text.substr(anchor.next));
  return out;
}

std::string DeleteKey(std::string_view text, std::string_view section, std::string_view key) {
  const auto lines = Lines(text);
  const auto [first, last] = SectionBody(lines, Trim(section));
  if (first == static_cast<size_t>(-1)) return std::string(text);
  const std::string_view k = Trim(key);
  std::vector<std::pair<size_t, size_t>> cuts;
  for (size_t i = first; i < last; ++i)
    if (lines[i].kind == Kind::Key && EqualNoCase(lines[i].name, k)) cuts.emplace_back(lines[i].begin, lines[i].next);
  return Without(text, cuts);
}

std::string DeleteSection(std::string_view text, std::string_view section) {
  const auto lines = Lines(text);
  const std::string_view s = Trim(section);
  std::vector<std::pair<size_t, size_t>> cuts;
  for (size_t i = 0; i < lines.size();) {
    if (lines[i].kind == Kind::Section && EqualNoCase(lines[i].name, s)) {
      size_t j = i + 1;
      while (j < lines.size() && lines[j].kind != Kind::Section) ++j;
      // The cut runs from the header to the next header or the end, taking the section's comments
      // and blank lines with it.
      cuts.emplace_back(lines[i].begin, j < lines.size() ? lines[j].begin : text.size());
      i = j;
    } else {
      ++i;
    }
  }
  return Without(text, cuts);
}

}  // namespace zk::ini
