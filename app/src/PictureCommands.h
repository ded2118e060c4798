#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace kartello {
class FrameObject;
}

namespace kartello::app {

class CFilteredEdit;
class LabelDocWindow;

// "Import Graphics..." of a label window: with the Pointer tool and exactly
// one picture frame selected, the chosen file replaces that frame's
// picture; otherwise the Picture tool is selected and the next frame it
// draws shows the chosen file. The file is chosen in the graphics file
// browser, which opens where the last chosen file is.
class PictureCommands : public QObject {
  Q_OBJECT

 public:
  explicit PictureCommands(LabelDocWindow& window);

  void ImportGraphics();
  // Called for every frame a creation tool makes.
  void FrameCreated(FrameObject& frame);

  // "Import Graphics..." in a database form: the chosen file's full path
  // goes into the focused Picture field.
  static bool CanImportIntoField(const CFilteredEdit* field);
  static void ImportIntoField(CFilteredEdit& field);

  // Asks for the picture file, starting at the file chosen last (tests
  // replace it); empty when cancelled.
  static std::function<QString(QWidget* parent, const QString& lastFile)> chooseFile;

 private:
  LabelDocWindow& window_;
  QString pendingFile_;  // for the next frame the Picture tool draws
};

}  // namespace kartello::app
