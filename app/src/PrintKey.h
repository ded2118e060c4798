#pragma once

namespace kartello::app {

class KartelloApp;
class MainWindow;

// Ctrl+P is one key for both kinds of document window: "Label From
// Database..." in a label document, "Quick Database Report..." in a
// database. The key runs the command of the active window's kind.
enum class DocumentKind { kNone, kLabel, kDatabase };

// The command Ctrl+P runs for the active window's kind; 0 for none.
int PrintKeyCommand(DocumentKind active);
// Adds the key to the main window.
void InstallPrintKey(MainWindow& window, KartelloApp& app);

}  // namespace kartello::app
