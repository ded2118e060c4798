#pragma once

#include <QObject>
#include <map>

class QAction;
class QMenu;
class QMenuBar;

namespace kartello::app {

class KartelloApp;

// The "Graphics" menu: border colour and shade, fill colour, shade and
// pattern, background colour, line width and line style, each entry an
// attribute command on the active label window's selection.
class GraphicsCommands : public QObject {
  Q_OBJECT

 public:
  explicit GraphicsCommands(KartelloApp& app, QObject* parent = nullptr);
  void BuildMenu(QMenuBar* bar);
  // Enabling and check marks for the active window.
  void Update();

 private:
  QAction* Add(QMenu* menu, int id, const QString& text);
  void Choose(int id);
  // The "Other Shade" / "Other Width" dialog; true with a value.
  bool AskOther(int id, int& value);

  KartelloApp& app_;
  std::map<int, QAction*> actions_;
  std::vector<QMenu*> colorMenus_;
};

}  // namespace kartello::app
