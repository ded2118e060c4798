#pragma once

#include <QDialog>

#include "storage/FontReplacement.h"

class QListWidget;
class QPushButton;

namespace kartello::text {

// "Font Replacment": shown before an opened document is displayed when some
// of its fonts are not installed. Works on a session; OK applies it.
class FontReplacementDialog : public QDialog {
  Q_OBJECT

 public:
  FontReplacementDialog(const FontTable& table, std::vector<InstalledFont> installed, QWidget* parent = nullptr);

  const FontReplacementSession& session() const { return session_; }
  QListWidget* replacedList() const { return replaced_; }
  QListWidget* replacingList() const { return replacing_; }
  QPushButton* makePermanentButton() const { return permanent_; }

 private:
  void FillReplaced();
  void ReplacedChanged();
  void ReplacingChosen();
  void MakePermanent();
  std::int32_t CurrentId() const;

  FontReplacementSession session_;
  QListWidget* replaced_ = nullptr;
  QListWidget* replacing_ = nullptr;
  QPushButton* permanent_ = nullptr;
  bool filling_ = false;
};

}  // namespace kartello::text
