#pragma once

#include <cstdint>

namespace kartello::render {

// A border of total width w and style s as up to three parallel lines,
// outside in: line 1, gap 1, line 2, gap 2, line 3. -1 = absent.
// Styles: 1 single, 2 double thin, 3 thin-thick, 4 thick-thin, 5 triple
// thin-medium-thin, 6 triple thick-thin-thick, 7 long dashes, 8 dashes,
// 9 dots (7..9 are single broken lines).
struct BorderLineSet {
  int l1 = -1;
  int g1 = -1;
  int l2 = -1;
  int g2 = -1;
  int l3 = -1;
  bool operator==(const BorderLineSet&) const = default;
};

BorderLineSet BorderLines(int style, int width);

bool IsBrokenStyle(int style);  // 7, 8, 9

// One ring of a box-shaped border: its inset from the outline and width.
struct BorderRing {
  int inset = 0;
  int width = 0;
};
// The rings of a border, outside in; rings of zero or negative width are
// left out. Returns the count (0..3) written to rings.
int BorderRings(int style, int width, BorderRing rings[3]);

// Broken lines along a straight edge: dash i starts at Start(i) from the
// edge's beginning and is `length` long.
struct DashPlan {
  int count = 0;
  double length = 0;  // dash length
  double step = 0;    // from one dash start to the next
  double gap = 0;
  double Start(int i) const { return step * i; }
};
// The dash factor f of a line width (8, 6, 4, 2 or 1.5).
double DashFactor(int width);
// The plan for style 7 (long dashes), 8 (dashes) or 9 (dots) along an edge
// of length len for line width w. A plan that would hold one dash or fewer
// holds a single dash, cut to the edge; an empty edge or another style
// gives no dash. At most kMaxDashes dashes.
inline constexpr int kMaxDashes = 65536;
DashPlan PlanDashes(int style, double len, int width);

}  // namespace kartello::render
