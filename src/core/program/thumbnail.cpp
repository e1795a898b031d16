/*
 * Makes, finds and prunes the small bitmap pictures kept in a hidden side folder beside each
 * drawing. ThumbnailPath decides where a picture lives. WriteThumbnail renders the open drawing by
 * briefly pointing the application's thumbnail window at an offscreen canvas. MakeThumbnail reads
 * a closed drawing into a private store and display instead. FindThumbnail and
 * RemoveOrphanThumbnails match side-folder and file names without regard to case, and
 * ThumbnailPicture turns a picture file into a dialog image.
 */
#include "program/thumbnail.h"

#include <cctype>
#include <filesystem>
#include <set>

#include "base/ini_text.h"
#include "base/message_table.h"
#include "base/paths.h"
#include "base/recording_host.h"
#include "files/file_system.h"
#include "files/geometry_file.h"
#include "program/application.h"
#include "store/element_store.h"
#include "view/view.h"
#include "view/image_writers.h"
#include "view/raster_canvas.h"

namespace zk {

namespace {
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
// Cap on the pictures examined per side folder in one RemoveOrphanThumbnails call; pictures past
// it are not examined.
constexpr int kMaxThumbnailsChecked = 256;

// A name shorter than the tail never matches, which also keeps the substr call in range.
bool EndsWithNoCase(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && ini::EqualNoCase(s.substr(s.size() - tail.size()), tail);
}

// A folder entry named without regard to case; empty when there is none.
std::string FindFolderNoCase(const std::string& folder, const std::string& name) {
  std::error_code ec;
  const std::filesystem::path exact = std::filesystem::path(folder) / name;
  // The exact name is tried first, so the folder is listed only when the exact-case path is not a
  // directory.
  if (std::filesystem::is_directory(exact, ec)) return exact.string();
  // Errors end the walk quietly, so a folder that cannot be listed gives an empty result.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (ini::EqualNoCase(it->path().filename().string(), name) && it->is_directory(ec)) return it->path().string();
  return {};
}

}  // namespace

std::string ThumbnailPath(const std::string& drawingPath, const std::string& programFolder) {
  const std::filesystem::path p(drawingPath);
  // The extension is upper-cased so that .tmb, .Tmb and .TMB compare alike.
  const std::string ext = Upper(p.extension().string());
  if (ext == ".TMB" || ext == ".CDI") return drawingPath;
  const bool zkr = ext == ".ZKR";
  const std::string side = zkr ? ".CDI" : ".TMB";
  std::filesystem::path folder = p.parent_path();
  if (folder.empty()) folder = programFolder;
  // The stem is upper-cased inside the side folder: d/Part.geo gives d/.TMB/PART.TMB, and
  // d/Part.zkr gives d/.CDI/PART.CDI.
  return (folder / side / (Upper(p.stem().string()) + (zkr ? ".CDI" : ".TMB"))).string();
}

bool WriteThumbnail(Application& app, const std::string& drawingPath) {
  RasterCanvas canvas(kThumbnailWidth, kThumbnailHeight, Rgb{0, 0, 0});
  ViewState& view = app.view;
  // Rendering goes through the shared view and palette, so the current window, its canvas and the
  // background are saved here and put back before the file is written, even when the write then
  // fails.
  const int previousWindow = view.current;
  Canvas* previousCanvas = view.canvases[kThumbnailWindow];
  const Rgb background = app.palette.special.background;

  view.canvases[kThumbnailWindow] = &canvas;
  view.current = kThumbnailWindow;
  app.palette.special.background = Rgb{0, 0, 0};
  FitRequest req;
  req.window = kThumbnailWindow;
  req.box = app.viewCommands.computeExtents();
  req.size = {static_cast<double>(kThumbnailWidth), static_cast<double>(kThumbnailHeight)};
  // An empty extent box skips the fit and leaves a black picture.
  if (!req.box.empty()) FitView(view, app.display, req, nullptr, nullptr);
  const float s = view.windows[kThumbnailWindow].now.scale;
  // When the fit leaves the scale outside kMinScale..kMaxScale, the extents are computed and
  // fitted once more.
  if (s < kMinScale || s > kMaxScale) {
    req.box = app.viewCommands.computeExtents();
    if (!req.box.empty()) FitView(view, app.display, req, nullptr, nullptr);
  }
  canvas.clear(Rgb{0, 0, 0});
  // The drawing is drawn only if the renderer accepts the thumbnail window; otherwise the canvas
  // stays black.
  if (app.renderer.useWindow(kThumbnailWindow)) app.renderer.fullRedraw();

  view.current = previousWindow;
  view.canvases[kThumbnailWindow] = previousCanvas;
  app.palette.special.background = background;
  app.renderer.useWindow(previousWindow);

  const std::string target = ThumbnailPath(drawingPath, app.location.programFolder);
  std::error_code ec;
  // Any error making the side folder is ignored here; it surfaces as a failed write below.
  std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ec);
  if (!WriteBmp(ImageOf(canvas), target)) {
    app.host.messageBox("Cannot write the picture [" + target + "]", "SaveCDI", mb::Information);
    app.store.abort = true;
    return false;
  }
  return true;
}

