/*
 * Paints the startup splash picture in code: a 420 by 200 dark blue pixmap with the application
 * icon at 96 pixels on the left. To its right go a bold title, a smaller subtitle and an orange
 * loading line, each left-aligned and vertically centred in a fixed rectangle.
 */
#include "splash.h"

#include <QPainter>

#include "icons.h"

namespace zkapp {

QPixmap SplashPicture() {
  QPixmap pm(420, 200);
  pm.fill(QColor(0x1d, 0x3a, 0x58));
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.drawPixmap(28, 52, IconPixmap(QStringLiteral("zelkora"), 96));
  p.setPen(QColor(0xf2, 0xf5, 0xf8));
  QFont title = p.font();
  title.setPixelSize(30);
  title.setBold(true);
  p.setFont(title);
  p.drawText(QRect(144, 56, 270, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Zelkora V5 Wire"));
  // The small font is copied from the bold title font, so bold has to be switched off again here.
  QFont small = p.font();
  small.setPixelSize(14);
  small.setBold(false);
  p.setFont(small);
  p.setPen(QColor(0x9e, 0xc9, 0xf0));
  p.drawText(QRect(146, 98, 270, 24), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("2D CAD/CAM for wire EDM  \u2022  V5.165"));
  p.setPen(QColor(0xf2, 0x9a, 0x3a));
  p.drawText(QRect(146, 150, 270, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Loading..."));
  return pm;
}

}  // namespace zkapp
