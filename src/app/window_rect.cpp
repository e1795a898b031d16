#include "window_rect.h"

#include <algorithm>

namespace zkapp {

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
  r.setWidth(std::clamp(r.width(), 200, std::max(200, screen.width())));
  r.setHeight(std::clamp(r.height(), 150, std::max(150, screen.height())));
  if (r.right() > screen.right() || r.left() < screen.left()) r.moveLeft(screen.left());
  if (r.bottom() > screen.bottom() || r.top() < screen.top()) r.moveTop(screen.top());
  return r;
}

}  // namespace zkapp
