#pragma once
// A profile cut in several passes in one run: a rough pass that leaves an
// allowance, then skims that take it off, each with its own offset number,
// generator register, feed and direction. Each pass of each chain is written
// as an operation of its own, every chain's rough first, so that the file
// reader, the backplot and the post see nothing new.
//
// A run of passes is a short recipe:
//   TurnForSide        as for one pass (contour_side.h)
// and per pass:
//   PassParameters     the operation's parameters with the pass's values
//   CutPass            every chain of the pass (ProfileChain); a reversed pass
//                      walks each chain the other way with the side swapped
// then
//   the chains any pass leaves out are left out of every pass, and the run is
//   written again without them, so no chain is skimmed that was not roughed.

#include <vector>

#include "toolpath/operation_params.h"

namespace zk {

class Host;
class MessageTable;
struct ChainToCut;
struct ProfileInput;
struct ProfileRunResult;
struct ToolpathTarget;

// One row of the pass table.
struct WirePass {
  double edgeAllowance = 0;  // left on the part by this pass
  double offsetNumber = 1;   // the D register
  double generatorRegister = 0;
  double feed = 0;
  bool reverse = false;  // cut against the chain's direction
};

// A rough pass and up to this many skims.
inline constexpr int kMaxSkimPasses = 7;

// The operation's parameters for one pass.
OperationParams PassParameters(const OperationParams& p, const WirePass& pass);

// What a run of one pass and a run of passes end with: refused for a caller
// that refuses, told when nothing was cut, else the acceptance question with
// the chains' notes and the first failed check, and the records written.
ProfileRunResult FinishProfileRun(ProfileRunResult result, const std::string& records, double offsetNumber,
                                  const ProfileInput& in, ToolpathTarget& target, Host& host, const MessageTable& texts);

// The run of ProfileInput::passes (profile.h hands a run with passes here).
ProfileRunResult RunProfilePasses(std::vector<ChainToCut> chains, ProfileInput in, ToolpathTarget& target, Host& host,
                                  const MessageTable& texts);

}  // namespace zk
