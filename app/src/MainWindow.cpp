/*
 * Builds the main window's menus, bars and status bar, and keeps their commands in step with the
 * active document. Actions are registered by id in commands_, and UpdateCommands sets their
 * enabled and checked states when a menu opens, a child window is activated or the label view
 * reports a change. RunCommand sends an id to the active label view, to a database form's focused
 * field, or to the id's own action. Closing the window first closes the documents, and a Cancel
 * there keeps it open.
 */
#include "MainWindow.h"

#include <optional>
#include <utility>

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>

#include "BarcodeCommands.h"
#include "CLabelsView.h"
#include "ClipboardWindow.h"
#include "ContextHelp.h"
#include "CommandIds.h"
#include "DocTemplates.h"
#include "KartelloApp.h"
#include "LabelDocWindow.h"
#include "LabelMenus.h"
#include "SpellingCommands.h"
#include "PrintCommands.h"
#include "ToolIcons.h"
#include "dbwin/CChFrameDB.h"
#include "dbwin/CFilteredEdit.h"
#include "dbwin/CViewDataEntry.h"
#include "dbwin/DbCommands.h"
#include "engine/Cp1252.h"
#include "engine/Messages.h"
#include "labeltools/Tools.h"
#include "TextCommands.h"
#include "GraphicsCommands.h"
#include "ObjectDialogs.h"
#include "PictureCommands.h"
#include "TextEditHost.h"
#include "undo/Undo.h"

namespace kartello::app {

namespace {
// The Edit menu's clipboard items also serve a database form: they act on
// its focused field.
using FormEdit = CFilteredEdit::EditAction;
// One table serves both directions: RunCommand looks an id up in it to run the edit, and
// UpdateCommands walks it to enable the items, so the two agree on which items a form serves.
constexpr std::pair<int, FormEdit> kFormEditItems[] = {
    {labeltools::cmd::kCut, FormEdit::kCut},     {labeltools::cmd::kCopy, FormEdit::kCopy},
    {labeltools::cmd::kPaste, FormEdit::kPaste}, {labeltools::cmd::kClear, FormEdit::kClear},
    {labeltools::cmd::kSelectAll, FormEdit::kSelectAll}};

std::optional<FormEdit> FormEditFor(int id) {
  for (auto [itemId, action] : kFormEditItems)
    if (itemId == id) return action;
  return std::nullopt;
}

// Null when there is no frame or the form reports a negative field index, so callers must test the
// result.
CFilteredEdit* FocusedFormField(const CChFrameDB* frame) {
  const int field = frame ? frame->form()->FocusedField() : -1;
  return field >= 0 ? frame->form()->field(field) : nullptr;
}
}  // namespace

MainWindow::MainWindow(KartelloApp& app, QWidget* parent)
    : QMainWindow(parent),
      app_(app),
      documentArea_(new QMdiArea(this)),
      barcodeCommands_(new BarcodeCommands(app, this)),
      printCommands_(new PrintCommands(app, *this)) {
  setWindowTitle("Kartello");
  setCentralWidget(documentArea_);
  documentArea_->setViewMode(QMdiArea::SubWindowView);
  // The menus come first: BuildBars uses textCommands_, which BuildMenus creates, and
  // UpdateCommands uses the menu actions without testing for null.
  BuildMenus();
  BuildBars();
  BuildStatusBar();
  // Qt also emits this signal when no child window is active any more, so the steps below have to
  // cope with having no document. UpdateCommands comes last so that it sees the results of the
  // other two.
  connect(documentArea_, &QMdiArea::subWindowActivated, this, [this] {
    ActivateDatabase(*this, app_, app_.ActiveDatabaseWindow());
    WatchLabelView();
    UpdateCommands();
  });
  // The hidden build-information accelerator.
  auto* build = new QAction(this);
  build->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_H));
  // The action sits in no menu, so adding it to the window is what makes its shortcut work. The
  // application context lets the key act from the program's other windows too.
  build->setShortcutContext(Qt::ApplicationShortcut);
  connect(build, &QAction::triggered, &app_, &KartelloApp::BuildInformation);
  addAction(build);
  commands_[cmd::kBuildInformation] = build;
}

