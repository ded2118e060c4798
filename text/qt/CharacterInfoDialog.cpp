/*
 * Builds a modal form for character attributes and turns its widgets back into a CharInfo. The
 * constructor fills the widgets from the starting values, and result() begins with a copy of those
 * values and overlays what the widgets hold, so a field left blank for mixed text can keep its
 * starting value. The preview calls result() on each paint and therefore shows the same state the
 * caller would read. The number field defined first is independent of the dialog and routes both
 * its reading and its checking of text through ParseTypedNumber.
 */
#include "CharacterInfoDialog.h"

#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include "engine/Cp1252.h"
#include "fonts/FontList.h"

namespace kartello::text {

namespace {

// QString::fromStdString expects UTF-8, so Windows-1252 bytes are converted first; a raw 0xE9 (é)
// would otherwise decode as an invalid sequence.
QString Ui(const std::string& cp1252Text) { return QString::fromStdString(cp1252::ToUtf8(cp1252Text)); }

// A text's position is its box number: the same index reaches boxes_, StyleBoxes and BoxClicked,
// so the order has to agree with the kBox constants.
constexpr const char* kBoxTexts[kStyleBoxCount] = {"Plain",     "Bold",        "Italic",    "Underlined",
                                                   "Subscript", "Superscript", "Small Caps"};

// Draws "Example" in the dialog's current choices.
class ExamplePreview : public QWidget {
 public:
  explicit ExamplePreview(std::function<void(QPainter&, const QRect&)> paint) : paint_(std::move(paint)) {
    setMinimumSize(220, 70);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::gray);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // Keeps large text from painting over the one-pixel grey border.
    p.setClipRect(rect().adjusted(1, 1, -1, -1));
    paint_(p, rect());
  }

 private:
  std::function<void(QPainter&, const QRect&)> paint_;
};

}  // namespace

NumberSpinBox::NumberSpinBox(QWidget* parent) : QDoubleSpinBox(parent) {
  setDecimals(2);
  setSingleStep(0.01);
  setRange(0, kMaxParagraphValue);
  // valueChanged waits until the entry is committed instead of firing on each keystroke;
  // typedValue() reads the text before that.
  setKeyboardTracking(false);
}

// Text that doesn't parse yields the last committed value, and a parsed number is pulled into the
// range, so one below the minimum of 0 becomes 0.
double NumberSpinBox::valueFromText(const QString& text) const {
  double v = 0;
  if (!ParseTypedNumber(text.toStdString(), &v)) return value();
  return std::clamp(v, minimum(), maximum());
}

QString NumberSpinBox::textFromValue(double value) const { return QString::fromStdString(FormatDialogNumber(value)); }

// A number that parses is Acceptable even outside the range, because valueFromText clamps it
// later.
QValidator::State NumberSpinBox::validate(QString& text, int&) const {
  double v = 0;
  if (ParseTypedNumber(text.toStdString(), &v)) return QValidator::Acceptable;
  // Typing in progress: the field may hold a sign or a point on its own.
  for (QChar c : text)
    if (!c.isDigit() && c != '.' && c != ',' && c != '-' && c != '+' && c != ' ') return QValidator::Invalid;
  return QValidator::Intermediate;
}

