// zelkora-cli backplot FILE.pst: the backplot's analysis of a toolpath file,
// and with --png the path drawn (over a drawing when given) into a picture.

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli_command.h"
#include "cli_support.h"
#include "exchange/backplot.h"
#include "exchange/backplot_draw.h"
#include "base/ini_file.h"
#include "base/settings.h"
#include "files/file_system.h"
#include "view/image_writers.h"
#include "view/raster_canvas.h"
#include "view/view.h"

namespace zk::cli {
namespace {

// Upper bound on each side of the --png picture in pixels; ParseSize enforces it and the --size
// usage message quotes it, so changing it changes both.
constexpr int kMaxSide = 16000;

// Accepts only the whole text as WIDTHxHEIGHT: %n records how many characters the scan used, so
// "1600x1000" passes (used 9) but "1600x1000px" or "1600x" fail. On failure w and h may already be
// overwritten, but Run returns an error straight after.
bool ParseSize(const std::string& text, int& w, int& h) {
  int used = 0;
  if (std::sscanf(text.c_str(), "%dx%d%n", &w, &h, &used) != 2 || used != static_cast<int>(text.size()))
    return false;
  return w >= 1 && h >= 1 && w <= kMaxSide && h <= kMaxSide;
}

// The drawing's box and the path's, together.
Extents Union(Extents box, const BackplotExtents& path) {
  // A path with no moves has min above max; that empty box is ignored, so the drawing's own box is
  // returned unchanged.
  if (path.minX > path.maxX || path.minY > path.maxY) return box;
  box.xMin = std::min(box.xMin, path.minX);
  box.xMax = std::max(box.xMax, path.maxX);
  box.yMin = std::min(box.yMin, path.minY);
  box.yMax = std::max(box.yMax, path.maxY);
  return box;
}

// "X0,Y0,X1,Y1": two corners of the part of the drawing to show.
bool ParseWindow(const std::string& text, Extents& box) {
  double v[4];
  size_t from = 0;
  for (int k = 0; k < 4; ++k) {
    // The first three values must each end at a comma and the fourth runs to the end of the text,
    // so "0,0,10,5" gives v = {0, 0, 10, 5} and "0,0,10" fails because the third find returns
    // npos.
    const size_t comma = k < 3 ? text.find(',', from) : text.size();
    if (comma == std::string::npos || !ParseNumberArg(text.substr(from, comma - from), v[k])) return false;
    from = comma + 1;
  }
  // The box is rebuilt from scratch, and min/max put the corners in order, so "10,5,0,0" and
  // "0,0,10,5" give the same window.
  box = Extents{};
  box.xMin = std::min(v[0], v[2]);
  box.xMax = std::max(v[0], v[2]);
  box.yMin = std::min(v[1], v[3]);
  box.yMax = std::max(v[1], v[3]);
  // A window with no width or no height, such as "0,0,0,5", is refused here and reported as wrong
  // usage by Run.
  return box.xMax > box.xMin && box.yMax > box.yMin;
}

// Draws into an offscreen canvas in a fixed order: bind the canvas to the main window, copy the
// session's layer colours, fit the view to the box, redraw the drawing, then draw every move on
// top, then encode the PNG. Drawing the moves after the redraw is what keeps the path over the
// drawing.
bool WritePicture(CliSession& s, const std::vector<BackplotMove>& moves, const BackplotTotals& totals,
                  const std::string& out, int width, int height, const std::optional<Extents>& window,
                  bool centreLines) {
  RasterCanvas canvas(width, height);
  Display display(s.store, s.host, s.texts);
  display.bind(kMainWindow, &canvas);
  // Copies the session's layer colours index by index, so the picture uses the same colour per
  // layer as the loaded drawing's state.
  for (size_t i = 0; i < display.palette.layerColour.size(); ++i)
    display.palette.layerColour[i] = s.state.layers.colours[i];
  display.view.axesVisible = s.state.axesVisible;
  display.view.toolpathDisplayed = true;
  // A --window replaces the fitted box outright; without one the box is the drawing's extents
  // joined with the path's, so both fit in the picture.
  const Extents box = window ? *window : Union(display.commands.computeExtents(), totals.extents);
  // The third field says whether the box holds anything, so an empty drawing with an empty path is
  // not used as a real box to fit.
  FitView(display.view, display.settings, {kMainWindow, box, !box.empty(), display.commands.usableSize(kMainWindow)},
          nullptr, nullptr);
  display.view.extents = box;
  display.commands.redraw();
  // Each move is copied, so setting its wire diameter to zero for --centre-lines leaves the
  // collected moves as they were.
  for (BackplotMove m : moves) {
    if (centreLines) m.wireDiameter = 0;  // the wire's centre, not its width
    DrawBackplotMove(display.renderer, m);
  }
  return WritePng(ImageOf(canvas), out);
}

// Parses every argument in one pass, then refuses options that only make sense with --png, reads
// and replays the toolpath, draws the picture when asked, and prints the analysis last. Returns
// kOk, kBadInput or kUsage.
int Run(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  std::string png, drawing;
  int width = 1600, height = 1000;
  bool sizeGiven = false;
  std::optional<Extents> window;
  bool centreLines = false;
  BackplotOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // substr(11) drops the "--settings=" prefix. A later --settings replaces the options from an
    // earlier one entirely.
    if (a.rfind("--settings=", 0) == 0) {
      const std::string ini = a.substr(11);
      if (ini.empty() || !FileExists(ini)) return Fail(kBadInput, "settings file '" + ini + "' not found");
      IniFile file(ini);
      SettingsReadOptions ro;
      ro.readOnly = true;
      options = BackplotOptionsFromSettings(ReadSettings(file, ro));
    } else if (a == "--centre-lines") {
      centreLines = true;
    } else if (a == "--png" || a == "--drawing" || a == "--size" || a == "--window") {
      if (i + 1 >= args.size()) return Fail(kUsage, a + " needs a value (see zelkora-cli backplot --help)");
      const std::string& v = args[++i];
      if (a == "--png") png = v;
      if (a == "--drawing") drawing = v;
      if (a == "--size" && !ParseSize(v, width, height))
        return Fail(kUsage, "--size takes WIDTHxHEIGHT, each 1 to " + std::to_string(kMaxSide));
      if (a == "--size") sizeGiven = true;
      // emplace() makes the optional hold a box before ParseWindow fills it, so a later check of
      // window sees it as given.
      if (a == "--window" && !ParseWindow(v, window.emplace()))
        return Fail(kUsage, "--window takes X0,Y0,X1,Y1, two corners apart in X and Y, not '" + v + "'");
    } else if (a.rfind("--", 0) == 0) {
      return Fail(kUsage, "unknown option '" + a + "' (see zelkora-cli backplot --help)");
    } else {
      files.push_back(a);
    }
  }
  // Checked after the loop so options and the file may come in any order.
  if (files.size() != 1) return Fail(kUsage, "backplot takes one toolpath FILE (see zelkora-cli backplot --help)");
  if (!drawing.empty() && png.empty()) return Fail(kUsage, "--drawing is only drawn with --png");
  if (sizeGiven && png.empty()) return Fail(kUsage, "--size is the size of the --png picture: give --png too");
  if (window && png.empty()) return Fail(kUsage, "--window is the part the --png picture shows: give --png too");
  if (centreLines && png.empty()) return Fail(kUsage, "--centre-lines is how the --png picture draws: give --png too");

