// kartello-batch barcode: one barcode drawn into a PNG through the Qt image
// backend, with the defaults of a barcode frame. Only built with the Qt
// backends (KARTELLO_GUI); without them there is nothing to paint a PNG.
#if __has_include("platform/qt/draw/QtDraw.h")

#include <QGuiApplication>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "../BatchCommand.h"
#include "../BatchQt.h"
#include "barcodes/BarcodeGeometry.h"
#include "barcodes/DrawBarcode.h"
#include "engine/Cp1252.h"
#include "platform/qt/draw/QtDraw.h"

namespace kartello::batch {
namespace {

constexpr const char* kName = "barcode";
constexpr int kDefaultScale = 4;
constexpr int kMaxScale = 50;
// White around the symbol's own quiet margin, in points: with it every
// symbology has the ten modules of quiet zone that scanners expect.
constexpr int kMarginPoints = 10;

// A code of 0 means that no symbology was chosen yet. haveData is kept apart from data so that an
// explicit empty --data is told from a missing one.
struct Options {
  int code = 0;
  std::string data;  // Windows-1252
  bool haveData = false;
  int scale = kDefaultScale;
  std::string output;
};

// Hands back kExitUsage from Fail, so that the parser can report a problem and stop in a single
// return statement.
int Usage(const std::string& problem) {
  return Fail(kName, kExitUsage,
              problem + "\nusage: kartello-batch barcode --type CODE --data TEXT [--scale N] -o OUT.png");
}

bool ParseScale(const std::string& text, int& scale) {
  // With at most three digits let through, std::stoi can neither throw nor overflow. "050" gives
  // 50, while "0", "51" and "+4" are refused.
  if (text.empty() || text.size() > 3) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  scale = std::stoi(text);
  return scale >= 1 && scale <= kMaxScale;
}

// 0 when parsed, else the exit status of the usage error already reported.
int ParseOptions(const std::vector<std::string>& args, Options& o) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a != "--type" && a != "--data" && a != "--scale" && a != "-o" && a != "--output")
      return Usage("unknown option " + a);
    // The next argument is taken as the value whatever it looks like, so --data may begin with a
    // dash. When an option is repeated, the last value wins.
    if (i + 1 >= args.size()) return Usage(a + " needs a value");
    const std::string& value = args[++i];
    if (a == "--type") {
      o.code = barcode::ParseSymbology(value);
      if (!o.code) return Usage("--type takes 1 to 15 or a name from the \"Bar Code :\" list, not '" + value + "'");
    } else if (a == "--data") {
      o.data = cp1252::FromUtf8(value);
      o.haveData = true;
      // The limit is checked after the conversion, when each character is one byte: an "é" counts
      // once here although it takes two bytes in UTF-8.
      if (o.data.size() > BarcodeSpec::kMaxData) return Usage("--data takes at most 255 characters");
    } else if (a == "--scale") {
      if (!ParseScale(value, o.scale)) return Usage("--scale takes 1 to " + std::to_string(kMaxScale));
    } else {
      o.output = value;
    }
  }
  if (!o.code) return Usage("--type is missing");
  if (!o.haveData) return Usage("--data is missing");
  if (o.output.empty()) return Usage("-o is missing");
  return kExitOk;
}

// Control characters and the Code 128 specials as \xNN, the rest as UTF-8.
std::string Printable(const std::string& cp1252) {
  std::string out;
  for (char c : cp1252) {
    unsigned char b = static_cast<unsigned char>(c);
    // Byte 9 comes out as \x09 and byte 130 as \x82, four characters that fit hex with their
    // terminator. Byte 233 is outside these ranges and comes out as "é".
    if (b < 32 || b == 127 || (b >= 128 && b <= 137)) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    } else {
      out += cp1252::ToUtf8(std::string(1, c));
    }
  }
  return out;
}

// Used for both the scratch and the final context: the text must be measured with the same font
// and scale it is drawn with, or the computed image size would not match the picture.
void SetUpContext(draw::DrawContext& dc, int scale) {
  dc.SetScale(draw::Scale{scale, 1});
  dc.SetFont(draw::FontSpec{"Arial"});
  dc.SetBrush(draw::Brush::Solid(draw::kBlack));
  dc.SetTextColor(draw::kBlack);
}

