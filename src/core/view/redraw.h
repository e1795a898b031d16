#pragma once
// Draws the element store into a drawing window: the full redraw in three
// passes, the per-element renderer with its colour and line-style rules, the
// point / line / arc primitives, erase and highlight, and toolpath moves.
// Everything reaches the screen through the window's Canvas.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "store/element.h"
#include "view/canvas.h"
#include "view/display_settings.h"
#include "view/palette.h"
#include "view/screen_map.h"
#include "view/view_state.h"

namespace zk {

class ElementStore;
class Host;
class MessageTable;

// Copies a slot into a working element the way LoadElem does, without
// touching the store's own working element (deleted slots included).
void ReadSlot(const ElementStore& store, int32_t slot, WorkElem& e);

// Segments of an arc polyline: one when the radius is below the deviation
// ArcDrawStep / scale (a fifteenth of it for wire paths), else enough that no
// chord strays further than the deviation; halved for dotted styles.
int ArcSegmentCount(double radius, double sweepRadians, double scale, double arcDrawStep, bool halved,
                    bool wirePath);

class Renderer {
 public:
  Renderer(ElementStore& store, Host& host, const MessageTable& texts, const DisplaySettings& settings,
           ViewState& view, Palette& palette);

  // --- drawing state set by the program --------------------------------------
  bool endpointsVisible = false;     // menu "&Endpoints Visible"
  bool readingPreview = false;       // a file preview is being read: slot 11 is skipped
  bool candidatesShown = false;      // construction candidates live in the scratch slots
  int currentColour = 15;            // the drawing colour, for the highlight
  std::vector<int32_t> selection;    // group being built
  std::array<int32_t, 2> highlighted{};  // the two picked elements of a two-element command
  // Dimensions are drawn by their own renderer, given the colour code.
  std::function<void(Renderer&, const WorkElem&, int colourCode)> dimensionRenderer;
  // Draws a floating text being placed (full redraw, step after the selection).
  std::function<void(Renderer&)> floatingText;

  // --- whole drawing ------------------------------------------------------------
  // Draws every visible element into the current window (callers clear it).
  void fullRedraw();

  // --- one element ---------------------------------------------------------------
  // Draws an element (the working element in the classic flow) in a colour
  // code, kOwnColour for its own; returns the code actually used.
  int drawElement(const WorkElem& e, int colour);
  int drawWorkingElement(int colour);
  void eraseElement(const WorkElem& e);
  void drawSlot(int32_t slot, int colour);
  void eraseSlot(int32_t slot);
  // Not-XOR in the highlight colour: drawing it again removes it.
  void highlightSlot(int32_t slot);
  // A short label of the pick machinery beside a drawing point (a group's
  // number while its chain start is picked), shifted right and up by the
  // pick aperture. Not-XOR like the highlight: the same call takes it away.
  void toggleLabel(const std::string& text, double x, double y, double z, int colour);
  // The element-drawing core: resolves the colour and draws by type on the
  // current target. Returns the code actually drawn.
  int render(const WorkElem& e, int colour);

  // --- toolpath moves ------------------------------------------------------------
  // Draws a move (line, arc, thick line or arc) in a colour code and pen style:
  // feed 21/22, taper 23, rapid 20 with PenStyle::Dot.
  void drawToolpathMove(const WorkElem& e, int colour, PenStyle style = PenStyle::Solid);
  // A point of the path: a circle of `pixels` (2 by default) in the stop
  // colour.
  void drawToolpathPoint(double x, double y, double z, int pixels = 2);
  DrawingPoint lastMoveEnd{};
  bool lastMoveJoined = false;  // the move began where the previous one ended

  // --- primitives on the current target, drawing coordinates ------------------------
  // Selects the window drawn into; false (and nothing drawn) without a surface.
  bool useWindow(int window);
  Canvas* canvas() const { return canvas_; }
  const ScreenMap& map() const { return map_; }
  void setColour(Rgb c);
  void setWidth(int w);
  void setStyle(PenStyle s);
  void setMode(DrawMode m);
  void drawPoint(double x, double y, double z, Rgb c);
  void drawLine(double x1, double y1, double x2, double y2, double z1, double z2, Rgb c);
  void drawArc(double cx, double cy, double cz, double startDeg, double endDeg, double radius, Rgb c);

  // The surface of a window: the one bound in the view state, else the host's.
  Canvas* canvasOf(int window) const;
  // The drawing window's background (colour code 19).
  Rgb background() const { return palette_.special.background; }
  // The background of the surface being drawn: black in the thumbnail picture.
  Rgb targetBackground() const { return thumbnail_ ? kThumbnailBackground : palette_.special.background; }
  static constexpr Rgb kThumbnailBackground{0, 0, 0};
  const Palette& palette() const { return palette_; }

 private:
  void renderThickLine(const WorkElem& e, Rgb rgb);
  void renderThickArc(const WorkElem& e, Rgb rgb);
  void renderText(const WorkElem& e);
  void outlineThickLine(double x1, double y1, double x2, double y2, double z, double w, Rgb c);
  void outlineThickArc(double cx, double cy, double r, double hw, double a0, double a1, Rgb c);
  void endpointDot(Pixel p);
  bool lineStyleActive() const;
  bool visibleLayer(int layer) const;
  bool pollAbort(double& lastPoll);

  ElementStore& store_;
  Host& host_;
  const MessageTable& texts_;
  const DisplaySettings& settings_;
  ViewState& view_;
  Palette& palette_;

  Canvas* canvas_ = nullptr;
  int window_ = kMainWindow;
  ScreenMap map_;
  int width_ = 0, height_ = 0;
  bool thumbnail_ = false;

  // Pen and per-element state.
  Rgb pen_{};
  Rgb previousRgb_{};
  PenStyle baseStyle_ = PenStyle::Solid;  // the style in force when no marker says otherwise
  PenStyle style_ = PenStyle::Solid;
  int penWidth_ = 1;
  bool erasing_ = false;
  bool heavy_ = false;
  bool wirePath_ = false;
  std::vector<Pixel> run_;  // arc polyline buffer
  // The last colour resolved, for runs of elements in one code.
  bool cacheValid_ = false;
  int cacheCode_ = 0;
  int cacheCurrent_ = 0;
  Rgb cacheBackground_{};
  ResolvedColour cacheResult_{};
};

}  // namespace zk
