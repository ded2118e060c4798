#pragma once

#include <QWidget>

namespace kartello::labelview {

class CLabelsView;

// One of the two rulers beside the label view: its scale in a measure unit
// at the view's zoom, numbered from a settable origin, with a marker line at
// the mouse position. Pressing it drags a new guide into the view.
class CRuler : public QWidget {
  Q_OBJECT

 public:
  enum Orientation { kHorizontal = 1, kVertical = 2 };
  static constexpr int kThickness = 22;

  CRuler(Orientation orientation, QWidget* parent = nullptr);
  void SetView(CLabelsView* view) { view_ = view; }

  Orientation orientation() const { return orientation_; }
  double origin() const { return origin_; }  // points, canvas coordinates
  int unit() const { return unit_; }
  int zoomPercent() const { return zoom_; }
  int offset() const { return offset_; }
  int scroll() const { return scroll_; }
  int marker() const { return marker_; }

  void SetOrigin(double points);
  void SetUnit(int unit);
  void SetZoom(int percent);
  // The view's position along the ruler and its scroll position, pixels.
  void SetOffset(int pixels);
  void SetScroll(int pixels);
  // The mouse position along the ruler, -1 to hide.
  void SetMarker(int pixel);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  Orientation orientation_;
  CLabelsView* view_ = nullptr;
  double origin_ = 0;
  int unit_ = 1;
  int zoom_ = 100;
  int offset_ = 0;
  int scroll_ = 0;
  int marker_ = -1;
  bool dragging_ = false;
};

// The box where the rulers meet; pressing it sets the rulers' origin at the
// point where the mouse is released.
class CRulerCorner : public QWidget {
  Q_OBJECT

 public:
  explicit CRulerCorner(QWidget* parent = nullptr);
  void SetView(CLabelsView* view) { view_ = view; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  CLabelsView* view_ = nullptr;
  bool pressed_ = false;
};

}  // namespace kartello::labelview
