#pragma once

namespace kartello {
class CLabelsDoc;
}

namespace kartello::labelview {

// Fills the displayed page with one frame of each shape kind in assorted
// borders, patterns, shades and turns, one of them selected, and a few
// guides: a page to look at the drawing with. Sizes follow the page.
// Returns the number of frames placed.
int BuildShapeSampler(CLabelsDoc& doc);

}  // namespace kartello::labelview
