#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/DrawTypes.h"

// The graphics file browser without its window: which files it shows and
// where their thumbnails go in the pane.
namespace kartello {

// Thumbnail cells: 122 x 115 pixels apart, each picture area 112 x 100,
// the grid starting 10 pixels from the left and 15 from the top.
inline constexpr int kThumbCellStepX = 122;
inline constexpr int kThumbCellStepY = 115;
inline constexpr int kThumbLeft = 10;
inline constexpr int kThumbTop = 15;

// Whether the browser shows a file of this name: its extension is one the
// picture import reads (any case).
bool IsBrowserPictureName(std::string_view fileName);

// The picture files of a folder (names only, no folders), sorted by name
// without regard to case; that order is the thumbnail order. Empty when
// the folder cannot be listed. Only regular files count: a FIFO or device
// named like a picture is never shown, so it is never opened.
std::vector<std::string> ListBrowserPictures(const std::string& folder);

class ThumbnailLayout {
 public:
  // A pane of `paneWidth` pixels holding `count` thumbnails.
  ThumbnailLayout(int paneWidth, int count);

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  int count() const { return count_; }
  // The height the vertical scroll bar covers: every row and the top margin.
  int ScrollRange() const { return kThumbTop + kThumbCellStepY * rows_; }
  // Cell i in pane coordinates (before scrolling).
  draw::Rect Cell(int index) const;
  // The thumbnail under a point of the visible pane scrolled down by
  // `scroll` pixels; -1 between cells and past the last one.
  int CellAt(draw::Point visible, int scroll) const;

 private:
  int count_;
  int columns_;
  int rows_;
};

}  // namespace kartello
