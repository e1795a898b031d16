/*
 * Turns computed geometry into stored elements at the end of the store. Each Add function fills
 * the store's working element store.el (through Begin for constructions, through BeginPiece for
 * pieces of an existing element). StoreAtEnd then saves it to slot count + 1 and counts it. Finish
 * draws the new slot, passes its characteristic points to AutoFit and refreshes the menus. Every
 * call overwrites store.el, so an element loaded there before is lost. AppendWorkElem skips
 * Finish, so its elements are counted but neither drawn nor fitted.
 */
#include "ops/append.h"

#include <cmath>

#include "base/support.h"
#include "store/element_store.h"

namespace zk {

namespace {

// Starts a new working element, keeping a reader's colour and layer.
void Begin(ElementStore& store, const AppendContext& ctx, int type) {
  // These are read before the reset because, while a file is read, the reader has already put
  // colour and layer on the working element, and clearing it would lose them.
  const int16_t readerColour = store.el.colour;
  const int16_t readerLayer = store.el.layer;
  store.el = WorkElem{};
  store.el.type = static_cast<int16_t>(type);
  if (ctx.readingFile) {
    store.el.colour = readerColour;
    store.el.layer = readerLayer;
  } else {
    store.el.colour = ctx.colour;
    store.el.layer = ctx.layer;
  }
}

// Unlike Begin, this ignores readingFile and always takes colour, layer and line style from the
// source element's look.
void BeginPiece(ElementStore& store, int type, const PieceLook& look) {
  store.el = WorkElem{};
  store.el.type = static_cast<int16_t>(type);
  store.el.colour = look.colour;
  store.el.layer = look.layer;
  store.el.value = look.value;
}

// Stores the working element in a new slot at the end and counts it. Slot 0
// when the store refused it (a zero-length line, or no room), which the store
// has already reported.
AppendResult StoreAtEnd(ElementStore& store) {
  const int type = store.el.type;
  // The count is raised before SaveElem. A store that refuses the element lowers it again, which
  // the next test detects.
  const int32_t n = store.count + 1;
  store.count = n;
  store.SaveElem(n);
  if (store.count < n) return {0, GeoError::ZeroLength};  // the append was taken back
  if (n > store.capacity()) {  // beyond the largest store: nothing was written
    // The count is restored, so the next append tries the same slot number again.
    store.count = n - 1;
    return {};
  }
  if (store.typeAt(n) < 0) return {n, GeoError::None};  // invalid: occupies the slot only
  store.countElement(type, +1);
  // Only types in the Point to Arc range have a Delete flag to enable. The type itself indexes
  // deleteEnabled.
  if (type >= et::Point && type <= et::Arc) store.deleteEnabled[static_cast<size_t>(type)] = true;
  return {n, GeoError::None};
}

AppendResult Finish(ElementStore& store, AppendContext& ctx, AppendResult stored) {
  // A refusal passes through untouched, so the error already reported by the store or by AddArc
  // reaches the caller.
  if (!stored) return stored;
  const int32_t n = stored.slot;
  // An invalid element is neither drawn nor fitted, but it still gets the menu refresh. When
  // ctx.draw is set, it replaces the listener's default drawing.
  if (store.typeAt(n) >= 0) {
    if (ctx.draw) {
      ctx.draw(n);
    } else {
      store.listener().drawElement(n, kOwnColour);
    }
    // store.el still holds the element just saved, so its points are those of slot n.
    if (ctx.autoFit) ctx.autoFit(CharacteristicPoints(store.el, ctx.view));
  }
  store.listener().refreshMenus();
  return {n, GeoError::None};
}

}  // namespace

Point2 ViewProjection::project(double x, double y, double z) const {
  // Y is flipped before any rotation. In an unrotated view with ySign -1, (3, 4, z) projects to
  // (3, -4).
  y *= ySign;
  if (rotated()) QZDOROTATE(x, y, z, rotation, tilt);
  return {x, y};
}

PieceLook LookOf(const WorkElem& e) { return {e.colour, e.layer, e.value}; }

AppendResult AddPoint(ElementStore& store, AppendContext& ctx, double x, double y) {
  Begin(store, ctx, et::Point);
  store.el.x = {0, x, y, ctx.level, 0, 0, 0};
  const AppendResult r = Finish(store, ctx, StoreAtEnd(store));
  // lastPoint moves only on a successful append; a refusal keeps the previous point.
  if (r) ctx.lastPoint = r.slot;
  return r;
}

AppendResult AddLine(ElementStore& store, AppendContext& ctx, double x1, double y1, double x2,
                     double y2, double lineStyle) {
  Begin(store, ctx, et::Line);
  store.el.x = {0, x1, y1, ctx.level, x2, y2, ctx.level};
  store.el.value = lineStyle;
  return Finish(store, ctx, StoreAtEnd(store));
}

AppendResult AddArc(ElementStore& store, AppendContext& ctx, double cx, double cy, double r,
                    double start, double end) {
  if (r == 0.0) return {};  // exact: a construction that found no radius appends nothing
  const double limit = ctx.maximumRad == 0.0 ? kDefaultMaximumRad : ctx.maximumRad;
  // Written as a negated <= so that a NaN radius fails too. With maximumRad 0 the limit is 100000,
  // so r = -150000 is reported and refused.
  if (!(std::fabs(r) <= limit)) {
    if (ctx.showError) {
      ctx.showError(GeoError::RadiusAboveMaximum);
    } else {
      ReportGeometryError(store.host(), store.texts(), GeoError::RadiusAboveMaximum);
    }
    return {0, GeoError::RadiusAboveMaximum};
  }
  Begin(store, ctx, et::Arc);
  NormaliseArc(start, end);
  // The radius is stored as its magnitude, so r = -5 and r = 5 give the same arc.
  store.el.x = {0, cx, cy, ctx.level, std::fabs(r), start, end};
  return Finish(store, ctx, StoreAtEnd(store));
}

AppendResult AddLinePiece(ElementStore& store, AppendContext& ctx, Point3 a, Point3 b,
                          const PieceLook& look) {
  BeginPiece(store, et::Line, look);
  store.el.x = {0, a.x, a.y, a.z, b.x, b.y, b.z};
  return Finish(store, ctx, StoreAtEnd(store));
}

AppendResult AddThickLinePiece(ElementStore& store, AppendContext& ctx, Point2 a, Point2 b,
                               double z, double halfWidth, const PieceLook& look) {
  BeginPiece(store, et::ThickLine, look);
  // A thick line keeps one z, in x[3], and its half width in x[6], where a line holds its end's z.
  store.el.x = {0, a.x, a.y, z, b.x, b.y, halfWidth};
  return Finish(store, ctx, StoreAtEnd(store));
}

AppendResult AddArcPiece(ElementStore& store, AppendContext& ctx, Point3 centre, double r,
                         double start, double end, const PieceLook& look) {
  if (r == 0.0) return {};  // exact: see AddArc
  BeginPiece(store, et::Arc, look);
  NormaliseArc(start, end);
  store.el.x = {0, centre.x, centre.y, centre.z, std::fabs(r), start, end};
  return Finish(store, ctx, StoreAtEnd(store));
}

int32_t AppendWorkElem(ElementStore& store, const WorkElem& e) {
  // This overwrites the working element, so a caller that had another slot loaded there must
  // reload it.
  store.el = e;
  return StoreAtEnd(store).slot;
}

std::vector<Point2> CharacteristicPoints(const WorkElem& e, const ViewProjection& view) {
  const auto& x = e.x;
  std::vector<Point2> pts;
  switch (e.type) {
    case et::Line:
    case et::Hatch:
      pts.push_back(view.project(x[1], x[2], x[3]));
      pts.push_back(view.project(x[4], x[5], x[6]));
      break;
    case et::ThickLine:
      pts.push_back(view.project(x[1], x[2], x[3]));
      // Both ends are projected at the single z in x[3], because x[6] is the half width.
      pts.push_back(view.project(x[4], x[5], x[3]));
      break;
    case et::Arc: {
      const double cx = x[1], cy = x[2], z = x[3], r = x[4], start = x[5], end = x[6];
      auto at = [&](double deg) {
        const double a = QZDEGTORAD(deg);
        return view.project(cx + r * std::cos(a), cy + r * std::sin(a), z);
      };
      pts.push_back(at(start));
      pts.push_back(at(end));
      // A plain view finds the arc's extremes at multiples of 90°. A rotated view moves them, so
      // 15° steps sample the arc more finely.
      const double step = view.rotated() ? 15.0 : 90.0;
      // An arc running past 360 is sampled up to 720. For start 300 and end 420 in a plain view,
      // the only added point is at 360.
      const double last = end > 360.01 ? 720.0 : 360.0;
      for (int k = 0; k * step <= last; ++k) {
        const double a = k * step;
        if (a > start && a < end) pts.push_back(at(a));
      }
      break;
    }
    default:
      // Points, texts and every other kind add only their first coordinate triple.
      pts.push_back(view.project(x[1], x[2], x[3]));
      break;
  }
  return pts;
}

}  // namespace zk
