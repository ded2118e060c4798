/*
 * Lays out the stories of a label document through their chains of text frames and draws the lines
 * of a frame. A request gathers the chain's frames, turns the outlines of neighbouring objects
 * into obstacles in each frame's own axes, and compares all this with the layout kept under the
 * chain's first frame. A difference or a new story version leads to a full layout, while an edit
 * rebuilds the kept one from the edited line on. Frames swapped in for the gathering are unloaded
 * before the layout call returns, so no pointer to them may be kept.
 */
#include "document/DocumentText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/Messages.h"
#include "layout/TextArea.h"
#include "platform/draw/Path.h"
#include "render/ColorTable.h"
#include "render/Outline.h"
#include "render/PictureContour.h"

namespace kartello::text {

namespace {

constexpr int kShapeRunaroundEdges = 22;

// A value outside 1 to 400 is replaced, not clamped: 0 and 401 both give the fallback.
int Percent(std::int32_t v, int fallback) { return v >= 1 && v <= 400 ? v : fallback; }

// Coordinates far out on the canvas stay inside 32 bits when they grow.
std::int32_t Saturate(double v) {
  // A NaN would pass through the clamp, and casting it is undefined. An infinite value also
  // becomes 0 here, not a limit.
  if (!std::isfinite(v)) return 0;
  constexpr double kLow = std::numeric_limits<std::int32_t>::min(), kHigh = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(std::round(v), kLow, kHigh));
}

LPoint ToLPoint(double x, double y) { return {Saturate(x), Saturate(y)}; }

render::ShapeBox ShapeOf(const FrameBox& b) {
  return {b.x, b.y, b.width, b.height, static_cast<double>(b.angle)};
}

// A box's outline grown by margin in its own axes: four corners.
Obstacle GrownBox(const FrameBox& b, int margin) {
  render::ShapeBox box = render::InsetBox(ShapeOf(b), -margin);
  Obstacle out;
  for (const draw::Point& p : render::BoxCorners(box)) out.push_back({p.x, p.y});
  return out;
}

// A flattened shape path, walked backwards from its last point taking
// every step-th point, so that no outline has more than 22 edges; the
// obstacle closes itself back to that last point.
Obstacle SampledPath(const draw::Path& path) {
  std::vector<draw::Point> points;
  for (const draw::Polygon& poly : draw::Flatten(path))
    points.insert(points.end(), poly.points.begin(), poly.points.end());
  const std::size_t n = points.size();
  if (n == 0) return {};
  // With 22 points or fewer all are taken. With 100 the step is 100 / 22 + 1 = 5, which takes the
  // indexes 99, 94 and so on down to 4: 20 points.
  const std::size_t step = n < kShapeRunaroundEdges + 1 ? 1 : n / kShapeRunaroundEdges + 1;
  Obstacle out;
  for (std::size_t i = n; i-- > 0;)
    if ((n - 1 - i) % step == 0) out.push_back({points[i].x, points[i].y});
  return out;
}

// A line's outline widened by margin on both sides.
Obstacle LineOutline(const FrameBox& b, int margin) {
  const double x0 = b.x, y0 = b.y, x1 = x0 + b.width, y1 = y0 + b.height;
  const double length = std::hypot(x1 - x0, y1 - y0);
  const double grow = margin + b.lineWidth / 2.0;
  double nx = 0, ny = -grow, ax = -grow, ay = 0;  // a point's outline when both ends meet
  if (length > 0) {
    // n points across the line and a along it, both grow long. From (0, 0) to (100, 0) with grow
    // 5, n is (0, 5) and a is (5, 0), so the corners are (-5, 5), (105, 5), (105, -5) and (-5,
    // -5).
    nx = -(y1 - y0) / length * grow, ny = (x1 - x0) / length * grow;
    ax = (x1 - x0) / length * grow, ay = (y1 - y0) / length * grow;
  }
  return {ToLPoint(x0 - ax + nx, y0 - ay + ny), ToLPoint(x1 + ax + nx, y1 + ay + ny),
          ToLPoint(x1 + ax - nx, y1 + ay - ny), ToLPoint(x0 - ax - nx, y0 - ay - ny)};
}

}  // namespace

