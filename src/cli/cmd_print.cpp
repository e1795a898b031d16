// zelkora-cli print DRAWING -o OUT.pdf: the printed sheet of a drawing as a
// PDF, composed as the window's Print composes it, for batch use.

#include <QGuiApplication>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "base/paths.h"
#include "cli_command.h"
#include "cli_support.h"
#include "exchange/backplot.h"
#include "exchange/backplot_draw.h"
#include "files/file_system.h"
#include "print_sheet.h"
#include "view/view.h"

namespace zk::cli {
namespace {

// Compares the last four characters case-insensitively, so "sheet.PDF" passes. Names shorter than
// four characters fail.
bool EndsWithPdf(const std::string& s) {
  if (s.size() < 4) return false;
  std::string tail = s.substr(s.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".pdf";
}

// Gives the local date as YYYY-MM-DD for the title block when --date is absent.
std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
  return buf;
}

// Matches the name case-insensitively. An unknown name returns false and leaves paper unchanged.
bool ParsePaper(const std::string& v, QPageSize::PageSizeId& paper) {
  std::string low = v;
  for (char& c : low) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (low == "a4") paper = QPageSize::A4;
  else if (low == "a3") paper = QPageSize::A3;
  else if (low == "letter") paper = QPageSize::Letter;
  else return false;
  return true;
}

// The fonts of the title block need a GUI application; a batch run has no
// screen, so it gets the off-screen platform unless one is chosen.
std::unique_ptr<QGuiApplication> EnsureGuiApplication() {
  // Returns nullptr when an application already exists, so the caller owns nothing and the
  // existing one is used. The platform variable is set only when it is unset, so a platform chosen
  // by the user wins. argc and argv are static because QGuiApplication keeps references to them
  // for its whole life.
  if (QGuiApplication::instance()) return nullptr;
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "zelkora-cli";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

int Run(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  std::string out, toolpath, date;
  PrintScale scale = PrintScale::Fit;
  zkprint::SheetOptions sheet;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The value is consumed once; the separate if statements then route it to whichever option was
    // named.
    if (a == "-o" || a == "--scale" || a == "--toolpath" || a == "--paper" || a == "--date") {
      if (i + 1 >= args.size()) return Fail(kUsage, a + " needs a value (see zelkora-cli print --help)");
      const std::string& v = args[++i];
      if (a == "-o") out = v;
      if (a == "--toolpath") toolpath = v;
      if (a == "--date") date = v;
      if (a == "--scale") {
        if (v == "1" || v == "1:1") scale = PrintScale::OneToOne;
        else if (v == "fit") scale = PrintScale::Fit;
        else return Fail(kUsage, "--scale takes 1 or fit");
      }
      if (a == "--paper" && !ParsePaper(v, sheet.paper)) return Fail(kUsage, "--paper takes A4, A3 or letter");
    } else if (a == "--landscape") {
      sheet.landscape = true;
    } else if (a.rfind("--", 0) == 0) {
      return Fail(kUsage, "unknown option '" + a + "' (see zelkora-cli print --help)");
    } else {
      files.push_back(a);
    }
  }
  if (files.size() != 1) return Fail(kUsage, "print takes one DRAWING (see zelkora-cli print --help)");
  if (out.empty()) return Fail(kUsage, "print needs -o OUT.pdf");
  if (!EndsWithPdf(out)) return Fail(kUsage, "OUT must end in .pdf");

  CliSession s;
  std::string error;
  if (!LoadAnyDrawing(s, files[0], error)) return Fail(kBadInput, error);

  std::vector<BackplotMove> moves;
  PrintRequest request;
  if (!toolpath.empty()) {
    std::string bytes;
    FsError err;
    // When the file is missing, err may be empty, so the message falls back to "no such file"; a
    // failed read reports its own description.
    if (!FileExists(toolpath, &err) || (err = ReadWholeFile(toolpath, bytes)))
      return Fail(kBadInput, "cannot read '" + toolpath + "': " + (err ? err.description : "no such file"));
    const ToolpathReadResult read = ReadToolpathRecords(bytes);
    if (read.error) return Fail(kBadInput, "'" + toolpath + "': " + ToolpathReadErrorText(s.texts, *read.error));
    BackplotOptions options;
    options.notPostOut = true;
    Backplot replay(read, toolpath, options, s.host, s.texts);
    // Replays the whole toolpath once and collects every move. The drawing lambda captures moves
    // by reference, so moves must stay alive until WritePdf has run, which it does within this
    // function.
    RunBackplotToEnd(replay, [&](const BackplotMove& m) { moves.push_back(m); });
    const BackplotExtents& e = replay.totals().extents;
    // Only a non-empty extent (min not above max on both axes) becomes the toolpath box. An empty
    // replay leaves request.toolpathBox unset.
    if (e.minX <= e.maxX && e.minY <= e.maxY) request.toolpathBox = {e.minX, e.maxX, e.minY, e.maxY};
    request.drawToolpath = [&moves](Renderer& r) {
      for (const BackplotMove& m : moves) DrawBackplotMove(r, m);
    };
  }

  // The application is created only after loading and replay, and kept until Run returns, so it
  // outlives WritePdf, which needs it for the title-block fonts.
  const std::unique_ptr<QGuiApplication> gui = EnsureGuiApplication();
  Display display(s.store, s.host, s.texts);
  // Copies the drawing's layer colours into the display palette so the page uses the drawing's own
  // colours.
  for (size_t i = 0; i < display.palette.layerColour.size(); ++i)
    display.palette.layerColour[i] = s.state.layers.colours[i];
  request.scale = scale;
  request.drawingName = FileTitleOf(files[0]);
  request.date = date.empty() ? Today() : date;
  PrintedPage page;
  if (!zkprint::WritePdf(out, sheet, display, request, s.texts, error, &page))
    return Fail(kBadInput, "cannot write '" + out + "': " + error);
  // page.clipped adds a note when the drawing did not fit the sheet, which can happen at --scale
  // 1.
  std::printf("%s: scale %s%s\n", out.c_str(), page.scaleText.c_str(),
              page.clipped ? " (the drawing is larger than the page)" : "");
  return kOk;
}

ZK_CLI_COMMAND({"print", "print a drawing onto a PDF page",
                "usage: zelkora-cli print DRAWING -o OUT.pdf [--scale 1|fit] [--toolpath FILE.pst]\n"
                "                         [--paper A4|A3|letter] [--landscape] [--date TEXT]\n\n"
                "Reads DRAWING (.geo, .zkr or .chn; .dxf, .igs or .iges are imported) and writes\n"
                "one page: a frame, the drawing and a title block with the drawing's name, the\n"
                "date (today unless --date is given) and the scale. --scale 1 prints a drawing\n"
                "unit as a millimetre (a template of the part; what does not fit the sheet is\n"
                "cut off); fit (the default) fills the sheet. --toolpath draws the toolpath's\n"
                "moves over the drawing as the backplot draws them. The paper is A4 portrait\n"
                "unless --paper or --landscape say otherwise.\n"
                "Exit status: 0 success, 1 unreadable input or unwritable output, 2 wrong usage.\n",
                &Run});

}  // namespace
}  // namespace zk::cli
