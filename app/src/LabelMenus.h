#pragma once

#include <QKeySequence>
#include <QString>
#include <functional>
#include <vector>

class QMenu;
class QMenuBar;
class QAction;

namespace kartello::app {

// One item of the label document's menus; id 0 is a separator.
struct LabelMenuItem {
  int id = 0;
  const char* text = "";
  const char* keys = "";  // the accelerator, also shown after the text
  bool checkable = false;
};

// The label document's items of the File, Edit and View menus, and its Layout and
// Object menus, in order.
const std::vector<LabelMenuItem>& LabelEditItems();
// The File menu's preview and print items.
const std::vector<LabelMenuItem>& LabelPrintItems();
const std::vector<LabelMenuItem>& LabelViewItems();
const std::vector<LabelMenuItem>& LabelLayoutItems();
const std::vector<LabelMenuItem>& LabelObjectItems();

// Adds items to a menu through add (which makes and registers the action).
void AddLabelItems(QMenu* menu, const std::vector<LabelMenuItem>& items,
                   const std::function<QAction*(QMenu*, const LabelMenuItem&)>& add);

}  // namespace kartello::app
