// Auto-save in the program: a save that comes due while a modal dialog is
// up waits for it, and the label document's "Preferences..." shares its
// menu item and key with the database's.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QSettings>
#include <QTimer>
#include <QTimerEvent>

#include "AutoSaveDriver.h"
#include "CLabelsView.h"
#include "KartelloApp.h"
#include "LabelDocWindow.h"
#include "MainWindow.h"
#include "labeldoc/CLabelsDoc.h"
#include "labeltools/CommandTable.h"
#include "platform/testing/RecordingMessages.h"
#include "platform/testing/TempFolder.h"
#include "printing/testing/SampleStocks.h"

namespace kartello::app {
namespace {

// QApplication keeps a reference to argc and the argv pointers, so they are static and outlive
// this call. The application object is created at most once here; if one already exists, the call
// does nothing.
void EnsureApp() {
  static int argc = 1;
  static char name[] = "app_tests";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// Lets events through until done() or a generous limit.
template <class Done>
bool WaitFor(Done done) {
  QElapsedTimer limit;
  // Each pass handles events for up to 50 ms, and the loop gives up after 10 seconds. The
  // condition is evaluated once more for the result, so a change made in the last pass still
  // counts.
  limit.start();
  while (!done() && limit.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 50);
  return done();
}

// Delivers the document's timer tick by hand instead of waiting minutes for the interval.
// sendEvent is synchronous, so the driver has handled the tick when this returns. The document
// needs a running timer, which is why the test first asserts a non-zero id.
void Fire(AutoSaveDriver& driver, const CLabelsDoc& doc) {
  QTimerEvent event(driver.scheduler().TimerOf(&doc));
  QCoreApplication::sendEvent(&driver, &event);
}

TEST(AutoSaveDriverTest, ASaveDueWhileADialogIsUpRunsOnceAfterItCloses) {
  EnsureApp();
  CLabelsDoc doc;
  doc.prefs() = DefaultDocPrefs();
  doc.prefs()[DocPrefs::kAutoSave] = 1;
  doc.prefs()[DocPrefs::kAutoSaveInterval] = 3;
  int saves = 0;
  bool appBusy = false;
  AutoSaveDriver driver([&](CLabelsDoc*) { ++saves; }, [&] { return appBusy; });
  driver.Apply(doc);
  ASSERT_NE(driver.scheduler().TimerOf(&doc), 0);

  Fire(driver, doc);  // nothing going on: saved at once
  EXPECT_EQ(saves, 1);

  QDialog dialog;
  // The zero timer only fires once exec() runs its event loop, so the ticks arrive while the
  // dialog really is modal. Two ticks are sent to show that they collapse into one save
  // afterwards.
  QTimer::singleShot(0, &dialog, [&] {
    EXPECT_TRUE(driver.BusyNow());
    Fire(driver, doc);
    Fire(driver, doc);
    EXPECT_EQ(saves, 1);
    dialog.reject();
  });
  dialog.exec();
  EXPECT_TRUE(WaitFor([&] { return saves == 2; }));
  // Another round of events gives a wrongly queued second save the chance to show up before the
  // count is checked again.
  QApplication::processEvents();
  EXPECT_EQ(saves, 2);

  // A long operation (the application's busy flag) holds it the same way.
  appBusy = true;
  Fire(driver, doc);
  EXPECT_EQ(saves, 2);
  appBusy = false;
  EXPECT_TRUE(WaitFor([&] { return saves == 3; }));

  // Changing the preference alone does not touch the timer; Apply reads it and stops or starts the
  // timer.
  doc.prefs()[DocPrefs::kAutoSave] = 0;
  driver.Apply(doc);
  EXPECT_EQ(driver.scheduler().TimerOf(&doc), 0);
}

class SharedPreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    setenv("KARTELLO_DATA_DIR", data.path().c_str(), 1);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(settingsDir.path()));
  }
  void TearDown() override { unsetenv("KARTELLO_DATA_DIR"); }
  testing::TempFolder data, settingsDir;
  testing::RecordingMessages messages;
};

TEST_F(SharedPreferencesTest, OneItemRunsTheActiveLabelDocumentsPreferences) {
  KartelloApp app({"kartello"});
  ASSERT_TRUE(app.Start());
  MainWindow* w = app.mainWindow();
  QAction* item = w->command(labeltools::cmd::kPreferences);
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->isEnabled());  // no document
  EXPECT_EQ(item->shortcut(), QKeySequence("Ctrl+Y"));

  ASSERT_TRUE(app.CreateLabelDocument(testing::Avery5160()));
  LabelDocWindow* label = app.ActiveLabelWindow();
  ASSERT_NE(label, nullptr);
  w->UpdateCommands();
  EXPECT_TRUE(item->isEnabled());
  int asked = 0;
  // Takes the place of the dialog: it fills in the preferences, and returning true counts as
  // confirming them.
  label->view()->askPreferences = [&](DocPrefs* p) {
    ++asked;
    (*p)[DocPrefs::kAutoSave] = 1;
    (*p)[DocPrefs::kAutoSaveInterval] = 2;
    return true;
  };
  item->trigger();
  EXPECT_EQ(asked, 1);
  // Confirming set up the document's auto-save.
  EXPECT_NE(app.autoSave()->scheduler().TimerOf(&label->document()), 0);
  // The address is taken while the window still exists, because it serves as the lookup key after
  // closing. The test does not read through it from then on.
  CLabelsDoc* doc = &label->document();
  label->document().SetModified(false);
  w->documentArea()->closeAllSubWindows();
  // Deferred deletions are sent explicitly, since nothing here returns to an outer event loop that
  // would carry them out.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(app.autoSave()->scheduler().TimerOf(doc), 0);  // closing stopped it
  w->UpdateCommands();
  EXPECT_FALSE(item->isEnabled());
  w->close();
}

}  // namespace
}  // namespace kartello::app
