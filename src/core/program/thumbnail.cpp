#include "program/thumbnail.h"

#include <cctype>
#include <filesystem>

#include "program/application.h"
#include "base/paths.h"
#include "view/image_writers.h"
#include "view/raster_canvas.h"

namespace zk {

namespace {
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

std::string ThumbnailPath(const std::string& drawingPath, const std::string& programFolder) {
  const std::filesystem::path p(drawingPath);
  const std::string ext = Upper(p.extension().string());
  if (ext == ".TMB" || ext == ".CDI") return drawingPath;
  const bool zkr = ext == ".ZKR";
  const std::string side = zkr ? ".CDI" : ".TMB";
  std::filesystem::path folder = p.parent_path();
  if (folder.empty()) folder = programFolder;
  return (folder / side / (Upper(p.stem().string()) + (zkr ? ".CDI" : ".TMB"))).string();
}

bool WriteThumbnail(Application& app, const std::string& drawingPath) {
  RasterCanvas canvas(kThumbnailWidth, kThumbnailHeight, Rgb{0, 0, 0});
  ViewState& view = app.view;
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
  if (!req.box.empty()) FitView(view, app.display, req, nullptr, nullptr);
  const float s = view.windows[kThumbnailWindow].now.scale;
  if (s < kMinScale || s > kMaxScale) {
    req.box = app.viewCommands.computeExtents();
    if (!req.box.empty()) FitView(view, app.display, req, nullptr, nullptr);
  }
  canvas.clear(Rgb{0, 0, 0});
  if (app.renderer.useWindow(kThumbnailWindow)) app.renderer.fullRedraw();

  view.current = previousWindow;
  view.canvases[kThumbnailWindow] = previousCanvas;
  app.palette.special.background = background;
  app.renderer.useWindow(previousWindow);

  const std::string target = ThumbnailPath(drawingPath, app.location.programFolder);
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ec);
  if (!WriteBmp(ImageOf(canvas), target)) {
    app.host.messageBox("Cannot write the picture [" + target + "]", "SaveCDI", mb::Information);
    app.store.abort = true;
    return false;
  }
  return true;
}

}  // namespace zk
