/*
 * Reads IGES text into imported points, lines and arcs. The text is cut into 80-column records
 * whose column 73 gives the section. The global section sets the delimiters and reports the units.
 * Each pair of D lines becomes a directory entry that gathers its parameter text from the P lines.
 * A first pass marks the pieces of composite curves (102), the curves of trimming edges (142) and
 * the parameter-space curves, so that a second pass, in directory order, converts only the rest by
 * type. That second pass applies chained 124 matrices and fits arcs, conics and splines into
 * pieces. The progress callback and the element limit both set stopped_, which ends all further
 * adding.
 */
#include "exchange/iges_reader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "base/msg_ids.h"
#include "base/number_text.h"
#include "exchange/curve_fit.h"
#include "exchange/exchange_texts.h"
#include "exchange/plain_number.h"
#include "exchange/import_store.h"
#include "store/element_store.h"

namespace zk {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = 180.0 / kPi;
constexpr int kMaxNesting = 16;      // composite curves and matrix chains
// Caps the fields ForEachField hands out from one text, however long a damaged record runs.
constexpr size_t kMaxValues = 2000000;
// Entries between two progress checks: a spline fit can take a while, so
// the check comes often.
constexpr size_t kEntriesPerProgress = 16;

// One card of the file: text is a view into the caller's input, so records are usable only while
// that input lives; section is the letter in column 73 and line the 1-based line number in the
// file.
struct Record {
  std::string_view text;
  char section = 0;
  int line = 0;
};

// One directory entry from its two D lines, with its parameter text already joined; entries_ keys
// it by the sequence number of its first D line, so keys run 1, 3, 5 and so on.
struct DirEntry {
  int type = 0;
  // 1-based index into the P lines of the entry's first parameter line.
  int paramPointer = 0;
  // Directory number of a 124 matrix entry; 0 or less means none.
  int matrix = 0;
  int colour = 0;
  int form = 0;
  int subordinate = 0;
  int use = 0;  // 5: a curve in a surface's parameter space
  int blank = 0;  // 1: not shown
  int line = 0;
  std::string params;  // the joined parameter text
  // File line of the first parameter line, where parameter warnings point.
  int paramLine = 0;
};

// Parameter and global text: fields split at the delimiter, Hollerith
// strings (nH...) kept whole even when they hold delimiters.
struct Field {
  std::string text;
  // True for a Hollerith string, whose text may hold delimiters.
  bool string = false;
};

// Calls fn(text, isString) for each field; a number's text has its blanks
// removed. Stops after kMaxValues fields.
template <class Fn>
void ForEachField(std::string_view s, char delim, char end, Fn fn) {
  // count counts fields handed out, for the kMaxValues cap.
  size_t i = 0, count = 0;
  // Reused buffer for a blank-free copy; a view handed to fn may point into it, so fn must copy
  // what it keeps before the next field.
  std::string squeezed;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    // Hollerith: digits then H.
    size_t j = i;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
    // At most six digits before the H, so the count read next always fits an int; "4HABCD," hands
    // out ABCD as a string.
    if (j > i && j < s.size() && (s[j] == 'H' || s[j] == 'h') && j - i <= 6) {
      const size_t n = static_cast<size_t>(std::stoi(std::string(s.substr(i, j - i))));
      fn(s.substr(j + 1, n), true);
      // A count past the end of the text is clamped by substr and here. Anything after the string
      // up to the next delimiter is skipped.
      i = std::min(s.size(), j + 1 + n);
      while (i < s.size() && s[i] != delim && s[i] != end) ++i;
    } else {
      // A plain field runs to the next delimiter or end character, and any blank inside is noted.
      const size_t from = i;
      bool blanks = false;
      while (i < s.size() && s[i] != delim && s[i] != end) {
        blanks = blanks || s[i] == ' ';
        ++i;
      }
      std::string_view text = s.substr(from, i - from);
      // Blanks inside a number are dropped, so "1. 5" reads as "1.5".
      if (blanks) {
        squeezed.clear();
        for (char c : text)
          if (c != ' ') squeezed += c;
        text = squeezed;
      }
      fn(text, false);
    }
    ++count;
    // The end character, or the end of the text, closes the list.
    if (i >= s.size() || s[i] == end) break;
    ++i;  // the delimiter
    // A trailing delimiter still yields a last, empty field, so "1,2," gives three fields.
    if (i >= s.size()) {
      fn(std::string_view(), false);
      ++count;
    }
    if (count >= kMaxValues) break;
  }
}

// Copies each field into an owned string, because the views ForEachField hands out do not outlive
// the callback.
std::vector<Field> SplitFields(std::string_view s, char delim, char end) {
  std::vector<Field> out;
  ForEachField(s, delim, end, [&](std::string_view text, bool string) { out.push_back({std::string(text), string}); });
  return out;
}

// Entity pointers and small counts: values beyond any file's reach read as 0.
int WholeOf(double v) { return std::isfinite(v) && std::fabs(v) <= 1e9 ? static_cast<int>(v) : 0; }

