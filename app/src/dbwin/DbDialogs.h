#pragma once

#include <QPointer>

#include "dbwin/EngineText.h"

class QDialog;
class QWidget;

namespace kartello::db {
class DatabaseDocument;
class ReturnAddress;
enum class CategoryOp;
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
// A category box's label: the category's name, or its number when unnamed.
QString CategoryLabel(const db::DatabaseDocument& doc, int category);
// The category and name dialogs; true when OK changed the document.
bool RunSelectCategories(QWidget* parent, db::DatabaseDocument& doc);
bool RunChangeCategories(QWidget* parent, db::DatabaseDocument& doc, db::CategoryOp op);
bool RunNameCategories(QWidget* parent, db::DatabaseDocument& doc);
bool RunNameUserFields(QWidget* parent, db::DatabaseDocument& doc);
// "Sort..." ("Sorting Criteria"): up to three fields and the direction.
bool RunSort(QWidget* parent, db::DatabaseDocument& doc);
// The convention changed while "Find One" is open: its date follows.
void FindOneConventionChanged(QDialog* window, bool wasInternational, bool nowInternational);
// "Return Address Info...": the 20 return-address values, in doc's date convention.
// international: dates in the international form (the database's setting).
void RunReturnAddressInfo(QWidget* parent, bool international, db::ReturnAddress& values);

}  // namespace kartello::app
