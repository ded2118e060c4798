/*
 * Checks how frames are stored and how they move, turn, link and copy, using frames made by kind
 * through CreateFrame. A stored frame is a 124-byte base record followed by the runaround polygon,
 * the link list and the part that belongs to its kind, with the two variable lengths kept in the
 * base record. The storing tests write a frame, read the bytes into a second one of the same kind
 * and write that again, so a value lost either way shows. The geometry tests work in whole units
 * with y growing downwards. Each test builds its own frames and shares no state with the others.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/LittleEndian.h"
#include "objects/FrameObject.h"
#include "platform/testing/RecordingMessages.h"

namespace kartello {
namespace {

std::vector<std::uint8_t> Stored(const FrameObject& f) {
  std::vector<std::uint8_t> out;
  f.WriteRecord(out);
  return out;
}

TEST(FrameRecord, ABareRectangleStoresItsDefaultsIn124Bytes) {
  auto f = CreateFrame(kRectangleFrame);
  auto bytes = Stored(*f);
  ASSERT_EQ(bytes.size(), 124u);
  EXPECT_EQ(f->StoredSize(), 124);
  // The offsets are typed in as numbers, so a field that moves in the stored form fails here even
  // if reading and writing still agree with each other.
  le::Reader r(bytes);
  EXPECT_EQ(r.I16(20), 2);    // line width
  EXPECT_EQ(r.I16(22), 1);    // line style
  EXPECT_EQ(r.U8(24), 255);   // all sides
  EXPECT_EQ(r.U8(28), 15);    // line colour black
  EXPECT_EQ(r.U8(29), 100);   // line shade
  EXPECT_EQ(r.U8(35), 1);     // visible
  EXPECT_EQ(r.U8(37), 1);     // printable
  EXPECT_EQ(r.I16(44), -1111);
  EXPECT_EQ(r.I16(50), -1111);
  EXPECT_EQ(r.U8(82), 8);     // handles
  EXPECT_EQ(r.U8(87), 1);     // runaround type
  EXPECT_EQ(r.I16(90), 3);    // runaround margin
  EXPECT_EQ(r.I16(94), -1);   // story index
  // The byte lengths of the link list at 96 and of the polygon at 108 are both zero, which is why
  // the record ends at 124.
  EXPECT_EQ(r.I32(96), 0);
  EXPECT_EQ(r.I32(108), 0);
  for (int i = 60; i < 68; ++i) EXPECT_EQ(bytes[i], 0) << i;
  for (int i = 114; i < 124; ++i) EXPECT_EQ(bytes[i], 0) << i;
}

TEST(FrameRecord, VariableBlocksAndKindPartsSurviveARoundTrip) {
  // This kind has the longest part of those tested in this file: 356 bytes shared with the barcode
  // plus 560 of its own, the 916 in the size below.
  auto f = CreateFrame(kCounterFrame);
  FrameBox box;
  box.x = -40;
  box.y = 700;
  box.width = 144;
  box.height = -72;
  box.angle = 30.5f;
  box.sides = 0x0A;
  f->SetBox(box);
  f->AppendLink(17);
  f->AppendLink(-3);
  // A polygon is a four-byte head that starts with the point count, then eight bytes per point, x
  // before y. This one holds the single point (10, 20).
  f->runaroundPolygon = {1, 0, 0, 0, 10, 0, 0, 0, 20, 0, 0, 0};
  f->SetOwner(1234, 2);
  f->SetPageManagerValues(7, 3);
  f->dialogUnits = 0xF3;  // only the low four bits are stored
  auto bytes = Stored(*f);
  // 124 + 12 for one point + 8 for two links + 916 makes 1060 bytes.
  ASSERT_EQ(bytes.size(), 124u + 12 + 8 + 916);
  EXPECT_EQ(le::GetI32(&bytes[96]), 8);
  EXPECT_EQ(le::GetI32(&bytes[108]), 12);
  // The polygon comes before the links, so the second link is at 124 + 12 + 4 = 140.
  EXPECT_EQ(le::GetI32(&bytes[124 + 12 + 4]), -3);

  auto back = CreateFrame(kCounterFrame);
  ASSERT_TRUE(back->ReadRecord(bytes));
  // Filling a frame from its record does not count as a change to it.
  EXPECT_FALSE(back->modified());
  EXPECT_EQ(back->box(), box);
  EXPECT_EQ(back->linkList(), (std::vector<std::int32_t>{17, -3}));
  // The last link in the list is the outermost group.
  EXPECT_EQ(back->TopLevelGroup(), -3);
  EXPECT_EQ(back->ownerIndex(), 1234);
  EXPECT_EQ(back->locationKind(), 2);
  EXPECT_EQ(back->pageZIndex(), 3);
  EXPECT_EQ(back->dialogUnits, 3);
  // Comparing all the bytes also covers stored fields that have no check of their own above.
  EXPECT_EQ(Stored(*back), bytes);

  // Reserved bytes of a kind part are kept byte for byte.
  bytes.back() = 0x5A;
  auto raw = CreateFrame(kCounterFrame);
  ASSERT_TRUE(raw->ReadRecord(bytes));
  EXPECT_EQ(Stored(*raw), bytes);
}

TEST(FrameRecord, MalformedRecordsAreRefusedAndLeaveTheFrameAlone) {
  auto good = Stored(*CreateFrame(kEllipseFrame));
  // Changes the two stored lengths and the real size of the record independently, so a case can
  // claim more than is there. Every call works on its own copy of the good record.
  auto withLengths = [&](std::int32_t links, std::int32_t polygon, std::size_t extra) {
    auto b = good;
    le::PutI32(&b[96], links);
    le::PutI32(&b[108], polygon);
    b.resize(b.size() + extra, 0);
    return b;
  };
  // Six bytes of links with six bytes present fit the record, and only the remainder of the
  // division by four gives them away. Two lengths of 0x7FFFFFFC add up to -8 in signed 32 bits;
  // with the 124 bytes of the base that is 116, which a check on the sum alone would accept.
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"short", std::vector<std::uint8_t>(good.begin(), good.begin() + 100)},
      {"negative link length", withLengths(-4, 0, 0)},
      {"negative polygon length", withLengths(0, -12, 0)},
      {"links beyond the record", withLengths(8, 0, 4)},
      {"polygon beyond the record", withLengths(0, 12, 8)},
      {"huge lengths that wrap when added", withLengths(0x7FFFFFFC, 0x7FFFFFFC, 0)},
      {"link list not whole values", withLengths(6, 0, 6)},
  };
  for (const auto& c : cases) {
    auto f = CreateFrame(kEllipseFrame);
    // The record holds x = 0, so a frame still at 5 after the refusal was neither reset nor partly
    // filled.
    f->MoveBy(5, 5);
    EXPECT_FALSE(f->ReadRecord(c.bytes)) << c.what;
    EXPECT_EQ(f->box().x, 5) << c.what;
  }
}

TEST(FrameFactory, KnownKindsGetTheirDefaultsAndUnknownKindsNothing) {
  for (int kind : {8, 10, 16, -1, 255}) EXPECT_EQ(CreateFrame(kind), nullptr) << kind;
  // The stored size adds up by layers: a counter is 124 + 356 + 560 = 1040, and a plain, line,
  // text or group frame has no part beyond the base.
  struct Case {
    int kind;
    int handles, lineWidth, textInset, asBarcode, resizable, storedSize;
  } cases[] = {
      {kPlainFrame, 8, 2, 0, 0, 1, 124},
      {kLineFrame, 2, 1, 0, 0, 1, 124},
      {kTextFrame, 8, 0, 3, 0, 1, 124},
      {kGroupFrame, 0, 2, 0, 0, 1, 124},
      {kBarcodeFrame, 4, 0, 0, 1, 0, 124 + 356},
      {kCounterFrame, 4, 0, 0, 0, 0, 124 + 356 + 560},
      // A QuickAddress block keeps the barcode's flag: its "Print Barcode." mirrors it.
      {kQuickAddressFrame, 4, 0, 0, 1, 0, 124 + 356 + 92},
      {kFieldFrame, 4, 0, 0, 0, 0, 124 + 356},
  };
  for (const auto& c : cases) {
    auto f = CreateFrame(c.kind);
    // Stops before a null frame would be used in the checks below.
    ASSERT_TRUE(f) << c.kind;
    EXPECT_EQ(f->kind(), c.kind);
    EXPECT_EQ(f->handleCount, c.handles) << c.kind;
    EXPECT_EQ(f->box().lineWidth, c.lineWidth) << c.kind;
    EXPECT_EQ(f->textInset, c.textInset) << c.kind;
    EXPECT_EQ(f->asBarcode, c.asBarcode) << c.kind;
    EXPECT_EQ(f->resizable, c.resizable) << c.kind;
    EXPECT_EQ(f->StoredSize(), c.storedSize) << c.kind;
  }
  EXPECT_EQ(CreateFrame(kGroupFrame)->displayPosition(), 1);
  EXPECT_EQ(CreateFrame(kFieldPictureFrame)->recordField, 13);
  EXPECT_EQ(CreateFrame(kBarcodeFrame)->fontSize, 12);
}

TEST(FrameGeometry, CornersAndBoundsOfRotatedBoxes) {
  FrameBox box;
  box.x = 100;
  box.y = 100;
  box.width = 40;
  box.height = 20;
  EXPECT_EQ(box.Bounds(), (Rect{100, 100, 140, 120}));
  box.angle = 90;  // counter-clockwise with y down: the width edge goes up
  Point p[4];
  box.Corners(p);
  // The cosine of 90 degrees is not exactly zero in floating point, hence the tolerance. The width
  // edge (40, 0) turns to (0, -40) and ends at (100, 60); the height edge (0, 20) turns to (20, 0)
  // and ends at (120, 100). The whole-number bounds below must come out exact all the same.
  EXPECT_NEAR(p[1].x, 100, 1e-9);
  EXPECT_NEAR(p[1].y, 60, 1e-9);
  EXPECT_NEAR(p[3].x, 120, 1e-9);
  EXPECT_EQ(box.Bounds(), (Rect{100, 60, 120, 100}));
  box.angle = 0;
  box.width = -30;  // a line drawn leftwards
  // A negative width is kept in the box, but the bounds are put in order: 100 - 30 becomes the
  // left side.
  EXPECT_EQ(box.Bounds(), (Rect{70, 100, 100, 120}));
}

TEST(FrameGeometry, FarOutBoxesSaturateInsteadOfOverflowing) {
  FrameBox box;
  box.x = INT32_MAX - 5;
  box.y = INT32_MIN + 5;
  box.width = 100;
  box.height = -100;
  // The right side would be 95 past the largest value and the top 95 below the smallest, so each
  // stops at its limit; wrapped around, they would land at the opposite end.
  EXPECT_EQ(box.Bounds(), (Rect{INT32_MAX - 5, INT32_MIN, INT32_MAX, INT32_MIN + 5}));
  box.angle = 45;
  Rect turned = box.Bounds();
  EXPECT_EQ(turned.right, INT32_MAX);
  EXPECT_EQ(turned.top, INT32_MIN);
  auto f = CreateFrame(kRectangleFrame);
  f->SetBox(box);
  f->ShiftOrigin(100, -100);
  EXPECT_EQ(f->box().x, INT32_MAX);
  EXPECT_EQ(f->box().y, INT32_MIN);
}

TEST(FrameLinks, ListOperations) {
  auto f = CreateFrame(kRectangleFrame);
  // An empty list answers 0, so 0 cannot serve as a real link.
  EXPECT_EQ(f->LinkAt(0), 0);
  f->AppendLink(5);
  f->AppendLink(9);
  f->AppendLink(5);
  EXPECT_EQ(f->LinkAt(1), 9);
  // An index outside the list, such as -1 or 10 with three entries, gives an end entry and not 0.
  EXPECT_EQ(f->LinkAt(-1), 5);
  EXPECT_EQ(f->LinkAt(10), 5);
  // Replaces every occurrence, here the first and the third entry.
  f->ReplaceLink(5, 6);
  EXPECT_EQ(f->linkList(), (std::vector<std::int32_t>{6, 9, 6}));
  // Replacing by 0 removes the entries, so {6, 9, 6} shrinks to {9}.
  f->ReplaceLink(6, 0);
  EXPECT_EQ(f->linkList(), (std::vector<std::int32_t>{9}));
  f->RemoveLastLink();
  EXPECT_FALSE(f->InGroup());
  // The lock holds against MoveBy but not against ShiftOrigin, which moves locked frames too.
  f->locked = 1;
  f->MoveBy(10, 10);
  EXPECT_EQ(f->box().x, 0);
  f->ShiftOrigin(10, 10);
  EXPECT_EQ(f->box().x, 10);
}

TEST(FrameGeometry, RotationKeepsWholeDegreesAndSparesLockedFrames) {
  auto f = CreateFrame(kRectangleFrame);
  // The first argument picks the value: 0 is x, 1 is y, 2 is the width and 4 is the angle.
  f->SetBoxValue(0, 10);
  f->SetBoxValue(1, 0);
  f->RotateAbout(0, 0, 90);  // counter-clockwise on a y-down page: (10, 0) goes up
  EXPECT_EQ(f->box().x, 0);
  EXPECT_EQ(f->box().y, -10);
  EXPECT_EQ(f->box().angle, 90.0f);
  f->RotateAbout(0, 0, 280.7);
  EXPECT_EQ(f->box().angle, 10.0f);  // 370.7 -> whole degrees, remainder of 360
  f->RotateAbout(0, 0, -30);
  EXPECT_EQ(f->box().angle, -20.0f);  // a negative result stays negative
  f->locked = 1;
  f->RotateAbout(0, 0, 45);
  EXPECT_EQ(f->box().angle, -20.0f);
  auto fixed = CreateFrame(kRectangleFrame);
  // A frame that may not be rotated refuses an angle both from RotateAbout and from SetBoxValue.
  fixed->rotatable = 0;
  fixed->RotateAbout(0, 0, 45);
  EXPECT_EQ(fixed->box().angle, 0.0f);
  fixed->SetBoxValue(4, 30);
  EXPECT_EQ(fixed->box().angle, 0.0f);
  f->locked = 0;
  // SetBoxValue reduces the angle in the same way: 400 leaves 40.
  f->SetBoxValue(4, 400);
  EXPECT_EQ(f->box().angle, 40.0f);
  f->SetBoxValue(2, 1e9);  // clamped to the 16-bit field
  EXPECT_EQ(f->box().width, 32767);
}

TEST(FrameGeometry, InnerRectangle) {
  auto f = CreateFrame(kRectangleFrame);
  EXPECT_EQ(f->InnerRect({0, 0, 100, 50}, 0), (Rect{0, 0, 100, 50}));  // no line: the box itself
  EXPECT_EQ(f->InnerRect({0, 0, 100, 50}, 4), (Rect{4, 4, 96, 46}));
  // Half of 3 is 1 in whole numbers, and that smaller inset then applies to all four sides, not
  // only across the width.
  EXPECT_EQ(f->InnerRect({0, 0, 3, 50}, 20), (Rect{1, 1, 2, 49}));  // never past half the size
  FrameBox box = f->box();
  box.sides = 8 | 1;  // top and left only
  f->SetBox(box);
  // Sides without a line are not inset, so right and bottom stay at 100 and 50.
  EXPECT_EQ(f->InnerRect({0, 0, 100, 50}, 4), (Rect{4, 4, 100, 50}));
}

TEST(FrameGeometry, ARunaroundPolygonWithAWrongCountIsRepairedWhenMoved) {
  // Catches the messages and beeps that the move sets off, so it has to exist before the move.
  testing::RecordingMessages messages;
  auto f = CreateFrame(kRectangleFrame);
  f->runaroundPolygon.assign(4 + 2 * 8, 0);
  // Two points take 4 + 2 x 8 = 20 bytes, while five would take 4 + 5 x 8 = 44. These are the size
  // and summ in the message, next to the count held and the count claimed.
  le::PutI16(f->runaroundPolygon.data(), 5);  // says 5 points, holds 2
  le::PutI32(&f->runaroundPolygon[4], 10);
  le::PutI32(&f->runaroundPolygon[12 + 4], 20);
  f->MoveOwnedData(3, -2);
  EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"n=2, num=5, size=20, summ=44   "}));
  EXPECT_EQ(messages.beeps.size(), 1u);
  EXPECT_EQ(le::GetI16(f->runaroundPolygon.data()), 2);
  EXPECT_EQ(le::GetI32(&f->runaroundPolygon[4]), 13);
  // The y of the second point: 20 - 2. The points are moved in the same call that repairs the
  // count.
  EXPECT_EQ(le::GetI32(&f->runaroundPolygon[12 + 4]), 18);
  EXPECT_EQ(f->dragOffsetX, 3);
  messages.Clear();
  f->MoveOwnedData(1, 1);  // consistent now: nothing said
  EXPECT_TRUE(messages.shown.empty());
}

TEST(FrameGeometry, DuplicatesCopyAttributesAndBlocksButNotIdentity) {
  auto source = CreateFrame(kBarcodeFrame);
  source->fillColor = 4;
  source->AppendLink(9);
  source->runaroundPolygon = {0, 0, 0, 0};
  source->SetBoxValue(2, 77);
  auto copy = CreateFrame(kBarcodeFrame);
  // Number and owner are set before the copy is made, to show that DuplicateInto leaves them in
  // place.
  copy->SetFrameId(42);
  copy->SetOwner(3, 0);
  source->DuplicateInto(*copy);
  EXPECT_EQ(copy->frameId(), 42);
  EXPECT_EQ(copy->ownerIndex(), 3);
  EXPECT_EQ(copy->fillColor, 4);
  EXPECT_EQ(copy->box().width, 77);
  EXPECT_EQ(copy->linkList(), source->linkList());
  EXPECT_EQ(copy->StoredSize(), source->StoredSize());
  auto other = CreateFrame(kEllipseFrame);  // another kind keeps its own (empty) kind part
  source->DuplicateInto(*other);
  EXPECT_EQ(other->fillColor, 4);
  // One link and the polygon's four-byte head come across; the barcode's 356 bytes do not.
  EXPECT_EQ(other->StoredSize(), 124 + 4 + 4);
}

}  // namespace
}  // namespace kartello
