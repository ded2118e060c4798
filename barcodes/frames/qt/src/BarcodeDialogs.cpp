/*
 * Builds three modal editors, each of which loads a spec into Qt widgets in its constructor and
 * reads the widgets back in spec(). The barcode and counter editors start that result from the
 * stored original, so fields without a control pass through unchanged, while the address editor
 * fills a new spec. In the barcode and address editors a change signal runs Update(), which
 * adjusts the enabling and redraws the preview from spec(). The widgets therefore are the working
 * state, and Update() may run only once they all exist.
 */
#include "barcodeframes/qt/BarcodeDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "barcodeframes/DialogRules.h"
#include "barcodes/BarcodeGeometry.h"
#include "barcodes/DrawBarcode.h"
#include "barcodes/Symbology.h"
#include "engine/Cp1252.h"
#include "platform/qt/draw/QtDraw.h"

namespace kartello::barcodeframes::qt {

namespace {

// Applied to characters through the line edits and again to the bytes after conversion, so the
// stored string keeps the limit whatever the conversion returns.
constexpr int kMaxTextInput = 254;

// Specs hold Windows-1252 bytes and Qt holds Unicode, so text goes through UTF-8 in both
// directions.
QString FromCp1252(const std::string& s) { return QString::fromStdString(cp1252::ToUtf8(s)); }
std::string ToCp1252(const QString& s) { return cp1252::FromUtf8(s.toStdString()); }

// The button box has no parent here; adding it to the dialog's layout gives it one, and the dialog
// then deletes it.
QDialogButtonBox* OkCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

// The measuring and the drawing context both go through this. A font or scale set on only one of
// them would make the image size disagree with the drawing.
void SetUpContext(draw::DrawContext& dc, int scale) {
  dc.SetScale(draw::Scale{scale, 1});
  dc.SetFont(draw::FontSpec{"Arial"});
  dc.SetBrush(draw::Brush::Solid(draw::kBlack));
  dc.SetTextColor(draw::kBlack);
}

}  // namespace

// Lays the barcode out once to learn its size, then draws it into an image of that size. The
// caller's spec is untouched because the angle and origin are changed on a copy.
QImage DrawBarcodePreview(const BarcodeSpec& original, int scale) {
  BarcodeSpec spec = original;
  spec.angle = 0;
  barcode::BarcodeGeometry g;
  {
    // Text can only be measured with a context, but the image size is not known yet, so a 1 by 1
    // context serves for the layout.
    kartello::qt::QtImageContext scratch(1, 1);
    SetUpContext(scratch, scale);
    barcode::ContextTextMetrics metrics(scratch);
    g = barcode::LayoutBarcode(spec, scale, 1, metrics);
  }
  // Only the differences of the bounds matter: 10 to 210 gives a width of 200. The clamp gives an
  // empty layout a 1 pixel image and stops very large data at 2000.
  const long width = std::clamp<long>(static_cast<long>(g.bounds[2]) - g.bounds[0], 1, 2000);
  const long height = std::clamp<long>(static_cast<long>(g.bounds[3]) - g.bounds[1], 1, 2000);
  kartello::qt::QtImageContext dc(width, height);
  SetUpContext(dc, scale);
  spec.originX = spec.originY = spec.centreX = spec.centreY = 0;
  barcode::DrawBarcode(dc, spec, scale, 1, draw::kBlack);
  // The copy owns its pixels, so it stays valid after dc is destroyed on return.
  return dc.image().copy();
}

// --- Barcode Info ----------------------------------------------------------

BarcodeInfoDialog::BarcodeInfoDialog(const BarcodeSpec& spec, QWidget* parent) : QDialog(parent), original_(spec) {
  setWindowTitle("Barcode Info");
  data_ = new QLineEdit(FromCp1252(spec.data.substr(0, kMaxTextInput)));
  data_->setMaxLength(kMaxTextInput);
  symbology_ = new QComboBox;
  for (int code = barcode::kFirstSymbology; code <= barcode::kLastSymbology; ++code)
    symbology_->addItem(QString::fromStdString(barcode::BarcodeListEntry(code)), code);
  // An entry's index is its code minus one, which holds only while the list starts at code 1
  // without gaps. An unknown code selects the first entry.
  symbology_->setCurrentIndex(barcode::IsSymbology(spec.symbology) ? spec.symbology - 1 : 0);
  gap_ = new QComboBox;
  height_ = new QComboBox;
  for (const char* text : kBarHeightTexts) height_->addItem(text);
  // The list has nine fixed heights, so another height moves to its nearest entry: 60 points shows
  // as 54, and spec() then returns 54.
  height_->setCurrentIndex(BarHeightEntry(spec.barHeight));
  barWidth_ = new QSpinBox;
  barWidth_->setRange(4, 50);
  // A NaN or infinite width becomes 14 before rounding, and the box holds other values to its
  // range. The narrower EAN/UPC range is set later by Update().
  barWidth_->setValue(static_cast<int>(std::lround(std::isfinite(spec.barWidth) ? spec.barWidth : 14)));
  adjust_ = new QDoubleSpinBox;
  adjust_->setDecimals(1);
  adjust_->setSingleStep(0.1);
  adjust_->setRange(-25, 0);
  // Needs the bar width box filled first, since the limit is half its value: a width of 14 allows
  // down to -7.
  adjust_->setValue(ClampWidthAdjust(spec.widthAdjust, barWidth_->value()));
  auto box = [](const char* text, std::uint8_t on) {
    auto* b = new QCheckBox(text);
    b->setChecked(on != 0);
    return b;
  };
  text_ = box("Human Readable Text", spec.humanReadable);
  system_ = box("Prnt System Number", spec.printSystemNumber);
  checkChar_ = box("Print Check Char", spec.printCheckChar);
  startEnd_ = box("Print Start/End Char", spec.printStartEnd);
  checkSymbol_ = box("Print check symbol", spec.addCheckSymbol);
  bearers_ = box("Bearers", spec.bearers);
  preview_ = new QLabel;
  preview_->setMinimumSize(300, 120);
  preview_->setAlignment(Qt::AlignCenter);
  preview_->setStyleSheet("background: white");

  auto* form = new QFormLayout;
  dataLabel_ = new QLabel("Data :");
  form->addRow(dataLabel_, data_);
  form->addRow("Bar Code :", symbology_);
  gapLabel_ = new QLabel("Char Gap :");
  form->addRow(gapLabel_, gap_);
  form->addRow("Bar Height :", height_);
  form->addRow("Bar Width :", barWidth_);
  form->addRow("Adjust Width:", adjust_);
  auto* checks = new QGridLayout;
  QCheckBox* all[] = {text_, system_, checkChar_, startEnd_, checkSymbol_, bearers_};
  // Two columns filled row by row, so the sixth box, at index 5, lands in row 2, column 1.
  for (int i = 0; i < 6; ++i) checks->addWidget(all[i], i / 2, i % 2);
  // Installing the layout on the dialog makes the dialog the parent of the widgets added below.
  // That has to happen before Update() shows the data label, because a label without a parent
  // would open as its own window.
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(checks);
  layout->addWidget(preview_, 1);
  layout->addWidget(OkCancel(this));

  // Matches neither gap kind, 0 or 1, so the first Update() is sure to fill the gap list. Only
  // then can an index be selected in it.
  shownGapFor_ = -1;
  Update();
  // ISBN prefix 2 selects "979" and other values "978". Otherwise gaps 1 to 5 map to entries 0 to
  // 4, so a gap of 3 selects "Two Bar Widths", and values outside are clamped.
  const int gapIndex = symbology_->currentData().toInt() == barcode::kIsbn ? (spec.isbnPrefix == 2 ? 1 : 0)
                                                                            : std::clamp(static_cast<int>(spec.charGap) - 1, 0, 4);
  gap_->setCurrentIndex(gapIndex);
  // Connected after the initial values are set, so filling the widgets does not redraw the preview
  // each time. The closing Update() picks up the gap selected above.
  auto update = [this] { Update(); };
  connect(data_, &QLineEdit::textChanged, this, update);
  connect(symbology_, &QComboBox::currentIndexChanged, this, update);
  connect(gap_, &QComboBox::currentIndexChanged, this, update);
  connect(height_, &QComboBox::currentIndexChanged, this, update);
  connect(barWidth_, &QSpinBox::valueChanged, this, update);
  connect(adjust_, &QDoubleSpinBox::valueChanged, this, update);
  for (QCheckBox* b : all) connect(b, &QCheckBox::toggled, this, update);
  Update();
}

// Runs from the top in a fixed order: the gap list, then the width limits, then the adjustment
// limit, and last the preview, which reads them all through spec().
void BarcodeInfoDialog::Update() {
  const int code = symbology_->currentData().toInt();
  const BarcodeControls c = EnabledControls(code);
  data_->setEnabled(c.data);
  dataLabel_->setVisible(c.dataLabel);
  height_->setEnabled(c.barHeight);
  barWidth_->setEnabled(c.barWidth);
  adjust_->setEnabled(c.barWidth);
  text_->setEnabled(c.humanReadable);
  system_->setEnabled(c.systemAndCheckChar);
  checkChar_->setEnabled(c.systemAndCheckChar);
  startEnd_->setEnabled(c.startEndAndGap);
  gap_->setEnabled(c.startEndAndGap || c.isbnPrefix);
  checkSymbol_->setEnabled(c.checkSymbol);
  bearers_->setEnabled(c.bearers);
  // ISBN asks for its prefix where the others ask for the character gap.
  const int gapKind = c.isbnPrefix ? 1 : 0;
  // Refills only when the list changes between gaps and prefixes; doing it on each call would
  // throw away the user's choice. After a refill the first entry is current.
  if (shownGapFor_ != gapKind) {
    const QSignalBlocker block(gap_);
    gap_->clear();
    if (c.isbnPrefix) gap_->addItems({"978", "979"});
    else for (const char* text : kCharGapTexts) gap_->addItem(text);
    gapLabel_->setText(c.isbnPrefix ? "Attachment :" : "Char Gap :");
    shownGapFor_ = gapKind;
  }
  const BarWidthLimits limits = BarWidthLimitsOf(code);
  {
    // A changed range can change the value and emit valueChanged, which would enter Update() again
    // from within itself.
    const QSignalBlocker block(barWidth_);
    barWidth_->setRange(limits.low, limits.high);  // clamps the value to the limits
  }
  {
    const QSignalBlocker block(adjust_);
    // Follows the width range because it uses the clamped width. When the width drops from 14 to
    // 4, an adjustment of -7 rises to -2.
    adjust_->setMinimum(-barWidth_->value() / 2.0);  // clamps the adjustment
  }
  // The fixed text size is for the pane only; spec() hands back the size the original had.
  BarcodeSpec preview = spec();
  preview.textSize = 12;
  preview_->setPixmap(QPixmap::fromImage(DrawBarcodePreview(preview)));
}

// Disabled controls are read too, so a box ticked under one symbology keeps its mark while another
// is selected.
BarcodeSpec BarcodeInfoDialog::spec() const {
  BarcodeSpec s = original_;
  s.data = ToCp1252(data_->text());
  if (s.data.size() > kMaxTextInput) s.data.resize(kMaxTextInput);
  s.symbology = static_cast<std::int16_t>(symbology_->currentData().toInt());
  const bool isbn = s.symbology == barcode::kIsbn;
  // The gap list serves two fields, and only the one it currently stands for is written; the other
  // keeps its original value.
  if (isbn) s.isbnPrefix = static_cast<std::uint8_t>(gap_->currentIndex() + 1);
  else if (gap_->currentIndex() >= 0) s.charGap = gap_->currentIndex() + 1;
  // The clamp covers the nine entries and turns an index of -1, no selection, into the first
  // height.
  s.barHeight = kBarHeights[std::clamp(height_->currentIndex(), 0, 8)];
  // Bars and spaces share the one control, so a spec that arrived with a different space width
  // leaves with both equal.
  s.barWidth = s.spaceWidth = barWidth_->value();
  s.widthAdjust = ClampWidthAdjust(adjust_->value(), s.barWidth);
  s.humanReadable = text_->isChecked();
  s.printSystemNumber = system_->isChecked();
  s.printCheckChar = checkChar_->isChecked();
  s.printStartEnd = startEnd_->isChecked();
  s.addCheckSymbol = checkSymbol_->isChecked();
  s.bearers = bearers_->isChecked();
  return s;
}

// --- Counter set-up ----------------------------------------------------------

CounterSpecDialog::CounterSpecDialog(const CounterSpec& spec, QWidget* parent) : QDialog(parent), original_(spec) {
  setWindowTitle("Counter Specification");
  auto text = [](const std::string& value) {
    auto* e = new QLineEdit(FromCp1252(value.substr(0, kMaxTextInput)));
    e->setMaxLength(kMaxTextInput);
    return e;
  };
  // With no decimals the box rounds a fractional number when it is loaded, and spec() returns the
  // rounded value.
  auto number = [](double value) {
    auto* b = new QDoubleSpinBox;
    b->setDecimals(0);  // shown as "%.0lf"
    b->setRange(-1e9, 1e9);
    b->setValue(value);
    return b;
  };
  preamble_ = text(spec.preamble);
  postamble_ = text(spec.postamble);
  start_ = number(spec.start);
  increment_ = number(spec.increment);
  repeat_ = new QSpinBox;
  repeat_->setRange(1, 1000000);
  repeat_->setValue(std::max(1, spec.repeat));
  length_ = new QSpinBox;
  length_->setRange(0, 255);
  length_->setValue(std::clamp(spec.fixedLength, 0, 255));
  auto* times = new QHBoxLayout;
  times->addWidget(repeat_);
  times->addWidget(new QLabel("times"));
  auto* padding = new QGroupBox("Padding options");
  auto* paddingLayout = new QHBoxLayout(padding);
  const char* names[] = {"None", "Zero", "Space"};
  // The buttons share the group box as parent, which makes them exclude each other. length_
  // already exists here, as the toggled handler needs it.
  for (int i = 0; i < 3; ++i) {
    padding_[i] = new QRadioButton(names[i]);
    paddingLayout->addWidget(padding_[i]);
    connect(padding_[i], &QRadioButton::toggled, this, [this] { length_->setEnabled(!padding_[0]->isChecked()); });
  }
  padding_[std::clamp(spec.padding, 0, 2)]->setChecked(true);
  length_->setEnabled(!padding_[0]->isChecked());
  auto* form = new QFormLayout;
  form->addRow("Preamble :", preamble_);
  form->addRow("Postamble :", postamble_);
  form->addRow("Starting Number :", start_);
  form->addRow("Increment by :", increment_);
  form->addRow("Use Same Value :", times);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(padding);
  auto* fixed = new QFormLayout;
  fixed->addRow("Fixed Length With", length_);
  layout->addLayout(fixed);
  layout->addWidget(OkCancel(this));
}

CounterSpec CounterSpecDialog::spec() const {
  CounterSpec s = original_;
  s.preamble = ToCp1252(preamble_->text()).substr(0, kMaxTextInput);
  s.postamble = ToCp1252(postamble_->text()).substr(0, kMaxTextInput);
  s.start = start_->value();
  s.increment = increment_->value();
  s.repeat = repeat_->value();
  s.fixedLength = length_->value();
  // The button's index is the stored padding value, so the order None, Zero, Space must stay 0, 1,
  // 2.
  for (int i = 0; i < 3; ++i)
    if (padding_[i]->isChecked()) s.padding = i;
  return s;
}

// --- QuickAddress set-up -----------------------------------------------------

QuickAddressDialog::QuickAddressDialog(const QuickAddressSpec& spec,
                                       std::function<QImage(const QuickAddressSpec&)> preview, QWidget* parent)
    : QDialog(parent), draw_(std::move(preview)) {
  setWindowTitle("Quick Address Specification");
  eliminateSpace_ = new QCheckBox("Eliminate blank space between fields.");
  eliminateSpace_->setChecked(spec.eliminateBlankSpace);
  eliminateLines_ = new QCheckBox("Eliminate Blank Lines.");
  eliminateLines_->setChecked(spec.eliminateBlankLines);
  printBarcode_ = new QCheckBox("Print Barcode.");
  printBarcode_->setChecked(spec.printBarcode);
  const char* names[] = {"Salutation", "First Name", "Last Name", "Title", "Company",
                         "Address 1",  "Address 2",  "City",      "State", "Zip Code"};
  auto* grid = new QGridLayout;
  for (int i = 0; i < QuickAddressSpec::kFields; ++i) {
    include_[i] = new QCheckBox(names[i]);
    include_[i]->setChecked(spec.include[static_cast<std::size_t>(i)]);
    newLine_[i] = new QCheckBox("New Line");
    newLine_[i]->setChecked(spec.newLine[static_cast<std::size_t>(i)]);
    grid->addWidget(include_[i], i, 0);
    grid->addWidget(newLine_[i], i, 1);
    // Connected after the boxes got their marks, so Update() cannot run before preview_ is created
    // further down.
    connect(include_[i], &QCheckBox::toggled, this, [this] { Update(); });
    connect(newLine_[i], &QCheckBox::toggled, this, [this] { Update(); });
  }
  for (QCheckBox* b : {eliminateSpace_, eliminateLines_, printBarcode_})
    connect(b, &QCheckBox::toggled, this, [this] { Update(); });
  preview_ = new QLabel;
  preview_->setMinimumSize(280, 160);
  preview_->setAlignment(Qt::AlignCenter);
  preview_->setStyleSheet("background: white");
  auto* top = new QHBoxLayout;
  top->addLayout(grid);
  top->addWidget(preview_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(eliminateSpace_);
  layout->addWidget(eliminateLines_);
  layout->addWidget(printBarcode_);
  layout->addWidget(OkCancel(this));
  Update();
}

void QuickAddressDialog::Update() {
  // A field left out cannot start a line, so its box is greyed; its mark stays and returns with
  // the field.
  for (int i = 0; i < QuickAddressSpec::kFields; ++i) newLine_[i]->setEnabled(include_[i]->isChecked());
  // An empty callback leaves the pane blank and the rest of the dialog working.
  if (draw_) preview_->setPixmap(QPixmap::fromImage(draw_(spec())));
}

// Starts from a default spec, so a field added to QuickAddressSpec also needs a widget here or it
// comes back at its default.
QuickAddressSpec QuickAddressDialog::spec() const {
  QuickAddressSpec s;
  s.eliminateBlankSpace = eliminateSpace_->isChecked();
  s.eliminateBlankLines = eliminateLines_->isChecked();
  s.printBarcode = printBarcode_->isChecked();
  for (int i = 0; i < QuickAddressSpec::kFields; ++i) {
    s.include[static_cast<std::size_t>(i)] = include_[i]->isChecked();
    s.newLine[static_cast<std::size_t>(i)] = newLine_[i]->isChecked();
  }
  return s;
}

}  // namespace kartello::barcodeframes::qt
