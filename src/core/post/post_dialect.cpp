/*
 * Reads a post dialect from INI text, finds dialect files in a list of folders, and loads one of
 * them by name. ReadDialect asks a KeyReader for every key in a fixed order. The reader keeps the
 * first missing or invalid key and ignores all later reads, so the result carries either a whole
 * dialect or that one error. FindDialectFiles lists files by extension, with earlier folders
 * hiding later files of the same name and the default dialect sorted first. DialectFolders gives
 * the folders in that order of precedence, and LoadDialect joins the two.
 */
#include "post/post_dialect.h"

#include <algorithm>
#include <filesystem>

#include "base/environment.h"
#include "base/ini_text.h"
#include "base/message_table.h"
#include "base/msg_ids.h"
#include "base/paths.h"
#include "files/file_system.h"

namespace zk {

namespace {

// A word a dialect writes goes into a block as it is: it must not hold what
// would start a comment or a new line.
bool PlainWord(std::string_view s) {
  // Tab, CR and LF are among the control characters below 32, so no written word can break a block
  // or open a comment.
  return std::none_of(s.begin(), s.end(), [](char c) {
    return c == '(' || c == ')' || c == ';' || c == '\r' || c == '\n' || static_cast<unsigned char>(c) < 32;
  });
}

std::optional<int> WholeNumber(std::string_view s, int low, int high) {
  // At most 9 digits keeps the value below the largest int. Signs, spaces and an empty text are
  // rejected.
  if (s.empty() || s.size() > 9) return std::nullopt;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v < low || v > high) return std::nullopt;
  return v;
}

std::vector<std::string> Blocks(std::string_view s) {
  std::vector<std::string> out;
  size_t begin = 0;
  // The final piece is read when bar reaches the end. Pieces are trimmed and empty ones dropped,
  // so "G90 | | M30" gives two blocks and "" gives none.
  while (begin <= s.size()) {
    const size_t bar = std::min(s.find('|', begin), s.size());
    const std::string_view b = ini::Trim(s.substr(begin, bar - begin));
    if (!b.empty()) out.emplace_back(b);
    begin = bar + 1;
  }
  return out;
}

// Reads the keys one by one; the first fault stops it and is kept.
class KeyReader {
 public:
  KeyReader(std::string_view text, std::string_view name) : text_(text), name_(name) {}

  std::optional<std::string> value(std::string_view key) {
    // After a fault every read returns nothing and leaves its output untouched, so the reported
    // key is the first bad one in call order.
    if (error_) return std::nullopt;
    std::optional<std::string> v = ini::Find(text_, kDialectSection, key);
    if (!v) fail(DialectError::Problem::MissingKey, key);
    return v;
  }
  void text(std::string_view key, std::string& out) {
    if (auto v = value(key)) out = *v;
  }
  void word(std::string_view key, std::string& out, bool mayBeEmpty) {
    auto v = value(key);
    if (!v) return;
    if (!PlainWord(*v) || (!mayBeEmpty && v->empty())) return fail(DialectError::Problem::InvalidValue, key);
    out = *v;
  }
  void flag(std::string_view key, bool& out) {
    int v = 0;
    number(key, v, 0, 1);
    // Only 1 gives true; a missing or invalid key leaves v at 0 and also records the fault.
    out = v == 1;
  }
  void number(std::string_view key, int& out, int low, int high) {
    auto v = value(key);
    if (!v) return;
    const std::optional<int> n = WholeNumber(*v, low, high);
    if (!n) return fail(DialectError::Problem::InvalidValue, key);
    out = *n;
  }
  // One of two spellings (compared without case): false for the first.
  void choice(std::string_view key, std::string_view first, std::string_view second, bool& out) {
    auto v = value(key);
    if (!v) return;
    if (ini::EqualNoCase(*v, first)) out = false;
    else if (ini::EqualNoCase(*v, second)) out = true;
    else fail(DialectError::Problem::InvalidValue, key);
  }
  void blocks(std::string_view key, std::vector<std::string>& out) {
    auto v = value(key);
    if (!v) return;
    out = Blocks(*v);
    for (const std::string& b : out)
      if (!PlainWord(b)) return fail(DialectError::Problem::InvalidValue, key);
  }
  void fail(DialectError::Problem p, std::string_view key) {
    // Later faults are dropped, so a check placed after its key never replaces an earlier error.
    if (!error_) error_ = DialectError{p, std::string(name_), std::string(key)};
  }
  const std::optional<DialectError>& error() const { return error_; }

