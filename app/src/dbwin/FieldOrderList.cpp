/*
 * Shows a db::FieldOrder as list rows and turns the rows back into one. Each item carries its
 * field index and skipped flag as item data, so both travel with the row when it is dragged.
 * SetOrder() fills the list without emitting orderChanged; toggles and drops do emit it.
 */
#include "dbwin/FieldOrderList.h"

#include <QDropEvent>

#include "engine/Cp1252.h"

namespace kartello::app {

namespace {
constexpr int kFieldRole = Qt::UserRole;
constexpr int kSkippedRole = Qt::UserRole + 1;

// Order() reads the stored flag; the strikeout and grey are display only.
void ShowSkipped(QListWidgetItem* item, bool skipped) {
  item->setData(kSkippedRole, skipped);
  QFont font = item->font();
  font.setStrikeOut(skipped);
  item->setFont(font);
  item->setForeground(skipped ? QBrush(Qt::gray) : QBrush());
}
}  // namespace

FieldOrderList::FieldOrderList(QWidget* parent) : QListWidget(parent) {
  setDragDropMode(QAbstractItemView::InternalMove);
  setDefaultDropAction(Qt::MoveAction);
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { ToggleSkipped(row(item)); });
}

void FieldOrderList::SetOrder(const db::FieldOrder& order) {
  clear();
  for (int v : order) {
    // Entries are one-based so that field 0 can carry a sign too: 3 is field 2 kept, -3 is field 2
    // skipped.
    const int field = (v < 0 ? -v : v) - 1;
    auto* item = new QListWidgetItem(QString::fromStdString(cp1252::ToUtf8(db::FieldName(field, true, false))), this);
    item->setData(kFieldRole, field);
    ShowSkipped(item, v < 0);
  }
}

db::FieldOrder FieldOrderList::Order() const {
  // Positions beyond the last row keep their default entries.
  db::FieldOrder order = db::DefaultFieldOrder();
  for (int r = 0; r < count() && r < db::kFieldCount; ++r)
    order[static_cast<std::size_t>(r)] = SkippedAt(r) ? -(FieldAt(r) + 1) : FieldAt(r) + 1;
  return order;
}

int FieldOrderList::FieldAt(int r) const { return item(r) ? item(r)->data(kFieldRole).toInt() : -1; }
bool FieldOrderList::SkippedAt(int r) const { return item(r) && item(r)->data(kSkippedRole).toBool(); }

void FieldOrderList::ToggleSkipped(int r) {
  if (QListWidgetItem* it = item(r)) {
    ShowSkipped(it, !SkippedAt(r));
    emit orderChanged();
  }
}

void FieldOrderList::dropEvent(QDropEvent* event) {
  // The base class handles the drop first, so a listener that calls Order() reads the list
  // afterwards.
  QListWidget::dropEvent(event);
  emit orderChanged();
}

}  // namespace kartello::app
