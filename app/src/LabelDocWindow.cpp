/*
 * Builds the child window around one label document, joining the document, its text layout, its
 * barcode content and the view panel that draws them. The constructor wires these together once:
 * the content drawer, the hook for newly created frames, and the text relayout on a preference
 * change. On first show the view state stored under the document's path is applied, and on close
 * it is written back. The destructor takes down the text editor and the panel before the document
 * they refer to.
 */
#include "LabelDocWindow.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <cstdlib>

#include "CLabelsView.h"
#include "LabelViewPanel.h"
#include "PictureCommands.h"
#include "TextEditHost.h"
#include "TextFindCommands.h"
#include "KartelloApp.h"
#include "database/Fields.h"
#include "database/Merge.h"
#include "dbwin/DbEngine.h"
#include "barcodeframes/BarcodeContent.h"
#include "document/DocumentText.h"
#include "labelview/ShapeSampler.h"
#include "labelview/ZovDocPref.h"

namespace kartello::app {

namespace {

// Frames in merge preview show the current record of the active database,
// or the return address when none is open, as printing would merge them.
class ActiveRecordMerge : public MergeSource {
 public:
  int ActiveRecordCount() override { return Merge().ActiveRecordCount(); }
  bool SelectRecord(int position) override { return Merge().SelectRecord(position); }
  std::string MergeFieldValue(int field) override { return Merge().MergeFieldValue(field); }

 private:
  // Built afresh on each call, so the preview follows whichever database is active at that moment.
  // The return-address mode is on exactly when there is none.
  static db::DatabaseMerge Merge() {
    db::DatabaseDocument* database = db::OpenDatabases::Instance().active();
    db::DatabaseMerge merge(KartelloApp::returnAddresses());
    merge.SetActiveDatabase(database ? &database->db() : nullptr);
    merge.SetReturnAddressMode(database == nullptr);
    return merge;
  }
};

}  // namespace

LabelDocWindow::LabelDocWindow(std::unique_ptr<CLabelsDoc> doc, const QString& title, QWidget* parent)
    : QWidget(parent),
      doc_(std::move(doc)),
      text_(std::make_unique<text::DocumentText>(*doc_)),
      barcodes_(std::make_unique<barcodeframes::BarcodeContent>()) {
  setWindowTitle(title);
  setAttribute(Qt::WA_DeleteOnClose);
  // A page of sample shapes, for looking at the drawing (KARTELLO_SHAPE_SAMPLER=1).
  const char* sampler = std::getenv("KARTELLO_SHAPE_SAMPLER");
  // The samples are added before the panel is created, and only to a document whose state is
  // kCreated.
  if (sampler && sampler[0] == '1' && doc_->state() == CLabelsDoc::kCreated)
    labelview::BuildShapeSampler(*doc_);
  panel_ = new labelview::LabelViewPanel(doc_.get(), this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(panel_);
  text_->fieldName = [](int field) { return db::FieldName(field, false, false); };
  barcodes_->fontFace = [this](int id) { return text_->fonts().Resolve(id).face; };
  previewMerge_ = std::make_unique<ActiveRecordMerge>();
  barcodes_->merge.source = previewMerge_.get();
  panel_->view()->SetContentDrawer(barcodeframes::CombinedDrawer(text_->Drawer(), *barcodes_));
  textEdit_ = std::make_unique<TextEditHost>(*doc_, *text_, *panel_->view());
  new TextFindCommands(*this);
  auto* pictures = new PictureCommands(*this);
  // The tool's settings go into the new frame before the picture commands see it.
  panel_->view()->tools().frameCreated = [this, pictures](FrameObject& f) {
    TakeToolSettings(*this, f);
    pictures->FrameCreated(f);
  };
  setFocusProxy(panel_->view());
  connect(panel_->view(), &labelview::CLabelsView::preferencesChanged, this, [this](bool textLayout) {
    if (textLayout) RelayoutText();
  });
}

void LabelDocWindow::RelayoutText() {
  // Every chain from its first frame, on every page, so that the text each
  // frame starts with follows the new settings.
  std::vector<std::uint16_t> chains;
  // A frame with a previous text frame is reached through its chain, so only chain heads are
  // collected. A frame kept solely for undo is left out.
  for (const FrameEntry& e : doc_->frames().entries())
    if (e.kind == kTextFrame && e.previousText == 0 && e.location != kLocationDeletedForUndo) chains.push_back(e.id);
  text::DocumentText::ChainLayout layout;
  for (std::uint16_t id : chains) text_->LayoutChain(id, &layout);
  view()->viewport()->update();
}

LabelDocWindow::~LabelDocWindow() {
  // The panel refers to the document: it goes first, after the editor that uses it.
  textEdit_.reset();
  // Left to Qt, the panel would be deleted in the QWidget destructor, after the members and so
  // after doc_ is gone.
  delete panel_;
  panel_ = nullptr;
}

labelview::CLabelsView* LabelDocWindow::view() const { return panel_->view(); }

QSize LabelDocWindow::sizeHint() const { return {640, 480}; }

void LabelDocWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A widget gets a show event each time it is shown, so without the flag a later one would undo
  // the user's changes to the view.
  if (!stateApplied_) {
    stateApplied_ = true;
    ApplyStoredState();
  }
}

void LabelDocWindow::ApplyStoredState() {
  const std::string& path = doc_->documentPath();
  if (path.empty()) return;
  labelview::DocViewState state;
  if (labelview::LoadDocViewState(labelview::DocPrefFilePath(), path, state) != 0 || state.noRecord) return;
  // The stored rectangle, fitted into the main window's client area.
  auto* child = qobject_cast<QMdiSubWindow*>(parentWidget());
  QWidget* area = child ? child->mdiArea() : nullptr;
  if (child && area && !child->isMaximized()) {
    // The stored right and bottom are exclusive while QRect's are inclusive, hence the 1: stored
    // 10 and 110 give left 10, right 109 and width 100. StoreState adds the 1 back.
    QRect r(QPoint(state.window[0], state.window[1]), QPoint(state.window[2] - 1, state.window[3] - 1));
    const QRect client = area->rect();
    // The size is cut to the client area before the edges are moved, so the moved rectangle fits.
    // In a client 800 wide, a stored 700 to 1100 keeps its width of 400 and ends up at left 400.
    r.setWidth(std::min(r.width(), client.width()));
    r.setHeight(std::min(r.height(), client.height()));
    if (r.right() > client.right()) r.moveRight(client.right());
    if (r.bottom() > client.bottom()) r.moveBottom(client.bottom());
    if (r.left() < 0) r.moveLeft(0);
    if (r.top() < 0) r.moveTop(0);
    if (r.width() > 0 && r.height() > 0) child->setGeometry(r);
  }
  view()->ApplyState(state);
}

void LabelDocWindow::StoreState() {
  const std::string& path = doc_->documentPath();
  // A document without a path has nothing to keep its state under.
  if (path.empty()) return;
  labelview::DocViewState state = view()->CaptureState(path);
  const QRect r = parentWidget() ? parentWidget()->geometry() : geometry();
  state.window[0] = r.left();
  state.window[1] = r.top();
  state.window[2] = r.right() + 1;
  state.window[3] = r.bottom() + 1;
  labelview::StoreDocViewState(labelview::DocPrefFilePath(), state);
}

void LabelDocWindow::closeEvent(QCloseEvent* event) {
  StoreState();
  event->accept();
}

}  // namespace kartello::app