// Percentages out of range fall back to a default, while the tab width is clamped, so a width of 0
// becomes 1. Hyphenation needs the exact value 1; wrapping is on for any value but 0.
LayoutPrefs LayoutPrefsOf(const DocPrefs& prefs) {
  LayoutPrefs p;
  p.hyphenation = prefs[DocPrefs::kLineBreaking] == 1;
  p.textWrap = prefs[DocPrefs::kTextWrap] != 0;
  p.smallCaps = Percent(prefs[DocPrefs::kSmallCapsSize], 85);
  p.superscript = Percent(prefs[DocPrefs::kSuperscriptSize], 70);
  p.subscript = Percent(prefs[DocPrefs::kSubscriptSize], 70);
  p.tabsWidth = std::clamp(prefs[DocPrefs::kTabsWidth], 1, 1000);
  p.forceJustify = prefs[DocPrefs::kJustification] == 0;
  return p;
}

FontTable FontTableOf(const CLabelsDoc& doc) {
  FontTable t;
  for (const CLabelsDoc::FontEntry& e : doc.fonts()) {
    FontRecord r;
    // A record that does not decode is left out, so its id has no font in the table.
    if (FontRecord::Decode(e.record.data(), &r)) t.Set(e.id, r);
  }
  return t;
}

void StoreFontTable(CLabelsDoc& doc, const FontTable& fonts) {
  std::vector<CLabelsDoc::FontEntry> out;
  std::int32_t next = 0;
  for (const auto& [id, entry] : fonts.fonts()) {
    CLabelsDoc::FontEntry e;
    e.id = id;
    entry.record.Encode(e.record.data());
    out.push_back(e);
    next = std::max(next, id + 1);
  }
  doc.fonts() = std::move(out);
  // The counter only goes up, so that ids once given out are not used again: ids 3 and 7 ask for
  // 8, but a counter already at 12 stays at 12.
  doc.SetNextFontId(std::max(doc.nextFontId(), next));
}

// Type 1 gives an upright rectangle around the turned box, type 2 follows the shape, and any other
// type gives no points. The box is grown before its outline is made, so the margin is already in
// the sampled points; pictures are traced from the frame itself instead.
Obstacle RunaroundOutline(const FrameObject& other) {
  const FrameBox& b = other.box();
  const int margin = std::clamp<int>(other.runaroundMargin, 0, 1000);
  if (other.runaroundType == 1) {
    const draw::Rect r = render::BoundingRect(ShapeOf(b));
    const LPoint topLeft = ToLPoint(r.left - static_cast<double>(margin), r.top - static_cast<double>(margin));
    const LPoint bottomRight = ToLPoint(r.right + static_cast<double>(margin), r.bottom + static_cast<double>(margin));
    return {topLeft, {bottomRight.x, topLeft.y}, bottomRight, {topLeft.x, bottomRight.y}};
  }
  if (other.runaroundType != 2) return {};
  switch (other.kind()) {
    case kLineFrame:
      return LineOutline(b, margin);
    case kEllipseFrame:
      return SampledPath(render::EllipseOutline(render::InsetBox(ShapeOf(b), -margin)));
    case kRoundRectFrame:
      return SampledPath(render::RoundRectOutline(render::InsetBox(ShapeOf(b), -margin)));
    case kCurveFrame:
      return SampledPath(render::CurveFillOutline(render::InsetBox(ShapeOf(b), -margin)));
    case kPictureFrame:
    case kFieldPictureFrame: {
      // Traced from the picture's pixels; the obstacle closes itself, so
      // the repeated first point is left off.
      Obstacle out;
      for (const draw::Point& p : render::PictureRunaroundOutline(static_cast<const PictureFrame&>(other)))
        out.push_back({p.x, p.y});
      if (out.size() > 1 && out.front().x == out.back().x && out.front().y == out.back().y) out.pop_back();
      return out;
    }
    default:
      return GrownBox(b, margin);
  }
}

