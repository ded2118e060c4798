#pragma once

#include <QAbstractListModel>
#include <QWidget>

class QLabel;
class QListView;

namespace kartello::db {
class DatabaseDocument;
}

namespace kartello::app {

// One row per record of the view, read on demand: only the rows on screen
// are ever asked for, so a long database scrolls without being loaded.
class BrowserModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit BrowserModel(db::DatabaseDocument& doc, QObject* parent = nullptr) : QAbstractListModel(parent), doc_(doc) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // The view changed shape (records added, removed, filtered, sorted).
  void Reset();
  // Loads the records around the first visible row in one walk.
  void Prefetch(int firstVisible);

 private:
  db::DatabaseDocument& doc_;
  int loadedFirst_ = -1;
  int loadedCount_ = 0;
};

// The browser: the record list and the three counters below it.
class CViewBrowser : public QWidget {
  Q_OBJECT

 public:
  CViewBrowser(db::DatabaseDocument& doc, QWidget* parent = nullptr);

  QListView* list() const { return list_; }
  BrowserModel* model() const { return model_; }
  // Selects and shows the current record's row; refreshes the counters.
  void ShowCurrent();
  void UpdateCounts();
  void Reset();
  int VisibleRows() const;

 signals:
  // The user chose a row (the registered "QM Browser list selchange").
  void rowChosen(int row);

 private:
  db::DatabaseDocument& doc_;
  QListView* list_;
  BrowserModel* model_;
  QLabel* counters_[3];
  bool updating_ = false;
};

}  // namespace kartello::app
