/*
 * Turns pointer events into one drag that a TrackOps object carries out. Press opens it, Move and
 * Tick feed it steps, and Release or Cancel ends it; outside a drag those four do nothing. Process
 * maps client positions to canvas pixels, so the same pointer position gives a new point once the
 * view has scrolled. During TrackStep, current is the new point and previous the last one handled.
 */
#include "labeltools/Tracker.h"

#include <algorithm>

#include "platform/draw/Mapping.h"

namespace kartello::labeltools {

namespace {
draw::Scale ScaleOf(const Zoom& z) { return {z.numerator, z.denominator}; }
bool Inside(draw::Point p, draw::Point size) { return p.x >= 0 && p.y >= 0 && p.x < size.x && p.y < size.y; }
}  // namespace

Tracker::Tracker(ToolHost& host, TrackOps& ops, int mode, const draw::Rect& clampPixels)
    : host_(host), ops_(ops), mode_(mode), clamp_(clampPixels) {}

Point Tracker::ToPoints(draw::Point p) const {
  const draw::Point q = ToPointsInt(p);
  return {static_cast<double>(q.x), static_cast<double>(q.y)};
}

draw::Point Tracker::ToPointsInt(draw::Point p) const { return ScaleOf(host_.zoom()).ToPoints(p); }

draw::Point Tracker::Process(draw::Point c) const {
  const draw::Point s = host_.scroll();
  draw::Point p{c.x + s.x, c.y + s.y};
  // The clamp rectangle's right and bottom are the canvas edge itself.
  p.x = std::clamp(p.x, clamp_.left, std::max(clamp_.left, clamp_.right));
  // std::clamp needs ordered bounds, so an inverted rectangle collapses to its top edge.
  p.y = std::clamp(p.y, clamp_.top, std::max(clamp_.top, clamp_.bottom));
  if (ops_.SnapsPointer()) {
    const draw::Scale scale = ScaleOf(host_.zoom());
    const draw::Point points = scale.ToPoints(p);
    const draw::Point snapped = host_.Snap(points);
    // Converts back only if snapping moved the point; otherwise rounding through points could
    // shift the pixel.
    if (!(snapped == points)) p = scale.ToDevice(snapped);
  }
  return p;
}

void Tracker::Press(draw::Point c, Mods m, std::int64_t ms) {
  active_ = true;
  mods = m;
  pressMs = nowMs = ms;
  startClient = client = c;
  startScroll = host_.scroll();
  start = previous = current = Process(c);
  ops_.TrackStart(*this);
}

void Tracker::Step(draw::Point c, Mods m, bool pointerMoved) {
  draw::Point p = Process(c);
  const bool moveLike = mode_ == kTrackMove || mode_ == kTrackResize;
  // Moving and resizing react to raw pointer movement, even if clamping or snapping yields the
  // same point. Other modes wait for a new canvas point.
  const bool differs = moveLike ? pointerMoved : !(p == previous);
  mods = m;
  if (!differs) return;
  moved = true;
  if (result == kNothing) result = kMoved;
  if (!Inside(c, host_.clientSize()) && mode_ != kTrackScroll && host_.Autoscroll(c)) {
    result = kMovedAndScrolled;
    // The scroll offset has changed, so the earlier point is stale.
    p = Process(c);
  }
  current = p;
  ops_.TrackStep(*this);
  previous = current;
}

void Tracker::Move(draw::Point c, Mods m, std::int64_t ms) {
  if (!active_) return;
  nowMs = ms;
  const bool pointerMoved = !(c == client);
  // Compared before client is overwritten, or the pointer would never seem to move.
  client = c;
  Step(c, m, pointerMoved);
}

void Tracker::Tick(std::int64_t ms) {
  if (!active_) return;
  nowMs = ms;
  // Outside the client area the view goes on scrolling: the same pointer
  // position then lies on another canvas point.
  if (mode_ == kTrackScroll || Inside(client, host_.clientSize())) return;
  if (!host_.Autoscroll(client)) return;
  moved = true;
  result = kMovedAndScrolled;
  current = Process(client);
  ops_.TrackStep(*this);
  previous = current;
}

void Tracker::Release(draw::Point c, Mods m, std::int64_t ms) {
  if (!active_) return;
  nowMs = ms;
  mods = m;
  // Without further movement the last step stands, including its snapped point.
  if (!(c == client)) {
    // The release point is clamped but not snapped again.
    const draw::Point s = host_.scroll();
    draw::Point p{c.x + s.x, c.y + s.y};
    p.x = std::clamp(p.x, clamp_.left, std::max(clamp_.left, clamp_.right));
    p.y = std::clamp(p.y, clamp_.top, std::max(clamp_.top, clamp_.bottom));
    client = c;
    if (!(p == current) || mode_ == kTrackMove || mode_ == kTrackResize) {
      moved = true;
      if (result == kNothing) result = kMoved;
      current = p;
      ops_.TrackStep(*this);
      previous = current;
    }
  }
  // Cleared before the callback, so a Move, Tick or Cancel made from within it returns at once.
  active_ = false;
  feedback = {};
  ops_.TrackFinish(*this);
}

void Tracker::Cancel() {
  if (!active_) return;
  active_ = false;
  feedback = {};
  ops_.TrackCancel(*this);
}

}  // namespace kartello::labeltools