LayoutFrame LayoutAreaOf(const FrameObject& frame, const std::vector<const FrameObject*>& others) {
  const FrameBox& b = frame.box();
  LayoutFrame out;
  out.area = TextArea(0, 0, b.width, b.height, frame.textInset, b.lineWidth, b.sides);
  if (frame.noRunaround) return out;
  // Turn the other outlines back by the frame's angle about its origin.
  const render::SinCos sc = render::AngleSinCos(-static_cast<double>(b.angle));
  // Kept in canvas coordinates so that it can be compared with the outlines before they are
  // turned. These are the upright bounds of a turned frame, so an outline near a corner may get
  // through without touching the frame.
  const draw::Rect reach = render::BoundingRect(ShapeOf(b));
  for (const FrameObject* o : others) {
    if (!o || o == &frame || o->kind() == kGroupFrame || o->runaroundType == 0) continue;
    Obstacle outline = RunaroundOutline(*o);
    if (outline.size() < 3) continue;
    // Outlines that do not come near the frame cannot narrow a line.
    std::int32_t l = outline[0].x, t = outline[0].y, r = l, btm = t;
    for (const LPoint& p : outline) l = std::min(l, p.x), r = std::max(r, p.x), t = std::min(t, p.y), btm = std::max(btm, p.y);
    if (r < reach.left || l > reach.right || btm < reach.top || t > reach.bottom) continue;
    for (LPoint& p : outline) {
      const double dx = p.x - static_cast<double>(b.x), dy = p.y - static_cast<double>(b.y);
      // The same turn as in FramePointOf, so obstacles and converted points share one system. With
      // no angle and a frame at (100, 50), the point (130, 70) becomes (30, 20).
      p = ToLPoint(sc.cos * dx + sc.sin * dy, sc.cos * dy - sc.sin * dx);
    }
    out.obstacles.push_back(std::move(outline));
  }
  return out;
}

LPoint FramePointOf(const FrameObject& frame, draw::Point canvas) {
  const FrameBox& b = frame.box();
  const render::SinCos sc = render::AngleSinCos(-static_cast<double>(b.angle));
  const double dx = canvas.x - static_cast<double>(b.x), dy = canvas.y - static_cast<double>(b.y);
  return ToLPoint(sc.cos * dx + sc.sin * dy, sc.cos * dy - sc.sin * dx);
}

// The inverse of FramePointOf. Both round to whole points, so at a slanted angle a round trip may
// not end on the same point.
draw::Point CanvasPointOf(const FrameObject& frame, LPoint local) {
  const FrameBox& b = frame.box();
  const render::SinCos sc = render::AngleSinCos(-static_cast<double>(b.angle));
  const LPoint p = ToLPoint(b.x + sc.cos * local.x - sc.sin * local.y, b.y + sc.sin * local.x + sc.cos * local.y);
  return {p.x, p.y};
}

// The store works on the document's own stories, while the fonts are a decoded copy that goes back
// through SaveFonts. The document must outlive this object.
DocumentText::DocumentText(CLabelsDoc& doc)
    : doc_(doc), store_(doc.stories(), doc.fileManager()), fonts_(FontTableOf(doc)) {}

int DocumentText::ChainLayout::IndexOf(std::uint16_t id) const {
  auto it = std::find(ids.begin(), ids.end(), id);
  return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
}

int DocumentText::GiveNewStory(FrameObject& frame, std::uint16_t* storyId) {
  FrameEntry* e = doc_.FindFrame(frame.frameId(), &frame);
  if (!e || frame.kind() != kTextFrame) return kTextBadPosition;
  std::uint16_t id = 0;
  if (int code = store_.Create(&id)) return code;
  e = doc_.FindFrame(frame.frameId(), &frame);  // the story table does not move frames, but be sure
  e->storyId = id;
  e->textBlock = 0;
  e->textOffset = 0;
  // This field is signed: a story id of 40000 reads as -25536 here, while the table entry keeps it
  // unsigned.
  frame.storyIndex = static_cast<std::int16_t>(id);
  frame.MarkModified();
  doc_.SetModified(true);
  if (storyId) *storyId = id;
  return 0;
}