MainWindow::~MainWindow() {
  // Children closing during destruction must not call back into a window
  // whose members are already gone.
  for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

// Registers the action so that command(id) finds it; connecting it is left to the caller. A second
// call with the same id would replace the first action in commands_, while both stayed in their
// menus.
QAction* MainWindow::AddCommand(QMenu* menu, int id, const QString& text, const QKeySequence& keys) {
  QAction* action = menu->addAction(text);
  action->setData(id);
  if (!keys.isEmpty()) action->setShortcut(keys);
  commands_[id] = action;
  return action;
}

void MainWindow::AddKey(int id, const QKeySequence& keys) {
  // The key has an action of its own, enabled whenever a label document is
  // active: the command's enabling is checked when the key is pressed, not
  // when a menu was last opened. The menu item only shows the key.
  auto* key = new QAction(this);
  key->setShortcut(keys);
  key->setData(id);
  connect(key, &QAction::triggered, this, [this, id] { RunCommand(id); });
  addAction(key);
  labelKeys_.push_back(key);
}

// Null for an id that was never registered. Code that uses the result untested relies on
// BuildMenus and BuildBars having registered that id.
QAction* MainWindow::command(int id) const {
  auto it = commands_.find(id);
  return it == commands_.end() ? nullptr : it->second;
}

QToolBar* MainWindow::toolBar(int commandId) const {
  auto it = bars_.find(commandId);
  return it == bars_.end() ? nullptr : it->second;
}

void MainWindow::BuildMenus() {
  // The label document's commands go to the active label view's table.
  auto addLabel = [this](QMenu* menu, const LabelMenuItem& item) {
    // Only an id registered before this point can be shared, so the database menu has to be built
    // ahead of the View and Layout items that have ids in common with it.
    if (QAction* shared = command(item.id)) return ShareCommand(menu, item.id, shared);
    QString text = item.text;
    // A tab in the text makes Qt show the key beside the item without assigning it. The working
    // shortcut belongs to the action from AddKey; were both to have it, Qt would find the key
    // ambiguous and trigger neither.
    if (*item.keys) text += QString("\t") + item.keys;
    QAction* a = AddCommand(menu, item.id, text);
    a->setCheckable(item.checkable);
    // UpdateCommands asks the active label view for the state of the ids in this set. A shared
    // item has already returned above and goes into sharedCommands_ instead.
    labelCommands_.insert(item.id);
    connect(a, &QAction::triggered, this, [this, id = item.id] { RunCommand(id); });
    if (*item.keys) AddKey(item.id, QKeySequence(item.keys));
    return a;
  };
  QMenu* file = menuBar()->addMenu("&File");
  QMenu* fileNew = file->addMenu("&New");
  connect(AddCommand(fileNew, cmd::kNewDatabase, "Database...", QKeySequence("Ctrl+N")), &QAction::triggered,
          &app_, &KartelloApp::NewDatabase);
  connect(AddCommand(fileNew, cmd::kNewLabel, "Label...", QKeySequence("Ctrl+Shift+N")), &QAction::triggered,
          &app_, &KartelloApp::NewLabel);
  QMenu* fileOpen = file->addMenu("&Open");
  connect(AddCommand(fileOpen, cmd::kOpenDatabase, "Database...", QKeySequence("Ctrl+O")), &QAction::triggered,
          &app_, &KartelloApp::OpenDatabase);
  connect(AddCommand(fileOpen, cmd::kOpenLabel, "Label...", QKeySequence("Ctrl+Shift+O")), &QAction::triggered,
          &app_, &KartelloApp::OpenLabel);
  connect(AddCommand(file, cmd::kCloseAll, "&Close All"), &QAction::triggered, &app_, &KartelloApp::CloseAll);
  connect(AddCommand(file, cmd::kSave, "&Save\tCtrl+S"), &QAction::triggered, &app_,
          [this] { app_.SaveActive(false); });
  // Save is not in labelCommands_, so unless the label view has the id itself, RunCommand brings
  // the items up to date and then triggers the menu item if it is enabled.
  AddKey(cmd::kSave, QKeySequence("Ctrl+S"));
  connect(AddCommand(file, cmd::kSaveAs, "Save &As..."), &QAction::triggered, &app_,
          [this] { app_.SaveActive(true); });
  file->addSeparator();
  connect(AddCommand(file, cmd::kPageSetup, "Page Setup..."), &QAction::triggered, &app_, &KartelloApp::PageSetup);
  AddLabelItems(file, LabelPrintItems(), addLabel);
  file->addSeparator();
  // Stays empty until UpdateCommands fills it, which happens at the latest when the File menu
  // opens.
  recentMenu_ = file->addMenu("Recent Files");
  file->addSeparator();
  connect(file->addAction("E&xit"), &QAction::triggered, this, &QWidget::close);

  QMenu* edit = menuBar()->addMenu("&Edit");
  connect(AddCommand(edit, cmd::kUndo, "&Undo\tCtrl+Z"), &QAction::triggered, this, &MainWindow::UndoActive);
  // Ctrl+Z must not wait for the item to be brought up to date (that happens
  // when the menu opens), so the key has an action of its own that is always
  // enabled; the item only shows the key.
  auto* undoKey = new QAction(this);
  undoKey->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  connect(undoKey, &QAction::triggered, this, &MainWindow::UndoActive);
  addAction(undoKey);
  connect(edit, &QMenu::aboutToShow, this, &MainWindow::UpdateCommands);
  AddLabelItems(edit, LabelEditItems(), addLabel);

  BuildDatabaseMenu(*this, app_, menuBar()->addMenu("&Database"));

  QMenu* view = menuBar()->addMenu("&View");
  for (auto [id, text] : {std::pair{cmd::kDatabaseToolbar, "&Database Toolbar"},
                          {cmd::kLabelToolbar, "&Label Toolbar"},
                          {cmd::kFloatingToolPalette, "&Floating Tool Palette"}}) {
    QAction* a = AddCommand(view, id, text);
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, id = id](bool on) {
      // The bar is looked up on the click, not captured, because the bars are built after the
      // menus.
      if (QToolBar* bar = toolBar(id)) bar->setVisible(on);
    });
  }
  QAction* clip = AddCommand(view, cmd::kShowClipboard, "Show Clipboard");
  clip->setCheckable(true);
  connect(clip, &QAction::triggered, &app_, &KartelloApp::ToggleClipboard);
  AddLabelItems(view, LabelViewItems(), addLabel);
  QMenu* layout = menuBar()->addMenu("&Layout");
  AddLabelItems(layout, LabelLayoutItems(), addLabel);
  QMenu* object = menuBar()->addMenu("&Object");
  AddLabelItems(object, LabelObjectItems(), addLabel);
  object->addSeparator();
  // Going through AddCommand puts these actions in commands_ but not in labelCommands_, so the
  // label loop in UpdateCommands leaves their state alone.
  barcodeCommands_->Build(object, [this](QMenu* menu, int id, const QString& text) { return AddCommand(menu, id, text); });
  for (QMenu* m : {layout, object}) connect(m, &QMenu::aboutToShow, this, &MainWindow::UpdateCommands);
  textCommands_ = new TextCommands(app_, this);
  // The spelling items go into whichever menu stands last on the bar, so no other menu may be
  // added between this call and the next.
  textCommands_->BuildMenu(menuBar());
  (new SpellingCommands(app_, this))->Build(menuBar()->actions().constLast()->menu());
  (new GraphicsCommands(app_, this))->BuildMenu(menuBar());
  objectDialogs_ = new ObjectDialogs(app_, this);

  QMenu* window = menuBar()->addMenu("&Window");
  connect(window->addAction("&Cascade"), &QAction::triggered, documentArea_, &QMdiArea::cascadeSubWindows);
  connect(window->addAction("&Tile"), &QAction::triggered, documentArea_, &QMdiArea::tileSubWindows);

  QMenu* help = menuBar()->addMenu("&Help");
  connect(AddCommand(help, cmd::kHelpTopics, "&Help Topics"), &QAction::triggered, this,
          [] { OpenHelp(cmd::kHelpTopics); });
  help->addSeparator();
  new ContextHelpKey(this);
  connect(AddCommand(help, cmd::kAbout, "&About Labels..."), &QAction::triggered, &app_, &KartelloApp::About);
  connect(file, &QMenu::aboutToShow, this, &MainWindow::UpdateCommands);
  connect(view, &QMenu::aboutToShow, this, &MainWindow::UpdateCommands);
}