// Works in two passes: the layout on the scratch context gives the bounds, the bounds give the
// image size, and only then is the real image made and drawn. The geometry of the first pass is
// kept, because the report at the end takes the encoded or placeholder text from it.
int Draw(const Options& o) {
  BarcodeSpec spec = DefaultFrameBarcodeSpec();
  spec.symbology = static_cast<std::int16_t>(o.code);
  spec.data = o.data;

  // Lay out once on a scratch image (fonts are measured on the same kind of
  // device) to learn the size of the picture.
  barcode::BarcodeGeometry g;
  {
    qt::QtImageContext scratch(1, 1);
    if (!scratch.painter()) return Fail(kName, kExitCannotWrite, o.output + ": cannot make an image");
    SetUpContext(scratch, o.scale);
    barcode::ContextTextMetrics metrics(scratch);
    g = barcode::LayoutBarcode(spec, o.scale, 1, metrics);
  }
  // Bounds and margin are both in device pixels. At scale 4 the margin is 40, so a symbol 300 wide
  // and 288 high needs an image of 380 x 368, with the origin at (40, 40) and the centre at (190,
  // 184).
  const long margin = static_cast<long>(kMarginPoints) * o.scale;
  const long width = static_cast<long>(g.bounds[2]) - g.bounds[0] + 2 * margin;
  const long height = static_cast<long>(g.bounds[3]) - g.bounds[1] + 2 * margin;
  // A size that ClampBitmapSize would alter is refused instead of being drawn reduced, which would
  // cut off part of the symbol. This has to come before the real context is created with that
  // size.
  if (draw::ClampBitmapSize(width, height) != draw::BitmapSize{static_cast<int>(width), static_cast<int>(height)})
    return Fail(kName, kExitCannotWrite,
                o.output + ": a " + std::to_string(width) + " x " + std::to_string(height) +
                    " image is too large; use a smaller --scale");

  qt::QtImageContext dc(width, height);
  if (!dc.painter()) return Fail(kName, kExitCannotWrite, o.output + ": cannot make an image");
  SetUpContext(dc, o.scale);
  // The bounds are about the symbol's corner, which the engine puts at the
  // origin moved in by the quiet margin: the box begins at the origin.
  spec.originX = static_cast<std::int32_t>(margin);
  spec.originY = static_cast<std::int32_t>(margin);
  spec.centreX = static_cast<std::int32_t>(width / 2);
  spec.centreY = static_cast<std::int32_t>(height / 2);
  // A false result does not stop here: the image then holds the placeholder and is still saved.
  // The failure is reported only after the output, type and size lines, so exit status 2 comes
  // with a written file, unlike the earlier returns.
  const bool encoded = barcode::DrawBarcode(dc, spec, o.scale, 1, draw::kBlack);
  if (dc.SavePng(QFile::decodeName(o.output.c_str())) != 0)
    return Fail(kName, kExitCannotWrite, o.output + ": cannot be written");

  std::printf("output: %s\n", o.output.c_str());
  std::printf("type: %d %s\n", o.code, barcode::BarcodeListEntry(o.code).c_str());
  std::printf("size: %ld x %ld\n", width, height);
  if (!encoded) {
    std::printf("placeholder: %s\n", Printable(g.placeholderText).c_str());
    return Fail(kName, kExitBadInput,
                "'" + Printable(o.data) + "' cannot be encoded as " + barcode::BarcodeListEntry(o.code) +
                    "; the placeholder was drawn");
  }
  std::printf("encoded: %s\n", Printable(g.encoding.text).c_str());
  if (!g.encoding.supplement.empty()) std::printf("supplement: %s\n", g.encoding.supplement.c_str());
  return kExitOk;
}

int RunBarcode(const std::vector<std::string>& args) {
  Options o;
  // Parsing comes first, so a usage error returns its status without starting Qt.
  if (int code = ParseOptions(args, o)) return code;
  // The application must live until Draw has returned, since fonts and painting depend on it. The
  // pointer is null when the process already has one, and is therefore not tested.
  std::unique_ptr<QGuiApplication> app = EnsureOffscreenApplication();
  return Draw(o);
}

// Initialising this constant registers the command during static initialisation; the value itself
// is not read here. No extension is given, so the name is not tied to a kind of input file.
const bool registered = RegisterCommand(
    {kName, "draw one barcode into a PNG image",
     "usage: kartello-batch barcode --type CODE --data TEXT [--scale N] -o OUT.png\n"
     "\n"
     "Draws one barcode as a new barcode frame would (human-readable text, check\n"
     "characters and check symbol on, 72-point bars, 14-mil modules) into a PNG\n"
     "image with a white margin.\n"
     "  --type CODE   symbology: 1 to 15 or its name in the \"Bar Code :\" list\n"
     "                (case and blanks ignored): 1 PostNet, 2 FIM A, 3 FIM B,\n"
     "                4 FIM C, 5 HorBars, 6 InterLeaved2of5, 7 Code39, 8 Code128,\n"
     "                9 UPC A, 10 UPC E, 11 EAN 13, 12 EAN 8, 13 ISBN, 14 ISSN,\n"
     "                15 CodeBar\n"
     "  --data TEXT   the data (UTF-8, at most 255 Windows-1252 characters); UPC,\n"
     "                EAN, ISBN and ISSN take a 2- or 5-digit supplement after\n"
     "                the digits, without their check digit\n"
     "  --scale N     device pixels per point, 1 to 50 (default 4: 288 dpi)\n"
     "  -o OUT.png    the image to write\n"
     "Prints output, type, size (pixels) and the encoded characters (with the\n"
     "check characters added) or the placeholder text. Needs no display: Qt's\n"
     "offscreen platform is used unless QT_QPA_PLATFORM names another.\n"
     "Exit status: 0 the data was encoded, 2 it could not be and the placeholder\n"
     "(\"... Incorrect Data\") was drawn instead, 1 usage error, 3 the image\n"
     "cannot be written.\n",
     RunBarcode});

}  // namespace
}  // namespace kartello::batch

#endif
