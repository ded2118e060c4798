#pragma once

#include <QRect>
#include <QRectF>
#include <QWidget>
#include <optional>

#include "printing/LabelType.h"

namespace kartello::qt {

// The sheet of paper as the printer sees it, in points.
struct SheetPaper {
  double width = 612;
  double height = 792;
  QRectF printable{QPointF(31, 30), QPointF(583, 760)};  // left, top, right, bottom
};
// The application printer's paper (AppPrinter.h).
SheetPaper DefaultPrinterPaper();

// A sheet of labels drawn to scale: the paper with its unprintable band in
// grey and each label outlined in green. With a start position set, the
// labels before it are shaded as used and a click on a label moves it there.
class LabelSheetPreview : public QWidget {
  Q_OBJECT
 public:
  explicit LabelSheetPreview(QWidget* parent = nullptr);

  void setPaper(const SheetPaper& paper);
  const SheetPaper& paper() const { return paper_; }
  // Shows type (a copy is kept); clearLabelType() shows the bare sheet.
  void setLabelType(const LabelType& type);
  void clearLabelType();
  const std::optional<LabelType>& labelType() const { return type_; }

  // Column and row, both 1-based; (0, 0) means none.
  void setStartPosition(int column, int row);
  int startColumn() const { return startColumn_; }
  int startRow() const { return startRow_; }

  // Geometry of the current size, in widget pixels.
  double scale() const;  // points per pixel
  QRect paperRect() const;
  // The label in column c and row r (0-based); empty when it is not drawn.
  QRect labelRect(int column, int row) const;
  int drawnColumns() const;
  int drawnRows() const;

 signals:
  void startPositionChanged(int column, int row);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  SheetPaper paper_;
  std::optional<LabelType> type_;
  int startColumn_ = 0;
  int startRow_ = 0;
};

}  // namespace kartello::qt
