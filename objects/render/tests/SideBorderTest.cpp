#include <gtest/gtest.h>

#include "render/SideBorder.h"

namespace kartello::render {
namespace {

using draw::Path;

// Pixels covered by any of the paths, drawn as a grid of '#' and '.'.
std::string Picture(const std::vector<Path>& paths, int w, int h) {
  std::string out;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      bool ink = false;
      for (const Path& p : paths) ink = ink || draw::PathContains(p, {x, y}, draw::FillRule::Winding);
      out += ink ? '#' : '.';
    }
    out += '\n';
  }
  return out;
}

TEST(RectangleBorder, PartialSidesFormBandsAlongTheDrawnEdges) {
  const ShapeBox box{0, 0, 8, 6, 0};
  struct Case {
    unsigned sides;
    int style;
    int width;
    std::size_t paths;
    const char* picture;
  };
  const Case cases[] = {
      {kSideTop, 1, 2, 1,
       "########\n"
       "########\n"
       "........\n"
       "........\n"
       "........\n"
       "........\n"},
      {kSideLeft | kSideRight, 1, 1, 2,  // two separate lines
       "#......#\n"
       "#......#\n"
       "#......#\n"
       "#......#\n"
       "#......#\n"
       "#......#\n"},
      {kSideTop | kSideRight, 2, 3, 2,  // double line: two connected bands, one per ring
       "########\n"
       ".......#\n"
       "######.#\n"
       ".....#.#\n"
       ".....#.#\n"
       ".....#.#\n"},
      {kSideTop | kSideRight | kSideBottom, 1, 1, 1,
       "########\n"
       ".......#\n"
       ".......#\n"
       ".......#\n"
       ".......#\n"
       "########\n"},
      {kAllSides, 2, 1, 2,  // full border: closed rings (1-unit lines, no gap)
       "########\n"
       "########\n"
       "##....##\n"
       "##....##\n"
       "########\n"
       "########\n"},
  };
  for (const Case& c : cases) {
    std::vector<Path> paths = RectangleBorder(box, c.sides, c.style, c.width);
    EXPECT_EQ(paths.size(), c.paths) << "sides " << c.sides;
    EXPECT_EQ(Picture(paths, 8, 6), c.picture) << "sides " << c.sides;
  }
  EXPECT_EQ(RectangleBorder(box, 255, 1, 1).size(), 1u);  // 255 is the full border
}

TEST(RectangleBorder, BrokenStylesDrawEachSideOnItsOwn) {
  const ShapeBox box{0, 0, 40, 20, 0};
  // Style 8, width 2: h 1, f 6, dashes and gaps of 6.
  std::vector<Path> top = RectangleBorder(box, kSideTop, 8, 2);
  ASSERT_EQ(top.size(), 4u);  // round(46 / 12)
  EXPECT_EQ(top[0].Bounds(), (draw::Rect{0, 0, 6, 2}));
  EXPECT_EQ(top[3].Bounds(), (draw::Rect{34, 0, 40, 2}));
  std::vector<Path> all = RectangleBorder(box, kAllSides, 8, 2);
  EXPECT_EQ(all.size(), 4u + 2u + 4u + 2u);  // sides of 20: round(26 / 12)
  std::vector<Path> right = RectangleBorder(box, kSideRight, 9, 3);
  ASSERT_FALSE(right.empty());
  EXPECT_EQ(right[0].Bounds(), (draw::Rect{37, 0, 40, 3}));  // dots along the inside of the edge
  std::vector<Path> tiny = RectangleBorder(ShapeBox{0, 0, 3, 3, 0}, kSideTop, 7, 1);
  ASSERT_EQ(tiny.size(), 1u);  // shorter than one dash: one dash cut to the edge
  EXPECT_EQ(tiny[0].Bounds(), (draw::Rect{0, 0, 3, 1}));
}

TEST(RectangleBorder, TurnsWithTheBoxAndRefusesNothingToDraw) {
  // Turned 90°: the top side now runs up the left of the origin's column.
  std::vector<Path> turned = RectangleBorder(ShapeBox{0, 8, 8, 6, 90}, kSideTop, 1, 2);
  ASSERT_EQ(turned.size(), 1u);
  EXPECT_EQ(turned[0].Bounds(), (draw::Rect{0, 0, 2, 8}));
  EXPECT_TRUE(RectangleBorder(ShapeBox{0, 0, 8, 6, 0}, 0, 1, 2).empty());
  EXPECT_TRUE(RectangleBorder(ShapeBox{0, 0, 8, 6, 0}, kSideTop, 1, 0).empty());
  EXPECT_TRUE(RectangleBorder(ShapeBox{0, 0, 8, 6, 0}, kSideTop, 12, 2).empty());
  EXPECT_TRUE(RectangleBorder(ShapeBox{0, 0, 0, 6, 0}, kSideTop, 1, 2).empty());
}

}  // namespace
}  // namespace kartello::render
