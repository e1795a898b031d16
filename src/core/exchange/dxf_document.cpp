#include "exchange/dxf_document.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <cmath>

#include "exchange/exchange_texts.h"
#include "exchange/plain_number.h"
#include "base/number_text.h"

namespace zk::dxf {

namespace {

// Group codes are compared with all blanks removed ("  8" is "8").
bool ParseCode(std::string_view s, int& code) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < n && s[i] == '-') {
    negative = true;
    ++i;
  }
  int v = 0, digits = 0, kept = negative ? 1 : 0;
  for (; i < n; ++i) {
    const char c = s[i];
    if (c == ' ' || c == '\t') continue;
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    ++digits;
    // more than six characters once the blanks are gone is no group code
    if (++kept > 6) return false;
  }
  if (digits == 0) return false;
  code = negative ? -v : v;
  return true;
}

// Bytes of `word` equal to `byte` marked by their top bit; the lowest mark
// is exact (higher ones may be false after a true one).
constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kTops = 0x8080808080808080ull;
inline uint64_t BytesEqual(uint64_t word, unsigned char byte) {
  const uint64_t x = word ^ (kOnes * byte);
  return (x - kOnes) & ~x & kTops;
}

// The first CR or LF at or after `i`, or `size`. Lines are short, so eight
// bytes are looked at together rather than calling a library search twice
// per line.
size_t LineEnd(const char* data, size_t i, size_t size) {
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 8 <= size; i += 8) {
      uint64_t w;
      std::memcpy(&w, data + i, 8);
      if (const uint64_t m = BytesEqual(w, '\n') | BytesEqual(w, '\r'))
        return i + static_cast<size_t>(std::countr_zero(m) / 8);
    }
  }
  while (i < size && data[i] != '\n' && data[i] != '\r') ++i;
  return i;
}

// The file's lines one after another. CR LF, LF and a lone CR all end a
// line. Empty lines are kept: they are the values of empty strings, and
// dropping them would shift every pair.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : text_(text) {
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") text_.remove_prefix(3);
  }
  bool next(std::string_view& line) {
    const size_t size = text_.size();
    if (pos_ >= size) return false;
    const char* const data = text_.data();
    size_t i = LineEnd(data, pos_, size);
    line = std::string_view(data + pos_, i - pos_);
    if (i < size && data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') ++i;
    pos_ = i + 1;
    ++number_;
    return true;
  }
  int number() const { return number_; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  int number_ = 0;
};

std::string Shown(std::string_view s) {
  std::string out;
  for (char c : s.substr(0, 40)) out += (static_cast<unsigned char>(c) < 32) ? '?' : c;
  if (s.size() > 40) out += "...";
  return out;
}

bool Is(const Pair& p, int code, std::string_view value) { return p.code == code && Trim(p.value) == value; }

std::vector<Record> Records(const std::vector<Pair>& pairs, size_t begin, size_t end) {
  std::vector<Record> out;
  for (size_t k = begin; k < end; ++k) {
    if (pairs[k].code != 0) {
      if (out.empty()) continue;  // stray pairs before the first record
      out.back().end = k + 1;
      continue;
    }
    out.push_back({Upper(Trim(pairs[k].value)), pairs[k].line, k + 1, k + 1});
  }
  return out;
}

void ReadHeader(Document& doc, size_t begin, size_t end, ImportReport& report) {
  std::string_view variable;
  for (size_t k = begin; k < end; ++k) {
    const Pair& p = doc.pairs[k];
    if (p.code == 9) {
      variable = Trim(p.value);
    } else if (variable == "$INSUNITS" && p.code == 70) {
      doc.insUnits = Whole(p, report);
    } else if (variable == "$DIMTXT" && p.code == 40) {
      doc.dimTxt = Number(p, report);
    }
  }
}

void ReadTables(Document& doc, size_t begin, size_t end, ImportReport& report) {
  for (const Record& r : Records(doc.pairs, begin, end)) {
    if (r.kind != "LAYER") continue;
    std::string name;
    LayerEntry entry;
    for (size_t k = r.begin; k < r.end; ++k) {
      const Pair& p = doc.pairs[k];
      if (p.code == 2) name = Upper(Trim(p.value));
      if (p.code == 62) {
        entry.hasColour = true;
        entry.colour = Whole(p, report);
      }
      if (p.code == 6) entry.lineType = Upper(Trim(p.value));
    }
    if (!name.empty()) doc.layers[name] = entry;
  }
}

void ReadBlocks(Document& doc, size_t begin, size_t end, ImportReport& report) {
  Block* open = nullptr;
  for (const Record& r : Records(doc.pairs, begin, end)) {
    if (r.kind == "BLOCK") {
      if (open) report.warn(open->line, "block '" + open->name + "' has no ENDBLK; it ends at the next BLOCK");
      Block b;
      b.line = r.line;
      for (size_t k = r.begin; k < r.end; ++k) {
        const Pair& p = doc.pairs[k];
        if (p.code == 2) b.name = Upper(Trim(p.value));
        if (p.code == 10) b.base.x = Number(p, report);
        if (p.code == 20) b.base.y = Number(p, report);
        if (p.code == 30) b.base.z = Number(p, report);
        if (p.code == 70) b.flags = Whole(p, report);
      }
      doc.blocks.push_back(std::move(b));
      open = &doc.blocks.back();
    } else if (r.kind == "ENDBLK") {
      if (!open) report.warn(r.line, "ENDBLK without BLOCK");
      open = nullptr;
    } else if (open) {
      open->entities.push_back(r);
    } else {
      report.warn(r.line, r.kind + " outside any block definition is left out");
    }
  }
  if (open) report.warn(open->line, "block '" + open->name + "' has no ENDBLK");
  for (size_t i = 0; i < doc.blocks.size(); ++i) {
    if (doc.blockIndex.count(doc.blocks[i].name))
      report.warn(doc.blocks[i].line, "block '" + doc.blocks[i].name + "' is defined twice; the first is used");
    else
      doc.blockIndex[doc.blocks[i].name] = i;
  }
}

}  // namespace

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

