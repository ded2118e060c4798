/*
 * Builds a menu whose entries are known by their command ids: the id finds the action in the map,
 * and decoding it gives the attribute and the value to apply. Update renames and recolours the
 * colour entries, then sets every entry's state from the tools of the active label window. A click
 * goes to Choose, which checks the entry again, asks for a number where the entry needs one,
 * applies the attribute and refreshes the menu.
 */
#include "GraphicsCommands.h"

#include <QMenu>
#include <QMenuBar>
#include <QPixmap>

#include "CLabelsView.h"
#include "KartelloApp.h"
#include "LabelDocWindow.h"
#include "OtherValueDialog.h"
#include "engine/Cp1252.h"
#include "labeltools/AttributeCommands.h"
#include "labeltools/Tools.h"
#include "render/ColorTable.h"

namespace kartello::app {

namespace {

using labeltools::DecodeAttributeMenuId;
using labeltools::MenuAttribute;

// The colour names are stored in code page 1252, so they are converted before Qt shows them.
QString Ui(const std::string& cp1252Text) { return QString::fromStdString(cp1252::ToUtf8(cp1252Text)); }

// Red is in the lowest byte, then green, then blue: 0x0000FF gives a pure red swatch.
QIcon Swatch(std::uint32_t value) {
  QPixmap p(12, 12);
  p.fill(QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF));
  return QIcon(p);
}

// Each block of entries takes consecutive ids from its first one. For line shades, 33421 is 0 %
// and 33431 is 100 %.
constexpr int kLineColorFirst = 33405, kLineShadeFirst = 33421, kFillColorFirst = 33105, kFillShadeFirst = 32933;
constexpr int kFillPatternFirst = 35100, kBackgroundFirst = 33122, kLineStyleFirst = 33320;

}  // namespace

GraphicsCommands::GraphicsCommands(KartelloApp& app, QObject* parent) : QObject(parent), app_(app) {}

QAction* GraphicsCommands::Add(QMenu* menu, int id, const QString& text) {
  QAction* a = menu->addAction(text);
  // A click toggles a checkable action by itself, even when Choose then changes nothing. The
  // refresh before the menu opens puts the marks right again.
  a->setCheckable(true);
  a->setData(id);
  actions_[id] = a;
  connect(a, &QAction::triggered, this, [this, id] { Choose(id); });
  return a;
}

void GraphicsCommands::BuildMenu(QMenuBar* bar) {
  QMenu* menu = bar->addMenu("&Graphics");
  connect(menu, &QMenu::aboutToShow, this, &GraphicsCommands::Update);
  auto colors = [&](const QString& title, int first) {
    QMenu* m = menu->addMenu(title);
    // Update reads this back to work out the ids of the submenu's entries.
    m->setProperty("firstId", first);
    for (int i = 0; i < render::ColorTable::kCount; ++i)
      Add(m, first + i, Ui(render::ColorTable::Default(i).name));
    colorMenus_.push_back(m);
    // The names and swatches follow the active document's colour table.
    connect(m, &QMenu::aboutToShow, this, &GraphicsCommands::Update);
  };
  auto shades = [&](const QString& title, int first, int other) {
    QMenu* m = menu->addMenu(title);
    for (int i = 0; i <= 10; ++i) Add(m, first + i, QString("%1%").arg(i * 10));
    Add(m, other, "Other...");
  };
  colors("Color", kLineColorFirst);
  shades("Shade", kLineShadeFirst, labeltools::kOtherLineShadeId);
  menu->addSeparator();
  colors("Fill Color", kFillColorFirst);
  shades("Fill Shade", kFillShadeFirst, labeltools::kOtherFillShadeId);
  QMenu* pattern = menu->addMenu("Fill Pattern");
  Add(pattern, kFillPatternFirst + 0, "Solid");
  Add(pattern, kFillPatternFirst + 1, "Hollow");
  for (int i = 2; i < 28; ++i) Add(pattern, kFillPatternFirst + i, QString("Pattern %1").arg(i));
  colors("Background Color", kBackgroundFirst);
  menu->addSeparator();
  QMenu* width = menu->addMenu("Line Windth");
  for (auto [id, label] : {std::pair{32945, "1 pt"}, {32946, "2 pt"}, {32948, "4 pt"}, {32949, "8 pt"}, {32950, "12 pt"}})
    Add(width, id, label);
  Add(width, labeltools::kOtherWidthId, "Other Width...");
  QMenu* style = menu->addMenu("Line Style");
  // Styles count from 1, so their ids are 33321 to 33329 and the first id of the block itself is
  // not used here.
  for (int s = 1; s <= 9; ++s) Add(style, kLineStyleFirst + s, QString("Style %1").arg(s));
}

void GraphicsCommands::Update() {
  LabelDocWindow* w = app_.ActiveLabelWindow();
  for (QMenu* m : colorMenus_) {
    const int first = m->property("firstId").toInt();
    for (int i = 0; i < render::ColorTable::kCount; ++i) {
      QAction* a = actions_[first + i];
      // Without an active label window the entries show the default colour table.
      const render::ColorTable::Entry& e = w ? w->document().colors().At(i) : render::ColorTable::Default(i);
      a->setText(Ui(e.name));
      a->setIcon(Swatch(e.value));
    }
  }
  for (auto& [id, a] : actions_) {
    // With no label window each entry takes a default-made state, so nothing is asked of a missing
    // view.
    const labeltools::AttributeEntryState s = w ? labeltools::AttributeEntry(w->view()->tools(), id)
                                                : labeltools::AttributeEntryState{};
    a->setEnabled(s.enabled);
    a->setChecked(s.checked);
  }
}

// Returns false when there is no label window, the id does not decode or the dialog gives no
// number; value is then left as it was. Widths and shades share the limits 0 and 100.
bool GraphicsCommands::AskOther(int id, int& value) {
  LabelDocWindow* w = app_.ActiveLabelWindow();
  const auto entry = DecodeAttributeMenuId(id);
  if (!w || !entry) return false;
  const std::optional<int> now =
      labeltools::CurrentAttribute(labeltools::AttributeFrames(w->view()->tools()), entry->attribute);
  const bool width = entry->attribute == MenuAttribute::LineWidth;
  // The edit starts with the current value, 0 when the frames differ.
  const std::optional<int> typed = AskOtherValue(w, width ? "Other Width" : "Other Shade",
                                                 width ? "New Width:" : "New Shade:", now, 0, 100);
  if (typed) value = *typed;
  return typed.has_value();
}

void GraphicsCommands::Choose(int id) {
  LabelDocWindow* w = app_.ActiveLabelWindow();
  const auto entry = DecodeAttributeMenuId(id);
  // The state is asked for again at the click, because the window or selection may have changed
  // since the menu was last updated.
  if (!w || !entry || !labeltools::AttributeEntry(w->view()->tools(), id).enabled) return;
  int value = entry->value;
  if (entry->other && !AskOther(id, value)) return;
  labeltools::ApplyAttribute(w->view()->tools(), entry->attribute, value);
  // Emitted on the view from here, so that whatever listens to its state learns of the changed
  // attributes.
  emit w->view()->stateChanged();
  Update();
}

}  // namespace kartello::app
