/*
 * Edits document preferences in a form whose controls are filled from a copy of the record and
 * read back into a new one. PreferencesForm creates the controls in its constructor, and Values()
 * lays their state over the copy, so fields without a control pass through unchanged.
 * AskPreferences adds the buttons, runs the dialog and stores Values() on OK; "Make Default" hands
 * the same kind of snapshot to a callback while the dialog stays open. Except for the scrolling
 * speed, stored values that a control can't show are replaced by what it shows.
 */
#include "PreferencesDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "SettingsDialogs.h"
#include "engine/Cp1252.h"
#include "labeldoc/AutoSave.h"

namespace kartello::labelview {

namespace {

using P = DocPrefs;

// The "Quotes" list: the opening and closing double quotes of each pair.
constexpr unsigned char kQuotePairs[8][2] = {{147, 148}, {148, 148}, {132, 147}, {171, 187},
                                             {187, 171}, {'(', ')'}, {'[', ']'}, {'{', '}'}};

// The color is packed with red in the lowest byte, then green, then blue; higher bits are ignored.
// Red 255, green 128, blue 0 is 255 + 128 * 256 = 33023.
QColor FromColorValue(std::int32_t v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }
// The inverse of FromColorValue for the low 24 bits; the bits above them come back as 0.
std::int32_t ToColorValue(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// The dialog's controls, each bound to one field of the preferences.
class PreferencesForm {
 public:
  // The widgets belong to the dialog through their parents, and the form keeps plain pointers to
  // them. Several connections capture this, so the form must stay in place, uncopied, as long as
  // the dialog can send signals.
  PreferencesForm(QDialog& dialog, const DocPrefs& prefs) : prefs_(prefs), guideColor_(prefs[P::kGuideColor]) {
    auto* layout = new QVBoxLayout(&dialog);
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    layout->addLayout(columns);

    // Scrolling and saving.
    auto* general = new QGroupBox("General", &dialog);
    auto* g = new QFormLayout(general);
    speed_ = new QSlider(Qt::Horizontal, general);
    speed_->setObjectName("scrollSpeed");
    speed_->setRange(1, 30);
    // Set before the connection below, since otherwise this first setValue could count as a move.
    // A stored 32 is shown as 30, and Values() still returns 32 until the slider is moved.
    speed_->setValue(std::clamp(prefs[P::kScrollSpeed], 1, 30));
    // The stored default (32) lies above the slider: kept unless moved.
    QObject::connect(speed_, &QSlider::valueChanged, &dialog, [this] { speedMoved_ = true; });
    auto* speedRow = new QHBoxLayout;
    speedRow->addWidget(new QLabel("Slow", general));
    speedRow->addWidget(speed_);
    speedRow->addWidget(new QLabel("Fast", general));
    g->addRow("Scrolling speed:", speedRow);
    autoSave_ = Check(general, "Auto Save", "autoSave", P::kAutoSave);
    minutes_ = Number(general, "minutes", 0, AutoSaveScheduler::kMaxMinutes, P::kAutoSaveInterval);
    auto* every = new QHBoxLayout;
    every->addWidget(autoSave_);
    every->addWidget(new QLabel("Every", general));
    every->addWidget(minutes_);
    every->addWidget(new QLabel("minutes", general));
    g->addRow(every);
    QObject::connect(autoSave_, &QCheckBox::toggled, minutes_, &QWidget::setEnabled);
    // toggled reports changes only, so the starting state is set by hand. A disabled box keeps its
    // number, and Values() stores it even with Auto Save off.
    minutes_->setEnabled(autoSave_->isChecked());
    picture_ = Check(general, "Picture into document", "pictureIntoDocument", P::kPictureIntoDocument);
    g->addRow(picture_);
    savePageScale_ = Check(general, "Save Page Scale", "savePageScale", P::kSavePageScale);
    g->addRow(savePageScale_);
    preview_ = Check(general, "Save preview picture", "writePreview", P::kWritePreview);
    g->addRow(preview_);
    left->addWidget(general);

    // Rulers, guides and the pasteboard.
    auto* display = new QGroupBox("Display", &dialog);
    auto* d = new QFormLayout(display);
    // The list position is the unit number, which lets Values() store currentIndex directly.
    hUnit_ = MeasureUnitBox(display, prefs[P::kHorizontalUnit]);
    hUnit_->setObjectName("horizontalUnit");
    vUnit_ = MeasureUnitBox(display, prefs[P::kVerticalUnit]);
    vUnit_->setObjectName("verticalUnit");
    d->addRow("Horisontal Measure", hUnit_);
    d->addRow("Vertical Measure", vUnit_);
    guide_ = new QPushButton("Guide", display);
    guide_->setObjectName("guideColor");
    QObject::connect(guide_, &QPushButton::clicked, &dialog, [this, &dialog] {
      const QColor c = QColorDialog::getColor(FromColorValue(guideColor_), &dialog);
      // Canceling the color dialog returns an invalid color, and the old one is kept. A new color
      // waits in guideColor_ and reaches the preferences through Values().
      if (c.isValid()) guideColor_ = ToColorValue(c);
      ShowGuideColor();
    });
    ShowGuideColor();
    d->addRow(guide_);
    guidesInBack_ = Check(display, "Guides in Back", "guidesInBack", P::kGuidesInBack);
    d->addRow(guidesInBack_);
    pasteboardWidth_ = Number(display, "pasteboardWidth", 0, 1000, P::kPasteboardWidth);
    pasteboardHeight_ = Number(display, "pasteboardHeight", 0, 1000, P::kPasteboardHeight);
    pasteboardWidth_->setSuffix(" %");
    pasteboardHeight_->setSuffix(" %");
    d->addRow("Pasteboard Width", pasteboardWidth_);
    d->addRow("Pasteboard Height", pasteboardHeight_);
    left->addWidget(display);

    // Text.
    auto* text = new QGroupBox("Text", &dialog);
    auto* t = new QFormLayout(text);
    smallCaps_ = Number(text, "smallCaps", 1, 400, P::kSmallCapsSize);
    superscript_ = Number(text, "superscript", 1, 400, P::kSuperscriptSize);
    subscript_ = Number(text, "subscript", 1, 400, P::kSubscriptSize);
    for (QSpinBox* box : {smallCaps_, superscript_, subscript_}) box->setSuffix(" %");
    t->addRow("Smallcaps", smallCaps_);
    t->addRow("Superscript", superscript_);
    t->addRow("Subscript", subscript_);
    tabsWidth_ = Number(text, "tabsWidth", 1, 1000, P::kTabsWidth);
    tabsWidth_->setSuffix(" pt");
    t->addRow("Tabs Width", tabsWidth_);
    // 0 selects the first button and any other stored value the second, which Values() writes back
    // as 1.
    forceJustify_ = Choice(text, "Force justify alignment", "Justify alignment ", prefs[P::kJustification] == 0, t);
    // The choice is read from kLineBreaking alone, though Values() writes kTextWrap as well.
    hyphenation_ = Choice(text, "Hyphenation", "Text Wrap", prefs[P::kLineBreaking] == 1, t);
    smartQuotes_ = Check(text, "Smart Quotes", "smartQuotes", P::kSmartQuotes);
    quotes_ = new QComboBox(text);
    quotes_->setObjectName("quotes");
    // The position in the list is the index into kQuotePairs and also the stored value, so
    // reordering the table would change the meaning of saved preferences.
    for (const auto& pair : kQuotePairs)
      quotes_->addItem(QString::fromStdString(cp1252::ToUtf8(std::string{char(pair[0]), ' ', char(pair[1])})));
    const int quote = prefs[P::kQuotePair];
    // A stored number outside 0 to 7 selects entry 1, and that index is then what Values()
    // returns.
    quotes_->setCurrentIndex(quote >= 0 && quote < 8 ? quote : 1);
    QObject::connect(smartQuotes_, &QCheckBox::toggled, quotes_, &QWidget::setEnabled);
    quotes_->setEnabled(smartQuotes_->isChecked());
    t->addRow(smartQuotes_);
    t->addRow("Quotes", quotes_);
    right->addWidget(text);
    right->addStretch(1);
  }

  // The values shown, over the fields the dialog does not show.
  DocPrefs Values() const {
    // Starts from the preferences the form was opened with, so that fields without a control
    // survive.
    DocPrefs p = prefs_;
    // An untouched slider leaves the stored speed alone, even when it lies outside the slider's
    // range.
    if (speedMoved_) p[P::kScrollSpeed] = speed_->value();
    p[P::kAutoSave] = autoSave_->isChecked() ? 1 : 0;
    p[P::kAutoSaveInterval] = minutes_->value();
    p[P::kPictureIntoDocument] = picture_->isChecked() ? 1 : 0;
    p[P::kSavePageScale] = savePageScale_->isChecked() ? 1 : 0;
    p[P::kWritePreview] = preview_->isChecked() ? 1 : 0;
    p[P::kHorizontalUnit] = hUnit_->currentIndex();
    p[P::kVerticalUnit] = vUnit_->currentIndex();
    p[P::kGuideColor] = guideColor_;
    p[P::kGuidesInBack] = guidesInBack_->isChecked() ? 1 : 0;
    p[P::kPasteboardWidth] = pasteboardWidth_->value();
    p[P::kPasteboardHeight] = pasteboardHeight_->value();
    p[P::kSmallCapsSize] = smallCaps_->value();
    p[P::kSuperscriptSize] = superscript_->value();
    p[P::kSubscriptSize] = subscript_->value();
    p[P::kTabsWidth] = tabsWidth_->value();
    p[P::kJustification] = forceJustify_->isChecked() ? 0 : 1;
    // One choice sets two fields to opposite values: Hyphenation gives kLineBreaking 1 and
    // kTextWrap 0, the other button gives 0 and 1.
    p[P::kLineBreaking] = hyphenation_->isChecked() ? 1 : 0;
    p[P::kTextWrap] = hyphenation_->isChecked() ? 0 : 1;
    p[P::kSmartQuotes] = smartQuotes_->isChecked() ? 1 : 0;
    p[P::kQuotePair] = quotes_->currentIndex();
    return p;
  }

 private:
  // Reads the field from prefs_, which is why that member must be initialized before the
  // constructor body runs. Any nonzero value shows as checked and comes back from Values() as 1.
  QCheckBox* Check(QWidget* parent, const char* text, const char* name, P::Field field) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setChecked(prefs_[field] != 0);
    return box;
  }
  // A stored value outside the range is shown at the nearer limit and returned that way: a small
  // caps size of 500 becomes 400.
  QSpinBox* Number(QWidget* parent, const char* name, int low, int high, P::Field field) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(low, high);
    box->setValue(std::clamp(prefs_[field], low, high));
    return box;
  }
  // Two radio buttons; returns the first, checked when firstChosen.
  QRadioButton* Choice(QWidget* parent, const char* first, const char* second, bool firstChosen, QFormLayout* form) {
    auto* a = new QRadioButton(first, parent);
    auto* b = new QRadioButton(second, parent);
    // Radio buttons with the same parent exclude one another by default. Both choices sit in the
    // "Text" box, so without a group for each pair, picking a justification would clear the
    // hyphenation choice.
    auto* group = new QButtonGroup(parent);
    group->addButton(a);
    group->addButton(b);
    (firstChosen ? a : b)->setChecked(true);
    auto* row = new QHBoxLayout;
    // The second button is placed first in the row; the order on screen does not affect which one
    // is returned.
    row->addWidget(b);
    row->addWidget(a);
    form->addRow(row);
    return a;
  }
  // Needs guide_ to exist, so the constructor calls it after creating the button; it runs again
  // after each use of the color dialog.
  void ShowGuideColor() {
    QPixmap swatch(24, 12);
    swatch.fill(FromColorValue(guideColor_));
    guide_->setIcon(QIcon(swatch));
  }

