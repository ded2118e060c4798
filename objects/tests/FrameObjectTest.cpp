#include <gtest/gtest.h>

#include <cmath>

#include "engine/LittleEndian.h"
#include "objects/FrameObject.h"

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
  EXPECT_EQ(r.I32(96), 0);
  EXPECT_EQ(r.I32(108), 0);
  for (int i = 60; i < 68; ++i) EXPECT_EQ(bytes[i], 0) << i;
  for (int i = 114; i < 124; ++i) EXPECT_EQ(bytes[i], 0) << i;
}

TEST(FrameRecord, VariableBlocksAndKindPartsSurviveARoundTrip) {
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
  f->runaroundPolygon = {1, 0, 0, 0, 10, 0, 0, 0, 20, 0, 0, 0};
  f->SetOwner(1234, 2);
  f->SetPageManagerValues(7, 3);
  f->dialogUnits = 0xF3;  // only the low four bits are stored
  auto bytes = Stored(*f);
  ASSERT_EQ(bytes.size(), 124u + 12 + 8 + 916);
  EXPECT_EQ(le::GetI32(&bytes[96]), 8);
  EXPECT_EQ(le::GetI32(&bytes[108]), 12);
  EXPECT_EQ(le::GetI32(&bytes[124 + 12 + 4]), -3);

  auto back = CreateFrame(kCounterFrame);
  ASSERT_TRUE(back->ReadRecord(bytes));
  EXPECT_FALSE(back->modified());
  EXPECT_EQ(back->box(), box);
  EXPECT_EQ(back->linkList(), (std::vector<std::int32_t>{17, -3}));
  EXPECT_EQ(back->TopLevelGroup(), -3);
  EXPECT_EQ(back->ownerIndex(), 1234);
  EXPECT_EQ(back->locationKind(), 2);
  EXPECT_EQ(back->pageZIndex(), 3);
  EXPECT_EQ(back->dialogUnits, 3);
  EXPECT_EQ(Stored(*back), bytes);

  // A kind part this program does not interpret yet is kept byte for byte.
  bytes.back() = 0x5A;
  auto raw = CreateFrame(kCounterFrame);
  ASSERT_TRUE(raw->ReadRecord(bytes));
  EXPECT_EQ(Stored(*raw), bytes);
}

TEST(FrameRecord, MalformedRecordsAreRefusedAndLeaveTheFrameAlone) {
  auto good = Stored(*CreateFrame(kEllipseFrame));
  auto withLengths = [&](std::int32_t links, std::int32_t polygon, std::size_t extra) {
    auto b = good;
    le::PutI32(&b[96], links);
    le::PutI32(&b[108], polygon);
    b.resize(b.size() + extra, 0);
    return b;
  };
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
    f->MoveBy(5, 5);
    EXPECT_FALSE(f->ReadRecord(c.bytes)) << c.what;
    EXPECT_EQ(f->box().x, 5) << c.what;
  }
}

TEST(FrameFactory, KnownKindsGetTheirDefaultsAndUnknownKindsNothing) {
  for (int kind : {8, 10, 16, -1, 255}) EXPECT_EQ(CreateFrame(kind), nullptr) << kind;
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
      {kQuickAddressFrame, 4, 0, 0, 0, 0, 124 + 356 + 92},
      {kFieldFrame, 4, 0, 0, 0, 0, 124 + 356},
  };
  for (const auto& c : cases) {
    auto f = CreateFrame(c.kind);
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
  EXPECT_NEAR(p[1].x, 100, 1e-9);
  EXPECT_NEAR(p[1].y, 60, 1e-9);
  EXPECT_NEAR(p[3].x, 120, 1e-9);
  EXPECT_EQ(box.Bounds(), (Rect{100, 60, 120, 100}));
  box.angle = 0;
  box.width = -30;  // a line drawn leftwards
  EXPECT_EQ(box.Bounds(), (Rect{70, 100, 100, 120}));
}

TEST(FrameLinks, ListOperations) {
  auto f = CreateFrame(kRectangleFrame);
  EXPECT_EQ(f->LinkAt(0), 0);
  f->AppendLink(5);
  f->AppendLink(9);
  f->AppendLink(5);
  EXPECT_EQ(f->LinkAt(1), 9);
  EXPECT_EQ(f->LinkAt(-1), 5);
  EXPECT_EQ(f->LinkAt(10), 5);
  f->ReplaceLink(5, 6);
  EXPECT_EQ(f->linkList(), (std::vector<std::int32_t>{6, 9, 6}));
  f->ReplaceLink(6, 0);
  EXPECT_EQ(f->linkList(), (std::vector<std::int32_t>{9}));
  f->RemoveLastLink();
  EXPECT_FALSE(f->InGroup());
  f->locked = 1;
  f->MoveBy(10, 10);
  EXPECT_EQ(f->box().x, 0);
  f->ShiftOrigin(10, 10);
  EXPECT_EQ(f->box().x, 10);
}

}  // namespace
}  // namespace kartello
