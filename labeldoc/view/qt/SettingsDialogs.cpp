/*
 * Runs the modal dialogs for aligning objects, guide spacing and ruler units, and supplies the
 * unit list that other dialogs share. Each Ask function writes its results to the caller after OK
 * and returns false on Cancel. The align dialog keeps its working choice inside the preview
 * widget, which repaints after each change, while the guide dialog converts between points and the
 * chosen unit on the way in and out.
 */
#include "SettingsDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "printing/LabelType.h"

namespace kartello::labelview {

namespace {

// The box is a child of the dialog, but the caller still has to put it into a layout. Its two
// signals end exec with Accepted or Rejected.
QDialogButtonBox* OkCancel(QDialog& dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  return buttons;
}

// The selection's frames, scaled into the widget, where the choice would put them.
class AlignPreview : public QWidget {
 public:
  // Keeps a reference to the selection, not a copy, so the selection must outlive the widget.
  AlignPreview(const labeltools::Selection& s, QWidget* parent) : QWidget(parent), s_(s) { setMinimumSize(200, 150); }
  // The choice being edited. AskAlign's controls write into it directly and must call update()
  // afterwards to have it drawn.
  labeltools::AlignSpec spec;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const std::vector<labeltools::AlignUnit> units = labeltools::AlignUnits(s_);
    // moves[i] belongs to units[i]; the loop relies on both lists having the same order and
    // length.
    const std::vector<labeltools::AlignMove> moves = labeltools::AlignMoves(s_, spec);
    std::vector<Rect> boxes;
    Rect all;
    for (std::size_t i = 0; i < units.size(); ++i) {
      const Rect before = units[i].edges->Bounds();
      const Rect after = before.Offset(moves[i].dx, moves[i].dy);
      boxes.push_back(after);
      // The area covers the frames both before and after the move. It is seeded from the first
      // unit so that the default Rect does not stretch it.
      all = i == 0 ? before.Union(after) : all.Union(before).Union(after);
    }
    if (boxes.empty()) return;
    // At least 1 in each direction, so that a selection without width or height does not divide by
    // zero.
    const double w = std::max(all.right - all.left, 1), h = std::max(all.bottom - all.top, 1);
    // One scale for both axes keeps the proportions, with 5 pixels left free on each side. An area
    // of 400 by 100 in a 200 by 150 widget gives min(190 / 400, 140 / 100) = 0.475.
    const double k = std::min((width() - 10) / w, (height() - 10) / h);
    p.setPen(Qt::black);
    for (const Rect& r : boxes)
      p.drawRect(QRectF(5 + (r.left - all.left) * k, 5 + (r.top - all.top) * k, (r.right - r.left) * k,
                        (r.bottom - r.top) * k));
  }

 private:
  const labeltools::Selection& s_;
};

}  // namespace

// The incoming *spec is not read: the dialog opens with the preview's default spec and "No Change"
// checked on both axes.
bool AskAlign(QWidget* parent, const labeltools::Selection& selection, labeltools::AlignSpec* spec) {
  QDialog dialog(parent);
  dialog.setWindowTitle("Align Object");
  auto* preview = new AlignPreview(selection, &dialog);
  // Builds one group of four buttons whose index is the value stored through the pointer:
  // "Centers" stores 2. The pointer leads into preview->spec, which lives as long as the dialog.
  auto axis = [&](const char* title, const char* const names[4], int* value) {
    auto* box = new QGroupBox(title, &dialog);
    auto* column = new QVBoxLayout(box);
    for (int i = 0; i < 4; ++i) {
      auto* b = new QRadioButton(names[i], box);
      b->setChecked(i == 0);
      column->addWidget(b);
      QObject::connect(b, &QRadioButton::toggled, &dialog, [=](bool on) {
        // A switch also signals the button going off; that one is ignored, so the newly checked
        // button decides the value.
        if (!on) return;
        *value = i;
        preview->update();
      });
    }
    return box;
  };
  static const char* const kHorizontal[4] = {"No Change", "Left Sides", "Centers", "Right Sides"};
  static const char* const kVertical[4] = {"No Change", "Top Sides", "Centers", "Bottom Sides"};
  auto* first = new QCheckBox("To First Selected Frame", &dialog);
  QObject::connect(first, &QCheckBox::toggled, &dialog, [preview](bool on) {
    preview->spec.toFirstSelected = on;
    preview->update();
  });
  auto* row = new QHBoxLayout;
  row->addWidget(axis("Horizontal", kHorizontal, &preview->spec.horizontal));
  row->addWidget(axis("Vertical", kVertical, &preview->spec.vertical));
  row->addWidget(preview, 1);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(row);
  layout->addWidget(first);
  layout->addWidget(OkCancel(dialog));
  if (dialog.exec() != QDialog::Accepted) return false;
  *spec = preview->spec;
  return true;
}