// The number comes from the chain's first frame, so all its frames show the same page. The result
// refers to this object's fieldName and mergeValue and settles at construction whether data is
// merged, so it should be used at once and not kept.
FrameFields DocumentText::FieldsOf(std::uint16_t frameId) {
  const FrameEntry* first = nullptr;
  std::vector<std::uint16_t> chain = doc_.Chain(frameId);
  if (!chain.empty()) first = doc_.FindFrame(chain.front());
  const long page = first ? doc_.GetPageNumber(first->pageId) : 0;
  return FrameFields(page, first && first->location == kLocationPage, fieldName, &mergeValue);
}

int DocumentText::RefreshStory(std::uint16_t frameId, int paragraph) {
  const std::uint16_t story = StoryOf(frameId);
  if (story == 0) return 0;
  FrameFields fields = FieldsOf(frameId);
  Story s(store_, story, styles_);
  const int count = s.ParagraphCount();
  // With 3 paragraphs, -1 visits 0 to 2, 1 visits only 1, and 3 visits none.
  for (int i = paragraph < 0 ? 0 : paragraph; i < (paragraph < 0 ? count : std::min(count, paragraph + 1)); ++i) {
    if (int code = s.Select(i)) return code;
    s.RefreshFields(0, fields);  // a field that cannot grow keeps its text
  }
  return s.Flush();
}

std::uint16_t DocumentText::StoryOf(std::uint16_t frameId) {
  const FrameEntry* e = doc_.FindFrame(frameId);
  return e ? e->storyId : 0;
}

// Only frames this call had to swap in are added to loaded, so the caller unloads just those and
// leaves the ones that were in memory before. Null means an unknown id or a failed load.
FrameObject* DocumentText::Live(std::uint16_t id, std::vector<std::uint16_t>& loaded) {
  int index = doc_.frames().FindById(id);
  if (index < 0) return nullptr;
  FrameEntry& e = doc_.frames().at(index);
  if (!(e.flags & kEntryLoaded)) {
    if (doc_.frames().SwapIn(e, 0) != 0) return nullptr;
    loaded.push_back(id);
  }
  return e.data;
}

std::vector<const FrameObject*> DocumentText::Neighbours(const FrameEntry& entry,
                                                         std::vector<std::uint16_t>& loaded) {
  std::vector<const FrameObject*> out;
  const FrameList& shown = doc_.currPage().displayList;
  if (entry.data && (shown.IndexOf(entry.data) >= 0 || doc_.pasteboard().frames.IndexOf(entry.data) >= 0)) {
    // In view: everything in view shares the canvas coordinates.
    out.assign(shown.frames().begin(), shown.frames().end());
    for (FrameObject* f : doc_.pasteboard().frames.frames()) out.push_back(f);
    return out;
  }
  // Ids are collected first, so that no frame is swapped in while the table is being walked. A
  // neighbour that fails to load is left out, whereas a missing chain frame makes Gather fail.
  std::vector<std::uint16_t> ids;
  for (const FrameEntry& e : std::as_const(doc_.frames()).entries())
    if (e.pageId == entry.pageId && e.location == entry.location && e.id != entry.id) ids.push_back(e.id);
  for (std::uint16_t id : ids)
    if (FrameObject* f = Live(id, loaded)) out.push_back(f);
  return out;
}

// On failure loaded may already hold frames, so the caller has to unload them whatever the code.
// Without a story the result is 0 with the ids alone.
int DocumentText::Gather(std::uint16_t frameId, ChainLayout* out, Kept* inputs, std::vector<std::uint16_t>& loaded) {
  *out = ChainLayout{};
  out->ids = doc_.Chain(frameId);
  if (out->ids.empty()) return kTextBadPosition;
  inputs->story = StoryOf(out->ids.front());
  if (inputs->story == 0) return 0;
  FrameFields fields = FieldsOf(out->ids.front());
  inputs->onPage = fields.PageNumber(&inputs->page);
  inputs->prefs = LayoutPrefsOf(doc_.prefs());
  // The serial starts at 1, so 0 can stand for field names; raising it makes a layout of the
  // previous record differ.
  inputs->merge = mergeValue ? mergeSerial_ : 0;
  inputs->ids = out->ids;
  for (std::uint16_t id : out->ids) {
    FrameObject* f = Live(id, loaded);
    FrameEntry* e = doc_.FindFrame(id);
    if (!f || !e) return kTextBadPosition;
    out->areas.push_back(LayoutAreaOf(*f, Neighbours(*e, loaded)));
  }
  inputs->areas = out->areas;
  return 0;
}

