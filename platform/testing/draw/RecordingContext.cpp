/*
 * Stands in for a drawing surface by writing operations as text lines to log instead of rendering
 * them. Setters store their value in the current state and log it, while drawing calls log
 * coordinates shifted by the state's origin. Save and Restore keep whole states on a stack. Font
 * metrics come from fixed formulas, so recorded text positions don't depend on installed fonts.
 */
#include "platform/testing/draw/RecordingContext.h"

#include <cstdio>
#include <cstring>

namespace kartello::testing {

using namespace kartello::draw;

// Height 20 gives descent 5, ascent 15 and leading 2, with advances of 10 for ordinary, 5 for
// narrow and 15 for wide characters. A negative height is treated as its absolute value.
draw::FontMetrics FixedTestFont::For(int height) {
  const int h = height < 0 ? -height : height;
  FontMetrics m;
  m.descent = h / 4;
  m.ascent = h - m.descent;
  m.externalLeading = h / 10;
  m.averageWidth = h / 2;
  for (int c = 32; c < 256; ++c) m.advance[static_cast<std::size_t>(c)] = h / 2;
  // These narrow and wide exceptions overwrite values from the loop above, so they must come after
  // it.
  for (unsigned char c : std::string_view(" il.,:;'!|")) m.advance[c] = h / 4;
  // Multiplying first keeps precision: height 10 gives 7, where 3 * (h / 4) would give 6.
  for (unsigned char c : std::string_view("mwMW@")) m.advance[c] = 3 * h / 4;
  return m;
}

int FixedTestFont::Metrics(const FontSpec& font, FontMetrics* out) {
  if (!out) return 87;
  *out = For(font.height);
  return 0;
}

RecordingContext::RecordingContext(BitmapSize surface) : surface_(surface) {}

// Returns copies of the matching lines in the order logged; an empty prefix matches every line.
std::vector<std::string> RecordingContext::Calls(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& line : log) {
    if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
  }
  return out;
}

std::string RecordingContext::Hex(Color c) {
  // Room for six digits and the terminating zero.
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", c.r, c.g, c.b);
  return buffer;
}

