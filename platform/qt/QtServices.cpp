/*
 * Puts Qt behind the program's message box, folder and progress services. A QtServices object owns
 * the three implementations and registers pointers to them for as long as it lives. A progress run
 * goes Begin, then Step and Cancelled as the work proceeds, then End. Step and Cancelled process
 * pending events themselves, since the work may not return to the event loop in between; a cancel
 * key caught this way sets a flag that Cancelled reads together with the dialog's own button.
 */
#include "platform/qt/QtServices.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProgressDialog>
#include <QStandardPaths>

namespace kartello::qt {

namespace {
std::string ToStd(const QString& s) { return s.toUtf8().toStdString(); }

// Escape and Ctrl+period cancel a long operation, as the Cancel button does.
class CancelKeyFilter : public QObject {
 public:
  CancelKeyFilter(QProgressDialog* dialog, bool* cancelled) : QObject(dialog), flag_(cancelled) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Escape ||
          (key->key() == Qt::Key_Period && (key->modifiers() & Qt::ControlModifier))) {
        *flag_ = true;
        // The event is swallowed so that neither the dialog nor its parent acts on the key as
        // well; the flag alone records the cancel.
        return true;
      }
    }
    return false;
  }

 private:
  bool* flag_;
};
}  // namespace

int QtMessageService::Show(MessageKind kind, const std::string& caption, const std::string& text) {
  QMessageBox box;
  box.setWindowTitle(QString::fromStdString(caption));
  box.setText(QString::fromUtf8(text.c_str()));
  switch (kind) {
    case MessageKind::Information:
      box.setIcon(QMessageBox::Information);
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case MessageKind::Question:
      box.setIcon(QMessageBox::Question);
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      break;
    case MessageKind::Warning:
      box.setIcon(QMessageBox::Warning);
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case MessageKind::Error:
      box.setIcon(QMessageBox::Critical);
      box.setStandardButtons(QMessageBox::Ok);
      break;
  }
  // A question left by Cancel or Escape gives 0; the kinds with a lone Ok button give 1.
  return box.exec() == QMessageBox::Ok ? 1 : 0;
}

void QtMessageService::Beep(BeepKind) { QApplication::beep(); }

std::string QtPathService::ProgramDataFolder() {
  return ShippedDataFolder(ToStd(QCoreApplication::applicationDirPath()));
}

std::string QtPathService::UserDataFolder() {
  QByteArray overridden = qgetenv("KARTELLO_DATA_DIR");
  if (!overridden.isEmpty()) return overridden.toStdString();
  return ToStd(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

std::string QtPathService::TempFolder() { return ToStd(QDir::tempPath()); }

QtProgressService::~QtProgressService() { End(); }

void QtProgressService::Begin(const std::string& title, long total) {
  End();
  cancelled_ = false;
  dialog_ = new QProgressDialog(QString::fromUtf8(title.c_str()), QObject::tr("Cancel"), 0,
                                static_cast<int>(total), parent_);
  // Being non-modal, the dialog does not process events in setValue; Step does it instead.
  dialog_->setWindowModality(Qt::NonModal);
  dialog_->setMinimumDuration(500);
  auto* keys = new CancelKeyFilter(dialog_, &cancelled_);
  dialog_->installEventFilter(keys);
  // Keys that reach the parent count too. The filter is a child of the dialog, so deleting the
  // dialog removes it from both objects.
  if (parent_) parent_->installEventFilter(keys);
}

void QtProgressService::Step(long done) {
  if (dialog_) dialog_->setValue(static_cast<int>(done));
  QCoreApplication::processEvents();
}

void QtProgressService::End() {
  if (dialog_) {
    dialog_->close();
    delete dialog_;
  }
}

bool QtProgressService::Cancelled() {
  QCoreApplication::processEvents();
  return cancelled_ || (dialog_ && dialog_->wasCanceled());
}

QtServices::QtServices(QWidget* progressParent) : progress_(progressParent) {
  SetMessageService(&messages_);
  SetPathService(&paths_);
  SetProgressService(&progress_);
}

// Runs before the members are destroyed, so the registered pointers are cleared while their
// services still exist.
QtServices::~QtServices() {
  SetMessageService(nullptr);
  SetPathService(nullptr);
  SetProgressService(nullptr);
}

}  // namespace kartello::qt
