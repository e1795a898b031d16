/*
 * Converts the main window's rectangle between the store's twips and screen pixels, and decides
 * where the main window and dialogs open. StartRect and DialogPlace read the per-user store and
 * finish by clamping to the screen; an empty screen rectangle skips that clamping.
 */
#include "window_rect.h"

#include "base/registry_store.h"

#include <algorithm>

namespace zkapp {

// Integer division truncates, so 1000 twips opens at pixel 66, and 66 pixels saved back become 990
// twips.
QRect PixelsOf(const zk::WindowRect& r) {
  return QRect(r.left / kTwipsPerPixel, r.top / kTwipsPerPixel, r.width / kTwipsPerPixel, r.height / kTwipsPerPixel);
}

zk::WindowRect TwipsOf(const QRect& r) {
  zk::WindowRect t;
  t.left = r.x() * kTwipsPerPixel;
  t.top = r.y() * kTwipsPerPixel;
  t.width = r.width() * kTwipsPerPixel;
  t.height = r.height() * kTwipsPerPixel;
  return t;
}

QRect PlaceOnScreen(QRect r, const QRect& screen) {
  if (screen.isEmpty()) return r;
  // The size stays between 200 by 150 and the screen's own size; the inner max stops a screen
  // under 200 wide from crossing clamp's bounds.
  r.setWidth(std::clamp(r.width(), 200, std::max(200, screen.width())));
  r.setHeight(std::clamp(r.height(), 150, std::max(150, screen.height())));
  // Out on either side, the rectangle jumps to the screen's left edge rather than sliding just
  // inside.
  if (r.right() > screen.right() || r.left() < screen.left()) r.moveLeft(screen.left());
  if (r.bottom() > screen.bottom() || r.top() < screen.top()) r.moveTop(screen.top());
  return r;
}

QRect StartRect(const zk::RegistryStore& store, const QRect& screen) {
  // Only Width and Height both present count as saved; with an empty screen the stored values are
  // read either way.
  const bool saved = !store.get("Display", "Width").empty() && !store.get("Display", "Height").empty();
  if (saved || screen.isEmpty()) return PlaceOnScreen(PixelsOf(zk::ReadRegistryValues(store).window), screen);
  constexpr int kShareOfScreen = 90;  // percent of each side
  // A 1920 by 1080 screen gives 1728 by 972, placed 96 and 54 pixels in from its corner.
  const int w = screen.width() * kShareOfScreen / 100, h = screen.height() * kShareOfScreen / 100;
  return {screen.x() + (screen.width() - w) / 2, screen.y() + (screen.height() - h) / 2, w, h};
}

QPoint DialogPlace(const zk::RegistryStore& store, const std::string& form, QSize size, const QRect& screen,
                   const QRect& owner) {
  // The saved place is read against a "screen" so large, centred on the
  // owner, that its centring is the owner's and its clamping never bites;
  // the real screen clamps afterwards, by the same rule.
  constexpr int kReach = 1 << 24;
  const QPoint c = owner.isValid() ? owner.center() : screen.center();
  const zk::ScreenRect around{c.x() - kReach / 2, c.y() - kReach / 2, kReach, kReach};
  const zk::DialogPosition p = zk::ReadDialogPosition(store, form, size.width(), size.height(), around);
  int left = p.left, top = p.top;
  if (!screen.isEmpty()) {
    // Keeps the whole dialog on screen; one larger than the screen lands on its left or top edge,
    // because the outer max wins.
    left = std::max(screen.left(), std::min(left, screen.left() + screen.width() - size.width()));
    top = std::max(screen.top(), std::min(top, screen.top() + screen.height() - size.height()));
  }
  return {left, top};
}

}  // namespace zkapp
