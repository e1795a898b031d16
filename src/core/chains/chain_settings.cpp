/*
 * ChainSettingsFrom copies the chain engine's settings out of Settings and replaces each
 * out-of-range value with its default. It also derives the snap tolerance from the chaining
 * tolerance.
 */
#include "chains/chain_settings.h"

#include <algorithm>
#include <cmath>

#include "base/settings.h"
#include "base/support.h"
#include "base/tolerances.h"

namespace zk {

namespace {
constexpr int kMaxChainsCeiling = 8192;
constexpr int kDefaultMaxChains = 99;
constexpr int kMaxElementsCeiling = 32765;
constexpr int kDefaultMaxElements = 2000;
}  // namespace

double SnapToleranceFor(double chainingTolerance) {
  // Example: a chaining tolerance of 0.001 gives 0.0002 before QZSLIP, unless
  // kMinimumIntersectionTolerance is larger.
  return QZSLIP(std::max(chainingTolerance / 5.0, kMinimumIntersectionTolerance));
}

ChainSettings ChainSettingsFrom(const Settings& s, const std::string& programFolder) {
  ChainSettings c;
  // Settings already applies these rules when it reads the file; a Settings
  // built by hand gets them here as well.
  const long chains = std::lround(static_cast<double>(s.maximumChains));
  // The value is rounded before the range check, so 0 or 9000 becomes 99, while 8192 is kept.
  c.maximumChains = (chains <= 0 || chains > kMaxChainsCeiling) ? kDefaultMaxChains : static_cast<int>(chains);
  // A NaN, an infinity, zero or a negative value falls back to the default.
  c.chainingTolerance = (s.chainingTolerance > 0 && std::isfinite(s.chainingTolerance))
                            ? s.chainingTolerance
                            : kDefaultChainingTolerance;
  c.snapTolerance = SnapToleranceFor(c.chainingTolerance);
  // An empty TempDirectory becomes programFolder, which is used exactly as given.
  c.tempDirectory = s.tempDirectory.empty() ? programFolder : s.tempDirectory;
  c.maximumElements = (s.maximumElements <= 0 || s.maximumElements > kMaxElementsCeiling)
                          ? kDefaultMaxElements
                          : s.maximumElements;
  // Only the exact value 1 turns this on; any other value leaves it off.
  c.stopBeforeMove = s.stopBeforeMove == 1;
  c.allowCtrl = s.allowCTRL;
  c.windowPathByLayer = s.windowPathByLayer != 0;
  return c;
}

}  // namespace zk
