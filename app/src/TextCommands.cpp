/*
 * Sends the commands of the Text menu and the label toolbar to the active text editor or, when no
 * text is being edited, to the frames selected with the Pointer tool. Run and RunChars carry out a
 * command and end in Done, which signals the view's change and calls Update. Actions other than
 * the font entries are kept by id in actions_, from which Update sets what is enabled and checked.
 * Menu and font box share the list fonts_; a font is known by its index there until FontIdFor
 * turns it into a document font id.
 */
#include "TextCommands.h"

#include <QActionGroup>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <algorithm>

#include "BarcodeCommands.h"
#include "CLabelsView.h"
#include "KartelloApp.h"
#include "LabelDocWindow.h"
#include "OtherValueDialog.h"
#include "QtFonts.h"
#include "TextEditHost.h"
#include "database/Fields.h"
#include "engine/Cp1252.h"
#include "fonts/FontList.h"
#include "labeltools/FrameText.h"
#include "labeltools/Tools.h"

namespace kartello::app {

namespace {

using namespace textcmd;

QString Ui(const std::string& cp1252Text) { return QString::fromStdString(cp1252::ToUtf8(cp1252Text)); }

// Limits for the Other Size dialog, for the size a frame takes along with a new font, and for
// enabling Larger and Smaller.
constexpr int kMinSize = 6, kMaxSize = 400;

// The small type picture beside a face: "T" for TrueType, a printer-like
// box for device fonts, nothing for raster fonts.
QIcon TypePicture(std::int32_t type) {
  if (type != text::kFontTrueType && type != text::kFontDevice) return {};
  QPixmap pixmap(11, 11);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  if (type == text::kFontTrueType) {
    QFont f;
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0, 0, 160));
    p.drawText(pixmap.rect(), Qt::AlignCenter, "T");
  } else {
    p.setPen(Qt::black);
    p.drawRect(1, 4, 8, 5);
    p.drawRect(3, 1, 4, 3);
  }
  return QIcon(pixmap);
}
// The two tables run in parallel, and the position is the form number given to InsertPageNumber.
// The ids skip 33307, so they cannot be computed from the first one.
constexpr int kPageNumberIds[5] = {33306, 33308, 33309, 33310, 33311};
constexpr const char* kPageNumberTexts[5] = {"1, 2, 3, 4", "I, II, III, IV", "i, ii, iii, iv", "A, B, C, D", "a, b, c, d"};

}  // namespace

TextCommands::TextCommands(KartelloApp& app, QObject* parent) : QObject(parent), app_(app) {
  // Installing or removing a font shifts the indexes into fonts_, so the list, the menu and the
  // box are rebuilt together.
  connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, this, &TextCommands::RefillFonts);
}

// Null means that no text is being edited, which the character commands take as the sign to try
// the selected frames. The pointer is fetched anew for each command, as the active window may have
// changed.
text::TextEditor* TextCommands::Editor() const {
  LabelDocWindow* w = app_.ActiveLabelWindow();
  if (!w || !w->textEditing().active()) return nullptr;
  return &w->textEditing().editor();
}

// Empty unless the Pointer tool is active, and then only the part of the selection that
// TextCommandFrames returns.
std::vector<FrameObject*> TextCommands::Frames() const {
  LabelDocWindow* w = app_.ActiveLabelWindow();
  if (!w || w->view()->tools().activeIndex() != labeltools::kPointerTool) return {};
  return labeltools::TextCommandFrames(w->view()->tools().pointer().selection());
}

// For commands that only text can take. Done runs even without an editor: Qt has already flipped
// the check mark of a clicked checkable action, and Update sets it back to the real state.
void TextCommands::Run(const std::function<void(text::TextEditor&)>& command) {
  if (text::TextEditor* e = Editor()) command(*e);
  Done();
}

void TextCommands::Done() {
  // The Edit menu's undo and the bars follow the step just made.
  if (LabelDocWindow* w = app_.ActiveLabelWindow()) emit w->view()->stateChanged();
  // Called directly as well, because without an active window no signal is sent.
  Update();
}

// Text comes first, and frames are looked up only when there is no editor. onFrames is never
// called with an empty list, so the callbacks can count on at least one frame.
void TextCommands::RunChars(const std::function<void(text::TextEditor&)>& onText, const FramesCommand& onFrames) {
  if (text::TextEditor* e = Editor()) {
    onText(*e);
  } else if (LabelDocWindow* w = app_.ActiveLabelWindow()) {
    const std::vector<FrameObject*> frames = Frames();
    if (!frames.empty()) onFrames(*w, frames);
  }
  Done();
}