// The story version is left out: LayoutChain compares it itself, and RelayoutEdit is called when
// an edit has just changed it.
bool DocumentText::Kept::Same(const Kept& now) const {
  return story == now.story && page == now.page && onPage == now.onPage && prefs == now.prefs && merge == now.merge &&
         ids == now.ids && areas == now.areas;
}

// Entries that already match are not written. A second frame starting at paragraph 3, offset 40
// gets textBlock 3 and textOffset 40.
void DocumentText::StoreStarts(const ChainLayout& chain) {
  for (std::size_t i = 0; i < chain.ids.size() && i < chain.lines.size(); ++i) {
    const TextPosition at = chain.lines[i].start;
    if (FrameEntry* e = doc_.FindFrame(chain.ids[i]); e && (e->textBlock != at.paragraph || e->textOffset != at.offset)) {
      e->textBlock = at.paragraph;
      e->textOffset = static_cast<std::uint16_t>(at.offset);
    }
  }
}

int DocumentText::LayoutChain(std::uint16_t frameId, ChainLayout* out) {
  std::vector<std::uint16_t> loaded;
  Kept now;
  int code = Gather(frameId, out, &now, loaded);
  if (code == 0 && now.story != 0) {
    // First use creates an empty entry with story 0, which cannot match since now.story is not 0
    // here. If the layout fails the entry is erased, so the next call starts afresh.
    Kept& kept = kept_[out->ids.front()];
    now.version = store_.Version(now.story);
    if (kept.Same(now) && kept.version == now.version) {
      *out = kept.layout;
    } else {
      ++layoutRuns_;
      FrameFields fields = FieldsOf(out->ids.front());
      if (now.merge != 0) {
        // Merged values change with every label, the story does not: it is
        // read once and each label's copy gets the values.
        if (kept.story == now.story && kept.version == now.version && !kept.raw.empty()) {
          now.raw = std::move(kept.raw);
        } else {
          Story s(store_, now.story, styles_);
          code = s.Paragraphs(&now.raw, nullptr);
        }
        out->paragraphs = now.raw;
        for (Paragraph& p : out->paragraphs) RefreshFields(p, 0, fields);  // a field that cannot grow keeps its text
      } else {
        Story s(store_, now.story, styles_);
        code = s.Paragraphs(&out->paragraphs, &fields);
      }
      if (code == 0) {
        LineLayout layout(out->paragraphs, styles_, fonts_, now.prefs);
        out->lines = layout.LayoutChain(out->areas);
        StoreStarts(*out);
        now.layout = *out;
        kept = std::move(now);
      } else {
        kept_.erase(out->ids.front());
      }
    }
  }
  for (std::uint16_t id : loaded) doc_.frames().Unload(id);
  return code;
}

