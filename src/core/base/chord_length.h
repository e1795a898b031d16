#pragma once
// Chord of an arc whose sagitta is a given deviation: the wire paths replace
// arcs by chords no farther than that from the arc.

namespace zk {

// 2·√(r² − (r − e)²); 0 when the root has no real value (e outside 0 .. 2r)
// or an argument is not finite.
double ChordLength(double r, double e);

}  // namespace zk
