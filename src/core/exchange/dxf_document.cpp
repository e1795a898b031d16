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
//
// A file whose first line ends in LF (alone or after CR) is split at LF
// only, with the CRs before it dropped: the library search for one byte is
// the fastest way through a big file, and a stray CR CR LF then costs
// nothing. Files of lone CRs are split at either.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : text_(text) {
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") text_.remove_prefix(3);
    size_t first = LineEnd(text_.data(), 0, text_.size());
    while (first < text_.size() && text_[first] == '\r') ++first;
    byLf_ = first == text_.size() || text_[first] == '\n';
  }
  bool next(std::string_view& line) {
    const size_t size = text_.size();
    if (pos_ >= size) return false;
    const char* const data = text_.data();
    ++number_;
    if (byLf_) {
      const void* lf = std::memchr(data + pos_, '\n', size - pos_);
      const size_t i = lf ? static_cast<size_t>(static_cast<const char*>(lf) - data) : size;
      size_t e = i;
      while (e > pos_ && data[e - 1] == '\r') --e;
      line = std::string_view(data + pos_, e - pos_);
      pos_ = i + 1;
      return true;
    }
    size_t i = LineEnd(data, pos_, size);
    line = std::string_view(data + pos_, i - pos_);
    if (i < size && data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') ++i;
    pos_ = i + 1;
    return true;
  }
  // A group code line as writers pad it ("  10", digits alone, then LF or
  // CR LF), read in one pass; false, with nothing taken, for any other line.
  bool plainCode(int& code) {
    if (!byLf_) return false;
    const char* p = text_.data() + pos_;
    const char* const end = text_.data() + text_.size();
    while (p < end && *p == ' ') ++p;
    const char* const digits = p;
    int v = 0;
    while (p < end && p - digits < 6 && static_cast<unsigned>(*p - '0') < 10) v = v * 10 + (*p++ - '0');
    if (p == digits) return false;
    if (p < end && *p == '\r') ++p;
    if (p >= end || *p != '\n') return false;
    code = v;
    pos_ = static_cast<size_t>(p + 1 - text_.data());
    ++number_;
    return true;
  }
  int number() const { return number_; }
  // Bytes taken so far (after a byte-order mark).
  size_t position() const { return pos_; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  int number_ = 0;
  bool byLf_ = true;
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
    std::string kind = Upper(Trim(pairs[k].value));
    const Kind type = KindOf(kind);
    out.push_back({std::move(kind), type, pairs[k].line, k + 1, k + 1});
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
  const size_t first = doc.blocks.size();  // a second BLOCKS section adds to the first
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
  for (size_t i = first; i < doc.blocks.size(); ++i) {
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

// ASCII only, as the file's names are: no locale is asked per character.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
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

namespace {

// Group-code pairs one after another, with the warnings of a damaged file.
class PairReader {
 public:
  PairReader(std::string_view text, ImportReport& report) : lines_(text), report_(report) {}

  bool next(Pair& p) {
    std::string_view codeLine, value;
    while (!ended_) {
      int code = 0;
      if (!lines_.plainCode(code)) {
        if (!lines_.next(codeLine)) break;
        if (!ParseCode(codeLine, code)) {
        // Out of step: try the next line as a group code, so one damaged line
        // costs one pair, not the rest of the file.
          report_.warn(lines_.number(), "group code expected, found '" + Shown(codeLine) + "'");
          continue;
        }
      }
      const int codeNumber = lines_.number();
      if (!lines_.next(value)) {
        report_.warn(codeNumber, BuiltinText(426) + " (group " + std::to_string(code) + " has no value)");
        report_.unexpectedEnd = true;
        ended_ = true;
        return false;
      }
      p = {value, code, lines_.number()};
      return true;
    }
    return false;
  }
  int lastLine() const { return lines_.number(); }
  size_t position() const { return lines_.position(); }

 private:
  LineCursor lines_;
  ImportReport& report_;
  bool ended_ = false;
};

bool EndsSection(const Pair& p) {
  if (p.code != 0) return false;
  const std::string_view v = Trim(p.value);
  return v == "ENDSEC" || v == "EOF" || v == "SECTION";
}

// Entity records gathered before they are handed on: enough to make the
// call cheap, few enough to stay in the cache.
constexpr size_t kBatchRecords = 64;

// Pairs read between two progress checks: often enough for Esc to be felt at
// once, seldom enough to cost nothing against the reading.
constexpr size_t kPairsPerProgress = 20;

}  // namespace

Kind KindOf(std::string_view k) {
  // Looked up once per record of the file: by first letter, then the name.
  auto is = [&](std::string_view name, Kind kind) { return k == name ? kind : Kind::Other; };
  if (k.empty()) return Kind::Other;
  switch (k[0]) {
    case 'L': return k == "LINE" ? Kind::Line : is("LWPOLYLINE", Kind::LwPolyline);
    case 'A': return k == "ARC" ? Kind::Arc : is("ATTRIB", Kind::Attrib);
    case 'C': return is("CIRCLE", Kind::Circle);
    case 'P': return k == "POINT" ? Kind::Point : is("POLYLINE", Kind::Polyline);
    case 'V': return is("VERTEX", Kind::Vertex);
    case 'S':
      if (k == "SEQEND") return Kind::SeqEnd;
      if (k == "SPLINE") return Kind::Spline;
      return is("SOLID", Kind::Solid);
    case 'E':
      if (k == "ELLIPSE") return Kind::Ellipse;
      if (k == "ENDBLK") return Kind::EndBlk;
      return is("ENDSEC", Kind::EndSec);
    case 'T': return k == "TEXT" ? Kind::Text : is("TRACE", Kind::Trace);
    case 'M': return is("MTEXT", Kind::MText);
    case 'I': return is("INSERT", Kind::Insert);
    case '3': return k == "3DLINE" ? Kind::Line3d : is("3DSOLID", Kind::Solid3d);
    default: return Kind::Other;
  }
}

void ReadDocument(std::string_view text, Document& doc, EntitySink& sink, ImportReport& report,
                  const std::function<bool(size_t)>& progress) {
  doc.pairs.reserve(1024);
  PairReader reader(text, report);
  // The reading ends as at the end of the file once the caller stops it;
  // the converter may have stopped it too.
  size_t sinceProgress = 0;
  auto next = [&](Pair& q) {
    if (report.aborted) return false;
    if (progress && ++sinceProgress >= kPairsPerProgress) {
      sinceProgress = 0;
      if (!progress(reader.position())) {
        report.aborted = true;
        return false;
      }
    }
    return reader.next(q);
  };
  // The batch's pairs are written in place: the list only grows, and no
  // record points past what has been written.
  std::vector<Pair> batch(kBatchRecords * 32);
  size_t used = 0;
  std::vector<Record> records;
  records.reserve(kBatchRecords + 1);
  auto handOn = [&] {
    if (!records.empty()) sink.entities(batch, records);
    used = 0;
    records.clear();
  };

  Pair p;
  bool have = next(p);  // the pair to be looked at next
  bool sawEof = false;
  while (have) {
    if (Is(p, 0, "EOF")) {
      sawEof = true;
      break;
    }
    if (!Is(p, 0, "SECTION")) {
      have = next(p);
      continue;
    }
    const int sectionLine = p.line;
    std::string name;
    have = next(p);
    if (have && p.code == 2) {
      name = Upper(Trim(p.value));
      have = next(p);
    }
    const bool entities = name == "ENTITIES";
    // CLASSES, OBJECTS and the like hold nothing the drawing takes
    const bool kept = name == "HEADER" || name == "TABLES" || name == "BLOCKS";
    const size_t begin = doc.pairs.size();
    for (; have && !EndsSection(p); have = next(p)) {
      if (entities) {
        if (p.code == 0) {
          std::string kind = Upper(Trim(p.value));
          const Kind type = KindOf(kind);
          if (records.size() >= kBatchRecords && type != Kind::Vertex && type != Kind::SeqEnd) handOn();
          records.push_back({std::move(kind), type, p.line, used, used});
        } else if (!records.empty()) {  // stray pairs before the first record are dropped
          if (used == batch.size()) batch.resize(batch.size() * 2);
          batch[used++] = p;
          records.back().end = used;
        }
      } else if (kept) {
        doc.pairs.push_back(p);
      }
    }
    if (report.aborted) return;
    if (entities) handOn();
    const size_t end = doc.pairs.size();
    if (name == "HEADER") ReadHeader(doc, begin, end, report);
    if (name == "TABLES") ReadTables(doc, begin, end, report);
    if (name == "BLOCKS") {
      ReadBlocks(doc, begin, end, report);
      doc.blocksRead = true;
    }
    if (have && Is(p, 0, "ENDSEC")) {
      have = next(p);
    } else {
      report.warn(sectionLine, "section " + (name.empty() ? std::string("?") : name) + " has no ENDSEC: " +
                                   BuiltinText(426));
      report.unexpectedEnd = true;
      // the pair that ended the section (SECTION or EOF) is looked at again
    }
  }
  if (!sawEof && !report.unexpectedEnd && !report.aborted) {
    report.warn(reader.lastLine(), "the file has no EOF marker");
  }
}

}  // namespace zk::dxf
