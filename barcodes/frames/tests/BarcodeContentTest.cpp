// Barcode-capable frames drawn through the shared frame drawing: the text
// form, the barcode form, the address block, their sizes, and a counter
// read back by zbarimg as it advances over printed labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "FakeMerge.h"
#include "barcodeframes/BarcodeContent.h"
#include "barcodes/DrawBarcode.h"
#include "barcodes/Symbology.h"
#include "database/Fields.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/draw/RecordingContext.h"

namespace kartello::barcodeframes {
namespace {

using testing::RecordingContext;

// The scale given here must match the one set on the drawing context, as the zoom loop below does
// for both.
render::DrawOptions Options(BarcodeContent& content, draw::Scale scale = {1, 1}) {
  render::DrawOptions o;
  o.scale = scale;
  o.content = content.Drawer();
  return o;
}

// Reads the box and writes it back whole, so the size and line width stay as they were.
void Place(FrameObject& f, int x, int y) {
  FrameBox box = f.box();
  box.x = x;
  box.y = y;
  f.SetBox(box);
}

TEST(BarcodeContent, TextFormShowsTheDataStringInTheFrameFont) {
  BarcodeContent content;
  RecordingContext dc;
  CounterFrame counter;
  Place(counter, 10, 20);
  counter.fontSize = 20;
  content.SizeFrame(counter, dc);
  // Measured with the test font at 20: ascent 15, descent 5, leading 2,
  // the nine characters of "[Counter]" 10 wide each.
  EXPECT_EQ(counter.box().width, 9 * 10 + 5);
  EXPECT_EQ(counter.box().height, 15 + 2 * 2 + 5);
  // Clears the log so that the checks see only what DrawFrame records.
  dc.Clear();
  render::DrawFrame(counter, dc, render::ColorTable(), Options(content));
  const auto texts = dc.Calls("TextOut");
  ASSERT_EQ(texts.size(), 1u);
  // In whole numbers 10 + 5 / 2 is 12, and 20 + 2 + 15 is 37.
  EXPECT_EQ(texts[0], "TextOut 12,37 \"[Counter]\"");  // x + descent / 2, y + leading + ascent

  // No merge source is set, so the data string is the bracketed field name.
  FieldFrame field;
  field.recordField = db::kLastName;
  EXPECT_EQ(content.DataString(field), "[LastName]");
}

TEST(BarcodeContent, BarcodeFormDrawsTheBarsInsideTheFrameItsSizeFollows) {
  BarcodeContent content;
  RecordingContext dc;
  BarcodeFrame frame;
  BarcodeSpec spec = DefaultToolBarcodeSpec();
  spec.symbology = barcode::kCode128;
  spec.data = "Kartello";
  frame.SetSpec(spec);
  FrameBox box = frame.box();
  box.x = 30;
  box.y = 40;
  box.lineWidth = 2;
  frame.SetBox(box);
  ASSERT_TRUE(content.SizeFrame(frame, dc));
  BarcodeSpec measured = spec;
  // The expected size is measured separately at text size 12; the 2-unit line on both sides then
  // adds 4 each way.
  measured.textSize = 12;
  const draw::Rect bounds = barcode::BarcodeBounds(dc, measured, 1, 1);
  EXPECT_EQ(frame.box().width, bounds.Width() + 4);
  EXPECT_EQ(frame.box().height, bounds.Height() + 4);

  for (int zoom : {1, 2}) {
    dc.Clear();
    dc.SetScale({zoom, 1});
    render::DrawFrame(frame, dc, render::ColorTable(), Options(content, {zoom, 1}));
    const auto bars = dc.Calls("FillRect");
    // Bars may be recorded as filled rectangles or as lines, so both kinds count.
    ASSERT_GT(bars.size() + dc.Calls("LineTo").size(), 30u);
    for (const std::string& bar : bars) {
      int l, t, r, b;
      ASSERT_EQ(std::sscanf(bar.c_str(), "FillRect %d,%d,%d,%d", &l, &t, &r, &b), 4);
      // Recorded rectangles are in device units, so the limit grows with the zoom.
      if (r - l > 60 * zoom) continue;  // the frame's own fill
      // At zoom 2 the leftmost bar may start no earlier than (30 + 2) * 2 = 64.
      EXPECT_GE(l, (30 + 2) * zoom) << bar;
      EXPECT_LE(r, (30 + frame.box().width - 2) * zoom) << bar;
    }
  }
}

TEST(BarcodeContent, AddressBlockDrawsItsBarcodeAndLines) {
  BarcodeContent content;
  RecordingContext dc;
  QuickAddressFrame frame;
  Place(frame, 0, 0);
  content.SizeFrame(frame, dc);
  dc.Clear();
  render::DrawFrame(frame, dc, render::ColorTable(), Options(content));
  const auto texts = dc.Calls("TextOut");
  ASSERT_EQ(texts.size(), 10u);
  EXPECT_NE(texts[0].find("\"[Salutation] \""), std::string::npos);
  EXPECT_NE(texts[9].find("\"[ZipCode] \""), std::string::npos);
  // Eleven digits and a check digit take five bars each, and two frame bars make 12 * 5 + 2 = 62.
  EXPECT_EQ(dc.Calls("FillRect").size() + dc.Calls("LineTo").size() > 60u, true);  // 62 PostNet bars

  // Merged, with a ZIP code of 7 characters: no barcode, and the block is lower.
  FakeMerge record;
  record.values = {{db::kLastName, "Lee"}, {db::kZipPlusDelivery, "1234567"}};
  const int designHeight = frame.box().height;
  content.merge = MergeState{&record, true};
  // The size has to be taken again after the merge state changes, because the block now has fewer
  // lines and no barcode.
  content.SizeFrame(frame, dc);
  EXPECT_LT(frame.box().height, designHeight);
  dc.Clear();
  render::DrawFrame(frame, dc, render::ColorTable(), Options(content));
  // Empty fields are dropped along with their line breaks, which leaves the last name alone on the
  // first line.
  EXPECT_EQ(dc.Calls("TextOut"), std::vector<std::string>{"TextOut 3,10 \"Lee \""});
}

// The shell's exit status is 0 only when the command is found.
bool HaveZbar() { return std::system("command -v zbarimg > /dev/null 2>&1") == 0; }

// Draws frame at 300 dpi on white and returns what zbarimg reads.
std::string DrawAndDecode(BarcodeContent& content, CounterFrame& frame, const std::string& file) {
  RecordingContext dc;
  const draw::Scale scale{300, 72};
  dc.SetScale(scale);
  render::DrawFrame(frame, dc, render::ColorTable(), Options(content, scale));
  // The extra 20 units, about 83 pixels at 300/72, leave the white margin a reader needs to the
  // right of and below the code.
  const int width = scale.ToDevice(frame.box().x + frame.box().width + 20);
  const int height = scale.ToDevice(frame.box().y + frame.box().height + 20);
  // One grey byte per pixel, as the P5 format written below expects, starting out white.
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height, 255);
  for (const std::string& line : dc.Calls("FillRect ")) {
    int l, t, r, b;
    if (std::sscanf(line.c_str(), "FillRect %d,%d,%d,%d", &l, &t, &r, &b) != 4) continue;
    // Every rectangle kept here is painted black whatever its colour, so this fill would cover the
    // bars.
    if (r - l > 100) continue;  // the frame's white fill
    // Clipped to the image, since a rectangle reaching past an edge would write outside pixels.
    for (int y = std::max(t, 0); y < std::min(b, height); ++y)
      for (int x = std::max(l, 0); x < std::min(r, width); ++x) pixels[static_cast<std::size_t>(y) * width + x] = 0;
  }
  FILE* f = std::fopen(file.c_str(), "wb");
  std::fprintf(f, "P5\n%d %d\n255\n", width, height);
  std::fwrite(pixels.data(), 1, pixels.size(), f);
  std::fclose(f);
  // zbarimg prints the symbology, a colon and the data; trailing newlines are removed so the
  // result compares directly with the expected string.
  std::string out;
  FILE* pipe = popen(("zbarimg -q '" + file + "' 2>/dev/null").c_str(), "r");
  char buffer[256];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  if (pipe) pclose(pipe);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

TEST(BarcodeContent, CounterAsCode128AdvancesOverPrintedLabels) {
  if (!HaveZbar()) GTEST_SKIP() << "zbarimg is not installed";
  BarcodeContent content;
  // Printing must be on for the counter to give real numbers; the end of this test shows the
  // placeholder that appears without it.
  content.merge.printing = true;
  CounterFrame frame;
  Place(frame, 20, 20);
  frame.asBarcode = 1;
  BarcodeSpec spec = frame.spec();
  spec.symbology = barcode::kCode128;
  frame.SetSpec(spec);
  CounterSpec counter;
  counter.preamble = "No.";
  counter.postamble = "/A";
  counter.padding = CounterSpec::kPadZero;
  // With zero padding to three places, 1 becomes "001" and the whole code "No.001/A".
  counter.fixedLength = 3;
  frame.SetCounter(counter);
  RecordingContext measure;
  content.SizeFrame(frame, measure);
  // Switched on after sizing; from here each drawing moves the counter on by one, so an additional
  // DrawFrame before the loop would shift the expected numbers.
  frame.SetAdvancing(true);
  testing::TempFolder folder;
  // The same frame and file serve all three labels, and the file is overwritten each time.
  for (const char* expected : {"CODE-128:No.001/A", "CODE-128:No.002/A", "CODE-128:No.003/A"})
    EXPECT_EQ(DrawAndDecode(content, frame, folder.File("counter.pgm")), expected);
  frame.EndPrinting();
  content.merge.printing = false;
  RecordingContext dc;
  render::DrawFrame(frame, dc, render::ColorTable(), Options(content));
  bool placeholder = false;
  // Other texts may be drawn too, so one match among them is enough.
  for (const std::string& t : dc.Calls("TextOut")) placeholder |= t.find("Code128 Counter Based") != std::string::npos;
  EXPECT_TRUE(placeholder);
}

}  // namespace
}  // namespace kartello::barcodeframes
