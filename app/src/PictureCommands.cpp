#include "PictureCommands.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

#include "CLabelsView.h"
#include "LabelDocWindow.h"
#include "PictureImport.h"
#include "labeltools/CommandTable.h"
#include "labeltools/LabelTools.h"
#include "labeltools/ToolIds.h"
#include "labeltools/Tools.h"
#include "objects/PictureFrame.h"

namespace kartello::app {

namespace {

QString& LastPictureFolder() {
  static QString folder;
  return folder;
}

// The one selected picture frame under the Pointer tool, or nullptr.
PictureFrame* SelectedPicture(LabelDocWindow& w) {
  labeltools::LabelTools& tools = w.view()->tools();
  if (tools.activeIndex() != labeltools::kPointerTool) return nullptr;
  const std::vector<FrameObject*> selected = tools.pointer().selection().frames();
  if (selected.size() != 1 || selected[0]->kind() != kPictureFrame) return nullptr;
  return static_cast<PictureFrame*>(selected[0]);
}

bool Import(LabelDocWindow& w, PictureFrame& frame, const QString& path) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool imported = qtpictures::ImportPictureFile(frame, QFile::encodeName(path).toStdString());
  QApplication::restoreOverrideCursor();
  if (!imported) {
    QApplication::beep();
    return false;
  }
  w.document().SetModified(true);
  w.view()->viewport()->update();
  return true;
}

}  // namespace

std::function<QString(QWidget*, const QString&)> PictureCommands::chooseFile = [](QWidget* parent,
                                                                                  const QString& folder) {
  return QFileDialog::getOpenFileName(
      parent, "Select graphics file", folder,
      "Pictures (*.bmp *.png *.jpg *.jpeg *.gif *.ico *.tif *.tiff *.webp);;All Files (*.*)");
};

PictureCommands::PictureCommands(LabelDocWindow& window) : QObject(&window), window_(window) {
  labeltools::LabelTools* tools = &window.view()->tools();
  auto notEditing = [tools] {
    return labeltools::CommandState{tools->activeIndex() != labeltools::kTextTool, false};
  };
  window.view()->commands().Add(labeltools::cmd::kImportGraphics, [this] { ImportGraphics(); }, notEditing);
}

void PictureCommands::ImportGraphics() {
  labeltools::LabelTools& tools = window_.view()->tools();
  PictureFrame* selected = SelectedPicture(window_);
  const QString path = chooseFile ? chooseFile(&window_, LastPictureFolder()) : QString();
  if (path.isEmpty()) {
    pendingFile_.clear();
    if (tools.activeIndex() == labeltools::kPictureTool) tools.SelectTool(labeltools::kPointerTool);
    return;
  }
  LastPictureFolder() = QFileInfo(path).absolutePath();
  if (selected) {
    Import(window_, *selected, path);
    return;
  }
  pendingFile_ = path;
  tools.SelectTool(labeltools::kPictureTool);
}

void PictureCommands::FrameCreated(FrameObject& frame) {
  if (frame.kind() != kPictureFrame || pendingFile_.isEmpty()) return;
  const QString path = pendingFile_;
  pendingFile_.clear();
  Import(window_, static_cast<PictureFrame&>(frame), path);
}

}  // namespace kartello::app
