#pragma once

#include "labeldoc/CLabelsDoc.h"

class QWidget;

namespace kartello::labelview {

// Page numbers here count from 1 to the page count.
struct InsertPageAnswer {
  int count = 1;
  CLabelsDoc::InsertWhere where = CLabelsDoc::InsertWhere::AfterPage;
  int page = 1;
};

// "Insert Page": count 1..1000, the position and a page number (its box
// only for "Before page" and "After page").
bool AskInsertPage(QWidget* parent, int currentPage, int pageCount, InsertPageAnswer* answer);
// "Delete Pages": "Delete Page(s):" and "Thru:", each 1..page count.
bool AskDeletePages(QWidget* parent, int currentPage, int pageCount, int* first, int* last);
// "Goto Page": a number 1..page count.
bool AskGotoPage(QWidget* parent, int currentPage, int pageCount, int* page);

}  // namespace kartello::labelview
