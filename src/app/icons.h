#pragma once
// The program's icons, drawn from the SVG files compiled into the resources.

#include <QIcon>
#include <QPixmap>

namespace zkapp {

// An icon by file stem ("zoom-fit"); empty when there is no such file.
QIcon Icon(const QString& name);
// A two-state icon for a checkable button: one picture off, one on.
QIcon ToggleIcon(const QString& off, const QString& on);
// One picture of an icon file at a size in pixels.
QPixmap IconPixmap(const QString& name, int size);

}  // namespace zkapp
