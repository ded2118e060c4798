// EPS pictures on a PostScript printer: the pass-through stream byte for
// byte, its chunks, where a failing chunk stops, which file is sent, and
// Ghostscript's bbox device running the stream and finding the picture
// where its placement says.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/LittleEndian.h"
#include "objects/PackedDib.h"
#include "objects/PictureFiles.h"
#include "platform/Process.h"
#include "platform/testing/RecordingMessages.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/draw/RecordingContext.h"
#include "render/EpsPassThrough.h"
#include "render/PictureContent.h"

namespace kartello::render {
namespace {

// A PostScript printer that keeps every pass-through chunk as it came
// (length prefix included) and refuses chunk number failAt (0-based).
class PostScriptPrinter : public testing::RecordingContext {
 public:
  PostScriptPrinter() {
    postScript = true;
    kind = draw::DeviceKind::Printer;
    SetScale({2, 1});
    SetOrigin({100, 200});
  }
  int PassThrough(const std::uint8_t* data, std::size_t size) override {
    if (static_cast<int>(chunks.size()) == failAt) {
      chunks.emplace_back(data, data + size);
      return 7;
    }
    chunks.emplace_back(data, data + size);
    log.push_back("PassThrough " + std::to_string(size));
    return 0;
  }
  // The PostScript sent, prefixes checked and taken off.
  std::string Sent() const {
    std::string all;
    for (const auto& c : chunks) {
      EXPECT_GE(c.size(), 2u);
      EXPECT_LE(c.size(), kPassThroughChunk + 2);
      EXPECT_EQ(le::GetU16(c.data()), c.size() - 2);
      all.append(c.begin() + 2, c.end());
    }
    return all;
  }
  std::vector<std::size_t> Lengths() const {
    std::vector<std::size_t> lengths;
    for (const auto& c : chunks) lengths.push_back(c.size() - 2);
    return lengths;
  }

