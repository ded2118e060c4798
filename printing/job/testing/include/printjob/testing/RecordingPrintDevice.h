#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/testing/draw/RecordingContext.h"
#include "printing/PrintDevice.h"

namespace kartello::testing {

// A printer that keeps every page's drawing calls, and can be told to
// fail a call. Pages are numbered from 0 in `pages`.
class RecordingPrintDevice : public PrintDevice {
 public:
  PrinterGeometry geometry = DefaultPrinterGeometry();
  std::string documentName;
  std::vector<std::vector<std::string>> pages;  // each finished page's log
  bool begun = false, ended = false, aborted = false;
  // Failures to pretend: BeginDocument's code, and the page whose EndPage
  // fails (0-based, -1 for none) with endPageCode.
  int beginCode = 0;
  int failPage = -1, endPageCode = 7;
  // A PostScript printer: pages take pass-through data (printing mode 3).
  bool postScript = false;

  PrinterGeometry Geometry() const override { return geometry; }
  int BeginDocument(const std::string& name) override {
    if (beginCode) return beginCode;
    documentName = name;
    begun = true;
    return 0;
  }
  draw::DrawContext* BeginPage() override {
    if (!begun || ended || aborted) return nullptr;
    page_ = std::make_unique<RecordingContext>();
    page_->kind = draw::DeviceKind::Printer;
    page_->dpi = geometry.dotsPerInchX;
    page_->postScript = postScript;
    return page_.get();
  }
  int EndPage() override {
    if (!page_) return 1;
    const int index = static_cast<int>(pages.size());
    pages.push_back(std::move(page_->log));
    page_.reset();
    return index == failPage ? endPageCode : 0;
  }
  int EndDocument() override {
    ended = true;
    return 0;
  }
  void Abort() override { aborted = true; }
  bool SupportsPassThrough() const override { return postScript; }

 private:
  std::unique_ptr<RecordingContext> page_;
};

}  // namespace kartello::testing