double Number(const Pair& p, ImportReport& report) {
  // Most values are plain decimals that fill their line: read in place.
  if (double v = 0; ReadPlainDecimal(Trim(p.value), v)) return v;
  size_t used = 0;
  const double v = Val(p.value, &used);
  if (used == 0) {
    report.warn(p.line, "'" + Shown(p.value) + "' is not a number (group " + std::to_string(p.code) + "); 0 used");
    return 0;
  }
  if (!std::isfinite(v)) return 0;
  return v;
}

int Whole(const Pair& p, ImportReport& report) {
  return static_cast<int>(std::clamp(Number(p, report), -1e9, 1e9));
}

bool LooksBinary(std::string_view text) {
  const std::string head = Upper(text.substr(0, 50));
  return head.find("BINARY") != std::string::npos;
}

Document ParseDocument(std::string_view text, ImportReport& report) {
  Document doc;
  doc.pairs.reserve(text.size() / 16);  // a pair takes some 16 to 20 bytes in most files
  LineCursor lines(text);
  std::string_view codeLine, value;
  while (lines.next(codeLine)) {
    int code = 0;
    if (!ParseCode(codeLine, code)) {
      // Out of step: try the next line as a group code, so one damaged line
      // costs one pair, not the rest of the file.
      report.warn(lines.number(), "group code expected, found '" + Shown(codeLine) + "'");
      continue;
    }
    const int codeNumber = lines.number();
    if (!lines.next(value)) {
      report.warn(codeNumber, BuiltinText(426) + " (group " + std::to_string(code) + " has no value)");
      report.unexpectedEnd = true;
      break;
    }
    doc.pairs.push_back({value, code, lines.number()});
  }
  const int lastLine = lines.number();

  const std::vector<Pair>& pairs = doc.pairs;
  const size_t n = pairs.size();
  bool sawEof = false;
  for (size_t i = 0; i < n;) {
    if (Is(pairs[i], 0, "EOF")) {
      sawEof = true;
      break;
    }
    if (!Is(pairs[i], 0, "SECTION")) {
      ++i;
      continue;
    }
    const int sectionLine = pairs[i].line;
    std::string name;
    ++i;
    if (i < n && pairs[i].code == 2) name = Upper(Trim(pairs[i++].value));
    size_t j = i;
    while (j < n && !Is(pairs[j], 0, "ENDSEC") && !Is(pairs[j], 0, "EOF") && !Is(pairs[j], 0, "SECTION")) ++j;
    if (name == "HEADER") ReadHeader(doc, i, j, report);
    if (name == "TABLES") ReadTables(doc, i, j, report);
    if (name == "BLOCKS") ReadBlocks(doc, i, j, report);
    if (name == "ENTITIES") {
      std::vector<Record> more = Records(pairs, i, j);
      doc.entities.insert(doc.entities.end(), more.begin(), more.end());
    }
    if (j < n && Is(pairs[j], 0, "ENDSEC")) {
      i = j + 1;
    } else {
      report.warn(sectionLine, "section " + (name.empty() ? std::string("?") : name) + " has no ENDSEC: " +
                                   BuiltinText(426));
      report.unexpectedEnd = true;
      i = j;
    }
  }
  if (!sawEof && !report.unexpectedEnd) {
    report.warn(lastLine, "the file has no EOF marker");
  }
  return doc;
}

}  // namespace zk::dxf