 private:
  std::string_view text_;
  std::string_view name_;
  std::optional<DialectError> error_;
};

}  // namespace

const std::vector<std::string_view>& DialectKeys() {
  static const std::vector<std::string_view> keys = {
      "Description",   "ProgramStart",     "ProgramEnd",       "ProgramDigits",      "LineEnding",
      "MaxLineLength", "BlockNumbers",     "BlockNumberStart", "BlockNumberStep",    "Positioning",
      "SetPosition",   "ArcOutput",        "ArcCentre",        "SplitFullCircles",   "Decimals",
      "TrailingZeros", "LeadingZero",      "CompLeft",         "CompRight",          "CompOff",
      "CompRegister",  "CompRegisterDigits", "CompPlacement", "ControlRegister", "TaperStyle",     "TaperLeft",          "TaperRight",
      "TaperOff",      "TaperAngle",       "TaperWord",        "StopWord",           "WireThread",
      "WireCut",       "ThreadAtStart",    "CutAtEnd",         "CutAtStop",          "FeedWord",
      "RegisterWord",  "RegisterDigits",   "UVMode",           "GuideLevels",        "PointCycles",
      "ContourMarkers", "ZChanges",        "Comments",         "InfoComments"};
  return keys;
}

DialectRead ReadDialect(std::string_view iniText, std::string_view name) {
  PostDialect d;
  d.name = std::string(name);
  // The order of the calls below decides which bad key is reported when several are wrong.
  KeyReader r(iniText, name);
  r.text("Description", d.description);
  r.blocks("ProgramStart", d.programStart);
  r.blocks("ProgramEnd", d.programEnd);
  r.number("ProgramDigits", d.programDigits, 0, 9);
  bool lf = false;
  r.choice("LineEnding", "CRLF", "LF", lf);
  d.lineEnding = lf ? "\n" : "\r\n";
  r.number("MaxLineLength", d.maxLineLength, 0, 100000);
  // A limit this short cannot hold one move block.
  if (d.maxLineLength > 0 && d.maxLineLength < 32) r.fail(DialectError::Problem::InvalidValue, "MaxLineLength");
  r.flag("BlockNumbers", d.blockNumbers);
  r.number("BlockNumberStart", d.blockNumberStart, 0, 99999999);
  r.number("BlockNumberStep", d.blockNumberStep, 1, 100000);
  r.choice("Positioning", "absolute", "incremental", d.incremental);
  r.flag("SetPosition", d.setPosition);
  bool radius = false;
  r.choice("ArcOutput", "IJ", "R", radius);
  d.arcForm = radius ? PostDialect::ArcForm::Radius : PostDialect::ArcForm::CentreOffsets;
  r.choice("ArcCentre", "relative", "absolute", d.absoluteCentre);
  r.flag("SplitFullCircles", d.splitFullCircles);
  // A full circle has no radius form: its end is its start.
  if (radius && !d.splitFullCircles) r.fail(DialectError::Problem::InvalidValue, "SplitFullCircles");
  // Fewer decimals would move the wire by more than the path allows.
  r.number("Decimals", d.numbers.decimals, 4, 8);
  r.flag("TrailingZeros", d.numbers.trailingZeros);
  r.flag("LeadingZero", d.numbers.leadingZero);
  r.word("CompLeft", d.compLeft, false);
  r.word("CompRight", d.compRight, false);
  r.word("CompOff", d.compOff, false);
  r.word("CompRegister", d.compRegisterWord, true);
  r.number("CompRegisterDigits", d.compRegisterDigits, 0, 6);
  std::string placement;
  r.text("CompPlacement", placement);
  // CompPlacement is read as free text. "move" leaves both flags untouched, and any other value is
  // a fault, unless a fault was already recorded.
  if (ini::EqualNoCase(placement, "block")) d.compOwnBlock = true;
  else if (ini::EqualNoCase(placement, "cut")) d.compOnCut = true;
  else if (!r.error() && !ini::EqualNoCase(placement, "move")) r.fail(DialectError::Problem::InvalidValue, "CompPlacement");
  // A control offsetting the contour must be told which register holds it.
  r.word("ControlRegister", d.controlRegisterWord, false);
  bool tword = false;
  r.choice("TaperStyle", "G", "T", tword);
  d.taperForm = tword ? PostDialect::TaperForm::TWord : PostDialect::TaperForm::GCodes;
  r.word("TaperLeft", d.taperLeft, false);
  r.word("TaperRight", d.taperRight, false);
  r.word("TaperOff", d.taperOff, false);
  r.word("TaperAngle", d.taperAngleWord, false);
  r.word("TaperWord", d.taperWord, false);
  r.word("StopWord", d.stopWord, false);
  r.word("WireThread", d.wireThread, true);
  r.word("WireCut", d.wireCut, true);
  r.flag("ThreadAtStart", d.threadAtStart);
  r.flag("CutAtEnd", d.cutAtEnd);
  r.flag("CutAtStop", d.cutAtStop);
  r.word("FeedWord", d.feedWord, true);
  r.word("RegisterWord", d.registerWord, true);
  r.number("RegisterDigits", d.registerDigits, 0, 6);
  r.choice("UVMode", "absolute", "relative", d.uvRelative);
  r.flag("GuideLevels", d.guideLevels);
  r.choice("PointCycles", "comment", "cycle", d.pointCycleBlocks);
  bool noMarkers = false;
  r.choice("ContourMarkers", "comment", "none", noMarkers);
  d.contourMarkers = !noMarkers;
  r.choice("ZChanges", "ignore", "comment", d.zChangeComments);
  r.choice("Comments", "paren", "semicolon", d.semicolonComments);
  r.flag("InfoComments", d.infoComments);
  DialectRead out;
  // The caller gets either a dialect or an error, never both; partial values read before a fault
  // are thrown away.
  if (r.error()) out.error = r.error();
  else out.dialect = std::move(d);
  return out;
}

