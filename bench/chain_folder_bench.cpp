// A profile run over a folder of chain files, as the Toolpath command and
// zelkora-cli profile start it: N chain files of a 40-sided polygon (a ring of
// holes), held in memory, loaded with the profile's switches and, in the
// second case, cut and accepted into a toolpath file on disk. The loading is
// the part the folder glue adds; the cut is RunProfile's (profile_bench).

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "base/message_table.h"
#include "base/recording_host.h"
#include "base/support.h"
#include "chains/chain_files.h"
#include "chains/chain_load.h"
#include "machining/chain_folder_profile.h"
#include "machining/toolpath_output.h"

namespace {

using namespace zk;

const std::string kFolder = "/chains/";

PathList Polygon(Point2 centre, double r, int sides) {
  std::vector<PathEntry> es;
  const auto at = [&](int k) {
    const double a = 2 * kPi * (k % sides) / sides;
    return Point3{centre.x + r * std::cos(a), centre.y + r * std::sin(a), 0};
  };
  for (int k = 0; k < sides; ++k) es.push_back(MakeLine(at(k), at(k + 1)));
  return MakePathList(es);
}

MemoryChainFiles Folder(int files) {
  MemoryChainFiles fs;
  for (int i = 0; i < files; ++i) {
    const PathList p = Polygon({30.0 * (i % 20), 30.0 * (i / 20)}, 10, 40);
    fs.files[ChainFileName(kFolder, i + 1)] = PathToChainText(p, {}, p.start.from.xy(), 0.0002);
  }
  return fs;
}

void BM_LoadChainFolder(benchmark::State& state) {
  MemoryChainFiles fs = Folder(static_cast<int>(state.range(0)));
  RecordingHost host;
  MessageTable texts;
  const ChainLoadOptions options = ProfileLoadOptions(RunValues{}, 2000);
  for (auto _ : state) {
    const ChainFolderLoad loaded = LoadChainFolder(fs, host, texts, kFolder, options);
    benchmark::DoNotOptimize(loaded.chains.data());
  }
}
BENCHMARK(BM_LoadChainFolder)->ArgName("files")->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ProfileChainFolder(benchmark::State& state) {
  MemoryChainFiles fs = Folder(static_cast<int>(state.range(0)));
  const std::filesystem::path out = std::filesystem::temp_directory_path() / "zk-chain-folder-bench.pst";
  MessageTable texts;
  ChainFolderProfileInput in;
  in.folder = kFolder;
  in.profile.settings.start = ChainStart::MiddleOfLongestLine;
  in.profile.params.wireDiameter = 0.25;
  in.profile.params.entry = in.profile.params.exit = in.profile.params.exitRadius = 1;
  for (auto _ : state) {
    RecordingHost host;
    ToolpathTarget target;
    target.path = out.string();
    host.queueAnswer(mb::AnsYes);
    const ChainFolderProfileResult r = ProfileChainFolder(fs, in, target, host, texts);
    if (r.run.outcome != RunOutcome::Accepted) state.SkipWithError("the run was not accepted");
  }
  std::filesystem::remove(out);
}
BENCHMARK(BM_ProfileChainFolder)->ArgName("files")->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
