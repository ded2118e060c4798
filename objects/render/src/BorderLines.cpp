/*
 * Splits a line width into the parallel lines and gaps of a border style, and a side's length into
 * dashes. BorderLines gives the widths from the outer edge inwards, and BorderRings turns them
 * into insets. PlanDashes spaces the broken styles 7 to 9, with a gap taken from DashFactor.
 */
#include "render/BorderLines.h"

#include <algorithm>
#include <cmath>

namespace kartello::render {

BorderLineSet BorderLines(int style, int w) {
  BorderLineSet b;
  if (w <= 0 || style < 1 || style > 9) return b;
  const int t = w / 16 + 1;
  switch (style) {
    case 1: case 7: case 8: case 9:
      b.l1 = w;
      break;
    case 2: {
      const int u = w / 8 + 1;
      b.l1 = u;
      b.g1 = std::max(w - 2 * u, 0);
      b.l2 = u;
      break;
    }
    case 3: {
      const int g = std::max(w - t, 0) / 2;
      b.l1 = t;
      b.g1 = g;
      b.l2 = std::max(w - g - t, 0);
      break;
    }
    case 4: {
      const int tp = w < 3 ? 0 : t;
      const int g = (w - tp) / 2;
      b.l1 = w - tp - g;
      if (b.l1 <= 0) b.l1 = 1;
      b.g1 = g;
      b.l2 = tp;
      break;
    }
    case 5: {
      const int c = w < 5 ? 0 : t;
      const int g = (w - c - t) / 3;
      b.l1 = t;
      b.g1 = g;
      // The middle line takes what the outer lines and the two equal gaps leave, including the
      // remainder of the division: width 10 gives 1, 2, 4, 2, 1.
      b.l2 = std::max(w - c - 2 * g - t, 0);
      b.g2 = g;
      b.l3 = c;
      break;
    }
    case 6: {
      const int tp = w < 5 ? 0 : t;
      const int c = (w - tp) / 3;
      b.l1 = c == 0 ? 1 : c;
      b.g1 = (w - 2 * c - tp) / 2;
      b.l2 = tp;
      b.g2 = w - c - tp - (w - tp) / 2;
      b.l3 = c;
      break;
    }
  }
  return b;
}

bool IsBrokenStyle(int style) { return style >= 7 && style <= 9; }

int BorderRings(int style, int width, BorderRing rings[3]) {
  const BorderLineSet b = BorderLines(style, width);
  int count = 0;
  auto add = [&](int inset, int w) {
    if (w > 0) rings[count++] = {inset, w};
  };
  if (b.l1 == -1) return 0;
  add(0, b.l1);
  if (b.g1 != -1) {
    // Insets count lines and gaps alike: style 5 at width 10 puts its rings at 0, 3 and 9.
    const int inset2 = b.l1 + b.g1;
    add(inset2, b.l2);
    if (b.g2 != -1) add(inset2 + b.l2 + b.g2, b.l3);
  }
  return count;
}

double DashFactor(int w) {
  if (w == 1) return 8;
  if (w == 2) return 6;
  if (w == 3) return 4;
  if (w > 20) return 1.5;
  return 2;
}

DashPlan PlanDashes(int style, double len, int w) {
  DashPlan plan;
  if (!IsBrokenStyle(style) || !(len > 0) || w <= 0) return plan;
  int h = w / 2;
  if (h < 2) h = 1;
  plan.gap = h * DashFactor(w);
  plan.length = style == 8 ? plan.gap : style == 7 ? 2 * plan.gap : w;
  const double n = std::round((len + plan.gap) / (plan.gap + plan.length));
  if (!(n > 1)) {
    // One dash or fewer would divide by zero below: one dash, cut to the edge.
    plan.count = 1;
    plan.length = std::min(plan.length, len);
    plan.step = 0;
    return plan;
  }
  plan.count = n > kMaxDashes ? kMaxDashes : static_cast<int>(n);
  // Spreads the dashes so that the last one ends exactly at len: style 7, width 4 and len 100 give
  // nine dashes of 8, starting 11.5 apart (8 x 11.5 + 8 = 100).
  plan.step = (len - plan.length) / (plan.count - 1);
  return plan;
}

}  // namespace kartello::render
