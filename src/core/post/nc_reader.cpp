/*
 * Replays NC text block by block into moves, drilling-cycle points, block numbers, M codes, taper
 * angles and the program number. ReadNcProgram splits the text into lines and feeds them in order
 * to one Replay. The Replay's modal state (position, motion code, absolute or incremental, cycle,
 * taper, compensation and its register, and the U/V words) carries from block to block. Each block
 * is first cut into letter-value words; the codes change the state, and a block carrying X, Y, U
 * or V adds a move or a cycle point. The first failing block stops reading.
 */
#include "post/nc_reader.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "base/message_table.h"
#include "base/msg_ids.h"
#include "post/post_dialect.h"

namespace zk {

namespace {

// CR, LF and CRLF each count as one break, so line numbers match the text. A final break adds no
// empty line, but an empty line between two breaks is kept.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t i = 0;
  while (i < text.size()) {
    const size_t begin = i;
    while (i < text.size() && text[i] != '\r' && text[i] != '\n') ++i;
    lines.push_back(text.substr(begin, i - begin));
    if (i < text.size() && text[i] == '\r') ++i;
    if (i < text.size() && text[i] == '\n') ++i;
  }
  return lines;
}

// G and M codes and block numbers beyond these are no program of ours.
constexpr double kLargestCode = 9999;
constexpr double kLargestBlockNumber = 1e15;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

struct Word {
  char letter = 0;
  double value = 0;
  std::string text;
};

// The block's words with its comments taken out; nothing when it is not
// a block of letters and numbers.
std::optional<std::vector<Word>> Words(std::string_view line) {
  // A word is a letter, optional spaces, an optional sign, then digits and points. A letter with
  // no digit, a character that is no letter, or an unclosed parenthesis makes the whole block
  // unreadable, and a semicolon ends the block.
  std::vector<Word> words;
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t') { ++i; continue; }
    if (c == ';') break;
    if (c == '(') {
      const size_t close = line.find(')', i);
      if (close == std::string_view::npos) return std::nullopt;
      i = close + 1;
      continue;
    }
    const char letter = Upper(c);
    if (letter < 'A' || letter > 'Z') return std::nullopt;
    ++i;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const size_t begin = i;
    if (i < line.size() && (line[i] == '-' || line[i] == '+')) ++i;
    size_t digits = 0;
    while (i < line.size() && (IsDigit(line[i]) || line[i] == '.')) {
      digits += IsDigit(line[i]) ? 1 : 0;
      ++i;
    }
    if (digits == 0) return std::nullopt;
    Word w;
    w.letter = letter;
    w.text = std::string(line.substr(begin, i - begin));
    // strtod reads the longest number at the front of the text, so a second point ends the value.
    w.value = std::strtod(w.text.c_str(), nullptr);
    words.push_back(std::move(w));
  }
  return words;
}

// The centre of an arc of radius |r| from a to b: a positive radius is the
// shorter way round, a negative one the longer.
std::optional<Point2> CentreFromRadius(Point2 a, Point2 b, double r, bool ccw) {
  const double dx = b.x - a.x, dy = b.y - a.y, d = std::hypot(dx, dy);
  if (d == 0 || r == 0) return std::nullopt;
  // A radius shorter than half the chord is clamped to it, which puts the centre at the chord's
  // middle. Example: a (0,0), b (2,0), r √2, counter-clockwise gives d 2, h 1, side 1 and centre
  // (1,1).
  const double half = d / 2, h = std::sqrt(std::max(0.0, r * r - half * half));
  // Left of the chord for a short counter-clockwise arc.
  const double side = (ccw ? 1 : -1) * (r > 0 ? 1 : -1);
  return Point2{a.x + dx / 2 - side * h * dy / d, a.y + dy / 2 + side * h * dx / d};
}

// Holds the control's modal state between blocks. Call block once per line in program order, then
// call take once, since take moves the result out.
class Replay {
 public:
  explicit Replay(const NcReadOptions& o) : o_(o), at_(o.start) {}