  std::vector<std::vector<std::uint8_t>> chunks;
  int failAt = -1;
};

// Fills the left half of its box 10 20 110 70, padded with comment lines
// to `size` bytes so that it goes in several pieces.
std::string LeftHalfEps(std::size_t size = 0) {
  std::string ps =
      "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 10 20 110 70\n"
      "newpath 10 20 moveto 60 20 lineto 60 70 lineto 10 70 lineto closepath fill\n";
  while (ps.size() + 10 < size) ps += std::string(std::min<std::size_t>(70, size - ps.size() - 10), '%') + "\n";
  return ps + "showpage\n";
}

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::unique_ptr<PictureFrame> EpsFrame(int width, int height, std::uint8_t scaleWithBox, std::int16_t angle,
                                        const std::string& eps) {
  auto f = std::make_unique<PictureFrame>();
  FrameBox box;
  box.x = 10;
  box.y = 20;
  box.width = width;
  box.height = height;
  box.lineWidth = 0;
  f->SetBox(box);
  PictureRecord p;
  EXPECT_TRUE(SetImportedPicture(p, {PictureRecord::kEps, PictureTypeCode("EPSF")}, "/nowhere/logo.eps", 100, 50));
  p.scaleWithBox = scaleWithBox;
  p.angle = angle;
  f->SetPicture(p);
  const std::uint8_t grey[] = {192, 192, 192};
  EXPECT_TRUE(f->SetBitmap(PackDib24(1, 1, grey)));
  if (!eps.empty()) f->SetImportedFile(Bytes(eps));
  return f;
}

TEST(EpsPassThrough, StreamOfAKnownFrameByteForByteInChunksWithLengths) {
  const std::string eps = LeftHalfEps(5000);
  ASSERT_EQ(eps.size(), 5000u);
  // 40 x 30 points at (10, 20), scale 2, view origin (100, 200): the
  // picture fills the device rectangle (20, 40)-(100, 100).
  std::unique_ptr<PictureFrame> frame = EpsFrame(40, 30, 1, 0, eps);
  PostScriptPrinter dc;
  const auto info = ReadEpsInfo(frame->importedFile());
  ASSERT_TRUE(info.has_value());
  ASSERT_EQ(SendEpsPicture(dc, *frame, *info), 0);

  const std::string clip = " newpath 120 240 moveto 200 240 lineto 200 300 lineto 120 300 lineto  closepath clip ";
  const std::string placement =
      "100 200 translate 60 70 translate 0 rotate -40 30 translate  0.800000 -1.200000 scale -10 -20 translate ";
  EXPECT_EQ(dc.Sent(), std::string(kEpsPrologue) + clip + placement + "%%BeginDocument:A\n" + eps +
                           "%%EndDocument\n" + std::string(kEpsEpilogue));
  EXPECT_EQ(dc.Lengths(), (std::vector<std::size_t>{kEpsPrologue.size(), clip.size(), placement.size(), 18, 2048,
                                                    2048, 904, 14, kEpsEpilogue.size()}));
  EXPECT_EQ(kEpsPrologue.substr(0, 26), " /b4_Inc_state save def  /");
  EXPECT_EQ(kEpsPrologue.size(), 315u);
  EXPECT_EQ(kEpsEpilogue.size(), 99u);

  // Turned: the picture and box angles add, turning the other way round
  // in PostScript's y-down device space.
  PictureRecord p = frame->picture();
  p.angle = 300;
  frame->SetPicture(p);
  FrameBox box = frame->box();
  box.angle = 75.4f;
  frame->SetBox(box);
  EXPECT_NE(EpsPlacementCommands(*frame, info->box, {2, 1}, {0, 0}).find("60 70 translate -15 rotate "),
            std::string::npos);
}

TEST(EpsPassThrough, AFailingChunkEndsThePictureOnly) {
  std::unique_ptr<PictureFrame> frame = EpsFrame(40, 30, 1, 0, LeftHalfEps(5000));
  const auto info = ReadEpsInfo(frame->importedFile());
  ASSERT_TRUE(info.has_value());
  for (int failAt : {0, 1, 4, 5, 8}) {
    PostScriptPrinter dc;
    dc.failAt = failAt;
    EXPECT_EQ(SendEpsPicture(dc, *frame, *info), 7) << failAt;
    EXPECT_EQ(dc.chunks.size(), static_cast<std::size_t>(failAt + 1)) << failAt;
  }
  // Through DrawPicture the next frame is sent whole.
  PostScriptPrinter dc;
  dc.failAt = 2;
  DrawPicture(*frame, dc, true);
  const std::size_t afterFirst = dc.chunks.size();
  EXPECT_EQ(afterFirst, 3u);
  DrawPicture(*frame, dc, true);
  EXPECT_EQ(dc.chunks.size(), afterFirst + 9);
}

TEST(EpsPassThrough, PrintingSendsTheFoundFileElseTheEmbeddedOneElseReportsIt) {
  testing::TempFolder dir;
  testing::RecordingMessages messages;
  const std::string embedded = LeftHalfEps();
  std::unique_ptr<PictureFrame> frame = EpsFrame(40, 30, 1, 0, embedded);

  // Not found on disk: the embedded bytes go, no preview is drawn.
  PostScriptPrinter dc;
  DrawPicture(*frame, dc, true);
  EXPECT_NE(dc.Sent().find(embedded), std::string::npos);
  EXPECT_TRUE(dc.Calls("Bitmap").empty());
  EXPECT_TRUE(messages.shown.empty());

  // Found where the record says: that file goes (DOS header and all
  // trailing bytes taken off).
  const std::string onDisk = "%!PS\n%%BoundingBox: 0 0 10 10\n0 0 10 10 rectfill\n";
  std::string dos(30, '\0');
  dos[0] = '\xC5', dos[1] = '\xD0', dos[2] = '\xD3', dos[3] = '\xC6', dos[4] = 30,
  dos[8] = static_cast<char>(onDisk.size());
  std::ofstream(dir.File("logo.eps"), std::ios::binary) << dos << onDisk << "TIFF";
  PictureRecord p = frame->picture();
  p.dir = dir.path() + "/";
  frame->SetPicture(p);
  dc.chunks.clear();
  DrawPicture(*frame, dc, true);
  const std::string sent = dc.Sent();
  EXPECT_NE(sent.find("%%BeginDocument:A\n" + onDisk + "%%EndDocument\n"), std::string::npos);
  EXPECT_EQ(sent.find(embedded), std::string::npos);
  EXPECT_NE(sent.find(" 8.000000 -6.000000 scale "), std::string::npos);  // the found file's box

  // Neither: "Picture file not found." with the name, nothing sent or drawn.
  std::remove(dir.File("logo.eps").c_str());
  frame->ClearImportedFile();
  dc.chunks.clear();
  dc.Clear();
  DrawPicture(*frame, dc, true);
  EXPECT_TRUE(dc.chunks.empty());
  EXPECT_TRUE(dc.Calls("Bitmap").empty());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text.find("Picture file not found.\nlogo.eps ( EPS File )."), 0u);

