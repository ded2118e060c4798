/*
 * Renders a scaled picture of a label sheet, or of a single label, and lets the user step through
 * them. PreviewStepper holds the position; the buttons and the checkbox change it and then call
 * ShowState(), which copies it into the widgets and requests a repaint. The repaint reaches
 * Render(), which reads the stepper again and draws through LabelDrawer, the document and the
 * merge source. Nothing is printed here: the Print button sets a flag and closes the dialog.
 */
#include "print/PrintPreviewDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "engine/Messages.h"
#include "labeldoc/CLabelsDoc.h"
#include "platform/qt/draw/QtDraw.h"
#include "printjob/PrintJob.h"

namespace kartello::app {

namespace {

// The preview area: paints what the dialog renders for its size.
class PreviewArea : public QWidget {
 public:
  // The callback runs on each paint event with the current size, so a resize needs no extra
  // handling.
  explicit PreviewArea(std::function<QImage(QSize)> render) : render_(std::move(render)) {
    setMinimumSize(360, 420);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, render_(size()));
  }

 private:
  std::function<QImage(QSize)> render_;
};

// Points per pixel that fit `width` x `height` points into the area less a
// 15-pixel border all round.
double FitScale(double width, double height, QSize area) {
  // The larger ratio wins, so both directions fit. For 612 x 792 points in a 436 x 426 area the
  // ratios are about 1.51 and 2, which gives 2 points per pixel and a 306 x 396 picture. The inner
  // max keeps the divisor positive in areas of 30 pixels or less.
  return std::max(width / std::max(area.width() - 30, 1), height / std::max(area.height() - 30, 1));
}

draw::Scale DeviceScale(double pointsPerPixel) {
  // Expresses the scale as a ratio of integers in thousandths: 2 points per pixel becomes {1000,
  // 2000}. The second number is kept at 1 or more.
  return {1000, std::max(1, static_cast<int>(std::lround(pointsPerPixel * 1000)))};
}

}  // namespace

// The document is held by reference and merge as a plain pointer, so both must outlive the dialog.
// The stepper gets the sheet capacity as across times down, for example 3 x 10 = 30 labels.
PrintPreviewDialog::PrintPreviewDialog(CLabelsDoc& doc, MergeSource* merge, MergeValues values, bool hasDatabase,
                                       int records, const PrinterGeometry& paper, QWidget* parent)
    : QDialog(parent),
      doc_(doc),
      merge_(merge),
      values_(values),
      paper_(paper),
      stepper_(doc.PageCount(), doc.labelType().across * doc.labelType().down, hasDatabase, records) {
  setWindowTitle("Print Preview");
  area_ = new PreviewArea([this](QSize size) { return Render(size); });

  auto* print = new QPushButton("Print");
  auto* close = new QPushButton("Close");
  next_ = new QPushButton("Next");
  previous_ = new QPushButton("Previous");
  oneLabel_ = new QCheckBox;
  oneLabelText_ = new QLabel;
  range_ = new QGroupBox;
  rangeFirstCaption_ = new QLabel;
  rangeSecondCaption_ = new QLabel;
  rangeFirst_ = new QLabel;
  rangeSecond_ = new QLabel;
  auto* rangeForm = new QFormLayout(range_);
  rangeForm->addRow(rangeFirstCaption_, rangeFirst_);
  rangeForm->addRow(rangeSecondCaption_, rangeSecond_);
  pages_ = new QGroupBox("Label Pages");
  pageNumber_ = new QLabel;
  pageCount_ = new QLabel;
  auto* pagesForm = new QFormLayout(pages_);
  pagesForm->addRow("N#:", pageNumber_);
  pagesForm->addRow("Of:", pageCount_);

  auto* side = new QVBoxLayout;
  side->addWidget(print);
  side->addWidget(close);
  side->addSpacing(12);
  side->addWidget(next_);
  side->addWidget(previous_);
  auto* view = new QHBoxLayout;
  view->addWidget(oneLabel_);
  view->addWidget(oneLabelText_);
  side->addLayout(view);
  side->addWidget(range_);
  side->addWidget(pages_);
  side->addStretch(1);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(area_, 1);
  layout->addLayout(side);

  connect(print, &QPushButton::clicked, this, [this] {
    // Set before accept(), so printRequested() already answers correctly when exec() returns.
    print_ = true;
    accept();
  });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(next_, &QPushButton::clicked, this, [this] { Step(true); });
  connect(previous_, &QPushButton::clicked, this, [this] { Step(false); });
  connect(oneLabel_, &QCheckBox::toggled, this, [this](bool on) {
    stepper_.SetOneLabelView(on);
    ShowState();
  });
  // Must come last, since it writes to the widgets created above.
  ShowState();
}

PrintPreviewDialog::~PrintPreviewDialog() = default;

