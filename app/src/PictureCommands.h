#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace kartello {
class FrameObject;
}

namespace kartello::app {

class LabelDocWindow;

// "Import Graphics..." of a label window: with the Pointer tool and exactly
// one picture frame selected, the chosen file replaces that frame's
// picture; otherwise the Picture tool is selected and the next frame it
// draws shows the chosen file. Raster pictures only for now.
class PictureCommands : public QObject {
  Q_OBJECT

 public:
  explicit PictureCommands(LabelDocWindow& window);

  void ImportGraphics();
  // Called for every frame a creation tool makes.
  void FrameCreated(FrameObject& frame);

  // Asks for the picture file (tests replace it); empty when cancelled.
  static std::function<QString(QWidget* parent, const QString& folder)> chooseFile;

 private:
  LabelDocWindow& window_;
  QString pendingFile_;  // for the next frame the Picture tool draws
};

}  // namespace kartello::app