// Reads an integer field with blanks ignored. An empty or blank field, a non-number and anything
// beyond 1e9 read as 0, and the cast cuts off any fraction.
int FieldInt(std::string_view s) {
  // Fixed-format fields are at most eight columns: no allocation for them.
  char buf[72];
  // n counts every non-blank character, even past the buffer, so the check below can tell that the
  // buffer was too small.
  size_t n = 0;
  std::string longer;
  for (char c : s) {
    if (c == ' ') continue;
    if (n < sizeof buf) buf[n] = c;
    ++n;
  }
  if (n == 0) return 0;
  std::string_view digits(buf, std::min(n, sizeof buf));
  // A field too long for the buffer is copied whole to the heap instead.
  if (n > sizeof buf) {
    for (char c : s)
      if (c != ' ') longer += c;
    digits = longer;
  }
  const double v = Val(digits);
  if (!std::isfinite(v) || std::fabs(v) > 1e9) return 0;
  return static_cast<int>(v);
}

// Columns past the line's end give an empty view, and a line ending inside the range gives a
// shorter one.
std::string_view Column(std::string_view line, size_t from, size_t width) {
  if (from >= line.size()) return {};
  return line.substr(from, width);
}

// Holds all the state of one file's conversion. It writes elements into r_.elements and everything
// it reports into r_.report, and is meant for one run.
class IgesConverter {
 public:
  // Keeps references only: the options and the result must outlive the converter.
  IgesConverter(const IgesOptions& o, ImportResult& r) : o_(o), r_(r), rep_(r.report) {}

  void run(std::string_view text) {
    // The records view into text, so text must stay alive through the whole run.
    const std::vector<Record> records = split(text);
    std::string global;
    std::vector<const Record*> dLines;
    std::vector<const Record*> pLines;
    // The parameter lines by the entry their back pointer names, made only
    // when some entry's own pointer is damaged.
    std::map<int, std::vector<const Record*>> pByEntry;
    // The index is built on the first call to byEntry, keyed by columns 65 to 72 of each P line;
    // files whose pointers are intact never pay for it.
    bool indexed = false;
    auto byEntry = [&]() -> const std::map<int, std::vector<const Record*>>& {
      if (!indexed) {
        for (const Record* rec : pLines) pByEntry[FieldInt(Column(rec->text, 64, 8))].push_back(rec);
        indexed = true;
      }
      return pByEntry;
    };
    for (const Record& rec : records) {
      switch (rec.section) {
        // Only columns 1 to 72 of a global line are joined, so the section letter and the sequence
        // numbers never enter a field.
        case 'G': global += std::string(Column(rec.text, 0, 72)); break;
        case 'D': dLines.push_back(&rec); break;
        case 'P':
          pLines.push_back(&rec);
          break;
        default: break;
      }
    }
    readGlobal(global);
    // With an odd count the last entry lacks its second line; the loop below stops at i + 1 <
    // size, so that half entry is dropped.
    if (dLines.size() % 2 != 0) {
      rep_.warn(dLines.back()->line, BuiltinText(msg::EndOfFileUnexpected) + " (directory entry cut short)");
      rep_.unexpectedEnd = true;
    }
    // The directory takes the first half of the progress, the conversion the second.
    const size_t entryCount = dLines.size() / 2;
    for (size_t i = 0; i + 1 < dLines.size(); i += 2) {
      // The directory pass reports progress as i/2 out of 2 * entryCount.
      if (!goOn(i / 2, entryCount)) return;
      DirEntry d;
      const std::string_view a = dLines[i]->text, b = dLines[i + 1]->text;
      d.type = FieldInt(Column(a, 0, 8));
      d.paramPointer = FieldInt(Column(a, 8, 8));
      d.matrix = FieldInt(Column(a, 48, 8));
      // Columns 65 to 72 of the first D line hold the status number.
      StatusOf(Column(a, 64, 8), d.blank, d.subordinate, d.use);
      // From the second D line: colour in columns 17 to 24, parameter line count in 25 to 32 and
      // form in 33 to 40.
      const int lineCount = FieldInt(Column(b, 24, 8));
      d.colour = FieldInt(Column(b, 16, 8));
      d.form = FieldInt(Column(b, 32, 8));
      d.line = dLines[i]->line;
      // The directory number is the sequence number of the entry's first D line, counted on the
      // assumption that the D lines run in order from 1.
      const int de = static_cast<int>(i) + 1;
      // The entry's own pointer and line count find its parameters; the
      // back pointers of the parameter lines serve when those are damaged.
      if (d.paramPointer >= 1 && lineCount >= 1 && static_cast<size_t>(d.paramPointer) <= pLines.size()) {
        const size_t first = static_cast<size_t>(d.paramPointer) - 1;
        const size_t last = std::min(pLines.size(), first + static_cast<size_t>(lineCount));
        d.paramLine = pLines[first]->line;
        d.params.reserve((last - first) * 64);
        // Only columns 1 to 64 of each P line carry parameter data; the rest are the back pointer
        // and sequence number.
        for (size_t k = first; k < last; ++k) d.params += Column(pLines[k]->text, 0, 64);
      } else if (const auto p = byEntry().find(de); p != pByEntry.end()) {
        d.paramLine = p->second.front()->line;
        for (const Record* rec : p->second) d.params += Column(rec->text, 0, 64);
      }
      entries_[de] = std::move(d);
    }
    // Pieces of composite curves are drawn through their composite, the
    // model-space curves of trimming edges through their edge.
    std::set<int> pieces;
    for (const auto& [de, d] : entries_) {
      // Only 142 entries and 102 entries outside parameter space are scanned; values is called
      // without warnings, so problems are reported only when the entity is converted.
      if (d.type != 142 && (d.type != 102 || d.use == 5)) continue;
      std::vector<double> v;
      if (!values(d, v, false) || v.size() < 2) continue;
      // For a 142, v[3] is its parameter-space curve and v[4] its model-space curve. The model
      // curve is drawn only through its edge, and the parameter curve is never drawn.
      if (d.type == 142) {
        if (v.size() > 4) pieces.insert(WholeOf(v[4]));
        if (v.size() > 3) parametric_.insert(WholeOf(v[3]));
        continue;
      }
      // For a 102, v[1] is the piece count, clamped to 0 to 1e7, and the pointers start at v[2]; a
      // composite listing itself is not marked as its own piece.
      for (size_t k = 2; k < v.size() && k < 2 + static_cast<size_t>(std::max(0.0, std::min(v[1], 1e7))); ++k)
        if (WholeOf(v[k]) != de) pieces.insert(WholeOf(v[k]));
    }
    // Room for a few pieces per entry: a big file is not copied over and
    // over as the list grows, and pages not written cost nothing.
    r_.elements.reserve(std::min(o_.maxElements, entries_.size() * 16));
    size_t converted = 0;
    for (auto& [de, d] : entries_) {
      // Progress continues from entryCount, so the second pass fills the second half of the total.
      if (stopped_ || !goOn(entryCount + converted++, entryCount)) break;
      // A 124 draws nothing itself; it acts through the matrix field of the entries that name it.
      if (d.type == 124) {
        rep_.broughtIn("124 Matrix transform");
        continue;
      }
      // The skip reasons are checked in this order, and only the first that holds is reported. A
      // 142 is not a curve here, so it is never skipped as a piece.
      if (IsCurve(d.type) && (d.use == 5 || parametric_.count(de))) {
        rep_.leftOut(std::to_string(d.type) + " " + Name(d.type) + " (in a surface's parameter space)");
        continue;
      }
      if (IsCurve(d.type) && d.blank == 1) {
        rep_.leftOut(std::to_string(d.type) + " " + Name(d.type) + " (blanked)");
        continue;
      }
      if (IsCurve(d.type) && pieces.count(de)) {
        rep_.leftOut(std::to_string(d.type) + " " + Name(d.type) + " (drawn as part of another curve)");
        continue;
      }
      // Each top-level entity starts from the default placement at depth 0; only these calls
      // report under their type.
      entity(de, Placement{}, 0, true);
    }
  }