std::string DialectErrorText(const MessageTable& texts, const DialectError& e) {
  // The texts, the dialect name and the key are joined with nothing added between them.
  return texts(msg::PostDialectWord) + e.dialect +
         texts(e.problem == DialectError::Problem::MissingKey ? msg::PostKeyMissing : msg::PostKeyInvalid) + e.key;
}

std::vector<DialectFile> FindDialectFiles(const std::vector<std::string>& folders) {
  namespace fs = std::filesystem;
  std::vector<DialectFile> found;
  for (const std::string& folder : folders) {
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) continue;
    std::vector<DialectFile> here;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      const std::string file = entry.path().filename().string();
      // A name longer than the extension is needed, so a file named only by the extension is
      // skipped. The extension is compared without case.
      if (file.size() <= kDialectExtension.size() || !entry.is_regular_file(ec)) continue;
      const std::string_view ext = std::string_view(file).substr(file.size() - kDialectExtension.size());
      if (!ini::EqualNoCase(ext, kDialectExtension)) continue;
      std::string name = file.substr(0, file.size() - kDialectExtension.size());
      // Only names from earlier folders are checked, which lets a file in a folder earlier in the
      // list hide a file of the same name in any later folder.
      const bool known = std::any_of(found.begin(), found.end(), [&](const DialectFile& f) { return ini::EqualNoCase(f.name, name); });
      if (!known) here.push_back({std::move(name), entry.path().string()});
    }
    found.insert(found.end(), here.begin(), here.end());
  }
  // The default dialect comes first whatever its case. The others sort by plain character order,
  // so "Zeta" comes before "alpha".
  std::sort(found.begin(), found.end(), [](const DialectFile& a, const DialectFile& b) {
    const bool aDefault = ini::EqualNoCase(a.name, kDefaultDialectName), bDefault = ini::EqualNoCase(b.name, kDefaultDialectName);
    if (aDefault != bDefault) return aDefault;
    return a.name < b.name;
  });
  return found;
}

std::vector<std::string> DialectFolders(const Environment& env, const std::string& shipped) {
  // The order of this list is the order of precedence in FindDialectFiles: the registry's folder
  // first, then the start folder, the executable's data folder and the shipped folder.
  std::vector<std::string> folders = {JoinPath(FolderOf(RegistryFilePath(env)), "posts"),
                                      JoinPath(StartProgramFolder(env), "data/posts")};
  if (!env.executableFolder.empty()) folders.push_back(JoinPath(env.executableFolder, "../data/posts"));
  if (!shipped.empty()) folders.push_back(shipped);
  return folders;
}

DialectRead LoadDialect(const std::vector<std::string>& folders, std::string_view name, bool* found) {
  // found reports that a file of that name exists, even when reading it fails. With no match, an
  // empty DialectRead is returned, with neither a dialect nor an error.
  if (found) *found = false;
  for (const DialectFile& f : FindDialectFiles(folders)) {
    if (!ini::EqualNoCase(f.name, name)) continue;
    if (found) *found = true;
    std::string text;
    ReadWholeFile(f.path, text);
    return ReadDialect(text, f.name);
  }
  return {};
}

}  // namespace zk
