// zelkora-cli render FILE OUT.png: a drawing as a picture, drawn by the same
// renderer as the drawing window.

#include <cstdio>
#include <string>

#include "cli_command.h"
#include "cli_support.h"
#include "view/image_writers.h"
#include "view/raster_canvas.h"
#include "view/view.h"

namespace zk::cli {
namespace {

constexpr int kMaxSide = 16000;

// Compares the end of s with tail without regard to the case of s: only the characters of s are
// lowered, so tail must be given in lowercase. For example, "Plan.PNG" ends with ".png", but no s
// ends with ".PNG".
bool EndsWith(const std::string& s, const std::string& tail) {
  if (s.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i]) return false;
  return true;
}

// Parses "WIDTHxHEIGHT" with both numbers in 1..kMaxSide. %n records how many characters were
// consumed, and that count must equal the whole text, so trailing text is rejected. "800x600"
// gives 800 and 600 with used = 7, while "800x600px" stops at 7 of 9 characters and fails. w and h
// may already be overwritten when this returns false.
bool ParseSize(const std::string& text, int& w, int& h) {
  int used = 0;
  if (std::sscanf(text.c_str(), "%dx%d%n", &w, &h, &used) != 2 || used != static_cast<int>(text.size()))
    return false;
  return w >= 1 && h >= 1 && w <= kMaxSide && h <= kMaxSide;
}

int Run(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  int width = 1600, height = 1000;
  bool iso = false;
  // Options and the two file names may come in any order. Any other word starting with "--" is
  // rejected.
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--iso") {
      iso = true;
    } else if (args[i] == "--size") {
      if (i + 1 >= args.size() || !ParseSize(args[i + 1], width, height))
        return Fail(kUsage, "--size takes WIDTHxHEIGHT, each 1 to " + std::to_string(kMaxSide));
      ++i;
    } else if (args[i].rfind("--", 0) == 0) {
      return Fail(kUsage, "unknown option '" + args[i] + "' (see zelkora-cli render --help)");
    } else {
      files.push_back(args[i]);
    }
  }
  // Exactly one input and one output are required.
  if (files.size() != 2) return Fail(kUsage, "render takes FILE and OUT (see zelkora-cli render --help)");
  const std::string& out = files[1];
  // The output's ending decides the writer, and case is ignored, so "OUT.BMP" gives a bitmap.
  const bool bmp = EndsWith(out, ".bmp");
  if (!bmp && !EndsWith(out, ".png")) return Fail(kUsage, "OUT must end in .png or .bmp");

  CliSession s;
  std::string error;
  if (!LoadAnyDrawing(s, files[0], error)) return Fail(kBadInput, error);

  RasterCanvas canvas(width, height);
  Display display(s.store, s.host, s.texts);
  display.bind(kMainWindow, &canvas);
  // Carries the loaded drawing's layer colours into the renderer's palette, one entry for each
  // palette slot.
  for (size_t i = 0; i < display.palette.layerColour.size(); ++i)
    display.palette.layerColour[i] = s.state.layers.colours[i];
  display.view.axesVisible = s.state.axesVisible;
  // Chooses the view only after the canvas is bound and the palette and axes are set, so the
  // drawing goes onto this canvas with those settings.
  iso ? display.commands.viewISO() : display.commands.viewXY();

  // The image is taken after the view command has drawn into the canvas.
  const ImageView image = ImageOf(canvas);
  if (!(bmp ? WriteBmp(image, out) : WritePng(image, out))) return Fail(kBadInput, "cannot write '" + out + "'");
  return kOk;
}

// Registers the command under "render" with its one-line summary and its help text.
ZK_CLI_COMMAND({"render", "draw a drawing into a .png or .bmp picture",
                "usage: zelkora-cli render FILE OUT.png [--size WxH] [--iso]\n\n"
                "Reads FILE (.geo, .zkr or .chn; .dxf, .igs or .iges are imported), fits it into a picture of WxH pixels\n"
                "(default 1600x1000) on the drawing window's black background and writes\n"
                "OUT as PNG, or as a 24-bit bitmap when OUT ends in .bmp. --iso draws the\n"
                "isometric view instead of the XY view (texts are not drawn there).\n"
                "Exit status: 0 success, 1 unreadable input or unwritable output, 2 wrong usage.\n",
                &Run});

}  // namespace
}  // namespace zk::cli
