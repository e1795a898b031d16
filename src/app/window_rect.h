#pragma once
// The main window's saved rectangle: the per-user store keeps it in twips
// (15 to a pixel at the classic 96 dots per inch).

#include <QRect>
#include <string>

#include "base/registry_values.h"

namespace zkapp {

inline constexpr int kTwipsPerPixel = 15;

QRect PixelsOf(const zk::WindowRect& r);
zk::WindowRect TwipsOf(const QRect& r);
// Where a saved rectangle opens on a screen: at the top left corner when
// its right edge would be beyond the screen; never larger than the screen.
QRect PlaceOnScreen(QRect r, const QRect& screen);
// Where the main window opens: the rectangle the user left it in, placed on
// the screen; the first time, with none saved, most of the screen, centred,
// as drawing programs open.
QRect StartRect(const zk::RegistryStore& store, const QRect& screen);
// Where a dialog of `size` opens: at its saved place (section of its form
// name), else centred over `owner`, the main window; kept on the screen
// either way.
QPoint DialogPlace(const zk::RegistryStore& store, const std::string& form, QSize size, const QRect& screen,
                   const QRect& owner);

}  // namespace zkapp
