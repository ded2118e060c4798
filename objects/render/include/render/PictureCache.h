#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "objects/PictureFrame.h"
#include "platform/draw/DrawContext.h"

// What drawing a picture frame derives from its packed bitmap, made once
// and reused: the bitmap stretched to the picture's device size and, when
// the placement is turned, turned. Every paint of the frame and every label
// of a print job (the same frame object draws them all) takes it from here
// until the picture, its placement or the device size changes.
//
// The cache is in memory and bounded: the least recently used bitmaps go
// when the total passes the byte cap, an entry goes when its frame is
// destroyed, and a frame keeps at most one bitmap (a new key replaces it).
namespace kartello::render {

// What a device bitmap depends on.
struct DeviceBitmapKey {
  std::uint64_t generation = 0;  // the frame's bitmap data
  int width = 0;                 // the picture's device size before turning
  int height = 0;
  long angleHundredths = 0;  // 0: upright
  bool clearBackground = false;
  bool operator==(const DeviceBitmapKey&) const = default;
};

// A bitmap to paint and whether it already has the device size (otherwise
// it is the unpacked picture, for the device to stretch).
struct DevicePicture {
  std::shared_ptr<const draw::Bitmap> bitmap;
  bool deviceSized = false;
};

class PictureCache {
 public:
  static constexpr std::size_t kDefaultByteCap = 256u * 1024 * 1024;

  explicit PictureCache(std::size_t byteCap = kDefaultByteCap);

  // The one the drawing uses; it forgets frames as they are destroyed.
  static PictureCache& Shared();

  // The frame's picture for a device rectangle of width x height turned by
  // angle degrees (0 upright). A picture too large to keep at that size
  // upright comes back as the unpacked picture; turned, it is built
  // without being kept. Null when the frame has no drawable bitmap.
  DevicePicture Get(const PictureFrame& frame, int width, int height, double angle, bool clearBackground);

  // The frame's traced runaround outline for key, traced again only when
  // the key differs from the one it was traced for. Small; not counted.
  std::vector<draw::Point> Outline(const PictureFrame& frame, const std::vector<std::int64_t>& key,
                                   const std::function<std::vector<draw::Point>()>& trace);

  // A new cap drops the least recently used bitmaps beyond it; 0 keeps
  // nothing (every drawing builds its bitmap again).
  void SetByteCap(std::size_t byteCap);

  // Forgets what was kept for the frame.
  void Drop(std::uint64_t frameCacheId);
  void Clear();

  struct Stats {
    long builds = 0;  // device bitmaps made (stretched, and turned or not)
    long turns = 0;   // of these, turned
    long hits = 0;    // served from the cache
    long traces = 0;  // runaround outlines traced
    std::size_t bytes = 0;
    std::size_t entries = 0;
  };
  Stats stats() const;
  void ResetCounters();

 private:
  struct Entry {
    DeviceBitmapKey key;
    std::shared_ptr<const draw::Bitmap> bitmap;
    std::size_t bytes = 0;
    std::list<std::uint64_t>::iterator use;
  };
  void EraseLocked(std::unordered_map<std::uint64_t, Entry>::iterator it);
  void TrimLocked();

  std::size_t byteCap_;
  mutable std::mutex mutex_;
  std::unordered_map<std::uint64_t, Entry> entries_;
  std::list<std::uint64_t> uses_;  // most recent first
  struct TracedOutline {
    std::vector<std::int64_t> key;
    std::vector<draw::Point> points;
  };
  std::unordered_map<std::uint64_t, TracedOutline> outlines_;
  Stats stats_;
};

// Scales src to width x height (nearest pixel), the picture's device size.
draw::Bitmap StretchBitmap(const draw::Bitmap& src, int width, int height);

}  // namespace kartello::render