  // Without PostScript the preview bitmap is drawn and nothing is looked for.
  dc.postScript = false;
  DrawPicture(*frame, dc, true);
  EXPECT_EQ(dc.Calls("Bitmap").size(), 1u);
  EXPECT_EQ(messages.shown.size(), 1u);
}

TEST(EpsPassThrough, OtherPicturesAreClippedInPostScriptAroundTheirDrawing) {
  std::unique_ptr<PictureFrame> frame = EpsFrame(40, 30, 1, 0, "");
  PictureRecord p = frame->picture();
  p.pictureType = PictureRecord::kRaster;
  p.fileType = PictureTypeCode("PICT");
  frame->SetPicture(p);
  PostScriptPrinter dc;
  DrawPicture(*frame, dc, true);
  const std::string clip = " newpath 120 240 moveto 200 240 lineto 200 300 lineto 120 300 lineto  closepath clip ";
  EXPECT_EQ(dc.Sent(), " gsave \n" + clip + " \n grestore \n");
  std::vector<std::string> order;
  for (const std::string& line : dc.log)
    if (line.rfind("PassThrough", 0) == 0 || line.rfind("Bitmap", 0) == 0) order.push_back(line);
  // The picture goes out at its device size (80 x 60 dots).
  EXPECT_EQ(order, (std::vector<std::string>{"PassThrough " + std::to_string(2 + 8 + clip.size() + 2),
                                             "Bitmap 80x60 120,240,200,300 copy", "PassThrough 13"}));
  // Not on a PostScript printer, nor on screen.
  dc.chunks.clear();
  dc.postScript = false;
  DrawPicture(*frame, dc, true);
  dc.postScript = true;
  DrawPicture(*frame, dc, false);
  EXPECT_TRUE(dc.chunks.empty());
}

// Ghostscript's bbox device over the stream, wrapped in a page whose user
// space is the printer's: 144 dots per inch, origin at the top-left corner,
// y downward. Returns the painted box in those dots (left, top, right,
// bottom), or nothing when Ghostscript did not run cleanly.
std::optional<std::array<double, 4>> PaintedBox(const std::string& stream) {
  testing::TempFolder dir;
  const std::string ps = dir.File("page.ps"), out = dir.File("bbox.txt");
  std::ofstream(ps, std::ios::binary) << "%!PS\n<< /PageSize [612 792] >> setpagedevice\n0 792 translate 0.5 -0.5 scale\n"
                                      << stream << "\nshowpage\n";
  const ProcessResult run = RunProcess({"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox", ps}, 30000, out);
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_TRUE(run.Succeeded()) << text.str();
  EXPECT_EQ(text.str().find("Error"), std::string::npos) << text.str();
  const std::size_t at = text.str().find("%%HiResBoundingBox:");
  if (!run.Succeeded() || at == std::string::npos) return std::nullopt;
  double x0, y0, x1, y1;
  std::istringstream(text.str().substr(at + 19)) >> x0 >> y0 >> x1 >> y1;
  return std::array<double, 4>{x0 * 2, (792 - y1) * 2, x1 * 2, (792 - y0) * 2};
}

TEST(EpsPassThrough, GhostscriptRunsTheStreamAndPaintsWhereThePlacementSays) {
  if (!RunProcess({"gs", "--version"}, 10000).Succeeded()) GTEST_SKIP() << "Ghostscript is not installed";
  struct Case {
    const char* what;
    int width, height;
    std::uint8_t scaleWithBox;
    float scaleX;
    std::int32_t offset;
    std::int16_t angle;
    std::array<double, 4> painted;  // the left half of the picture, device dots
  };
  // Frames at (10, 20) points; scale 2 and view origin (100, 200) put
  // point (x, y) at dot (100 + 2x, 200 + 2y).
  const Case cases[] = {
      {"fills its box", 40, 30, 1, 100, 0, 0, {120, 240, 160, 300}},
      {"half as wide, offset", 120, 80, 0, 50, 5, 0, {130, 250, 180, 350}},
      {"turned a quarter: the left half goes to the bottom", 40, 40, 1, 100, 0, 90, {120, 280, 200, 320}},
      {"at 100 % larger than its box: clipped", 40, 30, 0, 100, 0, 0, {120, 240, 200, 300}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<PictureFrame> frame = EpsFrame(c.width, c.height, c.scaleWithBox, c.angle, LeftHalfEps(3000));
    PictureRecord p = frame->picture();
    p.scaleX = c.scaleX;
    p.offsetX = p.offsetY = c.offset;
    frame->SetPicture(p);
    PostScriptPrinter dc;
    DrawPicture(*frame, dc, true);
    const auto box = PaintedBox(dc.Sent());
    ASSERT_TRUE(box.has_value()) << c.what;
    for (int i = 0; i < 4; ++i) EXPECT_NEAR((*box)[i], c.painted[i], 1.5) << c.what << " side " << i;
  }
}

}  // namespace
}  // namespace kartello::render