  CliSession s;
  std::string bytes;
  FsError err;
  // err is only set when FileExists or ReadWholeFile reports one; a missing file with no error
  // detail gets the message "no such file".
  if (!FileExists(files[0], &err) || (err = ReadWholeFile(files[0], bytes)))
    return Fail(kBadInput, "cannot read '" + files[0] + "': " + (err ? err.description : "no such file"));
  const ToolpathReadResult read = ReadToolpathRecords(bytes);
  if (read.error) return Fail(kBadInput, "'" + files[0] + "': " + ToolpathReadErrorText(s.texts, *read.error));

  options.notPostOut = true;  // nothing here hands files to a post-processor
  Backplot replay(read, files[0], options, s.host, s.texts);
  std::vector<BackplotMove> moves;
  // Every move passes through the callback, but moves are only kept when a picture will be drawn,
  // so an analysis-only run stores none.
  RunBackplotToEnd(replay, [&](const BackplotMove& m) {
    if (!png.empty()) moves.push_back(m);
  });

  if (!png.empty()) {
    std::string error;
    // The drawing is loaded into the session before WritePicture, so its extents and redraw
    // include it; without --drawing the session's drawing is empty and only the path is shown.
    if (!drawing.empty() && !LoadAnyDrawing(s, drawing, error)) return Fail(kBadInput, error);
    if (!WritePicture(s, moves, replay.totals(), png, width, height, window, centreLines))
      return Fail(kBadInput, "cannot write '" + png + "'");
  }
  // The analysis is printed only after any picture has been written; a failed load or write
  // returns before anything goes to stdout.
  std::fputs(replay.analysis().c_str(), stdout);
  std::fputc('\n', stdout);
  return kOk;
}

// Registers the command with its one-line summary and the full --help text.
ZK_CLI_COMMAND({"backplot", "analyse a toolpath file, optionally drawn into a .png",
                "usage: zelkora-cli backplot FILE.pst [--png OUT.png] [--drawing DRAWING] [--size WxH]\n"
                "                          [--window X0,Y0,X1,Y1] [--centre-lines] [--settings=INI]\n\n"
                "Replays the toolpath FILE (.pst, .cnk or .lnk) as the backplot does and prints\n"
                "its analysis: the extents, the rapid and feed distances, the feed time\n"
                "(minutes for a feed in units per minute) and the number of tools used.\n"
                "--png draws the path into a picture of WxH pixels (default 1600x1000),\n"
                "over the drawing DRAWING (.geo, .zkr or .chn; .dxf, .igs or .iges are imported)\n"
                "when given; --window shows only the part between those corners (passes a\n"
                "tenth apart, told apart at a corner), and --centre-lines draws the wire's\n"
                "centre instead of its width. --settings=INI takes NoAddPath, HomeMoveOff and\n"
                "BackplotWithDecimalPlaces from a settings file.\n"
                "Exit status: 0 success, 1 unreadable or damaged input (the message names\n"
                "the line) or unwritable output, 2 wrong usage.\n",
                &Run});

}  // namespace
}  // namespace zk::cli
