#pragma once

#include <QListWidget>

#include "dbwin/DbEngine.h"
#pragma push_macro("slots")
#undef slots
#include "database/Transfer.h"
#pragma pop_macro("slots")

namespace kartello::app {

// The fields of a record in an order the user arranges: drag a field to
// move it, double-click it to leave it out (shown struck through) or take
// it back.
class FieldOrderList : public QListWidget {
  Q_OBJECT

 public:
  explicit FieldOrderList(QWidget* parent = nullptr);
  void SetOrder(const db::FieldOrder& order);
  db::FieldOrder Order() const;
  // The field shown at a row, and whether it is left out.
  int FieldAt(int row) const;
  bool SkippedAt(int row) const;
  void ToggleSkipped(int row);

 signals:
  void orderChanged();

 protected:
  void dropEvent(QDropEvent* event) override;
};

}  // namespace kartello::app
