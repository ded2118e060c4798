#include "fonts/FontList.h"

#include <algorithm>
#include <set>

namespace kartello::text {

std::int32_t TechnologyOf(int bits) {
  if (bits & kFontTrueType) return kFontTrueType;
  if (bits & kFontDevice) return kFontDevice;
  return kFontRaster;
}

std::vector<InstalledFont> BuildFontList(const std::vector<ReportedFace>& reported) {
  std::vector<InstalledFont> out;
  std::set<std::pair<std::string, std::int32_t>> seen;
  for (const ReportedFace& r : reported) {
    // A longer name does not fit the face field: such faces are left out
    // rather than cut to a name that selects another face.
    if (r.face.empty() || r.face.size() > kMaxFaceBytes) continue;
    const std::int32_t tech = TechnologyOf(r.technologyBits);
    auto key = std::make_pair(r.face, tech);
    if (seen.insert(key).second) out.push_back(InstalledFont{r.face, r.pitchFamily, tech, r.charset, {}});
    if (tech == kFontTrueType || r.size <= 0) continue;
    auto it = std::find_if(out.begin(), out.end(), [&](const InstalledFont& f) { return f.face == r.face && f.type == tech; });
    if (std::find(it->sizes.begin(), it->sizes.end(), r.size) == it->sizes.end()) {
      it->sizes.push_back(r.size);
      std::sort(it->sizes.begin(), it->sizes.end());
    }
  }
  // Byte order: std::string compares its chars as unsigned values.
  std::stable_sort(out.begin(), out.end(), [](const InstalledFont& a, const InstalledFont& b) { return a.face < b.face; });
  return out;
}

const std::vector<int>& MenuSizes() {
  static const std::vector<int> sizes = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
  return sizes;
}

std::vector<int> OfferedSizes(const InstalledFont& font) {
  return font.type == kFontTrueType ? MenuSizes() : font.sizes;
}

}  // namespace kartello::text
