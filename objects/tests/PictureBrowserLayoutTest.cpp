// The graphics file browser's cell layout, hit test and folder listing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "objects/PackedDib.h"
#include "objects/PictureBrowserLayout.h"
#include "objects/PictureFiles.h"
#include "platform/testing/TempFolder.h"

namespace kartello {
namespace {

TEST(PictureBrowserLayout, ColumnsRowsAndScrollRange) {
  struct Case {
    int width, count, columns, rows, range;
  };
  const Case cases[] = {
      {250, 7, 1, 7, 15 + 805},  // (250 - 10) / 122 = 1
      {400, 7, 3, 3, 15 + 345},  // 7 pictures in 3 columns
      {131, 2, 1, 2, 15 + 230},  // narrower than one cell still has a column
      {10, 1, 1, 1, 15 + 115},
      {376, 6, 3, 2, 15 + 230},  // exactly three cells wide
      {375, 6, 2, 3, 15 + 345},  // one pixel short of three
      {400, 0, 3, 0, 15},        // an empty folder
  };
  for (const Case& c : cases) {
    const ThumbnailLayout layout(c.width, c.count);
    EXPECT_EQ(layout.columns(), c.columns) << c.width;
    EXPECT_EQ(layout.rows(), c.rows) << c.width << " " << c.count;
    EXPECT_EQ(layout.ScrollRange(), c.range) << c.width << " " << c.count;
  }
}

TEST(PictureBrowserLayout, CellsAndHitTestWithScrolling) {
  const ThumbnailLayout layout(400, 7);
  EXPECT_EQ(layout.Cell(0), (draw::Rect{10, 15, 122, 115}));
  EXPECT_EQ(layout.Cell(4), (draw::Rect{132, 130, 244, 230}));
  EXPECT_EQ(layout.Cell(6), (draw::Rect{10, 245, 122, 345}));
  struct Case {
    draw::Point at;
    int scroll, cell;
  };
  const Case cases[] = {
      {{140, 20}, 115, 4},   // the second row scrolled to the top
      {{140, 20}, 0, 1},
      {{10, 15}, 0, 0},      // the cell's top left corner
      {{121, 114}, 0, 0},    // its last pixel
      {{122, 50}, 0, -1},    // the gap between columns
      {{50, 120}, 0, -1},    // the gap between rows
      {{5, 50}, 0, -1},      // the left margin
      {{50, 5}, 0, -1},      // the top margin
      {{140, 20}, 230, -1},  // row 3 holds only cell 6
      {{20, 20}, 230, 6},
      {{380, 20}, 0, -1},    // right of the last column
  };
  for (const Case& c : cases)
    EXPECT_EQ(layout.CellAt(c.at, c.scroll), c.cell) << c.at.x << "," << c.at.y << " scroll " << c.scroll;
  // With one column every click right of the first cell misses.
  EXPECT_EQ(ThumbnailLayout(250, 7).CellAt({140, 20}, 115), -1);
  EXPECT_EQ(ThumbnailLayout(250, 7).CellAt({20, 20}, 115), 1);
}

TEST(PictureBrowserLayout, AcceptedNames) {
  for (const char* shown : {"PHOTO.JPG", "a.bmp", "b.Png", "c.jpeg", "d.ico", "e.eps", "f.wmf", "g.EMF", "h.tif",
                            "i.tiff", "j.gif", "k.pcx", "l.tga", "m.svg", "n.webp", "my.photo.jpg", "o.jff", "p.jft"})
    EXPECT_TRUE(IsBrowserPictureName(shown)) << shown;
  for (const char* hidden : {"x.wpg", "notes.txt", "jpg", "photo.jpg.txt", "photo.", ".png", "archive.fxs"})
    EXPECT_FALSE(IsBrowserPictureName(hidden)) << hidden;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// A 2 x 2 BMP file: the 14-byte file header before a packed bitmap.
std::vector<std::uint8_t> BmpFile() {
  const std::vector<std::uint8_t> dib = PackDib24(2, 2, std::vector<std::uint8_t>(12, 0x80));
  const std::uint32_t size = static_cast<std::uint32_t>(14 + dib.size()), offset = 14 + 40;
  std::vector<std::uint8_t> file = {'B', 'M'};
  for (std::uint32_t v : {size, 0u, offset})
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  file.insert(file.end(), dib.begin(), dib.end());
  return file;
}

// A 1 x 1 GIF.
const std::vector<std::uint8_t> kGif = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00,
                                        0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00,
                                        0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};

TEST(PictureBrowserLayout, ListsThePicturesOfAFolderByName) {
  testing::TempFolder folder;
  WriteFile(folder.File("PHOTO.JPG"), kGif);  // named wrongly, shown by its name
  WriteFile(folder.File("logo.gif"), kGif);
  WriteFile(folder.File("Banner.bmp"), BmpFile());
  WriteFile(folder.File("x.wpg"), kGif);
  WriteFile(folder.File("readme.txt"), {'h', 'i'});
  std::filesystem::create_directory(folder.File("album.png"));  // a folder named like a picture
  ASSERT_EQ(mkfifo(folder.File("pipe.png").c_str(), 0600), 0);

  const std::vector<std::string> names = ListBrowserPictures(folder.path());
  EXPECT_EQ(names, (std::vector<std::string>{"Banner.bmp", "logo.gif", "PHOTO.JPG"}));
  // What is shown is a picture the import recognises.
  for (const std::string& name : names) {
    std::ifstream in(folder.File(name), std::ios::binary);
    std::vector<std::uint8_t> head(kPictureSniffSize);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    EXPECT_TRUE(DetectPictureFormat(name, head)) << name;
  }
  EXPECT_TRUE(ListBrowserPictures(folder.File("missing")).empty());
  EXPECT_TRUE(ListBrowserPictures(folder.File("logo.gif")).empty());  // a file, not a folder
}

}  // namespace
}  // namespace kartello
