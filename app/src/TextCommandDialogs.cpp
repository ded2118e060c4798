// The Text menu's three dialogs: "Character Info" (for the text, or for
// selected barcode-like frames), "Paragraph Info" and "Tabs". Each OK is one
// undoable step.
#include <QDialog>

#include "BarcodeCommands.h"
#include "CLabelsView.h"
#include "CharacterInfoDialog.h"
#include "KartelloApp.h"
#include "LabelDocWindow.h"
#include "ParagraphDialogs.h"
#include "TextCommands.h"
#include "TextEditHost.h"
#include "document/DocumentText.h"
#include "labeltools/FrameText.h"
#include "labeltools/Tools.h"
#include "render/ColorTable.h"

namespace kartello::app {

namespace {

// The unit the rulers show lengths in.
int RulerUnit(LabelDocWindow& w) { return w.document().prefs()[DocPrefs::kHorizontalUnit]; }

}  // namespace

// Works on the edited text if there is any, else on the selected frames, and opens no dialog when
// there is neither. The dialog starts from the current values, and after OK only what differs from
// that start is applied.
void TextCommands::CharacterInfo() {
  LabelDocWindow* w = app_.ActiveLabelWindow();
  text::TextEditor* e = Editor();
  const std::vector<FrameObject*> frames = e ? std::vector<FrameObject*>{} : Frames();
  if (!w || (!e && frames.empty())) return;
  const text::CurrentAttributes now = Current(e, frames);
  const text::CharInfo start = text::CharInfoOf(now, FontIndexOf(*w, now.font));
  render::ColorTable& colors = w->document().colors();
  std::vector<std::string> names;
  // Names are pushed in table order, so a position in the list is also the colour number.
  for (int i = 0; i < render::ColorTable::kCount; ++i) names.push_back(colors.At(i).name);
  auto colorOf = [&colors](int color, int shade) {
    // Only the low byte of the colour number selects the table entry: 0x0103 is looked up as 3.
    const draw::Color c = render::ShadeColor(colors, color & 0xFF, shade);
    return QColor(c.r, c.g, c.b);
  };
  text::CharacterInfoDialog dialog(start, fonts_, names, colorOf, e != nullptr, w);
  if (dialog.exec() != QDialog::Accepted) return;
  text::CharAttributes values;
  bool fontChanged = false;
  const int smallCaps = text::LayoutPrefsOf(w->document().prefs()).smallCaps;
  std::uint16_t mask = text::CharInfoChanges(start, dialog.result(), smallCaps, &values, &fontChanged);
  // The dialog speaks of fonts by their index in fonts_, while text and frames store a document
  // font id. The conversion also saves the document's fonts, so it waits until a new font has
  // really been chosen.
  if (fontChanged) {
    values.Set(text::kRunFont, static_cast<std::int16_t>(FontIdFor(*w, dialog.result().font)));
    mask = static_cast<std::uint16_t>(mask | text::kRunFont);
  }
  // OK without a change must not apply anything or add an undo step.
  if (mask == 0) return;
  if (e) {
    e->ApplyChars(mask, values);
  } else {
    // Frames keep a font, size, style, content colour and shade only.
    labeltools::ChangeFrames(w->view()->tools(), frames, [&](FrameObject& f) {
      // Testing each bit separately leaves the other attributes alone: frames of different sizes
      // keep them when only the colour was changed.
      if (mask & text::kRunFont) f.fontId = values.Get(text::kRunFont);
      if (mask & text::kRunSize) f.fontSize = values.Get(text::kRunSize);
      if (mask & text::kRunStyle) f.fontStyle = values.Get(text::kRunStyle);
      if (mask & text::kRunColor) f.contentColor = values.Get(text::kRunColor);
      if (mask & text::kRunShade) f.contentShade = values.Get(text::kRunShade);
    }, [w](FrameObject& f) { ResizeBarcodeFrame(*w, f); });
  }
  Done();
}

// Needs edited text; selected frames have no paragraphs to change. The chosen format is written
// into the format of each paragraph the editor passes in.
void TextCommands::ParagraphInfo() {
  LabelDocWindow* w = app_.ActiveLabelWindow();
  text::TextEditor* e = Editor();
  if (!w || !e) return;
  text::ParagraphInfoDialog dialog(e->CurrentFormat(), RulerUnit(*w), w);
  if (dialog.exec() != QDialog::Accepted) return;
  const text::ParagraphFormat chosen = dialog.format();
  e->ChangeParagraphs([&](text::ParagraphFormat& f) { text::WriteParagraphInfo(chosen, f); });
  Done();
}

void TextCommands::Tabs() {
  LabelDocWindow* w = app_.ActiveLabelWindow();
  text::TextEditor* e = Editor();
  if (!w || !e) return;
  text::TabsDialog dialog(e->CurrentTabs(), e->CurrentFormat(), e->CurrentAreaWidth(), RulerUnit(*w), w);
  if (dialog.exec() != QDialog::Accepted) return;
  const text::TabBlock block = dialog.ruler().Block();
  // Each paragraph passed in gets the same tab block in place of its own, while the ruler's
  // markers are applied to that paragraph's own format.
  e->ChangeParagraphBlocks([&](text::ParagraphFormat& f, std::optional<text::TabBlock>& tabs) {
    tabs = block;
    dialog.ruler().ApplyMarkers(f);
  });
  Done();
}

}  // namespace kartello::app
