// "Preferences" offscreen: the dialog's fields and "Make Default", and what
// confirming it does to the document and the view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>

#include "CLabelsView.h"
#include "CRuler.h"
#include "LabelViewPanel.h"
#include "PreferencesDialog.h"
#include "TestLabel.h"
#include "platform/testing/TempFolder.h"

namespace kartello::labelview {
namespace {

// QApplication keeps references to argc and argv for as long as it lives, so both must be static.
// The instance is never deleted: the tests share it, since Qt allows one per process.
void EnsureApp() {
  static int argc = 1;
  static char name[] = "labelview_tests";
  static char* argv[] = {name};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

struct PrefsWindow {
  // The order matters: the application must exist before a widget does, and the document needs its
  // pages before a frame can be placed on one.
  PrefsWindow() {
    EnsureApp();
    EXPECT_EQ(doc.NewDocument(TestLabel(4, 2), folder.path()), 0);
    frame = doc.NewFrame(kRectangleFrame);
    const Rect page = doc.currPage().pageSlots[0].rect;
    FrameBox b;
    // Placed relative to the page, not the canvas, so FrameOnPage() starts out as {36, 18}
    // wherever the page lies.
    b.x = page.left + 36;
    b.y = page.top + 18;
    b.width = 72;
    b.height = 36;
    frame->SetBox(b);
    // Building the frame is an edit too. Clearing the flag here lets the test blame a later
    // modified() on the Preferences command alone.
    doc.SetModified(false);
    panel = std::make_unique<LabelViewPanel>(&doc);
    panel->resize(640, 480);
    panel->show();
    // Delivers the pending show and resize events, so that the view is laid out before a test
    // reads it.
    QApplication::processEvents();
  }
  CLabelsView& view() { return *panel->view(); }
  // The first frame's place on its page.
  std::pair<int, int> FrameOnPage() {
    // Subtracting the page corner cancels a move of the page on the canvas: if page and frame both
    // shift by 144, the result stays the same.
    const Rect page = doc.currPage().pageSlots[0].rect;
    const FrameObject* f = doc.currPage().displayList.at(0);
    return {f->box().x - page.left, f->box().y - page.top};
  }
  // Members are destroyed in reverse order, which the panel relies on: it holds a pointer to doc
  // and must go first. The folder outlives the document created in it.
  kartello::testing::TempFolder folder;
  CLabelsDoc doc;
  FrameObject* frame = nullptr;
  std::unique_ptr<LabelViewPanel> panel;
};

TEST(PreferencesCommand, ConfirmingAppliesTheConsequencesOfWhatChanged) {
  PrefsWindow w;
  CLabelsView& view = w.view();
  QSignalSpy changed(&view, &CLabelsView::preferencesChanged);
  const DocPrefs before = w.doc.prefs();
  const auto placeBefore = w.FrameOnPage();
  const int pageWidth = w.doc.layout().pageWidth;

  // Cancel changes nothing.
  view.askPreferences = [](DocPrefs* p) {
    (*p)[DocPrefs::kPasteboardWidth] = 10;
    // The 10 is already written when this returns false, so the checks below also prove that the
    // callback edits a copy and not the document's own settings.
    return false;
  };
  // True means that the command was handled, not that the user confirmed: it is expected after a
  // cancel as well.
  ASSERT_TRUE(view.RunCommand(labeltools::cmd::kPreferences));
  EXPECT_EQ(w.doc.prefs(), before);
  EXPECT_FALSE(w.doc.modified());
  EXPECT_EQ(changed.count(), 0);

  // The pasteboard, the scrolling speed and the ruler units.
  view.askPreferences = [](DocPrefs* p) {
    (*p)[DocPrefs::kPasteboardWidth] = 50;
    (*p)[DocPrefs::kScrollSpeed] = 12;
    (*p)[DocPrefs::kHorizontalUnit] = 0;
    (*p)[DocPrefs::kVerticalUnit] = 3;
    return true;
  };
  ASSERT_TRUE(view.RunCommand(labeltools::cmd::kPreferences));
  // A setting of 50 leaves half a page width on either side. For a page 288 wide the canvas is 576
  // and the origin (576 - 288) >> 1 = 144.
  EXPECT_EQ(w.doc.layout().canvasWidth, pageWidth * 2);
  EXPECT_EQ(w.doc.layout().originX, (pageWidth * 2 - pageWidth) >> 1);
  EXPECT_EQ(w.FrameOnPage(), placeBefore);  // the frames stay where they were on the page
  EXPECT_EQ(view.autoscrollStep(), 12);
  EXPECT_EQ(view.horizontalRuler()->unit(), 0);
  EXPECT_EQ(view.verticalRuler()->unit(), 3);
  EXPECT_DOUBLE_EQ(view.horizontalRuler()->origin(), w.doc.currPage().pageSlots[0].rect.left);
  EXPECT_TRUE(w.doc.modified());
  ASSERT_EQ(changed.count(), 1);
  // The argument tells whether text must be laid out again; none of these four settings needs
  // that. takeFirst() also empties the spy, so the next count starts from zero.
  EXPECT_FALSE(changed.takeFirst().at(0).toBool());

  // A text setting asks for the text to be laid out again.
  view.askPreferences = [](DocPrefs* p) {
    (*p)[DocPrefs::kTabsWidth] = 36;
    return true;
  };
  ASSERT_TRUE(view.RunCommand(labeltools::cmd::kPreferences));
  ASSERT_EQ(changed.count(), 1);
  EXPECT_TRUE(changed.takeFirst().at(0).toBool());
}

// Runs the dialog, letting `act` work on it while it is up.
bool RunDialog(DocPrefs* prefs, std::vector<DocPrefs>* defaults, const std::function<void(QDialog&)>& act) {
  // AskPreferences blocks while its modal dialog is up, so the work is queued first and runs
  // inside the dialog's own event loop. `act` has to end in accept() or reject(), because nothing
  // else here closes the dialog.
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Preferences");
    act(*dialog);
  });
  // The callback stands in for storing the defaults: each call adds a copy, so a test can count
  // the calls and compare what was passed.
  return AskPreferences(nullptr, prefs, [defaults](const DocPrefs& p) { defaults->push_back(p); });
}

TEST(PreferencesDialog, FieldsMakeDefaultAndOk) {
  EnsureApp();
  const DocPrefs original = DefaultDocPrefs();
  DocPrefs prefs = original;
  std::vector<DocPrefs> defaults;
  const bool ok = RunDialog(&prefs, &defaults, [](QDialog& d) {
    auto* autoSave = d.findChild<QCheckBox*>("autoSave");
    auto* minutes = d.findChild<QSpinBox*>("minutes");
    auto* smart = d.findChild<QCheckBox*>("smartQuotes");
    auto* quotes = d.findChild<QComboBox*>("quotes");
    ASSERT_TRUE(autoSave && minutes && smart && quotes);
    EXPECT_FALSE(minutes->isEnabled());  // "Auto Save" is off by default
    EXPECT_FALSE(quotes->isEnabled());
    // The dependent field must follow the check box at once, while the dialog is still open.
    autoSave->setChecked(true);
    EXPECT_TRUE(minutes->isEnabled());
    minutes->setValue(7);
    smart->setChecked(true);
    EXPECT_TRUE(quotes->isEnabled());
    EXPECT_EQ(quotes->count(), 8);
    quotes->setCurrentIndex(3);
    d.findChild<QPushButton*>("makeDefault")->click();
    // Changed after the click, so the 40 may reach prefs through OK but must not appear in the
    // defaults already handed over.
    d.findChild<QSpinBox*>("pasteboardHeight")->setValue(40);  // after Make Default
    d.accept();
  });
  ASSERT_TRUE(ok);
  DocPrefs expected = original;
  expected[DocPrefs::kAutoSave] = 1;
  expected[DocPrefs::kAutoSaveInterval] = 7;
  expected[DocPrefs::kSmartQuotes] = 1;
  expected[DocPrefs::kQuotePair] = 3;
  ASSERT_EQ(defaults.size(), 1u);
  EXPECT_EQ(defaults[0], expected);  // scrolling speed 32 kept: the slider was not moved
  expected[DocPrefs::kPasteboardHeight] = 40;
  EXPECT_EQ(prefs, expected);

  // Cancel leaves the copy alone.
  DocPrefs untouched = original;
  // The box is ticked before reject(), so a dialog that wrote its fields straight into the
  // caller's settings would be caught.
  EXPECT_FALSE(RunDialog(&untouched, &defaults, [](QDialog& d) {
    d.findChild<QCheckBox*>("autoSave")->setChecked(true);
    d.reject();
  }));
  EXPECT_EQ(untouched, original);
}

}  // namespace
}  // namespace kartello::labelview
