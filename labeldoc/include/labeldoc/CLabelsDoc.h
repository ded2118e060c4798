#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "labeldoc/CurrPageManager.h"
#include "labeldoc/DocRecords.h"
#include "labeldoc/FileManager.h"
#include "labeldoc/Tables.h"
#include "printing/LabelType.h"
#include "render/ColorTable.h"

namespace kartello {

// A label document: the design of one label face, possibly several pages.
// Only the frames of the displayed page(s) and the pasteboard are live
// objects; everything else waits in the swap file.
class CLabelsDoc {
 public:
  static constexpr int kMaxPages = 1000;

  // Document states.
  static constexpr int kConstructed = 0;
  static constexpr int kCreated = 1;
  static constexpr int kOpened = 2;

  enum class InsertWhere { Beginning, BeforePage, AfterPage, End };

  CLabelsDoc();
  ~CLabelsDoc();
  CLabelsDoc(const CLabelsDoc&) = delete;
  CLabelsDoc& operator=(const CLabelsDoc&) = delete;

  // A new document for a label type, its swap file in swapFolder.
  // Returns 0, or the error that kept it from being created.
  int NewDocument(const LabelType& type, const std::string& swapFolder);

  // The document's font table: font id to a 40-byte font record.
  struct FontEntry {
    std::int32_t id = 0;
    std::array<std::uint8_t, 40> record{};
    bool operator==(const FontEntry&) const = default;
  };
  static constexpr std::size_t kPrintSettingsSize = 48;
  using PrintSettings = std::array<std::uint8_t, kPrintSettingsSize>;
  static PrintSettings DefaultPrintSettings();

  // --- parts --------------------------------------------------------------
  DocLayout& layout() { return layout_; }
  const DocLayout& layout() const { return layout_; }
  DocPrefs& prefs() { return prefs_; }
  const LabelType& labelType() const { return labelType_; }
  FileManager& fileManager() { return files_; }
  ObjectTable<FrameEntry>& frames() { return frames_.table(); }
  ObjectTable<HandleRecord>& stories() { return stories_.table(); }
  render::ColorTable& colors() { return colors_; }
  PrintSettings& printSettings() { return printSettings_; }
  std::vector<FontEntry>& fonts() { return fonts_; }
  const std::vector<FontEntry>& fonts() const { return fonts_; }
  std::int32_t nextFontId() const { return nextFontId_; }
  void SetNextFontId(std::int32_t id) { nextFontId_ = id; }
  std::vector<PageRecord>& pages() { return pages_; }
  const std::vector<PageRecord>& pages() const { return pages_; }
  CurrPageManager& currPage() { return currPage_; }
  const CurrPageManager& currPage() const { return currPage_; }
  PasteboardList& pasteboard() { return pasteboard_; }

  // The document's own file, held open and exclusive while the document is
  // open (kNoFile for a new, unsaved document).
  FileHandle documentFile() const { return documentFile_; }
  const std::string& documentPath() const { return documentPath_; }
  void AdoptDocumentFile(FileHandle handle, const std::string& path);
  void CloseDocumentFile();
  void SetPrefs(const DocPrefs& prefs) { prefs_ = prefs; }
  void SetState(int state) { state_ = state; }
  void SetLabelType(const LabelType& type) { labelType_ = type; }

  int state() const { return state_; }
  bool modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }

  // --- geometry -------------------------------------------------------------
  // Canvas size and page rectangles from the page size and the pasteboard percentages.
  void ComputeCanvas();
  Rect GetBoundPG(int slot);
  // The displayed slot containing a canvas point (-1 for none) and the point
  // relative to that page.
  int PointToPage(std::int32_t x, std::int32_t y, std::int32_t* pageX = nullptr, std::int32_t* pageY = nullptr) const;
  int GetIndex(std::int32_t pageId);
  std::int16_t GetPageNumber(std::int32_t pageId);
  int GetPIndex(std::int16_t pageNumber);

