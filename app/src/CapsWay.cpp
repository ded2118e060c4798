/*
 * Draws a sample line with its two caps and lets the user choose the cap of either end from a menu
 * of pictures. A mouse press picks the end by the half it falls in, and the choice goes through
 * Choose, which stores it, marks that end as touched, redraws the sample and emits changed. The
 * touched flags tell a chosen cap from one that was merely passed in.
 */
#include "CapsWay.h"

#include <QMenu>
#include <QMouseEvent>
#include <QProxyStyle>

#include "FrameSamples.h"
#include "render/LineShape.h"

namespace kartello::app {

namespace {

// Codes above the last shape draw no cap.
int Known(int cap) { return cap >= 0 && cap < render::kCapCount ? cap : 0; }

// The cap pictures are wider than menu icons usually are.
class WideMenuIcons : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    return metric == PM_SmallIconSize ? 48 : QProxyStyle::pixelMetric(metric, option, widget);
  }
};

}  // namespace

// Any negative cap is kept as -1, while a code past the last shape becomes 0.
CapsWay::CapsWay(int firstCap, int secondCap, QWidget* parent)
    : QLabel(parent), first_(firstCap < 0 ? -1 : Known(firstCap)), second_(secondCap < 0 ? -1 : Known(secondCap)) {
  setObjectName("Caps && Way");
  setFrameShape(QFrame::Box);
  setToolTip("Click an end of the line to choose its cap");
  Redraw();
}

void CapsWay::Choose(bool first, int cap) {
  (first ? first_ : second_) = Known(cap);
  (first ? firstTouched_ : secondTouched_) = true;
  Redraw();
  emit changed();
}

void CapsWay::mousePressEvent(QMouseEvent* event) {
  const bool first = event->position().x() < width() / 2.0;
  QMenu menu(this);
  for (int c = 0; c < render::kCapCount; ++c) {
    QAction* a = menu.addAction(CapIcon(c, first), QString());
    a->setCheckable(true);
    // An end whose caps differ holds -1, so no entry is checked for it.
    a->setChecked(c == cap(first));
    a->setData(c);
  }
  auto* style = new WideMenuIcons;
  // QWidget::setStyle does not take ownership, so the menu is made the parent and deletes the
  // style with itself.
  style->setParent(&menu);
  menu.setStyle(style);
  // exec returns null when the menu is dismissed; the end then keeps its cap and stays untouched.
  if (QAction* chosen = menu.exec(event->globalPosition().toPoint())) Choose(first, chosen->data().toInt());
}

void CapsWay::Redraw() {
  labeltools::FieldValues v = labeltools::Summarize({}).values;
  v[labeltools::kLineColor] = v[labeltools::kFillColor] = 15;
  v[labeltools::kLineShade] = v[labeltools::kFillShade] = 100;
  v[labeltools::kLineWidth] = 4;
  v[labeltools::kLineStyle] = 1;
  // The sample has no way to show differing caps, so -1 is drawn as cap 0. The stored value stays
  // -1.
  v[labeltools::kFirstCap] = first_ < 0 ? 0 : first_;
  v[labeltools::kSecondCap] = second_ < 0 ? 0 : second_;
  setPixmap(DrawFrameSample(kLineFrame, v, render::ColorTable(), QSize(160, 28)));
}

}  // namespace kartello::app
