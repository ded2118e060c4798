/*
 * Turns a press of F1, or an id given to OpenHelp, into an address in the HTML manual.
 * ContextHelpKey filters the application's events and works out an id, HelpTopic looks it up in a
 * single table, HelpAddress adds the topic as the fragment, and OpenHelp passes the result to a
 * replaceable opener. An id of 0, or one without a pair, is not an error: it leads to the
 * contents.
 */
#include "ContextHelp.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QUrl>

#include "CommandIds.h"
#include "DocTemplates.h"
#include "LabelDocWindow.h"
#include "MainWindow.h"
#include "dbwin/DbEngine.h"
#include "launcher/WebLauncher.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

namespace kartello::app {

const std::vector<HelpPair>& HelpPairs() {
  static const std::vector<HelpPair> pairs = [] {
    std::vector<HelpPair> p{
        {cmd::kNewLabel, "new-label"},        {cmd::kOpenLabel, "files"},
        {cmd::kNewDatabase, "database"},      {cmd::kOpenDatabase, "database"},
        {cmd::kCloseAll, "close-all"},        {cmd::kSave, "files"},
        {cmd::kSaveAs, "files"},              {cmd::kPageSetup, "page-setup"},
        {cmd::kDatabaseToolbar, "bars"},      {cmd::kLabelToolbar, "bars"},
        {cmd::kFloatingToolPalette, "drawing"}, {cmd::kShowClipboard, "clipboard"},
        {cmd::kUndo, "undo"},                 {cmd::kAbout, "about"},
        {cmd::kHelpTopics, ""},               {cmd::kBuildInformation, ""},
        {kLabelTemplate.resourceId, "labels"}, {kDatabaseTemplate.resourceId, "database"},
    };
    // The palette's tools: Pointer, Text, Frame Text, Hand, five shapes, Rotate, Zoom, Preview.
    const char* tools[] = {"pointer", "drawing", "drawing", "hand", "drawing", "drawing",
                           "drawing", "drawing", "drawing", "rotate", "zoom", "drawing"};
    // The array is indexed by the distance from kToolFirst, so its twelve entries must cover 33284
    // to 33295: id 33293 takes tools[9], "rotate". Widening the range without adding entries would
    // read past the array.
    for (int id = cmd::kToolFirst; id <= cmd::kToolLast; ++id) p.push_back({id, tools[id - cmd::kToolFirst]});
    // The database window's commands.
    using namespace db::dbcmd;
    for (int id : {kUpdateRecord, kAddAsNewRecord, kNewRecord, kDeleteRecord, kDuplicateRecord, kClearAllFields,
                   kDeleteAllDuplicates, kFindOne, kFindAll, kSearchAllFields, kQuery, kShowAllRecords,
                   kDataEntryOptions, kFirstRecord, kPreviousRecord, kNextRecord, kLastRecord, kAddNewRecord,
                   kDeleteCurrentRecord})
      p.push_back({id, "database"});
    return p;
  }();
  return pairs;
}

std::string HelpTopic(int id) {
  for (const HelpPair& pair : HelpPairs())
    if (pair.id == id) return pair.topic;
  return "";
}

QString HelpAddress(int id) {
  QUrl url = QUrl::fromLocalFile(QString::fromStdString(Paths().ProgramDataFolder() + "/help/index.html"));
  const std::string topic = HelpTopic(id);
  if (!topic.empty()) url.setFragment(QString::fromStdString(topic));
  return url.toString();
}

// Returns a reference to the one stored function, so assigning to it changes what later OpenHelp
// calls use. The default takes a launcher result above 32 as success, the convention of
// ShellExecute.
std::function<bool(const QString&)>& HelpOpener() {
  static std::function<bool(const QString&)> opener = [](const QString& address) {
    return launcher::OpenWebAddress(address.toStdString()) > 32;
  };
  return opener;
}

bool OpenHelp(int id) {
  if (HelpOpener()(HelpAddress(id))) return true;
  Messages().Show(MessageKind::Error, "Kartello", "Failed to launch help.");
  return false;
}

ContextHelpKey::ContextHelpKey(MainWindow* window) : QObject(window), window_(window) {
  qApp->installEventFilter(this);
}

// An item without data gives 0, hence the contents. A menu with nothing highlighted falls through
// to the active document: 129 for a label window, 130 for the other kind.
int ContextHelpKey::ContextId() const {
  if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
    if (QAction* item = menu->activeAction()) return item->data().toInt();
  QMdiSubWindow* active = window_->documentArea()->activeSubWindow();
  if (!active) return 0;
  return qobject_cast<LabelDocWindow*>(active->widget()) ? kLabelTemplate.resourceId : kDatabaseTemplate.resourceId;
}

bool ContextHelpKey::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
  // The id must be read before the popups close, since closing them loses the highlighted item.
  // Nested menus are separate popups, so closing repeats until none is left.
  const int id = ContextId();
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  OpenHelp(id);
  return true;
}

}  // namespace kartello::app