 private:
  // The caller's progress check, every few entries; false once it stopped
  // the reading.
  bool goOn(size_t done, size_t entryCount) {
    // Once aborted, every later call says stop without asking again.
    if (rep_.aborted) return false;
    // Only every kEntriesPerProgress-th step calls the callback, whose total is 2 * entryCount.
    if (!o_.progress || done % kEntriesPerProgress != 0) return true;
    // A false from the callback sets both aborted and stopped_, which ends the loops and makes add
    // refuse.
    if (o_.progress(done, 2 * entryCount)) return true;
    rep_.aborted = true;
    stopped_ = true;
    return false;
  }

  // In the eight-digit form the pairs are blank, subordinate and use. In the blank-separated form
  // the last four numbers are taken, so "0 0 5 0" gives use 5. Any other shape leaves the three
  // values untouched.
  static void StatusOf(std::string_view status, int& blank, int& subordinate, int& use) {
    // "00010001" as the standard writes it, or "0 0 1 1 0" with blanks from
    // older writers: the subordinate switch is the second of four numbers.
    std::vector<std::string> parts;
    std::string cur;
    for (char c : status) {
      if (c == ' ') {
        if (!cur.empty()) parts.push_back(cur);
        cur.clear();
      } else {
        cur += c;
      }
    }
    if (!cur.empty()) parts.push_back(cur);
    if (parts.size() == 1 && parts[0].size() == 8) {
      blank = FieldInt(parts[0].substr(0, 2));
      subordinate = FieldInt(parts[0].substr(2, 2));
      use = FieldInt(parts[0].substr(4, 2));
    } else if (parts.size() >= 4) {
      blank = FieldInt(parts[parts.size() - 4]);
      subordinate = FieldInt(parts[parts.size() - 3]);
      use = FieldInt(parts[parts.size() - 2]);
    }
  }

  // The types the top-level skip rules apply to; 116 points count, 142 does not.
  static bool IsCurve(int type) {
    return type == 100 || type == 102 || type == 104 || type == 106 || type == 110 || type == 116 || type == 126;
  }

