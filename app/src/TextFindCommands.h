#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

namespace kartello::app {

class FindReplaceDialog;
class LabelDocWindow;

// The label document's "Import Text..." and "Find\Replace Text..."
// commands: both work on the text frame being edited with the Text tool.
class TextFindCommands : public QObject {
  Q_OBJECT

 public:
  // Registers the commands with the window's view; owned by the window.
  explicit TextFindCommands(LabelDocWindow& window);

  void ImportText();
  // Opens the window's find/replace dialog, or brings it forward.
  void FindReplace();
  FindReplaceDialog* findDialog() const;

  // "Select text file", starting in folder; empty when cancelled. Tests
  // answer it.
  static std::function<QString(QWidget* parent, const QString& folder)> chooseImportFile;

 private:
  LabelDocWindow& window_;
  QPointer<FindReplaceDialog> findDialog_;
};

}  // namespace kartello::app