QComboBox* MeasureUnitBox(QWidget* parent, int unit) {
  auto* box = new QComboBox(parent);
  // Items are added in unit order, so currentIndex is the unit number and callers can store it as
  // it is.
  for (int u = 0; u < kMeasureUnitCount; ++u) box->addItem(GetMeasureUnit(u).plural);
  box->setCurrentIndex(unit >= 0 && unit < kMeasureUnitCount ? unit : kUnitInches);
  return box;
}

bool AskGuideSettings(QWidget* parent, GuideSettings* s) {
  QDialog dialog(parent);
  dialog.setWindowTitle("Guide settings");
  auto* unit = MeasureUnitBox(&dialog, s->unit);
  // Converts points to the unit now selected. Decimals and range come before the value, since
  // QDoubleSpinBox rounds and limits what it is given: 36 points at 72 points per unit become 0.5.
  auto spacing = [&](int points) {
    auto* box = new QDoubleSpinBox(&dialog);
    box->setDecimals(3);
    box->setRange(0, 10000);
    box->setValue(points / GetMeasureUnit(unit->currentIndex()).pointsPerUnit);
    return box;
  };
  auto* horizontal = spacing(s->horizontalSpacing);
  auto* vertical = spacing(s->verticalSpacing);
  auto* show = new QCheckBox("Show Guide", &dialog);
  show->setChecked(s->show);
  auto* snap = new QCheckBox("Snap to Guide", &dialog);
  snap->setChecked(s->snap);
  // The boxes keep their lengths when the unit changes.
  int shownUnit = unit->currentIndex();
  QObject::connect(unit, &QComboBox::currentIndexChanged, &dialog, [&](int u) {
    // Old unit over new unit: going from 72 to 12 points per unit, k is 6 and a value of 2 becomes
    // 12. shownUnit must still hold the old unit here and is updated last, ready for the next
    // change.
    const double k = GetMeasureUnit(shownUnit).pointsPerUnit / GetMeasureUnit(u).pointsPerUnit;
    horizontal->setValue(horizontal->value() * k);
    vertical->setValue(vertical->value() * k);
    shownUnit = u;
  });
  auto* form = new QFormLayout;
  form->addRow("Units:", unit);
  form->addRow("Horizontal guides every:", horizontal);
  form->addRow("Vertical guides every:", vertical);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(form);
  layout->addWidget(show);
  layout->addWidget(snap);
  layout->addWidget(OkCancel(dialog));
  if (dialog.exec() != QDialog::Accepted) return false;
  // The unit selected at the end, which the handler above has already applied to both boxes.
  const double points = GetMeasureUnit(unit->currentIndex()).pointsPerUnit;
  const int h = static_cast<int>(std::lround(horizontal->value() * points));
  const int v = static_cast<int>(std::lround(vertical->value() * points));
  // A spacing shown rounded and left alone stays as it was.
  auto changed = [&](QDoubleSpinBox* box, int before) {
    // Rounding to three decimals shifts a value by at most 0.0005, below the limit of 0.001. At 72
    // points per unit, 10 points are 0.13889 and shown as 0.139, which counts as unchanged.
    return std::abs(box->value() - before / points) > 0.001;
  };
  if (changed(horizontal, s->horizontalSpacing)) s->horizontalSpacing = h;
  if (changed(vertical, s->verticalSpacing)) s->verticalSpacing = v;
  s->show = show->isChecked();
  s->snap = snap->isChecked();
  s->unit = unit->currentIndex();
  return true;
}

// Both units are replaced on OK, even if untouched, so a number outside the list comes back as the
// inches entry that was shown for it.
bool AskRulerSettings(QWidget* parent, int* horizontalUnit, int* verticalUnit) {
  QDialog dialog(parent);
  dialog.setWindowTitle("Ruler Settings");
  auto* horizontal = MeasureUnitBox(&dialog, *horizontalUnit);
  auto* vertical = MeasureUnitBox(&dialog, *verticalUnit);
  auto* form = new QFormLayout;
  form->addRow("Horizontal measure:", horizontal);
  form->addRow("Vertical measure:", vertical);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(form);
  layout->addWidget(OkCancel(dialog));
  if (dialog.exec() != QDialog::Accepted) return false;
  *horizontalUnit = horizontal->currentIndex();
  *verticalUnit = vertical->currentIndex();
  return true;
}

}  // namespace kartello::labelview