bool MakeThumbnail(const std::string& drawingPath, const std::string& programFolder, const MessageTable& texts,
                   const DisplaySettings& displaySettings) {
  // A recording host and a fresh store keep this quiet read apart from the application's own host
  // and drawing.
  RecordingHost host;
  ElementStore store(host, texts);
  DrawingState state;
  GeometryReadOptions opts;
  opts.quiet = true;
  const GeometryReadResult read = ReadGeometryFile(store, state, drawingPath, opts);
  if (!read.opened || read.notADrawing) return false;

  RasterCanvas canvas(kThumbnailWidth, kThumbnailHeight, Rgb{0, 0, 0});
  Display display(store, host, texts, displaySettings);
  // Layer colours come from the read file's layer table, not from the open drawing.
  for (size_t i = 0; i < display.palette.layerColour.size(); ++i)
    display.palette.layerColour[i] = state.layers.colours[i];
  display.palette.special.background = Rgb{0, 0, 0};
  display.view.axesVisible = false;
  display.view.current = kThumbnailWindow;
  display.bind(kThumbnailWindow, &canvas);
  FitRequest req;
  req.window = kThumbnailWindow;
  req.box = display.commands.computeExtents();
  req.size = {static_cast<double>(kThumbnailWidth), static_cast<double>(kThumbnailHeight)};
  if (!req.box.empty()) FitView(display.view, display.settings, req, nullptr, nullptr);
  canvas.clear(Rgb{0, 0, 0});
  if (display.renderer.useWindow(kThumbnailWindow)) display.renderer.fullRedraw();

  const std::string target = ThumbnailPath(drawingPath, programFolder);
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ec);
  // Unlike WriteThumbnail, a failed write here only returns false, with no message box.
  return WriteBmp(ImageOf(canvas), target);
}

std::string FindThumbnail(const std::string& drawingPath, const std::string& programFolder) {
  const std::filesystem::path expected(ThumbnailPath(drawingPath, programFolder));
  std::error_code ec;
  // The case-insensitive search of the side folder, and then of the file inside it, runs only when
  // the exact path is missing.
  if (std::filesystem::is_regular_file(expected, ec)) return expected.string();
  const std::filesystem::path sideFolder = expected.parent_path();
  const std::string side = FindFolderNoCase(sideFolder.parent_path().string(), sideFolder.filename().string());
  if (side.empty()) return {};
  return FindFileNoCase(side, expected.filename().string());
}

int RemoveOrphanThumbnails(const std::string& folder) {
  int removed = 0;
  // Each side folder is paired with its lower-case picture extension and the drawing extension it
  // stands for.
  const struct {
    const char* side;
    const char* picture;
    const char* drawing;
  } kinds[] = {{".TMB", ".tmb", ".geo"}, {".CDI", ".cdi", ".zkr"}};
  // The folder's names read once, in lower case: a page of 256 pictures
  // checked one by one against a folder of hundreds of drawings would read
  // the folder hundreds of times.
  std::set<std::string> files;
  std::error_code listEc;
  for (std::filesystem::directory_iterator it(folder, listEc), end; !listEc && it != end; it.increment(listEc))
    files.insert(Lower(it->path().filename().string()));
  for (const auto& kind : kinds) {
    const std::string side = FindFolderNoCase(folder, kind.side);
    if (side.empty()) continue;
    std::vector<std::filesystem::path> orphans;
    // Only picture files count toward the cap, so other files in the side folder do not use it up.
    int checked = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(side, ec), end; !ec && it != end && checked < kMaxThumbnailsChecked;
         it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (!EndsWithNoCase(name, kind.picture)) continue;
      ++checked;
      // Swaps the four-character picture extension for the drawing's: PART7.TMB becomes PART7.geo,
      // looked up as part7.geo in the lower-cased listing.
      const std::string drawing = name.substr(0, name.size() - 4) + kind.drawing;
      if (!files.count(Lower(drawing))) orphans.push_back(it->path());
    }
    // Deleted after the walk: removing entries while iterating skips some.
    for (const std::filesystem::path& p : orphans)
      if (std::filesystem::remove(p, ec)) ++removed;
  }
  return removed;
}

DialogImage ThumbnailPicture(const std::string& thumbnailPath) {
  DialogImage img;
  std::string bytes;
  if (!thumbnailPath.empty() && !ReadWholeFile(thumbnailPath, bytes) &&
      DecodeBmp(bytes, img.width, img.height, img.pixels))
    return img;
  // Reset first so that fields a failed decode may have set do not carry into the zero-filled
  // frame of kThumbnailWidth by kThumbnailHeight.
  img = {};
  img.width = kThumbnailWidth;
  img.height = kThumbnailHeight;
  img.pixels.assign(static_cast<size_t>(img.width) * static_cast<size_t>(img.height), 0);
  return img;
}

}  // namespace zk
