/*
 * Draws a print job's labels onto a device context. DrawSheet works out where a sheet's labels lie
 * and hands them one by one to DrawLabel, which has State show the design page, selects the record
 * when labels carry records, and draws the page's frames at the label's corner. State keeps the
 * frame list from one label to the next. Finish puts the document back and ends drawing for good,
 * so it comes after the last sheet.
 */
#include <algorithm>
#include <set>
#include <vector>

#include "barcodeframes/BarcodeContent.h"
#include "database/Fields.h"
#include "document/DocumentText.h"
#include "labeldoc/CLabelsDoc.h"
#include "objects/BarcodeFrames.h"
#include "printjob/PrintJob.h"
#include "render/FrameDraw.h"
#include "render/PictureCache.h"

namespace kartello {

struct LabelDrawer::State {
  // Page and modified flag are read before any page change, so Finish can restore them. The
  // callbacks capture this, so a State must stay at its address.
  State(CLabelsDoc& d, MergeSource* m, MergeValues v, bool zipDigitsOnly)
      : doc(d), merge(m), values(v), text(d), startPage(d.CurrentPageNumber()), wasModified(d.modified()) {
    text.fieldName = [](int field) { return db::FieldName(field, false, false); };
    if (merge) text.mergeValue = [this](int field) { return merge->MergeFieldValue(field); };
    barcodes.merge = barcodeframes::MergeState{merge, true, zipDigitsOnly && v != MergeValues::kReturnAddress};
    barcodes.fontFace = [this](int id) { return text.fonts().Resolve(id).face; };
    content = barcodeframes::CombinedDrawer(text.Drawer(), barcodes);
  }

  // Shows design page `page` and collects its printable frames, back to
  // front, once; its counters start advancing the first time it is used.
  bool UsePage(int page) {
    if (page < doc.FirstPageNumber() || page > doc.LastPageNumber()) return false;
    // Both tests matter: the list belongs to shownPage, but the document may have been moved to
    // another page since.
    if (page == shownPage && doc.CurrentPageNumber() == page) return true;
    if (doc.CurrentPageNumber() != page) doc.GoToPage(page);
    if (!doc.currPage().Showing() || doc.CurrentPageNumber() != page) return false;
    shownPage = page;
    frames.clear();
    const CurrPageManager::Slot& slot = doc.currPage().pageSlots[0];
    pageRect = slot.rect;
    render::DrawOptions o;
    o.printing = true;
    for (FrameObject* f : doc.currPage().displayList.frames()) {
      const FrameEntry* e = doc.FindFrame(f->frameId(), f);
      // A facing page's frames are in view too; only this page's print.
      if (!e || e->pageId != slot.pageId || e->location != kLocationPage) continue;
      if (!render::ShouldDraw(*f, o)) continue;
      frames.push_back(f);
    }
    // insert reports true on a page's first use alone. When sheets run 1, 2, 1, 2, the second
    // visit leaves the counters running.
    if (startedPages.insert(page).second)
      for (FrameObject* f : frames)
        if (f->kind() == kCounterFrame) {
          auto* counter = static_cast<CounterFrame*>(f);
          counter->SetPrintedCount(0);
          counter->SetAdvancing(true);
        }
    return true;
  }

  void Finish() {
    if (finished) return;
    finished = true;
    // frames holds one page's frames at most, so the started pages are shown again to reach their
    // counters and pictures.
    for (int page : startedPages) {
      if (doc.CurrentPageNumber() != page) doc.GoToPage(page);
      for (FrameObject* f : doc.currPage().displayList.frames()) {
        if (f->kind() == kCounterFrame) static_cast<CounterFrame*>(f)->EndPrinting();
        // The pictures' bitmaps at the printer's size are of no more use.
        if (f->kind() == kPictureFrame || f->kind() == kFieldPictureFrame)
          render::PictureCache::Shared().Drop(static_cast<PictureFrame*>(f)->cacheId());
      }
    }
    if (startPage != kNoPageNumber && doc.CurrentPageNumber() != startPage) doc.GoToPage(startPage);
    text.mergeValue = nullptr;
    // Comes last, so that nothing the steps above did to the flag remains.
    doc.SetModified(wasModified);
  }

  CLabelsDoc& doc;
  MergeSource* merge;
  MergeValues values;
  text::DocumentText text;
  barcodeframes::BarcodeContent barcodes;
  render::ContentDrawer content;
  int startPage;
  bool wasModified;
  bool finished = false;
  int shownPage = kNoPageNumber;
  Rect pageRect;
  std::vector<FrameObject*> frames;
  std::set<int> startedPages;
};

LabelDrawer::LabelDrawer(CLabelsDoc& doc, MergeSource* merge, MergeValues values, bool zipDigitsOnly)
    : state_(std::make_unique<State>(doc, merge, values, zipDigitsOnly)) {}

LabelDrawer::~LabelDrawer() { Finish(); }

void LabelDrawer::Finish() { state_->Finish(); }

// Returns false, with nothing drawn, after Finish or when the page cannot be shown or the record
// selected. Numbers count from 1 and record positions from 0, so label 30 selects position 29.
bool LabelDrawer::DrawLabel(draw::DrawContext& dc, draw::Scale scale, draw::Point labelOrigin, int designPage,
                            int number) {
  State& s = *state_;
  if (s.finished || !s.UsePage(designPage)) return false;
  if (s.values == MergeValues::kRecord) {
    if (!s.merge || number < 1 || !s.merge->SelectRecord(number - 1)) return false;
    s.text.MergedValuesChanged();
  }
  const draw::Point origin = dc.GetOrigin();
  const Rect& page = s.pageRect;
  dc.Save();
  // Frames are placed on the canvas; the page's corner goes to the label's.
  dc.SetOrigin({origin.x + labelOrigin.x - scale.ToDevice(page.left), origin.y + labelOrigin.y - scale.ToDevice(page.top)});
  dc.SetScale(scale);
  // The clip uses the origin set just above, which puts the page's left edge on the label's, so
  // frames reaching past the page stay off neighbouring labels.
  dc.IntersectClipRect({scale.ToDevice(page.left), scale.ToDevice(page.top), scale.ToDevice(page.right),
                        scale.ToDevice(page.bottom)});
  render::DrawOptions o;
  o.scale = scale;
  o.printing = true;
  o.selection = false;
  o.printMode3 = dc.SupportsPostScript();
  o.content = s.content;
  for (FrameObject* f : s.frames) render::DrawFrame(*f, dc, s.doc.colors(), o);
  dc.Restore();
  return true;
}

int LabelDrawer::DrawSheet(draw::DrawContext& dc, draw::Scale scale, draw::Point sheetOrigin,
                           const PlannedSheet& sheet) {
  const LabelType& type = state_->doc.labelType();
  // At least 1, since the loop divides by it.
  const int across = std::max<int>(type.across, 1);
  int drawn = 0;
  // Cells are counted row by row from 0: with 3 across, index 5 is column 2 of row 1. The first
  // label that cannot be drawn ends the sheet.
  for (int index = sheet.startIndex; index < sheet.startIndex + sheet.count; ++index) {
    const PointRect r = LabelRectPoints(type, index % across, index / across);
    const draw::Point at{sheetOrigin.x + scale.ToDevice(r.left), sheetOrigin.y + scale.ToDevice(r.top)};
    if (!DrawLabel(dc, scale, at, sheet.designPage, sheet.NumberAt(index))) break;
    ++drawn;
  }
  return drawn;
}

}  // namespace kartello
