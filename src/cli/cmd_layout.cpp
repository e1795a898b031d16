// zelkora-cli layout IN.pst -o OUT.pst: the toolpath repeated on a grid of
// positions or turned round the origin, as Auto Layout does.

#include <cstdio>

#include "base/number_text.h"
#include "cli_command.h"
#include "files/file_system.h"
#include "toolpath/auto_layout.h"

namespace zk::cli {

namespace {

// Enough copies for any plate; more would only fill the disk.
constexpr int kMostRepeats = 1000;

// "A,B": two numbers.
bool ParsePair(const std::string& text, double& a, double& b) {
  // Splits at the first comma and parses each half with Val. The pair is accepted only when both
  // halves are non-empty and fully consumed. "1.5,2" passes, while "1,2,3" fails because "2,3" is
  // not fully consumed, and ",2" fails because its first half is empty.
  const size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  size_t usedA = 0, usedB = 0;
  const std::string first = text.substr(0, comma), second = text.substr(comma + 1);
  a = Val(first, &usedA);
  b = Val(second, &usedB);
  return usedA > 0 && usedA == first.size() && usedB > 0 && usedB == second.size();
}

// Parses the options into a LayoutGrid, lays out the whole input file with LayOutToolpath, and
// writes the result to OUT, either replacing it or, with --append, after its current text.
int Run(const std::vector<std::string>& args) {
  std::string in, out;
  LayoutGrid g;
  bool append = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--append") {
      append = true;
    } else if (a == "--columns") {
      // --columns clears g.horizontal, so copies are laid out columns first.
      g.horizontal = false;
    } else if (a == "-o" || a == "--step" || a == "--offset" || a == "--repeat" || a == "--angle") {
      // Every value option consumes the next argument. A value option that comes last fails with
      // kUsage rather than reading past the end.
      if (i + 1 >= args.size()) return Fail(kUsage, a + " needs a value (see zelkora-cli layout --help)");
      const std::string& v = args[++i];
      if (a == "-o") {
        out = v;
      } else if (a == "--angle") {
        size_t used = 0;
        g.angle = Val(v, &used);
        // used == 0 means no number was read, and used < size means text trails the number. For
        // example, "30deg" is refused.
        if (used == 0 || used != v.size()) return Fail(kUsage, "--angle takes degrees, found '" + v + "'");
      } else {
        double x = 0, y = 0;
        if (!ParsePair(v, x, y)) return Fail(kUsage, a + " takes two numbers X,Y, found '" + v + "'");
        if (a == "--step") {
          g.dx = x;
          g.dy = y;
        } else if (a == "--offset") {
          g.ox = x;
          g.oy = y;
        } else {
          // Each count must be a whole number from 1 to kMostRepeats. "2.5,3" fails the cast
          // comparison, and "0,4" fails the lower bound.
          if (x < 1 || y < 1 || x > kMostRepeats || y > kMostRepeats || x != static_cast<int>(x) ||
              y != static_cast<int>(y))
            return Fail(kUsage, "--repeat takes whole numbers NX,NY from 1 to " + std::to_string(kMostRepeats));
          g.nx = static_cast<int>(x);
          g.ny = static_cast<int>(y);
        }
      }
    } else if (a.rfind("-", 0) == 0) {
      return Fail(kUsage, "unknown option '" + a + "' (see zelkora-cli layout --help)");
    } else if (in.empty()) {
      in = a;
    } else {
      return Fail(kUsage, "layout takes one toolpath file (see zelkora-cli layout --help)");
    }
  }
  if (in.empty() || out.empty()) return Fail(kUsage, "layout needs IN.pst and -o OUT.pst (see zelkora-cli layout --help)");
  // The two names are compared as plain strings, so two different spellings of the same file pass
  // this check.
  if (in == out) return Fail(kUsage, "Filenames Must be different");

  std::string bytes;
  if (const FsError e = ReadWholeFile(in, bytes)) return Fail(kBadInput, "cannot read '" + in + "': " + e.description);
  const LayoutResult r = LayOutToolpath(bytes, g);
  if (r.problem) {
    // Each problem maps to a message, all with kBadInput. Empty and Stopped share one message.
    switch (*r.problem) {
      case LayoutProblem::TooLong: return Fail(kBadInput, "'" + in + "': Maximum number of elements exceeded");
      case LayoutProblem::Damaged: return Fail(kBadInput, "'" + in + "' is not a toolpath file");
      case LayoutProblem::Empty:
      case LayoutProblem::Stopped: return Fail(kBadInput, "'" + in + "' holds nothing to lay out");
    }
  }
  std::string text;
  // When OUT does not exist, text stays empty, so --append then behaves like a plain write.
  if (append && FileExists(out)) {
    if (const FsError e = ReadWholeFile(out, text)) return Fail(kBadInput, "cannot read '" + out + "': " + e.description);
  }
  text += r.text;
  // The whole text is written at once, including the old contents when appending, so OUT is either
  // fully replaced or left as it was.
  if (const FsError e = WriteFileAtomically(out, text)) return Fail(kBadInput, "cannot write '" + out + "': " + e.description);
  std::printf("%s: %d passes, %d copies laid out\n", out.c_str(), r.passes, r.copies);
  return kOk;
}

ZK_CLI_COMMAND({"layout", "repeat a toolpath on a grid or round the origin",
                "usage: zelkora-cli layout IN.pst -o OUT.pst [OPTIONS]\n\n"
                "Lays the toolpath IN out as Auto Layout does: cut into passes (operations\n"
                "with the same settings), each pass repeated at every position before the\n"
                "next, so all rough cuts come before the skims. OUT is replaced, or added to\n"
                "with --append.\n\n"
                "options (defaults in brackets):\n"
                "  --repeat NX,NY   copies per row and rows; with --angle, NY turned copies [1,1]\n"
                "  --step DX,DY     distance between copies [0,0]\n"
                "  --offset OX,OY   shift of the first copy [0,0]\n"
                "  --angle A        turn each copy A degrees further round the origin; the\n"
                "                   first is already turned once [0]\n"
                "  --columns        columns first instead of rows\n"
                "  --append         add to OUT instead of replacing it\n\n"
                "Exit status: 0 written, 1 unreadable, empty or too long input (more than\n"
                "16000 lines) or an unwritable OUT, 2 wrong usage.\n",
                &Run});

}  // namespace
}  // namespace zk::cli
