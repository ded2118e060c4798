/*
 * Holds device-size bitmaps of picture frames, so a repeated draw need not unpack, stretch and
 * turn the picture again, and keeps traced outlines beside them. Both maps are indexed by the
 * frame's cache id, and a stored result counts only while its key equals the requested one. The
 * use list orders the bitmap entries from newest to oldest, and stats_.bytes holds the sum of
 * their sizes, so map, list and sum must change together under mutex_. Unpacking, turning and
 * tracing run with the mutex released.
 */
#include "render/PictureCache.h"

#include <cmath>

#include "render/PictureContent.h"
#include "render/RotatedContent.h"

namespace kartello::render {

using draw::Bitmap;

// Picks the nearest source pixel by rounding down, without blending: stretching 2 columns to 4
// reads columns 0, 0, 1, 1, and shrinking 4 to 2 reads 0 and 2. Since x stays below w, the index
// stays below the source width.
Bitmap StretchBitmap(const Bitmap& src, int width, int height) {
  Bitmap out(width, height);
  if (src.IsEmpty() || out.IsEmpty()) return out;
  const int w = out.Width(), h = out.Height();
  std::vector<int> fromX(static_cast<std::size_t>(w));
  for (int x = 0; x < w; ++x) fromX[static_cast<std::size_t>(x)] = static_cast<int>(static_cast<long long>(x) * src.Width() / w);
  const std::vector<std::uint32_t>& in = src.Pixels();
  std::vector<std::uint32_t>& to = out.Pixels();
  for (int y = 0; y < h; ++y) {
    const std::size_t row = static_cast<std::size_t>(static_cast<long long>(y) * src.Height() / h) * src.Width();
    std::uint32_t* line = to.data() + static_cast<std::size_t>(y) * w;
    for (int x = 0; x < w; ++x) line[x] = in[row + static_cast<std::size_t>(fromX[static_cast<std::size_t>(x)])];
  }
  return out;
}

PictureCache::PictureCache(std::size_t byteCap) : byteCap_(byteCap) {}

PictureCache& PictureCache::Shared() {
  static PictureCache* shared = [] {
    auto* cache = new PictureCache();  // lives as long as the program: frames may outlive statics
    // The hook calls Shared() again, so it may run only after this initializer has returned;
    // entering it a second time from inside would be undefined.
    PictureFrame::SetReleaseHook([](std::uint64_t id) { Shared().Drop(id); });
    return cache;
  }();
  return *shared;
}

// The flag returned with the bitmap is true when the bitmap was built for the requested size and
// angle, false when it is the unpacked source at its own size.
DevicePicture PictureCache::Get(const PictureFrame& frame, int width, int height, double angle,
                                bool clearBackground) {
  if (frame.bitmap().empty() || width <= 0 || height <= 0) return {};
  // Angles are compared in hundredths of a degree: 30.004 gives 3000 and matches 30, and 0.004
  // gives 0 and is not turned at all.
  const DeviceBitmapKey key{frame.bitmapGeneration(), width, height, std::lround(angle * 100.0), clearBackground};
  {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(frame.cacheId());
    if (it != entries_.end() && it->second.key == key) {
      // Splicing moves the list node without invalidating the iterator that the entry holds to it.
      uses_.splice(uses_.begin(), uses_, it->second.use);
      ++stats_.hits;
      return {it->second.bitmap, true};
    }
    // A frame keeps one bitmap: the one for its former picture or
    // placement goes now.
    if (it != entries_.end()) EraseLocked(it);
  }

  Bitmap source = UnpackDib(frame.bitmap());
  if (source.IsEmpty()) return {};
  const std::size_t bytes = 4u * static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // One unturned picture may take at most a quarter of the cap: 1000 by 500 pixels need 2,000,000
  // bytes, so the cap must be at least 8,000,000.
  const bool keep = static_cast<long long>(width) * height <= draw::kMaxBitmapPixels && bytes <= byteCap_ / 4;
  if (!keep && key.angleHundredths == 0) return {std::make_shared<const Bitmap>(std::move(source)), false};

  // Stretch first, then turn about the picture's centre, so the turned
  // bitmap has the picture's device size.
  Bitmap device = StretchBitmap(source, width, height);
  if (key.angleHundredths != 0) device = RotateBitmap(device, angle);
  // Shared ownership lets a caller go on drawing a bitmap that is evicted in the meantime.
  auto shared = std::make_shared<const Bitmap>(std::move(device));

  std::lock_guard lock(mutex_);
  ++stats_.builds;
  if (key.angleHundredths != 0) ++stats_.turns;
  if (!keep) return {shared, true};
  // Counted from the real pixels, because a turned bitmap can be larger than width times height.
  const std::size_t kept = 4u * shared->Pixels().size();
  // Looked up again, since another thread may have stored an entry for this frame while the lock
  // was released.
  auto it = entries_.find(frame.cacheId());
  if (it != entries_.end()) EraseLocked(it);
  uses_.push_front(frame.cacheId());
  entries_[frame.cacheId()] = Entry{key, shared, kept, uses_.begin()};
  stats_.bytes += kept;
  // The new entry sits at the front and is trimmed last; even if it goes too, the caller still
  // holds the bitmap.
  TrimLocked();
  return {shared, true};
}

void PictureCache::TrimLocked() {
  while (stats_.bytes > byteCap_ && !uses_.empty()) EraseLocked(entries_.find(uses_.back()));
}

void PictureCache::SetByteCap(std::size_t byteCap) {
  std::lock_guard lock(mutex_);
  byteCap_ = byteCap;
  TrimLocked();
}

// The map entry goes last, because its size and list position are read from it first.
void PictureCache::EraseLocked(std::unordered_map<std::uint64_t, Entry>::iterator it) {
  stats_.bytes -= it->second.bytes;
  uses_.erase(it->second.use);
  entries_.erase(it);
}

std::vector<draw::Point> PictureCache::Outline(const PictureFrame& frame, const std::vector<std::int64_t>& key,
                                              const std::function<std::vector<draw::Point>()>& trace) {
  {
    std::lock_guard lock(mutex_);
    auto it = outlines_.find(frame.cacheId());
    if (it != outlines_.end() && it->second.key == key) return it->second.points;
  }
  // Runs unlocked, so a slow trace does not hold up other users; two threads may then both trace,
  // and the later result stays.
  std::vector<draw::Point> points = trace();
  std::lock_guard lock(mutex_);
  ++stats_.traces;
  outlines_[frame.cacheId()] = TracedOutline{key, points};
  return points;
}

void PictureCache::Drop(std::uint64_t frameCacheId) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(frameCacheId);
  if (it != entries_.end()) EraseLocked(it);
  outlines_.erase(frameCacheId);
}

void PictureCache::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
  outlines_.clear();
  uses_.clear();
  stats_.bytes = 0;
}

PictureCache::Stats PictureCache::stats() const {
  std::lock_guard lock(mutex_);
  Stats s = stats_;
  s.entries = entries_.size();
  return s;
}

void PictureCache::ResetCounters() {
  std::lock_guard lock(mutex_);
  // The byte sum is left alone: it is the live total that trimming relies on, not a counter.
  stats_.builds = stats_.turns = stats_.hits = stats_.traces = 0;
}

}  // namespace kartello::render