namespace {
std::string Pt(Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
const char* RuleName(FillRule rule) { return rule == FillRule::Winding ? "wind" : "alt"; }
}  // namespace

// A closed triangle reads like "M 0,0 L 10,0 L 10,10 Z". Coordinates are printed as stored, so
// callers apply Offset first when the origin matters.
std::string RecordingContext::Format(const Path& path) {
  std::string out;
  for (const Path::Element& e : path.Elements()) {
    if (!out.empty()) out += ' ';
    switch (e.op) {
      case Path::Op::Move: out += "M " + Pt(e.p[0]); break;
      case Path::Op::Line: out += "L " + Pt(e.p[0]); break;
      case Path::Op::Cubic: out += "C " + Pt(e.p[0]) + " " + Pt(e.p[1]) + " " + Pt(e.p[2]); break;
      case Path::Op::Close: out += "Z"; break;
    }
  }
  return out;
}

std::string RecordingContext::Format(const Brush& brush) {
  switch (brush.kind) {
    case BrushKind::Null: return "null";
    case BrushKind::Solid: return "solid " + Hex(brush.color);
    case BrushKind::Hatch:
      return "hatch " + std::to_string(static_cast<int>(brush.hatch)) + " " + Hex(brush.color) +
             " " + Hex(brush.background);
    case BrushKind::Pattern: {
      std::string out = "pattern " + Hex(brush.color) + " " + Hex(brush.background) + " cell " +
                        std::to_string(brush.cell) + " rows";
      // Holds a space, two digits and the terminating zero.
      char buffer[4];
      for (std::uint8_t row : brush.pattern.rows) {
        std::snprintf(buffer, sizeof buffer, " %02X", row);
        out += buffer;
      }
      return out;
    }
  }
  return "?";
}

std::string RecordingContext::P(Point p) const { return Pt(Dev(p)); }

// Edges are shifted but not reordered, so an inverted rectangle shows up as such in the log. With
// origin 5,5 the rectangle 0,0,10,10 is logged as 5,5,15,15.
std::string RecordingContext::R(const Rect& r) const {
  return std::to_string(r.left + state_.origin.x) + "," + std::to_string(r.top + state_.origin.y) +
         "," + std::to_string(r.right + state_.origin.x) + "," +
         std::to_string(r.bottom + state_.origin.y);
}

Path RecordingContext::Offset(const Path& path) const {
  if (state_.origin == Point{}) return path;
  Path out;
  for (const Path::Element& e : path.Elements()) {
    switch (e.op) {
      case Path::Op::Move: out.MoveTo(Dev(e.p[0])); break;
      case Path::Op::Line: out.LineTo(Dev(e.p[0])); break;
      case Path::Op::Cubic: out.CubicTo(Dev(e.p[0]), Dev(e.p[1]), Dev(e.p[2])); break;
      case Path::Op::Close: out.Close(); break;
    }
  }
  return out;
}

void RecordingContext::Save() {
  saved_.push_back(state_);
  log.push_back("Save");
}

void RecordingContext::Restore() {
  // A Restore without a matching Save changes nothing and leaves no line in the log.
  if (saved_.empty()) return;
  state_ = saved_.back();
  saved_.pop_back();
  // The restored font may differ from the one the cached metrics were made for.
  metricsValid_ = false;
  log.push_back("Restore");
}

void RecordingContext::SetPen(const Pen& pen) {
  // Indexed by the enumerator's value, so the names must stay in the same order as the pen styles.
  static const char* const kStyles[] = {"solid", "null", "dash", "dot"};
  state_.pen = pen;
  log.push_back("Pen " + Hex(pen.color) + " " + std::to_string(pen.width) + " " +
                kStyles[static_cast<int>(pen.style)]);
}

void RecordingContext::SetBrush(const Brush& brush) {
  state_.brush = brush;
  log.push_back("Brush " + Format(brush));
}

void RecordingContext::SetBackgroundMode(BackgroundMode mode) {
  state_.bkMode = mode;
  log.push_back(mode == BackgroundMode::Opaque ? "BkMode opaque" : "BkMode transparent");
}

void RecordingContext::SetRasterOp(RasterOp op) {
  // The order has to follow the RasterOp enumerators, as the value is the index.
  static const char* const kOps[] = {"copy", "mask", "merge", "notxor", "xor"};
  state_.rop = op;
  log.push_back(std::string("Rop ") + kOps[static_cast<int>(op)]);
}

void RecordingContext::LineTo(Point p) {
  log.push_back("LineTo " + P(state_.position) + " " + P(p));
  // The position is kept without the origin, which P adds when logging; storing the shifted point
  // would add it twice.
  state_.position = p;
}

// Doesn't touch the current position, unlike LineTo. A count of 0 logs the bare name.
void RecordingContext::Polyline(const Point* points, std::size_t count) {
  std::string line = "Polyline";
  for (std::size_t i = 0; i < count; ++i) line += " " + P(points[i]);
  log.push_back(line);
}

void RecordingContext::FillRect(const Rect& r) { log.push_back("FillRect " + R(r)); }
void RecordingContext::Rectangle(const Rect& r) { log.push_back("Rectangle " + R(r)); }
void RecordingContext::Ellipse(const Rect& r) { log.push_back("Ellipse " + R(r)); }

void RecordingContext::FillPath(const Path& path, FillRule rule) {
  log.push_back(std::string("FillPath ") + RuleName(rule) + " " + Format(Offset(path)));
}

void RecordingContext::StrokePath(const Path& path) {
  log.push_back("StrokePath " + Format(Offset(path)));
}

// The clip is logged but not kept, so later drawing calls are recorded even where they fall
// outside it.
void RecordingContext::IntersectClip(const Path& path, FillRule rule) {
  log.push_back(std::string("ClipPath ") + RuleName(rule) + " " + Format(Offset(path)));
}

void RecordingContext::IntersectClipRect(const Rect& r) { log.push_back("ClipRect " + R(r)); }

void RecordingContext::SetFont(const FontSpec& font) {
  state_.font = font;
  // Makes the next GetFontMetrics compute values for the new font.
  metricsValid_ = false;
  std::string line = "Font " + font.face + " " + std::to_string(font.height) + " " +
                     std::to_string(font.weight);
  if (font.italic) line += " italic";
  if (font.underline) line += " underline";
  // Optional parts appear only when set, so an upright plain font logs just face, height and
  // weight.
  if (font.angle != 0.0) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, " angle %g", font.angle);
    line += buffer;
  }
  log.push_back(line);
}