// The edit must already be in the store, and only this paragraph may differ from the kept layout,
// since the others are taken from it unread. A changed paragraph count, a chain without a kept
// layout or changed surroundings lead to a whole layout.
int DocumentText::RelayoutEdit(std::uint16_t frameId, TextPosition edit, ChainLayout* out) {
  std::vector<std::uint16_t> loaded;
  Kept now;
  int code = Gather(frameId, out, &now, loaded);
  for (std::uint16_t id : loaded) doc_.frames().Unload(id);
  if (code != 0 || now.story == 0) return code;
  auto it = kept_.find(out->ids.front());
  int count = 0;
  if (it == kept_.end() || !it->second.Same(now) || store_.ParagraphCount(now.story, &count) != 0 ||
      count != static_cast<int>(it->second.layout.paragraphs.size()) || edit.paragraph < 0 || edit.paragraph >= count)
    return LayoutChain(frameId, out);
  Kept& kept = it->second;
  ChainLayout& chain = kept.layout;
  const std::size_t p = static_cast<std::size_t>(edit.paragraph);
  Paragraph fresh;
  if (store_.ReadParagraph(now.story, edit.paragraph, &fresh) != 0) return LayoutChain(frameId, out);
  FrameFields fields = FieldsOf(out->ids.front());
  RefreshFields(fresh, 0, fields);
  // Counted after the fields are filled in, like the kept text: 12 characters becoming 13 give 1.
  const int delta = static_cast<int>(fresh.text.size()) - static_cast<int>(chain.paragraphs[p].text.size());
  // The frame whose lines hold the edit; text past the chain's last frame shows nowhere.
  std::size_t frame = chain.lines.size();
  // Both ends of a line count, so an offset where one frame ends and the next begins belongs to
  // the earlier frame.
  for (std::size_t i = 0; i < chain.lines.size() && frame == chain.lines.size(); ++i)
    for (const LineRecord& l : chain.lines[i].lines)
      if (l.paragraph == edit.paragraph && edit.offset >= l.start && edit.offset <= l.start + l.count) frame = i;
  if (frame == chain.lines.size()) return LayoutChain(frameId, out);
  chain.paragraphs[p] = std::move(fresh);
  ++relayoutRuns_;
  LineLayout layout(chain.paragraphs, styles_, fonts_, now.prefs);
  const bool moved = layout.Relayout(chain.lines[frame], chain.areas[frame], edit, delta);
  // The following frames continue from the new end; the edited paragraph
  // may also run on into them, where its offsets moved by delta.
  bool follow = moved;
  for (std::size_t i = frame + 1; i < chain.lines.size() && !follow; ++i)
    follow = chain.lines[i].start.paragraph <= edit.paragraph;
  if (follow)
    for (std::size_t i = frame + 1; i < chain.lines.size(); ++i)
      chain.lines[i] = layout.LayoutFrame(chain.areas[i], chain.lines[i - 1].next);
  // Only the chain's last frame may report overflow, as text leaving an earlier one goes on in the
  // next.
  for (std::size_t i = 0; i + 1 < chain.lines.size(); ++i) chain.lines[i].overflow = false;
  StoreStarts(chain);
  // With the new version noted, the next LayoutChain can hand this layout out instead of making it
  // again.
  kept.version = store_.Version(now.story);
  *out = chain;
  return 0;
}

// Keyed by story, so the frames of one chain raise a single message, and a later error of that
// story stays silent even with another code.
void DocumentText::ReportOnce(std::uint16_t story, int code) {
  if (!reported_.insert(story).second) return;
  ShowNumbered(MessageKind::Error, kTextManagerGroup, 0, code);
}

void DocumentText::DrawContent(const FrameObject& frame, draw::DrawContext& dc, const render::ShapeBox& box,
                               const render::ColorTable& colors) {
  if (frame.kind() != kTextFrame || frame.frameId() == 0) return;
  ChainLayout chain;
  if (int code = LayoutChain(frame.frameId(), &chain)) {
    ReportOnce(StoryOf(frame.frameId()), code);
    return;
  }
  if (chain.paragraphs.empty()) return;
  const int index = chain.IndexOf(frame.frameId());
  if (index < 0 || static_cast<std::size_t>(index) >= chain.lines.size()) return;
  LineLayout layout(chain.paragraphs, styles_, fonts_, LayoutPrefsOf(doc_.prefs()));
  const draw::Point origin = dc.GetOrigin();
  dc.Save();
  // Lines are laid out from the frame's (0, 0), so the origin moves to the box: origin (10, 10)
  // and box (30, 40) give (40, 50).
  dc.SetOrigin({origin.x + box.x, origin.y + box.y});
  // The low byte alone picks the color, so 0x103 is read as 3. The resolver holds colors by
  // reference and must not outlive this call.
  const ColorResolver resolve = [&colors](int color, int shade) {
    return render::ShadeColor(colors, color & 0xFF, shade);
  };
  // The overflow mark is for the screen: not on paper, turned frames or merged data.
  const bool paper = dc.Kind() == draw::DeviceKind::Pdf || dc.Kind() == draw::DeviceKind::Printer;
  const bool mark = !paper && !frame.mergePreview && frame.box().angle == 0.0f;
  layout.DrawLines(dc, chain.lines[static_cast<std::size_t>(index)], chain.areas[static_cast<std::size_t>(index)], 0,
                   -1, mark, resolve);
  dc.Restore();
}

}  // namespace kartello::text
