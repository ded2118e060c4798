/*
 * Picks out the picture files of a folder and lays them out as a grid of thumbnails. Names are
 * judged by extension alone, without opening the file, and come back sorted. The layout then needs
 * just the pane width and the number of names: from these it fixes columns and rows, turns an
 * index into a cell rectangle and a mouse point back into an index.
 */
#include "objects/PictureBrowserLayout.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace kartello {

namespace {

// What the picture import reads: the traditional list, plus the PNG, JPEG
// and icon names, and the SVG, TIFF and WebP spellings Qt reads as well.
// WordPerfect graphics (.wpg) cannot be loaded and stay out.
constexpr std::array<std::string_view, 26> kExtensions = {
    ".bmp", ".cmp", ".cal", ".img", ".gif", ".ica", ".jpg", ".jff", ".jft", ".pct", ".mac", ".msp", ".pcd",
    ".pcx", ".eps", ".ras", ".tga", ".tif", ".wmf", ".emf", ".png", ".jpeg", ".ico", ".svg", ".tiff", ".webp"};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

bool IsBrowserPictureName(std::string_view fileName) {
  // The last dot decides: "a.b.PNG" gives ".png" and passes, while ".png" alone is a name without
  // an extension and is refused.
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  const std::string ext = Lower(fileName.substr(dot));
  return std::find(kExtensions.begin(), kExtensions.end(), ext) != kExtensions.end();
}

std::vector<std::string> ListBrowserPictures(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code typeError;
    if (!IsBrowserPictureName(name) || !it->is_regular_file(typeError)) continue;
    names.push_back(name);
  }
  // An error part way through drops the names collected so far, so the result is a complete list
  // or an empty one.
  if (ec) return {};
  // Names equal but for case, such as "A.png" and "a.png", fall back to the exact spelling, so
  // their order does not depend on the directory.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string la = Lower(a), lb = Lower(b);
    return la != lb ? la < lb : a < b;
  });
  return names;
}

// Rows round up: 7 pictures in 3 columns give (7 + 2) / 3 = 3 rows. rows_ uses the other two
// members, so they must be declared before it. A pane too narrow for one cell still gets one
// column, which also avoids dividing by zero.
ThumbnailLayout::ThumbnailLayout(int paneWidth, int count)
    : count_(std::max(count, 0)),
      columns_(std::max((paneWidth - kThumbLeft) / kThumbCellStepX, 1)),
      rows_((count_ + columns_ - 1) / columns_) {}

draw::Rect ThumbnailLayout::Cell(int index) const {
  const int column = index % columns_, row = index / columns_;
  // 112 x 100 pixels; the gaps between cells take the selection frame.
  return {kThumbLeft + kThumbCellStepX * column, kThumbTop + kThumbCellStepY * row,
          kThumbCellStepX * (column + 1), kThumbCellStepY * (row + 1)};
}

int ThumbnailLayout::CellAt(draw::Point visible, int scroll) const {
  const draw::Point p{visible.x, visible.y + scroll};
  // Tested before dividing, because integer division rounds towards zero and would put a point
  // just left of the grid in column 0.
  if (p.x < kThumbLeft || p.y < kThumbTop) return -1;
  const int column = (p.x - kThumbLeft) / kThumbCellStepX, row = (p.y - kThumbTop) / kThumbCellStepY;
  if (column >= columns_) return -1;
  const int index = row * columns_ + column;
  // Contains turns away points in the gaps, which the division alone assigns to a cell.
  if (index >= count_ || !Cell(index).Contains(p)) return -1;
  return index;
}

}  // namespace kartello
