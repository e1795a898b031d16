// zelkora-cli text "TEXT" -o OUT.geo: text in a machining font written as a
// drawing, along a line or around the top or bottom of a circle.

#include <cstdio>

#include "base/environment.h"
#include "cli_command.h"
#include "cli_support.h"
#include "ops/append.h"
#include "text/machining_fonts.h"
#include "text/text_layout.h"

namespace zk::cli {
namespace {

// "X,Y" or "X,Y,R": each part a whole number argument.
bool ParseList(const std::string& text, size_t count, std::vector<double>& out) {
  // Clears out first, so that v, which is shared by --at and --circle, keeps no values from an
  // earlier call.
  out.clear();
  size_t pos = 0;
  while (true) {
    const size_t comma = text.find(',', pos);
    double v = 0;
    // Each piece between commas goes through ParseNumberArg. The last piece runs to the end of the
    // text.
    if (!ParseNumberArg(text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos), v)) return false;
    out.push_back(v);
    if (comma == std::string::npos) break;
    pos = comma + 1;
  }
  // The number of parts must match exactly, so "3,4,5" fails where 2 parts are expected.
  return out.size() == count;
}

int Run(const std::vector<std::string>& args) {
  std::string text, out, font = "Text";
  bool haveText = false, top = false, bottom = false, circle = false;
  TextRequest r;
  std::vector<double> v;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Computed before value() moves i. After value() runs, args[i] is the option's value, which
    // the error messages quote.
    const bool hasValue = i + 1 < args.size();
    const auto value = [&]() -> const std::string& { return args[++i]; };
    // An option that needs a value but comes last fails its hasValue test and falls through to the
    // "unknown option or missing value" branch; "--height" as the final word is one example.
    if ((a == "-o" || a == "--out") && hasValue) {
      out = value();
    } else if (a == "--font" && hasValue) {
      font = value();
    } else if (a == "--height" && hasValue) {
      if (!ParseNumberArg(value(), r.height)) return Fail(kUsage, "--height takes a number, not '" + args[i] + "'");
    } else if (a == "--spacing" && hasValue) {
      if (!ParseNumberArg(value(), r.spacingPercent))
        return Fail(kUsage, "--spacing takes a percentage of the height, not '" + args[i] + "'");
    } else if (a == "--at" && hasValue) {
      if (!ParseList(value(), 2, v)) return Fail(kUsage, "--at takes X,Y, not '" + args[i] + "'");
      r.at = {v[0], v[1]};
    } else if (a == "--circle" && hasValue) {
      if (!ParseList(value(), 3, v)) return Fail(kUsage, "--circle takes CX,CY,R, not '" + args[i] + "'");
      r.centre = {v[0], v[1]};
      r.radius = v[2];
      circle = true;
    } else if (a == "--top") {
      top = true;
    } else if (a == "--bottom") {
      bottom = true;
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      return Fail(kUsage, "unknown option or missing value '" + a + "' (see zelkora-cli text --help)");
    } else if (!haveText) {
      text = a;
      haveText = true;
    } else {
      return Fail(kUsage, "text takes one TEXT (quote it when it has blanks)");
    }
  }
  if (!haveText) return Fail(kUsage, "text needs the TEXT to place (see zelkora-cli text --help)");
  if (out.empty()) return Fail(kUsage, "text needs -o OUT.geo");
  const std::string ext = LowerExtension(out);
  if (ext != ".geo" && ext != ".zkr") return Fail(kUsage, "OUT must end in .geo or .zkr");
  // Written as !(x > 0) so that a NaN fails along with zero and negative heights.
  if (!(r.height > 0)) return Fail(kUsage, "the height must be greater than 0");
  // Checks the --top, --bottom and --circle combinations: either none of them is given, or
  // --circle is given with exactly one of --top and --bottom.
  if (top && bottom) return Fail(kUsage, "--top and --bottom exclude each other");
  if ((top || bottom) && !circle) return Fail(kUsage, "--top and --bottom need --circle CX,CY,R");
  if (circle && !top && !bottom) return Fail(kUsage, "--circle needs --top or --bottom");
  if (circle && !(r.radius > 0)) return Fail(kUsage, "the circle's radius must be greater than 0");
  // Without --circle, the text is laid along a line starting at r.at.
  r.mode = top ? TextPlacement::CircleTop : bottom ? TextPlacement::CircleBottom : TextPlacement::Line;
  r.text = text;

