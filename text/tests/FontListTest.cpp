#include <gtest/gtest.h>

#include "fonts/FontList.h"

namespace kartello::text {
namespace {

TEST(FontList, OneEntryPerFaceAndTechnologyInByteOrder) {
  const std::string longName(32, 'L');
  const std::vector<ReportedFace> reported = {
      {"Zeta", 4, 0x22, 0, 0},
      {"Courier", 2, 0x31, 0, 12},
      {"Courier", 2, 0x31, 1, 10},   // a second character set: same entry, another size
      {"Courier", 2 | 1, 0x31, 0, 12},  // device wins over raster: the same entry, the size once
      {"Courier", 4, 0x31, 0, 0},    // also TrueType: an entry of its own
      {"\xC9lan", 4 | 2, 0x22, 0, 0},  // 0xC9 sorts after every ASCII letter
      {"Arial", 4, 0x22, 0, 0},
      {longName, 4, 0x22, 0, 0},     // longer than the face field: left out
      {std::string(31, 'M'), 4, 0x22, 0, 0},
  };
  const std::vector<InstalledFont> list = BuildFontList(reported);
  std::vector<std::string> faces;
  for (const InstalledFont& f : list) faces.push_back(f.face);
  EXPECT_EQ(faces, (std::vector<std::string>{"Arial", "Courier", "Courier", std::string(31, 'M'), "Zeta", "\xC9lan"}));
  EXPECT_EQ(list[1].type, kFontDevice);
  EXPECT_EQ(list[1].sizes, (std::vector<int>{10, 12}));
  EXPECT_EQ(OfferedSizes(list[1]), (std::vector<int>{10, 12}));
  EXPECT_EQ(list[2].type, kFontTrueType);
  EXPECT_EQ(list[5].type, kFontTrueType);
  EXPECT_EQ(OfferedSizes(list[0]).size(), 16u);
  EXPECT_EQ(OfferedSizes(list[0]).back(), 72);
}

}  // namespace
}  // namespace kartello::text
