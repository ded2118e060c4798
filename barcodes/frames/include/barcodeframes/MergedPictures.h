#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "objects/PictureFrame.h"
#include "platform/draw/DrawContext.h"

// The pictures of database picture frames (kind 15) while they show merged
// data (printing, print preview, merge preview): the file the current
// record's Picture field names, looked for like any picture file (only
// regular files, so a FIFO or device named in a record cannot hang
// printing) and read by the installed PictureLoader. The document's frames
// stay as they are: printing never changes the design.
namespace kartello::barcodeframes {

// Drawn instead of the picture when the file cannot be found or read.
inline constexpr const char* kPictureNotFoundText = "Picture Not Found.";

class MergedPictures {
 public:
  // Where a bare file name is also looked for; empty: the process's
  // current folder and the program's folder.
  std::string currentDir;
  std::string programDir;

  // What frame shows for the record whose Picture field holds value: a
  // picture frame with frame's box, attributes and placement and the
  // loaded picture, or nullptr when the file is not found or not read.
  // A frame's file is read again only when its value changes.
  const PictureFrame* Picture(const FieldPictureFrame& frame, const std::string& value);

  // Files looked for (each new value of each frame counts once).
  long lookups() const { return lookups_; }

 private:
  struct Entry {
    std::string value;
    bool loaded = false;
    PictureRecord loadedRecord;  // the file's part of the record
    std::unique_ptr<PictureFrame> shown;
  };
  std::unordered_map<std::uint16_t, Entry> entries_;  // by frame id
  long lookups_ = 0;
};

// "Picture Not Found." at the frame's top-left corner, clipped to it.
void DrawPictureNotFound(const FrameObject& frame, draw::DrawContext& dc);

}  // namespace kartello::barcodeframes