  // Returns nothing for a block that was replayed or skipped, and an error with its line number
  // otherwise.
  std::optional<NcReadError> block(std::string_view line, int lineNo) {
    const size_t first = line.find_first_not_of(" \t");
    // Blank lines and % lines make nothing, but they still count as lines.
    if (first == std::string_view::npos || line[first] == '%') return std::nullopt;
    const std::optional<std::vector<Word>> words = Words(line);
    if (!words) return NcReadError{NcReadError::Problem::Unreadable, lineNo};
    std::map<char, double> v;
    bool setPosition = false;
    // Words act in the order they are written, so "G91 G90" leaves the block absolute.
    for (const Word& w : *words) {
      if (w.letter == 'G') {
        const double g = w.value;
        // Only whole G codes from 0 to 9999 are looked up; G4.5 or G-1 is reported as unsupported.
        if (g != std::floor(g) || g < 0 || g > kLargestCode) return NcReadError{NcReadError::Problem::UnsupportedCode, lineNo};
        switch (static_cast<int>(g)) {
          // A motion code ends a drilling cycle, as on the machine.
          case 0: motion_ = NcMove::Kind::Rapid; cycle_ = false; break;
          case 1: motion_ = NcMove::Kind::Feed; cycle_ = false; break;
          case 2: motion_ = NcMove::Kind::ArcCw; cycle_ = false; break;
          case 3: motion_ = NcMove::Kind::ArcCcw; cycle_ = false; break;
          case 40: case 41: case 42:
            comp_ = static_cast<int>(g);
            // G40 also drops the register, so a later G41 with no register word carries -1.
            if (comp_ == 40) compRegister_ = -1;
            break;
          case 50: taper_ = 0; break;
          case 51: taper_ = 1; break;
          case 52: taper_ = -1; break;
          case 80: cycle_ = false; break;
          case 81: cycle_ = true; break;
          case 90: incremental_ = false; break;
          case 91: incremental_ = true; break;
          case 92: setPosition = true; break;
          default: return NcReadError{NcReadError::Problem::UnsupportedCode, lineNo};
        }
        // G51 and G52 mark the block, and its angle (A times the sign) is recorded once the whole
        // block is read. G50 records 0 at once.
        if (g >= 50 && g <= 52 && g != 50) taperBlock_ = true;
        if (g == 50) out_.taperAngles.push_back(0);
      } else if (w.letter == 'M') {
        if (!(std::fabs(w.value) <= kLargestCode)) return NcReadError{NcReadError::Problem::UnsupportedCode, lineNo};
        out_.mCodes.push_back(static_cast<int>(w.value));
      } else if (w.letter == 'N') {
        if (!(std::fabs(w.value) <= kLargestBlockNumber)) return NcReadError{NcReadError::Problem::Unreadable, lineNo};
        out_.blockNumbers.push_back(std::llround(w.value));
      } else if (w.letter == 'O') {
        out_.programNumber = w.text;
      } else if (o_.registerWords.find(w.letter) != std::string::npos && w.value >= 0 && w.value <= kLargestCode) {
        compRegister_ = std::llround(w.value);
      } else if (w.letter == 'T') {
        out_.taperAngles.push_back(w.value);
      } else {
        v[w.letter] = w.value;
      }
    }
    if (taperBlock_) {
      out_.taperAngles.push_back(taper_ * (v.count('A') ? v['A'] : 0));
      taperBlock_ = false;
    }
    const bool xy = v.count('X') || v.count('Y'), uv = v.count('U') || v.count('V');
    // G92 sets the position from X and Y as given, even in G91, and makes no move.
    if (setPosition) {
      if (v.count('X')) at_.x = v['X'];
      if (v.count('Y')) at_.y = v['Y'];
      return std::nullopt;
    }
    // A block of codes alone changes the modal state but adds no move.
    if (!xy && !uv) return std::nullopt;
    Point2 to = at_;
    if (v.count('X')) to.x = incremental_ ? at_.x + v['X'] : v['X'];
    if (v.count('Y')) to.y = incremental_ ? at_.y + v['Y'] : v['Y'];
    // U and V are modal: an axis not given keeps its last word, and in G91 each word adds to it.
    if (v.count('U')) uvWord_.x = incremental_ ? uvWord_.x + v['U'] : v['U'];
    if (v.count('V')) uvWord_.y = incremental_ ? uvWord_.y + v['V'] : v['V'];
    // In a G81 cycle each positioned block is a hole. Its point is kept and the position moves
    // there, but no move is recorded.
    if (cycle_) {
      out_.cyclePoints.push_back(to);
      at_ = to;
      return std::nullopt;
    }
    NcMove m;
    m.kind = motion_;
    m.from = at_;
    m.to = to;
    m.fourAxis = uv;
    // Relative U/V are offsets added to the new X/Y, so X10 U1 puts the upper guide at 11.
    // Absolute mode takes the words as they stand.
    m.uvTo = o_.uvRelative ? Point2{to.x + uvWord_.x, to.y + uvWord_.y} : uvWord_;
    m.line = lineNo;
    m.comp = comp_;
    m.compRegister = compRegister_;
    if (m.kind == NcMove::Kind::ArcCw || m.kind == NcMove::Kind::ArcCcw) {
      const bool ccw = m.kind == NcMove::Kind::ArcCcw;
      if (v.count('I') || v.count('J')) {
        const Point2 ij{v.count('I') ? v['I'] : 0, v.count('J') ? v['J'] : 0};
        // Relative I/J are measured from the arc's start, and a missing one counts as 0.
        m.centre = o_.absoluteCentre ? ij : Point2{at_.x + ij.x, at_.y + ij.y};
      } else if (v.count('R')) {
        const std::optional<Point2> c = CentreFromRadius(at_, to, v['R'], ccw);
        // An R of 0, or an end equal to the start, gives no centre.
        if (!c) return NcReadError{NcReadError::Problem::ArcWithoutCentre, lineNo};
        m.centre = *c;
      } else {
        return NcReadError{NcReadError::Problem::ArcWithoutCentre, lineNo};
      }
    }
    out_.moves.push_back(m);
    at_ = to;
    return std::nullopt;
  }

