// The window's drawing surface against the rules the renderer relies on.
#include <gtest/gtest.h>

#include "image_canvas.h"

namespace {

using zkapp::ImageCanvas;

zk::Rgb At(ImageCanvas& c, int x, int y) {
  const QRgb p = c.image().pixel(x, y);
  return {static_cast<uint8_t>(qRed(p)), static_cast<uint8_t>(qGreen(p)), static_cast<uint8_t>(qBlue(p))};
}

constexpr zk::Rgb kBlack{0, 0, 0};
constexpr zk::Rgb kRed{255, 0, 0};

TEST(ImageCanvas, LineLeavesItsEndPixelSoJoinedNotXorLinesKeepTheirJoint) {
  ImageCanvas c(40, 40, kBlack);
  c.setColour(kRed);
  c.line(5, 10, 15, 10);
  EXPECT_EQ(At(c, 5, 10), kRed);
  EXPECT_EQ(At(c, 14, 10), kRed);
  EXPECT_EQ(At(c, 15, 10), kBlack);

  c.clear(kBlack);
  c.setMode(zk::DrawMode::NotXorPen);
  c.setColour(kBlack);  // not-XOR with black inverts: black becomes white
  c.polyline({{5, 20}, {15, 20}, {15, 30}});
  EXPECT_EQ(At(c, 15, 20), (zk::Rgb{255, 255, 255}));
  EXPECT_EQ(At(c, 10, 20), (zk::Rgb{255, 255, 255}));
}

TEST(ImageCanvas, NotXorDrawnTwiceRestoresThePicture) {
  ImageCanvas c(60, 60, zk::Rgb{10, 20, 30});
  c.setColour(kRed);
  c.line(0, 0, 59, 59);
  const QImage before = c.image().copy();
  c.setMode(zk::DrawMode::NotXorPen);
  c.setColour(zk::Rgb{0, 0, 0});
  for (int pass = 0; pass < 2; ++pass) {
    c.line(0, 30, 59, 30);
    c.line(30, 0, 30, 59);
    c.circle(30, 30, 10);
    c.fillRect(40, 40, 5, 5);
  }
  EXPECT_EQ(c.image(), before);
}

TEST(ImageCanvas, ResizeKeepsThePictureAndFillsNewAreaWithTheBackground) {
  ImageCanvas c(20, 20, zk::Rgb{0, 0, 255});
  c.setColour(kRed);
  c.fillRect(2, 2, 4, 4);
  c.resize(50, 30);
  EXPECT_EQ(c.width(), 50);
  EXPECT_EQ(c.height(), 30);
  EXPECT_EQ(At(c, 3, 3), kRed);
  EXPECT_EQ(At(c, 45, 25), (zk::Rgb{0, 0, 255}));
}

TEST(ImageCanvas, WidePenAndFarCoordinatesAreSafe) {
  ImageCanvas c(30, 30, kBlack);
  c.setColour(kRed);
  c.setWidth(5);
  c.line(15, 0, 15, 29);
  EXPECT_EQ(At(c, 13, 15), kRed);
  EXPECT_EQ(At(c, 17, 15), kRed);
  c.setWidth(1);
  // A line from far outside to far outside still shows the part that crosses the window.
  c.line(-2000000000, -2000000000, 2000000000, 2000000000);
  EXPECT_EQ(At(c, 5, 5), kRed);
  EXPECT_EQ(At(c, 25, 25), kRed);
  EXPECT_EQ(At(c, 25, 5), kBlack);
  EXPECT_EQ(At(c, 5, 25), kBlack);
  // A circle whose whole outline lies far away, a point off the window and
  // text too tall to draw leave every pixel as it was.
  const QImage before = c.image().copy();
  c.circle(0, 0, 2000000000);
  c.point(-5, 100000);
  c.text("Zelkora", 2, 20, 1e9, 0);
  EXPECT_EQ(c.image(), before);
}

}  // namespace
