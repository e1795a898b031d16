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
    if (!chain.ok()) {
      out.stopped = true;
      out.stoppedAt = path;
      return out;
    }
    out.chains.push_back(std::move(chain.list));
    out.files.push_back(path);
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
  if (in.start == ChainStart::MiddleOfLongestLine)
    for (PathList& chain : out.loaded.chains) chain = StartAtMiddleOfLongestLine(chain);
  out.run = RunProfile(out.loaded.chains, in.profile, target, host, texts);
  return out;
}

}  // namespace zk