// Frames supply font, size, face, colour and shade; the other attributes keep their defaults, as
// they do for an empty selection. Update therefore combines its alignment, spacing and position
// checks with a test for the editor.
text::CurrentAttributes TextCommands::Current(text::TextEditor* e, const std::vector<FrameObject*>& frames) const {
  if (e) return e->Current();
  text::CurrentAttributes c;
  if (frames.empty()) return c;
  const labeltools::FrameTextValues v = labeltools::CommonTextValues(frames);
  c.font = v.font, c.size = v.size, c.face = v.face, c.color = v.color, c.shade = v.shade;
  return c;
}

// Needs an index within fonts_, which ChooseFont checks before calling. The fonts are saved
// straight after the lookup, so the document's stored list agrees with the id handed out.
int TextCommands::FontIdFor(LabelDocWindow& w, int index) {
  const text::InstalledFont& f = fonts_[static_cast<std::size_t>(index)];
  const std::int32_t id = w.text().fonts().IdFor(text::FontRecord{f.type, f.charset, f.pitchFamily, f.face});
  w.text().SaveFonts();
  return id;
}

// Goes back from a document font id to a list index by comparing face names only, the first match
// winning. Gives -1 for mixed fonts and for a face that is not in the list, which the callers
// treat as no font selected.
int TextCommands::FontIndexOf(LabelDocWindow& w, int fontId) const {
  if (fontId == text::kMixedValue) return -1;
  const std::string face = w.text().fonts().Resolve(fontId).face;
  for (std::size_t i = 0; i < fonts_.size(); ++i)
    if (fonts_[i].face == face) return static_cast<int>(i);
  return -1;
}

namespace {

// The "Other Value" dialog starts with the current value, 0 when mixed.
std::optional<int> Known(int value) {
  if (value == text::kMixedValue) return std::nullopt;
  return value;
}

// Passed along by the commands that change font, size or face, since these can alter the extent of
// a barcode frame; colour and shade do without it. The result refers to the window, so it must not
// outlive it.
labeltools::FrameResize ResizeIn(LabelDocWindow& w) {
  return [&w](FrameObject& f) { ResizeBarcodeFrame(w, f); };
}

}  // namespace

void TextCommands::ApplyColor(int color) {
  RunChars(
      [color](text::TextEditor& e) {
        text::CharAttributes v;
        // Only the colour bit is in the mask, so runs of different fonts or sizes keep them.
        v.Set(text::kRunColor, static_cast<std::int16_t>(color));
        e.ApplyChars(text::kRunColor, v);
      },
      [color](LabelDocWindow& w, const auto& frames) { labeltools::SetFramesColor(w.view()->tools(), frames, color); });
}

void TextCommands::ApplyShade(int percent) {
  RunChars(
      [percent](text::TextEditor& e) {
        text::CharAttributes v;
        v.Set(text::kRunShade, static_cast<std::int16_t>(percent));
        e.ApplyChars(text::kRunShade, v);
      },
      [percent](LabelDocWindow& w, const auto& frames) { labeltools::SetFramesShade(w.view()->tools(), frames, percent); });
}

void TextCommands::ToggleFace(int bit) {
  RunChars([bit](text::TextEditor& e) { e.ToggleFace(bit); },
           [bit](LabelDocWindow& w, const auto& frames) {
             labeltools::ToggleFramesFace(w.view()->tools(), frames, bit, ResizeIn(w));
           });
}

// Splits the label at its tab: "Larger\tCtrl+K" shows as Larger with the shortcut Ctrl+K, and a
// label without a tab gets no shortcut. The id goes into the action's data and into actions_, so
// it must be unique across menu and toolbar; a second action with the same id would replace the
// first in Update.
QAction* TextCommands::Add(QMenu* menu, int id, const QString& label, bool checkable) {
  QAction* a = menu->addAction(label.section('\t', 0, 0));
  const QString keys = label.section('\t', 1);
  if (!keys.isEmpty()) a->setShortcut(QKeySequence(keys));
  a->setCheckable(checkable);
  a->setData(id);
  actions_[id] = a;
  return a;
}

