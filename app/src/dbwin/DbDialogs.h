#pragma once

#include <QPointer>

class QDialog;
class QWidget;

namespace kartello::db {
class DatabaseDocument;
class ReturnAddress;
}

namespace kartello::app {

class CChFrameDB;

// "Find One..." (modeless, with Prev and Next) and "Search All Fields"
// (modeless); the window is kept in the pointer and brought forward again.
void ShowFindOne(CChFrameDB& frame, QPointer<QDialog>& window);
void ShowSearchAll(CChFrameDB& frame, QPointer<QDialog>& window);
// Modal dialogs; true when they changed the view.
bool RunFindAll(QWidget* parent, db::DatabaseDocument& doc);
bool RunQuery(QWidget* parent, db::DatabaseDocument& doc);
bool RunDataEntryOptions(QWidget* parent, db::DatabaseDocument& doc);
void RunPreferences(QWidget* parent, db::DatabaseDocument& doc);
// "Return Address Info...": the 20 return-address values, in doc's date convention.
void RunReturnAddressInfo(QWidget* parent, db::DatabaseDocument& doc, db::ReturnAddress& values);

}  // namespace kartello::app
