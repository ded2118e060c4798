#pragma once

#include <functional>
#include <map>

#include "labeltools/LabelTools.h"

namespace kartello::labeltools {

// What a command's update handler says of its menu item and button.
struct CommandState {
  bool enabled = false;
  bool checked = false;
};

// One command id -> handler table for a document. The menu bar, the
// right-button menus, the toolbars and the accelerators all go through it,
// so a command is enabled, checked and run the same way from everywhere.
class CommandTable {
 public:
  using Run = std::function<void()>;
  using Update = std::function<CommandState()>;

  // Adds or replaces a command (later parts of the program take over ids).
  void Add(int id, Run run, Update update);
  // A command whose work comes later: present, always disabled.
  void AddDisabled(int id);
  // A command that exists and does nothing.
  void AddNothing(int id);

  bool Has(int id) const { return commands_.count(id) != 0; }
  // An unknown id is disabled.
  CommandState State(int id) const;
  // Runs the command when its update handler enables it; false otherwise.
  bool Execute(int id);

 private:
  struct Entry {
    Run run;
    Update update;
  };
  std::map<int, Entry> commands_;
};

// Command ids of the label document.
namespace cmd {
inline constexpr int kSave = 57603;
inline constexpr int kUndo = 57643;
inline constexpr int kCut = 57635;
inline constexpr int kCopy = 57634;
inline constexpr int kPaste = 57637;
inline constexpr int kClear = 57632;
inline constexpr int kSelectAll = 32842;
inline constexpr int kImportText = 32833;
inline constexpr int kImportGraphics = 32834;
inline constexpr int kLabelSetup = 32835;
inline constexpr int kPrintPreview = 33441;
// The print commands, one per merge mode.
inline constexpr int kLabelFromDatabase = 32837;
inline constexpr int kBulkMailLabels = 32838;
inline constexpr int kSheetOfActiveLabels = 32839;
inline constexpr int kReturnAddressLabels = 33391;
inline constexpr int kFindReplace = 57636;
inline constexpr int kReturnAddressInfo = 32846;
inline constexpr int kCreateColor = 32952;
inline constexpr int kRulerSettings = 32953;
inline constexpr int kGuideSettings = 32954;
inline constexpr int kPreferences = 32955;
inline constexpr int kZoomFirst = 32848;
inline constexpr int kZoomLast = 32854;
inline constexpr int kShowGuides = 32856;
inline constexpr int kShowNonprinting = 32857;
inline constexpr int kInsertPage = 32858;
inline constexpr int kDeletePage = 32859;
inline constexpr int kGotoPage = 32860;
inline constexpr int kPreviousPage = 1379;
inline constexpr int kNextPage = 1380;
inline constexpr int kObjectInfo = 32881;
inline constexpr int kFrameInfo = 32882;
inline constexpr int kFillInfo = 32883;
inline constexpr int kTextRunaround = 32884;
inline constexpr int kDuplicate = 32885;
inline constexpr int kDelete = 32886;
inline constexpr int kGroup = 32887;
inline constexpr int kGroupButton = 33273;
inline constexpr int kUngroup = 32888;
inline constexpr int kUngroupButton = 33274;
inline constexpr int kBringToFront = 32889;
inline constexpr int kBringToFrontButton = 33278;
inline constexpr int kSendToBack = 32890;
inline constexpr int kSendToBackButton = 33276;
inline constexpr int kShuffleForward = 32891;
inline constexpr int kAlignObject = 32892;
inline constexpr int kPlaceBarcode = 32893;
inline constexpr int kPlaceCounter = 32894;
inline constexpr int kPlaceQuickAddress = 32895;
inline constexpr int kMakeBarcode = 32896;
inline constexpr int kBarcodeInfo = 33280;
inline constexpr int kCounterInfo = 33474;
inline constexpr int kQuickAddressInfo = 33281;
// Not a menu id of the table: the snapping switch also offered by the
// zoom box's menu and "Guide settings".
inline constexpr int kSnapToGuides = 34010;
}  // namespace cmd

// The commands the Pointer tool carries out on its own: select all, delete,
// group, ungroup, stacking order, duplicate. Each needs the Pointer tool.
void AddPointerCommands(CommandTable& table, LabelTools& tools);
// The commands whose dialogs or work come with later parts of the program,
// and the ids that do nothing.
void AddPlaceholderCommands(CommandTable& table);

}  // namespace kartello::labeltools
