// PickElement: the element under the cursor, scored by the distance from the
// mouse to the point of the element at the cursor.

#include <cmath>
#include <optional>

#include "commands/pick.h"
#include "commands/pick_geometry.h"
#include "geom/intersect.h"
#include "store/element_store.h"

namespace zk {

using pick_detail::ArcPoint;
using pick_detail::LayerShown;
using pick_detail::P3;

namespace {

constexpr double kNoScore = 9999999;

// Scores are compared at this many decimals, so that near-equal hits tie and
// the later one wins.
constexpr int kScorePlaces = 3;

struct Candidates {
  const ElementStore& store;
  const PickFilter& filter;

  bool skipped(int32_t n) const {
    const int type = store.typeAt(n);
    if (type <= et::Point) return true;  // points, deleted and invalid elements
    if (!LayerShown(store, store.layerAt(n))) return true;
    const Slot& s = store.slot(n);
    const bool linked = type == et::Hatch ? false : s.link != 0;
    if (filter.skipLinked && linked) return true;
    if (filter.skipFree && !linked) return true;
    if ((filter.skipSlotA != 0 && n == filter.skipSlotA) || (filter.skipSlotB != 0 && n == filter.skipSlotB))
      return true;
    if (type == et::Text) return !filter.textPickable;
    if (type > et::ThickArc) return !filter.annotationsPickable;
    return false;
  }

  // Calls f(slot) over the candidates in search order.
  template <typename F>
  void each(bool reverse, F&& f) const {
    switch (filter.scope) {
      case PickFilter::Scope::Drawing:
        pick_detail::ForEachSlot(kScratchSlots + 1, store.lastSlotToWrite(), reverse, f);
        break;
      case PickFilter::Scope::Candidates: {
        int32_t hi = filter.candidateCount + 1;
        if (hi > kScratchSlots) hi = kScratchSlots;
        pick_detail::ForEachSlot(1, hi, reverse, f);
        break;
      }
      case PickFilter::Scope::List: {
        const auto& l = filter.list;
        const int32_t size = static_cast<int32_t>(l.size());
        pick_detail::ForEachSlot(0, size - 1, reverse, [&](int32_t i) {
          const int32_t n = l[static_cast<size_t>(i)];
          return store.validSlot(n) ? f(n) : true;
        });
        break;
      }
    }
  }
};

struct Probe {
  const PickView& view;
  DrawingPoint mouse;
  double b0;  // box half-size before widening
  double b;   // box half-size used by the tests

