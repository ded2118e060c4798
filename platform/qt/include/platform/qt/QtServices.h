#pragma once

#include <QPointer>
#include <memory>

#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Progress.h"

class QProgressDialog;
class QWidget;

namespace kartello::qt {

// Message boxes through QMessageBox; beeps through QApplication::beep.
class QtMessageService : public MessageService {
 public:
  int Show(MessageKind kind, const std::string& caption, const std::string& text) override;
  void Beep(BeepKind kind) override;
};

// Standard locations: the user data folder is QStandardPaths' AppDataLocation
// unless KARTELLO_DATA_DIR says otherwise.
class QtPathService : public PathService {
 public:
  std::string ProgramDataFolder() override;
  std::string UserDataFolder() override;
  std::string TempFolder() override;
};

// A modeless progress window with a Cancel button; Escape and Ctrl+period
// also cancel. Events are processed on every step so the window stays alive.
class QtProgressService : public ProgressService {
 public:
  explicit QtProgressService(QWidget* parent = nullptr) : parent_(parent) {}
  ~QtProgressService() override;
  void Begin(const std::string& title, long total) override;
  void Step(long done) override;
  void End() override;
  bool Cancelled() override;

 private:
  QWidget* parent_;
  QPointer<QProgressDialog> dialog_;
  bool cancelled_ = false;
};

// Installs the Qt services for the lifetime of the object.
class QtServices {
 public:
  explicit QtServices(QWidget* progressParent = nullptr);
  ~QtServices();

 private:
  QtMessageService messages_;
  QtPathService paths_;
  QtProgressService progress_;
};

}  // namespace kartello::qt