QAction* MainWindow::ShareCommand(QMenu* menu, int id, QAction* action) {
  // An id that the database menu has as well ("Preferences...", "Return
  // Address Info..."): one item and key for both, run and enabled by the
  // active document's kind. The database's own connection routes it there.
  menu->addAction(action);
  sharedCommands_.insert(id);
  // The action keeps the connection it got from the database menu, so a click reaches both
  // receivers. This one acts only while a label window is active.
  connect(action, &QAction::triggered, this, [this, id] {
    if (app_.ActiveLabelWindow()) RunCommand(id);
  });
  return action;
}

void MainWindow::BuildBars() {
  for (auto [id, name] : {std::pair{cmd::kDatabaseToolbar, "Database"}, {cmd::kLabelToolbar, "Label"},
                          {cmd::kFloatingToolPalette, "Tools"}}) {
    QToolBar* bar = addToolBar(name);
    bar->setObjectName(name);
    bars_[id] = bar;
    // A bar can be shown or hidden without its View item, so the check mark follows the bar's own
    // signal.
    connect(bar, &QToolBar::visibilityChanged, this, [this] { UpdateCommands(); });
  }
  // The tool palette: one checked picture button per tool, for the active
  // label view, down the window's left side where it stays out of the way
  // of the bars' boxes; it can be torn off and floated.
  QToolBar* palette = bars_[cmd::kFloatingToolPalette];
  palette->setFloatable(true);
  palette->setOrientation(Qt::Vertical);
  palette->setToolButtonStyle(Qt::ToolButtonIconOnly);
  palette->setIconSize(QSize(18, 18));  // all twelve fit beside the default window's view
  // The bar is already in the window from the loop above, so this call moves it to the left side
  // and does not add a second one.
  addToolBar(Qt::LeftToolBarArea, palette);
  // The group is exclusive, so checking one tool unchecks the one before it.
  auto* tools = new QActionGroup(this);
  // Indexed by the tool's id less kToolFirst, so there must be a name for each id up to kToolLast,
  // in id order. UpdateToolPalette compares the same difference with the view's active tool index,
  // which ties this order to the view's tools as well.
  const char* names[] = {"Pointer", "Text", "Frame Text", "Hand", "Rectangle", "Rounded Rectangle",
                         "Ellipse", "Line", "Curve", "Rotate", "Zoom", "Preview"};
  for (int id = cmd::kToolFirst; id <= cmd::kToolLast; ++id) {
    QAction* a = palette->addAction(ToolIcon(id - cmd::kToolFirst), names[id - cmd::kToolFirst]);
    a->setToolTip(names[id - cmd::kToolFirst]);
    a->setStatusTip(names[id - cmd::kToolFirst]);
    a->setData(id);
    a->setCheckable(true);
    a->setActionGroup(tools);
    commands_[id] = a;
    connect(a, &QAction::triggered, this, [this, id] {
      if (LabelDocWindow* w = app_.ActiveLabelWindow()) w->view()->ToolCommand(id);
      // The click has already checked the button. This puts the check on the tool the view really
      // has, should it not have switched.
      UpdateToolPalette();
    });
  }
  BuildDatabaseToolbar(*this, app_, bars_[cmd::kDatabaseToolbar]);
  textCommands_->BuildBar(bars_[cmd::kLabelToolbar]);
}

