#pragma once
// The display of one drawing: settings, view state, palette, renderer and the
// view commands, owned together by the main window (or the command-line tool).

#include "view/axes.h"
#include "view/canvas.h"
#include "view/display_settings.h"
#include "view/extents.h"
#include "view/palette.h"
#include "view/redraw.h"
#include "view/screen_map.h"
#include "view/spin.h"
#include "view/view_state.h"
#include "view/zoom.h"

namespace zk {

class Display {
 public:
  Display(ElementStore& store, Host& host, const MessageTable& texts, const DisplaySettings& settings = {});
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // Start-up defaults: every window at the Scale setting, origin at the top
  // left, the XY view, AutoFit as the settings say.
  void resetViews();
  // Binds a surface to a window (nullptr: back to the host's).
  void bind(int window, Canvas* canvas) { view.canvases[static_cast<size_t>(window)] = canvas; }

  DisplaySettings settings;
  ViewState view;
  Palette palette;
  Renderer renderer;
  ViewCommands commands;
};

}  // namespace zk
