/*
 * Builds the two paragraph dialogs and the ruler widget that one of them edits with the mouse.
 * Both work on copies: the first collects its controls into a new ParagraphFormat on request, the
 * second leaves its result in its own TabRuler. Lengths are held in points and converted to the
 * chosen unit at the edge of the controls. The ruler widget holds a reference to the dialog's
 * TabRuler, so a drag and a button press change the same object; callbacks tell the dialog which
 * stop was hit and when to repaint.
 */
#include "ParagraphDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <functional>

#include "CharacterInfoDialog.h"
#include "printing/LabelType.h"

namespace kartello::text {

namespace {

// These captions, the pointers in FieldOf and ParagraphInfoDialog::Field must keep one order. The
// dialog pairs them by index alone, so a change in one place would store a value in another field.
constexpr const char* kFieldTexts[ParagraphInfoDialog::kFieldCount] = {
    "Left Indent :", "First Line :", "Right Indent :", "Leading :", "Space Before :", "Space After :"};
constexpr const char* kAlignmentTexts[] = {"None", "Left", "Center", "Right", "Justified"};

// The pointer leads into f itself, so one lookup serves both for reading the start values and for
// writing the result. The index is not checked and must lie in 0 to kFieldCount - 1.
std::int16_t* FieldOf(ParagraphFormat& f, int field) {
  std::int16_t* all[] = {&f.leftIndent, &f.firstLine, &f.rightIndent, &f.leading, &f.spaceBefore, &f.spaceAfter};
  return all[field];
}

// The glyph a stop or a marker is drawn with (the legend uses the same).
QString StopGlyph(int kind) { return (kind & 7) == 2 ? "\u22A5" : (kind & 7) == 1 ? "\u2518" : "\u2514"; }

}  // namespace

// --- Paragraph Info ---------------------------------------------------------------------------

ParagraphInfoDialog::ParagraphInfoDialog(const ParagraphFormat& format, int unit, QWidget* parent)
    : QDialog(parent), start_(format), unit_(unit) {
  setWindowTitle("Paragraph Info");
  auto* form = new QFormLayout;
  for (int i = 0; i < kFieldCount; ++i) {
    fields_[static_cast<std::size_t>(i)] = new NumberSpinBox;
    fields_[static_cast<std::size_t>(i)]->setValue(PointsToUnit(*FieldOf(start_, i), unit_));
    form->addRow(kFieldTexts[i], fields_[static_cast<std::size_t>(i)]);
  }
  keepWithNext_ = new QCheckBox("Keep With Next");
  keepWithNext_->setChecked(format.keepWithNext != 0);
  keepTogether_ = new QCheckBox("Keep Lines Together");
  keepTogether_->setChecked(format.keepTogether != 0);
  alignment_ = new QComboBox;
  for (const char* a : kAlignmentTexts) alignment_->addItem(a);
  alignment_->setCurrentIndex(AlignmentChoice(format.alignment));
  units_ = new QComboBox;
  for (int i = 0; i < kMeasureUnitCount; ++i) units_->addItem(GetMeasureUnit(i).plural);
  units_->setCurrentIndex(std::clamp(unit, 0, kMeasureUnitCount - 1));
  unit_ = units_->currentIndex();
  // Qt sends activated for a user's choice but not for setCurrentIndex, so code that changes the
  // box must emit the signal itself to have the fields converted.
  connect(units_, &QComboBox::activated, this, &ParagraphInfoDialog::UnitChosen);
  form->addRow(keepWithNext_);
  form->addRow(keepTogether_);
  form->addRow("Alignment :", alignment_);
  form->addRow("Units :", units_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

// Each value goes through points: 0.5 in inches is 36 points, which then shows as 36 when the new
// unit is points.
void ParagraphInfoDialog::UnitChosen(int unit) {
  // The same points, shown in the new unit.
  for (NumberSpinBox* f : fields_) f->setValue(PointsToUnit(UnitToPoints(f->typedValue(), unit_), unit));
  // Changed after the loop, because the loop still reads the fields in the old unit.
  unit_ = unit;
}

ParagraphFormat ParagraphInfoDialog::format() const {
  // Starting from the format given at the beginning keeps whatever no control here covers.
  ParagraphFormat f = start_;
  for (int i = 0; i < kFieldCount; ++i) *FieldOf(f, i) = UnitToPoints(fields_[static_cast<std::size_t>(i)]->typedValue(), unit_);
  f.keepWithNext = keepWithNext_->isChecked() ? 1 : 0;
  f.keepTogether = keepTogether_->isChecked() ? 1 : 0;
  // One entry of the box can stand for more than one stored alignment. Passing the old value lets
  // a paragraph justified except for its last line keep that setting while "Justified" stays
  // chosen.
  f.alignment = static_cast<std::int16_t>(AlignmentOfChoice(alignment_->currentIndex(), start_.alignment));
  return f;
}

// --- the ruler strip ----------------------------------------------------------------------------

// The ruler of the Tabs dialog: margin markers above and below the scale,
// tab stops on it; markers and stops can be dragged, a click on a stop
// chooses it.
class TabRulerStrip : public QWidget {
 public:
  // At this scale one scroll step of 72 points moves the ruler by 108 pixels.
  static constexpr double kPixelsPerPoint = 1.5;
  static constexpr int kScrollPoints = 72;

  TabRulerStrip(TabRuler& ruler, int unit, std::function<void(int)> chosen, std::function<void()> changed)
      : ruler_(ruler), unit_(unit), chosen_(std::move(chosen)), changed_(std::move(changed)) {
    setObjectName("ruler1291");
    setMinimumSize(420, 54);
  }
  // direction is -1 or 1. The origin stops at zero on the left and has no limit on the right.
  void Scroll(int direction) {
    origin_ = std::max(0, origin_ + direction * kScrollPoints);
    update();
  }

 protected:
  // X and Points undo each other, apart from rounding. The 8 pixels leave room for half a marker
  // at position zero. With origin_ at 72, point 108 is drawn at 8 + 36 * 1.5 = 62, and Points(62)
  // gives 72 + 36 = 108 again.
  int X(int points) const { return 8 + static_cast<int>(std::lround((points - origin_) * kPixelsPerPoint)); }
  int Points(int x) const { return origin_ + static_cast<int>(std::lround((x - 8) / kPixelsPerPoint)); }

  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::black);
    const int base = height() / 2;
    p.drawLine(0, base, width(), base);
    const double step = GetMeasureUnit(unit_).pointsPerUnit;
    // Counting starts at zero even when scrolled, so that k is also the number to print. In inches
    // the ticks fall at x = 8, 116 and 224; after one scroll step the first would be at -100 and
    // is skipped.
    for (int k = 0; k * step < origin_ + width() / kPixelsPerPoint; ++k) {
      const int x = X(static_cast<int>(std::lround(k * step)));
      if (x < 0) continue;
      p.drawLine(x, base - 4, x, base);
      // Units shorter than 12 points get a number at each sixth tick, since there is less room
      // between ticks.
      if (step >= 12 || k % 6 == 0) p.drawText(x + 2, base - 6, QString::number(k));
    }
    // Markers above the scale point down and those below point up, with the tip 6 pixels from the
    // line. mousePressEvent relies on the same split into halves.
    auto marker = [&](int points, bool above) {
      const int x = X(points);
      QPolygon tri;
      if (above) tri << QPoint(x - 5, base - 14) << QPoint(x + 5, base - 14) << QPoint(x, base - 6);
      else tri << QPoint(x - 5, base + 14) << QPoint(x + 5, base + 14) << QPoint(x, base + 6);
      p.setBrush(Qt::black);
      p.drawPolygon(tri);
    };
    marker(ruler_.marker(TabRuler::kFirstLine), true);
    marker(ruler_.marker(TabRuler::kLeftMargin), false);
    marker(ruler_.marker(TabRuler::kRightMargin), false);
    // The shift of 4 pixels brings the middle of the glyph roughly onto the stop's position.
    for (const TabStop& s : ruler_.stops()) p.drawText(X(s.position) - 4, base + 14, StopGlyph(s.kind));
  }

  void mousePressEvent(QMouseEvent* e) override {
    const int x = e->position().toPoint().x();
    const bool above = e->position().toPoint().y() < height() / 2;
    drag_ = -1;
    // Stops are tried before the margin markers, so where both lie under the pointer in the lower
    // half, the stop is taken.
    for (std::size_t i = 0; i < ruler_.stops().size(); ++i)
      if (!above && std::abs(X(ruler_.stops()[i].position) - x) <= 5) {
        // The stop is remembered by position and not by index, because moving it can change its
        // place in the list. The offset of 100 tells it apart from a marker, so Marker values must
        // stay below 100.
        drag_ = 100 + ruler_.stops()[i].position;
        chosen_(static_cast<int>(i));
        return;
      }
    const TabRuler::Marker markers[] = {TabRuler::kFirstLine, TabRuler::kLeftMargin, TabRuler::kRightMargin};
    // The loop runs on after a hit. If both margin markers are in reach, the right one, tested
    // last, is dragged.
    for (TabRuler::Marker m : markers)
      if ((m == TabRuler::kFirstLine) == above && std::abs(X(ruler_.marker(m)) - x) <= 6) drag_ = m;
  }

  void mouseMoveEvent(QMouseEvent* e) override {
    if (drag_ < 0) return;
    // Left of the 8 pixel border Points can go below zero, hence the lower limit.
    const int at = std::max(0, Points(e->position().toPoint().x()));
    if (drag_ >= 100) {
      const int from = drag_ - 100;
      int kind = 0;
      for (const TabStop& s : ruler_.stops())
        if (s.position == from) kind = s.kind;
      // A stop cannot be dragged to position zero; it stays at its last place until the pointer is
      // back in range.
      if (at < 1 || at == from) return;
      // Deleting first frees a place, so a stop can be moved even when the ruler is full. drag_
      // must then follow, as the next move finds the stop by its position: from 72 to 80 it goes
      // from 172 to 180.
      ruler_.Delete(from);
      ruler_.Add(at, kind);
      drag_ = 100 + at;
    } else {
      ruler_.MoveMarker(static_cast<TabRuler::Marker>(drag_), at);
    }
    changed_();
  }

  void mouseReleaseEvent(QMouseEvent*) override { drag_ = -1; }

 private:
  TabRuler& ruler_;
  int unit_;
  int origin_ = 0;  // points at the strip's left
  int drag_ = -1;   // a marker, or 100 + the position of a dragged stop
  // Receives an index into ruler_.stops(), good only until the stops change.
  std::function<void(int)> chosen_;
  std::function<void()> changed_;
};

// --- Tabs -----------------------------------------------------------------------------------------

TabsDialog::TabsDialog(const TabBlock& tabs, const ParagraphFormat& format, int width, int unit, QWidget* parent)
    : QDialog(parent), ruler_(tabs, format, width), unit_(std::clamp(unit, 0, kMeasureUnitCount - 1)) {
  setWindowTitle("Tabs");
  // Both callbacks run from mouse events, by which time the boxes that StopChosen fills, created
  // further down, exist.
  strip_ = new TabRulerStrip(ruler_, unit_, [this](int i) { StopChosen(i); }, [this] { Refresh(); });
  auto* left = new QPushButton("<");
  auto* right = new QPushButton(">");
  for (QPushButton* b : {left, right}) b->setFixedWidth(24);
  connect(left, &QPushButton::clicked, this, [this] { strip_->Scroll(-1); });
  connect(right, &QPushButton::clicked, this, [this] { strip_->Scroll(1); });
  auto* rulerRow = new QHBoxLayout;
  rulerRow->addWidget(left);
  rulerRow->addWidget(strip_, 1);
  rulerRow->addWidget(right);

  auto* legend = new QGridLayout;
  const std::pair<QString, const char*> entries[] = {{"\u25B3", "Right margin"}, {"\u25BD", "First line"},
                                                     {"\u25B3", "Left margin"},  {StopGlyph(0), "Left tab"},
                                                     {StopGlyph(2), "Center tab"}, {StopGlyph(1), "Right tab"}};
  int n = 0;
  for (const auto& [glyph, text] : entries) {
    // Three entries to a row: the fourth, with n = 3, starts row 1 at column 0.
    legend->addWidget(new QLabel(glyph + "  " + text), n / 3, n % 3);
    ++n;
  }

  alignment_ = new QComboBox;
  for (const char* a : {"Left", "Center", "Right"}) alignment_->addItem(a);
  position_ = new NumberSpinBox;
  // The upper limit is 32767 points in whatever unit is shown, which makes about 455 in inches.
  position_->setRange(0, 32767.0 / GetMeasureUnit(unit_).pointsPerUnit);
  auto* form = new QFormLayout;
  form->addRow("Alignment :", alignment_);
  form->addRow(QString("Position :"), position_);
  auto* add = new QPushButton("Add");
  auto* remove = new QPushButton("Delete");
  auto* clear = new QPushButton("Clear All");
  connect(add, &QPushButton::clicked, this, &TabsDialog::Add);
  connect(remove, &QPushButton::clicked, this, &TabsDialog::Delete);
  connect(clear, &QPushButton::clicked, this, [this] {
    ruler_.ClearAll();
    Refresh();
  });
  auto* actions = new QHBoxLayout;
  for (QPushButton* b : {add, remove, clear}) {
    // Push buttons in a QDialog are auto-default. With that off, these three do not become the
    // button that Enter presses when they get the focus.
    b->setAutoDefault(false);
    actions->addWidget(b);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(rulerRow);
  layout->addLayout(legend);
  layout->addLayout(form);
  layout->addLayout(actions);
  layout->addWidget(buttons);
}

// Compares the whole caption and gives nullptr when no button has it.
QPushButton* TabsDialog::button(const QString& text) const {
  for (QPushButton* b : findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

// The box lists Center before Right while the stored kinds are 2 and 1, so the index has to be
// translated. Position 0.5 in inches with "Right" adds a stop at 36 of kind 1.
void TabsDialog::Add() {
  if (!ruler_.Add(TabPositionOfValue(position_->typedValue(), unit_), TabKindOfChoice(alignment_->currentIndex())))
    QApplication::beep();  // sixteen stops already
  Refresh();
}

// The stop is found by position alone; the chosen alignment plays no part. No stop at that point
// means a beep.
void TabsDialog::Delete() {
  if (!ruler_.Delete(TabPositionOfValue(position_->typedValue(), unit_))) QApplication::beep();
  Refresh();
}

// Filling both boxes from the clicked stop lets "Delete" work on it at once. index must be valid
// for the current stops.
void TabsDialog::StopChosen(int index) {
  const TabStop& s = ruler_.stops()[static_cast<std::size_t>(index)];
  alignment_->setCurrentIndex(TabChoiceOfKind(s.kind));
  position_->setValue(PointsToUnit(s.position, unit_));
}

void TabsDialog::Refresh() { strip_->update(); }

}  // namespace kartello::text
