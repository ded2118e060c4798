/*
 * Drives a label document through its public calls and checks pages, displayed frames, text
 * chains, groups and the byte layout of its records. The fixture tests start from a one-page
 * document in a temporary folder, with message boxes recorded instead of shown. A typical test
 * places frames, then leaves or changes the page, which writes the display back to the page list
 * and frame table and frees the page's frames. Frame pointers therefore do not survive navigation,
 * so the tests note the 16-bit ids first and look entries up by id afterwards. Positions passed in
 * are relative to the page, while stored boxes use canvas coordinates.
 */
#include <gtest/gtest.h>

#include "engine/LittleEndian.h"
#include "labeldoc/CLabelsDoc.h"
#include "labeldoc/testing/PlaceFrame.h"
#include "platform/testing/RecordingMessages.h"
#include "platform/testing/TempFolder.h"
#include "printing/testing/SampleStocks.h"

namespace kartello {
namespace {

using testing::RecordingMessages;
using testing::TempFolder;

class Document : public ::testing::Test {
 protected:
  // A fatal failure here makes the framework skip the test body, so the tests can rely on page 1
  // being displayed.
  void SetUp() override { ASSERT_EQ(doc.NewDocument(testing::Avery5160("Avery 5160"), dir.path()), 0); }

  // A rectangle at page-relative (x, y) on the displayed first slot.
  FrameObject* Rectangle(int x, int y, int w = 20, int h = 10) {
    // Gives null once the view is full, which the frame limit test relies on; other tests stay far
    // below that number.
    return testing::PlaceFrame(doc, kRectangleFrame, x, y, w, h);
  }
  FrameEntry& Entry(const FrameObject* f) { return doc.frames().at(doc.frames().FindByData(f)); }
  // The id stays valid while a frame is unloaded, whereas the entry's data pointer is null then.
  // Use this after a page change instead of a kept FrameObject pointer.
  FrameEntry& EntryOf(std::uint16_t id) { return doc.frames().at(doc.frames().FindById(id)); }
  // Ids of the display list, back to front.
  std::vector<int> Shown() {
    std::vector<int> ids;
    for (FrameObject* f : doc.currPage().displayList.frames()) ids.push_back(f->frameId());
    return ids;
  }

