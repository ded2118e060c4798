/*
 * Checks what changing the label type does to an existing document: page geometry, canvas, units
 * and nonprinting margins are derived again, while pages, frames and the displayed page number
 * stay. The margins come from comparing the sheet's label area with the printer's printable area,
 * so the tests supply different printer geometries.
 */
#include <gtest/gtest.h>

#include "labeldoc/ApplyLabelType.h"
#include "labeldoc/testing/PlaceFrame.h"
#include "platform/testing/RecordingMessages.h"
#include "platform/testing/TempFolder.h"
#include "printing/testing/SampleStocks.h"

namespace kartello {
namespace {

// A printer that reaches the paper's edges, so that no label can lie outside the printable area.
PrinterGeometry FullPage() {
  PrinterGeometry g;
  g.paperWidth = g.printableWidth = 612;
  g.paperHeight = g.printableHeight = 792;
  return g;
}

class LabelSetup : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(doc.NewDocument(testing::Avery5160("Avery 5160"), dir.path()), 0); }

  testing::TempFolder dir;
  testing::RecordingMessages messages;
  CLabelsDoc doc;
};

TEST_F(LabelSetup, ANewTypeRelaysTheDocumentOutOnTheSamePage) {
  doc.InsertPages(CLabelsDoc::InsertWhere::End, 0, 2);
  doc.GoToPage(2);
  FrameObject* f = testing::PlaceFrame(doc, kRectangleFrame, 10, 10, 20, 10);
  const std::uint16_t id = f->frameId();
  doc.layout().facingPages = 1;
  // Inserting pages and placing a frame may have marked the document; clearing this lets the last
  // check prove that the type change marks it.
  doc.SetModified(false);

  LabelType badge = testing::OneLabelSheet("Badge", 1.44, 2.0);
  // The unit affects what is displayed, not the size: 1.44 * 72 still gives 103.68 points.
  badge.units = kUnitCentimeters;
  ChangeLabelType(doc, badge, DefaultPrinterGeometry());

  const DocLayout& d = doc.layout();
  EXPECT_EQ(d.pageWidth, 103);  // 103.68 points, truncated
  EXPECT_EQ(d.pageHeight, 144);
  EXPECT_EQ(d.facingPages, 0);
  EXPECT_EQ(d.canvasWidth, 309);  // page plus 100 % on each side
  EXPECT_EQ(doc.GetBoundPG(0), (Rect{103, 144, 206, 288}));
  EXPECT_EQ(std::string(d.labelName.data()), "Badge");
  EXPECT_EQ(d.columns, 1);
  EXPECT_EQ(d.leftMargin, 36);
  EXPECT_EQ(d.measureUnit, kUnitCentimeters);
  EXPECT_EQ(doc.prefs()[DocPrefs::kHorizontalUnit], kUnitCentimeters);
  EXPECT_EQ(doc.labelType(), badge);
  EXPECT_EQ(doc.CurrentPageNumber(), 2);
  EXPECT_EQ(doc.currPage().displayList.count(), 1);
  EXPECT_EQ(doc.currPage().displayList.frames()[0]->frameId(), id);
  // Half an inch from the corner: the no-printer paper cuts nothing off.
  EXPECT_EQ(d.margins[0], 0);
  EXPECT_EQ(d.margins[1], 0);
  EXPECT_TRUE(doc.modified());
}

TEST_F(LabelSetup, TheNonprintingMarginsFollowThePrinter) {
  ChangeLabelType(doc, testing::Avery5160("Again"), DefaultPrinterGeometry());
  EXPECT_EQ(doc.layout().margins[0], 17);  // 31 - 13.5 points
  // The right edge is 13.5 + 3 * 189 + 2 * 9 = 598.5, truncated to 598. The left margin is 17.5,
  // truncated to 17.
  EXPECT_EQ(doc.layout().margins[2], 15);  // the third column ends at 598, 15 beyond 583
  ChangeLabelType(doc, testing::Avery5160("Again"), FullPage());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(doc.layout().margins[i], 0) << i;
}

}  // namespace
}  // namespace kartello
