#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "labeldoc/CLabelsDoc.h"

namespace kartello::labelview {
class LabelViewPanel;
class CLabelsView;
}

namespace kartello::app {

// The child window of one label document: the label view with its rulers,
// corner box, page and zoom indicators.
class LabelDocWindow : public QWidget {
  Q_OBJECT

 public:
  LabelDocWindow(std::unique_ptr<CLabelsDoc> doc, const QString& title, QWidget* parent = nullptr);
  ~LabelDocWindow() override;
  CLabelsDoc& document() { return *doc_; }
  labelview::CLabelsView* view() const;
  labelview::LabelViewPanel* panel() const { return panel_; }

  // The document's file: its stored view state (ZovDocPref) is applied now
  // and written back when the window closes.
  void SetDocumentPath(const std::string& path);

  QSize sizeHint() const override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::unique_ptr<CLabelsDoc> doc_;
  labelview::LabelViewPanel* panel_;
  std::string path_;
};

}  // namespace kartello::app
