#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "database/Database.h"
#include "database/EntryRules.h"

// An address database as its window sees it, without the widgets: the form
// (20 texts and the category boxes), store/show/clear, navigation, the
// counters and the enabling of the window's commands.
namespace kartello::db {

// Commands of a database window.
namespace dbcmd {
inline constexpr int kUpdateRecord = 32866;
inline constexpr int kAddAsNewRecord = 32865;
inline constexpr int kNewRecord = 32968;
inline constexpr int kDeleteRecord = 32867;
inline constexpr int kDuplicateRecord = 32868;
inline constexpr int kClearAllFields = 32869;
inline constexpr int kDeleteAllDuplicates = 32970;
inline constexpr int kSearchOption = 33240;
inline constexpr int kSortCriteria = 33243;
inline constexpr int kFindOne = 32874;
inline constexpr int kFindAll = 32875;
inline constexpr int kSearchAllFields = 32876;
inline constexpr int kQuery = 32877;
inline constexpr int kShowAllRecords = 32878;
inline constexpr int kDataEntryOptions = 32845;
inline constexpr int kFastFill = 32880;
inline constexpr int kImportGraphics = 32834;
inline constexpr int kFirstRecord = 33251;
inline constexpr int kPreviousRecord = 33249;
inline constexpr int kNextRecord = 33248;
inline constexpr int kLastRecord = 33250;
inline constexpr int kAddNewRecord = 33252;
inline constexpr int kDeleteCurrentRecord = 33254;
inline constexpr int kBrowseFieldFirst = 33361;
inline constexpr int kBrowseFieldLast = 33390;
inline constexpr int kSaveAs = 57604;
inline constexpr int kUndo = 57643;
inline constexpr int kReturnAddressInfo = 32846;
inline constexpr int kPreferences = 32955;
inline constexpr int kSelectCategories = 32870;
inline constexpr int kSetCategories = 32960;
inline constexpr int kResetCategories = 32961;
inline constexpr int kInvertCategories = 32962;
inline constexpr int kCreateUserCategories = 32843;
inline constexpr int kCreateUserFields = 32844;
inline constexpr int kSort = 32808;
}  // namespace dbcmd

inline constexpr int kFormFields = 20;

// The order of the view: up to three sort fields (-1 none) and the direction.
struct SortSettings {
  std::array<int, 3> fields{-1, -1, -1};
  bool descending = false;
  bool operator==(const SortSettings&) const = default;
};

// Whether text begins with prefix, ignoring the case of A..Z.
bool StartsWithFolded(std::string_view text, std::string_view prefix);

class DatabaseDocument {
 public:
  struct Counts {
    int current = 0;   // view position + 1, 0 when none
    int view = 0;      // records in the browser
    int database = 0;  // record slots minus deleted ones
  };

  DatabaseDocument() = default;
  ~DatabaseDocument();
  DatabaseDocument(const DatabaseDocument&) = delete;
  DatabaseDocument& operator=(const DatabaseDocument&) = delete;

  Database& db() { return db_; }
  const std::string& path() const { return path_; }

  // Each returns 0, or -1 after showing why (the document is then not open).
  int New(const std::string& path);
  int Open(const std::string& path);
  // Stores the form, then closes the database; the record shown is kept as
  // the one to show again next time.
  int Close();
  // Copies the database to target and goes on with the copy. Refused for
  // the database's own file and for a file in otherPaths (open elsewhere).
  int SaveAs(const std::string& target, const std::vector<std::string>& otherPaths);

  // The form.
  const std::string& FormText(int field) const { return texts_[static_cast<std::size_t>(field)]; }
  std::uint16_t FormCategories() const { return categories_; }
  // A change typed into a field; ignored as an edit while the form is filled.
  void EditField(int field, const std::string& text);
  void SetCategory(int category, bool on);  // 1..14
  bool loading() const { return loading_; }
  bool FormChanged() const { return db_.FormChanged(); }
  void ShowRecord();
  void ClearForm();
  void ReadForm();
  int StoreForm();
  // The field the cursor goes to after a record is shown.
  int FocusField() const { return FirstEntryField(EntryOrderOf()); }
  EntryOrder EntryOrderOf() const;
  bool International() const { return mdb().file().header.International(); }