  // Three names are fixed here; every other type takes IgesEntityName.
  static std::string Name(int type) {
    switch (type) {
      case 100: return "Circular arc";
      case 110: return "Line";
      case 116: return "Point";
      default: return IgesEntityName(type);
    }
  }

  std::vector<Record> split(std::string_view text) {
    // A UTF-8 byte order mark would shift every column, so it is dropped first.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<Record> out;
    // About one record per 81 characters: 80 columns plus a line break.
    out.reserve(text.size() / 81 + 1);
    // A file without any line break is cut into 80-character records.
    const bool noBreaks = text.find_first_of("\r\n") == std::string_view::npos;
    size_t start = 0;
    int line = 1;
    auto push = [&](std::string_view t) {
      // Column 73 must exist to give the section. A shorter line with text is warned about and a
      // blank one dropped silently; both still advance the line count, so reported lines match the
      // file.
      if (t.size() >= 73) {
        out.push_back({t, t[72], line});
      } else if (!t.empty() && t.find_first_not_of(' ') != std::string_view::npos) {
        rep_.warn(line, "record shorter than 73 columns is left out");
      }
      ++line;
    };
    if (noBreaks) {
      for (size_t i = 0; i < text.size(); i += 80) push(text.substr(i, 80));
      return out;
    }
    // The loop runs to i == size so a last line without a break is still pushed.
    for (size_t i = 0; i <= text.size(); ++i) {
      if (i < text.size() && text[i] != '\n' && text[i] != '\r') continue;
      // After a trailing break no empty record is pushed.
      if (i == text.size() && start == i) break;
      push(text.substr(start, i - start));
      // CR LF counts as one break, and a lone CR or LF also ends a line.
      if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
    return out;
  }

  // The defaults are ',' and ';'. The parameter delimiter comes from a leading "1Hx". The record
  // delimiter is field 2 when that field is a one-character string, found by a first split with no
  // end character. For "1H,,1H;,..." that gives ',' and ';'.
  void readGlobal(const std::string& g) {
    if (g.empty()) return;
    char delim = ',', end = ';';
    if (g.size() >= 3 && g[0] == '1' && (g[1] == 'H' || g[1] == 'h')) delim = g[2];
    const std::vector<Field> probe = SplitFields(g, delim, '\0');
    if (probe.size() > 1 && probe[1].string && probe[1].text.size() == 1) end = probe[1].text[0];
    const std::vector<Field> f = SplitFields(g, delim, end);
    // These two delimiters serve every parameter text read later.
    delim_ = delim;
    end_ = end;
    static const char* const kUnits[] = {"", "inches", "millimetres", "(unit named in the file)", "feet",
                                         "miles", "metres", "kilometres", "mils", "microns", "centimetres",
                                         "microinches"};
    // Field 14 is the unit flag, mapped for 1 to 11; flag 3 takes the unit name from field 15.
    if (f.size() > 13) {
      const int u = FieldInt(f[13].text);
      if (u >= 1 && u <= 11) rep_.units = kUnits[u];
      if (u == 3 && f.size() > 14) rep_.units = f[14].text;
    }
  }

  // The numbers of an entity's parameters; value 1 is the first after the type.
  bool values(const DirEntry& d, std::vector<double>& v, bool warn = true) {
    // With warn false the call is silent; the first pass uses this.
    v.clear();
    if (d.params.empty()) {
      if (!warn) return false;
      rep_.warn(d.line, "entity " + std::to_string(d.type) + " has no parameter data");
      return false;
    }
    // A parameter text without its end character is still read, but the report notes an unexpected
    // end.
    if (warn && d.params.find(end_) == std::string::npos) {
      rep_.warn(d.paramLine, BuiltinText(msg::EndOfFileUnexpected) + " (parameters of entity " +
                                 std::to_string(d.type) + " have no end)");
      rep_.unexpectedEnd = true;
    }
    v.reserve(d.params.size() / 8 + 4);  // a number and its delimiter take at least two characters; most take ten
    ForEachField(d.params, delim_, end_, [&](std::string_view text, bool string) {
      double x = 0;
      // String fields read as 0. ReadPlainDecimal is tried before Val, and a non-finite result
      // becomes 0.
      if (!string && !ReadPlainDecimal(text, x)) x = Val(text);
      v.push_back(std::isfinite(x) ? x : 0);
    });
    return true;
  }

  // Gives the default placement when transforms are switched off or no matrix is named.
  Placement matrixOf(int de, int depth) {
    if (!o_.transform || de <= 0) return {};
    const auto it = entries_.find(de);
    if (it == entries_.end() || it->second.type != 124) {
      rep_.warn(0, "transformation matrix " + std::to_string(de) + " is missing; not applied");
      return {};
    }
    // The depth limit ends chains that loop back through other 124 entries.
    if (depth > kMaxNesting) {
      rep_.warn(it->second.line, "transformation matrices refer to each other in a loop");
      return {};
    }
    std::vector<double> v;
    Placement m;
    // v[1] to v[12] fill the 3 by 4 matrix row by row, rotation then translation per row; with
    // fewer values m stays default-constructed.
    if (values(it->second, v) && v.size() >= 13) {
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) m.m[i][j] = v[static_cast<size_t>(1 + i * 4 + j)];
    }
    // A 124 may name its own matrix, and that one is composed through after; a direct
    // self-reference is skipped, and longer loops end at the depth limit.
    if (it->second.matrix > 0 && it->second.matrix != de) m = matrixOf(it->second.matrix, depth + 1).after(m);
    return m;
  }

