#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <string>

#include "editing/SpellCheckRun.h"
#include "spelling/DictionaryFile.h"

class QAction;
class QMenu;
class QWidget;

namespace kartello::app {

class KartelloApp;
class LabelDocWindow;

// After a dialog of a text command: the keys go to the text again.
void BackToTheText(LabelDocWindow& window);

// The "Spelling" submenu of the "Text" menu: "Word", "Paragraph" and
// "Story" check the edited text frame's story. The dictionary is the
// remembered one; at first that is the user's copy of the shipped word list
// in the data folder, which receives the words the user adds.
namespace spellcmd {
inline constexpr int kWord = 33466, kParagraph = 33467, kStory = 33468;
}

class SpellingCommands : public QObject {
  Q_OBJECT

 public:
  SpellingCommands(KartelloApp& app, QObject* parent);
  // Adds the submenu at the end of the Text menu.
  void Build(QMenu* textMenu);
  void Update();
  void Check(text::SpellMode mode);

  const std::string& dictionaryPath() const { return dictionaryPath_; }
  // "Select Dictionary file"; empty when cancelled. Tests answer it.
  std::function<QString(QWidget* parent)> chooseDictionary;

 private:
  KartelloApp& app_;
  text::spelling::DictionaryFile dictionary_;
  std::string dictionaryPath_;
  bool userCopyMade_ = false;
  std::map<int, QAction*> actions_;
};

}  // namespace kartello::app
