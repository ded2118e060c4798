#include "labeltools/CommandTable.h"

#include "labeltools/Arrange.h"
#include "labeltools/Tools.h"

namespace kartello::labeltools {

void CommandTable::Add(int id, Run run, Update update) { commands_[id] = {std::move(run), std::move(update)}; }

void CommandTable::AddDisabled(int id) {
  Add(id, [] {}, [] { return CommandState{}; });
}

void CommandTable::AddNothing(int id) {
  Add(id, [] {}, [] { return CommandState{true, false}; });
}

CommandState CommandTable::State(int id) const {
  auto it = commands_.find(id);
  if (it == commands_.end() || !it->second.update) return {};
  return it->second.update();
}

bool CommandTable::Execute(int id) {
  auto it = commands_.find(id);
  if (it == commands_.end() || !State(id).enabled) return false;
  Run run = it->second.run;  // the handler may replace table entries
  if (run) run();
  return true;
}

void AddPointerCommands(CommandTable& table, LabelTools& tools) {
  LabelTools* t = &tools;
  auto pointer = [t] { return t->activeIndex() == kPointerTool; };
  auto selection = [t]() -> Selection& {
    Selection& s = t->pointer().selection();
    s.Prune();
    return s;
  };
  auto withSelection = [pointer, selection] { return CommandState{pointer() && !selection().empty(), false}; };

  table.Add(cmd::kSelectAll, [t] {
    if (t->activeIndex() == kPointerTool) SelectAll(*t);
  }, [t] { return CommandState{t->activeIndex() == kPointerTool && t->doc().currPage().displayList.count() > 0, false}; });
  for (int id : {cmd::kDelete, cmd::kClear}) table.Add(id, [t] { DeleteSelected(*t); }, withSelection);
  table.Add(cmd::kDuplicate, [t] { Duplicate(*t); }, withSelection);
  for (int id : {cmd::kGroup, cmd::kGroupButton})
    table.Add(id, [t] { Group(*t); }, [pointer, selection] { return CommandState{pointer() && CanGroup(selection()), false}; });
  for (int id : {cmd::kUngroup, cmd::kUngroupButton})
    table.Add(id, [t] { Ungroup(*t); }, [pointer, selection] { return CommandState{pointer() && CanUngroup(selection()), false}; });
  for (int id : {cmd::kBringToFront, cmd::kBringToFrontButton})
    table.Add(id, [t] { ChangeStacking(*t, Stacking::ToFront); }, withSelection);
  for (int id : {cmd::kSendToBack, cmd::kSendToBackButton})
    table.Add(id, [t] { ChangeStacking(*t, Stacking::ToBack); }, withSelection);
  table.Add(cmd::kShuffleForward, [t] { ChangeStacking(*t, Stacking::ShuffleForward); }, withSelection);
}

void AddPlaceholderCommands(CommandTable& table) {
  // Object dialogs, printing, pictures, colours, label setup and return
  // addresses are put on each label window's table by their own parts of the
  // program; until then they stay greyed. Barcode, counter,
  // QuickAddress and field commands are the main window's (BarcodeCommands);
  // text import and find/replace the label window's (TextFindCommands), as
  // is Import Graphics (PictureCommands);
  // Cut, Copy and Paste the application's, which owns the clipboard store.
  for (int id : {cmd::kObjectInfo, cmd::kFrameInfo, cmd::kFillInfo, cmd::kTextRunaround,
                 cmd::kLabelSetup, cmd::kPrintPreview,
                 cmd::kReturnAddressInfo, cmd::kCreateColor, cmd::kAlignObject, cmd::kCut, cmd::kCopy,
                 cmd::kPaste, cmd::kLabelFromDatabase, cmd::kBulkMailLabels, cmd::kSheetOfActiveLabels,
                 cmd::kReturnAddressLabels})
    table.AddDisabled(id);
  for (int id : {33440, 33442, 33472, 33473, 34004}) table.AddNothing(id);
}

}  // namespace kartello::labeltools