void MainWindow::BuildStatusBar() {
  databasePane_ = new QLabel(this);
  databasePane_->setFixedWidth(120);
  databasePane_->setToolTip("Active Database Name");
  labelTypePane_ = new QLabel(this);
  labelTypePane_->setFixedWidth(120);
  labelTypePane_->setToolTip("Label Type");
  statusBar()->addPermanentWidget(databasePane_);
  statusBar()->addPermanentWidget(labelTypePane_);
  for (QLabel*& pane : lockPanes_) {
    pane = new QLabel(this);
    // Each pane has room for SCRL even while it is blank, so the bar does not shift as the texts
    // come and go.
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance("SCRL") + 8);
    pane->setAlignment(Qt::AlignCenter);
    statusBar()->addPermanentWidget(pane);
  }
  statusBar()->showMessage("Ready");
  // The lock keys can change while another program has the keyboard: poll.
  connect(&lockPoll_, &QTimer::timeout, this, [this] { ShowLockKeys(ReadLockKeys()); });
  lockPoll_.start(300);
  // The timer first fires after 300 ms, so this call fills the panes at once.
  ShowLockKeys(ReadLockKeys());
}

void MainWindow::ShowLockKeys(std::optional<LockKeys> locks) {
  // Without a reading the three panes are blank, just as when all the locks are off.
  const LockKeys on = locks.value_or(LockKeys{});
  const bool lit[] = {on.caps, on.num, on.scroll};
  const char* names[] = {"CAP", "NUM", "SCRL"};
  for (int i = 0; i < 3; ++i) lockPanes_[i]->setText(lit[i] ? names[i] : "");
}

