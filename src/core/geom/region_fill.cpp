#include "geom/region_fill.h"

#include <cmath>
#include <utility>

#include "base/support.h"
#include "base/tolerances.h"
#include "geom/region_route.h"

namespace zk {

namespace {

// The first side's passes start this far inside the reference line, which
// runs along the first element when the angle follows it.
constexpr double kFirstPassOffset = 0.001;
// Every pass line is moved off its nominal offset by this much, so that a
// pass line a whole number of steps away never runs exactly through a vertex.
constexpr double kPassLineBias = 0.000001;
// While the first pass line finds fewer than two crossings it moves on by
// the fine step for the first few retries, then by the coarse one.
constexpr double kSearchFineStep = 0.0001;
constexpr double kSearchCoarseStep = 0.001;
constexpr int kSearchFineRetries = 4;
constexpr int kMaxSearchRetries = 20;
// A direction that rounds to 0 or 360 degrees becomes this.
constexpr double kNudgedAngle = 0.00001;
// More pass lines than this across the region would come from a step typed
// far too small (or from values that are not numbers): such a step counts as none.
constexpr double kMaxPassLines = 1000000;

int FirstMoving(const RegionList& r) {
  for (size_t i = 0; i < r.entries.size(); ++i)
    if (IsLineOrArc(r.entries[i])) return static_cast<int>(i);
  return -1;
}

double DegreesFrom(Point2 centre, Point2 p) { return QZRADTODEG(QZANG(p.x - centre.x, p.y - centre.y)); }
double Wrap360(double a) {
  a = std::fmod(a, 360.0);
  return a < 0 ? a + 360.0 : a;
}
// Degrees turned from angle a to angle b in the sense of `radius`.
double SweepInSense(double a, double b, double radius) { return radius > 0 ? Wrap360(b - a) : Wrap360(a - b); }

// Builds the path: the cuts in the order the passes make them, then each
// part of the region the wire reaches without leaving it cut as a whole, so
// that areas apart cost one threading each, not one per pass line.
class FillPath {
 public:
  FillPath(const RegionList& r, const FillInput& in, FillResult& out) : r_(r), in_(in), out_(out) {}

  bool forward = true;  // the current pass direction

  void cut(const PassCrossing& a, const PassCrossing& b) {
    out_.segments.push_back({a.at, b.at});
    if (!in_.segmentsOnly) cuts_.push_back({a, b, forward});
  }

  // The path of the cuts made: part by part, then the closing move.
  void close() {
    if (in_.segmentsOnly || cuts_.empty()) return;
    groupIntoParts();
    for (size_t p = 0; p < parts_.size(); ++p) {
      const Part& part = parts_[p];
      for (size_t j = 0; j < part.cuts.size(); ++j) {
        const Cut& c = cuts_[part.cuts[j]];
        forward = c.forward;
        if (j > 0) {
          link(c.a, part.routes[j]);
        } else if (p == 0) {
          begin(c.a);
        } else {
          start(c.a.at);
        }
        feed(c.b.at);
        entry_ = c.b.entry;
        chain_ = c.b.chain;
      }
    }
    rapid({pos_.x, pos_.y, in_.cutZ}, {pos_.x, pos_.y, in_.cutZ});
  }

 private:
  struct Cut {
    PassCrossing a, b;
    bool forward = true;
  };
  // Cuts in the order they are made, and how the wire gets to each from the
  // one before: along the chain both lie on (no route), or the route.
  struct Part {
    std::vector<size_t> cuts;
    std::vector<std::optional<Route>> routes;
  };

  // Each cut joins the part the last one went to when the wire gets there
  // inside the region, else the first part it reaches, else a part of its own.
  void groupIntoParts() {
    size_t current = 0;
    for (size_t i = 0; i < cuts_.size(); ++i) {
      bool placed = false;
      for (size_t n = 0; n < parts_.size() && !placed; ++n) {
        const size_t p = n == 0 ? current : (n <= current ? n - 1 : n);
        Part& part = parts_[p];
        const PassCrossing& tail = cuts_[part.cuts.back()].b;
        std::optional<Route> route;
        if (tail.chain != cuts_[i].a.chain) {
          const PassCrossing& next = cuts_[i].a;
          route = RouteInside(r_, {tail.at, tail.entry, tail.chain}, {next.at, next.entry, next.chain});
          if (!route) continue;
        }
        part.cuts.push_back(i);
        part.routes.push_back(std::move(route));
        current = p;
        placed = true;
      }
      if (!placed) {
        parts_.push_back({{i}, {std::nullopt}});
        current = parts_.size() - 1;
      }
    }
  }

