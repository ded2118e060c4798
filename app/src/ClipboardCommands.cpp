/*
 * Fills a label window's command table with the editing commands, most of them paired with a
 * function that says whether they are enabled. While text is being edited they act on the editor,
 * otherwise on the frames of the Pointer tool. Copying writes to the clipboard window's store
 * first, and the token it yields then goes onto the system clipboard with plain text or a picture.
 * Pasting asks ChoosePaste which of the available sources to use and has one branch for each.
 */
#include "ClipboardCommands.h"

#include <QCursor>
#include <QImage>
#include <algorithm>

#include "CLabelsView.h"
#include "ClipboardWindow.h"
#include "LabelDocWindow.h"
#include "PictureImport.h"
#include "TextEditHost.h"
#include "barcodeframes/BarcodeContent.h"
#include "clipboard/FrameClipboard.h"
#include "clipboard/TextClipboard.h"
#include "document/DocumentText.h"
#include "engine/Messages.h"
#include "labeltools/Arrange.h"
#include "labeltools/Tools.h"
#include "platform/qt/draw/QtDraw.h"
#include "render/FrameDraw.h"

namespace kartello::app {

namespace {

namespace lcmd = labeltools::cmd;
using labeltools::CommandState;

constexpr int kLargestPictureSide = 4000;  // pixels

// Where pasted frames go: the mouse when it is over the view, else the
// visible area's top-left corner (canvas points).
draw::Point PastePoint(labelview::CLabelsView& view, bool atMouse) {
  // The cursor position is global, so it is mapped to the viewport before it is compared with the
  // viewport's own rectangle.
  const QPoint mouse = view.viewport()->mapFromGlobal(QCursor::pos());
  if (atMouse && view.viewport()->rect().contains(mouse)) return view.ViewportToCanvas(mouse);
  return view.ViewportToCanvas(QPoint(0, 0));
}

}  // namespace

// Draws the selected frames into an image just large enough for their bounds. An empty selection
// or an image that could not be made gives a null picture, which PutFrames leaves out while still
// offering the frames.
QImage PictureOfSelection(LabelDocWindow& window) {
  labeltools::Selection& s = window.view()->tools().pointer().selection();
  if (s.frames().empty()) return {};
  const Rect r = s.Bounds();
  const int side = std::max({r.right - r.left, r.bottom - r.top, 1});
  // The longer side is brought down to the limit and the other follows: 8000 by 2000 is scaled by
  // 4000/8000 to 4000 by 1000. Up to the limit the scale stays 1.
  const draw::Scale scale = side > kLargestPictureSide ? draw::Scale{kLargestPictureSide, side} : draw::Scale{1, 1};
  qt::QtImageContext image(std::max(1, scale.ToDevice(r.right - r.left)), std::max(1, scale.ToDevice(r.bottom - r.top)));
  if (image.image().isNull()) return {};
  image.Save();
  // Moves the top-left corner of the bounds to pixel 0, 0. The origin is in device units, so with
  // left = 300 at half scale it is -150.
  image.SetOrigin({-scale.ToDevice(r.left), -scale.ToDevice(r.top)});
  image.SetScale(scale);
  render::DrawOptions o;
  o.scale = scale;
  o.selection = false;
  // One drawer serves both text and barcode content, so that both kinds of frame show what they
  // hold.
  o.content = barcodeframes::CombinedDrawer(window.text().Drawer(), window.barcodes());
  for (FrameObject* f : s.frames())
    if (render::ShouldDraw(*f, o)) render::DrawFrame(*f, image, window.document().colors(), o);
  image.Restore();
  return image.image().copy();
}

void AddClipboardCommands(LabelDocWindow& window, ClipboardWindow& clipboard) {
  // The commands run long after this function has returned, so they capture these pointers by
  // value. What they point to must live as long as the commands can be called.
  LabelDocWindow* w = &window;
  ClipboardWindow* clip = &clipboard;
  labelview::CLabelsView* view = window.view();
  labeltools::LabelTools* tools = &view->tools();
  TextEditHost* edit = &window.textEditing();
  labeltools::CommandTable& t = view->commands();

  auto pointer = [tools] { return tools->activeIndex() == labeltools::kPointerTool; };
  auto selection = [tools]() -> labeltools::Selection& {
    labeltools::Selection& s = tools->pointer().selection();
    s.Prune();
    return s;
  };
  // The active tool decides: the Text tool with a selection, the Pointer tool with selected frames.
  auto canCopy = [edit, pointer, selection] {
    if (edit->active()) return CommandState{edit->editor().HasSelection(), false};
    return CommandState{pointer() && !selection().empty(), false};
  };
  // The system clipboard is changed only after the store has accepted the copy, so a failed copy
  // leaves its previous content in place. CopyText reports success as 0 and CopyFrames as true,
  // hence the opposite tests.
  auto copy = [w, clip, edit, pointer, selection] {
    clipboard::Token token{};
    if (edit->active()) {
      std::string plain;
      if (clipboard::CopyText(clip->store(), edit->editor(), w->text(), &plain, &token) == 0) clip->PutText(token, plain);
    } else if (pointer()) {
      const QImage picture = PictureOfSelection(*w);
      if (clipboard::CopyFrames(clip->store(), selection(), w->text(), &token)) clip->PutFrames(token, picture);
    }
  };
  t.Add(lcmd::kCopy, copy, canCopy);
  t.Add(lcmd::kCut, [copy, edit, tools] {
    // Copying has to come first, since the removal takes away what is selected.
    copy();
    if (edit->active()) edit->editor().CutSelection();
    else labeltools::DeleteSelected(*tools);
  }, canCopy);
  // Does the removal of Cut without calling copy first, so nothing new is put on the clipboard
  // here.
  t.Add(lcmd::kClear, [edit, tools] {
    if (edit->active()) edit->editor().CutSelection();
    else labeltools::DeleteSelected(*tools);
  }, canCopy);

  // Gives None when neither text editing nor the Pointer tool is active, which disables Paste for
  // the other tools. Paste calls it again when it runs, because the clipboard may have changed
  // since its state was last asked for.
  auto source = [clip, edit, pointer] {
    if (!edit->active() && !pointer()) return clipboard::PasteSource::None;
    return clipboard::ChoosePaste(clip->Offer(), clip->store(), edit->active());
  };
  t.Add(lcmd::kPaste, [w, clip, edit, view, tools, source] {
    switch (source()) {
      case clipboard::PasteSource::StoredText:
        clipboard::PasteStoredText(clip->store(), edit->editor(), w->text());
        break;
      case clipboard::PasteSource::PlainText:
        if (edit->active()) {
          // Text from another program is put into the store first and then reaches the editor the
          // same way as text copied here.
          if (clipboard::StorePlainText(clip->store(), clip->PlainText()) == 0)
            clipboard::PasteStoredText(clip->store(), edit->editor(), w->text());
        } else {
          // With no text being edited, the text becomes a new frame at the view's top-left corner,
          // and the visible area is passed along in points.
          const QSize room = view->viewport()->size();
          const draw::Point points = view->ToPoints({room.width(), room.height()});
          clipboard::PasteTextFrame(*tools, w->text(), clip->PlainText(), PastePoint(*view, false), points);
        }
        break;
      case clipboard::PasteSource::Picture: {
        // A picture too large to draw is pasted smaller, its shape kept.
        QImage picture = clip->Picture();
        const draw::BitmapSize fit = draw::ClampBitmapSize(picture.width(), picture.height());
        // The fitted size already has the right proportions, so scaled() may take both sides as
        // given.
        if (fit.width != picture.width() || fit.height != picture.height())
          picture = picture.scaled(fit.width, fit.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QSize room = view->viewport()->size();
        const draw::Point points = view->ToPoints({room.width(), room.height()});
        // The null test comes first, so PackImage is not called without a picture. A paste that
        // fails also ends in a beep.
        if (picture.isNull() || !clipboard::PastePicture(*tools, qtpictures::PackImage(picture), picture.width(),
                                                         picture.height(), PastePoint(*view, false), points))
          Beep(0);
        break;
      }
      case clipboard::PasteSource::StoredFrames:
        // Stored frames go to the mouse when it is over the view; new text frames and pictures use
        // the corner instead.
        clipboard::PasteFrames(clip->store(), *tools, w->text(), PastePoint(*view, true));
        break;
      case clipboard::PasteSource::None:
        break;
    }
    view->viewport()->update();
  }, [source] { return CommandState{source() != clipboard::PasteSource::None, false}; });

  t.Add(lcmd::kSelectAll, [edit, tools] {
    if (edit->active()) edit->editor().SelectAll();
    else if (tools->activeIndex() == labeltools::kPointerTool) labeltools::SelectAll(*tools);
  }, [edit, tools] {
    if (edit->active()) return CommandState{true, false};
    // With the Pointer tool the command also needs at least one object on the current page.
    return CommandState{tools->activeIndex() == labeltools::kPointerTool && tools->doc().currPage().displayList.count() > 0, false};
  });
}

}  // namespace kartello::app
