#pragma once
// Chaining a whole drawing without picks, as the chains and profile commands
// do: one window group around everything, then Group to Chain with branch
// checking off. The chain files go to a private temporary folder that is
// removed with everything in it afterwards.

#include <functional>
#include <string>
#include <vector>

#include "base/tolerances.h"
#include "chains/chain_files.h"
#include "machining/toolpath_output.h"
#include "toolpath/operation_params.h"
#include "cli_support.h"

namespace zk::cli {

// A folder of its own under the system's temporary folder, removed with its
// contents when this goes. path() ends in a separator, as the chain engine
// wants its temporary folder.
class PrivateTempFolder {
 public:
  PrivateTempFolder();
  ~PrivateTempFolder();
  PrivateTempFolder(const PrivateTempFolder&) = delete;
  PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;
  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

struct ChainRunOptions {
  double tolerance = kDefaultChainingTolerance;  // ChainingTolerance
  bool byLayer = false;                          // WindowPathByLayer: one pass per layer 0..9
  // Only these layers are chained (as if the others were hidden); empty for
  // every visible layer. A drawing from a CAM program keeps its through
  // holes, pockets and outline on layers of their own.
  std::vector<int> layers;
};

// Option parsing shared by both commands: --tolerance T (or =T),
// --by-layer and --layers L,L,... Returns true when `args[i]` was one of them (i moves past a
// separate value); false with `error` empty when it is some other argument.
bool TakeChainOption(const std::vector<std::string>& args, size_t& i, ChainRunOptions& o, std::string& error);

// Reads the value of an option given as "--name V" or "--name=V"; true when
// args[i] is that option (i moves past a separate value). A missing value
// sets `error`.
bool TakeOptionValue(const std::vector<std::string>& args, size_t& i, const std::string& name, std::string& value,
                     std::string& error);
// The same for a number: a value that is not one sets `error`.
bool TakeNumberOption(const std::vector<std::string>& args, size_t& i, const std::string& name, double& value,
                      std::string& error);

// --comp-mode wear|computer|control: who offsets the wire.
bool TakeCompModeOption(const std::vector<std::string>& args, size_t& i, CompMode& mode, std::string& error);

// The argument loop of the commands that make a toolpath from one drawing
// (profile, destruct, fouraxis): each argument is offered to `take` (true
// when it took it, with `error` set when its value is wrong); any other
// argument is the DRAWING, of which there is one; -o OUT must be given.
// Returns kOk, or kUsage with the reason printed.
int ParseJobArgs(const std::vector<std::string>& args, const std::string& command,
                 const std::function<bool(size_t& i, std::string& error)>& take, std::string& drawing,
                 const std::string& out);

// The toolpath file OUT taken as the run's target, with the questions a
// headless run answers: an existing OUT is replaced (appended to with
// `append`), the run is accepted, a read-only OUT stays as it is. The
// session stops echoing messages; `told` is where the run's own begin, for
// PrintRunMessages. False (with nothing queued for the run) when OUT cannot
// be used.
bool TakeJobTarget(CliSession& s, const std::string& out, bool append, ToolpathTarget& target, size_t& told);
// The notices (OK-only messages) the run showed from `told` on, on stderr.
void PrintRunMessages(const CliSession& s, size_t told);

// Groups every free element on a visible layer and turns the group into
// chains in `files` under `folder`. Returns the chains made; false with
// `error` set when nothing could be chained or the chain numbers ran out.
bool ChainWholeDrawing(CliSession& s, ChainFileSystem& files, const std::string& folder, const ChainRunOptions& o,
                       int& chainsMade, std::string& error);

// How every command that works on chains starts: DRAWING read (a geometry
// file, or imported) and chained by ChainWholeDrawing into a private
// temporary folder, which goes with this object.
struct ChainedDrawing {
  PrivateTempFolder folder;
  DiskChainFiles files;
  int chains = 0;
};
bool LoadAndChain(CliSession& s, const std::string& drawing, const ChainRunOptions& o, ChainedDrawing& out,
                  std::string& error);

}  // namespace zk::cli
