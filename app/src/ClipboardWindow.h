#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>

#include "clipboard/ClipboardStore.h"

class QMimeData;

namespace kartello::app {

// The clipboard window: a tool window along the bottom of the screen,
// hidden until "Show Clipboard", that shows what the system clipboard
// holds. It owns the program's private clipboard store, a swap file of its
// own, and puts the store's tokens on the system clipboard.
class ClipboardWindow : public QWidget {
  Q_OBJECT

 public:
  explicit ClipboardWindow(QWidget* owner);
  // Empties the system clipboard when it still holds our token, so that no
  // token outlives the store it names.
  ~ClipboardWindow() override;
  // Creates the store's swap file in folder (or the temporary folder).
  int CreateStore(const std::string& folder);
  clipboard::ClipboardStore& store() { return store_; }

  // Copied styled text: its plain text and the "Kartello Text" token.
  void PutText(const clipboard::Token& token, const std::string& plainCp1252);
  // Copied frames: their picture for other programs and the "Kartello Frame" token.
  void PutFrames(const clipboard::Token& token, const QImage& picture);
  // What the system clipboard offers for a paste.
  clipboard::ClipboardOffer Offer() const;
  // The system clipboard's plain text, in Windows-1252.
  std::string PlainText() const;
  // The system clipboard's picture; null when it holds none.
  QImage Picture() const;
  // Whether the system clipboard holds what this process put there.
  bool Owned() const;

  // What the window paints.
  enum class Showing { Empty, Text, Picture, Unknown };
  Showing showing() const;

 signals:
  void visibilityChanged(bool visible);
  // The system clipboard's content changed (Paste's enabling follows).
  void contentChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Put(QMimeData* data, const char* format, const clipboard::Token& token);

  clipboard::ClipboardStore store_;
  QPointer<QMimeData> ours_;  // what we put on the clipboard, while it is there
};

}  // namespace kartello::app
