// File > Browse on a folder of 500 drawings, as the user waits for it:
//  - the first page with every picture already made: orphan pictures checked,
//    the folder listed in both orders, the page's 24 pictures read and the
//    dialog described (the window then only paints it);
//  - one missing picture made while the page waits (one idle step of the
//    window: the drawing read on a store of its own, drawn, written, read
//    back and the page shown again). Each step is what the window is busy
//    for between two events, so it has to stay well under 100 ms.
// The drawings are written by the program's own writer, ELEMENTS lines and
// arcs each.
//   build/bench/browser_bench

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench_drawing.h"
#include "commands/controller.h"
#include "files/geometry_file.h"
#include "program/application.h"
#include "program/browse_dialog.h"
#include "program/shell_dialogs.h"
#include "program/thumbnail.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

constexpr int kDrawings = 500;

std::string Name(int i) {
  std::string n = std::to_string(i);
  return "part" + std::string(4 - n.size(), '0') + n + ".geo";
}

// The folder of drawings, written once per size; with `pictures` every one
// has its thumbnail.
struct Folder {
  fs::path root, drawings;
  Folder(int elements, bool pictures) {
    root = fs::temp_directory_path() / ("zk-browser-bench-" + std::to_string(elements));
    drawings = root / "drawings";
    fs::remove_all(root);
    fs::create_directories(drawings);
    RecordingHost host;
    MessageTable texts;
    ElementStore store(host, texts);
    bench::FillRandomDrawing(store, elements);
    DrawingState state;
    GeometryWriteOptions opts;
    opts.quiet = true;
    DisplaySettings display;
    for (int i = 0; i < kDrawings; ++i) {
      GeometryFileFlags flags;
      const std::string path = (drawings / Name(i)).string();
      WriteGeometryFile(store, state, flags, path, opts);
      if (pictures) MakeThumbnail(path, "", texts, display);
    }
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

// The program as the window runs it: settings from an empty home, the
// geometry folder on the drawings, the browser behind File > Browse.
struct Session {
  RecordingHost host;
  std::unique_ptr<Application> app;
  std::unique_ptr<Controller> controller;
  std::unique_ptr<ShellDialogs> dialogs;
  explicit Session(const Folder& f) {
    Environment env;
    env.zelkoraHome = (f.root / "home").string();
    env.executableFolder = env.zelkoraHome;
    env.currentFolder = f.drawings.string();
    env.machineIni = (f.root / "none.ini").string();
    fs::create_directories(env.zelkoraHome);
    app = std::make_unique<Application>(host, env);
    app->startUp();
    app->folders.geometry = f.drawings.string();
    controller = std::make_unique<Controller>(*app);
    dialogs = std::make_unique<ShellDialogs>(*app, *controller);
  }
  bool browse() { return controller->activate("mnuFBrowse") && controller->dialog().open; }
};

void BM_FirstPageWithPicturesPresent(benchmark::State& st) {
  const Folder folder(static_cast<int>(st.range(0)), true);
  Session s(folder);
  for (auto _ : st) {
    if (!s.browse()) st.SkipWithError("File > Browse did not open");
    if (s.controller->dialog().idleWork) st.SkipWithError("a picture was missing");
    st.PauseTiming();
    s.controller->dialogResult(false);
    st.ResumeTiming();
  }
}
BENCHMARK(BM_FirstPageWithPicturesPresent)->ArgName("elements")->Arg(50)->Unit(benchmark::kMillisecond);

void BM_FirstPageWithNoPictures(benchmark::State& st) {
  const Folder folder(static_cast<int>(st.range(0)), false);
  Session s(folder);
  for (auto _ : st) {
    if (!s.browse()) st.SkipWithError("File > Browse did not open");
    st.PauseTiming();
    s.controller->dialogResult(false);
    st.ResumeTiming();
  }
}
BENCHMARK(BM_FirstPageWithNoPictures)->ArgName("elements")->Arg(50)->Unit(benchmark::kMillisecond);

void BM_MakeOneMissingPicture(benchmark::State& st) {
  const Folder folder(static_cast<int>(st.range(0)), false);
  Session s(folder);
  for (auto _ : st) {
    st.PauseTiming();
    // The page opened afresh with the first picture missing again.
    std::error_code ec;
    fs::remove_all(folder.drawings / ".TMB", ec);
    if (!s.browse()) st.SkipWithError("File > Browse did not open");
    st.ResumeTiming();
    s.controller->idle();
    st.PauseTiming();
    s.controller->dialogResult(false);
    st.ResumeTiming();
  }
}
BENCHMARK(BM_MakeOneMissingPicture)->ArgName("elements")->Arg(50)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zk
