#pragma once
// A timed wait that keeps the window alive: pending events run on every turn.

namespace zk {

class Host;

// Waits `seconds` by the host's clock, calling host.pumpEvents() on every
// turn (at least once). Returns true, at once, when the user asked to abort
// during the wait, so the request is not lost: the caller sets its abort flag.
// A duration that is not positive or not finite only lets events run once.
bool Pause(double seconds, Host& host);

}  // namespace zk