  // Draws entity `de` inside `outer` (the placement of the composite curves
  // around it). Returns false when nothing could be made of it.
  // "110 Line" and the like, made once per type.
  const std::string& reportKey(int type) {
    // The map keeps its nodes in place, so the returned reference stays valid while more keys are
    // added.
    auto it = keys_.find(type);
    if (it == keys_.end()) it = keys_.emplace(type, std::to_string(type) + " " + Name(type)).first;
    return it->second;
  }

  // Converts entity de; top says whether this call comes from run and so reports the outcome under
  // the entity's type, while nested calls only return whether they converted.
  bool entity(int de, const Placement& outer, int depth, bool top) {
    const auto it = entries_.find(de);
    if (it == entries_.end()) {
      rep_.warn(0, "reference to missing entity " + std::to_string(de));
      return false;
    }
    const DirEntry& d = it->second;
    // The entity's own matrix is composed into the placement passed in.
    const Placement place = outer.after(matrixOf(d.matrix, 0));
    std::vector<double> v;
    // Snapshots that tell afterwards whether this entity added elements or dropped zero-length
    // lines.
    const size_t before = made_;
    const int zeroBefore = rep_.zeroLengthLines;
    bool converted = true;
    switch (d.type) {
      case 110: converted = values(d, v) && line(d, v, place); break;
      case 100: converted = values(d, v) && arc(d, v, place); break;
      case 116: converted = values(d, v) && point(d, v, place); break;
      case 104: converted = values(d, v) && conic(d, v, place); break;
      case 106: converted = values(d, v) && copious(d, v, place); break;
      case 126: converted = values(d, v) && spline(d, v, place); break;
      case 102: converted = values(d, v) && composite(d, v, place, depth); break;
      case 142: converted = values(d, v) && curveOnSurface(d, v, place, depth); break;
      default: converted = false; break;
    }
    if (!top) return converted;
    const std::string& key = reportKey(d.type);
    if (!converted) {
      ++rep_.notConverted[d.type];
      rep_.leftOut(key);
    } else if (made_ > before) {
      rep_.broughtIn(key);
    } else if (rep_.zeroLengthLines == zeroBefore && !stopped_) {
      rep_.leftOut(key + " (nothing to draw)");
    }
    return converted;
  }

  // Once stopped, every add fails silently. At the limit, stopped_ is set, so the warning appears
  // only once.
  bool add(ImportedElement e) {
    if (stopped_) return false;
    if (r_.elements.size() >= o_.maxElements) {
      rep_.warn(0, BuiltinText(msg::MaxGeometryItems) + ": the rest of the file is left out");
      rep_.elementLimit = true;
      stopped_ = true;
      return false;
    }
    // x[1] to x[6] must be finite and within kCoordinateLimit; x[0] is unused.
    for (int i = 1; i <= 6; ++i) {
      if (!std::isfinite(e.el.x[static_cast<size_t>(i)]) || std::fabs(e.el.x[static_cast<size_t>(i)]) > kCoordinateLimit) {
        rep_.warn(e.sourceLine, "coordinate out of range; the element is left out");
        return false;
      }
    }
    switch (e.el.type) {
      case et::Point: ++rep_.elements.points; break;
      case et::Line: ++rep_.elements.lines; break;
      case et::Arc: ++rep_.elements.arcs; break;
      default: break;
    }
    r_.elements.push_back(std::move(e));
    ++made_;
    return true;
  }

  // Every new element goes on the current layer and colour and remembers its source line.
  ImportedElement base(int type, int line) {
    ImportedElement e;
    e.el.type = static_cast<int16_t>(type);
    e.el.layer = kCurrentLayer;
    e.el.colour = kCurrentColour;
    e.sourceLine = line;
    return e;
  }

  // A negative layerColour keeps the current layer and colour; otherwise it sets both.
  void addLine(Point3 a, Point3 b, int srcLine, int16_t layerColour = -1) {
    if (a.x == b.x && a.y == b.y && a.z == b.z) {  // exact: as the DXF reader
      ++rep_.zeroLengthLines;
      return;
    }
    ImportedElement e = base(et::Line, srcLine);
    if (layerColour >= 0) e.el.layer = e.el.colour = layerColour;
    // Line layout: start in x[1..3], end in x[4..6].
    e.el.x = {0, a.x, a.y, a.z, b.x, b.y, b.z};
    add(std::move(e));
  }

  void addPoint(Point3 p, int srcLine) {
    ImportedElement e = base(et::Point, srcLine);
    e.el.x = {0, p.x, p.y, p.z, 0, 0, 0};
    add(std::move(e));
  }

