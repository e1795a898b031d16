#pragma once
// The small picture saved beside every written drawing, which the file
// browser shows. On this platform the side folders are hidden by their
// leading dot: ".TMB" for .geo drawings, ".CDI" for .zkr ones.

#include <string>

namespace zk {

class Application;

inline constexpr int kThumbnailWidth = 160;
inline constexpr int kThumbnailHeight = 120;

// Where the picture of a drawing goes. A path already naming a .tmb or .cdi
// file is used as it is; a drawing without a folder uses the program folder.
std::string ThumbnailPath(const std::string& drawingPath, const std::string& programFolder);

// Redraws the drawing into the thumbnail picture on a black background and
// saves it as a bitmap. Failures other than a missing folder are shown in a
// box titled "SaveCDI" and set the abort flag.
bool WriteThumbnail(Application& app, const std::string& drawingPath);

}  // namespace zk
