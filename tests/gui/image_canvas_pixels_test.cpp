// The window's image is drawn by the core's rasteriser: same pixels as the
// raster canvas, an image that stays opaque, and copies handed out that keep
// the picture they were taken of.
#include <gtest/gtest.h>

#include "image_canvas.h"
#include "view/raster_canvas.h"

namespace {

using zkapp::ImageCanvas;

// The same strokes on any canvas: every style, wide pens, not-XOR, far ends.
void Strokes(zk::Canvas& c) {
  c.clear({12, 34, 56});
  c.setColour({255, 0, 0});
  c.line(3, 4, 150, 90);
  c.polyline({{10, 100}, {60, 20}, {130, 110}, {10, 100}});
  for (zk::PenStyle s : {zk::PenStyle::Dot, zk::PenStyle::Dash, zk::PenStyle::DashDot}) {
    c.setStyle(s);
    c.line(0, 10 + 5 * static_cast<int>(s), 159, 10 + 5 * static_cast<int>(s));
  }
  c.setStyle(zk::PenStyle::Solid);
  c.setWidth(7);
  c.setColour({0, 200, 0});
  c.line(20, 60, 140, 70);
  c.setWidth(1);
  c.circle(80, 60, 30);
  c.fillRect(100, 5, 20, 10);
  c.setMode(zk::DrawMode::NotXorPen);
  c.setColour({0, 0, 0});
  c.line(-32767, 60, 32767, 60);  // clamped far ends, as 16-bit pixels arrive
  c.line(-2000000000, -2000000000, 2000000000, 2000000000);
  c.circle(80, 60, 2000000000);
  c.point(5, 5);
}

TEST(ImageCanvasPixels, MatchTheRasterCanvasAndStayOpaque) {
  zk::RasterCanvas raster(160, 120);
  ImageCanvas image(160, 120);
  Strokes(raster);
  Strokes(image);
  const QImage& img = image.image();
  ASSERT_EQ(img.format(), QImage::Format_RGB32);
  int differ = 0, translucent = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) {
      const QRgb p = img.pixel(x, y);
      const zk::Rgb want = raster.pixel(x, y);
      differ += qRed(p) != want.r || qGreen(p) != want.g || qBlue(p) != want.b;
      translucent += qAlpha(p) != 255;
    }
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(translucent, 0);
  // Converting keeps the colours only if the alpha byte was right.
  EXPECT_EQ(img.convertToFormat(QImage::Format_ARGB32_Premultiplied).convertToFormat(QImage::Format_RGB32), img);
}

TEST(ImageCanvasPixels, CopiesKeepThePictureTheyWereTakenOf) {
  ImageCanvas c(40, 30, {0, 0, 0});
  c.setColour({255, 255, 0});
  c.line(0, 0, 39, 0);
  const QImage before = c.image();  // shares the pixels until either side writes
  c.line(0, 10, 39, 10);
  c.resize(50, 30);
  c.line(0, 20, 49, 20);
  EXPECT_EQ(qRed(before.pixel(5, 10)), 0);
  EXPECT_EQ(before.size(), QSize(40, 30));
  EXPECT_EQ(qRed(c.image().pixel(5, 10)), 255);
  EXPECT_EQ(qRed(c.image().pixel(45, 20)), 255);
}

TEST(ImageCanvasPixels, TextsBetweenLinesLandInTheSamePicture) {
  ImageCanvas c(120, 40, {255, 255, 255});
  c.setColour({0, 0, 0});
  c.line(0, 35, 119, 35);
  c.text("MMMM", 5, 25, 20, 0);
  c.line(0, 2, 119, 2);  // drawn while the painter for the text is open
  const QImage& img = c.image();
  int dark = 0;
  for (int y = 5; y < 30; ++y)
    for (int x = 0; x < 120; ++x) dark += qRed(img.pixel(x, y)) < 128;
  EXPECT_GT(dark, 20);
  EXPECT_EQ(qRed(img.pixel(60, 35)), 0);
  EXPECT_EQ(qRed(img.pixel(60, 2)), 0);
}

}  // namespace
