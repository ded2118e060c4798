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
  for (int kind = 0; kind < 7; ++kind) {
    QAction* a = menu->addAction(kZoomItems[kind]);
    a->setData(kZoomCommandFirst + kind);
    connect(a, &QAction::triggered, view_, [this, kind] { view_->SetZoomKind(kind); });
  }
  menu->addSeparator();
  QAction* guides = menu->addAction("Show Guides");
  guides->setCheckable(true);
  guides->setChecked(view_->showGuides());
  connect(guides, &QAction::toggled, view_, &CLabelsView::SetShowGuides);
  QAction* nonprinting = menu->addAction("Show Nonprinting Areas");
  nonprinting->setCheckable(true);
  nonprinting->setChecked(view_->showNonprinting());
  connect(nonprinting, &QAction::toggled, view_, &CLabelsView::SetShowNonprinting);
  QAction* snap = menu->addAction("Snap to Guide");
  snap->setCheckable(true);
  snap->setChecked(view_->snapToGuides());
  connect(snap, &QAction::toggled, view_, &CLabelsView::SetSnapToGuides);
  zoomIndicator_->setMenu(menu);
  zoomIndicator_->setText(view_->ZoomIndicator());
  connect(view_, &CLabelsView::zoomChanged, zoomIndicator_, &QToolButton::setText);
  bar->addWidget(pageIndicator_);
  bar->addStretch(1);
  bar->addWidget(zoomIndicator_);

  auto* outer = new QVBoxLayout(this);
  outer->setSpacing(0);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addLayout(grid, 1);
  outer->addLayout(bar);
  UpdatePageIndicator();
}

QString LabelViewPanel::zoomIndicatorText() const { return zoomIndicator_->text(); }
QString LabelViewPanel::pageIndicatorText() const { return pageIndicator_->text(); }

void LabelViewPanel::UpdatePageIndicator() {
  pageIndicator_->setText(QString("Page %1").arg(doc_->CurrentPageNumber()));
}

}  // namespace kartello::labelview