void TextCommands::BuildMenu(QMenuBar* bar) {
  QMenu* menu = bar->addMenu("&Text");
  // Refreshes the marks and enabled states each time the menu opens, whatever has changed since
  // the last command.
  connect(menu, &QMenu::aboutToShow, this, &TextCommands::Update);
  // The font popup: a window of its own titled "Fonts Menu", scrolling
  // when the list is taller than the screen.
  fontMenu_ = menu->addMenu("Font");
  fontMenu_->setWindowTitle("Fonts Menu");
  fontMenu_->menuAction()->setData(kFontMenu);
  QMenu* size = menu->addMenu("Size");
  sizeMenu_ = size;
  const std::vector<int>& sizes = text::MenuSizes();
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const int points = sizes[i];
    // Update finds these entries again as kSizeFirst plus the position in MenuSizes, so both must
    // go through that list in the same order.
    connect(Add(size, kSizeFirst + static_cast<int>(i), QString::number(points), true), &QAction::triggered, this,
            [this, points] { ChooseSize(points); });
  }
  connect(Add(size, kSizeOther, "Other...", true), &QAction::triggered, this, [this, size] {
    text::TextEditor* e = Editor();
    const std::vector<FrameObject*> frames = Frames();
    // Checked before the dialog opens, so that nobody is asked for a size that could not be
    // applied.
    if (!e && frames.empty()) return;
    const int now = Current(e, frames).size;
    const auto typed = AskOtherValue(size->parentWidget(), "Other Size", "New Size:", Known(now), kMinSize, kMaxSize);
    if (typed) ChooseSize(*typed);
  });
  // The editor uses only the sign of step, while the frames are changed by its value, 2 up or 2
  // down.
  for (auto [id, label, step] : {std::tuple{kLarger, "Larger\tCtrl+K", 2}, {kSmaller, "Smaller\tCtrl+Shift+K", -2}})
    connect(Add(menu, id, label), &QAction::triggered, this, [this, step = step] {
      RunChars([step](text::TextEditor& e) { step > 0 ? e.Larger() : e.Smaller(); },
               [step](LabelDocWindow& w, const auto& frames) {
                 labeltools::StepFramesSize(w.view()->tools(), frames, step, ResizeIn(w));
               });
    });
  menu->addSeparator();
  connect(Add(menu, kPlain, "Plane\tCtrl+Shift+P", true), &QAction::triggered, this, [this] {
    RunChars([](text::TextEditor& e) { e.Plain(); },
             [](LabelDocWindow& w, const auto& frames) { labeltools::SetFramesPlain(w.view()->tools(), frames, ResizeIn(w)); });
  });
  // Menu and toolbar have separate ids for the same face, since actions_ holds one action per id.
  // Update sets both from the same bit.
  for (auto [id, label, bit] : {std::tuple{kMenuBold, "Bold\tCtrl+Shift+B", text::kFaceBold},
                                {kMenuItalic, "Italic\tCtrl+Shift+I", text::kFaceItalic},
                                {kMenuUnderline, "Underline\tCtrl+Shift+U", text::kFaceUnderline}})
    connect(Add(menu, id, label, true), &QAction::triggered, this, [this, bit = bit] { ToggleFace(bit); });
  connect(Add(menu, kAllCaps, "All Caps", true), &QAction::triggered, this,
          [this] { Run([](auto& e) { e.ToggleAllCaps(); }); });
  // The vertical position is -1 for superscript and 1 for subscript, the same values that Update
  // compares.
  connect(Add(menu, kSuperscript, "Superscript", true), &QAction::triggered, this,
          [this] { Run([](auto& e) { e.ToggleVertical(-1); }); });
  connect(Add(menu, kSubscript, "Subscript", true), &QAction::triggered, this,
          [this] { Run([](auto& e) { e.ToggleVertical(1); }); });
  connect(Add(menu, kCharacterInfo, "Character Info...\tCtrl+Shift+H"), &QAction::triggered, this,
          &TextCommands::CharacterInfo);
  QMenu* color = menu->addMenu("Color");
  colorMenu_ = color;
  // The entries name the active document's colour table, as it is when the menu opens.
  connect(color, &QMenu::aboutToShow, this, [this] {
    // Without an active document the default names are shown. Only the texts change; the id still
    // decides which colour number is applied.
    LabelDocWindow* w = app_.ActiveLabelWindow();
    for (int i = 0; i < 16; ++i)
      if (auto it = actions_.find(kColorFirst + i); it != actions_.end())
        it->second->setText(Ui(w ? w->document().colors().At(i).name : render::ColorTable::Default(i).name));
  });
  for (int i = 0; i < 16; ++i)
    connect(Add(color, kColorFirst + i, Ui(render::ColorTable::Default(i).name), true), &QAction::triggered, this,
            [this, i] { ApplyColor(i); });
  QMenu* shade = menu->addMenu("Shade");
  shadeMenu_ = shade;
  // Eleven entries in steps of ten: entry 7 is labelled 70% and applies 70. Other shades go
  // through the dialog below.
  for (int i = 0; i <= 10; ++i)
    connect(Add(shade, kShadeFirst + i, QString("%1%").arg(i * 10), true), &QAction::triggered, this,
            [this, i] { ApplyShade(i * 10); });
  connect(Add(shade, kShadeOther, "Other...", true), &QAction::triggered, this, [this, shade] {
    text::TextEditor* e = Editor();
    const std::vector<FrameObject*> frames = Frames();
    if (!e && frames.empty()) return;
    const int now = Current(e, frames).shade;
    const auto typed = AskOtherValue(shade->parentWidget(), "Other Shade", "New Shade:", Known(now), 0, 100);
    if (typed) ApplyShade(*typed);
  });
  menu->addSeparator();
  // Alignment runs from 1 for left to 4 for justified; the toolbar buttons use the same numbers.
  for (auto [id, label, value] : {std::tuple{kMenuLeft, "Left", 1}, {kMenuCenter, "Center", 2},
                                  {kMenuRight, "Right", 3}, {kMenuJustified, "Justified", 4}})
    connect(Add(menu, id, label, true), &QAction::triggered, this,
            [this, value = value] { Run([value](auto& e) { e.SetAlignment(value); }); });
  menu->addSeparator();
  // Single sets the spacing to 0 outright, whereas the next two entries toggle 3 and 4.
  connect(Add(menu, kMenuSingle, "Single", true), &QAction::triggered, this,
          [this] { Run([](auto& e) { e.ChangeParagraphs([](text::ParagraphFormat& f) { f.lineSpacing = 0; }); }); });
  connect(Add(menu, kMenuOneAndHalf, "One and a half", true), &QAction::triggered, this,
          [this] { Run([](auto& e) { e.ToggleLineSpacing(3); }); });
  connect(Add(menu, kMenuDouble, "Double", true), &QAction::triggered, this,
          [this] { Run([](auto& e) { e.ToggleLineSpacing(4); }); });
  connect(Add(menu, kTabs, "Tabs...\tCtrl+Shift+T"), &QAction::triggered, this, &TextCommands::Tabs);
  connect(Add(menu, kParagraphInfo, "Paragraph Info...\tCtrl+Shift+G"), &QAction::triggered, this,
          &TextCommands::ParagraphInfo);
  menu->addSeparator();
  QMenu* pages = menu->addMenu("Insert Page Number");
  for (int form = 0; form < 5; ++form)
    connect(Add(pages, kPageNumberIds[form], kPageNumberTexts[form]), &QAction::triggered, this,
            [this, form] { Run([form](auto& e) { e.InsertPageNumber(form); }); });
  QMenu* fields = menu->addMenu("Insert Database Field");
  connect(fields, &QMenu::aboutToShow, this, [this, fields] {
    // User field names follow the active database.
    for (QAction* a : fields->actions())
      a->setText(Ui(db::FieldName(db::FieldAtPosition(a->data().toInt() - kDatabaseFieldFirst), false, false)));
  });
  // The distance from the first id is the field's position, so the third entry stands for position
  // 2. The renaming above recovers it from the action's data in the same way.
  for (int id = kDatabaseFieldFirst; id <= kDatabaseFieldLast; ++id)
    connect(Add(fields, id, Ui(db::FieldName(db::FieldAtPosition(id - kDatabaseFieldFirst), false, false))),
            &QAction::triggered, this,
            [this, id] { Run([id](auto& e) { e.InsertDatabaseField(db::FieldAtPosition(id - kDatabaseFieldFirst)); }); });
  // BuildMenu and BuildBar both end by filling the fonts. RefillFonts tests for the menu and the
  // box, so it can run while only one of them exists.
  RefillFonts();
}

