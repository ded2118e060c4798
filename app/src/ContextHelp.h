#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <vector>

// The program's manual (HTML, shipped in the data folder's help/) opened in
// the browser at the topic of a command or control id.
namespace kartello::app {

struct HelpPair {
  int id;
  const char* topic;  // an anchor of the manual; "" is its contents
};

// The table from command and control ids to topics.
const std::vector<HelpPair>& HelpPairs();
// The topic of an id; "" (the contents) for an id without a pair.
std::string HelpTopic(int id);
// The manual's address at the id's topic.
QString HelpAddress(int id);
// Opens the manual at the id's topic; a failure says that help did not start.
bool OpenHelp(int id);
// How addresses are opened (the launcher's routine; tests record instead).
std::function<bool(const QString& address)>& HelpOpener();

// F1 anywhere in the program: help on the highlighted menu item, else on the
// active document window, else the contents.
class ContextHelpKey : public QObject {
 public:
  explicit ContextHelpKey(class MainWindow* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int ContextId() const;
  class MainWindow* window_;
};

}  // namespace kartello::app
