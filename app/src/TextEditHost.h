#pragma once

#include <QObject>
#include <QTimer>

#include "editing/TextEditor.h"
#include "labeltools/TextInput.h"
#include "undo/Undo.h"

class QKeyEvent;
class QPainter;

namespace kartello::labelview {
class CLabelsView;
}

namespace kartello::app {

// The text editor of one label view: the Text tool's presses and drags,
// the keys typed into the view, the caret (blinking) and the selection
// painted inverted over the frames, and the editor's part of an undo.
class TextEditHost : public QObject, public labeltools::TextInput {
  Q_OBJECT

 public:
  TextEditHost(CLabelsDoc& doc, text::DocumentText& text, labelview::CLabelsView& view);
  ~TextEditHost() override;
  text::TextEditor& editor() { return editor_; }
  // The Text tool is active with a frame to edit.
  bool active() const;

  void NewTextFrame(FrameObject& frame) override;
  void Edit(FrameObject* frame) override;
  void Press(FrameObject& frame, draw::Point canvas, int clicks, labeltools::Mods mods) override;
  void Drag(FrameObject& frame, draw::Point canvas) override;

  // Around an undo of the document: the text position goes with the story.
  void AddUndoHooks(UndoHooks& hooks);
  void AfterUndo();
  // Scrolls the view so that the caret (the end of the selection) shows.
  void ShowCaret();

 signals:
  // The text or the selection changed (menus and toolbar follow).
  void textChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Key(QKeyEvent* event);
  void Paint(QPainter& painter);
  FrameObject* InView(std::uint16_t frameId) const;
  draw::Point CanvasPixels(const FrameObject& frame, text::LPoint local) const;

  CLabelsDoc& doc_;
  text::DocumentText& text_;
  labelview::CLabelsView& view_;
  text::TextEditor editor_;
  QTimer blink_;
  bool caretOn_ = true;
  text::TextPosition undoneAt_;
  bool undone_ = false;
};

}  // namespace kartello::app
