/*
 * Puts the record list and the entry form over one open database document, and turns commands,
 * keys and list clicks into calls on it. The usual path of a change is: the document changes
 * first, Refresh then redraws both views from it and emits commandsChanged, and the keyboard focus
 * goes back to a form field. The document holds the current record, and the two views are kept in
 * step through it. Windows are made by the static functions, which hand over a document only after
 * it was created or opened successfully.
 */
#include "dbwin/CChFrameDB.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListView>
#include <QScrollArea>
#include <QSplitter>

#include "dbwin/DbEngine.h"
#include "database/Fields.h"
#include "dbwin/CFilteredEdit.h"
#include "dbwin/CViewBrowser.h"
#include "dbwin/CViewDataEntry.h"
#include "dbwin/DbDialogs.h"
#include "dbwin/ExchangeCommands.h"
#include "KartelloApp.h"
#include "engine/Cp1252.h"

namespace kartello::app {

namespace {
const char* kDatabaseFilter = "Database (*.dbl);;All Files (*.*)";

// The file dialog's name with the database extension when it has none.
QString WithExtension(QString path) {
  // An existing suffix is kept: "names" becomes "names.dbl", but "names.txt" stays. An empty path
  // stays empty, which SaveAs relies on to notice a cancelled dialog.
  if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += ".dbl";
  return path;
}
}  // namespace

CChFrameDB* CChFrameDB::CreateNew(QWidget* dialogParent) {
  QFileDialog dialog(dialogParent, "Create New Database As:", QString(), kDatabaseFilter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix("dbl");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return nullptr;
  const QString path = WithExtension(dialog.selectedFiles().first());
  return CreateAt(QFileInfo(path).absoluteFilePath().toStdString());
}

CChFrameDB* CChFrameDB::CreateAt(const std::string& path) {
  auto doc = std::make_unique<db::DatabaseDocument>();
  // New returns 0 on success; otherwise the unique_ptr frees the document and no window is made.
  if (doc->New(path) != 0) return nullptr;
  return new CChFrameDB(std::move(doc));
}

CChFrameDB* CChFrameDB::OpenFile(const std::string& path) {
  auto doc = std::make_unique<db::DatabaseDocument>();
  CFilteredEdit::SuspendVerification(true);
  const int result = doc->Open(path);
  // The switch is shared by all fields, so it is set back before the failure return below;
  // otherwise a failed open would leave the checks off everywhere.
  CFilteredEdit::SuspendVerification(false);
  if (result != 0) return nullptr;
  return new CChFrameDB(std::move(doc));
}

CChFrameDB::CChFrameDB(std::unique_ptr<db::DatabaseDocument> doc)
    : doc_(std::move(doc)), splitter_(new QSplitter(Qt::Horizontal, this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QFileInfo(QString::fromStdString(doc_->path())).fileName());
  browser_ = new CViewBrowser(*doc_, splitter_);
  // Created without a parent; setWidget below makes the scroll area its owner.
  form_ = new CViewDataEntry(*doc_);
  // A small window still reaches every field of the form.
  auto* scroll = new QScrollArea(splitter_);
  scroll->setWidget(form_);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  splitter_->addWidget(browser_);
  splitter_->addWidget(scroll);
  splitter_->setChildrenCollapsible(false);
  splitter_->setStretchFactor(0, 1);
  splitter_->setStretchFactor(1, 3);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(splitter_);
  // The keyboard stays in the form; a click in the list only chooses a row.
  browser_->list()->setFocusPolicy(Qt::NoFocus);
  connect(browser_, &CViewBrowser::rowChosen, this, [this](int row) {
    // Read before the row changes, so that typing goes on in the same field. A negative number
    // means no field had the focus, and the document's own choice is used.
    const int field = form_->FocusedField();
    doc_->SelectRow(row);
    Refresh(false);
    form_->FocusField(field >= 0 ? field : doc_->FocusField());
  });
  connect(form_, &CViewDataEntry::navigationKey, this, &CChFrameDB::NavigationKey);
  connect(form_, &CViewDataEntry::edited, this, [this] { emit commandsChanged(); });
  connect(form_, &CViewDataEntry::recordChanged, this, [this] { Refresh(false); });
  form_->ShowRecord();
  browser_->Reset();
}

CChFrameDB::~CChFrameDB() {
  // The pointers turn null by themselves when a dialog is deleted, so the test also covers one
  // that is already gone.
  if (findOne_) findOne_->close();
  if (searchAll_) searchAll_->close();
}

void CChFrameDB::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Show events can come again, for instance after minimising. Only the first may place the row
  // and the focus, or the user would lose the field being typed in.
  if (shown_) return;
  shown_ = true;
  AfterShow();
}

void CChFrameDB::AfterShow() {
  // The constructor placed the row before the list had its final height, so it is placed again
  // now.
  browser_->ShowCurrent();
  form_->FocusField(doc_->FocusField());
}

void CChFrameDB::closeEvent(QCloseEvent* event) {
  // The form stores itself; a field's check does not hold the window open.
  CFilteredEdit::SuspendVerification(true);
  // The dialogs work on this window, so they go before its document is closed.
  if (findOne_) findOne_->close();
  if (searchAll_) searchAll_->close();
  doc_->Close();
  CFilteredEdit::SuspendVerification(false);
  event->accept();
}

// Pass true when records were added, removed, filtered or reordered, so that the list drops its
// rows and reads them anew. With false it only moves to the current record and repaints.
void CChFrameDB::Refresh(bool viewChanged) {
  form_->ShowRecord();
  if (viewChanged) browser_->Reset();
  else browser_->ShowCurrent();
  emit commandsChanged();
}

bool CChFrameDB::Enabled(int id) const {
  // Every command is off while no database is open; after that, exchange commands follow their own
  // rule and the rest ask the document.
  return doc_->db().IsOpen() && (IsExchangeCommand(id) ? ExchangeEnabled(*doc_, id) : doc_->Enabled(id));
}
bool CChFrameDB::Checked(int id) const { return doc_->Checked(id); }

bool CChFrameDB::RunCommand(int id) {
  using namespace db::dbcmd;
  // Without a record to undo, Undo takes back the focused field's typing.
  if (id == kUndo && doc_->db().undoRecord().kind == db::UndoKind::kNone) {
    // Answered before the Enabled test below, so what the document says about Undo does not matter
    // here.
    if (const int field = form_->FocusedField(); field >= 0) form_->field(field)->undo();
    return true;
  }
  if (IsExchangeCommand(id)) return RunExchangeCommand(*this, id);
  // False is also the answer for an unknown id, so a caller cannot tell a disabled command from a
  // foreign one.
  if (!Enabled(id)) return false;
  const int count = doc_->counts().view;
  switch (id) {
    // These four break out to the shared Refresh after the switch; the other cases refresh for
    // themselves where needed and return. Records count from 0, so with 25 in view the last is 24.
    case kFirstRecord: doc_->GotoRecord(0); break;
    case kPreviousRecord: doc_->MoveBy(-1); break;
    case kNextRecord: doc_->MoveBy(1); break;
    case kLastRecord: doc_->GotoRecord(count - 1); break;
    case kUpdateRecord:
    case kNewRecord:
    case kAddNewRecord:
    case kAddAsNewRecord:
    case kDuplicateRecord:
    case kDeleteRecord:
    case kDeleteCurrentRecord:
    case kClearAllFields:
    case kDeleteAllDuplicates:
    case kUndo: {
      // Taken before Refresh refills the form. Only an update goes back to this field; the other
      // commands start at the field the document names.
      const int field = form_->FocusedField();
      doc_->RunRecordCommand(id);
      Refresh(true);
      form_->FocusField(id == kUpdateRecord && field >= 0 ? field : doc_->FocusField());
      return true;
    }
    case kFindOne: ShowFindOne(*this, findOne_); return true;
    case kFindAll:
      if (RunFindAll(this, *doc_)) Refresh(true);
      return true;
    case kSearchAllFields: ShowSearchAll(*this, searchAll_); return true;
    case kQuery:
      if (RunQuery(this, *doc_)) Refresh(true);
      return true;
    case kShowAllRecords:
      db::ApplyFilterKind(*doc_, 0);
      Refresh(true);
      return true;
    case kDataEntryOptions: {
      // Kept from before the dialog, which may change it, so that the Find One dialog is told both
      // the old and the new convention.
      const bool wasInternational = doc_->International();
      if (RunDataEntryOptions(this, *doc_)) {
        FindOneConventionChanged(findOne_, wasInternational, doc_->International());
        form_->RefreshLabels();
        Refresh(true);
      }
      return true;
    }
    case kSort:
    case kSelectCategories:
      // A new view: its first record is shown, ready for typing.
      if (id == kSort ? RunSort(this, *doc_) : RunSelectCategories(this, *doc_)) {
        Refresh(true);
        form_->FocusField(doc_->FocusField());
      }
      return true;
    case kSetCategories:
    case kResetCategories:
    case kInvertCategories: {
      const db::CategoryOp op = id == kSetCategories     ? db::CategoryOp::kSet
                                : id == kResetCategories ? db::CategoryOp::kReset
                                                         : db::CategoryOp::kInvert;
      if (RunChangeCategories(this, *doc_, op)) Refresh(false);
      return true;
    }
    case kCreateUserCategories:
    case kCreateUserFields:
      // The form's boxes and "Custom" lines take the new names; the main
      // window's field lists follow when its commands are next brought up to date.
      if (id == kCreateUserCategories ? RunNameCategories(this, *doc_) : RunNameUserFields(this, *doc_)) {
        form_->RefreshLabels();
        emit commandsChanged();
      }
      return true;
    case kPreferences: RunPreferences(this, *doc_); return true;
    case kReturnAddressInfo: RunReturnAddressInfo(this, doc_->International(), KartelloApp::returnAddresses()); return true;
    case kFastFill:
      doc_->FastFill();
      Refresh(false);
      return true;
    default:
      // The ids of the browse fields form one unbroken run, so the distance from the first is the
      // field's index. The records stay the same but their row texts change, hence a list reset
      // without redrawing the form.
      if (id >= kBrowseFieldFirst && id < kBrowseFieldFirst + db::kFormFields) {
        doc_->SetBrowseField(id - kBrowseFieldFirst);
        browser_->Reset();
        emit commandsChanged();
        return true;
      }
      return false;
  }
  Refresh(false);
  // After a move the focus is left alone unless the record reached is blank; then it goes to the
  // field where typing should start.
  if (doc_->db().file().saved.Blank()) form_->FocusField(doc_->FocusField());
  return true;
}

void CChFrameDB::NavigationKey(int key, Qt::KeyboardModifiers mods) {
  using namespace db::dbcmd;
  const bool shift = mods & Qt::ShiftModifier;
  const int field = form_->FocusedField();
  auto move = [&](int delta) {
    doc_->MoveBy(delta);
    Refresh(false);
  };
  switch (key) {
    case Qt::Key_Return:
    // Returns at once because RunCommand has already placed the focus; the line after the switch
    // would pull it back to the old field.
    case Qt::Key_Enter: RunCommand(shift ? kNewRecord : kUpdateRecord); return;
    // A page is what the list can show: with 12 visible rows, Page Down moves 12 records on.
    case Qt::Key_PageUp: move(-browser_->VisibleRows()); break;
    case Qt::Key_PageDown: move(browser_->VisibleRows()); break;
    case Qt::Key_Up: move(-1); break;
    case Qt::Key_Down: move(1); break;
    case Qt::Key_Home: RunCommand(kFirstRecord); break;
    case Qt::Key_End: RunCommand(kLastRecord); break;
    // Shift turns a bracket into a brace on many keyboards, so both codes count as the same key.
    // Shift itself only selects the search rule.
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: {
      const bool next = key == Qt::Key_BracketRight || key == Qt::Key_BraceRight;
      db::FindRecord(*doc_, shift ? db::FindRule::kSearchAll : db::FindRule::kFindOne,
                     next ? db::FindFrom::kNext : db::FindFrom::kPrevious);
      Refresh(false);
      break;
    }
    default: return;
  }
  // On a blank record the old field is not forced back, so the focus RunCommand chose for Home or
  // End stands.
  if (field >= 0 && !doc_->db().file().saved.Blank()) form_->FocusField(field);
}

bool CChFrameDB::SaveAs(const std::vector<std::string>& otherPaths) {
  const QString current = QString::fromStdString(doc_->path());
  QString path = QFileDialog::getSaveFileName(this, "Save Database As:", current, kDatabaseFilter);
  path = WithExtension(path);
  if (path.isEmpty()) return false;
  const int result = doc_->SaveAs(QFileInfo(path).absoluteFilePath().toStdString(), otherPaths);
  if (result == 0) setWindowTitle(QFileInfo(path).fileName());
  // Runs after a failed save too; only the title depends on success.
  Refresh(true);
  return result == 0;
}

void CChFrameDB::QuickFind(const QString& text) {
  db::QuickFind(*doc_, ToEngine(text));
  Refresh(false);
}

void CChFrameDB::SortBy(int boxIndex) {
  // Box entry 0 is no field (-1), 1 is bulk mail, and from 2 on the entry is the field's index
  // plus 2, so entry 5 sorts by field 3.
  if (boxIndex == 1) RunBulkMail(this, *doc_);
  else if (boxIndex == 0) doc_->SortBy(-1);
  else if (boxIndex >= 2) doc_->SortBy(boxIndex - 2);
  Refresh(true);
}

QString CChFrameDB::FindBoxText() const {
  // An open Find One dialog takes precedence over the filter last applied.
  if (findOne_ && findOne_->isVisible()) return "Find One";
  switch (db::LatestFilterKind(doc_->db().header())) {
    case 1: return "Find All";
    case 2: return "Search All Fields";
    case 3: return "Query";
    default: return "Show All Records";
  }
}

int CChFrameDB::SortBoxIndex() const {
  const db::DbHeader& h = doc_->db().header();
  if (h.BulkMailMode() != 0) return 1;
  // The reverse of SortBy: field 3 shows as entry 5, and a first sort field out of range shows as
  // entry 0. Bulk mail is tested first because it has an entry of its own.
  const int first = h.SortField(0);
  return first >= 0 && first < db::kFormFields ? first + 2 : 0;
}

}  // namespace kartello::app