  DrawingPoint seen(const P3& p) const {
    return view.rotated() ? ProjectBack(view.map, p.x, p.y, p.z) : DrawingPoint{p.x, p.y};
  }
};

double Dist(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

// Line-like elements: the crossing of the line with the circle of radius b
// about the mouse nearer the line's middle must lie on the segment.
std::optional<PickRecord> TestLine(const Probe& pr, int type, const Slot& s) {
  P3 a, c;
  pick_detail::LineEnds(type, s, a, c);
  const DrawingPoint sa = pr.seen(a), sc = pr.seen(c);
  // Cheap rejection: a crossing lies within b of the mouse.
  const double margin = pr.b + kPickBoxSlack;
  if (pr.mouse.x < std::min(sa.x, sc.x) - margin || pr.mouse.x > std::max(sa.x, sc.x) + margin ||
      pr.mouse.y < std::min(sa.y, sc.y) - margin || pr.mouse.y > std::max(sa.y, sc.y) + margin)
    return std::nullopt;
  const LineNormalForm n = LineNormal(sa.x, sa.y, sc.x, sc.y);
  const Point2 m{pr.mouse.x, pr.mouse.y};
  const Intersection i1 = IntersectLineCircle(n, m, pr.b, +1);
  if (!i1) return std::nullopt;
  const Intersection i2 = IntersectLineCircle(n, m, pr.b, -1);
  const double midX = (sa.x + sc.x) / 2, midY = (sa.y + sc.y) / 2;
  Point2 p = i1.p;
  if (i2 && Dist(i2.p.x, i2.p.y, midX, midY) < Dist(p.x, p.y, midX, midY)) p = i2.p;
  auto r5 = [](double v) { return QZROUND(v, kPickDecimals); };
  const double px = r5(p.x), py = r5(p.y);
  if (px < std::min(r5(sa.x), r5(sc.x)) || px > std::max(r5(sa.x), r5(sc.x)) ||
      py < std::min(r5(sa.y), r5(sc.y)) || py > std::max(r5(sa.y), r5(sc.y)))
    return std::nullopt;

  // The nearer end is the pick point; the second end wins a tie.
  const double da = QZROUND(Dist(pr.mouse.x, pr.mouse.y, sa.x, sa.y), kPickDecimals);
  const double dc = QZROUND(Dist(pr.mouse.x, pr.mouse.y, sc.x, sc.y), kPickDecimals);
  const bool firstNearer = da < dc;
  const P3& pick = firstNearer ? a : c;
  const P3& far = firstNearer ? c : a;
  const DrawingPoint sp = firstNearer ? sa : sc, sf = firstNearer ? sc : sa;

  PickRecord r;
  r.kind = PickHit::Element;
  r.x = pick.x, r.y = pick.y, r.z = pick.z;
  r.farX = far.x, r.farY = far.y, r.farZ = far.z;
  // On the line, as far from the pick point as the mouse is, towards the far end.
  const double len = Dist(sp.x, sp.y, sf.x, sf.y);
  const double along = Dist(pr.mouse.x, pr.mouse.y, sp.x, sp.y);
  if (len > 0) {
    r.onX = sp.x + (sf.x - sp.x) / len * along;
    r.onY = sp.y + (sf.y - sp.y) / len * along;
  } else {
    r.onX = sp.x, r.onY = sp.y;
  }
  return r;
}

// Arcs: within b of the circle and, widened by the box's angle, within the
// sweep. `turn` is 360 for the second pass over arcs that cross 360 degrees.
std::optional<PickRecord> TestArc(const Probe& pr, int type, const Slot& s, double turn) {
  const pick_detail::ArcShape arc = pick_detail::ArcOf(type, s);
  const double R = std::fabs(arc.r);
  if (!(R > 0)) return std::nullopt;
  const DrawingPoint c = pr.seen({arc.cx, arc.cy, arc.cz});
  if (std::fabs(pr.mouse.x - c.x) > R + pr.b || std::fabs(pr.mouse.y - c.y) > R + pr.b) return std::nullopt;
  const double d = Dist(pr.mouse.x, pr.mouse.y, c.x, c.y);
  if (d < R - pr.b || d > R + pr.b) return std::nullopt;
  const double alpha = QZRADTODEG(std::atan(pr.b0 / R));
  const double rad = QZANG(pr.mouse.x - c.x, pr.mouse.y - c.y);
  const double a = QZRADTODEG(rad) + turn;
  if (a < arc.start - alpha || a > arc.end + alpha) return std::nullopt;

  const bool nearEnd = a - arc.start > arc.end - a;
  const P3 ps = ArcPoint(arc.cx, arc.cy, arc.cz, R, arc.start);
  const P3 pe = ArcPoint(arc.cx, arc.cy, arc.cz, R, arc.end);
  PickRecord r;
  r.kind = PickHit::Element;
  const P3& pick = nearEnd ? pe : ps;
  const P3& far = nearEnd ? ps : pe;
  r.x = pick.x, r.y = pick.y, r.z = pick.z;
  r.farX = far.x, r.farY = far.y, r.farZ = far.z;
  r.radius = nearEnd ? -arc.r : arc.r;
  r.arcStart = nearEnd ? arc.end : arc.start;
  r.arcEnd = nearEnd ? arc.start : arc.end;
  r.onX = c.x + R * std::cos(rad);
  r.onY = c.y + R * std::sin(rad);
  return r;
}

// Texts: the mouse inside the box of the string above its baseline.
std::optional<PickRecord> TestText(const Probe& pr, const Slot& s, const TextMeasure* measure) {
  const double h = std::fabs(s.x[6]);
  const double scale = pr.view.map.scale > 0 ? pr.view.map.scale : 1;
  const PixelSize size = (measure && *measure ? *measure : EstimateTextSize)(s.text, h * scale);
  const double w = size.width / scale, th = size.height / scale;
  const double y0 = pr.view.map.ySign < 0 ? s.x[2] - th : s.x[2];
  const double mx = pr.mouse.x, my = pr.mouse.y;
  if (mx < s.x[1] || mx > s.x[1] + w || my < y0 || my > y0 + th) return std::nullopt;
  PickRecord r;
  r.kind = PickHit::Element;
  r.x = r.farX = s.x[1];
  r.y = r.farY = s.x[2];
  r.z = r.farZ = s.x[3];
  r.onX = mx, r.onY = my;
  return r;
}

bool ArcLike(int type, const Slot& s) { return type == et::Arc || pick_detail::DimensionIsArc(s, type); }

bool LineLike(int type, const Slot& s) {
  return type == et::Line || type == et::ThickLine || type == et::Hatch || type == et::Dimension ||
         (type == et::Dimension2 && !pick_detail::DimensionIsArc(s, type));
}

// The midpoint the toggle asks for, from the element itself.
void ToMidpoint(PickRecord& r, int type, const Slot& s) {
  if (ArcLike(type, s)) {
    const pick_detail::ArcShape arc = pick_detail::ArcOf(type, s);
    const P3 m = ArcPoint(arc.cx, arc.cy, arc.cz, std::fabs(arc.r), (arc.start + arc.end) / 2);
    r.x = m.x, r.y = m.y, r.z = m.z;
  } else if (LineLike(type, s)) {
    P3 a, b;
    pick_detail::LineEnds(type, s, a, b);
    r.x = (a.x + b.x) / 2, r.y = (a.y + b.y) / 2, r.z = (a.z + b.z) / 2;
  }
}

}  // namespace

bool PickElement(PickState& st, ElementStore& store, const PickView& view, const PickFilter& filter,
                 const TextMeasure* measure) {
  const Candidates cands{store, filter};
  const Probe probe{view, st.mouse, view.box, view.rotated() ? view.box * kRotatedBoxFactor : view.box};

  double best = kNoScore;
  std::optional<PickRecord> bestHit;
  auto consider = [&](int32_t n, std::optional<PickRecord> hit) {
    if (!hit) return;
    const double score = QZROUND(Dist(st.mouse.x, st.mouse.y, hit->onX, hit->onY), kScorePlaces);
    if (score <= best) {
      best = score;
      hit->slot = n;
      bestHit = hit;
    }
  };

  bool anyWrapping = false;
  cands.each(st.reverse, [&](int32_t n) {
    if (cands.skipped(n)) return true;
    const int type = store.typeAt(n);
    const Slot& s = store.slot(n);
    if (ArcLike(type, s)) {
      consider(n, TestArc(probe, type, s, 0));
      anyWrapping = anyWrapping || s.x[6] >= 360;
    } else if (type == et::Text) {
      consider(n, TestText(probe, s, measure));
    } else if (LineLike(type, s)) {
      consider(n, TestLine(probe, type, s));
    }
    return true;
  });
  // Arcs that run past 360 degrees are seen a second time one turn on.
  if (anyWrapping) {
    cands.each(st.reverse, [&](int32_t n) {
      if (cands.skipped(n)) return true;
      const int type = store.typeAt(n);
      const Slot& s = store.slot(n);
      if (ArcLike(type, s) && s.x[6] >= 360) consider(n, TestArc(probe, type, s, 360));
      return true;
    });
  }

  if (!bestHit) {
    st.record = {};
    st.record.x = st.record.farX = st.record.onX = st.mouse.x;
    st.record.y = st.record.farY = st.record.onY = st.mouse.y;
    st.lastPick = st.mouse;
    return false;
  }
  st.record = *bestHit;
  store.LoadElem(st.record.slot);
  if (filter.midpoint) ToMidpoint(st.record, store.typeAt(st.record.slot), store.slot(st.record.slot));
  st.lastPick = {st.record.onX, st.record.onY};
  return true;
}

}  // namespace zk