void TextCommands::BuildBar(QToolBar* labelBar) {
  // The label toolbar: font and size boxes, faces, alignment, spacing.
  fontBox_ = new QComboBox(labelBar);
  fontBox_->setFixedWidth(300);
  fontBox_->setToolTip("Font");
  labelBar->addWidget(fontBox_);
  connect(fontBox_, &QComboBox::activated, this, &TextCommands::ChooseFont);
  sizeBox_ = new QComboBox(labelBar);
  sizeBox_->setEditable(true);
  sizeBox_->setFixedWidth(56);
  sizeBox_->setToolTip("Size of Font");
  labelBar->addWidget(sizeBox_);
  connect(sizeBox_, &QComboBox::activated, this, [this](int i) { ChooseSize(sizeBox_->itemText(i).toInt()); });
  connect(sizeBox_->lineEdit(), &QLineEdit::returnPressed, this, [this] {
    bool ok = false;
    const int typed = sizeBox_->currentText().toInt(&ok);
    if (ok) ChooseSize(typed);
  });
  labelBar->addSeparator();
  auto button = [&](int id, const QString& shown, const QString& tip, std::function<void(text::TextEditor&)> f) {
    QAction* a = labelBar->addAction(shown);
    a->setToolTip(tip);
    a->setStatusTip(tip);
    a->setCheckable(true);
    a->setData(id);
    // Stored beside the menu's actions, so that Update treats both alike.
    actions_[id] = a;
    barActions_.push_back(a);
    // An empty f connects nothing. The face buttons use this and connect ToggleFace themselves,
    // because Run reaches text only and faces also apply to frames.
    if (f) connect(a, &QAction::triggered, this, [this, f] { Run(f); });
    return a;
  };
  QFont boldFont;
  boldFont.setBold(true);
  auto faceButton = [&](int id, const QString& shown, const QString& tip, int bit, const QFont& font) {
    QAction* a = button(id, shown, tip, {});
    a->setFont(font);
    connect(a, &QAction::triggered, this, [this, bit] { ToggleFace(bit); });
  };
  faceButton(kBold, "B", "Bold", text::kFaceBold, boldFont);
  QFont italicFont;
  italicFont.setItalic(true);
  faceButton(kItalic, "I", "Italic", text::kFaceItalic, italicFont);
  QFont underlineFont;
  underlineFont.setUnderline(true);
  faceButton(kUnderline, "U", "Underlined", text::kFaceUnderline, underlineFont);
  labelBar->addSeparator();
  button(kAlignLeft, "\u2190", "Align Left", [](auto& e) { e.SetAlignment(1); });
  button(kAlignCenter, "\u2194", "Align Center", [](auto& e) { e.SetAlignment(2); });
  button(kAlignRight, "\u2192", "Align Right", [](auto& e) { e.SetAlignment(3); });
  button(kJustify, "\u2261", "Justify Text", [](auto& e) { e.SetAlignment(4); });
  labelBar->addSeparator();
  // Toggles spacing 3, the value behind the menu's "One and a half", and not the 0 that its
  // "Single" sets. Update checks this button and that entry together.
  button(kSingleSpacing, "1\u00BD", "Single Spacing", [](auto& e) { e.ToggleLineSpacing(3); });
  button(kDoubleSpacing, "2", "Double Spacing", [](auto& e) { e.ToggleLineSpacing(4); });
  RefillFonts();
  Update();
}

