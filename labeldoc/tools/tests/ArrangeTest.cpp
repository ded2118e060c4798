// The Pointer tool's document commands: stacking order, grouping with
// nesting, duplicating with groups and with a full list, aligning, deleting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "labeldoc/testing/PlaceFrame.h"
#include "engine/Messages.h"
#include "labeltools/Arrange.h"
#include "labeltools/AttributeCommands.h"
#include "labeltools/ColorTableCommand.h"
#include "labeltools/Tools.h"
#include "platform/testing/RecordingMessages.h"
#include "platform/testing/TempFolder.h"
#include "printing/testing/SampleStocks.h"
#include "undo/Undo.h"

namespace kartello::labeltools {
namespace {

// Runs the ordering functions on plain letters, with the list written back to front. Shuffling BD
// forward lets B pass C and D pass E, giving ACBED; with DE, E is already in front, so D cannot
// pass it and nothing changes.
TEST(Arrange, StackingOrderTable) {
  struct Case {
    Stacking how;
    std::string selected;
    std::string expected;
  } cases[] = {
      {Stacking::ToBack, "BD", "BDACE"},
      {Stacking::ToFront, "BD", "ACEBD"},
      {Stacking::ShuffleForward, "BD", "ACBED"},
      {Stacking::ShuffleForward, "DE", "ABCDE"},
      {Stacking::ShuffleForward, "A", "BACDE"},
      {Stacking::ToBack, "AB", "ABCDE"},
      {Stacking::ToFront, "", "ABCDE"},
  };
  for (const Case& c : cases) {
    std::vector<char> list = {'A', 'B', 'C', 'D', 'E'};
    // An empty string matches no letter, which gives the case with nothing selected.
    auto selected = [&](char v) { return c.selected.find(v) != std::string::npos; };
    switch (c.how) {
      case Stacking::ToBack: SendToBackOrder(list, selected); break;
      case Stacking::ToFront: BringToFrontOrder(list, selected); break;
      case Stacking::ShuffleForward: ShuffleForwardOrder(list, selected); break;
    }
    // The streamed command and letters tell which row failed, since all rows share this line.
    EXPECT_EQ(std::string(list.begin(), list.end()), c.expected) << static_cast<int>(c.how) << " " << c.selected;
  }
}

// A still view: scroll stays at the origin, Snap returns its argument and Autoscroll refuses, so a
// test's result depends on its commands alone.
class Host : public ToolHost {
 public:
  Zoom zoom() const override { return {4, 1, 1}; }
  draw::Point scroll() const override { return {}; }
  draw::Point clientSize() const override { return {400, 300}; }
  void ScrollTo(int, int) override {}
  bool Autoscroll(draw::Point) override { return false; }
  draw::Point Snap(draw::Point p) const override { return p; }
  void SetZoom(const Zoom&) override {}
  void Redraw() override {}
};

// One document with its tools, built afresh for each test. Member order matters: messages and
// folder exist before the document uses them, and tools is declared last, so it is destroyed while
// doc and host are still alive.
struct Page {
  Page() {
    // EXPECT rather than ASSERT, because a fatal assertion returns from its function and cannot be
    // used in a constructor.
    EXPECT_EQ(doc.NewDocument(kartello::testing::OneLabelSheet("Arrange", 8, 6), folder.path()), 0);
    tools.SetHost(&host);
  }
  FrameObject* Add(int x, int y, int w = 20, int h = 10) {
    return kartello::testing::PlaceFrame(doc, kRectangleFrame, x, y, w, h);
  }
  Selection& selection() { return tools.pointer().selection(); }
  // Replaces the selection, picking the frames in the given order. That order matters to
  // alignment, which can use the first selected frame as its reference; a grouped frame brings in
  // its whole group.
  void Select(std::vector<FrameObject*> frames) {
    selection().Clear();
    for (FrameObject* f : frames) selection().Select(f);
  }
  // Returns the live display list, not a copy, so sizes and order read after a command show its
  // effect. The tests only read through it.
  std::vector<FrameObject*>& view() { return const_cast<std::vector<FrameObject*>&>(doc.currPage().displayList.frames()); }
  int groups() { return doc.currPage().groupList.count(); }
  Rect page() { return doc.GetBoundPG(0); }