  NcProgramRead take() { return std::move(out_); }

 private:
  // This is held by reference, so the options must outlive the Replay.
  const NcReadOptions& o_;
  NcProgramRead out_;
  Point2 at_;
  Point2 uvWord_;
  NcMove::Kind motion_ = NcMove::Kind::Rapid;
  bool incremental_ = false;
  bool cycle_ = false;
  int taper_ = 0;
  bool taperBlock_ = false;
  int comp_ = 40;
  long long compRegister_ = -1;
};

}  // namespace

NcReadOptions NcReadOptionsFor(const PostDialect& d) {
  NcReadOptions o;
  o.absoluteCentre = d.absoluteCentre;
  o.uvRelative = d.uvRelative;
  // The letters of both dialect words name a register when reading back; an empty word adds none.
  o.registerWords = d.compRegisterWord + d.controlRegisterWord;
  return o;
}

NcReadResult ReadNcProgram(std::string_view text, const NcReadOptions& options) {
  NcReadResult result;
  Replay replay(options);
  const std::vector<std::string_view> lines = Lines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    // Each block overwrites the error, and the loop stops at the first one, so only that error or
    // nothing remains.
    result.error = replay.block(lines[i], static_cast<int>(i) + 1);
    if (result.error) break;
  }
  result.program = replay.take();
  return result;
}

std::string NcReadErrorText(const MessageTable& texts, const NcReadError& e) {
  int id = msg::NcBlockUnreadable;
  if (e.problem == NcReadError::Problem::UnsupportedCode) id = msg::NcUnsupportedCode;
  if (e.problem == NcReadError::Problem::ArcWithoutCentre) id = msg::NcArcWithoutCentre;
  // The three texts are joined with nothing added between them.
  return texts(msg::NcLineWord) + std::to_string(e.line) + texts(id);
}

}  // namespace zk
