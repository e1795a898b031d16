#pragma once
// The profile run over the chains waiting in the temporary folder: every
// chain file, in directory order, loaded as the profile needs it and handed to
// RunProfile. The Toolpath command and zelkora-cli both start a run here.
//
//   ProfileLoadOptions  the loader's switches for a profile run
//   LoadChainFolder     every chain file of the folder as a toolpath element list
//   ChainStart          where each closed chain starts its cut (chain_start.h)
//   RunProfile          the chains cut, accepted and written (profile.h)

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chains/chain_load.h"
#include "geom/path_list.h"
#include "machining/chain_start.h"
#include "machining/profile.h"

namespace zk {

class ChainFileSystem;
class Host;
class MessageTable;
struct ToolpathTarget;

// A chain starting at a point element starts at a thread point when the run
// comes from the profile dialog; arcs of more than 180 degrees become two
// entries, which the offset's joins need; a run shows no loading texts.
ChainLoadOptions ProfileLoadOptions(const RunValues& run, int maximumElements);

struct ChainFolderLoad {
  std::vector<PathList> chains;
  std::vector<std::string> files;  // the chain file of each chain, in the same order
  // The thread point of each chain that starts at one (with the loader's
  // thread-point start in force), in the same order.
  std::vector<std::optional<Point2>> threadPoints;
  // Escape, or a chain file that could not be read (the loader has said
  // why), stopped the loading: no chain is cut then.
  bool stopped = false;
  std::string stoppedAt;  // the file being loaded when it stopped
};

ChainFolderLoad LoadChainFolder(ChainFileSystem& fs, Host& host, const MessageTable& texts, const std::string& folder,
                                const ChainLoadOptions& options);

struct ChainFolderProfileInput {
  // The temporary folder holding the chain files, used as stored (it ends in
  // a path separator).
  std::string folder;
  int maximumElements = 2000;  // Options/MaximumElements
  // Where closed chains start and which side is cut: profile.settings.
  ProfileInput profile;
  // Whether the user picked where the chain of this file starts.
  std::function<bool(const std::string& chainFile)> startPicked;
};

struct ChainFolderProfileResult {
  ChainFolderLoad loaded;  // its chains are handed on to the run
  // Aborted when the loading stopped; NoChains (with "No Chain existing!")
  // when the folder holds no chain file.
  ProfileRunResult run;
};

ChainFolderProfileResult ProfileChainFolder(ChainFileSystem& fs, const ChainFolderProfileInput& in,
                                            ToolpathTarget& target, Host& host, const MessageTable& texts);

}  // namespace zk
