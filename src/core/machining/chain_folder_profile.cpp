/*
 * Loads the chain files of one folder and hands them to RunProfile as one profile run.
 * ProfileChainFolder builds the loader options, calls LoadChainFolder, and aborts the whole run
 * when loading stopped. Otherwise it pairs each chain with its thread point and picked-start flag,
 * moving the start to the middle of the longest line when asked. The three vectors of
 * ChainFolderLoad stay index-aligned, which this pairing relies on.
 */
#include "machining/chain_folder_profile.h"

#include "chains/chain_files.h"

namespace zk {

ChainLoadOptions ProfileLoadOptions(const RunValues& run, int maximumElements) {
  ChainLoadOptions o;
  o.threadPointStart = run.profileDialog;
  o.splitArcs = true;
  o.quiet = true;
  o.initialCapacity = maximumElements;
  return o;
}

ChainFolderLoad LoadChainFolder(ChainFileSystem& fs, Host& host, const MessageTable& texts, const std::string& folder,
                                const ChainLoadOptions& options) {
  ChainFolderLoad out;
  for (const std::string& path : fs.list(folder, kChainFileExtension)) {
    LoadedChain chain = LoadChainFile(fs, host, texts, path, options);
    // The first file that fails ends the loop; chains loaded before it stay in `out`, but the
    // stopped flag makes ProfileChainFolder cut none of them.
    if (!chain.ok()) {
      out.stopped = true;
      out.stoppedAt = path;
      return out;
    }
    out.chains.push_back(std::move(chain.list));
    out.files.push_back(path);
    out.threadPoints.push_back(chain.threadPoint);
  }
  return out;
}

ChainFolderProfileResult ProfileChainFolder(ChainFileSystem& fs, const ChainFolderProfileInput& in,
                                            ToolpathTarget& target, Host& host, const MessageTable& texts) {
  ChainFolderProfileResult out;
  out.loaded = LoadChainFolder(fs, host, texts, in.folder, ProfileLoadOptions(in.profile.run, in.maximumElements));
  if (out.loaded.stopped) {
    out.run.outcome = RunOutcome::Aborted;
    return out;
  }
  std::vector<ChainToCut> chains;
  chains.reserve(out.loaded.chains.size());
  for (size_t i = 0; i < out.loaded.chains.size(); ++i) {
    ChainToCut c{std::move(out.loaded.chains[i]), out.loaded.threadPoints[i], false};
    // An empty startPicked function counts as not picked for every file.
    c.startPicked = in.startPicked && in.startPicked(out.loaded.files[i]);
    // Chains that start at a thread point, or whose start the user picked, keep the start they
    // have.
    if (in.profile.settings.start == ChainStart::MiddleOfLongestLine && !c.threadPoint && !c.startPicked)
      c.path = StartAtMiddleOfLongestLine(c.path);
    chains.push_back(std::move(c));
  }
  // The lists were moved from, so they are cleared; files and threadPoints stay for the caller.
  out.loaded.chains.clear();  // handed to the run
  out.run = RunProfile(std::move(chains), in.profile, target, host, texts);
  return out;
}

}  // namespace zk