  void begin(const PassCrossing& first) {
    start(in_.threadPoint.value_or(first.at));
    if (!in_.threadPoint) return;
    // From the thread point round what stands between, if the region lets.
    if (const std::optional<Route> route = RouteInside(r_, {pos_, -1, 0}, {first.at, first.entry, first.chain})) {
      follow(*route);
    } else {
      feed(first.at);
    }
  }

  // Along the chain both ends lie on, else by the route inside the region.
  void link(const PassCrossing& s, const std::optional<Route>& route) {
    if (route) {
      follow(*route);
    } else {
      walkTo(s.entry, s.at);
    }
  }

  void follow(const Route& route) {
    for (const RouteStep& step : route) {
      if (step.arc) {
        arcTo(step.centre, step.radius, step.to);
      } else {
        feed(step.to);
      }
    }
  }

  void start(Point2 at) {
    FillMove m;
    m.kind = FillMoveKind::Start;
    m.from = m.to = {at.x, at.y, in_.rapidZ};
    out_.moves.push_back(m);
    ++out_.starts;
    pos_ = at;
  }

  // Along the chain the wire is on, from the current position to s on entry f.
  void walkTo(int f, Point2 s) {
    const RegionList::Range range = r_.ranges[static_cast<size_t>(chain_ - 1)];
    const bool outer = chain_ == 1;
    const bool ahead = outer ? entry_ < f : !forward;
    int e = entry_;
    for (int guard = range.last - range.first + 1; e != f && guard >= 0; --guard) {
      const PathEntry& pe = r_.entries[static_cast<size_t>(e)];
      if (pe.kind == PathKind::Line) feed((ahead ? pe.to : pe.from).xy());
      if (pe.kind == PathKind::Arc)
        arcTo(pe.centre, ahead ? pe.radius : -pe.radius, (ahead ? EntryEnd(pe) : EntryStart(pe)).xy());
      if (outer) {
        e += ahead ? 1 : -1;
      } else if (ahead) {
        e = e == range.last ? range.first : e + 1;
      } else {
        e = e == range.first ? range.last : e - 1;
      }
    }
    const PathEntry& last = r_.entries[static_cast<size_t>(f)];
    if (last.kind == PathKind::Arc) {
      const double own = SweepInSense(DegreesFrom(last.centre, pos_), DegreesFrom(last.centre, s), last.radius);
      arcTo(last.centre, own > ArcSweep(last) ? -last.radius : last.radius, s);
    } else {
      feed(s);
    }
  }

  void feed(Point2 to) {
    FillMove m;
    m.kind = FillMoveKind::Feed;
    m.from = {pos_.x, pos_.y, in_.cutZ};
    m.to = {to.x, to.y, in_.cutZ};
    out_.moves.push_back(m);
    pos_ = to;
  }

  // An arc piece that would end where it starts is left out: written, it
  // would read as a full circle.
  void arcTo(Point2 centre, double radius, Point2 to) {
    if (SamePoint(pos_, to)) {
      pos_ = to;
      return;
    }
    FillMove m;
    m.kind = FillMoveKind::Arc;
    m.from = {pos_.x, pos_.y, in_.cutZ};
    m.to = {to.x, to.y, in_.cutZ};
    m.centre = centre;
    m.radius = radius;
    m.a1 = DegreesFrom(centre, pos_);
    m.a2 = DegreesFrom(centre, to);
    out_.moves.push_back(m);
    pos_ = to;
  }

  void rapid(Point3 from, Point3 to) {
    FillMove m;
    m.kind = FillMoveKind::Rapid;
    m.from = from;
    m.to = to;
    out_.moves.push_back(m);
    pos_ = to.xy();
  }

