#pragma once
// What varies between wire machines' NC programs, read from a dialect file:
// an INI file whose section [Post] holds every key below. A machine is added
// by copying a shipped file into the user's dialect folder and changing it;
// the file's name (without ".ini") is the dialect's name.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class MessageTable;
struct Environment;

inline constexpr std::string_view kDialectSection = "Post";
inline constexpr std::string_view kDialectExtension = ".ini";
// The dialect used when none is named.
inline constexpr std::string_view kDefaultDialectName = "iso";

struct NcNumberStyle {
  int decimals = 4;
  bool trailingZeros = false;  // "1.5000" rather than "1.5"
  bool leadingZero = true;     // "0.5" rather than ".5"
};

struct PostDialect {
  std::string name;
  std::string description;

  // Blocks written before and after the program, one text a block;
  // "{program}" stands for the program number with programDigits digits.
  std::vector<std::string> programStart;
  std::vector<std::string> programEnd;
  int programDigits = 4;
  std::string lineEnding = "\r\n";
  int maxLineLength = 0;  // 0: no limit

  bool blockNumbers = true;
  int blockNumberStart = 10;
  int blockNumberStep = 10;

  bool incremental = false;  // X, Y (and U, V) as increments: G91
  bool setPosition = true;   // a G92 at the home point of the first operation

  enum class ArcForm { CentreOffsets, Radius };
  ArcForm arcForm = ArcForm::CentreOffsets;
  bool absoluteCentre = false;  // I, J as the centre itself, not from the arc's start
  bool splitFullCircles = false;

  NcNumberStyle numbers;

  std::string compLeft = "G41", compRight = "G42", compOff = "G40";
  std::string compRegisterWord = "D";
  int compRegisterDigits = 2;
  // G41/G42 and G40 in a block of their own before the move, rather than in it.
  bool compOwnBlock = false;
  // G41/G42 never on a rapid: the first cutting move turns them on, so the
  // wire is threaded where the program says.
  bool compOnCut = false;
  // The register word G41/G42 name when the control offsets the path as
  // drawn (its value the whole offset, listed at the program's start).
  std::string controlRegisterWord = "D";

  enum class TaperForm { GCodes, TWord };
  TaperForm taperForm = TaperForm::GCodes;
  std::string taperLeft = "G51", taperRight = "G52", taperOff = "G50", taperAngleWord = "A";
  std::string taperWord = "T";

  std::string stopWord = "M00";
  std::string wireThread = "M60", wireCut = "M50";
  bool threadAtStart = true, cutAtEnd = true, cutAtStop = false;

  std::string feedWord = "F";
  std::string registerWord;  // the generator register's word; empty: a comment
  int registerDigits = 3;

  bool uvRelative = false;   // U, V as the upper guide's offset from X, Y
  bool guideLevels = false;  // Z and W words on four-axis moves

  bool pointCycleBlocks = false;  // G81 blocks; otherwise the points as comments
  bool contourMarkers = true;     // contour start and end as comments
  bool zChangeComments = false;   // Z changes as comments; otherwise ignored
  bool semicolonComments = false; // "; text" rather than "(text)"
  bool infoComments = true;       // operation, wire, index, last-feed comments
};

struct DialectError {
  enum class Problem { MissingKey, InvalidValue };
  Problem problem = Problem::MissingKey;
  std::string dialect;
  std::string key;
};

struct DialectRead {
  std::optional<PostDialect> dialect;
  std::optional<DialectError> error;
};

// Reads a dialect from the text of its file; every key must be present and
// well formed, so that a copied file that lost a line is named, not guessed.
DialectRead ReadDialect(std::string_view iniText, std::string_view name);
std::string DialectErrorText(const MessageTable& texts, const DialectError& e);

// The keys of a dialect file, in the order the shipped files give them.
const std::vector<std::string_view>& DialectKeys();

struct DialectFile {
  std::string name;
  std::string path;
};
// The dialect files of the folders, the first folder's before the later ones'
// (a user's copy hides a shipped file of the same name), the default dialect
// first and the rest by name. Missing folders are skipped.
std::vector<DialectFile> FindDialectFiles(const std::vector<std::string>& folders);

// Where dialect files are looked for, the user's own first: "posts" beside
// the per-user store, "data/posts" in the program folder and above the
// executable's folder, then `shipped` (the folder the build knows; may be empty).
std::vector<std::string> DialectFolders(const Environment& env, const std::string& shipped);

// Reads the dialect of that name from the folders. `found` tells whether a
// file of that name was there at all.
DialectRead LoadDialect(const std::vector<std::string>& folders, std::string_view name, bool* found = nullptr);

}  // namespace zk
