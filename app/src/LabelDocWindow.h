#pragma once

#include <QWidget>
#include <memory>

#include "labeldoc/CLabelsDoc.h"

namespace kartello::app {

// The child window of one label document. Until the full label view exists
// it shows the canvas and the label's page at 100 %.
class LabelDocWindow : public QWidget {
  Q_OBJECT

 public:
  LabelDocWindow(std::unique_ptr<CLabelsDoc> doc, const QString& title, QWidget* parent = nullptr);
  CLabelsDoc& document() { return *doc_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::unique_ptr<CLabelsDoc> doc_;
};

}  // namespace kartello::app