  const RegionList& r_;
  const FillInput& in_;
  FillResult& out_;
  std::vector<Cut> cuts_;
  std::vector<Part> parts_;
  Point2 pos_;
  int entry_ = -1;
  int chain_ = 0;
};

// Segments (1, 2), (3, 4) ... of the sorted crossings; backwards the last
// pair first, each from its second crossing to its first.
void CutPassLine(const std::vector<PassCrossing>& sorted, FillPath& path) {
  const int pairs = static_cast<int>(sorted.size()) / 2;
  for (int k = 0; k < pairs; ++k) {
    const int p = path.forward ? k : pairs - 1 - k;
    const PassCrossing& a = sorted[static_cast<size_t>(2 * p)];
    const PassCrossing& b = sorted[static_cast<size_t>(2 * p + 1)];
    if (path.forward) {
      path.cut(a, b);
    } else {
      path.cut(b, a);
    }
  }
  path.forward = !path.forward;
}

}  // namespace

void AppendChain(RegionList& region, const PathList& chain) {
  const int ordinal = region.chains() + 1;
  region.entries.push_back(chain.start);
  region.chainOf.push_back(ordinal);
  RegionList::Range range;
  range.first = static_cast<int>(region.entries.size());
  for (const PathEntry& e : chain.entries) {
    region.entries.push_back(e);
    region.chainOf.push_back(ordinal);
  }
  range.last = static_cast<int>(region.entries.size()) - 1;
  region.ranges.push_back(range);
}

double DestructFillAngle(const RegionList& region, double pocketingAngle) {
  double angle = pocketingAngle;
  const int first = FirstMoving(region);
  if (angle == 0.0 && first >= 0) {  // exact: a typed 0 asks for the first element's direction
    const PathEntry& e = region.entries[static_cast<size_t>(first)];
    const Point2 s = EntryStart(e).xy(), t = EntryEnd(e).xy();
    angle = QZRADTODEG(QZANG(t.x - s.x, t.y - s.y));
  }
  const double rounded = RoundAngle(angle);
  if (rounded == 0.0 || rounded == 360.0) angle = kNudgedAngle;
  return angle;
}

FillResult FillRegion(const RegionList& region, const FillInput& in) {
  FillResult out;
  out.angle = in.angle;
  const int first = FirstMoving(region);
  if (first < 0) {
    out.status = FillStatus::Empty;
    return out;
  }
  if (!(std::fabs(in.step) > 0)) {
    out.status = FillStatus::ZeroStep;
    return out;
  }
  const double step = std::fabs(in.step);
  const FillExtents ext = ExtentsOf(region.entries);
  const Point2 reference = FillReference(EntryStart(region.entries[static_cast<size_t>(first)]).xy(), in.angle,
                                         ext.diagonal());
  const double across = SideReach(ext, reference, in.angle, 1) + SideReach(ext, reference, in.angle, -1);
  if (!std::isfinite(across) || !(across / step <= kMaxPassLines)) {
    out.status = FillStatus::ZeroStep;
    return out;
  }
  FillPath path(region, in, out);
  std::pair<int, int> sides{1, -1};
  bool firstExamined = false, searching = false;
  int retries = 0;
  for (int k = 0; k < 2; ++k) {
    const int side = k == 0 ? sides.first : sides.second;
    const double reach = SideReach(ext, reference, in.angle, side);
    bool exchanged = false;
    double t = 0;
    for (;;) {
      if (!searching) t += step;
      if (in.abort && in.abort()) {
        out.status = FillStatus::Escaped;
        path.close();
        return out;
      }
      // Beyond the extents nothing is crossed. An empty pass line inside them
      // does not end the side: a part of the region beyond it still gets cut.
      if (t > reach) break;
      const PassLine line = MakePassLine(reference, in.angle, t + kPassLineBias, side);
      ++out.passLines;
      std::vector<PassCrossing> crossings = PassCrossings(line, region.entries, region.chainOf);
      if (!firstExamined) {
        firstExamined = true;
        if (!crossings.empty()) {
          t = kFirstPassOffset;
          searching = true;
          continue;
        }
        sides = {-1, 1};
        exchanged = true;
        break;
      }
      if (searching) {
        if (crossings.size() < 2) {
          if (++retries > kMaxSearchRetries) {
            out.status = FillStatus::SearchFailed;
            path.close();
            return out;
          }
          t += retries <= kSearchFineRetries ? kSearchFineStep : kSearchCoarseStep;
          continue;
        }
        searching = false;
      }
      if (crossings.empty() || crossings.size() % 2 != 0) continue;
      SortAlongPass(crossings, line.through);
      CutPassLine(crossings, path);
    }
    if (exchanged) {
      k = -1;
      continue;
    }
    path.forward = true;
  }
  path.close();
  return out;
}

double SignedArea(const PathList& path) {
  double twice = 0;
  for (const PathEntry& e : path.entries) {
    if (e.kind != PathKind::Line && e.kind != PathKind::Arc) continue;
    const Point2 a = EntryStart(e).xy(), b = EntryEnd(e).xy();
    twice += a.x * b.y - a.y * b.x;
    if (e.kind == PathKind::Arc) {
      // The circular segment between the chord and the arc.
      const double phi = QZDEGTORAD(ArcSweep(e));
      twice += (e.radius > 0 ? 1 : -1) * e.radius * e.radius * (phi - std::sin(phi));
    }
  }
  return twice / 2;
}

}  // namespace zk
