/*
 * Shows the view's records as a list with three counters, reading each row's text from the
 * document when it is asked for. Scrolling and selecting call Prefetch, which loads a block of
 * records around the visible ones. The document owns the current record: a click only emits
 * rowChosen, and ShowCurrent later copies the document's state into the list. The updating_ flag
 * tells the two apart, so that a selection made by the program is not reported as a click.
 */
#include "dbwin/CViewBrowser.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "dbwin/DbEngine.h"
#include "engine/Cp1252.h"

namespace kartello::app {

namespace {
constexpr int kCacheRows = 43;
constexpr int kRowsAbove = 23;
constexpr int kPrefetchFrom = 46;  // smaller views fit the record cache anyway
}  // namespace

int BrowserModel::rowCount(const QModelIndex& parent) const {
  // A flat list: only the invisible root has rows.
  return parent.isValid() ? 0 : doc_.counts().view;
}

QVariant BrowserModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return QString::fromStdString(cp1252::ToUtf8(doc_.RowText(index.row())));
}

void BrowserModel::Reset() {
  beginResetModel();
  // A first row of -1 marks that nothing is loaded, so the next Prefetch reads again even at the
  // same position.
  loadedFirst_ = -1;
  loadedCount_ = 0;
  endResetModel();
}

void BrowserModel::Prefetch(int firstVisible) {
  const int count = doc_.counts().view;
  if (count <= kPrefetchFrom) return;
  if (loadedFirst_ >= 0 && firstVisible >= loadedFirst_ && firstVisible < loadedFirst_ + loadedCount_) return;
  // With row 100 at the top, rows 77 to 119 are loaded, and nothing more is read while the top row
  // stays among them. Near the start the block begins at 0.
  loadedFirst_ = std::max(0, firstVisible - kRowsAbove);
  loadedCount_ = kCacheRows;
  doc_.db().file().LoadRange(loadedFirst_, loadedCount_);
}

CViewBrowser::CViewBrowser(db::DatabaseDocument& doc, QWidget* parent)
    : QWidget(parent), doc_(doc), list_(new QListView(this)), model_(new BrowserModel(doc, this)) {
  list_->setModel(model_);
  list_->setUniformItemSizes(true);  // no row is measured but the first
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setAutoScroll(true);  // dragging past an edge scrolls
  list_->setObjectName("BrsListBox");
  auto* counters = new QHBoxLayout;
  const char* tips[3] = {"Current Record", "Number of Records in Browser", "Number of Records in Database"};
  for (int i = 0; i < 3; ++i) {
    counters_[i] = new QLabel("0", this);
    counters_[i]->setAlignment(Qt::AlignCenter);
    counters_[i]->setToolTip(tips[i]);
    counters_[i]->setFrameShape(QFrame::StyledPanel);
    counters->addWidget(counters_[i]);
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(list_, 1);
  layout->addLayout(counters);
  connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    // A point just inside the top left corner finds the first visible row.
    model_->Prefetch(list_->indexAt(QPoint(4, 1)).row());
  });
  // Connected after setModel, which gives the list a new selection model.
  connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& now) {
    if (!updating_ && now.isValid()) emit rowChosen(now.row());
  });
  setMinimumWidth(160);
}

void CViewBrowser::Reset() {
  updating_ = true;
  model_->Reset();
  // Lowered here because ShowCurrent raises and lowers the flag itself.
  updating_ = false;
  ShowCurrent();
}

void CViewBrowser::ShowCurrent() {
  updating_ = true;
  // The counter starts at 1 and rows at 0, so record 1 is row 0, and a counter of 0 gives -1,
  // meaning no row to select.
  const int current = doc_.counts().current - 1;
  if (model_->rowCount() != doc_.counts().view) model_->Reset();
  if (current >= 0) {
    const QModelIndex index = model_->index(current);
    // Half a page above the current row is taken as the top: row 100 with 20 visible rows asks for
    // row 90. Loading comes before the selection, which may already need the rows.
    model_->Prefetch(std::max(0, current - VisibleRows() / 2));
    list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    list_->scrollTo(index);
  } else {
    list_->selectionModel()->clearSelection();
  }
  // The model sends no signal for changed records, so the repaint has to be asked for.
  list_->viewport()->update();  // stored changes show in their rows
  updating_ = false;
  UpdateCounts();
}

void CViewBrowser::UpdateCounts() {
  const db::DatabaseDocument::Counts c = doc_.counts();
  counters_[0]->setText(QString::number(c.current));
  counters_[1]->setText(QString::number(c.view));
  counters_[2]->setText(QString::number(c.database));
}

int CViewBrowser::VisibleRows() const {
  // An empty list has a row height of -1; the lower limit keeps the division valid. A 300 pixel
  // view with 16 pixel rows gives 18, and the result is at least 1, so a page key still moves.
  const int row = std::max(1, list_->sizeHintForRow(0));
  return std::max(1, list_->viewport()->height() / row);
}

}  // namespace kartello::app
