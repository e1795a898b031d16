/*
 * Draws the icons from SVG resources into transparent pixmaps, and builds QIcons from one pixmap
 * at each size in kSizes. The resources are registered once, on the first request for a picture.
 */
#include "icons.h"

#include <QPainter>
#include <QSvgRenderer>

// Outside any namespace, as the resource initialiser requires.
static void LoadIconResources() { Q_INIT_RESOURCE(icons); }

namespace zkapp {

namespace {
// Every icon is prepared at each of these pixel sizes.
constexpr int kSizes[] = {16, 24, 32, 48};

void EnsureResources() {
  // A function-local static is initialised once, on the first call, so the resources are
  // registered only once.
  static const bool loaded = [] {
    LoadIconResources();
    return true;
  }();
  (void)loaded;
}
}  // namespace

QPixmap IconPixmap(const QString& name, int size) {
  EnsureResources();
  QSvgRenderer svg(QStringLiteral(":/icons/%1.svg").arg(name));
  // A missing or unreadable file gives a null pixmap.
  if (!svg.isValid()) return {};
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  svg.render(&p);
  return pm;
}

QIcon Icon(const QString& name) {
  QIcon icon;
  for (int s : kSizes) {
    const QPixmap pm = IconPixmap(name, s);
    // If any size fails the whole icon is empty, so callers can test isNull().
    if (pm.isNull()) return {};
    icon.addPixmap(pm, QIcon::Normal, QIcon::Off);
  }
  return icon;
}

QIcon ToggleIcon(const QString& off, const QString& on) {
  QIcon icon;
  for (int s : kSizes) {
    icon.addPixmap(IconPixmap(off, s), QIcon::Normal, QIcon::Off);
    icon.addPixmap(IconPixmap(on, s), QIcon::Normal, QIcon::On);
  }
  return icon;
}

}  // namespace zkapp
