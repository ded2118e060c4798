/*
 * Holds the label document's menu items as fixed tables and turns a table into menu entries. Each
 * table is a static vector built on the first call and returned by reference. AddLabelItems walks
 * one in order, adding a separator for id 0 and calling the supplied function for the rest, so the
 * caller decides how an action is made, connected and enabled.
 */
#include "LabelMenus.h"

#include <QMenu>

#include "labeltools/CommandTable.h"

namespace kartello::app {

namespace cmd = labeltools::cmd;

// The leading separator sets these items off from Undo, which MainWindow adds first. MainWindow
// also reads each keys string as a QKeySequence, so it must be in Qt's notation.
const std::vector<LabelMenuItem>& LabelEditItems() {
  static const std::vector<LabelMenuItem> items = {
      {0},
      {cmd::kCut, "Cu&t", "Ctrl+X"},
      {cmd::kCopy, "&Copy", "Ctrl+C"},
      {cmd::kPaste, "&Paste", "Ctrl+V"},
      {cmd::kClear, "Clear"},
      {cmd::kSelectAll, "Select All", "Ctrl+A"},
      {0},
      {cmd::kImportText, "Import Text...", "Ctrl+M"},
      {cmd::kImportGraphics, "Import Graphics...", "Ctrl+Shift+M"},
      {cmd::kFindReplace, "Find\\Replace Text...", "Ctrl+F"},
  };
  return items;
}

// The database item carries its key inside the text, after a tab, and leaves keys empty, so
// MainWindow shows the key but makes no key action for it.
const std::vector<LabelMenuItem>& LabelPrintItems() {
  // Ctrl+P is not the item's own key: PrintCommands routes it by the active
  // document's kind.
  static const std::vector<LabelMenuItem> items = {
      {cmd::kPrintPreview, "Print Pre&view"},
      {cmd::kLabelFromDatabase, "Label From Database...\tCtrl+P"},
      {cmd::kBulkMailLabels, "Bulk Mail Labels..."},
      {cmd::kSheetOfActiveLabels, "Sheet of Active Labels..."},
      {cmd::kReturnAddressLabels, "Return Address Labels..."},
  };
  return items;
}

const std::vector<LabelMenuItem>& LabelViewItems() {
  // The zoom items take consecutive ids from kZoomFirst, so each offset belongs to its text: 0 is
  // Fit in Window and 6 is Other.
  static const std::vector<LabelMenuItem> items = {
      {0},
      {cmd::kZoomFirst + 0, "Fit in Window"},
      {cmd::kZoomFirst + 1, "Zoom to 25%"},
      {cmd::kZoomFirst + 2, "Zoom to 50%"},
      {cmd::kZoomFirst + 3, "Zoom to 75%"},
      {cmd::kZoomFirst + 4, "Zoom to Actual Size 100%"},
      {cmd::kZoomFirst + 5, "Zoom to 200%"},
      {cmd::kZoomFirst + 6, "Other..."},
      {0},
      {cmd::kShowGuides, "Show Guides", "", true},
      {cmd::kShowNonprinting, "Show Nonprinting Areas", "", true},
      {cmd::kSnapToGuides, "Snap to Guides", "", true},
      {cmd::kGuideSettings, "Guide Settings..."},
      {cmd::kRulerSettings, "Ruler Settings..."},
      {cmd::kPreferences, "Preferences...", "Ctrl+Y"},
  };
  return items;
}

const std::vector<LabelMenuItem>& LabelLayoutItems() {
  // If an item's id already has an action in MainWindow, that action is put in the menu and the
  // text and keys given here go unused.
  static const std::vector<LabelMenuItem> items = {
      {cmd::kLabelSetup, "&Label Setup...", "Ctrl+L"},
      {0},
      {cmd::kInsertPage, "Insert Page..."},
      {cmd::kDeletePage, "Delete Page..."},
      {cmd::kGotoPage, "Goto Page..."},
      {0},
      {cmd::kReturnAddressInfo, "Return Address Info..."},
      {cmd::kCreateColor, "Create Color..."},
  };
  return items;
}

const std::vector<LabelMenuItem>& LabelObjectItems() {
  static const std::vector<LabelMenuItem> items = {
      {cmd::kObjectInfo, "Object Info...", "Ctrl+I"},
      {cmd::kFrameInfo, "Frame Info...", "Ctrl+Shift+F"},
      {cmd::kFillInfo, "Fill Info..."},
      {cmd::kTextRunaround, "Text Runaround...", "Ctrl+R"},
      {0},
      {cmd::kDuplicate, "Duplicate", "Ctrl+D"},
      {cmd::kDelete, "Delete"},
      {0},
      {cmd::kGroup, "Group", "Ctrl+G"},
      {cmd::kUngroup, "UnGroup", "Ctrl+U"},
      {cmd::kBringToFront, "Bring to Front", "Ctrl+]"},
      {cmd::kSendToBack, "Send to Back", "Ctrl+["},
      {cmd::kShuffleForward, "Shuffle Forward", "Ctrl+\\"},
      {cmd::kAlignObject, "Align Object...", "Ctrl+Shift+A"},
      // The barcode, counter, QuickAddress and field items follow from
      // BarcodeCommands, which handles them itself.
  };
  return items;
}

// The action that add returns is dropped here, so add must do its own registering and connecting.
void AddLabelItems(QMenu* menu, const std::vector<LabelMenuItem>& items,
                   const std::function<QAction*(QMenu*, const LabelMenuItem&)>& add) {
  for (const LabelMenuItem& item : items) {
    if (item.id == 0) menu->addSeparator();
    else add(menu, item);
  }
}

}  // namespace kartello::app
