/*
 * Builds the Database menu and toolbar and keeps them in step with the active database window. The
 * actions made here hold no window of their own: they go through Route, which looks up the active
 * one when triggered and gives it the command number. UpdateDatabaseCommands works the other way,
 * asking that window what to enable, check and show. Boxes and the browse menu are found by object
 * name, so the menu must be built before the toolbar, and both before an update or activation.
 */
#include "dbwin/DbCommands.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStandardItemModel>
#include <QStyle>
#include <QToolBar>

#include "CLabelsView.h"
#include "KartelloApp.h"
#include "LabelDocWindow.h"
#include "MainWindow.h"
#include "dbwin/DbEngine.h"
#include "database/Fields.h"
#include "dbwin/CChFrameDB.h"
#include "dbwin/EngineText.h"
#include "dbwin/ExchangeCommands.h"
#include "engine/Cp1252.h"
#include "labeltools/ToolIds.h"

namespace kartello::app {

namespace {

using namespace db::dbcmd;

// Parallel to kFindCommands: the entry at index i runs the command at index i. The two must keep
// the same order and length, and the bound of 5 in the "FindBox" handler goes with them.
const char* kFindItems[] = {"Find One", "Find All", "Search All Fields", "Query", "Show All Records"};
constexpr int kFindCommands[] = {kFindOne, kFindAll, kSearchAllFields, kQuery, kShowAllRecords};

// A key named after the tab in text is only displayed; the binding comes from keys, and an empty
// one binds nothing.
struct Item {
  int id;
  const char* text;
  const char* keys;
};

// Commands that stay in the menu; those of other windows' kinds are not here.
const Item kRecordItems[] = {
    {kUpdateRecord, "Update Record\tEnter", ""},
    {kNewRecord, "New Record\tShift+Enter", ""},
    {kAddAsNewRecord, "Add As New Record", "Ctrl+Shift+A"},
    {kDuplicateRecord, "Duplicate Record", "Ctrl+D"},
    {kDeleteRecord, "Delete Record", "Ctrl+Shift+D"},
    {kClearAllFields, "Clear All Fields", ""},
    {kDeleteAllDuplicates, "Delete All Duplicate Records", ""},
};
const Item kFindMenuItems[] = {
    {kFindOne, "Find One...", "Ctrl+F"},
    {kFindAll, "Find All...", ""},
    {kSearchAllFields, "Search All Fields", ""},
    {kQuery, "Query...", "Ctrl+U"},
    {kShowAllRecords, "Show All Records", "Ctrl+R"},
};
const Item kCategoryItems[] = {
    {kSort, "Sort...", ""},
    {kSelectCategories, "Select Categories to View...", "Ctrl+T"},
    {kSetCategories, "Set Categories...", ""},
    {kResetCategories, "Reset Categories...", ""},
    {kInvertCategories, "Inverse Categories...", ""},
    {kCreateUserCategories, "Create User Categories...", ""},
    {kCreateUserFields, "Create User Fields...", ""},
};
const Item kOptionItems[] = {
    {kDataEntryOptions, "Data Entry Options...", ""},
    {kFastFill, "Fast Fill", "Ctrl+Shift+F"},
    {kReturnAddressInfo, "Return Address Info...", ""},
    {kPreferences, "Preferences...", "Ctrl+Y"},
};


// Without an active database window the command is dropped.
void Route(KartelloApp& app, int id) {
  if (CChFrameDB* frame = app.ActiveDatabaseWindow()) frame->RunCommand(id);
}

// Null until BuildDatabaseToolbar has made the box of that name.
QComboBox* Box(MainWindow& window, const char* name) { return window.findChild<QComboBox*>(name); }
QMenu* BrowseMenu(MainWindow& window) { return window.findChild<QMenu*>("BrowseFieldMenu"); }

// The user field names of the field table, as one text to compare.
QString UserFieldNames() {
  QString names;
  // The line break keeps neighbouring names apart; without it "AB", "C" and "A", "BC" would
  // compare equal.
  for (int f = db::kUserField1; f <= db::kUserField6; ++f) names += FromEngine(db::FieldName(f, true, false)) + '\n';
  return names;
}

// The field names as the boxes and the browse menu show them.
void FillFieldBoxes(MainWindow& window, KartelloApp& app) {
  QComboBox* sort = Box(window, "SortBox");
  // Remembers which names the boxes were filled with, so UpdateDatabaseCommands can tell when they
  // need filling again.
  sort->setProperty("userFieldNames", UserFieldNames());
  QComboBox* insert = Box(window, "InsertFieldBox");
  // Clearing and refilling moves the current index; the blockers keep both boxes from signalling
  // that until the function ends.
  const QSignalBlocker block1(sort), block2(insert);
  sort->clear();
  insert->clear();
  // Two entries come before the fields, so field 0 is at index 2 here but at index 0 in the insert
  // box. SortBy and SortBoxIndex use this box's raw index.
  sort->addItems({"None", "Bulk Mail"});
  QMenu* browse = BrowseMenu(window);
  // Deletes the menu's own actions along with their connections, so a refill does not leave a
  // command connected twice.
  browse->clear();
  for (int f = 0; f < db::kFormFields; ++f) {
    const QString name = FromEngine(db::FieldName(f, true, false));
    sort->addItem(name);
    insert->addItem(name);
    QAction* a = browse->addAction(name);
    a->setCheckable(true);
    // The command number travels with the action, which lets UpdateDatabaseCommands ask for its
    // check mark without counting fields.
    a->setData(kBrowseFieldFirst + f);
    QObject::connect(a, &QAction::triggered, &app, [&app, id = kBrowseFieldFirst + f] { Route(app, id); });
  }
}

}  // namespace

void BuildDatabaseMenu(MainWindow& window, KartelloApp& app, QMenu* menu) {
  auto add = [&](const Item& item) {
    QAction* a = window.AddCommand(menu, item.id, item.text, QKeySequence(item.keys));
    QObject::connect(a, &QAction::triggered, &app, [&app, id = item.id] { Route(app, id); });
    return a;
  };
  for (const Item& item : kRecordItems) add(item);
  menu->addSeparator();
  // The items other than "Find One..." can carry a check mark, which UpdateDatabaseCommands sets
  // from the window's Checked.
  for (const Item& item : kFindMenuItems) add(item)->setCheckable(item.id != kFindOne);
  menu->addSeparator();
  for (const Item& item : kCategoryItems) add(item);
  menu->addSeparator();
  QMenu* browse = menu->addMenu("Browse Field");
  browse->setObjectName("BrowseFieldMenu");
  for (const Item& item : kOptionItems) add(item);
  BuildExchangeMenu(window, app, menu);
  // Brings states and check marks up to date just before the menu is seen.
  QObject::connect(menu, &QMenu::aboutToShow, &window, &MainWindow::UpdateCommands);
}

void BuildDatabaseToolbar(MainWindow& window, KartelloApp& app, QToolBar* bar) {
  const std::pair<int, QStyle::StandardPixmap> buttons[] = {
      {kFirstRecord, QStyle::SP_MediaSkipBackward}, {kPreviousRecord, QStyle::SP_MediaSeekBackward},
      {kNextRecord, QStyle::SP_MediaSeekForward},   {kLastRecord, QStyle::SP_MediaSkipForward},
      {kAddNewRecord, QStyle::SP_FileIcon},         {kDeleteCurrentRecord, QStyle::SP_TrashIcon}};
  // In the order of buttons; n walks along with the loop and moves on only after its second use.
  const char* tips[] = {"First Record", "Previous Record", "Next Record", "Last Record", "Add New Record",
                        "Delete Current Record"};
  int n = 0;
  for (auto [id, icon] : buttons) {
    QAction* a = bar->addAction(window.style()->standardIcon(icon), tips[n]);
    a->setToolTip(tips[n++]);
    window.RegisterCommand(id, a);
    // id = id makes a copy for the handler, which runs long after the loop variable is gone.
    QObject::connect(a, &QAction::triggered, &app, [&app, id = id] { Route(app, id); });
  }
  bar->addSeparator();
  auto addBox = [&](const char* label, const char* name, bool editable) {
    bar->addWidget(new QLabel(label, bar));
    auto* box = new QComboBox(bar);
    box->setObjectName(name);
    box->setEditable(editable);
    box->setMinimumWidth(editable ? 180 : 140);
    // Stays disabled until UpdateDatabaseCommands finds a window the box can act on.
    box->setEnabled(false);
    bar->addWidget(box);
    return box;
  };
  QComboBox* find = addBox("Find:", "FindBox", true);
  for (const char* item : kFindItems) find->addItem(item);
  // Typed search texts must not join the list: findText would then take them for command names and
  // the Enter handler would skip the search.
  find->setInsertPolicy(QComboBox::NoInsert);
  find->lineEdit()->setMaxLength(63);
  QObject::connect(find, &QComboBox::activated, &app, [&app, find](int index) {
    // The text is compared as well as the index, so a command runs only while the box shows its
    // exact name.
    if (index >= 0 && index < 5 && find->currentText() == kFindItems[index]) Route(app, kFindCommands[index]);
  });
  QObject::connect(find->lineEdit(), &QLineEdit::returnPressed, &app, [&app, find] {
    const QString text = find->currentText();
    if (find->findText(text) >= 0) return;  // a command name: activated runs it
    if (CChFrameDB* frame = app.ActiveDatabaseWindow()) frame->QuickFind(text);
  });
  QComboBox* sort = addBox("Sort by:", "SortBox", false);
  // activated is raised by a user's choice, not by setCurrentIndex, so showing the current order
  // in UpdateDatabaseCommands does not sort again.
  QObject::connect(sort, &QComboBox::activated, &app, [&app](int index) {
    if (CChFrameDB* frame = app.ActiveDatabaseWindow()) frame->SortBy(index);
  });
  QComboBox* insert = addBox("Insert Field:", "InsertFieldBox", false);
  QObject::connect(insert, &QComboBox::activated, &app, [&app](int index) {
    // This box serves the active label window, not the database window: index 0 sends
    // kFieldCommandFirst, index 3 sends kFieldCommandFirst + 3.
    if (LabelDocWindow* label = app.ActiveLabelWindow()) label->view()->ToolCommand(labeltools::kFieldCommandFirst + index);
  });
  FillFieldBoxes(window, app);
}

void ActivateDatabase(MainWindow& window, KartelloApp& app, CChFrameDB* frame) {
  if (!frame) return;
  db::OpenDatabases::Instance().SetActive(&frame->document());
  frame->document().db().Activate();  // its user field names into the field table
  // Has to follow Activate, since the boxes take their names from the field table.
  FillFieldBoxes(window, app);
  window.SetActiveDatabaseName(frame->windowTitle());
}

void UpdateDatabaseCommands(MainWindow& window, KartelloApp& app) {
  CChFrameDB* frame = app.ActiveDatabaseWindow();
  const int ids[] = {kUpdateRecord, kNewRecord,    kAddAsNewRecord, kDuplicateRecord, kDeleteRecord,
                     kClearAllFields, kDeleteAllDuplicates, kFindOne, kFindAll, kSearchAllFields,
                     kQuery,          kShowAllRecords, kDataEntryOptions, kFastFill,   kPreferences, kReturnAddressInfo, kFirstRecord,
                     kPreviousRecord, kNextRecord,  kLastRecord,     kAddNewRecord,    kDeleteCurrentRecord,
                     kSort,           kSelectCategories, kSetCategories, kResetCategories, kInvertCategories,
                     kCreateUserCategories, kCreateUserFields};
  std::vector<int> all(std::begin(ids), std::end(ids));
  all.insert(all.end(), ExchangeCommandIds().begin(), ExchangeCommandIds().end());
  for (int id : all) {
    QAction* a = window.command(id);
    // A number without a registered action is passed over.
    if (!a) continue;
    a->setEnabled(frame && frame->Enabled(id));
    // setChecked does not raise triggered, so setting the marks runs no command.
    if (a->isCheckable()) a->setChecked(frame && frame->Checked(id));
  }
  // Depends on the active database and not on frame: the name stays as long as some database is
  // active, even with no database window in front.
  if (!db::OpenDatabases::Instance().active()) window.SetActiveDatabaseName({});
  // Names given since the boxes were filled (Create User Fields..., an import).
  if (Box(window, "SortBox")->property("userFieldNames").toString() != UserFieldNames()) FillFieldBoxes(window, app);
  // Read after a possible refill, which replaces the browse actions and resets the sort box; the
  // marks and the index set below would otherwise be lost.
  QMenu* browse = BrowseMenu(window);
  browse->setEnabled(frame != nullptr);
  for (QAction* a : browse->actions()) a->setChecked(frame && frame->Checked(a->data().toInt()));
  QComboBox* find = Box(window, "FindBox");
  QComboBox* sort = Box(window, "SortBox");
  find->setEnabled(frame != nullptr);
  sort->setEnabled(frame != nullptr);
  Box(window, "InsertFieldBox")->setEnabled(app.ActiveLabelWindow() != nullptr);
  if (frame) {
    const QSignalBlocker block1(find), block2(sort);
    // A text being typed is left alone while the cursor is in the box.
    if (!find->lineEdit()->hasFocus()) find->setEditText(frame->FindBoxText());
    sort->setCurrentIndex(frame->SortBoxIndex());
  }
}

}  // namespace kartello::app