  // The preferences as passed in; they stay unchanged while the dialog is open.
  DocPrefs prefs_;
  std::int32_t guideColor_;
  // Set by the first change of the slider and not reset, even if the slider returns to its
  // starting place.
  bool speedMoved_ = false;
  QSlider* speed_;
  QCheckBox *autoSave_, *picture_, *savePageScale_, *preview_, *guidesInBack_, *smartQuotes_;
  QSpinBox *minutes_, *pasteboardWidth_, *pasteboardHeight_, *smallCaps_, *superscript_, *subscript_, *tabsWidth_;
  QComboBox *hUnit_, *vUnit_, *quotes_;
  QPushButton* guide_;
  QRadioButton *forceJustify_, *hyphenation_;
};

}  // namespace

// *prefs is read once to fill the form and written again only after OK.
bool AskPreferences(QWidget* parent, DocPrefs* prefs, const std::function<void(const DocPrefs&)>& makeDefault) {
  QDialog dialog(parent);
  dialog.setWindowTitle("Preferences");
  // Comes before the buttons because the form installs the dialog's layout, which dialog.layout()
  // relies on below.
  PreferencesForm form(dialog, *prefs);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QPushButton* makeDefaultButton = buttons->addButton("Make Default", QDialogButtonBox::ActionRole);
  makeDefaultButton->setObjectName("makeDefault");
  // An ActionRole button neither accepts nor rejects, so the dialog stays open, and a later Cancel
  // does not take back what makeDefault received. An empty function is skipped. The captured
  // locals remain alive because exec returns before they go out of scope.
  QObject::connect(makeDefaultButton, &QPushButton::clicked, &dialog, [&] {
    if (makeDefault) makeDefault(form.Values());
  });
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  dialog.layout()->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;
  *prefs = form.Values();
  return true;
}

}  // namespace kartello::labelview
