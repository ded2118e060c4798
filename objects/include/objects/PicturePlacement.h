#pragma once

#include "objects/FrameBox.h"
#include "objects/PictureFrame.h"

namespace kartello {

// Where a picture lands inside its frame, in document points.
struct PicturePlacement {
  Rect rect;            // the picture's rectangle before turning
  double angle = 0;     // box angle plus picture angle, in [0, 360)
  bool turned = false;  // a turned bitmap has to be built for the angle
};

// With "Scale With Box" the picture fills the box; otherwise it is its
// source size times the scale percentages, at the box origin plus the
// offset. The picture angle adds to the box angle; whole turns need no
// turned bitmap.
PicturePlacement PlacePicture(const PictureRecord& picture, const FrameBox& box);

}  // namespace kartello