  void addPieces(const std::vector<CurvePiece>& ps, int srcLine) {
    for (const CurvePiece& p : ps) {
      if (!p.arc) {
        addLine(p.a, p.b, srcLine);
        continue;
      }
      // A radius that is zero, negative or not a number is skipped without a warning.
      if (!(p.radius > 0)) continue;
      ImportedElement e = base(et::Arc, srcLine);
      double s = p.start, en = p.end;
      NormaliseArc(s, en);
      // Arc layout: centre in x[1..3], radius in x[4], start and end angles in x[5] and x[6].
      e.el.x = {0, p.centre.x, p.centre.y, p.centre.z, p.radius, s, en};
      add(std::move(e));
    }
  }

  // Requires v[n] to exist, that is n + 1 values counting the type at v[0]; line asks for 6, so
  // v[1] to v[6] are its two points.
  bool need(const DirEntry& d, const std::vector<double>& v, size_t n) {
    if (v.size() > n) return true;
    rep_.warn(d.paramLine, "entity " + std::to_string(d.type) + " has too few parameters");
    return false;
  }

  bool line(const DirEntry& d, const std::vector<double>& v, const Placement& place) {
    if (!need(d, v, 6)) return false;
    // Rays and unbounded lines have no end to draw, so their two defining points are used with a
    // warning.
    if (d.form == 1 || d.form == 2)
      rep_.warn(d.paramLine, d.form == 1 ? "a ray (line form 1) is drawn as its defining segment"
                                         : "an unbounded line (line form 2) is drawn as its defining segment");
    addLine(place.apply({v[1], v[2], v[3]}), place.apply({v[4], v[5], v[6]}), d.paramLine);
    return true;
  }

  bool point(const DirEntry& d, const std::vector<double>& v, const Placement& place) {
    if (!need(d, v, 3)) return false;
    addPoint(place.apply({v[1], v[2], v[3]}), d.paramLine);
    return true;
  }

  // Circular arc: v[1] is the plane's z, v[2..3] the centre, v[4..5] the start and v[6..7] the
  // end. The radius comes from the start point alone.
  bool arc(const DirEntry& d, const std::vector<double>& v, const Placement& place) {
    if (!need(d, v, 7)) return false;
    const double z = v[1], cx = v[2], cy = v[3];
    const double r = std::hypot(v[4] - cx, v[5] - cy);
    // A bad radius still returns true, so run reports it as nothing to draw rather than not
    // converted; a radius over maximumRad is counted too.
    if (!(r > 0) || r > o_.maximumRad) {
      rep_.warn(d.paramLine, r > 0 ? BuiltinText(msg::RadiusAboveMaximum) : "arc of zero radius is left out");
      if (r > 0) ++rep_.radiusAboveMaximum;
      return true;
    }
    double s = std::atan2(v[5] - cy, v[4] - cx) * kDeg;
    double e = std::atan2(v[7] - cy, v[6] - cx) * kDeg;
    // Start and end equal exactly mean a full circle, drawn from 0 to 360.
    const bool full = v[4] == v[6] && v[5] == v[7];  // exact: the standard's full circle
    NormaliseArc(s, e);
    if (full) {
      s = 0;
      e = 360;
    }
    // Removes atan2 rounding, so 89.9999999999 becomes 90.
    snapWhole(s);
    snapWhole(e);
    // An ellipse with equal axes in the xy plane at z, then placed and fitted to the chordal
    // deviation.
    const EllipticArc a{{cx, cy, z}, {r, 0, 0}, {0, r, 0}, s, e};
    std::vector<CurvePiece> ps;
    FitEllipticArc(a.placed(place), o_.chordalDeviation, ps);
    addPieces(ps, d.paramLine);
    return true;
  }

  static void snapWhole(double& a) {
    const double r = std::round(a);
    if (std::fabs(a - r) < 1e-9) a = r;
  }

  // Only Ax² + Cy² + F = 0 is taken, with B, D and E negligible against the largest of |A|, |C|
  // and |F|. For example, A = 0.25, C = 1 and F = -1 give semi-axes a = 2 and b = 1.
  bool conic(const DirEntry& d, const std::vector<double>& v, const Placement& place) {
    if (!need(d, v, 11)) return false;
    const double A = v[1], B = v[2], C = v[3], D = v[4], E = v[5], F = v[6], z = v[7];
    const double scale = std::max({std::fabs(A), std::fabs(C), std::fabs(F)});
    const bool standard = std::fabs(B) <= 1e-12 * scale && std::fabs(D) <= 1e-12 * scale &&
                          std::fabs(E) <= 1e-12 * scale;
    if (!standard || !(A * C > 0) || !(-F / A > 0) || !(-F / C > 0)) {
      rep_.warn(d.paramLine, "conic arc that is not an ellipse in standard position is not converted");
      return false;
    }
    const double a = std::sqrt(-F / A), b = std::sqrt(-F / C);
    // Start and end are turned into parametric angles by dividing by the semi-axes.
    double t0 = std::atan2(v[9] / b, v[8] / a) * kDeg;
    double t1 = std::atan2(v[11] / b, v[10] / a) * kDeg;
    const bool full = v[8] == v[10] && v[9] == v[11];  // exact: closed ellipse
    // The arc runs counter-clockwise, so an end at or before the start goes round once more.
    if (t1 <= t0) t1 += 360;
    if (full) t1 = t0 + 360;
    const EllipticArc e{{0, 0, z}, {a, 0, 0}, {0, b, 0}, t0, t1};
    std::vector<CurvePiece> ps;
    FitEllipticArc(e.placed(place), o_.chordalDeviation, ps);
    addPieces(ps, d.paramLine);
    return true;
  }