// Replaces the font list and rebuilds whatever shows it. The old menu entries hold indexes into
// the previous list, so they have to go with it.
void TextCommands::RefillFonts() {
  fonts_ = text::InstalledFonts();
  if (fontMenu_) {
    fontMenu_->clear();
    // The menu stops when its id range is used up; the box below still lists the remaining fonts.
    for (std::size_t i = 0; i < fonts_.size() && textcmd::kFontFirst + static_cast<int>(i) <= textcmd::kFontLast; ++i) {
      const int index = static_cast<int>(i);
      QAction* a = fontMenu_->addAction(TypePicture(fonts_[i].type), Ui(fonts_[i].face));
      a->setCheckable(true);
      a->setData(textcmd::kFontFirst + index);
      connect(a, &QAction::triggered, this, [this, index] { ChooseFont(index); });
    }
  }
  if (fontBox_) {
    // ChooseFont and ChooseSize return while updating_ is set, so refilling the box cannot pass
    // for the user's choice. The old value is put back, in case the flag was already set on entry.
    const bool was = updating_;
    updating_ = true;
    fontBox_->clear();
    for (const text::InstalledFont& f : fonts_) fontBox_->addItem(TypePicture(f.type), Ui(f.face));
    updating_ = was;
  }
  Update();
}

