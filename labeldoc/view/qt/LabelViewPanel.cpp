/*
 * Wires the view, the rulers, the page arrows and the zoom menu together once, in the constructor,
 * and from then on reacts to signals. Clicks and menu choices go to the view as commands or zoom
 * kinds, and the view's zoomChanged and pageChanged signals bring the two indicators up to date.
 * Page numbers are read from the document at each refresh and not kept here.
 */
#include "LabelViewPanel.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include "CLabelsView.h"
#include "CRuler.h"
#include "labeldoc/CLabelsDoc.h"

namespace kartello::labelview {

LabelViewPanel::LabelViewPanel(CLabelsDoc* doc, QWidget* parent) : QWidget(parent), doc_(doc) {
  view_ = new CLabelsView(doc, this);
  hRuler_ = new CRuler(CRuler::kHorizontal, this);
  vRuler_ = new CRuler(CRuler::kVertical, this);
  corner_ = new CRulerCorner(this);
  hRuler_->SetView(view_);
  vRuler_->SetView(view_);
  corner_->SetView(view_);
  // The link runs both ways: the rulers and the corner got the view above, and here the view gets
  // the rulers, so all of them must exist by now.
  view_->SetRulers(hRuler_, vRuler_);

  auto* grid = new QGridLayout;
  grid->setSpacing(0);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(corner_, 0, 0);
  grid->addWidget(hRuler_, 0, 1);
  grid->addWidget(vRuler_, 1, 0);
  grid->addWidget(view_, 1, 1);

  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(2, 0, 2, 0);
  pageIndicator_ = new QLabel(this);
  zoomIndicator_ = new QToolButton(this);
  zoomIndicator_->setPopupMode(QToolButton::InstantPopup);
  zoomIndicator_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  zoomIndicator_->setMinimumWidth(56);
  auto* menu = new QMenu(zoomIndicator_);
  static const char* const kZoomItems[] = {"Fit in Window", "Zoom to 25%", "Zoom to 50%", "Zoom to 75%",
                                           "Zoom to Actual Size 100%", "Zoom to 200%", "Other..."};
  // The index is at once the place in kZoomItems, the offset from kZoomCommandFirst and the
  // argument of SetZoomKind, so the order of the texts matters: "Zoom to 50%" is 2 in all three.
  for (int kind = 0; kind < 7; ++kind) {
    QAction* a = menu->addAction(kZoomItems[kind]);
    a->setData(kZoomCommandFirst + kind);
    connect(a, &QAction::triggered, view_, [this, kind] { view_->SetZoomKind(kind); });
  }
  menu->addSeparator();
  // The display switches run through the view's commands, so the menu bar
  // and this menu show the same check marks.
  for (auto [id, text] : {std::pair{labeltools::cmd::kShowGuides, "Show Guides"},
                          {labeltools::cmd::kShowNonprinting, "Show Nonprinting Areas"},
                          {labeltools::cmd::kSnapToGuides, "Snap to Guide"}}) {
    QAction* a = menu->addAction(text);
    a->setCheckable(true);
    a->setData(id);
    connect(a, &QAction::triggered, view_, [this, id = id] { view_->RunCommand(id); });
  }
  // Qt flips a checkable action by itself when it is clicked, and the state can also change
  // elsewhere, so the marks are read again from the view's commands before the menu opens. The
  // zoom items are not checkable and are passed over.
  connect(menu, &QMenu::aboutToShow, menu, [this, menu] {
    for (QAction* a : menu->actions())
      if (a->isCheckable()) a->setChecked(view_->commands().State(a->data().toInt()).checked);
  });
  zoomIndicator_->setMenu(menu);
  // The signal connected next reports later changes, so the first text has to be fetched here.
  zoomIndicator_->setText(view_->ZoomIndicator());
  connect(view_, &CLabelsView::zoomChanged, zoomIndicator_, &QToolButton::setText);
  previousPage_ = new QToolButton(this);
  previousPage_->setArrowType(Qt::LeftArrow);
  previousPage_->setToolTip("Previous Page");
  nextPage_ = new QToolButton(this);
  nextPage_->setArrowType(Qt::RightArrow);
  nextPage_->setToolTip("Next Page");
  connect(previousPage_, &QToolButton::clicked, view_, [this] { view_->RunCommand(labeltools::cmd::kPreviousPage); });
  connect(nextPage_, &QToolButton::clicked, view_, [this] { view_->RunCommand(labeltools::cmd::kNextPage); });
  connect(view_, &CLabelsView::pageChanged, this, &LabelViewPanel::UpdatePageIndicator);
  bar->addWidget(previousPage_);
  bar->addWidget(pageIndicator_);
  bar->addWidget(nextPage_);
  bar->addStretch(1);
  bar->addWidget(zoomIndicator_);

  auto* outer = new QVBoxLayout(this);
  outer->setSpacing(0);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addLayout(grid, 1);
  outer->addLayout(bar);
  // Fills in the first page text and arrow states; it uses the label and both buttons, so it must
  // follow their creation.
  UpdatePageIndicator();
}

QString LabelViewPanel::zoomIndicatorText() const { return zoomIndicator_->text(); }
QString LabelViewPanel::pageIndicatorText() const { return pageIndicator_->text(); }

// The arrows are switched off at the ends of the document's page range: with pages 1 to 3 and page
// 1 current, the left arrow is disabled and the right one enabled.
void LabelViewPanel::UpdatePageIndicator() {
  pageIndicator_->setText(QString::asprintf("pg. %i of %i", doc_->CurrentPageNumber(), doc_->PageCount()));
  previousPage_->setEnabled(doc_->CurrentPageNumber() > doc_->FirstPageNumber());
  nextPage_->setEnabled(doc_->CurrentPageNumber() < doc_->LastPageNumber());
}

}  // namespace kartello::labelview