  // --- pages ----------------------------------------------------------------
  int PageCount() const { return static_cast<int>(pages_.size()); }
  int FirstPageNumber() const { return layout_.firstPageNumber; }
  int LastPageNumber() const { return FirstPageNumber() + PageCount() - 1; }
  int CurrentPageNumber() const { return currPage_.pageSlots[0].pageNumber; }
  int PageIndexOfId(std::int32_t pageId) const;
  void GoToPage(int pageNumber);
  void LeaveCurrentPage();
  // Returns the number of pages inserted (it stops silently at 1000 pages).
  int InsertPages(InsertWhere where, int pageNumber, int count, std::int16_t pageType = 0);
  void DeletePages(int first, int last);

  // --- frames ---------------------------------------------------------------
  // Creates a frame in view, in front of all others; nullptr (with its
  // message) when the kind does not exist or the view is full.
  FrameObject* NewFrame(int kind);
  // Removes a frame for good. Returns 0, or 427 when it is not in the table.
  int DeleteFrame(FrameObject* frame);
  // The entry of a frame id, or nullptr.
  FrameEntry* FindFrame(std::uint16_t id, const FrameObject* expected = nullptr);
  // Loads a frame and marks it in view; nullptr when it cannot be loaded.
  FrameObject* LoadFrame(std::uint16_t id);

  // Removes for good a frame whose entry was kept for undo (location 3).
  // Returns 0, or 427 when there is no such entry.
  int DeleteKeptFrame(std::uint16_t id);

  // --- undo -------------------------------------------------------------------
  // The document's one undo record; labeldoc/undo makes and performs it.
  struct UndoRecord {
    std::int16_t kind = 0;           // 0: none
    std::uint8_t redoState = 0;      // 1: undone, can be redone
    int holder = -1;                 // the tool that made it
    std::vector<std::uint8_t> data;  // frame ids, or the deleted frame's place
  };
  UndoRecord& undoRecord() { return undo_; }
  const UndoRecord& undoRecord() const { return undo_; }

  // --- text chains ------------------------------------------------------------
  void LinkTextFrame(std::uint16_t frameId, std::uint16_t afterId);
  // Links frameId in front of beforeId, taking its story.
  void LinkTextFrameBefore(std::uint16_t frameId, std::uint16_t beforeId);
  void UnlinkTextFrame(std::uint16_t frameId);
  // The frame ids of the chain holding frameId, from its first frame on.
  std::vector<std::uint16_t> Chain(std::uint16_t frameId);

  // --- hooks for the windows ----------------------------------------------------
  // Called before the displayed pages are left, so the tools can finish.
  std::function<void()> onLeavingPage;
  // Called after a page is shown: its number and whether previous/next are possible.
  std::function<void(int pageNumber, bool previousEnabled, bool nextEnabled)> onPageShown;
  // Called just before a frame object is destroyed (deleted, or unloaded to
  // the swap file), so that nothing keeps its address.
  std::function<void(const FrameObject*)> onFrameReleased;

 private:
  void RenumberPages();
  void ShowPage(int pageNumber);
  void AssignFramesToPages();
  void CollectPageFrames();
  void BringBackPasteboard();
  void CurrPage2Page();
  void DeleteEntryForGood(std::uint16_t id);
  Rect GroupBounds(std::int32_t groupId);

  DocLayout layout_;
  DocPrefs prefs_;
  LabelType labelType_;
  PrintSettings printSettings_ = DefaultPrintSettings();
  render::ColorTable colors_;
  std::vector<FontEntry> fonts_;
  std::int32_t nextFontId_ = 0;
  FileHandle documentFile_ = kNoFile;
  std::string documentPath_;
  FileManager files_;
  FrameTable frames_{&files_};
  BlockTable stories_{&files_};
  std::vector<PageRecord> pages_;
  CurrPageManager currPage_;
  PasteboardList pasteboard_;
  UndoRecord undo_;
  int state_ = kConstructed;
  bool modified_ = false;
};

}  // namespace kartello