void MainWindow::SetActiveDatabaseName(const QString& name) { databasePane_->setText(name); }

void MainWindow::SetLabelTypeName(const QString& name) {
  // The pane is fixed at 120 pixels, so a longer name is cut to 116 and ends in an ellipsis. The
  // tooltip carries it in full.
  labelTypePane_->setText(fontMetrics().elidedText(name, Qt::ElideRight, labelTypePane_->width() - 4));
  labelTypePane_->setToolTip(name);
}

// Recomputes the states in one pass, where later steps overwrite earlier ones, so their order
// counts. The label loop sets the clipboard items for a label view, and the form loop after it
// sets them again for a focused database field. The shared items are written only while a label
// document is active, because UpdateDatabaseCommands has set them by then.
void MainWindow::UpdateCommands() {
  // The limit on child windows governs the New and Open items and, further down, each recent file.
  bool room = CanOpenAnother(static_cast<int>(documentArea_->subWindowList().size()));
  for (int id : {cmd::kNewDatabase, cmd::kNewLabel, cmd::kOpenDatabase, cmd::kOpenLabel}) command(id)->setEnabled(room);
  command(cmd::kCloseAll)->setEnabled(!documentArea_->subWindowList().isEmpty());
  for (auto& [id, bar] : bars_) command(id)->setChecked(bar->isVisible());
  bool labelActive = documentArea_->activeSubWindow() &&
                     qobject_cast<LabelDocWindow*>(documentArea_->activeSubWindow()->widget());
  command(cmd::kFloatingToolPalette)->setEnabled(labelActive);
  UpdateToolPalette();
  LabelDocWindow* active = app_.ActiveLabelWindow();
  command(cmd::kSave)->setEnabled(active && active->document().modified());
  command(cmd::kSaveAs)->setEnabled(active != nullptr || app_.ActiveDatabaseWindow() != nullptr);
  UpdateDatabaseCommands(*this, app_);
  // The label document's undo record names the item and enables it.
  const CLabelsDoc* undoDoc = active ? &active->document() : nullptr;
  QAction* undo = command(cmd::kUndo);
  // setText replaces the whole text, so the tab and key must be appended again each time or the
  // item would stop showing its key.
  undo->setText(QString::fromStdString(cp1252::ToUtf8(undoDoc ? UndoMenuText(*undoDoc) : LoadString(kFrameUndoGroup + 1))) +
                "\tCtrl+Z");
  undo->setEnabled(undoDoc && CanUndo(*undoDoc));
  if (CChFrameDB* frame = app_.ActiveDatabaseWindow()) {
    const int field = frame->form()->FocusedField();
    // The index is tested first, as a negative one stands for no field. The field's own undo is
    // enough to enable the item even when the form's Undo command is not enabled.
    const bool fieldCanUndo = field >= 0 && frame->form()->field(field)->isUndoAvailable();
    undo->setText(QString::fromStdString(cp1252::ToUtf8(frame->document().UndoText(fieldCanUndo))) + "\tCtrl+Z");
    undo->setEnabled(frame->Enabled(cmd::kUndo) || fieldCanUndo);
  }
  command(cmd::kShowClipboard)->setChecked(app_.clipboardWindow() && app_.clipboardWindow()->isVisible());
  // Only while a label document is active: the database window's items
  // share some of these keys.
  // "Import Graphics..." also serves a database form's Picture field.
  CChFrameDB* database = app_.ActiveDatabaseWindow();
  for (QAction* key : labelKeys_)
    key->setEnabled(active != nullptr || (database && key->data().toInt() == labeltools::cmd::kImportGraphics));
  for (int id : labelCommands_) {
    const labeltools::CommandState state =
        active ? active->view()->commands().State(id) : labeltools::CommandState{};
    command(id)->setEnabled(state.enabled);
    command(id)->setChecked(state.checked);
  }
  if (active)  // otherwise the database's update above has set them
    for (int id : sharedCommands_) command(id)->setEnabled(active->view()->commands().State(id).enabled);
  if (CFilteredEdit* field = FocusedFormField(app_.ActiveDatabaseWindow()))
    for (auto [id, action] : kFormEditItems) command(id)->setEnabled(field->CanEdit(action));
  if (database)
    command(labeltools::cmd::kImportGraphics)->setEnabled(PictureCommands::CanImportIntoField(FocusedFormField(database)));
  if (recentMenu_) {
    // Clearing deletes the old actions, which the menu owns, and their connections go with them,
    // so rebuilding on each call leaves no duplicates behind.
    recentMenu_->clear();
    int n = 0;
    for (const QString& path : app_.recentFiles()) {
      // The digit after the ampersand is the item's access key: the third file shows 3 before its
      // path and can be picked by pressing 3.
      QAction* a = recentMenu_->addAction(QString("&%1 %2").arg(++n).arg(path));
      a->setEnabled(room);
      // The path is captured by value because the action outlives this loop.
      connect(a, &QAction::triggered, &app_, [this, path] { app_.OpenFile(path); });
    }
    recentMenu_->setEnabled(n > 0);
  }
}