// Applies the font at this index to text or frames. An index of -1, one past the end or a call
// during a refill is ignored, and the target is checked before FontIdFor saves anything to the
// document.
void TextCommands::ChooseFont(int index) {
  if (updating_ || index < 0 || static_cast<std::size_t>(index) >= fonts_.size()) return;
  LabelDocWindow* w = app_.ActiveLabelWindow();
  if (!w || (!Editor() && Frames().empty())) return;
  const text::InstalledFont& f = fonts_[static_cast<std::size_t>(index)];
  // The font's sizes go into the size box, the first one chosen with it.
  const std::vector<int> sizes = text::OfferedSizes(f);
  const int id = FontIdFor(*w, index);
  // A TrueType font keeps the size in use. Other fonts take the first size they offer: with 8, 10
  // and 12 on offer, the size becomes 8.
  const bool ownSizes = f.type != text::kFontTrueType && !sizes.empty();
  RunChars(
      [&](text::TextEditor& e) {
        e.SetFont(id);
        if (ownSizes) e.SetSize(sizes.front());
      },
      [&](LabelDocWindow& win, const auto& frames) {
        labeltools::ChangeFrames(win.view()->tools(), frames, [&](FrameObject& fr) {
          fr.fontId = static_cast<std::int16_t>(id);
          // Frames store the size directly, so it is held to 6 to 400 here: a first size of 4
          // becomes 6.
          if (ownSizes) fr.fontSize = static_cast<std::int16_t>(std::clamp(sizes.front(), kMinSize, kMaxSize));
        }, ResizeIn(win));
      });
}

void TextCommands::ChooseSize(int size) {
  if (updating_) return;
  RunChars([size](text::TextEditor& e) { e.SetSize(size); },
           [size](LabelDocWindow& w, const auto& frames) {
             labeltools::SetFramesSize(w.view()->tools(), frames, size, ResizeIn(w));
           });
}

// Called with a window whose changes should refresh the bars. The unique connections make repeated
// calls for the same window harmless: each signal still leads to one Update.
void TextCommands::Watch(LabelDocWindow* window) {
  if (!window) return;
  connect(&window->textEditing(), &TextEditHost::textChanged, this, &TextCommands::Update, Qt::UniqueConnection);
  connect(window->view(), &labelview::CLabelsView::toolChanged, this, &TextCommands::Update, Qt::UniqueConnection);
  connect(window->view(), &labelview::CLabelsView::stateChanged, this, &TextCommands::Update, Qt::UniqueConnection);
}