  // v[1] is the layout flag: 1 is xy pairs sharing the z in v[3], 2 is xyz triples, and 3 is xyz
  // plus a vector, of which only the point is used. v[2] is the point count.
  bool copious(const DirEntry& d, const std::vector<double>& v, const Placement& place) {
    if (!need(d, v, 2)) return false;
    const int ip = WholeOf(v[1]);
    const double n = v[2];
    const size_t stride = ip == 1 ? 2 : ip == 2 ? 3 : ip == 3 ? 6 : 0;
    const size_t first = ip == 1 ? 4 : 3;
    // Rejects a bad flag, a negative count, or a last point starting past the values; min keeps
    // the product from overflowing.
    if (stride == 0 || !(n >= 0) || first + stride * static_cast<size_t>(std::min(n, 1e9)) > v.size() + stride - 1) {
      rep_.warn(d.paramLine, "copious data with a bad layout or count is not converted");
      return false;
    }
    const size_t count = static_cast<size_t>(n);
    // Catches a last point that is only partly present; with flag 2 and two points, v[3] to v[8]
    // must exist.
    if (first + stride * count > v.size()) {
      rep_.warn(d.paramLine, "copious data has fewer points than it says");
      return false;
    }
    std::vector<Point3> pts;
    for (size_t i = 0; i < count; ++i) {
      const size_t k = first + stride * i;
      pts.push_back(place.apply({v[k], v[k + 1], ip == 1 ? v[3] : v[k + 2]}));
    }
    // Forms 1 to 3 become points and forms 11 to 13 an open chain of lines; form 63 is closed with
    // a last line once it has three or more points.
    if (d.form >= 1 && d.form <= 3) {
      for (const Point3& p : pts) addPoint(p, d.paramLine);
      return true;
    }
    if ((d.form >= 11 && d.form <= 13) || d.form == 63) {
      for (size_t i = 1; i < pts.size(); ++i) addLine(pts[i - 1], pts[i], d.paramLine);
      if (d.form == 63 && pts.size() > 2) addLine(pts.back(), pts.front(), d.paramLine);
      return true;
    }
    rep_.warn(d.paramLine, "copious data form " + std::to_string(d.form) + " is not converted");
    return false;
  }

  bool spline(const DirEntry& d, const std::vector<double>& v, const Placement& place) {
    if (!need(d, v, 6)) return false;
    // v[1] is the upper index K and v[2] the degree M; v[3] to v[6] are the property flags, of
    // which v[5] = 1 marks a polynomial curve.
    const double kd = v[1], md = v[2];
    if (!(kd >= 1 && kd <= 1e6 && md >= 1 && md <= kMaxNurbsDegree)) {
      rep_.warn(d.paramLine, "B-spline with upper index " + NumberText(kd) + " and degree " + NumberText(md) +
                                 " is not converted");
      return false;
    }
    const size_t K = static_cast<size_t>(kd), M = static_cast<size_t>(md);
    // Knots start at v[7]: K + M + 2 of them, then K + 1 weights and K + 1 xyz control points. K =
    // 3 and M = 3 put the weights at 15 and the control points at 19, needing 31 values.
    const size_t knots0 = 7, nKnots = K + M + 2, weights0 = knots0 + nKnots, ctrl0 = weights0 + K + 1;
    if (ctrl0 + 3 * (K + 1) > v.size()) {
      rep_.warn(d.paramLine, "B-spline has fewer parameters than its counts need");
      return false;
    }
    Nurbs n;
    n.degree = static_cast<int>(M);
    n.knots.assign(v.begin() + static_cast<long>(knots0), v.begin() + static_cast<long>(weights0));
    n.weights.assign(v.begin() + static_cast<long>(weights0), v.begin() + static_cast<long>(ctrl0));
    for (size_t i = 0; i <= K; ++i) n.ctrl.push_back({v[ctrl0 + 3 * i], v[ctrl0 + 3 * i + 1], v[ctrl0 + 3 * i + 2]});
    // This option places the control points itself and skips the fit.
    if (o_.splines == IgesOptions::Splines::ThroughControlPoints) return controlPointSpline(d, n, place);
    // The control points are placed before the check and the fit, so the fitted pieces are already
    // in model space.
    for (Point3& p : n.ctrl) p = place.apply(p);
    if (v[5] == 1) n.weights.clear();  // polynomial: the weights do not matter
    // An empty text from CheckNurbs means the curve can be fitted.
    const std::string why = CheckNurbs(n);
    if (!why.empty()) {
      rep_.warn(d.paramLine, "B-spline is not converted: " + why);
      return false;
    }
    std::vector<CurvePiece> ps;
    FitNurbs(n, o_.chordalDeviation, ps);
    addPieces(ps, d.paramLine);
    return true;
  }