void MainWindow::UndoActive() {
  // An active database window is served first and runs its own Undo command; the label path below
  // is taken only without one.
  if (CChFrameDB* frame = app_.ActiveDatabaseWindow()) {
    frame->RunCommand(cmd::kUndo);
    UpdateCommands();
    return;
  }
  LabelDocWindow* active = app_.ActiveLabelWindow();
  // The Ctrl+Z action is always enabled, so whether there is anything to undo has to be tested
  // here.
  if (!active || !CanUndo(active->document())) return;
  labelview::CLabelsView* view = active->view();
  labeltools::Selection& selection = view->tools().pointer().selection();
  // The hooks capture a reference to the selection and a pointer to the view, so they are meant
  // for this one call and must not be kept.
  UndoHooks hooks;
  hooks.clearSelection = [&selection] { selection.Clear(); };
  hooks.select = [&selection](FrameObject* f) { selection.Select(f); };
  // Pruning comes before the repaint is requested, so the selection no longer holds a removed
  // frame when the view is drawn.
  hooks.afterChange = [view, &selection] {
    selection.Prune();  // a frame taken away by the undo
    view->viewport()->update();
  };
  // The text editor adds its hooks before the undo runs and is called once more after it, so these
  // two calls must stay on either side of UndoCommand.
  active->textEditing().AddUndoHooks(hooks);
  UndoCommand(active->document(), hooks);
  active->textEditing().AfterUndo();
  UpdateCommands();
}

