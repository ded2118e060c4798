/*
 * Drives a label document through changes and checks what the undo command does to frames, menu
 * text and record holder. A change runs in a fixed order: BeginChange takes the undo copy of the
 * frame's attributes, the frame is altered, then a Record call names the frames by id. For such
 * changes the command swaps copy and current values, so undo and redo are the same step run twice;
 * deletions and new frames work on the frame entries instead. The document holds one record at a
 * time, and a new one replaces it. The page tests matter because frames can be unloaded or shifted
 * between recording and undoing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/LittleEndian.h"
#include "labeldoc/CLabelsDoc.h"
#include "labeldoc/DocumentFile.h"
#include "labeldoc/testing/PlaceFrame.h"
#include "platform/testing/RecordingMessages.h"
#include "platform/testing/TempFolder.h"
#include "printing/testing/SampleStocks.h"
#include "undo/Undo.h"

namespace kartello {
namespace {

using testing::RecordingMessages;
using testing::TempFolder;

constexpr int kPointer = 0;  // tool numbers as the tools hand them in
constexpr int kRectangleTool = 3;

// Gives each test its own document in its own folder. Helpers come in two sorts: Entry asks the
// document's frame table, while Shown and InView look only at the display list, so a deleted frame
// kept for undo has an entry but is not in view.
class Undoing : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(doc.NewDocument(testing::Avery5160("Avery 5160"), dir.path()), 0); }

  // A rectangle at page-relative (x, y) on the first displayed slot.
  FrameObject* Rectangle(int x, int y, int w = 20, int h = 10, int kind = kRectangleFrame) {
    return testing::PlaceFrame(doc, kind, x, y, w, h);
  }
  // What the Pointer tool does for a drag: begin, move, record.
  void Move(FrameObject* f, int dx, int dy) {
    // Must come before the move: undo goes back to the copy taken here, and without it the
    // recorded move would have nothing older to return to.
    f->BeginChange();
    f->MoveBy(dx, dy);
    // FrameIds gets a pointer and a count, so the id needs a variable that lives through the call.
    std::uint16_t id = f->frameId();
    ASSERT_EQ(RecordMove(doc, kPointer, FrameIds(&id, 1)), 0);
  }
  FrameEntry* Entry(std::uint16_t id) { return doc.FindFrame(id); }
  std::vector<int> Shown() {
    std::vector<int> ids;
    for (FrameObject* f : doc.currPage().displayList.frames()) ids.push_back(f->frameId());
    return ids;
  }
  // Finds the frame again by id, because a pointer taken before a page change may no longer be
  // good. Null when the frame is not on display.
  FrameObject* InView(std::uint16_t id) {
    for (FrameObject* f : doc.currPage().displayList.frames())
      if (f->frameId() == id) return f;
    return nullptr;
  }

  // Declared before the document and so destroyed after it: the folder and the message recorder
  // outlast the document that uses them.
  TempFolder dir;
  RecordingMessages messages;
  CLabelsDoc doc;
};

TEST_F(Undoing, MoveUndoRedoUndoEndsWhereTheFrameStartedWithTheMenuTextFollowing) {
  EXPECT_EQ(UndoMenuText(doc), "Can't Undo");
  EXPECT_FALSE(CanUndo(doc));
  FrameObject* f = Rectangle(10, 10);
  const FrameBox before = f->box();
  Move(f, 30, 5);
  const FrameBox after = f->box();
  EXPECT_EQ(UndoMenuText(doc), "Undo Move Frame");
  EXPECT_EQ(UndoHolder(doc), kPointer);

  // Cleared so that the modified flag seen below can only come from the undo itself.
  doc.SetModified(false);
  ASSERT_EQ(UndoCommand(doc), 0);
  EXPECT_EQ(f->box(), before);
  EXPECT_TRUE(doc.modified());
  EXPECT_TRUE(f->modified());
  EXPECT_EQ(UndoMenuText(doc), "Redo Move Frame");
  ASSERT_EQ(UndoCommand(doc), 0);
  EXPECT_EQ(f->box(), after);
  EXPECT_EQ(UndoMenuText(doc), "Undo Move Frame");
  ASSERT_EQ(UndoCommand(doc), 0);
  EXPECT_EQ(f->box(), before);
  EXPECT_EQ(UndoMenuText(doc), "Redo Move Frame");
  // CanUndo stays true with the move already undone: it tells that the command has something to do
  // in either direction. The one-way Undo below still refuses in this state.
  EXPECT_TRUE(CanUndo(doc));
  EXPECT_TRUE(CanRedo(doc));
  // Undo only undoes, Redo only redoes.
  EXPECT_NE(Undo(doc), 0);
  EXPECT_EQ(f->box(), before);
  EXPECT_EQ(Redo(doc), 0);
  EXPECT_EQ(f->box(), after);
  // A refusal shows only in the return value; no message reaches the user, as the next check
  // confirms.
  EXPECT_NE(Redo(doc), 0);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Undoing, EachFrameKindOfChangeSwapsTheFirst68BytesBackAndForth) {
  struct Case {
    const char* name;
    int (*record)(CLabelsDoc&, int, FrameIds);
    void (*change)(FrameObject&);
  };
  // Each change touches something in the attribute block, not necessarily what its name suggests:
  // the picture import only alters a line colour. The rotation turns about the centre, 10 and 5
  // points into a frame of 20 by 10.
  const Case cases[] = {
      {"Resize Frame", RecordResize, [](FrameObject& f) { f.SetBoxValue(2, 55); f.SetBoxValue(3, 33); }},
      {"Move Frame", RecordMove, [](FrameObject& f) { f.MoveBy(-7, 12); }},
      {"Rotate Frame", RecordRotate, [](FrameObject& f) { f.RotateAbout(f.box().x + 10.0, f.box().y + 5.0, 90); }},
      {"Change Frame", RecordChange, [](FrameObject& f) { f.fillColor = 4; f.fillPattern = 7; f.locked = 1; }},
      {"Move Picture", RecordMovePicture, [](FrameObject& f) { f.contentShade = 40; }},
      {"Import Picture", RecordImportPicture, [](FrameObject& f) { f.lineColor = 3; }},
  };
  // All cases share one document, so each record replaces that of the case before, and the earlier
  // frames stay on the page.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameObject* a = Rectangle(5, 5);
    FrameObject* b = Rectangle(40, 20);
    const auto aBefore = a->CopyAttributesOut();
    const auto bBefore = b->CopyAttributesOut();
    for (FrameObject* f : {a, b}) {
      f->BeginChange();
      c.change(*f);
    }
    const auto aAfter = a->CopyAttributesOut();
    // If the change left the block as it was, the comparisons after undo would hold even with
    // nothing swapped.
    ASSERT_NE(aAfter, aBefore);
    std::vector<std::uint16_t> ids = {a->frameId(), b->frameId(), a->frameId()};  // a twice: swapped once
    ASSERT_EQ(c.record(doc, 7, ids), 0);
    EXPECT_EQ(UndoMenuText(doc), std::string("Undo ") + c.name);
    ASSERT_EQ(UndoCommand(doc), 0);
    // A second swap for the repeated id would cancel the first and leave a with its changed
    // values.
    EXPECT_EQ(a->CopyAttributesOut(), aBefore);
    EXPECT_EQ(b->CopyAttributesOut(), bBefore);
    EXPECT_EQ(UndoMenuText(doc), std::string("Redo ") + c.name);
    ASSERT_EQ(UndoCommand(doc), 0);
    EXPECT_EQ(a->CopyAttributesOut(), aAfter);
  }
}

TEST_F(Undoing, TheStepsOfOneDragAreOneUndoStep) {
  FrameObject* f = Rectangle(10, 10);
  const FrameBox before = f->box();
  f->BeginChange();
  // Five steps of (3, 1) carry the frame 15 right and 5 down. If each step took a new copy, undo
  // would take back only the last 3 and 1.
  for (int step = 0; step < 5; ++step) {
    f->BeginChange();  // every step of the drag begins again: the first copy stays
    f->MoveBy(3, 1);
  }
  std::uint16_t id = f->frameId();
  RecordMove(doc, kPointer, FrameIds(&id, 1));
  UndoCommand(doc);
  EXPECT_EQ(f->box(), before);
}

TEST_F(Undoing, AChangeRecordedWithoutBeingBegunIsNotUndoneToOlderValues) {
  FrameObject* f = Rectangle(10, 10);
  Move(f, 5, 5);  // the undo copy now holds the place before this move
  // Recording the first move ended its change, so none is open here. The frame goes from 15 to 35
  // across the page while the old copy still says 10.
  f->MoveBy(20, 0);  // a tool that forgot to begin the change
  const FrameBox now = f->box();
  std::uint16_t id = f->frameId();
  RecordMove(doc, kPointer, FrameIds(&id, 1));
  UndoCommand(doc);
  // The undo leaves the frame at 35; going back to 10 would also take away the earlier move, which
  // this record does not cover.
  EXPECT_EQ(f->box(), now);
}

TEST_F(Undoing, AClearedRecordLeavesACancelledDragNoOldCopy) {
  FrameObject* f = Rectangle(10, 10);
  f->SaveDragBox();
  f->BeginChange();
  f->MoveBy(40, 0);
  f->RestoreDragBox();  // the drag was cancelled: nothing recorded
  EXPECT_EQ(f->box(), f->dragBox());
  // Clearing must also end a change that was begun but never recorded, or the next BeginChange
  // would keep the copy from the cancelled drag.
  ClearUndo(doc);  // the next tool is selected
  EXPECT_FALSE(f->inChange());
  // Set outside any change, as a probe: a leftover copy would hold the earlier colour, and undoing
  // the move would then bring that colour back too.
  f->fillColor = 9;
  Move(f, 0, 8);  // begins a new change, taking a fresh copy
  const FrameBox moved = f->box();
  UndoCommand(doc);
  EXPECT_EQ(f->box().y, moved.y - 8);
  EXPECT_EQ(f->fillColor, 9);
}

TEST_F(Undoing, NewFrameUndoRemovesTheFrameAndLeavesNoRedo) {
  FrameObject* keep = Rectangle(0, 0);
  FrameObject* f = Rectangle(10, 10);
  // Taken now, because the undo removes the frame and f must not be followed afterwards.
  std::uint16_t id = f->frameId();
  ASSERT_EQ(RecordNewFrame(doc, kRectangleTool, id), 0);
  EXPECT_EQ(UndoMenuText(doc), "Undo New Frame");
  std::vector<FrameObject*> removed;
  UndoHooks hooks;
  hooks.beforeRemove = [&](FrameObject* g) { removed.push_back(g); };
  ASSERT_EQ(UndoCommand(doc, hooks), 0);
  // Compares pointer values only, without looking into the removed frame.
  EXPECT_EQ(removed, std::vector<FrameObject*>{f});
  EXPECT_EQ(doc.FindFrame(id), nullptr);
  EXPECT_EQ(Shown(), std::vector<int>{keep->frameId()});
  EXPECT_EQ(UndoMenuText(doc), "Can't Undo");
  EXPECT_EQ(UndoHolder(doc), kNoUndoHolder);
  EXPECT_EQ(UndoCommand(doc), 0);  // nothing happens
}

TEST_F(Undoing, NothingToRecordClearsTheRecord) {
  FrameObject* f = Rectangle(10, 10);
  Move(f, 1, 1);
  // An empty list of frames is refused with a nonzero result, and the earlier move's record is
  // dropped as well instead of staying open to undo.
  EXPECT_NE(RecordMove(doc, kPointer, {}), 0);
  EXPECT_EQ(UndoMenuText(doc), "Can't Undo");
  EXPECT_EQ(UndoHolder(doc), kNoUndoHolder);
}

TEST_F(Undoing, TheHooksHearOfEveryFrameRedrawn) {
  FrameObject* a = Rectangle(0, 0);
  FrameObject* b = Rectangle(30, 0);
  a->BeginChange();
  b->BeginChange();
  a->MoveBy(1, 0);
  b->MoveBy(1, 0);
  std::vector<std::uint16_t> ids = {a->frameId(), b->frameId()};
  RecordMove(doc, kPointer, ids);
  std::vector<std::string> calls;
  UndoHooks hooks;
  hooks.hideSelectionMarks = [&] { calls.push_back("hide"); };
  hooks.redraw = [&](FrameObject* f) { calls.push_back("redraw " + std::to_string(f->frameId())); };
  hooks.afterChange = [&] { calls.push_back("after"); };
  UndoCommand(doc, hooks);
  // The order is part of the contract: marks are hidden before the first redraw, the frames follow
  // in the order of the recorded ids, and the closing call comes once for the whole command.
  EXPECT_EQ(calls, (std::vector<std::string>{"hide", "redraw " + std::to_string(a->frameId()),
                                             "redraw " + std::to_string(b->frameId()), "after"}));
}

// --- pages ------------------------------------------------------------------

TEST_F(Undoing, UndoOnAnotherPageOnlyFlipsTheTextAndAFrameReadBackIsNotGivenStaleValues) {
  doc.InsertPages(CLabelsDoc::InsertWhere::End, 0, 1);
  FrameObject* f = Rectangle(10, 10);
  std::uint16_t id = f->frameId();
  const Rect page = doc.GetBoundPG(0);
  Move(f, 25, 4);
  doc.GoToPage(2);
  // The frame object is unloaded with its page, so f dangles from here until InView finds the
  // frame again.
  EXPECT_EQ(Entry(id)->data, nullptr);  // back in the swap file
  ASSERT_EQ(UndoCommand(doc), 0);
  EXPECT_EQ(UndoMenuText(doc), "Redo Move Frame");
  doc.GoToPage(1);
  f = InView(id);
  ASSERT_NE(f, nullptr);
  // Placed at 10 and moved by 25, the frame reads back at 35: the undo given on the other page did
  // not reach it. The same goes for y, 10 + 4 = 14.
  EXPECT_EQ(f->box().x - page.left, 35);
  // Its undo copy is what was read, not what the object was built with.
  ASSERT_EQ(UndoCommand(doc), 0);
  EXPECT_EQ(f->box().x - page.left, 35);
  EXPECT_EQ(f->box().y - page.top, 14);
  EXPECT_EQ(f->box().width, 20);
  EXPECT_EQ(UndoMenuText(doc), "Undo Move Frame");
}

TEST_F(Undoing, AFrameKeptInMemoryTakesItsUndoCopyAlongWhenItsPageMovesToAnotherSlot) {
  doc.layout().facingPages = 1;
  // The layout was changed directly, so the canvas is computed again before slot rectangles are
  // used.
  doc.ComputeCanvas();
  doc.InsertPages(CLabelsDoc::InsertWhere::End, 0, 2);  // pages 1 to 3
  doc.GoToPage(1);                                       // pages 1 and 2 side by side
  const Rect slot1 = doc.GetBoundPG(1);
  ASSERT_FALSE(slot1.Empty());
  FrameObject* f = doc.NewFrame(kRectangleFrame);
  FrameBox box = f->box();
  box.x = slot1.left + 10;
  box.y = slot1.top + 10;
  box.width = 20;
  box.height = 10;
  f->SetBox(box);
  std::uint16_t id = f->frameId();
  Entry(id)->flags |= kEntryKeep;  // stays loaded while its page is away
  Move(f, 30, 6);

  doc.GoToPage(2);  // page 2 now in slot 0
  // Same object as before, because the keep flag held it in memory; its box and undo copy
  // therefore have to be shifted, not read again.
  ASSERT_EQ(InView(id), f);
  const Rect slot0 = doc.GetBoundPG(0);
  EXPECT_EQ(f->box().x - slot0.left, 40);
  ASSERT_EQ(UndoCommand(doc), 0);
  // The copy was taken in canvas coordinates of slot 1. Had it not been shifted with the box, the
  // frame would land off by the distance between the slots instead of 10 points into the page.
  EXPECT_EQ(f->box().x - slot0.left, 10);
  EXPECT_EQ(f->box().y - slot0.top, 10);
  ASSERT_EQ(UndoCommand(doc), 0);
  EXPECT_EQ(f->box().x - slot0.left, 40);
  EXPECT_EQ(f->box().y - slot0.top, 16);
}

TEST_F(Undoing, APasteboardFrameMovedClearOfAPageIsUndoneFromWhereItWasMoved) {
  doc.layout().facingPages = 1;
  doc.ComputeCanvas();
  doc.InsertPages(CLabelsDoc::InsertWhere::End, 0, 1);  // pages 1 and 2
  doc.GoToPage(2);                                       // slot 1 empty: its place is pasteboard
  const Rect free = doc.layout().slotRects[1];
  FrameObject* f = doc.NewFrame(kRectangleFrame);
  FrameBox box = f->box();
  box.x = free.left + 5;
  box.y = free.top + 5;
  box.width = 20;
  box.height = 10;
  f->SetBox(box);
  Move(f, 10, 0);
  doc.GoToPage(1);  // page 2 comes back into that place and pushes the frame clear
  ASSERT_EQ(doc.FindFrame(f->frameId())->location, kLocationPasteboard);
  // The frame stood at 5 + 10 = 15 points into the free place before the page change, so the
  // remainder is how far it was pushed.
  const std::int32_t pushed = f->box().x - (free.left + 15);
  ASSERT_NE(pushed, 0);
  ASSERT_EQ(UndoCommand(doc), 0);
  // The undo takes back the 10 points of the move but keeps the push, which means the undo copy
  // was shifted by the same amount.
  EXPECT_EQ(f->box().x, free.left + 5 + pushed);  // not back inside page 2
}

// --- deleting ------------------------------------------------------------------

TEST_F(Undoing, AFrameKeptForUndoIsSavedButGoneWhenTheFileIsOpened) {
  FrameObject* a = Rectangle(0, 0);
  FrameObject* b = Rectangle(10, 0);
  const std::uint16_t ia = a->frameId(), ib = b->frameId();
  ASSERT_EQ(RecordDelete(doc, kPointer, b), 0);
  const std::string path = dir.path() + "/kept.lbl";
  ASSERT_TRUE(SaveDocument(doc, path));
  // Closes the file so that a second document can open it from the same path.
  doc.CloseDocumentFile();
  EXPECT_EQ(doc.frames().count(), 2);  // saved as the file format keeps it

  CLabelsDoc opened;
  ASSERT_TRUE(OpenDocument(opened, path));
  EXPECT_NE(opened.FindFrame(ia), nullptr);
  EXPECT_EQ(opened.FindFrame(ib), nullptr);
  // Opening drops the entry that was kept only for undo, as the record that could bring it back
  // belongs to the first document.
  EXPECT_EQ(opened.frames().count(), 1);
  EXPECT_FALSE(opened.modified());  // nothing for the user to save
}

TEST_F(Undoing, DeleteKeepsTheEntryUntilUndoneOrReplaced) {
  FrameObject* a = Rectangle(0, 0);
  FrameObject* b = Rectangle(10, 0);
  FrameObject* c = Rectangle(20, 0);
  std::uint16_t ia = a->frameId(), ib = b->frameId(), ic = c->frameId();
  ASSERT_EQ(RecordDelete(doc, kPointer, b), 0);
  EXPECT_EQ(Shown(), (std::vector<int>{ia, ic}));
  ASSERT_NE(Entry(ib), nullptr);
  EXPECT_EQ(Entry(ib)->location, kLocationDeletedForUndo);
  EXPECT_FALSE(Entry(ib)->flags & kEntryInView);
  EXPECT_EQ(UndoMenuText(doc), "Undo Delete Frame");
  // A deletion's record holds the frame id in bytes 0 to 3, its display list position in bytes 4
  // and 5 and its kind in bytes 6 and 7. Here b stood at position 1, between a and c, and the undo
  // puts it back there.
  ASSERT_EQ(doc.undoRecord().data.size(), 16u);
  EXPECT_EQ(le::GetI32(&doc.undoRecord().data[0]), ib);
  EXPECT_EQ(le::GetI16(&doc.undoRecord().data[4]), 1);
  EXPECT_EQ(le::GetI16(&doc.undoRecord().data[6]), kRectangleFrame);

  FrameObject* selected = nullptr;
  UndoHooks hooks;
  hooks.select = [&](FrameObject* f) { selected = f; };
  ASSERT_EQ(UndoCommand(doc, hooks), 0);
  EXPECT_EQ(Shown(), (std::vector<int>{ia, ib, ic}));
  EXPECT_EQ(Entry(ib)->location, kLocationPage);
  EXPECT_TRUE(Entry(ib)->flags & kEntryInView);
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(selected->frameId(), ib);
  EXPECT_EQ(UndoMenuText(doc), "Redo Delete Frame");

  ASSERT_EQ(UndoCommand(doc), 0);  // redo deletes it again
  EXPECT_EQ(Shown(), (std::vector<int>{ia, ic}));
  EXPECT_EQ(Entry(ib)->location, kLocationDeletedForUndo);
  EXPECT_EQ(UndoMenuText(doc), "Undo Delete Frame");

  Move(a, 3, 3);  // another record replaces the deletion's: it stands for good
  // The kept entry lives only as long as its record. Code that holds the id of a deleted frame
  // must expect the lookup to give null from here on.
  EXPECT_EQ(Entry(ib), nullptr);
  EXPECT_EQ(Shown(), (std::vector<int>{ia, ic}));
}

TEST_F(Undoing, SelectingAToolAfterADeletionRemovesTheFrameForGood) {
  FrameObject* a = Rectangle(0, 0);
  std::uint16_t id = a->frameId();
  RecordDelete(doc, kPointer, a);
  // The deletion was recorded for kPointer. A different holder drops the record, and the entry
  // kept for it goes too.
  SetUndoHolder(doc, kNoUndoHolder);
  EXPECT_EQ(Entry(id), nullptr);
  EXPECT_EQ(UndoMenuText(doc), "Can't Undo");
}

TEST_F(Undoing, ADeletionUndoneStaysWhenTheRecordIsReplaced) {
  FrameObject* a = Rectangle(0, 0);
  FrameObject* b = Rectangle(10, 0);
  std::uint16_t id = a->frameId();
  RecordDelete(doc, kPointer, a);
  UndoCommand(doc);
  // The deletion's record is in its redo state when this move replaces it. Dropping it must leave
  // the frame alone, since its entry is back on the page.
  Move(b, 1, 1);
  ASSERT_NE(Entry(id), nullptr);
  EXPECT_EQ(Entry(id)->location, kLocationPage);
  EXPECT_NE(InView(id), nullptr);
}

TEST_F(Undoing, ATextFrameComesBackIntoItsChain) {
  // Chains come only from files; link them by hand here.
  struct Case {
    int deleted;  // index in the chain a, b, c
    std::vector<int> chainAfterDelete;
  };
  // Takes out the middle, the first and the last frame in turn, as each mends the chain
  // differently.
  for (const Case& c : {Case{1, {0, 2}}, Case{0, {1, 2}}, Case{2, {0, 1}}}) {
    SCOPED_TRACE(c.deleted);
    std::vector<std::uint16_t> ids;
    for (int i = 0; i < 3; ++i) ids.push_back(Rectangle(10 * i, 30, 10, 10, kTextFrame)->frameId());
    // Only the first frame gets the story id by hand. LinkTextFrame takes the frame to add and
    // then the one it follows.
    Entry(ids[0])->storyId = 77;
    doc.LinkTextFrame(ids[1], ids[0]);
    doc.LinkTextFrame(ids[2], ids[1]);
    ASSERT_EQ(doc.Chain(ids[0]), ids);

    RecordDelete(doc, kPointer, InView(ids[static_cast<std::size_t>(c.deleted)]));
    std::vector<std::uint16_t> rest;
    for (int i : c.chainAfterDelete) rest.push_back(ids[static_cast<std::size_t>(i)]);
    // Asked from the first remaining frame, since ids[0] is itself the deleted one in the second
    // case.
    EXPECT_EQ(doc.Chain(rest[0]), rest);
    EXPECT_EQ(Entry(ids[static_cast<std::size_t>(c.deleted)])->storyId, 0);

    ASSERT_EQ(UndoCommand(doc), 0);
    // Chain gives the whole chain from its head even when asked from the last frame.
    EXPECT_EQ(doc.Chain(ids[2]), ids);
    for (std::uint16_t id : ids) EXPECT_EQ(Entry(id)->storyId, 77);
    ASSERT_EQ(UndoCommand(doc), 0);
    EXPECT_EQ(doc.Chain(rest[0]), rest);
    ASSERT_EQ(UndoCommand(doc), 0);
    EXPECT_EQ(doc.Chain(ids[0]), ids);
    // The deletion stands undone here, so clearing the record leaves all three frames in the
    // document before the next round makes new ones.
    ClearUndo(doc);
  }
}

TEST_F(Undoing, ADeletedFrameComesBackClampedToTheListOfThePageNowShown) {
  doc.InsertPages(CLabelsDoc::InsertWhere::End, 0, 1);
  for (int i = 0; i < 5; ++i) Rectangle(i * 5, 0);
  FrameObject* last = doc.currPage().displayList.at(4);
  std::uint16_t id = last->frameId();
  RecordDelete(doc, kPointer, last);  // it was at position 4
  doc.GoToPage(2);
  const int only = Rectangle(0, 0)->frameId();
  ASSERT_EQ(UndoCommand(doc), 0);
  // The recorded position 4 lies past the end of a list with one frame, so the frame goes in at
  // position 1, behind it. It joins the page now shown, not the one it was deleted from.
  EXPECT_EQ(Shown(), (std::vector<int>{only, id}));
  EXPECT_EQ(Entry(id)->pageId, doc.currPage().pageSlots[0].pageId);
  // Leaving the page files it on the page it came back on.
  doc.GoToPage(1);
  EXPECT_EQ(Shown().size(), 4u);
  doc.GoToPage(2);
  EXPECT_EQ(Shown(), (std::vector<int>{only, id}));
}

TEST_F(Undoing, AFullDisplayListRefusesTheDeletedFrameAndKeepsIt) {
  doc.InsertPages(CLabelsDoc::InsertWhere::End, 0, 1);
  FrameObject* f = Rectangle(0, 0);
  std::uint16_t id = f->frameId();
  RecordDelete(doc, kPointer, f);
  doc.GoToPage(2);
  while (!doc.currPage().displayList.Full()) ASSERT_NE(Rectangle(1, 1, 2, 2), nullptr);
  // Forgets earlier messages so that the count below covers the refusal alone.
  messages.Clear();
  EXPECT_NE(UndoCommand(doc), 0);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].text.find("frames"), std::string::npos) << messages.shown[0].text;
  EXPECT_EQ(Entry(id)->location, kLocationDeletedForUndo);
  // The refused undo has not used up the record: text and kept entry are as before, and the
  // command can be tried again.
  EXPECT_EQ(UndoMenuText(doc), "Undo Delete Frame");
  // Room made, the undo goes through.
  doc.DeleteFrame(doc.currPage().displayList.at(0));
  ASSERT_EQ(UndoCommand(doc), 0);
  EXPECT_EQ(doc.currPage().displayList.IndexOf(InView(id)), 0);
}

TEST_F(Undoing, AKeptFrameDeletedWithItsPageLeavesNothingToUndo) {
  doc.InsertPages(CLabelsDoc::InsertWhere::End, 0, 1);
  FrameObject* f = Rectangle(0, 0);
  std::uint16_t id = f->frameId();
  RecordDelete(doc, kPointer, f);
  doc.DeletePages(1, 1);
  EXPECT_EQ(Entry(id), nullptr);
  // Fails because the recorded frame no longer exists, unlike the command on an empty record,
  // which returns 0. Afterwards the record is empty.
  EXPECT_NE(UndoCommand(doc), 0);
  EXPECT_EQ(UndoMenuText(doc), "Can't Undo");
}

TEST_F(Undoing, TheHolderOfARecordIsTheToolThatMadeIt) {
  FrameObject* f = Rectangle(0, 0);
  Move(f, 1, 0);
  SetUndoHolder(doc, kPointer);  // the same tool: the record stays
  EXPECT_EQ(UndoMenuText(doc), "Undo Move Frame");
  // The new tool becomes the holder although it has recorded nothing yet, so a holder alone does
  // not mean there is something to undo.
  SetUndoHolder(doc, kRectangleTool);  // another tool: it goes
  EXPECT_EQ(UndoMenuText(doc), "Can't Undo");
  EXPECT_EQ(UndoHolder(doc), kRectangleTool);
  EXPECT_EQ(UndoCommand(doc), 0);
}

// --- the frame's attribute block ------------------------------------------------

TEST(FrameUndoCopy, TheAttributeBlockIsTheFirst68StoredBytes) {
  auto f = CreateFrame(kEllipseFrame);
  FrameBox box;
  // Coordinates beyond 16 bits, a negative height and a fractional angle would show a field stored
  // too narrow or without its sign.
  box.x = -70000;
  box.y = 123456;
  box.width = 300;
  box.height = -2;
  box.angle = 33.5f;
  box.lineWidth = 4;
  box.sides = 9;
  f->SetBox(box);
  f->lineColor = 1;
  f->fillShade = 50;
  f->dialogUnits = 3;
  f->contentColor = -5;
  f->verticalAlignMode = 2;
  std::vector<std::uint8_t> stored;
  f->WriteRecord(stored);
  auto block = f->CopyAttributesOut();
  EXPECT_TRUE(std::equal(block.begin(), block.end(), stored.begin()));

  auto g = CreateFrame(kEllipseFrame);
  g->CopyAttributesIn(block);
  EXPECT_EQ(g->box(), box);
  EXPECT_EQ(g->CopyAttributesOut(), block);
  EXPECT_TRUE(g->modified());
  // Reading a record takes its own values as the undo copy.
  auto h = CreateFrame(kEllipseFrame);
  ASSERT_TRUE(h->ReadRecord(stored));
  EXPECT_EQ(h->undoCopy(), block);
  // A frame just read has no change open, so its first BeginChange takes a fresh copy.
  EXPECT_FALSE(h->inChange());
}

TEST(FrameUndoCopy, PageShiftsMoveTheCopiesButMovesDoNot) {
  auto f = CreateFrame(kRectangleFrame);
  FrameBox box = f->box();
  box.x = 100;
  box.y = 50;
  f->SetBox(box);
  f->SaveDragBox();
  f->BeginChange();
  f->MoveBy(7, 3);
  // The move took the box from (100, 50) to (107, 53) and left both copies at (100, 50). The shift
  // applies to all three: the box becomes (7, 13), the copies (0, 10).
  f->ShiftOrigin(-100, -40);
  EXPECT_EQ(le::GetI32(&f->undoCopy()[0]), 0);
  EXPECT_EQ(le::GetI32(&f->undoCopy()[4]), 10);
  EXPECT_EQ(f->dragBox().x, 0);
  EXPECT_EQ(f->dragBox().y, 10);
  // Exchanges box and copy: the box gets (0, 10) and the copy now holds the moved place, x = 7,
  // ready for a redo.
  f->SwapUndoCopy();
  EXPECT_EQ(f->box().x, 0);
  EXPECT_EQ(f->box().y, 10);
  EXPECT_EQ(le::GetI32(&f->undoCopy()[0]), 7);
  // Far-out values saturate as the box does.
  f->ShiftOrigin(INT32_MAX, INT32_MAX);
  // The copy's x was 7, so the sum would overflow; it stops at the largest value instead of
  // wrapping to a negative place.
  EXPECT_EQ(le::GetI32(&f->undoCopy()[0]), INT32_MAX);
  EXPECT_EQ(le::GetI32(&f->undoCopy()[4]), INT32_MAX);
  // Checked on y because its 10 overflows; the drag box's x was 0 and would reach the same value
  // without saturating.
  EXPECT_EQ(f->dragBox().y, INT32_MAX);
}

}  // namespace
}  // namespace kartello
