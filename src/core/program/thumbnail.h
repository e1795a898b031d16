#pragma once
// The small picture saved beside every written drawing, which the file
// browser shows. On this platform the side folders are hidden by their
// leading dot: ".TMB" for .geo drawings, ".CDI" for .zkr ones.

#include <string>

#include "base/dialog_model.h"

namespace zk {

class Application;
class MessageTable;
struct DisplaySettings;

inline constexpr int kThumbnailWidth = 160;
inline constexpr int kThumbnailHeight = 120;

// Where the picture of a drawing goes. A path already naming a .tmb or .cdi
// file is used as it is; a drawing without a folder uses the program folder.
std::string ThumbnailPath(const std::string& drawingPath, const std::string& programFolder);

// Redraws the drawing into the thumbnail picture on a black background and
// saves it as a bitmap. Failures other than a missing folder are shown in a
// box titled "SaveCDI" and set the abort flag.
bool WriteThumbnail(Application& app, const std::string& drawingPath);

// The thumbnail of a drawing that is not open, made on a store of its own:
// the open drawing, its layers and the layer names it will save are not
// touched. The drawing is read quietly; false when it cannot be read or the
// picture cannot be written (the browser then leaves its cell empty).
bool MakeThumbnail(const std::string& drawingPath, const std::string& programFolder, const MessageTable& texts,
                   const DisplaySettings& display);

// A thumbnail file as a dialog shows it. With no path, or a file that cannot
// be read, an empty frame of the thumbnail's size, so the dialog keeps its
// shape.
DialogImage ThumbnailPicture(const std::string& thumbnailPath);

// The thumbnail of a drawing as it is on disk, its side folder and name
// matched without regard to case; empty when there is none.
std::string FindThumbnail(const std::string& drawingPath, const std::string& programFolder);

// Deletes the thumbnails of a folder's side folders (at most 256 each) whose
// drawing is gone. A drawing counts when a file of its name exists, whatever
// the case of either name and whether or not it would open; returns how many
// were deleted.
int RemoveOrphanThumbnails(const std::string& folder);

}  // namespace zk
