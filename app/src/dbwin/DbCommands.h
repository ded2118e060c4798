#pragma once

class QMenu;
class QToolBar;

namespace kartello::app {

class CChFrameDB;
class KartelloApp;
class MainWindow;

// The "Database" menu with its commands, routed to the active database window.
void BuildDatabaseMenu(MainWindow& window, KartelloApp& app, QMenu* menu);
// The database toolbar: navigation buttons and the "Find:", "Sort by:" and
// "Insert Field:" boxes.
void BuildDatabaseToolbar(MainWindow& window, KartelloApp& app, QToolBar* bar);
// Enables and checks the database commands and boxes for the active window.
void UpdateDatabaseCommands(MainWindow& window, KartelloApp& app);
// A database window was activated: it becomes the active database.
void ActivateDatabase(MainWindow& window, KartelloApp& app, CChFrameDB* frame);

}  // namespace kartello::app
