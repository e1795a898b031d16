/*
 * Waits by polling: the do-while pumps events once, then keeps pumping until the host clock passes
 * the end time.
 */
#include "base/pause.h"

#include <cmath>

#include "base/host.h"

namespace zk {

bool Pause(double seconds, Host& host) {
  const bool timed = std::isfinite(seconds) && seconds > 0.0;
  const double end = timed ? host.nowMs() + seconds * 1000.0 : 0.0;
  do {
    if (host.pumpEvents()) return true;
  } while (timed && host.nowMs() < end);
  return false;
}

}  // namespace zk
