/*
 * Binds command ids to lambdas in the view's command table. An entry pairs an action with a state
 * function whose two flags say whether the command is enabled and whether it is checked. The
 * lambdas hold raw pointers to the view, its document and its tools, so those objects must stay
 * alive as long as commands can run. Actions that need input go through the view's ask callbacks,
 * and a missing callback or a cancelled dialog ends the action before anything changes. The
 * callbacks are looked up when a command runs, which is why AddViewCommands can install them last
 * and tests can replace them.
 */
#include "ViewCommands.h"

#include <QScrollBar>
#include <algorithm>

#include "CLabelsView.h"
#include "CRuler.h"
#include "PreferencesDialog.h"
#include "engine/Messages.h"
#include "labeldoc/DocumentFile.h"
#include "labeldoc/PrefsChange.h"
#include "platform/Paths.h"
#include "labeltools/Tools.h"
#include "labelview/Guides.h"

namespace kartello::labelview {

namespace {

using labeltools::CommandState;
namespace cmd = labeltools::cmd;

CommandState Always() { return {true, false}; }

// Page numbers as the dialogs show them: 1 to the page count.
int Ordinal(const CLabelsDoc& doc) {
  // The document's own numbering starts at FirstPageNumber(): with a first page of 5, page 7 is
  // ordinal 3. With no current page the result is 0, which is no valid ordinal.
  const int n = doc.CurrentPageNumber();
  return n == kNoPageNumber ? 0 : n - doc.FirstPageNumber() + 1;
}

// The smallest positive position among the guides of one orientation.
int Spacing(const GuideSlots& guides, std::uint8_t orientation) {
  // Zero means "none found yet" in the loop and "no guides" to the caller. Guides at 36, 72 and
  // 108 give 36.
  int best = 0;
  for (const Guide& g : guides)
    if (g.orientation == orientation && g.position > 0 && (best == 0 || g.position < best)) best = g.position;
  return best;
}

void AddPageCommands(CLabelsView& v) {
  CLabelsView* view = &v;
  CLabelsDoc* doc = &v.document();
  labeltools::CommandTable& t = v.commands();
  t.Add(cmd::kInsertPage, [view, doc] {
    InsertPageAnswer a;
    if (!view->askInsertPage || !view->askInsertPage(Ordinal(*doc), doc->PageCount(), &a)) return;
    // A count of zero or less counts as a cancel, so no page change is signalled.
    if (a.count <= 0) return;
    // Reverses Ordinal: the dialog's page 3 becomes 7 when the first page is 5.
    doc->InsertPages(a.where, a.page + doc->FirstPageNumber() - 1, a.count, -2);
    emit view->pageChanged();
  }, Always);
  t.Add(cmd::kDeletePage, [view, doc] {
    int first = 0, last = 0;
    if (!view->askDeletePages || !view->askDeletePages(Ordinal(*doc), doc->PageCount(), &first, &last)) return;
    view->tools().ClearUndoRecord();  // the record may name frames of those pages
    doc->DeletePages(first + doc->FirstPageNumber() - 1, last + doc->FirstPageNumber() - 1);
    emit view->pageChanged();
  }, [doc] { return CommandState{doc->PageCount() > 1, false}; });
  t.Add(cmd::kGotoPage, [view, doc] {
    int page = 0;
    if (!view->askGotoPage || !view->askGotoPage(Ordinal(*doc), doc->PageCount(), &page)) return;
    doc->GoToPage(page + doc->FirstPageNumber() - 1);
  }, Always);
  // The action makes no range check of its own; the enabled state below is what keeps it from
  // stepping before the first page.
  t.Add(cmd::kPreviousPage, [doc] { doc->GoToPage(doc->CurrentPageNumber() - 1); },
        [doc] { return CommandState{doc->CurrentPageNumber() > doc->FirstPageNumber(), false}; });
  t.Add(cmd::kNextPage, [doc] { doc->GoToPage(doc->CurrentPageNumber() + 1); },
        [doc] { return CommandState{doc->CurrentPageNumber() < doc->LastPageNumber(), false}; });
  // Every page shown, by any command, reaches the windows.
  doc->onPageShown = [view](int, bool, bool) {
    view->viewport()->update();
    emit view->pageChanged();
  };
}

void AddDisplayCommands(CLabelsView& v) {
  CLabelsView* view = &v;
  labeltools::CommandTable& t = v.commands();
  // The zoom kind is the id's offset from kZoomFirst, so the command ids must run in the same
  // order as the zoom kinds. Each lambda keeps its own copy of the offset.
  for (int id = cmd::kZoomFirst; id <= cmd::kZoomLast; ++id)
    t.Add(id, [view, kind = id - cmd::kZoomFirst] { view->SetZoomKind(kind); }, Always);
  t.Add(cmd::kShowGuides, [view] { view->SetShowGuides(!view->showGuides()); },
        [view] { return CommandState{true, view->showGuides()}; });
  t.Add(cmd::kShowNonprinting, [view] { view->SetShowNonprinting(!view->showNonprinting()); },
        [view] { return CommandState{true, view->showNonprinting()}; });
  t.Add(cmd::kSnapToGuides, [view] { view->SetSnapToGuides(!view->snapToGuides()); },
        [view] { return CommandState{true, view->snapToGuides()}; });
  t.Add(cmd::kGuideSettings, [view] {
    CLabelsDoc& doc = view->document();
    // The slot read next belongs to a showing page, so without one the command does nothing.
    if (!doc.currPage().Showing() || !view->askGuideSettings) return;
    // A reference to the page's live slots: refilling them below changes the document directly.
    // Only the first page slot is handled.
    GuideSlots& guides = doc.currPage().pageSlots[0].guides;
    GuideSettings s;
    s.horizontalSpacing = Spacing(guides, kHorizontalGuide);
    s.verticalSpacing = Spacing(guides, kVerticalGuide);
    s.show = view->showGuides();
    s.snap = view->snapToGuides();
    s.unit = view->horizontalRuler() ? view->horizontalRuler()->unit() : kUnitInches;
    // Kept to tell whether a spacing was really edited. Guides at 50 and 70 are reported as
    // spacing 50; if that is left alone, both stay where they are instead of being replaced by a
    // regular set.
    const GuideSettings before = s;
    if (!view->askGuideSettings(&s)) return;
    // The two switches belong to the view, so setting them here does not mark the document as
    // modified; only refilled guides do.
    view->SetShowGuides(s.show);
    view->SetSnapToGuides(s.snap);
    if (s.horizontalSpacing != before.horizontalSpacing || s.verticalSpacing != before.verticalSpacing) {
      FillRegularGuides(guides, s.horizontalSpacing, s.verticalSpacing, doc.layout().pageWidth, doc.layout().pageHeight);
      doc.SetModified(true);
    }
    view->viewport()->update();
  }, Always);
  t.Add(cmd::kRulerSettings, [view] {
    CRuler* h = view->horizontalRuler();
    CRuler* v = view->verticalRuler();
    // A missing ruler is offered as inches, and the answer for it is dropped.
    int hu = h ? h->unit() : kUnitInches, vu = v ? v->unit() : kUnitInches;
    if (!view->askRulerSettings || !view->askRulerSettings(&hu, &vu)) return;
    if (h) h->SetUnit(hu);
    if (v) v->SetUnit(vu);
  }, Always);
}

void AddPreferencesCommand(CLabelsView& v) {
  CLabelsView* view = &v;
  v.commands().Add(cmd::kPreferences, [view] {
    CLabelsDoc& doc = view->document();
    // The dialog edits a copy, so a cancel leaves the document's preferences as they were.
    DocPrefs edited = doc.prefs();
    if (!view->askPreferences || !view->askPreferences(&edited)) return;
    // Must come before SetPrefs: afterwards both sides would be equal and no change would be
    // found.
    const PrefsChange change = ComparePrefs(doc.prefs(), edited);
    doc.SetPrefs(edited);
    if (change.canvas) view->RecomputeCanvas();
    view->ApplyPrefs();
    view->viewport()->update();  // the guide colour and the display values among others
    doc.SetModified(true);
    emit view->preferencesChanged(change.textLayout);
  }, Always);
}

void AddAlignCommand(CLabelsView& v) {
  CLabelsView* view = &v;
  labeltools::LabelTools* tools = &v.tools();
  v.commands().Add(cmd::kAlignObject, [view, tools] {
    labeltools::AlignSpec spec;
    if (view->askAlign && view->askAlign(&spec)) labeltools::Align(*tools, spec);
  }, [tools] {
    labeltools::Selection& s = tools->pointer().selection();
    // Pruned before counting, so the state depends on what is left in the selection. Asking for
    // the state can therefore alter the selection.
    s.Prune();
    return CommandState{tools->activeIndex() == labeltools::kPointerTool && s.count() >= 2, false};
  });
}

}  // namespace

// Registers the commands first and then connects the ask callbacks to the real dialogs, with the
// view as their parent. The callbacks capture the view by reference and must not be called after
// it is gone.
void AddViewCommands(CLabelsView& view) {
  labeltools::AddPlaceholderCommands(view.commands());
  labeltools::AddPointerCommands(view.commands(), view.tools());
  AddPageCommands(view);
  AddDisplayCommands(view);
  AddAlignCommand(view);
  AddPreferencesCommand(view);
  view.askInsertPage = [&view](int current, int count, InsertPageAnswer* a) {
    return AskInsertPage(&view, current, count, a);
  };
  view.askDeletePages = [&view](int current, int count, int* first, int* last) {
    return AskDeletePages(&view, current, count, first, last);
  };
  view.askGotoPage = [&view](int current, int count, int* page) { return AskGotoPage(&view, current, count, page); };
  view.askAlign = [&view](labeltools::AlignSpec* spec) {
    return AskAlign(&view, view.tools().pointer().selection(), spec);
  };
  view.askGuideSettings = [&view](GuideSettings* s) { return AskGuideSettings(&view, s); };
  view.askRulerSettings = [&view](int* h, int* v) { return AskRulerSettings(&view, h, v); };
  view.askPreferences = [&view](DocPrefs* prefs) {
    // The inner callback receives preferences to store as defaults. It writes them to the user
    // data folder and reports a nonzero result, without touching the open document.
    return AskPreferences(&view, prefs, [](const DocPrefs& defaults) {
      if (int code = WriteDefaultPrefs(Paths().UserDataFolder(), defaults)) ShowSystemError(code);
    });
  };
}

}  // namespace kartello::labelview
