/*
 * Registers the import and the find and replace commands with a label window's view and runs them
 * on the text being edited. Both depend on the window's text host being active, which is tested
 * for the command state and again when the command runs.
 */
#include "TextFindCommands.h"

#include <QFileDialog>
#include <QFileInfo>

#include "CLabelsView.h"
#include "FindReplaceDialog.h"
#include "LabelDocWindow.h"
#include "SpellingCommands.h"
#include "TextEditHost.h"
#include "editing/ImportText.h"
#include "labeltools/CommandTable.h"

namespace kartello::app {

namespace {

// The folder of the last imported file, for every document.
QString& LastImportFolder() {
  static QString folder;
  return folder;
}

}  // namespace

std::function<QString(QWidget*, const QString&)> TextFindCommands::chooseImportFile =
    [](QWidget* parent, const QString& folder) {
      return QFileDialog::getOpenFileName(parent, "Select text file", folder,
                                          "All Files (*.*);;Text Files(*.txt)");
    };

TextFindCommands::TextFindCommands(LabelDocWindow& window) : QObject(&window), window_(window) {
  TextEditHost* host = &window.textEditing();
  auto editing = [host] { return labeltools::CommandState{host->active(), false}; };
  labeltools::CommandTable& commands = window.view()->commands();
  commands.Add(labeltools::cmd::kImportText, [this] { ImportText(); }, editing);
  commands.Add(labeltools::cmd::kFindReplace, [this] { FindReplace(); }, editing);
}

void TextFindCommands::ImportText() {
  TextEditHost& host = window_.textEditing();
  if (!host.active()) return;
  const QString path = chooseImportFile ? chooseImportFile(&window_, LastImportFolder()) : QString();
  // A cancelled dialog gives an empty path and leaves the remembered folder as it was.
  if (!path.isEmpty()) LastImportFolder() = QFileInfo(path).absolutePath();
  if (text::ImportTextFile(host.editor(), path.toStdString()) == 0) host.ShowCaret();
  BackToTheText(window_);
}

FindReplaceDialog* TextFindCommands::findDialog() const { return findDialog_; }

void TextFindCommands::FindReplace() {
  if (!window_.textEditing().active()) return;
  // Built on first use and then kept. The QPointer turns null if the dialog is deleted, so the
  // next call builds a new one instead of using a dangling pointer.
  if (!findDialog_) findDialog_ = new FindReplaceDialog(window_.textEditing(), &window_);
  findDialog_->Open();
}

}  // namespace kartello::app