// Metrics are computed on first use and kept until SetFont or Restore. The returned reference
// points at that cache, so its contents change with the font.
const FontMetrics& RecordingContext::GetFontMetrics() {
  if (!metricsValid_) {
    metrics_ = FixedTestFont::For(state_.font.height);
    metricsValid_ = true;
  }
  return metrics_;
}

void RecordingContext::SetTextColor(Color c) {
  state_.textColor = c;
  log.push_back("TextColor " + Hex(c));
}

void RecordingContext::SetBackgroundColor(Color c) {
  state_.bkColor = c;
  log.push_back("BkColor " + Hex(c));
}

void RecordingContext::SetTextAlign(unsigned align) {
  state_.align = align;
  log.push_back("TextAlign " + std::to_string(align));
}

void RecordingContext::TextOut(Point p, std::string_view cp1252) {
  // In this mode p is ignored and text starts at the current position, which then advances by the
  // text width. At font height 20, "ab" moves x by 20.
  const bool update = (state_.align & kAlignUpdatePosition) != 0;
  Point at = update ? state_.position : p;
  // Logged before the position moves, so the line shows where the text begins.
  log.push_back("TextOut " + P(at) + " \"" + std::string(cp1252) + "\"");
  if (update) {
    state_.position.x += static_cast<std::int32_t>(GetFontMetrics().TextWidth(cp1252));
  }
}

void RecordingContext::TextAt(Point p, std::string_view cp1252, const std::vector<std::int32_t>& offsets) {
  std::string line = "TextAt " + P(p) + " \"" + std::string(cp1252) + "\"";
  // Logging starts at the second offset: 0, 10, 20 adds " 10,20". The whole string stays on one
  // line instead of one TextOut per character.
  for (std::size_t i = 1; i < offsets.size(); ++i) line += (i == 1 ? " " : ",") + std::to_string(offsets[i]);
  log.push_back(line);
}

void RecordingContext::DrawBitmap(const Bitmap& bitmap, const Rect& dest, BitmapMode mode) {
  // The names must follow the order of the BitmapMode enumerators.
  static const char* const kModes[] = {"copy", "white", "notxor"};
  log.push_back("Bitmap " + std::to_string(bitmap.Width()) + "x" + std::to_string(bitmap.Height()) +
                " " + R(dest) + " " + kModes[static_cast<int>(mode)]);
}

std::unique_ptr<DrawContext> RecordingContext::CreateOffscreen(long width, long height) {
  // Bitmap applies the same limits, so the size logged here is also the size TakeBitmap returns.
  BitmapSize size = ClampBitmapSize(width, height);
  log.push_back("Offscreen " + std::to_string(size.width) + "x" + std::to_string(size.height));
  auto context = std::make_unique<RecordingContext>(size);
  context->offscreen_ = true;
  context->kind = DeviceKind::Image;
  return context;
}

Bitmap RecordingContext::TakeBitmap() {
  if (!offscreen_) return {};
  // Nothing was rendered, so the bitmap has the right size but is plain white. Contexts not made
  // by CreateOffscreen return an empty one.
  return Bitmap(surface_.width, surface_.height);
}

int RecordingContext::PassThrough(const std::uint8_t* data, std::size_t size) {
  // Without postScript the data is refused with 1 and not logged. Otherwise just its size is
  // recorded and 0 is returned.
  if (!postScript) return 1;
  log.push_back("PassThrough " + std::to_string(size));
  return 0;
}

}  // namespace kartello::testing
