#pragma once
// Small pieces shared by the edit operations (not part of the kernel's API).

#include <array>
#include <cmath>
#include <cstdint>

#include "ops/edit_ops.h"
#include "base/support.h"
#include "base/tolerances.h"
#include "base/host.h"
#include "store/element_store.h"

namespace zk::edit {

inline bool IsLineType(int t) { return t == et::Line || t == et::ThickLine; }
inline bool LiveSlot(const ElementStore& s, int32_t n) {
  return n > kScratchSlots && n <= s.count && s.typeAt(n) >= 0;
}

inline double Dist(Point2 a, Point2 b) { return QZRAD(b.x - a.x, b.y - a.y); }
inline double DirDeg(Point2 from, Point2 to) { return QZRADTODEG(QZANG(to.x - from.x, to.y - from.y)); }

// A line's or thick line's ends with their z (a thick line has one z).
inline Point3 StartOf(const WorkElem& e) { return {e.x[1], e.x[2], e.x[3]}; }
inline Point3 EndOf(const WorkElem& e) {
  return {e.x[4], e.x[5], e.type == et::ThickLine ? e.x[3] : e.x[6]};
}
inline Point2 CentreOf(const WorkElem& e) { return {e.x[1], e.x[2]}; }
inline Point2 ArcPoint(const WorkElem& e, double deg) {
  const double a = QZDEGTORAD(deg);
  return {e.x[1] + e.x[4] * std::cos(a), e.x[2] + e.x[4] * std::sin(a)};
}

inline std::array<double, 6> CoordsOf(const WorkElem& e) {
  return {e.x[1], e.x[2], e.x[3], e.x[4], e.x[5], e.x[6]};
}

inline void ReportError(ElementStore& store, EditContext& ctx, GeoError code) {
  if (ctx.append.showError) {
    ctx.append.showError(code);
  } else {
    ReportGeometryError(store.host(), store.texts(), code);
  }
}

inline EditResult Failed(GeoError code) {
  EditResult r;
  r.status = EditStatus::Failed;
  r.error = code;
  return r;
}
inline EditResult FailedWithMessage(int message) {
  EditResult r;
  r.status = EditStatus::Failed;
  r.message = message;
  return r;
}
inline EditResult Refused() {
  EditResult r;
  r.status = EditStatus::Refused;
  return r;
}

// Beep and a message titled "Geometry Error" with the information icon.
void ShowGeometryMessage(ElementStore& store, int message);

// True when the working element, a line or thick line, has ends that the
// store would take as one point.
bool ZeroLengthLine(const WorkElem& e);

}  // namespace zk::edit
