#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "BarcodeCommands.h"
#include "labeldoc/CLabelsDoc.h"

namespace kartello::labelview {
class LabelViewPanel;
class CLabelsView;
}

namespace kartello::text {
class DocumentText;
}

namespace kartello::barcodeframes {
class BarcodeContent;
}

namespace kartello {
class MergeSource;
}

namespace kartello::app {

class TextEditHost;

// The child window of one label document: the label view with its rulers,
// corner box, page and zoom indicators.
class LabelDocWindow : public QWidget {
  Q_OBJECT

 public:
  LabelDocWindow(std::unique_ptr<CLabelsDoc> doc, const QString& title, QWidget* parent = nullptr);
  ~LabelDocWindow() override;
  CLabelsDoc& document() { return *doc_; }
  text::DocumentText& text() { return *text_; }
  // The content of barcode, counter, QuickAddress and database-field frames.
  barcodeframes::BarcodeContent& barcodes() { return *barcodes_; }
  // What the Barcode, Counter and QuickAddress tools give new frames.
  BarcodeToolSpecs& barcodeToolSpecs() { return barcodeToolSpecs_; }
  // The text editing of the view (the Text tool's editor).
  TextEditHost& textEditing() { return *textEdit_; }
  labelview::CLabelsView* view() const;
  labelview::LabelViewPanel* panel() const { return panel_; }

  // The view state stored for the document's file (ZovDocPref) is applied
  // when the window is first shown and written back when it closes.
  void ApplyStoredState();
  void StoreState();
  // Lays out every text frame again (a text preference changed).
  void RelayoutText();

  QSize sizeHint() const override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  std::unique_ptr<CLabelsDoc> doc_;
  std::unique_ptr<text::DocumentText> text_;
  std::unique_ptr<barcodeframes::BarcodeContent> barcodes_;
  std::unique_ptr<MergeSource> previewMerge_;  // what frames in merge preview show
  BarcodeToolSpecs barcodeToolSpecs_;
  labelview::LabelViewPanel* panel_;
  std::unique_ptr<TextEditHost> textEdit_;
  bool stateApplied_ = false;
};

}  // namespace kartello::app