void PrintPreviewDialog::Step(bool forward) {
  if (!(forward ? stepper_.Next() : stepper_.Previous())) Beep(0);
  ShowState();
}

void PrintPreviewDialog::ShowState() {
  const bool one = stepper_.oneLabelView();
  // The caption names the view the checkbox would switch to, not the one on display.
  oneLabelText_->setText(one ? "View All Labels" : "View One Label");
  range_->setTitle(one ? "Labels" : "Records");
  rangeFirstCaption_->setText(one ? "N#:" : "From:");
  rangeSecondCaption_->setText(one ? "Of:" : "To:");
  range_->setVisible(stepper_.RangeShown());
  rangeFirst_->setNum(stepper_.RangeFirst());
  rangeSecond_->setNum(stepper_.RangeSecond());
  pages_->setVisible(stepper_.PagesShown());
  pageNumber_->setNum(stepper_.designPage());
  pageCount_->setNum(stepper_.pageCount());
  next_->setEnabled(stepper_.CanNext());
  previous_->setEnabled(stepper_.CanPrevious());
  // Only schedules a paint, so the picture is rendered later from the stepper's state at that
  // time.
  area_->update();
}

QImage PrintPreviewDialog::Render(QSize size) {
  QImage out(size, QImage::Format_RGB32);
  // A new QImage has undefined pixels, so the whole background is filled before anything is drawn.
  out.fill(palette().window().color());
  QPainter p(&out);
  // A drawer per picture: counters start from their design state each time
  // and the document is back at its page afterwards.
  LabelDrawer drawer(doc_, merge_, values_, zipDigitsOnly_);
  const LabelType& type = doc_.labelType();
  // The stepper counts design pages from 1, the document from its first page number: with a first
  // page of 5, stepper page 2 is page 6.
  const int designPage = doc_.FirstPageNumber() + stepper_.designPage() - 1;
  if (stepper_.oneLabelView()) {
    const double width = doc_.layout().pageWidth, height = doc_.layout().pageHeight;
    const double fit = FitScale(width, height, size);
    const double s = fit <= 1 ? 1 : fit;  // a label that fits is shown at 1:1
    // At least one pixel each way, so the image context is never created empty.
    const int w = std::max(1, static_cast<int>(width / s)), h = std::max(1, static_cast<int>(height / s));
    qt::QtImageContext label(w, h);
    drawer.DrawLabel(label, DeviceScale(s), {0, 0}, designPage, stepper_.NumberOfLabel(stepper_.label()));
    const QPoint at((size.width() - w) / 2, (size.height() - h) / 2);
    p.drawImage(at, label.image());
    p.setPen(Qt::black);
    // The frame lies just outside the picture. A 306-pixel-wide image at x 65 covers 65 to 370,
    // and the frame's vertical lines fall on 64 and 371.
    p.drawRect(QRect(at, QSize(w, h)).adjusted(-1, -1, 0, 0));
    return out;
  }
  const double s = FitScale(paper_.paperWidth, paper_.paperHeight, size);
  const int w = std::max(1, static_cast<int>(paper_.paperWidth / s)), h = std::max(1, static_cast<int>(paper_.paperHeight / s));
  qt::QtImageContext sheet(w, h);
  // Describes the one sheet on view: its design page, how many labels it holds and the number of
  // its first record.
  PlannedSheet planned;
  planned.designPage = designPage;
  planned.count = stepper_.LabelsOnSheet();
  planned.firstNumber = stepper_.firstRecord();
  drawer.DrawSheet(sheet, DeviceScale(s), {0, 0}, planned);
  const QPoint at((size.width() - w) / 2, (size.height() - h) / 2);
  // The sheet picture goes down first, so that the outlines drawn next stay visible on top of it.
  p.drawImage(at, sheet.image());
  // The labels' outlines, as on the stock.
  p.setPen(QColor(192, 192, 192));
  for (int r = 0; r < type.down; ++r)
    for (int c = 0; c < type.across; ++c) {
      // The rectangle is in points from the sheet's corner. Dividing by s gives pixels: a left
      // edge of 200 points at scale 2, with the sheet at x 65, is drawn at 165.
      const PointRect l = LabelRectPoints(type, c, r);
      p.drawRect(QRectF(at.x() + l.left / s, at.y() + l.top / s, l.width / s, l.height / s));
    }
  p.setPen(Qt::black);
  p.drawRect(QRect(at, QSize(w, h)).adjusted(-1, -1, 0, 0));
  // Two strips, each 2 pixels thick and shifted by 2 pixels, form a drop shadow along the right
  // and bottom edges.
  p.fillRect(QRect(at.x() + w, at.y() + 2, 2, h), Qt::black);
  p.fillRect(QRect(at.x() + 2, at.y() + h, w, 2), Qt::black);
  return out;
}

}  // namespace kartello::app