// Rebuilds the state of the menu and the toolbar from the editor or the frames, keeping nothing
// from the previous state. It runs after each command and on the watched signals, so it must not
// set off a command itself: setChecked does not emit triggered, and updating_ covers the boxes.
void TextCommands::Update() {
  text::TextEditor* e = Editor();
  const std::vector<FrameObject*> frames = e ? std::vector<FrameObject*>{} : Frames();
  // Character commands: the text, or barcode-like frames with the Pointer tool.
  const bool chars = e || !frames.empty();
  const text::CurrentAttributes c = Current(e, frames);
  const bool mixedFace = c.face == text::kMixedValue;
  for (auto& [id, a] : actions_) {
    // These ids work on text and on frames; any other id in actions_ needs a text editor. A new
    // command that frames can take has to be added here, or it stays disabled for them.
    const bool character = (id >= kSizeFirst && id <= kSizeOther) || id == kLarger || id == kSmaller ||
                           (id >= kPlain && id <= kMenuUnderline) || (id >= kBold && id <= kUnderline) ||
                           (id >= kColorFirst && id < kColorFirst + 16) || (id >= kShadeFirst && id <= kShadeOther) ||
                           id == kCharacterInfo;
    a->setEnabled(character ? chars : e != nullptr);
  }
  for (QMenu* m : {fontMenu_, sizeMenu_, colorMenu_, shadeMenu_})
    if (m) m->setEnabled(chars);
  // Skips ids that are not registered, since menu and toolbar are built separately. With neither
  // text nor frames it clears the mark, whatever on says.
  auto check = [&](int id, bool on) {
    if (auto it = actions_.find(id); it != actions_.end()) it->second->setChecked(chars && on);
  };
  const std::vector<int>& sizes = text::MenuSizes();
  bool listed = false;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    check(kSizeFirst + static_cast<int>(i), c.size == sizes[i]);
    listed = listed || c.size == sizes[i];
  }
  // Marked whenever no listed size matches. There is no separate test for a mixed size here,
  // unlike the one for the shade below.
  check(kSizeOther, !listed);
  // Overrides the state set in the loop above, so it has to come after it. At 400 Larger is off,
  // at 6 Smaller is off; with mixed sizes both stay on, as some of the sizes may still have room.
  if (auto it = actions_.find(kLarger); it != actions_.end()) it->second->setEnabled(chars && (c.size == text::kMixedValue || c.size < kMaxSize));
  if (auto it = actions_.find(kSmaller); it != actions_.end()) it->second->setEnabled(chars && (c.size == text::kMixedValue || c.size > kMinSize));
  check(kPlain, c.face == 0 || mixedFace);
  for (auto [menuId, barId, bit] : {std::tuple{kMenuBold, kBold, text::kFaceBold}, {kMenuItalic, kItalic, text::kFaceItalic},
                                    {kMenuUnderline, kUnderline, text::kFaceUnderline}}) {
    // The mixed marker is a special value and not a set of face bits, so it must be ruled out
    // before a bit is tested.
    check(menuId, !mixedFace && (c.face & bit));
    check(barId, !mixedFace && (c.face & bit));
  }
  check(kAllCaps, e && !mixedFace && c.smallCaps != 0 && c.smallCaps != text::kMixedValue);
  check(kSuperscript, e && !mixedFace && c.vertical == -1);
  check(kSubscript, e && !mixedFace && c.vertical == 1);
  for (int i = 0; i < 16; ++i) check(kColorFirst + i, c.color == i);
  for (int i = 0; i <= 10; ++i) check(kShadeFirst + i, c.shade == i * 10);
  // 35 leaves a remainder of 5 and marks Other; 40 leaves none and marks entry 4.
  check(kShadeOther, c.shade != text::kMixedValue && c.shade % 10 != 0);
  // An alignment of 0 is shown as left, so a paragraph without a set alignment still has one mark.
  const int align = c.alignment == 0 ? 1 : c.alignment;
  check(kMenuLeft, e && align == 1);
  check(kMenuCenter, e && align == 2);
  check(kMenuRight, e && align == 3);
  check(kMenuJustified, e && align == 4);
  check(kAlignLeft, e && align == 1);
  check(kAlignCenter, e && align == 2);
  check(kAlignRight, e && align == 3);
  check(kJustify, e && align == 4);
  check(kMenuSingle, e && c.lineSpacing == 0);
  check(kMenuOneAndHalf, e && c.lineSpacing == 3);
  check(kMenuDouble, e && c.lineSpacing == 4);
  check(kSingleSpacing, e && c.lineSpacing == 3);
  check(kDoubleSpacing, e && c.lineSpacing == 4);

  // The font in the box and the menu, and its sizes.
  updating_ = true;
  LabelDocWindow* w = app_.ActiveLabelWindow();
  // -1 stands for nothing to edit, mixed fonts or a face that is not installed. It matches no menu
  // entry, since those count from 0, and leaves the font box without a selection.
  const int fontIndex = chars && w ? FontIndexOf(*w, c.font) : -1;
  if (fontMenu_)
    for (QAction* a : fontMenu_->actions()) a->setChecked(a->data().toInt() - kFontFirst == fontIndex);
  if (fontBox_) {
    fontBox_->setEnabled(chars);
    fontBox_->setCurrentIndex(fontIndex);
    // Created together with fontBox_, so the one test covers both boxes.
    sizeBox_->setEnabled(chars);
    sizeBox_->clear();
    if (fontIndex >= 0)
      for (int s : text::OfferedSizes(fonts_[static_cast<std::size_t>(fontIndex)])) sizeBox_->addItem(QString::number(s));
    // An exact match, so 1 does not find 10.
    const int at = sizeBox_->findText(QString::number(c.size));
    // Filling an empty combo box selects its first item, so the shown text must be set in either
    // case. A size the font does not offer, say 13, appears as plain text, and a mixed size leaves
    // the field blank.
    if (chars && c.size != text::kMixedValue && at >= 0) sizeBox_->setCurrentIndex(at);
    else sizeBox_->setEditText(chars && c.size != text::kMixedValue ? QString::number(c.size) : QString());
  }
  updating_ = false;
}

}  // namespace kartello::app