  // A line for two degree-1 control points, on layer and colour 1. An arc for three degree-2
  // points at z = 0, on layer and colour 2. Otherwise, including a circle over maximumRad or
  // collinear points, each control point becomes a point and is counted.
  bool controlPointSpline(const DirEntry& d, const Nurbs& n, const Placement& place) {
    std::vector<Point3> p;
    for (const Point3& c : n.ctrl) p.push_back(place.apply(c));
    if (n.degree == 1 && p.size() == 2) {
      addLine(p[0], p[1], d.paramLine, 1);
      return true;
    }
    if (n.degree == 2 && p.size() == 3 && p[0].z == 0 && p[1].z == 0 && p[2].z == 0) {
      // The arc on the circle through the three control points.
      const double ax = p[0].x, ay = p[0].y;
      // The centre is solved relative to the first point. For (0,0), (1,1) and (2,0), den = -4
      // gives a centre of (1,0) and radius 1.
      const double bx = p[1].x - ax, by = p[1].y - ay, cx = p[2].x - ax, cy = p[2].y - ay;
      const double den = 2 * (bx * cy - by * cx);
      if (den != 0) {  // exact: collinear points make no arc
        const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
        const double ux = (cy * b2 - by * c2) / den, uy = (bx * c2 - cx * b2) / den;
        const double r = std::hypot(ux, uy);
        if (r <= o_.maximumRad) {
          const double ox = ax + ux, oy = ay + uy;
          // The arc's angles come from the first and third points only.
          double s = std::atan2(ay - oy, ax - ox) * kDeg, e = std::atan2(p[2].y - oy, p[2].x - ox) * kDeg;
          NormaliseArc(s, e);
          ImportedElement el = base(et::Arc, d.paramLine);
          el.el.layer = el.el.colour = 2;
          el.el.x = {0, ox, oy, 0, r, s, e};
          add(std::move(el));
          return true;
        }
      }
    }
    for (const Point3& c : p) addPoint(c, d.paramLine);
    rep_.splinePointsCreated += static_cast<int>(p.size());
    return true;
  }

  // A trimming edge: its model-space curve is the outline a wire can cut.
  bool curveOnSurface(const DirEntry& d, const std::vector<double>& v, const Placement& place, int depth) {
    if (!need(d, v, 4)) return false;
    const int model = WholeOf(v[4]);
    if (model <= 0) {
      rep_.warn(d.paramLine, "curve on a surface without its model-space curve is not converted");
      return false;
    }
    if (depth >= kMaxNesting) return false;
    return entity(model, place, depth + 1, false);
  }

  bool composite(const DirEntry& d, const std::vector<double>& v, const Placement& place, int depth) {
    if (!need(d, v, 1)) return false;
    if (depth >= kMaxNesting) {
      rep_.warn(d.paramLine, "composite curves nested too deep (or in a loop); the inner ones are left out");
      return false;
    }
    const double count = v[1];
    // v[1] pieces start at v[2], so 2 + count must not exceed the number of values.
    if (!(count >= 0) || 2 + count > static_cast<double>(v.size()) + 0.5) {
      rep_.warn(d.paramLine, "composite curve lists more pieces than it holds");
      return false;
    }
    // path_ holds the composites on the current chain; meeting one again means a loop.
    if (std::find(path_.begin(), path_.end(), d.line) != path_.end()) {
      rep_.warn(d.paramLine, "composite curve contains itself; left out there");
      return false;
    }
    path_.push_back(d.line);
    bool any = false;
    // The piece loop stops as soon as the element limit or an abort sets stopped_.
    for (size_t i = 0; i < static_cast<size_t>(count) && !stopped_; ++i) {
      const int de = WholeOf(v[2 + i]);
      // entity runs before the ||, so every piece is drawn even after one has converted; the
      // composite counts as converted if any piece does.
      any = entity(de, place, depth + 1, false) || any;
    }
    path_.pop_back();
    return any;
  }

  const IgesOptions& o_;
  ImportResult& r_;
  ImportReport& rep_;
  // Ordered by directory number, so conversion follows the file's directory order.
  std::map<int, DirEntry> entries_;
  std::map<int, std::string> keys_;  // report keys by entity type
  char delim_ = ',', end_ = ';';
  // Directory lines of the composite curves being drawn, innermost last.
  std::vector<int> path_;
  std::set<int> parametric_;  // curves in a surface's parameter space  // composite curves being drawn, by directory line
  // Elements added so far; entity compares it before and after to tell whether anything was drawn.
  size_t made_ = 0;
  // Set by an abort or the element limit; add refuses from then on and both passes stop.
  bool stopped_ = false;
};

}  // namespace

// Empty text gives a report with one warning and no elements; otherwise one converter run fills
// the result.
ImportResult ReadIges(std::string_view text, const IgesOptions& options) {
  ImportResult result;
  result.report.format = "IGES";
  if (text.empty()) {
    result.report.warn(0, "the file is empty");
    return result;
  }
  IgesConverter c(options, result);
  c.run(text);
  return result;
}

}  // namespace zk
