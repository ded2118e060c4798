#pragma once

#include <QLabel>

namespace kartello::app {

// "Caps && Way" of "Line Information": the line with its two caps. A click
// on its left or right half offers the seven cap shapes for that end (the
// left end is the line's first end), the end's current cap checked.
class CapsWay : public QLabel {
  Q_OBJECT

 public:
  // A cap of -1 stands for caps that differ among the lines.
  CapsWay(int firstCap, int secondCap, QWidget* parent);

  int cap(bool first) const { return first ? first_ : second_; }
  bool touched(bool first) const { return first ? firstTouched_ : secondTouched_; }
  void Choose(bool first, int cap);

 signals:
  void changed();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Redraw();

  int first_, second_;
  bool firstTouched_ = false, secondTouched_ = false;
};

}  // namespace kartello::app
