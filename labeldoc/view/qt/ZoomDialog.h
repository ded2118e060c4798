#pragma once

#include <QDialog>

class QLineEdit;

namespace kartello::labelview {

// The "Zoom" dialog of "Other...": a percentage from 10 to 400. Values
// outside are refused and the dialog stays open.
class ZoomDialog : public QDialog {
  Q_OBJECT

 public:
  ZoomDialog(int current, QWidget* parent = nullptr);
  int value() const { return value_; }
  QLineEdit* edit() const { return edit_; }
  void accept() override;

 private:
  QLineEdit* edit_;
  int value_ = 0;
};

// Shows the dialog; true with the typed value on OK.
bool RunZoomDialog(QWidget* parent, int current, int* typed);

}  // namespace kartello::labelview
