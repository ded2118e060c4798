/*
 * Draws the tools' icons in code. ToolIcon prepares a transparent 24 by 24 pixmap and a thin black
 * pen, and DrawTool adds the shape for the index; an index without a case leaves the icon blank.
 */
#include "ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kartello::app {

namespace {

constexpr int kSize = 24;

void DrawLetter(QPainter& p, const QRectF& box) {
  QFont font = p.font();
  // The letter takes 80 percent of the box, cut to whole pixels: 16 for a box of 20, 11 for one of
  // 14.
  font.setPixelSize(static_cast<int>(box.height() * 0.8));
  font.setBold(true);
  p.setFont(font);
  p.drawText(box, Qt::AlignCenter, QStringLiteral("A"));
}

void DrawTool(QPainter& p, int tool) {
  switch (tool) {
    case 0: {  // Pointer: an arrow
      const QPointF arrow[] = {{7, 3}, {7, 19}, {11, 15}, {14, 21}, {16.5, 20}, {13.5, 14}, {19, 14}};
      p.setBrush(Qt::black);
      p.drawPolygon(arrow, 7);
      break;
    }
    case 1:  // Text
      DrawLetter(p, {2, 2, 20, 20});
      break;
    case 2:  // Frame Text: a letter in a box
      p.drawRect(QRectF(3.5, 3.5, 17, 17));
      DrawLetter(p, {5, 5, 14, 14});
      break;
    case 3: {  // Hand: four fingers, a thumb and the palm
      p.setBrush(Qt::white);
      // The fingers start at x 6.5, 10, 13.5 and 17, the outer two 2 pixels lower.
      for (int i = 0; i < 4; ++i) p.drawRoundedRect(QRectF(6.5 + i * 3.5, 3.5 + (i == 0 || i == 3 ? 2 : 0), 3, 11), 1.5, 1.5);
      p.drawRoundedRect(QRectF(2.5, 11.5, 7, 3), 1.5, 1.5);
      // Drawn last, so that its white fill hides the lower ends of the fingers and the inner end
      // of the thumb.
      p.drawRoundedRect(QRectF(6.5, 11.5, 13, 9), 3, 3);
      break;
    }
    case 4:  // Rectangle
      p.drawRect(QRectF(3.5, 6.5, 17, 11));
      break;
    case 5:  // Rounded Rectangle
      p.drawRoundedRect(QRectF(3.5, 6.5, 17, 11), 4, 4);
      break;
    case 6:  // Ellipse
      p.drawEllipse(QRectF(3.5, 6.5, 17, 11));
      break;
    case 7:  // Line
      p.drawLine(QPointF(4, 20), QPointF(20, 4));
      break;
    case 8: {  // Curve: a quarter ellipse
      QPainterPath arc(QPointF(4, 20));
      arc.cubicTo(QPointF(4, 10), QPointF(10, 4), QPointF(20, 4));
      p.drawPath(arc);
      break;
    }
    case 9: {  // Rotate: a turning arrow
      // Angles are in sixteenths of a degree, counter-clockwise from three o'clock. The arc runs
      // from the top round to the right, leaving the upper right quarter open, and the head sits
      // at its top end.
      p.drawArc(QRectF(4.5, 4.5, 15, 15), 90 * 16, 270 * 16);
      const QPointF head[] = {{12, 1.5}, {16, 4.5}, {12, 7.5}};
      p.setBrush(Qt::black);
      p.drawPolygon(head, 3);
      break;
    }
    case 10:  // Zoom: a magnifying glass
      p.drawEllipse(QRectF(3.5, 3.5, 11, 11));
      p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(13.5, 13.5), QPointF(20, 20));
      break;
    case 11: {  // Preview: an eye
      QPainterPath eye(QPointF(2, 12));
      // The curve goes only halfway to its control point, so the lids peak at y 7 and 17, not 2
      // and 22.
      eye.quadTo(QPointF(12, 2), QPointF(22, 12));
      eye.quadTo(QPointF(12, 22), QPointF(2, 12));
      p.drawPath(eye);
      p.setBrush(Qt::black);
      p.drawEllipse(QPointF(12, 12), 3, 3);
      break;
    }
    default:
      break;
  }
}

}  // namespace

QIcon ToolIcon(int toolIndex) {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1.5));
  DrawTool(p, toolIndex);
  // Painting must end before the pixmap is copied into the icon.
  p.end();
  return QIcon(pixmap);
}

}  // namespace kartello::app
