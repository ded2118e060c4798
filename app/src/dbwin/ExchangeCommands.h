#pragma once

#include <QString>
#include <vector>

class QMenu;
class QPagedPaintDevice;
class QWidget;

namespace kartello::db {
class DatabaseDocument;
struct ReportSettings;
}

namespace kartello::app {

class CChFrameDB;
class KartelloApp;
class MainWindow;

// Commands that move records in and out of a database: imports, exports,
// merge, split, reports and bulk mail.
namespace xcmd {
inline constexpr int kImportText = 32829;
inline constexpr int kExportText = 32830;
inline constexpr int kImportVCard = 554;
inline constexpr int kExportVCard = 556;
inline constexpr int kImportLdif = 34027;
inline constexpr int kExportLdif = 34028;
inline constexpr int kMergeDatabase = 32831;
inline constexpr int kSplitDatabase = 32832;
inline constexpr int kDatabaseReport = 32840;
inline constexpr int kBulkMailRecords = 32841;
inline constexpr int kPrintBulkMail = 33477;
inline constexpr int kQuickReport = 33478;
}  // namespace xcmd

// The "Import" and "Export" submenus, merge, split and the report items,
// routed to the active database window.
void BuildExchangeMenu(MainWindow& window, KartelloApp& app, QMenu* menu);
const std::vector<int>& ExchangeCommandIds();
bool IsExchangeCommand(int id);
// Imports and merges are refused in bulk-mail order; the rest always run.
bool ExchangeEnabled(db::DatabaseDocument& doc, int id);
// Runs one of the commands above for a database window.
bool RunExchangeCommand(CChFrameDB& frame, int id);
// The bulk-mail dialog: true when OK set the mode and rebuilt the view.
bool RunBulkMail(QWidget* parent, db::DatabaseDocument& doc);
// The printed report onto a printer or a PDF writer (the report dialog
// already answered); the question of a too-wide report is asked of parent.
// Returns the pages printed, or -1 (cancelled or failed, after a message).
int PrintDatabaseReport(QWidget* parent, db::DatabaseDocument& doc, QPagedPaintDevice* device, bool isPdf,
                        const db::ReportSettings& settings);

}  // namespace kartello::app
