// Frames drawn by the QPainter image backend land on the expected pixels at
// 100 % and 200 %, upright and turned.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "objects/testing/TestBox.h"
#include "platform/qt/draw/QtDraw.h"
#include "render/FrameDraw.h"

namespace kartello::render {
namespace {

// Creates the Qt application object unless one exists already, since Qt permits only one per
// process. QGuiApplication keeps referring to argc and argv, so they are members and must live as
// long as it does.
struct App {
  App() {
    if (!QGuiApplication::instance()) app = new QGuiApplication(argc, argv);
  }
  int argc = 1;
  char arg0[8] = "render";
  char* argv[1] = {arg0};
  QGuiApplication* app = nullptr;
};

// Fill and background get the same colour, so the interior is one flat colour for the probes. The
// border is black and absent at the default width of 0.
std::unique_ptr<FrameObject> Shape(int kind, int x, int y, int w, int h, float angle, int fillColor,
                                   int lineWidth = 0) {
  auto f = CreateFrame(kind);
  f->SetBox(testing::TestBox(x, y, w, h, angle, lineWidth));
  f->fillColor = static_cast<std::uint8_t>(fillColor);
  f->backgroundColor = static_cast<std::uint8_t>(fillColor);
  f->lineColor = 15;
  return f;
}

TEST(FramePixels, ShapesCoverTheirPixelsAtBothZooms) {
  // Static, so that argc and argv stay valid after the test body ends.
  static App app;
  // Colours: 3 red, 6 blue, 9 dark green, 15 black.
  std::vector<std::unique_ptr<FrameObject>> frames;
  // The shapes do not overlap, so each probe depends on a single frame.
  frames.push_back(Shape(kRectangleFrame, 20, 20, 40, 30, 0, 3));
  frames.push_back(Shape(kRectangleFrame, 100, 100, 40, 20, 90, 6));  // x 100..120, y 60..100
  frames.push_back(Shape(kEllipseFrame, 20, 120, 40, 40, 0, 9));
  frames.push_back(Shape(kLineFrame, 20, 180, 80, 0, 0, 0, 4));
  frames.push_back(Shape(kRoundRectFrame, 150, 20, 40, 40, 0, 3, 2));

  struct Probe { int x, y; draw::Color c; };
  const draw::Color red{255, 0, 0}, blue{0, 0, 255}, green{0, 160, 0};
  // White probes sit just past an edge, such as x 61 for a box ending at 60, or in a corner cut
  // off by a curve, such as (21, 121).
  const Probe probes[] = {
      {21, 21, red},     {58, 48, red},    {61, 35, draw::kWhite}, {40, 51, draw::kWhite},
      {110, 62, blue},   {118, 98, blue},  {110, 102, draw::kWhite}, {122, 80, draw::kWhite},
      {40, 140, green},  {21, 121, draw::kWhite},
      {60, 180, draw::kBlack}, {60, 185, draw::kWhite},
      {170, 40, red},    {150, 40, draw::kBlack}, {151, 21, draw::kWhite},
  };
  ColorTable colors;
  for (int zoom : {1, 2}) {
    qt::QtImageContext image(260 * zoom, 220 * zoom);
    DrawOptions o;
    o.scale = {zoom, 1};
    for (const auto& f : frames) DrawFrame(*f, image, colors, o);
    // With the half-zoom offset, point 21 is read at pixel 21 at zoom 1 and at pixel 43 at zoom 2.
    for (const Probe& p : probes) {
      // Probe the middle of the device pixels of the point.
      const int x = p.x * zoom + zoom / 2, y = p.y * zoom + zoom / 2;
      const QRgb px = image.image().pixel(x, y);
      EXPECT_EQ((draw::Color{static_cast<std::uint8_t>(qRed(px)), static_cast<std::uint8_t>(qGreen(px)),
                             static_cast<std::uint8_t>(qBlue(px))}),
                p.c)
          << "zoom " << zoom << " at " << p.x << "," << p.y;
    }
  }
}

}  // namespace
}  // namespace kartello::render
