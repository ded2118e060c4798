// The stored parts of the barcode-like and picture kinds, checked against
// layouts typed in from the record tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>

#include "engine/LittleEndian.h"
#include "objects/BarcodeFrames.h"
#include "objects/PackedDib.h"
#include "objects/PictureFrame.h"

namespace kartello {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Stored(const FrameObject& f) {
  Bytes out;
  f.WriteRecord(out);
  return out;
}

// The offset of the first difference, or -1 when equal.
long FirstDifference(const Bytes& a, const Bytes& b) {
  // The comparison stops at the end of the shorter one, so if one is the start of the other the
  // result is the shorter length: 3 bytes against 5 with the same start give 3.
  auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return ia == a.end() && ib == b.end() ? -1 : static_cast<long>(ia - a.begin());
}

// A record under construction: values put at typed offsets.
struct Layout {
  // Bytes that are never put stay zero, so a table lists only what differs from zero. Each call
  // returns the record for chaining, and a later put replaces an earlier one, which lets one table
  // start from another.
  Bytes b;
  explicit Layout(std::size_t n) : b(n, 0) {}
  Layout& u8(std::size_t at, std::uint8_t v) { b.at(at) = v; return *this; }
  // The bounds check is made on the last byte of the value and the pointer is then taken back to
  // its first. A value that would run over the end throws instead of writing there: a four-byte
  // value at 88 checks byte 91, the last of 92.
  Layout& i16(std::size_t at, std::int16_t v) { le::PutI16(&b.at(at + 1) - 1, v); return *this; }
  Layout& i32(std::size_t at, std::int32_t v) { le::PutI32(&b.at(at + 3) - 3, v); return *this; }
  Layout& f32(std::size_t at, float v) { le::PutF32(&b.at(at + 3) - 3, v); return *this; }
  Layout& f64(std::size_t at, double v) { le::PutF64(&b.at(at + 7) - 7, v); return *this; }
  // Checks the byte after the text, so there must be room for one more. That byte is not written;
  // where a closing zero is needed, it comes from the zero fill.
  Layout& text(std::size_t at, const char* s) { std::memcpy(&b.at(at + std::strlen(s)) - std::strlen(s), s, std::strlen(s)); return *this; }
};

// Base record of a fresh frame with the base constructor's defaults.
Layout BaseDefaults() {
  // The offsets are typed in and not shared with the code under test, so a wrong offset there
  // cannot hide by being wrong in both places.
  Layout l(124);
  l.i16(20, 2).i16(22, 1).u8(24, 255);                   // line width, style, sides
  l.u8(28, 15).u8(29, 100).u8(30, 0).u8(31, 100);        // line and fill colour, shade
  l.u8(35, 1).u8(37, 1).u8(38, 1);                       // visible, printable, units
  l.i16(40, 15).i16(42, 100);                            // content colour, shade
  l.i16(44, -1111).i16(46, -1111).i16(48, -1111).i16(50, -1111);
  l.u8(82, 8).u8(83, 1).u8(84, 1).u8(86, 1).u8(87, 1);   // handles .. runaround type
  l.i16(90, 3).i16(92, 0).i16(94, -1);                   // margin, inset, story
  return l;
}

// Barcode-like kinds: no line, frame font, four fixed handles.
Layout BarcodeBase(std::uint8_t asBarcode) {
  // Starts from the common defaults and overrides only what these kinds do differently. The
  // parameter goes to byte 113, which is 1 for the barcode and QuickAddress kinds and 0 for the
  // counter and the plain field.
  Layout l = BaseDefaults();
  l.i16(20, 0).i16(44, 0).i16(46, 12).i16(48, 0).u8(82, 4).u8(83, 0).u8(113, asBarcode);
  return l;
}

Layout BarcodeSpecDefaults(std::int16_t symbology) {
  Layout l(356);
  // The data is a counted string: the length 14 in the first byte, then the characters.
  l.u8(0, 14).text(1, "01234567890123");
  l.f64(256, 72.0).f64(264, 14.0).f64(272, 14.0).f64(280, 1.0).f64(288, 0.0);
  l.i16(296, symbology);
  l.u8(298, 1).u8(299, 1).u8(300, 1).u8(301, 1).u8(302, 1).u8(303, 0);
  l.f64(340, 10.0).f64(348, -2.0);
  return l;
}

Layout CounterSpecDefaults() {
  // The first 516 bytes stay zero, which includes two empty texts of 256 bytes each, at 4 and at
  // 260. The numbers follow, starting with two doubles at 516 and 524.
  Layout l(560);
  l.f64(516, 1.0).f64(524, 1.0).i32(532, 1).i32(536, 0).i32(540, 3);
  return l;
}

Layout QuickAddressDefaults() {
  // The record is 23 values of four bytes, 92 in all: two on their own, ten at 8 to 44, ten more
  // at 48 to 84, and the last at 88. Each of them is 0 or 1; the refused cases below try a 2.
  Layout l(92);
  l.i32(0, 1).i32(4, 1);
  for (std::size_t at = 8; at < 48; at += 4) l.i32(at, 1);
  //          Salutation  First Last   Title     Company   Addr 1    Addr 2    City      State     Zip
  l.i32(48, 1).i32(52, 0).i32(56, 0).i32(60, 1).i32(64, 1).i32(68, 1).i32(72, 1).i32(76, 1).i32(80, 0).i32(84, 0);
  l.i32(88, 1);
  return l;
}

Layout PictureDefaults() {
  // 844 bytes of record and a directory of 96 bytes, which is present even when the frame has no
  // picture.
  Layout l(940);
  l.u8(0, 1);                        // raster
  l.u8(28, 1);                       // scale with box
  l.f32(32, 100.0f).f32(36, 100.0f); // scales
  l.u8(42, 1);                       // embedded
  l.text(44, "TCIP");                // "PICT", characters reversed on disk
  l.u8(836, 1).u8(837, 1);           // display, printout
  return l;                          // 844..939: the directory, empty
}

// Order matters here: the base record comes first, then the parts from the most general to the
// most specific, as they are stored.
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(KindPart, FreshFramesStoreTheirDocumentedDefaults) {
  // Only the record field at offset 50 sets this kind's base record apart from that of a plain
  // picture.
  Layout fieldPictureBase = BaseDefaults();
  fieldPictureBase.i16(50, 13);
  struct Case {
    int kind;
    Bytes expected;
  } cases[] = {
      {kBarcodeFrame, Join({BarcodeBase(1).b, BarcodeSpecDefaults(9).b})},
      {kCounterFrame, Join({BarcodeBase(0).b, BarcodeSpecDefaults(9).b, CounterSpecDefaults().b})},
      {kQuickAddressFrame, Join({BarcodeBase(1).b, BarcodeSpecDefaults(9).b, QuickAddressDefaults().b})},
      {kFieldFrame, Join({BarcodeBase(0).b, BarcodeSpecDefaults(1).b})},
      {kPictureFrame, Join({BaseDefaults().b, PictureDefaults().b})},
      {kFieldPictureFrame, Join({fieldPictureBase.b, PictureDefaults().b})},
  };
  for (const auto& c : cases) {
    auto f = CreateFrame(c.kind);
    ASSERT_NE(f, nullptr);
    Bytes bytes = Stored(*f);
    EXPECT_EQ(bytes.size(), c.expected.size()) << c.kind;
    // The size a frame announces and the size it writes come from separate calls, so both are
    // checked.
    EXPECT_EQ(f->StoredSize(), static_cast<std::int32_t>(bytes.size())) << c.kind;
    EXPECT_EQ(FirstDifference(bytes, c.expected), -1) << "kind " << c.kind;
  }
  // The temporary frame lives to the end of the statement, so the plain pointer taken from it is
  // still good for this one call.
  EXPECT_TRUE(static_cast<FieldPictureFrame*>(CreateFrame(kFieldPictureFrame).get())->reloadPending());
}

// A small 8-bit picture with a two-colour table: 3 x 2 pixels, rows of 4 bytes.
Bytes SmallDib() {
  // 40 bytes of header, two colours of 4 bytes and two rows of 4 bytes make 56, the byte count
  // that later tests expect in front of the bitmap.
  Layout l(40 + 8 + 8);
  // Three pixels of 8 bits take 3 bytes, padded to a row of 4, so the image size at 20 is 2 x 4 =
  // 8. The value at 32 is the number of colours in the table.
  l.i32(0, 40).i32(4, 3).i32(8, 2).i16(12, 1).i16(14, 8).i32(20, 8).i32(32, 2);
  l.i32(40, 0x00FFFFFF).i32(44, 0x000000FF);
  // Bytes 51 and 55 are the padding at the end of the rows and stay zero.
  l.u8(48, 1).u8(49, 0).u8(50, 1).u8(52, 0).u8(53, 1).u8(54, 0);
  return l.b;
}

// Frames of every kind with non-default contents.
std::vector<std::unique_ptr<FrameObject>> Busy() {
  // Other tests pick frames by their place in this list: 0 to 2 and 4 to 6 in the refused cases, 4
  // again for the picture tests. A new frame therefore belongs at the end, and changing the links,
  // polygon or file bytes of an existing one moves the offsets those tests use.
  std::vector<std::unique_ptr<FrameObject>> frames;
  auto barcode = std::make_unique<BarcodeFrame>();
  BarcodeSpec spec = barcode->spec();
  spec.data = "978030640615";
  spec.symbology = 13;
  // The highest prefix that is accepted; the refused cases try 3.
  spec.isbnPrefix = 2;
  barcode->SetSpec(spec);
  // The link puts four bytes between the base record and the barcode part, so that part starts at
  // 128.
  barcode->AppendLink(5);
  frames.push_back(std::move(barcode));

  auto counter = std::make_unique<CounterFrame>();
  CounterSpec c;
  c.preamble = "No. ";
  c.postamble = std::string(255, 'x');  // the longest the field holds
  c.start = -7.5;
  c.increment = 3;
  c.repeat = 2;
  c.padding = CounterSpec::kPadZero;
  c.fixedLength = 0;
  c.advance = 1;
  c.printedCount = 41;
  // A value without meaning to the tests, there to show that reserved bytes come back unchanged.
  c.reserved556 = 0xA5A5A5A5;
  counter->SetCounter(c);
  frames.push_back(std::move(counter));

  auto address = std::make_unique<QuickAddressFrame>();
  QuickAddressSpec q;
  q.eliminateBlankLines = 0;
  q.include[1] = 0;
  q.newLine[9] = 1;
  q.printBarcode = 0;
  address->SetAddress(q);
  frames.push_back(std::move(address));

  auto field = std::make_unique<FieldFrame>();
  field->recordField = 10;
  frames.push_back(std::move(field));

  auto picture = std::make_unique<PictureFrame>();
  PictureRecord p;
  p.pictureType = PictureRecord::kEps;
  p.fileType = PictureTypeCode("EPSF");
  p.dir = "/home/anna/pictures/";
  p.name = "logo";
  p.ext = ".eps";
  p.hasFileReference = 1;
  p.scaleWithBox = 0;
  p.scaleX = 50.0f;
  p.angle = 270;
  p.source = {0, 0, 3, 2};
  picture->SetPicture(p);
  // Four bytes, so that the bitmap's byte count comes at 940 + 4 = 944 within the picture part.
  picture->SetImportedFile({'%', '!', 'P', 'S'});
  // SetBitmap can refuse its bytes. Without this check a refusal would show up only later, as
  // wrong offsets in other tests.
  EXPECT_TRUE(picture->SetBitmap(SmallDib()));
  // One point makes 12 bytes, which moves the picture part from 124 to 136.
  picture->runaroundPolygon = {1, 0, 0, 0, 9, 0, 0, 0, 9, 0, 0, 0};
  frames.push_back(std::move(picture));

  auto fieldPicture = std::make_unique<FieldPictureFrame>();
  // Without file bytes the bitmap's count follows the directory directly, at 940 within the part.
  EXPECT_TRUE(fieldPicture->SetBitmap(SmallDib()));  // a bitmap without file bytes
  frames.push_back(std::move(fieldPicture));

  auto emptyFile = std::make_unique<PictureFrame>();
  // Having a file of no length is a state of its own, and the directory's flag has to survive the
  // round trip without any bytes behind it.
  emptyFile->SetImportedFile({});  // flagged, zero bytes long
  frames.push_back(std::move(emptyFile));
  return frames;
}

TEST(KindPart, ReadingAndWritingAgainGivesTheSameBytes) {
  // Null when the variable is not set; the test then compares only and writes no files.
  const char* seeds = std::getenv("KARTELLO_WRITE_SEEDS");
  int n = 0;
  for (const auto& f : Busy()) {
    Bytes bytes = Stored(*f);
    // Stops here if the sizes disagree, before the bytes are read back or written out as a seed.
    ASSERT_EQ(static_cast<std::int32_t>(bytes.size()), f->StoredSize()) << f->kind();
    auto back = CreateFrame(f->kind());
    ASSERT_TRUE(back->ReadRecord(bytes)) << f->kind();
    EXPECT_EQ(FirstDifference(Stored(*back), bytes), -1) << f->kind();
    // KARTELLO_WRITE_SEEDS=folder keeps each as a seed of the frame record
    // fuzz target: the kind byte, then the stored form.
    if (seeds) {
      // The running number keeps names apart, since the list holds two plain picture frames of the
      // same kind.
      std::ofstream out(std::string(seeds) + "/kind-" + std::to_string(f->kind()) + "-" + std::to_string(n++),
                        std::ios::binary);
      // The fuzz target picks the kind from its first byte modulo 16 and takes all the rest as the
      // record.
      out.put(static_cast<char>(f->kind()));
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
  }
}

TEST(KindPart, ThePictureDataLiesWhereTheDirectorySays) {
  auto frames = Busy();
  // The cast is right only while the fifth frame of the list is a picture.
  auto* picture = static_cast<PictureFrame*>(frames[4].get());
  Bytes bytes = Stored(*picture);
  // Offsets in the directory count from the start of the picture part, not of the whole record, so
  // this is added to each of them to find the bytes.
  const std::size_t part = 124 + 12;  // after the base record and the polygon
  le::Reader dir(std::span<const std::uint8_t>(bytes).subspan(part + 844, 96));
  // The file has three values: flag, length and offset. The file bytes begin right behind the 940
  // bytes of record and directory, and the bitmap begins where they end.
  EXPECT_EQ(dir.I32(0), 1);
  EXPECT_EQ(dir.I32(4), 4);
  EXPECT_EQ(dir.I32(8), 940);
  EXPECT_EQ(dir.I32(12), 1);
  EXPECT_EQ(dir.I32(16), 944);
  EXPECT_EQ(std::string(bytes.begin() + part + 940, bytes.begin() + part + 944), "%!PS");
  // The bitmap's length is not read from the directory but from a four-byte count in front of its
  // bytes: 40 + 8 + 8 = 56.
  EXPECT_EQ(le::GetI32(&bytes[part + 944]), 56);
  // In numbers 136 + 944 + 4 + 56 = 1140; nothing may follow the bitmap.
  EXPECT_EQ(bytes.size(), part + 944 + 4 + 56);
  EXPECT_EQ(std::string(bytes.begin() + part + 44, bytes.begin() + part + 48), "FSPE");
  // Made from a pointer, the string ends at the first zero, so this also shows that each text is
  // closed within its field.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[part + 50])), "/home/anna/pictures/");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[part + 306])), "logo");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[part + 562])), ".eps");
  EXPECT_EQ(bytes[part + 816], 1);
  EXPECT_EQ(le::GetF32(&bytes[part + 32]), 50.0f);
  EXPECT_EQ(le::GetI16(&bytes[part + 40]), 270);
}

// Each case damages the stored form of one busy frame; every one must be
// refused without touching the frame that reads it.
TEST(KindPart, HostileKindPartsAreRefused) {
  auto frames = Busy();
  // Gives a fresh copy each time. The numbers passed in are places in the list made by Busy.
  auto storedOf = [&](std::size_t i) { return Stored(*frames[i]); };
  const Bytes barcode = storedOf(0), counter = storedOf(1), address = storedOf(2), picture = storedOf(4),
              bitmapOnly = storedOf(5);
  // The barcode frame has one link of 4 bytes before its part. The other two have no links, and
  // their own records follow the 356 bytes of the barcode part.
  const std::size_t barcodePart = 124 + 4, counterPart = 124 + 356, addressPart = 124 + 356;
  // In the full picture the bitmap starts 948 bytes into the part, after the directory, four file
  // bytes and the count. The frame with only a bitmap has neither polygon nor file bytes, so there
  // it is 124 + 944.
  const std::size_t picturePart = 124 + 12, dib = picturePart + 948, onlyDib = 124 + 944;
  // Takes the record by value, so each case damages its own copy and the good one stays whole for
  // the next.
  auto with = [](Bytes b, std::function<void(Bytes&)> change) {
    change(b);
    return b;
  };
  // Every ordered comparison with this value is false, so a range check that only asks for too
  // small or too large lets it through.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Apart from the damage named, a record is kept as consistent as it can be, so that one check
  // has to catch it. Five colours need 40 + 20 = 60 bytes where 56 are present. Three rows with an
  // image size of 12 agree with each other, but only two rows of data exist. A count of 57 is one
  // more than the bytes that follow, and 948 as the bitmap's place is four beyond the right one.
  struct Case {
    const char* what;
    int kind;
    Bytes bytes;
  } cases[] = {
      {"barcode one byte short", kBarcodeFrame, Bytes(barcode.begin(), barcode.end() - 1)},
      {"barcode one byte long", kBarcodeFrame, with(barcode, [](Bytes& b) { b.push_back(0); })},
      {"barcode without its part", kBarcodeFrame, Bytes(barcode.begin(), barcode.begin() + barcodePart)},
      {"counter without its counter record", kCounterFrame, Bytes(counter.begin(), counter.begin() + counterPart)},
      {"preamble without its zero", kCounterFrame,
       with(counter, [&](Bytes& b) { std::fill_n(&b[counterPart + 4], 256, 'a'); })},
      {"postamble without its zero", kCounterFrame,
       with(counter, [&](Bytes& b) { std::fill_n(&b[counterPart + 260], 256, 'a'); })},
      {"starting number not a number", kCounterFrame, with(counter, [&](Bytes& b) { le::PutF64(&b[counterPart + 516], nan); })},
      {"infinite increment", kCounterFrame,
       with(counter, [&](Bytes& b) { le::PutF64(&b[counterPart + 524], std::numeric_limits<double>::infinity()); })},
      {"negative printed count", kCounterFrame, with(counter, [&](Bytes& b) { le::PutF64(&b[counterPart + 548], -1); })},
      {"bar height not a number", kBarcodeFrame, with(barcode, [&](Bytes& b) { le::PutF64(&b[barcodePart + 256], nan); })},
      {"infinite width adjustment", kBarcodeFrame,
       with(barcode, [&](Bytes& b) { le::PutF64(&b[barcodePart + 348], std::numeric_limits<double>::infinity()); })},
      {"character gap 0", kBarcodeFrame, with(barcode, [&](Bytes& b) { le::PutF64(&b[barcodePart + 280], 0); })},
      {"character gap 6", kBarcodeFrame, with(barcode, [&](Bytes& b) { le::PutF64(&b[barcodePart + 280], 6); })},
      {"human-readable byte 2", kBarcodeFrame, with(barcode, [&](Bytes& b) { b[barcodePart + 298] = 2; })},
      {"bearers byte 255", kBarcodeFrame, with(barcode, [&](Bytes& b) { b[barcodePart + 303] = 255; })},
      {"ISBN prefix 3", kBarcodeFrame, with(barcode, [&](Bytes& b) { b[barcodePart + 305] = 3; })},
      {"counter's text size not a number", kCounterFrame, with(counter, [&](Bytes& b) { le::PutF64(&b[124 + 340], nan); })},
      {"unknown padding", kCounterFrame, with(counter, [&](Bytes& b) { le::PutI32(&b[counterPart + 536], 3); })},
      {"negative fixed length", kCounterFrame, with(counter, [&](Bytes& b) { le::PutI32(&b[counterPart + 540], -1); })},
      {"printed count not a number", kCounterFrame, with(counter, [&](Bytes& b) { le::PutF64(&b[counterPart + 548], nan); })},
      {"QuickAddress value 2", kQuickAddressFrame, with(address, [&](Bytes& b) { le::PutI32(&b[addressPart + 60], 2); })},
      {"QuickAddress one value short", kQuickAddressFrame, Bytes(address.begin(), address.end() - 4)},
      {"picture shorter than record and directory", kPictureFrame, Bytes(picture.begin(), picture.begin() + picturePart + 939)},
      {"picture part missing", kPictureFrame, Bytes(picture.begin(), picture.begin() + picturePart)},
      {"unknown picture type", kPictureFrame, with(picture, [&](Bytes& b) { b[picturePart] = 2; })},
      {"scale not a number", kPictureFrame, with(picture, [&](Bytes& b) { le::PutF32(&b[picturePart + 36], NAN); })},
      {"directory without its zero", kPictureFrame, with(picture, [&](Bytes& b) { std::fill_n(&b[picturePart + 50], 256, 'd'); })},
      {"extension without its zero", kPictureFrame, with(picture, [&](Bytes& b) { std::fill_n(&b[picturePart + 562], 254, 'e'); })},
      {"file flag 2", kPictureFrame, with(picture, [&](Bytes& b) { le::PutI32(&b[picturePart + 844], 2); })},
      {"file bytes past the payload", kPictureFrame, with(picture, [&](Bytes& b) { le::PutI32(&b[picturePart + 848], 0x7FFFFFF0); })},
      {"negative file length", kPictureFrame, with(picture, [&](Bytes& b) { le::PutI32(&b[picturePart + 848], -4); })},
      {"file bytes elsewhere", kPictureFrame, with(picture, [&](Bytes& b) { le::PutI32(&b[picturePart + 852], 0); })},
      {"bitmap elsewhere", kPictureFrame, with(picture, [&](Bytes& b) { le::PutI32(&b[picturePart + 860], 948); })},
      {"bitmap count past the payload", kPictureFrame, with(picture, [&](Bytes& b) { le::PutI32(&b[dib - 4], 57); })},
      {"negative bitmap count", kPictureFrame, with(picture, [&](Bytes& b) { le::PutI32(&b[dib - 4], -1); })},
      {"bitmap flagged, nothing there", kPictureFrame, Bytes(picture.begin(), picture.begin() + dib - 4)},
      {"bytes after the bitmap", kPictureFrame, with(picture, [](Bytes& b) { b.push_back(0); })},
      {"bytes after the directory", kPictureFrame, with(storedOf(6), [](Bytes& b) { b.push_back(0); })},
      {"header size 41", kPictureFrame, with(picture, [&](Bytes& b) { le::PutI32(&b[dib], 41); })},
      {"width 0", kPictureFrame, with(picture, [&](Bytes& b) { le::PutI32(&b[dib + 4], 0); })},
      {"negative height", kPictureFrame, with(picture, [&](Bytes& b) { le::PutI32(&b[dib + 8], -2); })},
      {"two planes", kPictureFrame, with(picture, [&](Bytes& b) { le::PutI16(&b[dib + 12], 2); })},
      {"3 bits per pixel", kPictureFrame, with(picture, [&](Bytes& b) { le::PutI16(&b[dib + 14], 3); })},
      {"compressed", kPictureFrame, with(picture, [&](Bytes& b) { le::PutI32(&b[dib + 16], 1); })},
      {"image size not height x stride", kPictureFrame, with(picture, [&](Bytes& b) { le::PutI32(&b[dib + 20], 6); })},
      {"257 colours at 8 bits", kPictureFrame, with(picture, [&](Bytes& b) { le::PutI32(&b[dib + 32], 257); })},
      {"colour table past the data", kPictureFrame, with(picture, [&](Bytes& b) { le::PutI32(&b[dib + 32], 5); })},
      {"rows past the data", kPictureFrame, with(picture, [&](Bytes& b) { le::PutI32(&b[dib + 8], 3); le::PutI32(&b[dib + 20], 12); })},
      {"size that overflows when multiplied", kFieldPictureFrame,
       with(bitmapOnly, [&](Bytes& b) {
         // A row of 2^31 - 1 pixels at 32 bits takes 2^33 - 4 bytes. Times the height that is 2^64
         // - 2^34 + 4, of which the low 32 bits are 4, so the image size set below agrees with a
         // product taken in 32 bits. Only a wider calculation, or a limit on the sides, shows that
         // the rows cannot be there.
         le::PutI32(&b[onlyDib + 4], 0x7FFFFFFF);
         le::PutI32(&b[onlyDib + 8], 0x7FFFFFFF);
         le::PutI16(&b[onlyDib + 14], 32);
         le::PutI32(&b[onlyDib + 20], 4);  // what 2^31 x 2^33 wraps to in 32 bits
       })},
  };
  for (const auto& c : cases) {
    auto f = CreateFrame(c.kind);
    // Moves the frame off its defaults, so that falling back to a fresh state would count as a
    // change too.
    f->MoveBy(5, 5);
    Bytes before = Stored(*f);
    Bytes exact(c.bytes);  // exactly sized, so a read past it is caught
    EXPECT_FALSE(f->ReadRecord(exact)) << c.what;
    // Compares the whole stored form, so a base record taken over before the kind part was refused
    // would show as well.
    EXPECT_EQ(FirstDifference(Stored(*f), before), -1) << c.what;
  }
}

TEST(KindPart, DuplicatesCarryTheirOwnKindPart) {
  auto frames = Busy();
  for (const auto& source : frames) {
    auto copy = CreateFrame(source->kind());
    // The copy gets its own number before the contents arrive, and must still have it afterwards.
    copy->SetFrameId(77);
    source->DuplicateInto(*copy);
    Bytes expected = Stored(*source), got = Stored(*copy);
    // The frame number is at offset 68 and is the one value expected to differ. Links, polygon and
    // kind part have to match the source byte for byte.
    le::PutU16(&expected[68], 77);
    EXPECT_EQ(FirstDifference(got, expected), -1) << source->kind();
  }
  // Changing the copy leaves the source alone.
  auto copy = std::make_unique<PictureFrame>();
  frames[4]->DuplicateInto(*copy);
  copy->ClearBitmap();
  // Would fail if the two frames shared one bitmap, since the copy's has just been cleared.
  EXPECT_FALSE(static_cast<PictureFrame*>(frames[4].get())->bitmap().empty());
}

TEST(KindPart, UndoExchangesAPicturesPlacementButNotThePicture) {
  PictureFrame p;
  PictureRecord before = p.picture();
  before.name = "logo";
  p.SetPicture(before);
  // The starting picture must be in place before this call, because the values undo goes back to
  // are those held here. The change itself lies between BeginChange and EndChange.
  p.BeginChange();
  PictureRecord after = before;
  after.scaleX = 250;
  after.offsetY = -7;
  after.angle = 90;
  after.scaleWithBox = 0;
  after.printout = 0;
  after.name = "photo";  // the picture itself changes with its import, not here
  p.SetPicture(after);
  p.EndChange();
  p.SwapUndoCopy();  // undo
  // Scale, offset, angle, scaling with the box and printout return to their old values, while the
  // new name stays.
  PictureRecord expected = before;
  expected.name = "photo";
  EXPECT_EQ(p.picture(), expected);
  // Undo and redo are the same call: it exchanges current and saved values, so a second exchange
  // restores the first state.
  p.SwapUndoCopy();  // redo
  EXPECT_EQ(p.picture(), after);
}

TEST(PackedDib, TwentyFourBitPicturesGoBottomUpInBlueGreenRed) {
  // 2 x 2: top row red, green; bottom row blue, white.
  const std::uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  // The input has its rows from the top down, three bytes a pixel in red, green, blue, with no
  // padding between rows.
  Bytes dib = PackDib24(2, 2, rgb);
  ASSERT_EQ(dib.size(), 40u + 2 * 8);
  le::Reader r(dib);
  EXPECT_EQ(r.I32(0), 40);
  EXPECT_EQ(r.I32(4), 2);
  EXPECT_EQ(r.I32(8), 2);
  EXPECT_EQ(r.U16(12), 1);
  EXPECT_EQ(r.U16(14), 24);
  EXPECT_EQ(r.I32(16), 0);
  EXPECT_EQ(r.I32(20), 16);  // 2 rows of 6 bytes padded to 8
  EXPECT_EQ(r.I32(32), 0);
  const Bytes rows(dib.begin() + 40, dib.end());
  // Blue and white, the lower row, come first, each pixel with its bytes reversed: blue 0, 0, 255
  // becomes 255, 0, 0. Each row of 6 bytes ends in two zeros to fill 8.
  EXPECT_EQ(rows, (Bytes{255, 0, 0, 255, 255, 255, 0, 0, /**/ 0, 0, 255, 0, 255, 0, 0, 0}));
  DibInfo info;
  // The details are looked at only after the check has accepted the picture. Two pixels of 24 bits
  // are 48 bits, rounded up to 64, hence the row length of 8.
  ASSERT_TRUE(CheckPackedDib(dib, &info));
  EXPECT_EQ(info.stride, 8u);
  // Nine of the twelve bytes needed. Failure is reported as an empty result, as it is for a width
  // of 0.
  EXPECT_TRUE(PackDib24(2, 2, std::span(rgb, 9)).empty());  // too few pixels
  EXPECT_TRUE(PackDib24(0, 2, {}).empty());
}

}  // namespace
}  // namespace kartello
