/*
 * Runs spelling checks on the text being edited in the active label window. Build creates the menu
 * entries and Update enables them only during text editing. Check then opens the dictionary,
 * asking for a file if needed, and drives a SpellCheckRun through a dialog. The dictionary and its
 * path stay with the object between checks, and each check that gets as far as opening the
 * dictionary ends by giving the focus back to the text.
 */
#include "SpellingCommands.h"

#include <QFileDialog>
#include <QMenu>

#include "KartelloApp.h"
#include "LabelDocWindow.h"
#include "MainWindow.h"
#include "CLabelsView.h"
#include "SpellingDialog.h"
#include "TextEditHost.h"
#include "engine/Messages.h"
#include "engine/UserData.h"

namespace kartello::app {

SpellingCommands::SpellingCommands(KartelloApp& app, QObject* parent) : QObject(parent), app_(app) {
  chooseDictionary = [](QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, "Select Dictionary file", QString(),
                                        "Dict Files (*.dic);;All Files (*.*)");
  };
}

void SpellingCommands::Build(QMenu* textMenu) {
  textMenu->addSeparator();
  QMenu* menu = textMenu->addMenu("Spelling");
  for (auto [id, label, mode] : {std::tuple{spellcmd::kWord, "Word", text::SpellMode::Word},
                                 {spellcmd::kParagraph, "Paragraph", text::SpellMode::Paragraph},
                                 {spellcmd::kStory, "Story", text::SpellMode::Story}}) {
    QAction* a = menu->addAction(label);
    a->setData(id);
    actions_[id] = a;
    // The mode is copied under its own name because a structured binding cannot be captured
    // directly before C++20.
    connect(a, &QAction::triggered, this, [this, mode = mode] { Check(mode); });
  }
  // Text editing starts and ends without notice to this object, so the entries are brought up to
  // date each time the menu is about to open.
  connect(textMenu, &QMenu::aboutToShow, this, &SpellingCommands::Update);
  Update();
}

void SpellingCommands::Update() {
  LabelDocWindow* w = app_.ActiveLabelWindow();
  const bool editing = w && w->textEditing().active();
  for (auto& [id, a] : actions_) a->setEnabled(editing);
}

void BackToTheText(LabelDocWindow& window) {
  window.activateWindow();
  window.view()->setFocus();
}

void SpellingCommands::Check(text::SpellMode mode) {
  LabelDocWindow* w = app_.ActiveLabelWindow();
  // Tested here as well, since Check is public and can be called without the menu.
  if (!w || !w->textEditing().active()) return;
  TextEditHost& host = w->textEditing();
  if (!userCopyMade_) {
    // The first check uses the user's own copy of the shipped dictionary.
    userCopyMade_ = true;
    std::string path;
    // A path already set is kept. If the copy cannot be made the path stays empty, and the copy is
    // not tried again because the flag is already set.
    if (dictionaryPath_.empty() && EnsureUserCopy(text::spelling::kShippedDictionaryName, path) == 0)
      dictionaryPath_ = path;
  }
  QWidget* parent = app_.mainWindow();
  // Handed to OpenDictionary as its way to ask for a file; without a chooser it answers with an
  // empty path, as a cancel does.
  auto ask = [this, parent] { return chooseDictionary ? chooseDictionary(parent).toStdString() : std::string(); };
  if (text::OpenDictionary(dictionary_, dictionaryPath_, ask) != 0) {
    Beep(0);
    BackToTheText(*w);
    return;
  }
  text::SpellCheckRun run(host.editor(), dictionary_, mode);
  // When Start returns false no dialog is shown, yet Finish and the return to the text still
  // follow.
  if (run.Start()) {
    SpellingDialog dialog(run, [&host] { host.ShowCaret(); }, parent);
    dialog.exec();
  }
  run.Finish();
  BackToTheText(*w);
}

}  // namespace kartello::app