void MainWindow::UpdateToolPalette() {
  LabelDocWindow* active = app_.ActiveLabelWindow();
  // With no label view the index is -1, which matches no button, so all are unchecked. Otherwise
  // index 2, for example, checks the button whose id is kToolFirst + 2.
  const int tool = active ? active->view()->tools().activeIndex() : -1;
  for (int id = cmd::kToolFirst; id <= cmd::kToolLast; ++id) {
    command(id)->setEnabled(active != nullptr);
    command(id)->setChecked(id - cmd::kToolFirst == tool);
  }
}

void MainWindow::WatchLabelView() {
  LabelDocWindow* active = app_.ActiveLabelWindow();
  if (!active) return;
  labelview::CLabelsView* view = active->view();
  // This runs each time a child window is activated, so the same view comes by again and again.
  // UniqueConnection makes Qt refuse the repeats; it works for member-function slots but not for
  // lambdas, so a lambda here would be called once more after each activation.
  connect(view, &labelview::CLabelsView::toolChanged, this, &MainWindow::UpdateToolPalette, Qt::UniqueConnection);
  textCommands_->Watch(active);
  printCommands_->Watch(active);
  objectDialogs_->Watch(active);
  textCommands_->Update();
  // Commands from the right-button menus go where the menu bar's would.
  connect(view, &labelview::CLabelsView::commandRequested, this, &MainWindow::RunCommand, Qt::UniqueConnection);
  connect(view, &labelview::CLabelsView::frameInfoRequested, barcodeCommands_, &BarcodeCommands::FrameDoubleClicked,
          Qt::UniqueConnection);
  connect(view, &labelview::CLabelsView::frameInfoRequested, objectDialogs_, &ObjectDialogs::FrameDoubleClicked,
          Qt::UniqueConnection);
  connect(view, &labelview::CLabelsView::stateChanged, this, &MainWindow::UpdateCommands, Qt::UniqueConnection);
  connect(view, &labelview::CLabelsView::pageChanged, this, &MainWindow::UpdateCommands, Qt::UniqueConnection);
}

// The label view has first claim on an id. Next, a database form's focused field takes the
// clipboard items and the graphics import. A label command that none of them can take is dropped,
// and other ids run through their own action if it is enabled.
void MainWindow::RunCommand(int id) {
  LabelDocWindow* active = app_.ActiveLabelWindow();
  if (active && active->view()->commands().Has(id)) {
    active->view()->RunCommand(id);
  } else if (const std::optional<FormEdit> action = FormEditFor(id); action && app_.ActiveDatabaseWindow()) {
    CFilteredEdit* field = FocusedFormField(app_.ActiveDatabaseWindow());
    // The field is asked again at this moment, because a key press can arrive when the menu item's
    // enabled state is out of date.
    if (field && field->CanEdit(*action)) field->Edit(*action);
  } else if (id == labeltools::cmd::kImportGraphics && app_.ActiveDatabaseWindow()) {
    if (CFilteredEdit* field = FocusedFormField(app_.ActiveDatabaseWindow())) PictureCommands::ImportIntoField(*field);
  } else if (!labelCommands_.count(id)) {
    UpdateCommands();  // a key may come before any menu was opened
    // Label commands are kept out of this branch because their actions call RunCommand themselves,
    // so triggering one here would come straight back.
    if (QAction* a = command(id); a && a->isEnabled()) a->trigger();
  }
  // The command may have changed the document, the selection or the active window, so the states
  // are brought up to date on each path.
  UpdateCommands();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Emitted before the documents are asked about, and so also when the user then cancels. A
  // receiver must not take it as proof that the window is going away.
  emit closing();
  if (!app_.CloseAllDocuments()) {
    event->ignore();
    return;
  }
  event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Qt delivers the drop only if the drag was accepted on entry, so a drag without URLs never
  // reaches dropEvent.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  // URLs that are not local files are passed over. The result of OpenFile is not looked at, so one
  // file that does not open does not stop the rest.
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) app_.OpenFile(url.toLocalFile());
  event->acceptProposedAction();
}

}  // namespace kartello::app
