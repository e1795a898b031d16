#pragma once
// The splash window shown while the main window loads.

#include <QSplashScreen>

namespace zkapp {

QPixmap SplashPicture();

}  // namespace zkapp
