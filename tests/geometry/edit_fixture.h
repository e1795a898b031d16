#pragma once
// A store with an edit context, and pick records built the way the pick
// service builds them for a click on an element.

#include <cmath>
#include <vector>

#include "geometry_checks.h"
#include "ops/edit_ops.h"
#include "test_env.h"

namespace zk::test {

struct EditFixture : StoreFixture {
  EditContext ctx;
  std::vector<GeoError> errors;

  EditFixture() {
    ctx.append.colour = 4;
    ctx.append.layer = 3;
    ctx.append.showError = [this](GeoError e) {
      errors.push_back(e);
      ReportGeometryError(host, texts, e);
    };
  }

  // A click at `on` on the line or arc in `slot`.
  ElementPick pick(int32_t slot, Point2 on) const {
    const Slot& s = store.slot(slot);
    Point3 a, b;
    if (store.typeAt(slot) == et::Arc) {
      a = {s.x[1] + s.x[4] * std::cos(s.x[5] * kDeg), s.x[2] + s.x[4] * std::sin(s.x[5] * kDeg), s.x[3]};
      b = {s.x[1] + s.x[4] * std::cos(s.x[6] * kDeg), s.x[2] + s.x[4] * std::sin(s.x[6] * kDeg), s.x[3]};
    } else {
      a = {s.x[1], s.x[2], s.x[3]};
      b = {s.x[4], s.x[5], store.typeAt(slot) == et::ThickLine ? s.x[3] : s.x[6]};
    }
    const bool nearerStart = Dist(on, a.xy()) < Dist(on, b.xy());
    return nearerStart ? ElementPick{a, b, on} : ElementPick{b, a, on};
  }

  Point2 start(int32_t n) const { return {store.slot(n).x[1], store.slot(n).x[2]}; }
  Point2 end(int32_t n) const { return {store.slot(n).x[4], store.slot(n).x[5]}; }
  double angle(int32_t n, int i) const { return store.slot(n).x[i]; }
  Point2 arcPoint(int32_t n, double deg) const {
    const Slot& s = store.slot(n);
    return OnCircle({s.x[1], s.x[2]}, s.x[4], deg);
  }

  static constexpr double kDeg = 3.14159265358979323846 / 180.0;
};

}  // namespace zk::test
