#pragma once

#include <optional>

#include "platform/draw/DrawTypes.h"

namespace kartello::render {

// Pattern numbers of the line, fill and content attributes:
// 0 solid, 1 hollow, 2..7 hatches, 8..27 the 8 × 8 bitmap patterns.
inline constexpr int kPatternCount = 28;
inline constexpr int kSolidPattern = 0;
inline constexpr int kHollowPattern = 1;

bool IsHatchPattern(int number);   // 2..7
bool IsBitmapPattern(int number);  // 8..27
// The bitmap of patterns 8..27; nullptr for any other number.
const draw::Pattern8* BitmapPattern(int number);

// Feedback patterns: the 50 % checkerboard of selection outlines and the
// sparse one for alternative feedback.
const draw::Pattern8& CheckerboardPattern();
const draw::Pattern8& SparsePattern();

// Cell size of the printed copies of the bitmap patterns: the printer to
// screen ratio rounded down to an even number; 1 for ratios below 2.
int PrintPatternCell(double printerToScreenRatio);

// The brush for a pattern number in colour over background. Hatches come as
// hatch brushes (the backend draws them from their 8 × 8 bitmaps), bitmap
// patterns with cells of `cell` pixels. A number outside 0..27 gives no
// brush: the caller keeps the brush it had.
std::optional<draw::Brush> PatternBrush(int number, draw::Color color, draw::Color background,
                                        int cell = 1);

}  // namespace kartello::render
