/*
 * Carries out the barcode, counter, QuickAddress and database field commands on the active label
 * window. Build creates the actions, and Update sets their state each time the menu opens. An
 * accepted dialog ends in one of two places: in the selected frames of the right kind or, when
 * placing or when no frame fits, in the window's tool settings, which TakeToolSettings copies into
 * a new frame. A frame's size depends on its content, so each change to a frame is followed by
 * ResizeBarcodeFrame, and each command that changed frames ends with Redraw.
 */
#include "BarcodeCommands.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>

#include "CLabelsView.h"
#include "KartelloApp.h"
#include "LabelDocWindow.h"
#include "barcodeframes/BarcodeContent.h"
#include "barcodeframes/qt/BarcodeDialogs.h"
#include "database/Fields.h"
#include "engine/Cp1252.h"
#include "labeltools/Tools.h"
#include "platform/qt/draw/QtDraw.h"

namespace kartello::app {

namespace {

using labeltools::kBarcodeTool;
using labeltools::kCounterTool;
using labeltools::kPointerTool;
using labeltools::kQuickAddressTool;

// Returns a separate copy of the list. It is read from the Pointer tool even while another tool is
// active, which is why Update and PlaceField also test the active tool.
std::vector<FrameObject*> Selected(LabelDocWindow& w) { return w.view()->tools().pointer().selection().frames(); }

// Selection order decides, not the order of kinds: the first selected frame of a listed kind is
// returned, or null when there is none.
FrameObject* FirstOfKinds(LabelDocWindow& w, std::initializer_list<int> kinds) {
  for (FrameObject* f : Selected(w))
    for (int k : kinds)
      if (f->kind() == k) return f;
  return nullptr;
}

// Also marks the document modified, so it belongs after a real change and not after a cancelled
// dialog.
void Redraw(LabelDocWindow& w) {
  w.document().SetModified(true);
  w.view()->viewport()->update();
}

}  // namespace

void ResizeBarcodeFrame(LabelDocWindow& w, FrameObject& f) {
  // The context is there just to measure against, so one pixel is enough.
  kartello::qt::QtImageContext measure(1, 1);
  w.barcodes().SizeFrame(f, measure);
}

// The casts are unchecked, so kind() must match the frame's real class. Other kinds, field frames
// among them, take no settings but are still sized.
void TakeToolSettings(LabelDocWindow& w, FrameObject& f) {
  BarcodeToolSpecs& specs = w.barcodeToolSpecs();
  switch (f.kind()) {
    case kBarcodeFrame: static_cast<BarcodeFrame&>(f).SetSpec(specs.barcode); break;
    case kCounterFrame: static_cast<CounterFrame&>(f).SetCounter(specs.counter); break;
    case kQuickAddressFrame:
      static_cast<QuickAddressFrame&>(f).SetAddress(specs.address);
      // The choice to print a barcode is held both in the address and in the frame's asBarcode, so
      // the two are set together.
      f.asBarcode = static_cast<std::uint8_t>(specs.address.printBarcode);
      break;
    default: break;
  }
  ResizeBarcodeFrame(w, f);
}

BarcodeCommands::BarcodeCommands(KartelloApp& app, QObject* parent) : QObject(parent), app_(app) {}

// Each id that Update looks up by name must be entered in actions_ here. The [] operator of the
// map would otherwise insert a null action, and Update would call through it.
void BarcodeCommands::Build(QMenu* menu, const std::function<QAction*(QMenu*, int, const QString&)>& add) {
  // Fits commands that take no argument. The Info commands need placing = false and are therefore
  // connected through lambdas below.
  auto item = [&](int id, const char* text, void (BarcodeCommands::*run)()) {
    QAction* a = add(menu, id, text);
    actions_[id] = a;
    connect(a, &QAction::triggered, this, run);
  };
  item(cmd::kPlaceBarcode, "Place Barcode...", &BarcodeCommands::PlaceBarcode);
  item(cmd::kPlaceCounter, "Place Counter...", &BarcodeCommands::PlaceCounter);
  item(cmd::kPlaceQuickAddress, "Place QuickAddress...", &BarcodeCommands::PlaceQuickAddress);
  QMenu* fields = menu->addMenu("Place Database Field");
  for (int id = cmd::kFieldFirst; id <= cmd::kFieldLast; ++id) {
    // The ids 33144 to 33163 give positions 0 to 19, and FieldAtPosition turns a position into the
    // field whose name is shown. Names are converted from code page 1252 to UTF-8 for Qt.
    const int field = db::FieldAtPosition(id - cmd::kFieldFirst);
    QAction* a = add(fields, id, QString::fromStdString(cp1252::ToUtf8(db::FieldName(field, true, false))));
    actions_[id] = a;
    // id is captured by value, because the loop variable has moved on by the time the item is
    // chosen.
    connect(a, &QAction::triggered, this, [this, id] { PlaceField(id); });
  }
  menu->addSeparator();
  QAction* info = add(menu, cmd::kBarcodeInfo, "Barcode Info...");
  actions_[cmd::kBarcodeInfo] = info;
  connect(info, &QAction::triggered, this, [this] { BarcodeInfo(false); });
  QAction* counter = add(menu, cmd::kCounterInfo, "Counter Info");
  actions_[cmd::kCounterInfo] = counter;
  connect(counter, &QAction::triggered, this, [this] { CounterInfo(false); });
  QAction* address = add(menu, cmd::kQuickAddressInfo, "Quick Address Info...");
  actions_[cmd::kQuickAddressInfo] = address;
  connect(address, &QAction::triggered, this, [this] { QuickAddressInfo(false); });
  item(cmd::kMakeObjectABarcode, "Make Object a Barcode", &BarcodeCommands::MakeObjectABarcode);
  actions_[cmd::kMakeObjectABarcode]->setCheckable(true);
  connect(menu, &QMenu::aboutToShow, this, &BarcodeCommands::Update);
}

// Enables everything when a label window is active, then narrows that down by tool and selection.
// Without a window all items are disabled and nothing else is looked at.
void BarcodeCommands::Update() {
  LabelDocWindow* w = app_.ActiveLabelWindow();
  for (auto& [id, a] : actions_) a->setEnabled(w != nullptr);
  if (!w) return;
  const int tool = w->view()->tools().activeIndex();
  const bool pointer = tool == kPointerTool;
  actions_[cmd::kBarcodeInfo]->setEnabled(pointer && FirstOfKinds(*w, {kBarcodeFrame, kCounterFrame, kFieldFrame}));
  actions_[cmd::kCounterInfo]->setEnabled(pointer && FirstOfKinds(*w, {kCounterFrame}));
  actions_[cmd::kQuickAddressInfo]->setEnabled(pointer && FirstOfKinds(*w, {kQuickAddressFrame}));
  const std::vector<FrameObject*> selected = Selected(*w);
  // Both start as false for an empty selection; the loop would otherwise make no turn and leave
  // them true.
  bool all = !selected.empty(), barcodes = !selected.empty();
  for (FrameObject* f : selected) {
    all = all && barcodeframes::IsBarcodeKind(f->kind());
    barcodes = barcodes && f->asBarcode;
  }
  actions_[cmd::kMakeObjectABarcode]->setEnabled(pointer && all);
  // The check mark needs each selected frame to be drawn as a barcode already, so a mixed
  // selection shows none.
  actions_[cmd::kMakeObjectABarcode]->setChecked(pointer && all && barcodes);
  // Fields are placed by their tool, not typed into text being edited.
  for (int id = cmd::kFieldFirst; id <= cmd::kFieldLast; ++id) actions_[id]->setEnabled(tool != labeltools::kTextTool);
}

void BarcodeCommands::PlaceBarcode() {
  if (LabelDocWindow* w = app_.ActiveLabelWindow()) {
    w->view()->tools().SelectTool(kBarcodeTool);
    BarcodeInfo(true);
  }
}

void BarcodeCommands::PlaceCounter() {
  if (LabelDocWindow* w = app_.ActiveLabelWindow()) {
    w->view()->tools().SelectTool(kCounterTool);
    CounterInfo(true);
  }
}

void BarcodeCommands::PlaceQuickAddress() {
  if (LabelDocWindow* w = app_.ActiveLabelWindow()) {
    w->view()->tools().SelectTool(kQuickAddressTool);
    QuickAddressInfo(true);
  }
}

void BarcodeCommands::FrameDoubleClicked(FrameObject* frame) {
  const Qt::KeyboardModifiers mods = QApplication::keyboardModifiers();
  // With Shift held nothing opens here, whatever the kind of the frame.
  if (!frame || (mods & Qt::ShiftModifier)) return;
  switch (frame->kind()) {
    case kBarcodeFrame:
      // A barcode frame with asBarcode off opens no dialog on a double click.
      if (frame->asBarcode) BarcodeInfo(false);
      break;
    case kCounterFrame:
      if ((mods & Qt::ControlModifier) && frame->asBarcode) BarcodeInfo(false);
      else CounterInfo(false);
      break;
    case kQuickAddressFrame: QuickAddressInfo(false); break;
    default: break;
  }
}

// With placing set the selection is ignored, and the dialog starts from the tool's settings and
// writes back to them. Otherwise the first fitting frame supplies the starting values, and the
// accepted ones go to all selected barcode, counter and field frames.
void BarcodeCommands::BarcodeInfo(bool placing) {
  LabelDocWindow* w = app_.ActiveLabelWindow();
  if (!w) return;
  labeltools::LabelTools& tools = w->view()->tools();
  FrameObject* first = placing ? nullptr : FirstOfKinds(*w, {kBarcodeFrame, kCounterFrame, kFieldFrame});
  // Counter and field frames are cast to BarcodeFrame as well, so both classes must go on deriving
  // from it.
  const BarcodeSpec start = first ? static_cast<BarcodeFrame*>(first)->spec() : w->barcodeToolSpecs().barcode;
  barcodeframes::qt::BarcodeInfoDialog dialog(start, w);
  if (dialog.exec() != QDialog::Accepted) {
    // A cancelled placing must not leave the Barcode tool armed, so the Pointer tool takes over.
    // Any other active tool stays as it is.
    if (tools.activeIndex() == kBarcodeTool) tools.SelectTool(kPointerTool);
    return;
  }
  if (!first) {
    w->barcodeToolSpecs().barcode = dialog.spec();
    // PlaceBarcode has picked this tool already, but a call without placing that found no fitting
    // frame has not.
    tools.SelectTool(kBarcodeTool);
    return;
  }
  for (FrameObject* f : Selected(*w)) {
    if (f->kind() != kBarcodeFrame && f->kind() != kCounterFrame && f->kind() != kFieldFrame) continue;
    auto* frame = static_cast<BarcodeFrame*>(f);
    BarcodeSpec spec = dialog.spec();
    // A counter's and a field's data come from their own text.
    if (f->kind() != kBarcodeFrame) spec.data = frame->spec().data;
    frame->SetSpec(spec);
    ResizeBarcodeFrame(*w, *f);
  }
  Redraw(*w);
}

// Takes the same course as BarcodeInfo, but only counter frames supply the starting values or
// receive the result.
void BarcodeCommands::CounterInfo(bool placing) {
  LabelDocWindow* w = app_.ActiveLabelWindow();
  if (!w) return;
  labeltools::LabelTools& tools = w->view()->tools();
  FrameObject* first = placing ? nullptr : FirstOfKinds(*w, {kCounterFrame});
  const CounterSpec start = first ? static_cast<CounterFrame*>(first)->counter() : w->barcodeToolSpecs().counter;
  barcodeframes::qt::CounterSpecDialog dialog(start, w);
  if (dialog.exec() != QDialog::Accepted) {
    if (tools.activeIndex() == kCounterTool) tools.SelectTool(kPointerTool);
    return;
  }
  if (!first) {
    w->barcodeToolSpecs().counter = dialog.spec();
    tools.SelectTool(kCounterTool);
    return;
  }
  for (FrameObject* f : Selected(*w)) {
    if (f->kind() != kCounterFrame) continue;
    static_cast<CounterFrame*>(f)->SetCounter(dialog.spec());
    ResizeBarcodeFrame(*w, *f);
  }
  Redraw(*w);
}

// Takes the same course as BarcodeInfo for QuickAddress frames, with a preview function handed to
// the dialog.
void BarcodeCommands::QuickAddressInfo(bool placing) {
  LabelDocWindow* w = app_.ActiveLabelWindow();
  if (!w) return;
  labeltools::LabelTools& tools = w->view()->tools();
  FrameObject* first = placing ? nullptr : FirstOfKinds(*w, {kQuickAddressFrame});
  QuickAddressSpec start = w->barcodeToolSpecs().address;
  if (first) {
    start = static_cast<QuickAddressFrame*>(first)->address();
    // The frame's flag overrides the stored address, because MakeObjectABarcode changes the flag
    // alone and the two can differ.
    start.printBarcode = first->asBarcode;
  }
  // The preview draws a block with the dialog's settings at design time.
  auto preview = [w](const QuickAddressSpec& spec) {
    // The preview works on a temporary frame, so the selected frames stay untouched until the
    // dialog is accepted.
    QuickAddressFrame frame;
    frame.SetAddress(spec);
    frame.asBarcode = static_cast<std::uint8_t>(spec.printBarcode);
    frame.fontSize = 10;
    barcodeframes::BarcodeContent content;
    kartello::qt::QtImageContext measure(1, 1);
    const draw::Point size = content.FrameSize(frame, measure);
    // Just the image is limited; the box drawn below keeps the measured size. A block of 900 by
    // 200 gets an image of 600 by 200 and loses its right part, and a side of 0 becomes 1 so that
    // there is an image to draw on.
    kartello::qt::QtImageContext dc(std::clamp(size.x, 1, 600), std::clamp(size.y, 1, 400));
    dc.SetScale({1, 1});
    content.Draw(frame, dc, render::ShapeBox{0, 0, size.x, size.y, 0.0}, render::ColorTable());
    // The copy does not depend on dc, which is destroyed when the lambda returns.
    return dc.image().copy();
  };
  barcodeframes::qt::QuickAddressDialog dialog(start, preview, w);
  if (dialog.exec() != QDialog::Accepted) {
    if (tools.activeIndex() == kQuickAddressTool) tools.SelectTool(kPointerTool);
    return;
  }
  if (!first) {
    w->barcodeToolSpecs().address = dialog.spec();
    tools.SelectTool(kQuickAddressTool);
    return;
  }
  for (FrameObject* f : Selected(*w)) {
    if (f->kind() != kQuickAddressFrame) continue;
    static_cast<QuickAddressFrame*>(f)->SetAddress(dialog.spec());
    f->asBarcode = static_cast<std::uint8_t>(dialog.spec().printBarcode);
    ResizeBarcodeFrame(*w, *f);
  }
  Redraw(*w);
}

// Flips each barcode-like frame on its own, so a selection with one frame on and one off comes out
// as off and on. Frames of other kinds are passed over.
void BarcodeCommands::MakeObjectABarcode() {
  LabelDocWindow* w = app_.ActiveLabelWindow();
  if (!w) return;
  for (FrameObject* f : Selected(*w)) {
    if (!barcodeframes::IsBarcodeKind(f->kind())) continue;
    f->asBarcode = f->asBarcode ? 0 : 1;
    f->MarkModified();
    ResizeBarcodeFrame(*w, *f);
  }
  Redraw(*w);
}

void BarcodeCommands::PlaceField(int id) {
  LabelDocWindow* w = app_.ActiveLabelWindow();
  if (!w) return;
  labeltools::LabelTools& tools = w->view()->tools();
  const std::vector<FrameObject*> selected = Selected(*w);
  const bool allFields = !selected.empty() && std::all_of(selected.begin(), selected.end(), [](FrameObject* f) {
    return f->kind() == kFieldFrame;
  });
  // Only the Pointer tool, Shift and a selection made up entirely of field frames lead to a change
  // of field. In all other cases the id goes to the tools as a command.
  if (tools.activeIndex() == kPointerTool && allFields && (QApplication::keyboardModifiers() & Qt::ShiftModifier)) {
    // Shift changes the field of the selected field frames; they keep their place.
    for (FrameObject* f : selected) {
      // The frame stores the position in the menu, not the result of FieldAtPosition: id 33146
      // gives 2.
      f->recordField = static_cast<std::int16_t>(id - cmd::kFieldFirst);
      f->MarkModified();
      ResizeBarcodeFrame(*w, *f);
    }
    Redraw(*w);
  } else {
    tools.Command(id);
  }
  // Gives the keyboard back to the view once the command is done.
  w->view()->setFocus();
}

}  // namespace kartello::app
