#pragma once

#include <string>

// String-table numbers of the database's messages, progress titles and undo
// labels, and how the database shows them.
namespace kartello::db {

enum DbString : int {
  kMsgDamaged = 200,
  kMsgIndexDamaged = 201,
  kMsgNotDatabase = 202,
  kMsgIndexOpenClose = 203,
  kMsgIndexRead = 204,
  kMsgWriteError = 205,
  kMsgSystemErrorFormat = 206,
  kMsgOpenError = 207,
  kMsgVersionTooNew = 208,
  kMsgVersionOld = 209,
  kMsgRecoverQuestion = 210,
  kMsgDiskFull = 211,
  kMsgTooManyRecords = 212,
  kMsgBulkMailNoEdit = 213,
  kMsgDeleteQuestion = 214,
  kMsgLessThan500 = 215,
  kMsgLessThan200 = 216,
  kMsgIoError = 217,
  kMsgRecoveredReport = 218,
  kMsgLostReport = 219,
  kMsgMacConvertQuestion = 220,
  kMsgMacDamaged = 221,
  kMsgCopyError = 222,
  kMsgDriveLocked = 223,
  kMsgInvalidDate = 224,
  kMsgZipDigits = 225,
  kMsgStateAbbreviation = 226,
  kMsgPicturePath = 227,
  kMsgFastFillOrder = 228,
  kMsgNoRecordsExport = 229,
  kMsgNoRecordsSplit = 230,
  kMsgNotLdif = 231,
  kMsgNoRecordsReport = 232,
  kMsgReportTooWide = 233,
  kMsgPrintingError = 234,
  kMsgEditSubclassing = 235,
  kMsgCheckBoxSubclassing = 236,
  kMsgUserFieldSubclassing = 237,

  kProgressSorting = 254,
  kProgressPacking = 255,
  kProgressClosing = 256,
  kProgressFixing = 257,
  kProgressConvert = 258,
  kProgressCopying = 259,
  kProgressBulkMail = 260,
  kProgressTesting = 261,
  kProgressPrinting = 262,
  kProgressFinding = 263,
  kProgressSearching = 264,
  kProgressImporting = 265,
  kProgressExporting = 266,
  kProgressMerge = 267,
  kProgressSplit = 268,
  kProgressSetCategories = 269,
  kProgressResetCategories = 270,
  kProgressInvertCategories = 271,

  kUndoMenu = 356,
  kRedoMenu = 357,
  kUndoDelete = 358,
  kUndoClear = 359,
  kUndoDuplicate = 360,
  kUndoAdd = 361,
};

// The text of a database string (Windows-1252).
std::string DbText(int id);
// Shows a database message as it stands, in a box captioned with the
// program's name: error boxes for failures, information for reports.
void ShowDbMessage(int id);
void ShowDbText(const std::string& text, bool error = true);
// Asks a Yes/No question; true for Yes.
bool AskDb(int id);
// The index failure message preceded by its code, "[2] Index file ...".
void ShowIndexMessage(int code);
// A file failure with the system error code, the file offset and the path.
void ShowFileError(int id, int code, long long offset, const std::string& path);

}  // namespace kartello::db