  // Navigation; each shows the record it lands on.
  int GotoRecord(int position);
  int MoveBy(int delta);
  int SelectRow(int position);
  // Runs a record command (New, Add As New, Duplicate, Delete, Clear, Undo,
  // Update) and shows the result.
  int RunRecordCommand(int id);

  Counts counts() const;
  bool Enabled(int id) const;
  bool Checked(int id) const;
  std::string UndoText(bool fieldCanUndo) const { return db_.UndoMenuText(fieldCanUndo); }

  // Fast fill: while the entry record is shown, the typed key fields look
  // up the first record that begins with them (DatabaseFastFill.cpp).
  bool ShowsEntryRecord() const;
  int FastFillMode() const;  // 0 only on command, 1 automatically
  void SetFastFillMode(int mode);
  // Runs the lookup; true when a record matched and is shown.
  bool FastFill();
  bool fastFillDone() const { return fastFillDone_; }
  // The rest of the matched value painted after a key field's typed text.
  const std::string& Hint(int field) const { return hints_[static_cast<std::size_t>(field)]; }
  // Tab in a key field after a lookup: the whole matched value when the
  // typed text is exactly its beginning.
  void CompleteKeyField(int field);

  // Categories, names and the sort order (DocumentCategories.cpp); each
  // stores the form first and shows the current record afterwards.
  // Which categories the view shows, then a rebuild.
  int SelectCategories(bool all, const std::array<bool, kCategoryCount>& chosen);
  // Sets, resets or inverts the chosen bits in every record of the view.
  int ApplyCategories(CategoryOp op, std::uint16_t bits);
  void NameCategories(const std::array<std::string, kCategoryCount>& names);
  // Stores the six names and applies them to the field table.
  void NameUserFields(const std::array<std::string, kUserFieldCount>& names);
  // The names as the dialogs edit them: an unnamed user field is empty.
  std::array<std::string, kCategoryCount> CategoryNames() const;
  std::array<std::string, kUserFieldCount> UserFieldNames() const;
  SortSettings Sort() const;
  // Sorts by the settings (bulk-mail mode off) and rebuilds the view; a
  // rebuild the user stops keeps the order before it (Database::kCancelled).
  int SetSort(const SortSettings& sort);
  // The toolbar's "Sort by:": one field, or -1 for file order.
  int SortBy(int field);

  // The browse field and the text of a row.
  int BrowseField() const;
  void SetBrowseField(int field);
  std::string RowText(int position);

 private:
  Database& mdb() const { return const_cast<Database&>(db_); }
  void RecordTyped(int field, const std::string& text);
  void ForgetTyped();
  int ChangeView(const std::function<int()>& change);
  // Back from a matched record to the entry record with the typed texts.
  bool ReturnToEntry();

  Database db_;
  std::string path_;
  std::array<std::string, kFormFields> texts_;
  std::uint16_t categories_ = 0;
  bool loading_ = false;
  std::array<std::string, kFormFields> typed_;
  std::array<std::string, kFormFields> hints_;
  std::array<std::string, kFormFields> matched_;
  bool fastFillDone_ = false;
  std::int64_t entryOffset_ = -1;
};

// The databases open in the program (20 slots) and the active one, whose
// current record label merging reads.
class OpenDatabases {
 public:
  static constexpr int kSlots = 20;
  static OpenDatabases& Instance();
  bool Register(DatabaseDocument* doc);
  void Unregister(DatabaseDocument* doc);
  void SetActive(DatabaseDocument* doc) { active_ = doc; }
  DatabaseDocument* active() const { return active_; }
  std::vector<DatabaseDocument*> all() const;

 private:
  std::array<DatabaseDocument*, kSlots> slots_{};
  DatabaseDocument* active_ = nullptr;
};

}  // namespace kartello::db
