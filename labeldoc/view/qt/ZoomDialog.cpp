/*
 * Asks for a zoom percentage in a modal dialog: accept() parses the text and closes only when
 * PercentZoom takes the number, so RunZoomDialog can read value() without checking it again.
 */
#include "ZoomDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "labelview/ViewMath.h"

namespace kartello::labelview {

ZoomDialog::ZoomDialog(int current, QWidget* parent) : QDialog(parent) {
  setWindowTitle("Zoom");
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  edit_ = new QLineEdit(QString::number(current), this);
  edit_->setMaxLength(3);
  edit_->selectAll();
  row->addWidget(new QLabel("Zoom :", this));
  row->addWidget(edit_);
  row->addWidget(new QLabel("%", this));
  layout->addLayout(row);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &ZoomDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &ZoomDialog::reject);
  layout->addWidget(buttons);
}

void ZoomDialog::accept() {
  bool ok = false;
  // Empty text or "12x" leaves ok false, and the range check is then skipped.
  const int v = edit_->text().trimmed().toInt(&ok);
  Zoom z;
  if (!ok || !PercentZoom(kZoomOther, v, &z)) {
    QApplication::beep();
    edit_->setFocus();
    edit_->selectAll();
    return;
  }
  // Stored before closing, since the caller reads it once exec() returns.
  value_ = v;
  QDialog::accept();
}

bool RunZoomDialog(QWidget* parent, int current, int* typed) {
  ZoomDialog dialog(current, parent);
  // After a cancel *typed keeps its old content.
  if (dialog.exec() != QDialog::Accepted) return false;
  *typed = dialog.value();
  return true;
}

}  // namespace kartello::labelview
