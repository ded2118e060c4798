/*
 * Asks for one whole number in a small modal dialog and returns it, or nothing on Cancel. The spin
 * box replaces Qt's own reading of typed text with a single parser that knows the current range,
 * so checking, converting and repairing the text agree with one another.
 */
#include "OtherValueDialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

#include "labeltools/ObjectAttributes.h"

namespace kartello::app {

namespace {

// Reads "12", "12.6" or "12,6" in any locale; a number past the range is
// taken and held at its end instead of being refused.
class ValueSpin : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;

 protected:
  QValidator::State validate(QString& text, int&) const override {
    const QString t = text.trimmed();
    // An empty field or a lone sign may be the start of a number, so typing can go on.
    if (t.isEmpty() || t == "-" || t == "+") return QValidator::Intermediate;
    return Parse(t) ? QValidator::Acceptable : QValidator::Invalid;
  }
  int valueFromText(const QString& text) const override { return Parse(text).value_or(value()); }
  QString textFromValue(int value) const override { return QString::number(value); }
  // Text that cannot be read falls back to the current value.
  void fixup(QString& text) const override { text = QString::number(valueFromText(text)); }

 private:
  std::optional<int> Parse(const QString& text) const {
    const auto v = labeltools::ParseNumber(text.toStdString(), minimum(), maximum());
    if (!v) return std::nullopt;
    // Halves round away from zero: 12.5 gives 13 and -2.5 gives -3.
    return static_cast<int>(std::lround(*v));
  }
};

}  // namespace

std::optional<int> AskOtherValue(QWidget* parent, const QString& caption, const QString& label,
                                 std::optional<int> current, int low, int high) {
  QDialog d(parent);
  d.setWindowTitle(caption);
  auto* form = new QFormLayout(&d);
  auto* spin = new ValueSpin(&d);
  spin->setObjectName("New Value:");
  spin->setRange(low, high);
  // Needs low <= high. With no current value and a range of 1 to 100 it starts at 1.
  spin->setValue(std::clamp(current.value_or(0), low, high));
  spin->selectAll();
  form->addRow(label, spin);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  form->addRow(buttons);
  if (d.exec() != QDialog::Accepted) return std::nullopt;
  // Takes over text still being edited, so it has to come before value().
  spin->interpretText();
  return spin->value();
}

}  // namespace kartello::app