CharacterInfoDialog::CharacterInfoDialog(const CharInfo& start, std::vector<InstalledFont> fonts,
                                         std::vector<std::string> colorNames,
                                         std::function<QColor(int, int)> colorOf, bool forText, QWidget* parent)
    : QDialog(parent), start_(start), fonts_(std::move(fonts)), colorOf_(std::move(colorOf)) {
  setWindowTitle("Character Info");
  setting_ = true;
  // The lambda reads widgets that don't exist yet at this point; that works because it runs only
  // when the preview paints, after the constructor has set them.
  preview_ = new ExamplePreview([this](QPainter& p, const QRect& r) {
    const CharInfo now = result();
    QFont f;
    if (now.font >= 0 && static_cast<std::size_t>(now.font) < fonts_.size())
      f.setFamily(Ui(fonts_[static_cast<std::size_t>(now.font)].face));
    // A mixed size is previewed at 12. The height limit leaves a 10-pixel allowance: in a preview
    // 70 pixels high, text is drawn at 60 pixels at most.
    f.setPixelSize(std::min(ClampFontSize(now.size == kMixedValue ? 12 : now.size), r.height() - 10));
    f.setBold(now.boxes[kBoxBold]);
    f.setItalic(now.boxes[kBoxItalic]);
    f.setUnderline(now.boxes[kBoxUnderlined]);
    if (now.boxes[kBoxSmallCaps]) f.setCapitalization(QFont::SmallCaps);
    p.setFont(f);
    // Mixed colour and shade fall back to 15 and 100 for the preview only; result() still reports
    // them as mixed.
    p.setPen(colorOf_ ? colorOf_(now.color == kMixedValue ? 15 : now.color, now.shade == kMixedValue ? 100 : now.shade)
                      : QColor(Qt::black));
    p.drawText(r, Qt::AlignCenter, "Example");
  });
  preview_->setObjectName("preview1000");

  size_ = new QComboBox;
  size_->setEditable(true);
  for (int s : kCharInfoSizes) size_->addItem(QString::number(s));
  size_->setCurrentIndex(-1);
  size_->setEditText(start.size == kMixedValue ? QString() : QString::number(start.size));
  font_ = new QComboBox;
  // The parameter fonts was moved from in the initializer list, so the member is read here. Rows
  // follow its order, which lets a row number serve as the font index.
  for (const InstalledFont& f : fonts_) font_->addItem(Ui(f.face));
  font_->setCurrentIndex(start.font);
  color_ = new QComboBox;
  for (const std::string& name : colorNames) color_->addItem(Ui(name));
  color_->setCurrentIndex(start.color == kMixedValue ? -1 : start.color);
  shade_ = new QComboBox;
  for (int i = 0; i <= 10; ++i) shade_->addItem(QString("%1%").arg(i * 10));
  // Only multiples of 10 have a row: 40 selects row 4, while 45 selects none and survives in
  // result() as 45.
  shade_->setCurrentIndex(start.shade != kMixedValue && start.shade % 10 == 0 ? start.shade / 10 : -1);

  auto* style = new QGroupBox("Style");
  auto* styleLayout = new QVBoxLayout(style);
  for (int i = 0; i < kStyleBoxCount; ++i) {
    auto* box = new QCheckBox(kBoxTexts[i]);
    box->setChecked(start.boxes[static_cast<std::size_t>(i)]);
    boxes_[static_cast<std::size_t>(i)] = box;
    styleLayout->addWidget(box);
    connect(box, &QCheckBox::clicked, this, [this, i](bool on) { BoxClicked(i, on); });
  }
  // Disabled boxes keep their check marks, so result() still returns the starting state of these
  // three.
  if (!forText)
    for (int i : {kBoxSubscript, kBoxSuperscript, kBoxSmallCaps}) boxes_[static_cast<std::size_t>(i)]->setEnabled(false);
  // Kept for the record's sake but never offered.
  for (const char* hidden : {"Outlined", "Shadowed", "Condensed", "Extended"}) {
    auto* box = new QCheckBox(hidden, style);
    box->hide();
  }

  auto* form = new QFormLayout;
  form->addRow("Size :", size_);
  form->addRow("Font :", font_);
  form->addRow("Color :", color_);
  form->addRow("Shade :", shade_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* columns = new QHBoxLayout;
  columns->addLayout(form);
  columns->addWidget(style);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(preview_);
  layout->addLayout(columns);
  layout->addWidget(buttons);

  // activated fires only for a choice by the user, so selecting the starting font above doesn't
  // replace the size list.
  connect(font_, &QComboBox::activated, this, &CharacterInfoDialog::FontChosen);
  for (QComboBox* box : {size_, color_, shade_})
    connect(box, &QComboBox::currentIndexChanged, preview_, qOverload<>(&QWidget::update));
  // Typing a size need not change the current index, so the edit text has its own connection to
  // keep the preview current.
  connect(size_, &QComboBox::editTextChanged, preview_, qOverload<>(&QWidget::update));
  setting_ = false;
}

void CharacterInfoDialog::FontChosen(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= fonts_.size()) return;
  // The font's own sizes; a typed size stays.
  const QString typed = size_->currentText();
  // clear() also empties the edit field, and adding the first item to an empty box selects it;
  // hence the text is saved before, the index reset after, and the text put back last.
  size_->clear();
  for (int s : OfferedSizes(fonts_[static_cast<std::size_t>(index)])) size_->addItem(QString::number(s));
  size_->setCurrentIndex(-1);
  size_->setEditText(typed);
  preview_->update();
}

// Rebuilds the state before the click, lets SetStyleBox work out the whole new set, and writes
// every box back since one choice may affect others. setChecked doesn't emit clicked, so this
// method isn't entered again.
void CharacterInfoDialog::BoxClicked(int box, bool on) {
  StyleBoxes now{};
  for (int i = 0; i < kStyleBoxCount; ++i) now[static_cast<std::size_t>(i)] = boxes_[static_cast<std::size_t>(i)]->isChecked();
  // Qt toggles the box before emitting clicked: switching Bold on already reads as true here, so
  // it is set back to false.
  now[static_cast<std::size_t>(box)] = !on;  // as it was before the click
  now = SetStyleBox(now, box, on);
  for (int i = 0; i < kStyleBoxCount; ++i) boxes_[static_cast<std::size_t>(i)]->setChecked(now[static_cast<std::size_t>(i)]);
  preview_->update();
}

// Text that doesn't parse gives the starting size, which may be kMixedValue; callers have to
// expect that.
int CharacterInfoDialog::TypedSize() const {
  double typed = 0;
  if (!ParseTypedNumber(size_->currentText().toStdString(), &typed)) return start_.size;
  return ClampFontSize(typed);
}

CharInfo CharacterInfoDialog::result() const {
  CharInfo r = start_;
  r.size = TypedSize();
  r.font = font_->currentIndex();
  // No selected row means the user hasn't picked a value, so the starting one stays, mixed or not.
  if (color_->currentIndex() >= 0) r.color = color_->currentIndex();
  if (shade_->currentIndex() >= 0) r.shade = shade_->currentIndex() * 10;
  for (int i = 0; i < kStyleBoxCount; ++i) r.boxes[static_cast<std::size_t>(i)] = boxes_[static_cast<std::size_t>(i)]->isChecked();
  return r;
}

}  // namespace kartello::text
