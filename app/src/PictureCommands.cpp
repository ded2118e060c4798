/*
 * Brings a chosen picture file into a label's picture frame, or writes its path into a database
 * field. For a label, the selection at the moment of the command decides the route: a selected
 * frame gets the picture at once as an undoable step, otherwise the path waits in pendingFile_
 * until FrameCreated receives a picture frame. Both label routes end in Import, which loads the
 * file and marks the document modified. The file remembered as last chosen is shared by labels and
 * database forms.
 */
#include "PictureCommands.h"

#include <QApplication>
#include <QFile>

#include "CLabelsView.h"
#include "LabelDocWindow.h"
#include "PictBrowser.h"
#include "PictureImport.h"
#include "database/EntryRules.h"
#include "dbwin/CFilteredEdit.h"
#include "dbwin/EngineText.h"
#include "engine/Messages.h"
#include "labeltools/CommandTable.h"
#include "labeltools/LabelTools.h"
#include "labeltools/ToolIds.h"
#include "labeltools/Tools.h"
#include "objects/PictureFrame.h"
#include "undo/Undo.h"

namespace kartello::app {

namespace {

// The file chosen last, where the browser opens next time.
QString& LastChosenFile() {
  static QString file;
  return file;
}

QString ChoosePicture(QWidget* parent) {
  // With no chooser set the result is an empty path, which callers treat like a cancel. A cancel
  // also leaves the remembered file as it was.
  const QString path = PictureCommands::chooseFile ? PictureCommands::chooseFile(parent, LastChosenFile()) : QString();
  if (!path.isEmpty()) LastChosenFile() = path;
  return path;
}

// The one selected picture frame under the Pointer tool, or nullptr.
PictureFrame* SelectedPicture(LabelDocWindow& w) {
  labeltools::LabelTools& tools = w.view()->tools();
  if (tools.activeIndex() != labeltools::kPointerTool) return nullptr;
  const std::vector<FrameObject*> selected = tools.pointer().selection().frames();
  // The kind is tested before the cast below, which does no check of its own.
  if (selected.size() != 1 || selected[0]->kind() != kPictureFrame) return nullptr;
  return static_cast<PictureFrame*>(selected[0]);
}

// Returns false after a beep when the file cannot be imported; the document is then not marked
// modified by this call.
bool Import(LabelDocWindow& w, PictureFrame& frame, const QString& path) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool imported = qtpictures::ImportPictureFile(frame, QFile::encodeName(path).toStdString());
  QApplication::restoreOverrideCursor();
  if (!imported) {
    Beep(0);
    return false;
  }
  w.document().SetModified(true);
  w.view()->viewport()->update();
  return true;
}

}  // namespace

std::function<QString(QWidget*, const QString&)> PictureCommands::chooseFile = &PictBrowser::Open;

PictureCommands::PictureCommands(LabelDocWindow& window) : QObject(&window), window_(window) {
  labeltools::LabelTools* tools = &window.view()->tools();
  auto notEditing = [tools] {
    return labeltools::CommandState{tools->activeIndex() != labeltools::kTextTool, false};
  };
  window.view()->commands().Add(labeltools::cmd::kImportGraphics, [this] { ImportGraphics(); }, notEditing);
}

void PictureCommands::ImportGraphics() {
  labeltools::LabelTools& tools = window_.view()->tools();
  // Taken before the browser opens, so the choice between replacing and drawing rests on the
  // selection at the time of the command.
  PictureFrame* selected = SelectedPicture(window_);
  const QString path = ChoosePicture(&window_);
  if (path.isEmpty()) {
    // A cancel also drops a file still waiting from an earlier choice, and leaves the Picture tool
    // that was to draw its frame.
    pendingFile_.clear();
    if (tools.activeIndex() == labeltools::kPictureTool) tools.SelectTool(labeltools::kPointerTool);
    return;
  }
  if (selected) {
    // One "Import Picture" step: undo brings the previous picture back.
    selected->BeginChange();
    selected->KeepPictureForUndo();
    if (Import(window_, *selected, path)) {
      tools.MakeUndoRecord(tools.pointer(), kUndoImportPicture, {selected});
    } else {
      // The frame's undo copy was taken for the import: an earlier step
      // can no longer be undone exactly.
      selected->EndChange();
      tools.ClearUndoRecord();
    }
    emit window_.view()->stateChanged();
    return;
  }
  pendingFile_ = path;
  tools.SelectTool(labeltools::kPictureTool);
}

void PictureCommands::FrameCreated(FrameObject& frame) {
  if (frame.kind() != kPictureFrame || pendingFile_.isEmpty()) return;
  const QString path = pendingFile_;
  // Cleared before the import, so one choice serves one frame even if the import fails. Frames of
  // other kinds return above and leave the file waiting.
  pendingFile_.clear();
  Import(window_, static_cast<PictureFrame&>(frame), path);
}

bool PictureCommands::CanImportIntoField(const CFilteredEdit* field) {
  return field && field->kind() == db::EditKind::kPicture && !field->isReadOnly();
}

void PictureCommands::ImportIntoField(CFilteredEdit& field) {
  if (!CanImportIntoField(&field)) return;
  const QString path = ChoosePicture(&field);
  if (path.isEmpty()) return;
  // The field holds single-byte text: a path it cannot hold whole would
  // name another file.
  const std::string stored = ToEngine(path);
  // Converting back shows whether a character was lost. The length is counted in stored bytes:
  // with a maxLength of 64, a 64-byte path goes in and a 65-byte one is refused.
  if (FromEngine(stored) != path || static_cast<int>(stored.size()) > field.maxLength()) {
    Beep(1);
    return;
  }
  field.PutText(path);
  field.setFocus();
}

}  // namespace kartello::app