  kartello::testing::RecordingMessages messages;
  kartello::testing::TempFolder folder;
  CLabelsDoc doc;
  Host host;
  LabelTools tools{doc};
};

TEST(Arrange, StackingCommandsReorderTheDisplayListAndClearUndo) {
  Page p;
  std::vector<FrameObject*> f;
  for (int i = 0; i < 5; ++i) f.push_back(p.Add(10 * i, 0));
  p.Select({f[1], f[3]});
  // Puts a record in place first, so that the CanUndo check below shows that the command cleared
  // it.
  p.tools.MakeUndoRecord(p.tools.pointer(), kUndoMoveFrame, {f[1]});
  ChangeStacking(p.tools, Stacking::ShuffleForward);
  // f[1] passes f[2] and f[3] passes f[4], the same result as ACBED in the letter table.
  EXPECT_EQ(p.view(), (std::vector<FrameObject*>{f[0], f[2], f[1], f[4], f[3]}));
  EXPECT_FALSE(CanUndo(p.doc));
  // Reordering the page must leave the same frames selected.
  EXPECT_EQ(p.selection().frames(), (std::vector<FrameObject*>{f[1], f[3]}));
  ChangeStacking(p.tools, Stacking::ToBack);
  // Starts from the shuffled order: f[1] and f[3] go to the back in their relative order, and the
  // rest keep theirs.
  EXPECT_EQ(p.view(), (std::vector<FrameObject*>{f[1], f[3], f[0], f[2], f[4]}));
}

// Builds a group within a group, then takes only the outer one apart. Each step relies on the
// selection the previous one left or set.
TEST(Arrange, GroupingNestsAndUngroupRestoresTheInnerGroup) {
  Page p;
  FrameObject* a = p.Add(0, 0);
  FrameObject* b = p.Add(30, 0);
  FrameObject* c = p.Add(60, 40);
  p.Select({a, b});
  EXPECT_TRUE(CanGroup(p.selection()));
  ASSERT_TRUE(Group(p.tools));
  ASSERT_EQ(p.groups(), 1);
  FrameObject* inner = p.doc.currPage().groupList.at(0);
  EXPECT_EQ(inner->Bounds(), a->Bounds().Union(b->Bounds()));
  EXPECT_FALSE(CanGroup(p.selection()));  // exactly one group already
  EXPECT_TRUE(CanUngroup(p.selection()));

  p.Select({a, c});  // selects the inner group with c
  // Picking a brings in b through the inner group, and c makes three; the count covers frames, not
  // the group object.
  ASSERT_EQ(p.selection().count(), 3);
  ASSERT_TRUE(Group(p.tools));
  ASSERT_EQ(p.groups(), 2);
  FrameObject* outer = p.doc.currPage().groupList.at(1);
  // Links run from the innermost group outwards, so a has two and c, which joined only the outer
  // group, has one.
  EXPECT_EQ(a->linkList(), (std::vector<std::int32_t>{inner->frameId(), outer->frameId()}));
  EXPECT_EQ(c->linkList(), (std::vector<std::int32_t>{outer->frameId()}));
  // Clicking any of the three selects the outer group.
  p.Select({b});
  // b was never picked for the outer group itself, yet its top-level group is now the outer one,
  // so all three frames follow.
  EXPECT_EQ(p.selection().count(), 3);
  EXPECT_EQ(p.selection().groups(), (std::vector<FrameObject*>{outer}));

  ASSERT_TRUE(Ungroup(p.tools));
  EXPECT_EQ(p.groups(), 1);
  // c belonged to the outer group alone and ends up with no links, while a and b stay in the inner
  // group.
  EXPECT_TRUE(c->linkList().empty());
  // Ungrouping keeps everything selected, with the inner group now standing as a top-level group.
  EXPECT_EQ(p.selection().groups(), (std::vector<FrameObject*>{inner}));
  EXPECT_EQ(p.selection().frames(), (std::vector<FrameObject*>{a, b, c}));
  EXPECT_FALSE(inner->InGroup());
}

TEST(Arrange, GroupingWithAFullGroupListSays425) {
  Page p;
  FrameObject* a = p.Add(0, 0);
  FrameObject* b = p.Add(30, 0);
  while (!p.doc.currPage().groupList.Full()) p.doc.currPage().groupList.Append(a);  // fill it
  p.Select({a, b});
  // Drops anything shown during setup, so the count of one below belongs to Group.
  p.messages.Clear();
  EXPECT_FALSE(Group(p.tools));
  ASSERT_EQ(p.messages.shown.size(), 1u);
  // Searches for the loaded string rather than fixed words, so the text can change without
  // breaking the test.
  EXPECT_NE(p.messages.shown[0].text.find(LoadString(425)), std::string::npos);
  // A refused Group must not leave a half-made link on its members.
  EXPECT_FALSE(a->InGroup());
  // The filler entries all point at a, which the display list holds too, so they are removed
  // before the document is destroyed.
  p.doc.currPage().groupList.Clear();
}

TEST(Arrange, DuplicateCopiesTheGroupStructureTenPointsAway) {
  Page p;
  FrameObject* a = p.Add(0, 0);
  FrameObject* b = p.Add(30, 0);
  p.Select({a, b});
  ASSERT_TRUE(Group(p.tools));
  FrameObject* group = p.doc.currPage().groupList.at(0);
  Duplicate(p.tools);
  // Two sources and two copies. The copies are added at the end, so they are found at positions 2
  // and 3.
  ASSERT_EQ(p.view().size(), 4u);
  ASSERT_EQ(p.groups(), 2);
  FrameObject* copyA = p.view()[2];
  FrameObject* copyB = p.view()[3];
  FrameObject* copyGroup = p.doc.currPage().groupList.at(1);
  EXPECT_EQ(copyA->box().x, a->box().x + 10);
  EXPECT_EQ(copyA->box().y, a->box().y + 10);
  // The copy must link to the new group's id; keeping the old id would tie it to the source group.
  EXPECT_EQ(copyB->linkList(), (std::vector<std::int32_t>{copyGroup->frameId()}));
  // The source keeps its single link, so duplicating did not change the original group.
  EXPECT_EQ(b->linkList(), (std::vector<std::int32_t>{group->frameId()}));
  EXPECT_EQ(copyGroup->Bounds(), group->Bounds().Offset(10, 10));
  // The selection moves to the copies, so a following command acts on them and not on the sources.
  EXPECT_EQ(p.selection().frames(), (std::vector<FrameObject*>{copyA, copyB}));
  EXPECT_EQ(p.selection().groups(), (std::vector<FrameObject*>{copyGroup}));
}

TEST(Arrange, DuplicateIntoAFullListMakesWhatFitsOnItsSourceAndSays424) {
  Page p;
  // Three frames are chosen while the filled list has room for just one more: 448 frames before,
  // 449 after.
  std::vector<FrameObject*> chosen = {p.Add(0, 0), p.Add(30, 0), p.Add(60, 0)};
  while (p.view().size() < 448) p.Add(100, 100, 5, 5);
  p.Select(chosen);
  p.messages.Clear();
  Duplicate(p.tools);
  ASSERT_EQ(p.view().size(), 449u);
  // In this case the copy lies exactly on its source, without the usual shift of 10.
  EXPECT_EQ(p.view().back()->box(), chosen[0]->box());
  // Only the copy that was made is selected; the chosen sources are not.
  EXPECT_EQ(p.selection().frames(), (std::vector<FrameObject*>{p.view().back()}));
  ASSERT_EQ(p.messages.shown.size(), 1u);
  EXPECT_NE(p.messages.shown[0].text.find(LoadString(424)), std::string::npos);
}

// The last flag of the spec picks the reference. With false, left alignment goes to the leftmost
// frame at 10, so 40 moves by -30 and 25 by -15; with true the first selected frame at 40 stays
// and the others move by 30 and 15.
TEST(Arrange, AlignTable) {
  struct Case {
    AlignSpec spec;
    std::vector<AlignMove> moves;  // frames [40,61)x[5,15), [10,30)x[5,15), [25,44)x[20,25); the first selected is the one at 40
  } cases[] = {
      {{AlignSpec::kLeftOrTop, AlignSpec::kNoChange, false}, {{-30, 0}, {0, 0}, {-15, 0}}},
      {{AlignSpec::kLeftOrTop, AlignSpec::kNoChange, true}, {{0, 0}, {30, 0}, {15, 0}}},
      {{AlignSpec::kRightOrBottom, AlignSpec::kNoChange, false}, {{-31, 0}, {0, 0}, {-14, 0}}},
      // Centres: (10 + 30) / 2 = 20 against (40 + 61) / 2 = 50 and (25 + 44) / 2 = 34.
      {{AlignSpec::kCenters, AlignSpec::kNoChange, false}, {{-30, 0}, {0, 0}, {-14, 0}}},
      // The top reference is the frame with the smallest top (the one at y 5).
      {{AlignSpec::kNoChange, AlignSpec::kLeftOrTop, false}, {{0, 0}, {0, 0}, {0, -15}}},
      {{AlignSpec::kNoChange, AlignSpec::kRightOrBottom, true}, {{0, 0}, {0, 0}, {0, -10}}},
  };
  for (const Case& c : cases) {
    // A new page for every row, so no frame or selection carries over.
    Page p;
    FrameObject* first = p.Add(40, 5, 21, 10);
    FrameObject* left = p.Add(10, 0, 20, 10);
    FrameObject* other = p.Add(25, 20, 19, 5);
    // Brings this frame from y 0 down to y 5, level with the first one, as the table assumes.
    left->SetBox([&] { FrameBox b = left->box(); b.y += 5; return b; }());
    // The selection is kept back to front; the first selected is remembered.
    p.Select({first, left, other});
    // The moves come in display-list order, which here is also the order in which the frames were
    // added.
    EXPECT_EQ(AlignMoves(p.selection(), c.spec), c.moves);
  }
}

TEST(Arrange, AlignMovesAGroupAsAWholeAndMakesAChangeRecord) {
  Page p;
  FrameObject* a = p.Add(50, 0);
  FrameObject* b = p.Add(80, 10);
  FrameObject* c = p.Add(10, 30);
  p.Select({a, b});
  ASSERT_TRUE(Group(p.tools));
  // Selects the whole group through a, together with c, so alignment has two units to line up, not
  // three.
  p.Select({a, c});
  Align(p.tools, {AlignSpec::kLeftOrTop, AlignSpec::kNoChange, false});
  // The group's left edge goes from 50 to c's 10, a shift of -40, which also takes b from 80 to
  // 40.
  EXPECT_EQ(a->box().x, p.page().left + 10);
  EXPECT_EQ(b->box().x, p.page().left + 40);  // kept its place in the group
  // The group's own bounds must follow its members, or they would still start at 50.
  EXPECT_EQ(p.doc.currPage().groupList.at(0)->Bounds().left, p.page().left + 10);
  EXPECT_EQ(CurrentUndoKind(p.doc), kUndoChangeFrame);
}

// Follows the two ways of deleting: a single frame goes at once and can be undone, while several
// frames need a confirmation and leave no undo.
TEST(Arrange, DeleteOneFrameCanBeUndoneSeveralAskFirst) {
  Page p;
  FrameObject* a = p.Add(0, 0);
  FrameObject* b = p.Add(30, 0);
  FrameObject* c = p.Add(60, 0);
  p.Select({a});
  ASSERT_TRUE(DeleteSelected(p.tools));
  EXPECT_TRUE(p.messages.shown.empty());
  EXPECT_EQ(p.view().size(), 2u);
  EXPECT_EQ(CurrentUndoKind(p.doc), kUndoDeleteFrame);
  // Undo brings a back, so the page has three frames again for the second half.
  ASSERT_EQ(UndoCommand(p.doc), 0);
  EXPECT_EQ(p.view().size(), 3u);

  p.Select({b, c});
  ASSERT_TRUE(Group(p.tools));
  p.messages.answers = {0};  // Cancel
  // Refusing must leave the page as it was, with all three frames still present.
  EXPECT_FALSE(DeleteSelected(p.tools));
  EXPECT_EQ(p.view().size(), 3u);
  ASSERT_EQ(p.messages.shown.size(), 1u);
  EXPECT_EQ(p.messages.shown[0].kind, MessageKind::Question);
  EXPECT_NE(p.messages.shown[0].text.find(LoadString(434)), std::string::npos);

  p.messages.answers = {1};
  ASSERT_TRUE(DeleteSelected(p.tools));
  // Only a is left, since b and c were deleted together with their group.
  EXPECT_EQ(p.view().size(), 1u);
  EXPECT_EQ(p.groups(), 0);  // the group went with its members
  EXPECT_FALSE(CanUndo(p.doc));
}

// Leaves the frame referenced from a tool's last and working pointers and from the selection, then
// deletes it through the document alone. All three must let go of it without any call to the
// tools.
TEST(Arrange, ToolsForgetFramesThatAreDestroyed) {
  Page p;
  p.tools.SelectTool(kRectangleTool);
  FrameObject* f = p.Add(0, 0);
  p.tools.tool(kRectangleTool).last = f;
  p.tools.tool(kRectangleTool).working = f;
  p.tools.SelectTool(kPointerTool);
  p.Select({f});
  p.doc.DeleteFrame(f);
  EXPECT_EQ(p.tools.tool(kRectangleTool).last, nullptr);
  EXPECT_EQ(p.tools.tool(kRectangleTool).working, nullptr);
  EXPECT_TRUE(p.selection().empty());
}


TEST(Arrange, AttributeMenuSetsEverySelectedFrameAsOneUndoableStep) {
  Page p;
  FrameObject* a = p.Add(0, 0);
  FrameObject* b = p.Add(30, 0);
  p.Select({a, b});
  // An entry is checked when the selected frames agree on its value, and both frames start with
  // the same width.
  EXPECT_TRUE(AttributeEntry(p.tools, 32946).checked);  // "2 pt", the default width
  const MenuCommand fourPt = *DecodeAttributeMenuId(32948);
  ApplyAttribute(p.tools, fourPt.attribute, fourPt.value);
  EXPECT_EQ(a->box().lineWidth, 6);
  EXPECT_EQ(b->box().lineWidth, 6);
  EXPECT_EQ(CurrentUndoKind(p.doc), kUndoChangeFrame);
  EXPECT_TRUE(AttributeEntry(p.tools, 32948).checked);
  EXPECT_FALSE(AttributeEntry(p.tools, 32951).checked);
  // A single undo restores both frames, which shows that the change was recorded as one step.
  ASSERT_EQ(Undo(p.doc), 0);
  EXPECT_EQ(a->box().lineWidth, 2);
  EXPECT_EQ(b->box().lineWidth, 2);

  // Mixed values check nothing; the style entries 7..9 follow the first frame.
  b->fillPattern = 3;
  // b now differs from a, because its pattern was set directly and not through the menu, so
  // neither fill entry may be checked.
  EXPECT_FALSE(AttributeEntry(p.tools, 35100).checked);
  EXPECT_FALSE(AttributeEntry(p.tools, 35103).checked);
  EXPECT_TRUE(AttributeEntry(p.tools, 33329).enabled);
  FrameObject* e = kartello::testing::PlaceFrame(p.doc, kEllipseFrame, 60, 0, 20, 10);
  p.Select({e});
  // With an ellipse as the first frame this style entry is disabled, while 33326 stays available.
  EXPECT_FALSE(AttributeEntry(p.tools, 33327).enabled);
  EXPECT_TRUE(AttributeEntry(p.tools, 33326).enabled);
  p.Select({});
  // With nothing selected, even the entry that the ellipse allowed is disabled.
  EXPECT_FALSE(AttributeEntry(p.tools, 33326).enabled);
}

TEST(Arrange, DialogEditAppliesOnlyTouchedValuesAsOneStep) {
  Page p;
  FrameObject* a = p.Add(0, 0, 20, 10);
  FrameObject* b = p.Add(30, 0, 40, 10);
  p.Select({a, b});
  FieldEdit edit;
  // Height is the only value set. The widths 20 and 40 differ on purpose, so a dialog edit that
  // wrote untouched fields would show up below.
  edit.Set(kHeight, 25);
  ApplyFieldEdit(p.tools, p.selection().frames(), edit);
  EXPECT_EQ(a->box().width, 20);
  EXPECT_EQ(b->box().width, 40);
  EXPECT_EQ(b->box().height, 25);
  EXPECT_EQ(CurrentUndoKind(p.doc), kUndoChangeFrame);
  ASSERT_EQ(Undo(p.doc), 0);
  EXPECT_EQ(b->box().height, 10);
}

TEST(Arrange, ColorTableIsReplacedAsAWholeAndClearsUndo) {
  Page p;
  FrameObject* a = p.Add(0, 0);
  p.Select({a});
  // A value other than the -1 used below, so the test can tell whether replacing the table
  // disturbs it.
  p.doc.colors().SetSeparation(3);
  // A waiting record serves both halves: the replacement without a change must keep it and the
  // real one must clear it.
  p.tools.MakeUndoRecord(p.tools.pointer(), kUndoMoveFrame, {a});
  // Setup may have marked the document modified, so the flag is reset before the first check.
  p.doc.SetModified(false);

  render::ColorTable same = p.doc.colors();
  same.SetSeparation(-1);  // the separation is the view's, not part of the table
  // The tables differ only in separation, which counts as no change: the result is false, and
  // neither the modified flag nor undo is touched.
  EXPECT_FALSE(ReplaceColorTable(p.tools, same));
  EXPECT_FALSE(p.doc.modified());
  EXPECT_TRUE(CanUndo(p.doc));

  render::ColorTable changed = p.doc.colors();
  changed.Set(2, 0x123456, "Sea");
  ASSERT_TRUE(ReplaceColorTable(p.tools, changed));
  EXPECT_EQ(p.doc.colors().At(2).value, 0x123456u);
  EXPECT_EQ(p.doc.colors().At(2).name, "Sea");
  // The separation set on the document survives the replacement.
  EXPECT_EQ(p.doc.colors().Separation(), 3);
  EXPECT_TRUE(p.doc.modified());
  EXPECT_FALSE(CanUndo(p.doc));

  // Resetting goes through the same command, so entry 2 returns from the changed colour to its
  // default.
  changed.ResetAll();
  ReplaceColorTable(p.tools, changed);
  EXPECT_EQ(p.doc.colors().At(2).value, render::ColorTable::Default(2).value);
}

}  // namespace
}  // namespace kartello::labeltools
