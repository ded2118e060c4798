#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace kartello {
class CLabelsDoc;
}

namespace kartello::labelview {

class CLabelsView;
class CRuler;
class CRulerCorner;

// The inside of a label document's child window: the corner box and the
// two rulers around the view, and a bar with the page indicator, the zoom
// indicator (its menu holds the zoom commands) and the guide switches.
class LabelViewPanel : public QWidget {
  Q_OBJECT

 public:
  explicit LabelViewPanel(CLabelsDoc* doc, QWidget* parent = nullptr);
  CLabelsView* view() const { return view_; }
  CRuler* horizontalRuler() const { return hRuler_; }
  CRuler* verticalRuler() const { return vRuler_; }
  QString zoomIndicatorText() const;
  QString pageIndicatorText() const;
  QToolButton* previousPageButton() const { return previousPage_; }
  QToolButton* nextPageButton() const { return nextPage_; }
  void UpdatePageIndicator();

 private:

  CLabelsDoc* doc_;
  CLabelsView* view_;
  CRuler* hRuler_;
  CRuler* vRuler_;
  CRulerCorner* corner_;
  QLabel* pageIndicator_;
  QToolButton* previousPage_;
  QToolButton* nextPage_;
  QToolButton* zoomIndicator_;
};

}  // namespace kartello::labelview
