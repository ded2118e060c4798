#pragma once

#include <QObject>

namespace kartello {
class FrameObject;
}

namespace kartello::app {

class KartelloApp;
class LabelDocWindow;

// "Object Info...", "Frame Info...", "Fill Info..." and "Text Runaround..."
// on the active label window's selection, the information dialog opened by
// double-clicking a frame, and "Create Color..." on the window's document.
class ObjectDialogs : public QObject {
  Q_OBJECT

 public:
  explicit ObjectDialogs(KartelloApp& app, QObject* parent = nullptr);
  // Puts the commands into a label window's command table (once).
  void Watch(LabelDocWindow* window);
  // Double-click: barcode, counter and QuickAddress frames open their own
  // dialogs unless Shift is held; the others open their information dialog.
  void FrameDoubleClicked(FrameObject* frame);

  void ObjectInfo(LabelDocWindow& w);
  void FrameInfo(LabelDocWindow& w);
  void FillInfo(LabelDocWindow& w);
  void TextRunaround(LabelDocWindow& w);
  void CreateColor(LabelDocWindow& w);

 private:
  void PictureInfo(LabelDocWindow& w);
  void LineInfo(LabelDocWindow& w);

  KartelloApp& app_;
};

}  // namespace kartello::app