  // Members are destroyed in reverse order: the document goes first, while the message recorder
  // and the folder it was created in still exist.
  TempFolder dir;
  RecordingMessages messages;
  CLabelsDoc doc;
};

TEST_F(Document, ANewDocumentTakesItsGeometryFromTheLabelType) {
  const DocLayout& d = doc.layout();
  EXPECT_EQ(d.pageWidth, 189);
  EXPECT_EQ(d.pageHeight, 72);
  EXPECT_EQ(d.canvasWidth, 567);  // page plus 100 % on each side
  EXPECT_EQ(d.canvasHeight, 216);
  // The origin is the page's top left corner on the canvas, one page width across and one page
  // height down. Slot 0 therefore spans 189 to 189 + 189 = 378 and 72 to 72 + 72 = 144.
  EXPECT_EQ(d.originX, 189);
  EXPECT_EQ(d.originY, 72);
  EXPECT_EQ(doc.GetBoundPG(0), (Rect{189, 72, 378, 144}));
  EXPECT_EQ(d.columns, 3);
  EXPECT_EQ(d.rows, 10);
  EXPECT_EQ(d.horizontalGap, 9);
  EXPECT_EQ(d.leftMargin, 13);  // 13.5 points, truncated
  EXPECT_EQ(d.topMargin, 36);
  EXPECT_EQ(std::string(d.labelName.data()), "Avery 5160");
  EXPECT_EQ(d.measureUnit, 1);
  EXPECT_EQ(doc.prefs()[DocPrefs::kHorizontalUnit], 1);
  EXPECT_EQ(doc.prefs()[DocPrefs::kVerticalUnit], 1);
  EXPECT_EQ(doc.PageCount(), 1);
  EXPECT_EQ(doc.CurrentPageNumber(), 1);
  EXPECT_EQ(doc.pages()[0].pageId, 1);
  EXPECT_EQ(doc.state(), CLabelsDoc::kCreated);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Document, ALabelTypeADocumentCannotHoldIsRefused) {
  CLabelsDoc other;
  LabelType huge = testing::Avery5160("Avery 5160");
  // The layout record keeps the page width in 16 bits, so a width of this size has to be refused
  // before any page is made.
  huge.width = 1e9;
  EXPECT_NE(other.NewDocument(huge, dir.path()), 0);
  EXPECT_EQ(other.PageCount(), 0);
}

// The position argument is a page number, not an id. The id order grows from 1 to 1 2 3, then 4 1
// 2 3; page number 3 is now id 2, so id 5 goes before it, giving 4 1 5 2 3. Page number 5 is id 3,
// and id 6 follows it.
TEST_F(Document, PagesAreInsertedWhereAskedAndRenumbered) {
  doc.InsertPages(CLabelsDoc::InsertWhere::End, 0, 2);       // ids 2, 3
  doc.InsertPages(CLabelsDoc::InsertWhere::Beginning, 0, 1);  // id 4
  doc.InsertPages(CLabelsDoc::InsertWhere::BeforePage, 3, 1); // id 5
  doc.InsertPages(CLabelsDoc::InsertWhere::AfterPage, 5, 1);  // id 6
  std::vector<int> ids, numbers;
  for (const auto& p : doc.pages()) {
    ids.push_back(p.pageId);
    numbers.push_back(p.pageNumber);
  }
  EXPECT_EQ(ids, (std::vector<int>{4, 1, 5, 2, 3, 6}));
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(doc.CurrentPageNumber(), 2);  // the displayed page moved along
  // The result is the number of pages really added: with 6 present and a limit of 1000, 994 of the
  // 5000 fit. At the limit the result is 0, and neither case shows a message.
  EXPECT_EQ(doc.InsertPages(CLabelsDoc::InsertWhere::End, 0, 5000), 994);
  EXPECT_EQ(doc.PageCount(), 1000);
  EXPECT_EQ(doc.InsertPages(CLabelsDoc::InsertWhere::End, 0, 1), 0);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Document, InsertingBeforeTheShownPageKeepsItShownUnderItsNewNumber) {
  // Ids 2 and 3 go in front of id 1, so the order becomes 2 3 1 and the shown page has number 3.
  // The last argument ends up as the new pages' type.
  EXPECT_EQ(doc.InsertPages(CLabelsDoc::InsertWhere::BeforePage, 1, 2, -2), 2);
  EXPECT_EQ(doc.CurrentPageNumber(), 3);
  // The display slot is tied to its page by id, so renumbering does not make it point at another
  // page.
  EXPECT_EQ(doc.currPage().pageSlots[0].pageId, 1);
  EXPECT_EQ(doc.pages()[0].pageType, -2);
  doc.InsertPages(CLabelsDoc::InsertWhere::AfterPage, 3, 1, -2);
  doc.InsertPages(CLabelsDoc::InsertWhere::Beginning, 0, 1, -2);
  doc.InsertPages(CLabelsDoc::InsertWhere::End, 0, 1, -2);
  std::vector<int> ids;
  for (const auto& p : doc.pages()) ids.push_back(p.pageId);
  // From 2 3 1, id 4 goes after page 3, id 5 to the front and id 6 to the end. Only the insertion
  // at the front shifts the shown page, from 3 to 4.
  EXPECT_EQ(ids, (std::vector<int>{5, 2, 3, 1, 4, 6}));
  EXPECT_EQ(doc.CurrentPageNumber(), 4);
}

TEST_F(Document, VisitingAnUnchangedPageWritesNothingToTheSwapFile) {
  doc.InsertPages(CLabelsDoc::InsertWhere::End, 0, 1);
  Rectangle(5, 5);
  Rectangle(50, 20);
  FrameObject* moved = Rectangle(80, 30);
  const std::uint16_t id = moved->frameId();
  doc.GoToPage(2);  // the new frames are written once
  // Later visits reload the three frames from the swap file, but their stored form still matches,
  // so leaving again must not write them. The count is taken after the first departure because new
  // frames have no stored form yet.
  const std::int64_t written = doc.fileManager().writeCount();
  for (int i = 0; i < 5; ++i) {
    doc.GoToPage(1);
    doc.GoToPage(2);
  }
  EXPECT_EQ(doc.fileManager().writeCount(), written);
  doc.GoToPage(1);
  // The pointer in moved died when page 1 was left, so the reloaded frame is fetched by id. Moving
  // it marks it as changed; 80 + 3 gives the 83 checked below.
  EntryOf(id).data->MoveBy(3, 0);
  doc.GoToPage(2);  // only the moved frame
  EXPECT_EQ(doc.fileManager().writeCount(), written + 1);
  doc.GoToPage(1);
  EXPECT_EQ(EntryOf(id).data->box().x, doc.GetBoundPG(0).left + 83);
}

TEST_F(Document, FramesStayWithTheirPageAndOnlyShownFramesAreLive) {
  doc.InsertPages(CLabelsDoc::InsertWhere::End, 0, 1);
  FrameObject* a = Rectangle(5, 5);
  FrameObject* b = Rectangle(50, 20);
  // The ids have to be read before GoToPage(2), which frees both frames and leaves a and b
  // dangling.
  std::uint16_t ida = a->frameId(), idb = b->frameId();
  EXPECT_EQ(Shown(), (std::vector<int>{ida, idb}));

  doc.GoToPage(2);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(EntryOf(ida).flags, kEntryStored);  // written out and freed
  EXPECT_EQ(EntryOf(ida).data, nullptr);
  EXPECT_EQ(EntryOf(ida).pageId, 1);
  EXPECT_EQ(EntryOf(ida).location, kLocationPage);

  doc.GoToPage(1);
  EXPECT_EQ(Shown(), (std::vector<int>{ida, idb}));
  FrameObject* back = EntryOf(idb).data;
  EXPECT_EQ(back->box().x, doc.GetBoundPG(0).left + 50);
  // Places count from 0 at the back, so the second frame placed comes back at 1. The display order
  // is restored from this value.
  EXPECT_EQ(back->pageZIndex(), 1);
  EXPECT_EQ(doc.pages()[0].frameCount, 2);
}

TEST_F(Document, AFrameDraggedOffThePageLiesOnThePasteboardOfEveryPage) {
  doc.InsertPages(CLabelsDoc::InsertWhere::End, 0, 2);
  FrameObject* onPage = Rectangle(5, 5);
  // The page starts at 189 on the canvas, so this frame runs from 89 to 119 and does not touch it.
  // Leaving page 1 turns it into a pasteboard frame, while the other two stay with page 1 and are
  // unloaded.
  FrameObject* off = Rectangle(-100, 5, 30, 10);  // left of the page, on the canvas
  std::uint16_t idOff = off->frameId();
  Rectangle(60, 5);
  doc.GoToPage(3);
  EXPECT_EQ(EntryOf(idOff).location, kLocationPasteboard);
  EXPECT_NE(EntryOf(idOff).data, nullptr);  // the pasteboard stays live
  EXPECT_EQ(Shown(), (std::vector<int>{idOff}));  // behind this page's frames
  FrameObject* here = Rectangle(10, 10);
  EXPECT_EQ(Shown(), (std::vector<int>{idOff, here->frameId()}));
  EXPECT_EQ(EntryOf(idOff).data->box().x, doc.GetBoundPG(0).left - 100);  // canvas coordinates kept
  (void)onPage;
}

TEST_F(Document, PasteboardFramesNowOverAPageAreMovedClearOfIt) {
  FrameObject* off = Rectangle(-60, 5, 30, 10);
  std::uint16_t id = off->frameId();
  // Leaving first files the frame under the pasteboard while the page still starts at 189 and the
  // frame lies at 129 to 159. Changing the canvas before that would have it judged against the new
  // page position.
  doc.LeaveCurrentPage();
  doc.prefs()[DocPrefs::kPasteboardWidth] = 10;  // the page moves left, under the frame
  // A changed pasteboard preference has no effect on the page rectangle until the canvas is
  // computed again.
  doc.ComputeCanvas();
  doc.GoToPage(1);
  Rect page = doc.GetBoundPG(0);
  // The frame is pushed out to the left until its right edge meets the page's left edge. Sharing
  // an edge does not count as intersecting.
  EXPECT_EQ(EntryOf(id).data->Bounds().right, page.left);
  EXPECT_FALSE(EntryOf(id).data->Bounds().Intersects(page));
}

TEST_F(Document, TheFrameLimitIsSaidOnceUntilThePageIsLeft) {
  // The view holds 449 frames. The remainder keeps x between 0 and 149, so with a width of 20 the
  // frames end at 169 at the latest and stay inside the 189 wide page; none becomes a pasteboard
  // frame.
  for (int i = 0; i < 449; ++i) ASSERT_NE(Rectangle(i % 150, 1), nullptr) << i;
  EXPECT_EQ(Rectangle(1, 1), nullptr);
  EXPECT_EQ(Rectangle(1, 1), nullptr);
  // Two refusals have produced one message: the first one silences the rest for as long as the
  // page stays on display.
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text,
            "Out of limit frames on current page.\nNew frame is not displayed on current page.   ");
  EXPECT_EQ(messages.shown[0].kind, MessageKind::Information);
  // Every one of the 449 frames comes back when the page is shown again.
  doc.GoToPage(1);
  EXPECT_EQ(doc.currPage().displayList.count(), 449);
  // Showing the same page again counts as leaving it, which re-arms the message although the page
  // is as full as before.
  EXPECT_EQ(Rectangle(1, 1), nullptr);
  EXPECT_EQ(messages.shown.size(), 2u);  // the page was left: said again
}

TEST_F(Document, ZIndexesOutOfPlaceGoToTheFirstFreePlace) {
  FrameObject* a = Rectangle(1, 1);
  FrameObject* b = Rectangle(2, 2);
  FrameObject* c = Rectangle(3, 3);
  std::uint16_t ida = a->frameId(), idb = b->frameId(), idc = c->frameId();
  doc.LeaveCurrentPage();
  // As a file might hold them: c far beyond 149, b sharing a's place.
  for (auto [id, z] : {std::pair{ida, 1}, {idb, 1}, {idc, 200}}) {
    // The frames were unloaded on leaving, so each is loaded to change its place and then unloaded
    // again. GoToPage thus reads the odd values from the stored form, as it would for an opened
    // file.
    doc.LoadFrame(id)->SetPageManagerValues(0, static_cast<std::int16_t>(z));
    doc.frames().UnloadEntry(EntryOf(id));
  }
  for (auto id : {ida, idb, idc}) EntryOf(id).flags &= static_cast<std::uint8_t>(~kEntryInView);
  doc.GoToPage(1);
  // Places 0 and 2 are left for b and c, since a holds 1 and 200 lies out of range. No frame is
  // dropped for having a bad place.
  EXPECT_EQ(Shown().size(), 3u);
  EXPECT_EQ(Shown()[1], ida);  // kept its place
}

TEST_F(Document, EntriesOfOtherLocationsAreKeptButNeverShown) {
  FrameObject* a = Rectangle(1, 1);
  FrameObject* b = Rectangle(2, 2);
  std::uint16_t ida = a->frameId(), idb = b->frameId();
  doc.LeaveCurrentPage();
  // The locations are set after the page was left, because leaving decides the location from where
  // a frame lies and would overwrite them.
  EntryOf(ida).location = 1;
  EntryOf(idb).location = kLocationDeletedForUndo;
  doc.GoToPage(1);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(doc.frames().count(), 2);
}

TEST_F(Document, DeletingPagesRemovesEveryFrameOfThemAndKeepsOnePage) {
  doc.InsertPages(CLabelsDoc::InsertWhere::End, 0, 1);
  Rectangle(1, 1);
  std::uint16_t pasteboardId = Rectangle(-80, 1)->frameId();
  doc.LeaveCurrentPage();
  // A page holding more frames than fit in view (as a file may have it).
  for (int i = 0; i < 600; ++i) {
    FrameEntry e;
    e.kind = kRectangleFrame;
    e.pageId = 1;
    // The new frame is released into the table, with -1 appending the entry. The false keeps it
    // from being marked as in view, since page 1 is not on display at this moment.
    doc.frames().AddEntry(-1, CreateFrame(kRectangleFrame).release(), false, e);
  }
  doc.GoToPage(1);
  EXPECT_EQ(doc.currPage().displayList.count(), 449);
  // The view is full: the pasteboard frame waits on its own list.
  EXPECT_EQ(doc.pasteboard().frames.count(), 1);
  // Page 1 owns 601 frames, of which 449 are displayed. Deletion has to go by the page id in the
  // table; going by the display list would leave 152 orphaned entries behind.
  doc.DeletePages(1, 1);
  EXPECT_EQ(doc.PageCount(), 1);
  EXPECT_EQ(doc.frames().count(), 1);  // only the pasteboard frame is left
  EXPECT_EQ(doc.frames().at(0).id, pasteboardId);
  // The range reaches beyond the end and is cut to the pages that exist. A document must not be
  // left without a page, because there would be nothing to display.
  doc.DeletePages(1, 5);  // the last page: a new empty one takes its place
  EXPECT_EQ(doc.PageCount(), 1);
  EXPECT_EQ(doc.CurrentPageNumber(), 1);
  EXPECT_EQ(doc.pages()[0].pageNumber, 1);
  doc.DeletePages(7, 9);  // beyond the last page: nothing
  EXPECT_EQ(doc.PageCount(), 1);
}

TEST_F(Document, DeletingFramesAndTheirTextChains) {
  FrameObject* t1 = doc.NewFrame(kTextFrame);
  FrameObject* t2 = doc.NewFrame(kTextFrame);
  FrameObject* t3 = doc.NewFrame(kTextFrame);
  std::uint16_t id1 = t1->frameId(), id2 = t2->frameId(), id3 = t3->frameId();
  MemBlock* story = NewBlock(4);
  int storyIndex = doc.stories().AddEntry(-1, story, false);
  std::uint16_t storyId = doc.stories().at(storyIndex).id;
  // The story is attached to the first frame only. Linking then passes the story id on to the
  // frames that follow, as the check on id3 shows.
  EntryOf(id1).storyId = storyId;
  doc.LinkTextFrame(id2, id1);
  doc.LinkTextFrame(id3, id2);
  // Chain can start from any member: it goes back to the head and then lists the ids in reading
  // order.
  EXPECT_EQ(doc.Chain(id3), (std::vector<std::uint16_t>{id1, id2, id3}));
  EXPECT_EQ(EntryOf(id3).storyId, storyId);

  ASSERT_EQ(doc.DeleteFrame(t2), 0);  // the chain closes around it
  EXPECT_EQ(doc.Chain(id1), (std::vector<std::uint16_t>{id1, id3}));
  // Text that flowed through the removed frame now has to continue in id3, so that frame is marked
  // for a new layout.
  EXPECT_TRUE(EntryOf(id3).flags & kEntryRelayout);
  EXPECT_EQ(doc.stories().count(), 1);  // still used by the chain
  // With id3 unlinked, t1 is the last user of the story. Without this step deleting t1 would leave
  // the story in the table, as deleting t2 did.
  doc.UnlinkTextFrame(id3);
  ASSERT_EQ(doc.DeleteFrame(t1), 0);  // alone now: its story goes with it
  EXPECT_EQ(doc.stories().count(), 0);
  EXPECT_EQ(Shown(), (std::vector<int>{id3}));

  // This frame was never added to the table, so the lookup by pointer fails. The result is an
  // error code and a message, and nothing is deleted.
  FrameObject stray(kRectangleFrame);
  EXPECT_EQ(doc.DeleteFrame(&stray), 427);
  EXPECT_EQ(messages.Texts().back(), "Frame not found in FRAMES. [-12345]  ");
}

TEST_F(Document, ChainsFromFilesCannotLoopForever) {
  FrameObject* a = doc.NewFrame(kTextFrame);
  FrameObject* b = doc.NewFrame(kTextFrame);
  // The two frames point at each other in both directions, so there is neither a head nor an end
  // to stop at. The walk has to notice ids it has already met and list both frames once.
  EntryOf(a->frameId()).nextText = b->frameId();
  EntryOf(b->frameId()).nextText = a->frameId();
  EntryOf(a->frameId()).previousText = b->frameId();
  EntryOf(b->frameId()).previousText = a->frameId();
  EXPECT_EQ(doc.Chain(a->frameId()).size(), 2u);
}

TEST_F(Document, GroupsDecideThePageOfTheirMembers) {
  // Taken alone, this frame spans -15 to -5 and would go to the pasteboard. The group box set
  // below spans -15 to 30, overlaps the page and so keeps the member on it.
  FrameObject* member = Rectangle(-15, 5, 10, 10);  // off the page alone
  FrameObject* other = Rectangle(20, 5, 10, 10);
  FrameObject* group = doc.NewFrame(kGroupFrame);
  FrameBox box = group->box();
  box.x = doc.GetBoundPG(0).left - 15;
  box.y = doc.GetBoundPG(0).top + 5;
  box.width = 45;
  box.height = 10;
  group->SetBox(box);
  member->AppendLink(group->frameId());
  other->AppendLink(group->frameId());
  std::uint16_t idm = member->frameId();
  std::uint16_t idg = group->frameId();
  doc.LeaveCurrentPage();
  EXPECT_EQ(EntryOf(idm).location, kLocationPage);
  EXPECT_TRUE(messages.shown.empty());

  // Without its group frame, the members' bounds together decide, and it is said once.
  doc.GoToPage(1);
  // The group frame is live again because GoToPage reloaded it. Without it, the joined bounds of
  // the two members also run from -15 to 30, which gives the same answer, with one message for
  // both members.
  doc.DeleteFrame(EntryOf(idg).data);
  doc.LeaveCurrentPage();
  EXPECT_EQ(EntryOf(idm).location, kLocationPage);
  EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Error get group frame in current page.   "}));
}

TEST_F(Document, LookupsAndTheirComplaints) {
  FrameObject* a = Rectangle(1, 1);
  FrameObject* b = Rectangle(2, 2);
  EXPECT_NE(doc.FindFrame(a->frameId(), a), nullptr);
  EXPECT_TRUE(messages.shown.empty());
  // A pointer that does not belong to the id is reported, but the entry found by id is still
  // returned. Id 0 belongs to no frame and gives null without a message.
  EXPECT_NE(doc.FindFrame(a->frameId(), b), nullptr);
  EXPECT_EQ(doc.FindFrame(0), nullptr);
  EXPECT_EQ(doc.GetBoundPG(-1), Rect{});
  EXPECT_EQ(doc.GetIndex(1), 0);
  // An unknown page id also gives index 0, the same result as for the first page, so only the
  // message tells the two apart. GetPageNumber has a distinct value for this case.
  EXPECT_EQ(doc.GetIndex(99), 0);
  EXPECT_EQ(doc.GetPageNumber(1), 1);
  EXPECT_EQ(doc.GetPageNumber(99), kNoPageNumber);
  EXPECT_EQ(doc.GetPIndex(7), 0);
  EXPECT_EQ(messages.Texts(),
            (std::vector<std::string>{" Error FindFrame inFrame != FAFRAME   ", "GetBoundPG Error -1   ",
                                      " GetIndex Error .....   ", " GetPageNumber Error .....   ",
                                      " GetPIndex Error .....   "}));
  std::int32_t px = 0, py = 0;
  Rect page = doc.GetBoundPG(0);
  // The result is the slot index, and the offsets are measured from the page's corner. The canvas
  // corner (0, 0) lies outside the page at (189, 72), so it gives -1.
  EXPECT_EQ(doc.PointToPage(page.left + 3, page.top + 4, &px, &py), 0);
  EXPECT_EQ(px, 3);
  EXPECT_EQ(py, 4);
  EXPECT_EQ(doc.PointToPage(0, 0), -1);
}

TEST_F(Document, APageLostFromUnderTheDisplayStopsTheWriteBack) {
  doc.currPage().pageSlots[0].guides[0] = {50, 1, 0};
  // The slot still remembers id 1, which no page has any more. The write-back must then give up
  // with a message; copying the guide to whichever page stands at that index would damage another
  // page.
  doc.pages()[0].pageId = 77;
  doc.LeaveCurrentPage();
  EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Not Found Page .[CurrPage2Page]   "}));
  EXPECT_EQ(doc.pages()[0].guides[0].orientation, 0);
}

TEST_F(Document, GuidesAndZoomAreWrittenBackToThePage) {
  doc.InsertPages(CLabelsDoc::InsertWhere::End, 0, 1);
  // Edits on display go to the slot and the current page, not to the page record. GoToPage(2)
  // copies them into page 1 before it loads page 2. A guide with orientation 0 is an empty place.
  doc.currPage().pageSlots[0].guides[3] = {40, 2, 0};
  doc.currPage().zoom = {3, 2, 1};
  doc.GoToPage(2);
  EXPECT_EQ(doc.pages()[0].guides[3], (Guide{40, 2, 0}));
  EXPECT_EQ(doc.pages()[0].zoom, (Zoom{3, 2, 1}));
  EXPECT_EQ(doc.currPage().pageSlots[0].guides[3].orientation, 0);  // page 2 has none
  // With this preference set, showing page 1 brings back its own stored zoom of {3, 2, 1} instead
  // of keeping the {1, 1, 2} used on page 2.
  doc.prefs()[DocPrefs::kSavePageScale] = 1;
  doc.currPage().zoom = {1, 1, 2};
  doc.GoToPage(1);
  EXPECT_EQ(doc.currPage().zoom, (Zoom{3, 2, 1}));
  EXPECT_EQ(doc.currPage().pageSlots[0].guides[3].position, 40);
}

TEST(DocRecords, DefaultsAndLayoutsAtTheirOffsets) {
  auto prefs = EncodeDocPrefs(DefaultDocPrefs());
  // The 148 bytes are 37 values of 32 bits, so a preference's byte offset is four times its index.
  ASSERT_EQ(prefs.size(), 148u);
  le::Reader p(prefs);
  EXPECT_EQ(p.I32(0), 9);
  EXPECT_EQ(p.I32(4), 32);
  EXPECT_EQ(p.I32(16), 85);
  EXPECT_EQ(p.I32(28), 2);
  EXPECT_EQ(p.U32(40), 0x0000FF00u);
  EXPECT_EQ(p.U32(44), 0x00FFFF21u);
  EXPECT_EQ(p.I32(76), 100);
  EXPECT_EQ(p.I32(84), 20);
  EXPECT_EQ(p.I32(96), 1);
  EXPECT_EQ(p.I32(104), 1);
  EXPECT_EQ(p.I32(144), 0);

  DocLayout d;
  d.pageWidth = 189;
  d.facingPages = 1;
  // A rectangle takes 16 bytes. The second one starts at 64, which puts its top, the value 2, at
  // offset 68.
  d.slotRects[1] = {1, 2, 3, 4};
  d.labelName[0] = 'A';
  d.topMargin = 36;
  // The reserved bytes start at 156, so index 19 is byte 175, the last of the record. A wrong size
  // anywhere before it would shift it out, and the round trip below would lose the 7.
  d.reserved156[19] = 7;
  auto bytes = EncodeDocLayout(d);
  ASSERT_EQ(bytes.size(), 176u);
  le::Reader r(bytes);
  EXPECT_EQ(r.I16(0), 189);
  EXPECT_EQ(r.I32(4), 5);
  EXPECT_EQ(r.U8(25), 1);
  EXPECT_EQ(r.I32(68), 2);
  EXPECT_EQ(r.U8(80), 'A');
  EXPECT_EQ(r.I16(154), 36);
  DocLayout back;
  ASSERT_TRUE(DecodeDocLayout(bytes, back));
  EXPECT_EQ(back, d);

  PageRecord page;
  page.pageId = 12;
  // The last of 40 guides, at 18 + 39 * 4 = 174. The guides end at 178, where the next field
  // starts; the values checked at 178 and 184 are defaults, as nothing here sets them.
  page.guides[39] = {-5, 2, 9};
  page.pageNumber = 3;
  std::uint8_t raw[PageRecord::kSize];
  EncodePageRecord(page, raw);
  EXPECT_EQ(le::GetI32(raw + 4), 12);
  EXPECT_EQ(le::GetI16(raw + 18 + 39 * 4), -5);
  EXPECT_EQ(raw[178], 1);
  EXPECT_EQ(le::GetI16(raw + 182), 3);
  EXPECT_EQ(raw[184], 1);
  EXPECT_EQ(DecodePageRecord(raw), page);
}

}  // namespace
}  // namespace kartello