  // The name is checked before any folder is searched.
  if (!IsFontName(font)) return Fail(kUsage, "'" + font + "' is no font name: one folder name, no / or ..");
  const Environment env = Environment::FromProcess();
  // The font roots are built from the start-program folder, the executable's folder and the
  // shipped fonts folder. An empty result from FindFontFolder means no root has that font.
  const std::vector<std::string> roots = FontRoots(StartProgramFolder(env), env.executableFolder, ShippedFontsFolder());
  const std::string folder = FindFontFolder(roots, font);
  if (folder.empty()) return Fail(kBadInput, "no font folder '" + font + "' (looked in the program folder and data/fonts)");

  // TEXT can name a text file, which is resolved against the current folder. The missing flag
  // reports when that file is absent.
  const TextSource source = ReadTextSource(text, env.currentFolder);
  if (source.missing) return Fail(kBadInput, "cannot read '" + source.docPath + "': no such file");

  CliSession s;
  MachiningFont machiningFont(folder);
  const TextLayout layout = LayOutRequest(machiningFont, r, source);
  // Missing characters are only reported through the host and do not stop the command.
  ReportMissingCharacters(s.host, s.texts, layout.missing);
  // Computes in signed 64-bit, so the element count is compared against the free room without
  // unsigned wrap-around. With capacity 1000, count 0 and 1200 elements, the command fails before
  // anything is placed.
  if (static_cast<int64_t>(layout.elements.size()) > s.store.capacity() - s.store.count)
    return Fail(kBadInput, "the text needs " + std::to_string(layout.elements.size()) +
                               " elements, more than a drawing holds");
  AppendContext ctx;
  ctx.colour = 7;
  ctx.layer = 0;
  PlaceTextElements(s.store, ctx, layout);

  // Two yes answers are queued before the write, so any questions the host is asked during it are
  // answered without a user.
  s.host.queueAnswer(mb::AnsYes);
  s.host.queueAnswer(mb::AnsYes);
  GeometryFileFlags flags;
  GeometryWriteOptions opts;
  opts.quiet = true;
  const GeometryWriteResult w = WriteGeometryFile(s.store, s.state, flags, out, opts);
  if (!w.written) {
    // The reason given is the last message the host recorded, or "not written" when there is none.
    const std::string why = s.host.messages.empty() ? "not written" : s.host.messages.back().text;
    return Fail(kBadInput, "cannot write '" + out + "': " + why);
  }
  // Reports the characters laid out and the element count that the writer reports as written.
  std::printf("%s: %zu characters, %d elements\n", out.c_str(), layout.characters.size(), w.linesWritten);
  return kOk;
}

ZK_CLI_COMMAND({"text", "write text in a machining font as a drawing",
                "usage: zelkora-cli text TEXT -o OUT.geo [--font NAME] [--height H]\n"
                "                        [--spacing PERCENT] [--at X,Y]\n"
                "                        [--circle CX,CY,R --top|--bottom]\n\n"
                "Lays TEXT out in the characters of a machining font and writes the drawing\n"
                "(.geo or .zkr). Each character's drawing is scaled to the height H (default\n"
                "10) and followed by a gap of PERCENT of H (default 20); a blank advances by\n"
                "the width of the character before it plus that gap. A TEXT ending in .DOC\n"
                "names a text file (relative to the current folder) whose lines are laid out\n"
                "one below the other, 1.5 H apart.\n"
                "--font NAME   the font folder: TEXT (default), ROMAN, SOLID or another,\n"
                "              looked for under the program folder, then in data/fonts;\n"
                "              names are found exactly, then ignoring case\n"
                "--at X,Y      start of the baseline (default 0,0)\n"
                "--circle CX,CY,R --top     around the top of the circle, baselines on it\n"
                "--circle CX,CY,R --bottom  around the bottom, baselines H outside it\n"
                "A character the font has no file for is reported (File [c] not found) and\n"
                "left as a gap. Exit status: 0 success, 1 missing font, text file or\n"
                "unwritable output, 2 wrong usage.\n",
                &Run});

}  // namespace
}  // namespace zk::cli
