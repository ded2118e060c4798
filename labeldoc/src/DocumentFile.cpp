// Saving and opening label document files.
#include "labeldoc/DocumentFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/FileIO.h"
#include "engine/LittleEndian.h"
#include "engine/Messages.h"
#include "objects/PackedDib.h"
#include "objects/QuickAddressSpec.h"

namespace kartello {

namespace {

// Messages of the file and document groups.
constexpr int kReadErrorMessage = 3;        // 453
constexpr int kWriteErrorMessage = 4;       // 454
constexpr int kNoRoomToOpenMessage = 5;     // 455
constexpr int kOldVersionMessage = 1;       // 481
constexpr int kNotOursMessage = 2;          // 482
constexpr int kDamagedMessage = 4;          // 484
constexpr int kSaveFrameMessage = 9;        // 432, in the frame manager group

constexpr std::size_t kOldLabelTypeSize = 124;
constexpr std::int32_t kMaxFonts = 4096;

// Writes blocks one after another, remembering whether any write failed.
// Each write starts at the position the layout says, so a short write
// cannot shift what follows.
class BlockWriter {
 public:
  explicit BlockWriter(FileHandle h) : handle_(h) {}
  std::int32_t position() const { return static_cast<std::int32_t>(position_); }
  bool failed() const { return failed_; }
  void Write(const void* bytes, std::size_t n) {
    if (n == 0) return;
    if (FileSetPosition(handle_, kFromStart, position_) != 0 ||
        FileWrite(handle_, bytes, static_cast<std::int64_t>(n)) != 0)
      failed_ = true;
    position_ += static_cast<std::int64_t>(n);
  }
  void Write(const std::vector<std::uint8_t>& bytes) { Write(bytes.data(), bytes.size()); }
  void WriteI32(std::int32_t v) {
    std::uint8_t b[4];
    le::PutI32(b, v);
    Write(b, 4);
  }
  void Seek(std::int64_t position) { position_ = position; }
  void MarkFailed() { failed_ = true; }

 private:
  FileHandle handle_;
  std::int64_t position_ = 0;
  bool failed_ = false;
};

// The stored bytes of a table entry: the live object's when it is loaded,
// else the bytes in the swap file.
bool StoredFrameBytes(CLabelsDoc& doc, const FrameEntry& e, std::vector<std::uint8_t>& out) {
  out.clear();
  if ((e.flags & kEntryLoaded) && e.data) {
    e.data->WriteRecord(out);
    return true;
  }
  if (!(e.flags & kEntryStored) || e.size < FrameObject::kBaseRecordSize) return false;
  out.resize(static_cast<std::size_t>(e.size));
  return doc.fileManager().ReadAt(e.offset, e.size, out.data()) == 0;
}

bool StoredBlockBytes(FileManager& files, const HandleRecord& e, std::vector<std::uint8_t>& out) {
  out.clear();
  if ((e.flags & kEntryLoaded) && e.data) {
    out.assign(e.data->data, e.data->data + e.data->size);
    return true;
  }
  if (e.size == 0) return true;
  if (e.size < 0 || e.size > (1 << 26)) return false;
  out.resize(static_cast<std::size_t>(e.size));
  return files.ReadAt(e.offset, e.size, out.data()) == 0;
}

void WriteFrames(CLabelsDoc& doc, BlockWriter& w, DocHeader& h) {
  std::vector<FrameEntry> written = doc.frames().entries();
  std::vector<std::uint8_t> bytes;
  for (FrameEntry& e : written) {
    // The flags in a file only say whether a stored form is there, so that
    // the same document always gives the same bytes.
    bool stored = StoredFrameBytes(doc, e, bytes);
    e.flags = 0;
    if (stored) {
      e.offset = w.position();
      e.size = static_cast<std::int32_t>(bytes.size());
      e.flags = kEntryStored;
      w.Write(bytes);
    } else {
      ShowNumbered(MessageKind::Error, kFrameManagerGroup, kSaveFrameMessage, 0);
      e.offset = 0;
      e.size = 0;
    }
  }
  h.frameArray = w.position();
  h.frameEntries = static_cast<std::int32_t>(written.size());
  std::vector<std::uint8_t> array(written.size() * kFrameEntrySize);
  for (std::size_t i = 0; i < written.size(); ++i) EncodeFrameEntry(written[i], &array[i * kFrameEntrySize]);
  h.frameArrayLength = static_cast<std::int32_t>(array.size());
  w.Write(array);
}

void WriteStories(CLabelsDoc& doc, BlockWriter& w, DocHeader& h) {
  FileManager& files = doc.fileManager();
  std::vector<HandleRecord> written = doc.stories().entries();
  std::vector<std::uint8_t> story, block;
  for (HandleRecord& s : written) {
    if (!StoredBlockBytes(files, s, story)) {
      w.MarkFailed();
      story.clear();
    }
    std::size_t count = story.size() / kHandleRecordSize;
    std::vector<std::uint8_t> table(count * kHandleRecordSize);
    for (std::size_t i = 0; i < count; ++i) {
      HandleRecord p = DecodeHandleRecord(&story[i * kHandleRecordSize]);
      std::int32_t used = 0;
      if (StoredBlockBytes(files, p, block)) {
        used = ParagraphUsedBytes(block, p.flags);
        if (used < 0) {
          // A block this program cannot read is kept whole and the save
          // fails (the file marked damaged, the document still changed),
          // rather than dropping its text without a word.
          w.MarkFailed();
          used = static_cast<std::int32_t>(block.size());
        }
      } else {
        w.MarkFailed();
      }
      p.offset = w.position();
      p.size = used;
      p.flags = static_cast<std::uint8_t>((p.flags & 0xF8) | kEntryStored);  // keeps the paragraph's part bits
      w.Write(block.data(), static_cast<std::size_t>(used));
      EncodeHandleRecord(p, &table[i * kHandleRecordSize]);
    }
    s.offset = w.position();
    s.size = static_cast<std::int32_t>(table.size());
    s.flags = kEntryStored;
    w.Write(table);
  }
  h.storyArray = w.position();
  h.storyEntries = static_cast<std::int32_t>(written.size());
  std::vector<std::uint8_t> array(written.size() * kHandleRecordSize);
  for (std::size_t i = 0; i < written.size(); ++i) EncodeHandleRecord(written[i], &array[i * kHandleRecordSize]);
  h.storyArrayLength = static_cast<std::int32_t>(array.size());
  w.Write(array);
  h.blockFEnd = w.position();
}

// The preview picture of the first page, as stored: int32 length, then the
// packed bitmap. Empty when there is none to write.
std::vector<std::uint8_t> PreviewPicture(CLabelsDoc& doc, const PreviewRenderer& preview) {
  if (!preview || doc.prefs()[DocPrefs::kWritePreview] == 0) return {};
  if (doc.CurrentPageNumber() != doc.FirstPageNumber()) doc.GoToPage(doc.FirstPageNumber());
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  if (!preview(&width, &height, &rgb)) return {};
  std::vector<std::uint8_t> dib = PackDib24(width, height, rgb);
  if (dib.empty()) return {};
  std::vector<std::uint8_t> out(4);
  le::PutI32(out.data(), static_cast<std::int32_t>(dib.size()));
  out.insert(out.end(), dib.begin(), dib.end());
  return out;
}

}  // namespace

bool SaveDocument(CLabelsDoc& doc, const std::string& path, const PreviewRenderer& preview) {
  FileSpec spec = FileSpec::FromPath(path);
  if (FolderWritable(spec, true) != 0) return false;
  FileHandle handle = doc.documentFile();
  bool newlyOpened = false;
  if (handle == kNoFile || doc.documentPath() != path) {
    int code = FileOpenOrCreate(spec, kAccessReadWrite, handle);
    if (code != 0) {
      ShowSystemError(code);
      return false;
    }
    newlyOpened = true;
  }
  std::int64_t targetLength = 0;
  FileGetSize(handle, targetLength);
  std::int64_t needed = doc.fileManager().Size() - targetLength + 10000;
  if (static_cast<std::int64_t>(DiskFreeSpace(spec)) < needed) {
    ShowMessage(MessageKind::Error, "Disk is full", 0);
    if (newlyOpened) FileClose(handle);
    return false;
  }
  if (newlyOpened) doc.AdoptDocumentFile(handle, path);

  int current = doc.CurrentPageNumber();
  // Drawn before the frames go back into their tables; written last.
  const std::vector<std::uint8_t> previewPicture = PreviewPicture(doc, preview);
  doc.LeaveCurrentPage();

  BlockWriter w(handle);
  DocHeader h;
  h.signature = le::FourCC("dlKQ");
  h.secondSignature = le::FourCC("2_KQ");
  h.typeCode = le::FourCC("dlKQ");
  h.version = kDocumentVersion;
  h.bid = le::FourCC(" BID");
  w.Write(EncodeDocHeader(h));
  w.Write(EncodeDocPrefs(doc.prefs()));
  w.Write(EncodeDocLayout(doc.layout()));
  LabelTypeBytes type = EncodeLabelType(doc.labelType());
  w.Write(type.data(), type.size());
  if (w.position() > kBeginDataFilePos) {
    ShowMessage(MessageKind::Information, "kBeginDataFilePos is small", 0);
  } else {
    std::vector<std::uint8_t> zeros(static_cast<std::size_t>(kBeginDataFilePos - w.position()), 0);
    w.Write(zeros);
  }

  h.blockA = w.position();
  w.Write(doc.printSettings().data(), doc.printSettings().size());
  h.blockB = w.position();
  std::vector<std::uint8_t> colors = doc.colors().Encode();
  h.blockBLength = static_cast<std::int32_t>(colors.size());
  w.Write(colors);
  h.blockC = w.position();
  w.WriteI32(static_cast<std::int32_t>(doc.fonts().size()));
  for (const auto& font : doc.fonts()) {
    w.WriteI32(font.id);
    w.Write(font.record.data(), font.record.size());
  }
  h.blockCLength = w.position() - h.blockC;
  h.blockCEnd = w.position();
  h.blockD = w.position();
  std::vector<std::uint8_t> pages(doc.pages().size() * PageRecord::kSize);
  for (std::size_t i = 0; i < doc.pages().size(); ++i) EncodePageRecord(doc.pages()[i], &pages[i * PageRecord::kSize]);
  w.WriteI32(static_cast<std::int32_t>(pages.size()));
  w.Write(pages);
  h.blockDLength = w.position() - h.blockD;
  h.blockDEnd = w.position();
  h.pages = doc.PageCount();
  WriteFrames(doc, w, h);
  WriteStories(doc, w, h);
  h.preview = w.position();  // the end of F when there is no preview picture
  h.previewLength = static_cast<std::int32_t>(previewPicture.size());
  w.Write(previewPicture);
  h.totalLength = w.position();
  if (FileSetEnd(handle, h.totalLength) != 0) w.MarkFailed();

  // Any failed write marks the file damaged; the header goes last so the
  // flag covers the whole save.
  h.damaged = w.failed() ? 1 : 0;
  BlockWriter header(handle);
  header.Write(EncodeDocHeader(h));
  bool failed = w.failed() || header.failed();
  if (failed) ShowNumbered(MessageKind::Error, kFileManagerGroup, kWriteErrorMessage, 0);
  if (current != kNoPageNumber) doc.GoToPage(current);
  // A failed save keeps the document modified: the user must not be led to
  // close the only good copy.
  doc.SetModified(failed);
  return !failed;
}

namespace {

struct Refusal {
  int group;
  int index;
};
constexpr Refusal kDamagedFile{kFileManagerGroup, kReadErrorMessage};

bool Within(std::int64_t position, std::int64_t length, std::int64_t total, std::int64_t from = kBeginDataFilePos) {
  return position >= from && length >= 0 && position + length <= total;
}

// Checks every place and count of the header against the file before
// anything is allocated or read.
bool HeaderFits(const DocHeader& h, std::int64_t fileSize) {
  std::int64_t total = h.totalLength;
  if (total < kBeginDataFilePos || total > fileSize) return false;
  if (h.blockA != kBeginDataFilePos || !Within(h.blockA, CLabelsDoc::kPrintSettingsSize, total)) return false;
  if (h.blockBLength != static_cast<std::int32_t>(render::ColorTable::kRecordSize) ||
      !Within(h.blockB, h.blockBLength, total))
    return false;
  if (!Within(h.blockC, h.blockCLength, total) || h.blockCLength < 4) return false;
  if (!Within(h.blockD, h.blockDLength, total) || h.blockDLength < 4) return false;
  if (h.pages < 1 || h.pages > CLabelsDoc::kMaxPages ||
      static_cast<std::int64_t>(h.blockDLength) != 4 + static_cast<std::int64_t>(h.pages) * static_cast<std::int64_t>(PageRecord::kSize))
    return false;
  if (h.frameEntries < 0 || h.frameEntries > 65535 ||
      static_cast<std::int64_t>(h.frameArrayLength) != static_cast<std::int64_t>(h.frameEntries) * static_cast<std::int64_t>(kFrameEntrySize) ||
      !Within(h.frameArray, h.frameArrayLength, total))
    return false;
  if (h.storyEntries < 0 || h.storyEntries > 65535 ||
      static_cast<std::int64_t>(h.storyArrayLength) != static_cast<std::int64_t>(h.storyEntries) * static_cast<std::int64_t>(kHandleRecordSize) ||
      !Within(h.storyArray, h.storyArrayLength, total))
    return false;
  // The preview picture is never read, only kept inside the file.
  if (h.previewLength != 0 && (h.previewLength < 4 || !Within(h.preview, h.previewLength, total))) return false;
  return true;
}

bool ReadAt(FileHandle f, std::int64_t position, std::int64_t n, std::vector<std::uint8_t>& out) {
  out.assign(static_cast<std::size_t>(n), 0);
  return FileSetPosition(f, kFromStart, position) == 0 && FileRead(f, out.data(), n) == 0;
}

bool ReadFonts(CLabelsDoc& doc, const std::vector<std::uint8_t>& block) {
  le::Reader r(block);
  std::int32_t n = r.I32(0);
  if (n < 0 || n > kMaxFonts || static_cast<std::size_t>(4 + n * 44) != block.size()) return false;
  std::int32_t largest = 0;
  doc.fonts().clear();
  for (std::int32_t i = 0; i < n; ++i) {
    CLabelsDoc::FontEntry font;
    font.id = r.I32(4 + 44 * static_cast<std::size_t>(i));
    r.Bytes(8 + 44 * static_cast<std::size_t>(i), font.record.data(), font.record.size());
    largest = std::max(largest, font.id);
    doc.fonts().push_back(font);
  }
  doc.SetNextFontId(largest + 1);
  return true;
}

bool ReadPages(CLabelsDoc& doc, const std::vector<std::uint8_t>& block, std::int32_t pages) {
  std::unordered_set<std::int32_t> ids;
  doc.pages().clear();
  for (std::int32_t i = 0; i < pages; ++i) {
    PageRecord p = DecodePageRecord(&block[4 + static_cast<std::size_t>(i) * PageRecord::kSize]);
    if (p.pageId < 0 || !ids.insert(p.pageId).second) return false;
    doc.pages().push_back(p);
  }
  return true;
}

// Frame entries: ids unique and not 0, kinds the factory knows, stored forms
// inside the file, text chains through existing text frames without cycles.
bool ReadFrameEntries(CLabelsDoc& doc, const std::vector<std::uint8_t>& array, std::int64_t total) {
  auto& table = doc.frames();
  std::unordered_map<std::uint16_t, std::size_t> byId;
  std::vector<FrameEntry> entries;
  for (std::size_t i = 0; i * kFrameEntrySize < array.size(); ++i) {
    FrameEntry e = DecodeFrameEntry(&array[i * kFrameEntrySize]);
    if (e.id == 0 || !byId.emplace(e.id, i).second || !IsFrameKind(e.kind)) return false;
    bool unsaved = e.size == 0 && e.offset == 0;
    if (!unsaved && (e.size < FrameObject::kBaseRecordSize || !Within(e.offset, e.size, total))) return false;
    e.data = nullptr;
    e.flags = unsaved ? 0 : kEntryStored;
    entries.push_back(e);
  }
  for (const FrameEntry& e : entries) {
    for (std::uint16_t link : {e.previousText, e.nextText}) {
      if (link == 0) continue;
      auto it = byId.find(link);
      if (e.kind != kTextFrame || it == byId.end() || entries[it->second].kind != kTextFrame) return false;
    }
    if (e.nextText && entries[byId[e.nextText]].previousText != e.id) return false;
    if (e.previousText && entries[byId[e.previousText]].nextText != e.id) return false;
  }
  // With every link mutual, a chain is a cycle exactly when walking it from
  // any frame comes back to that frame.
  for (const FrameEntry& e : entries) {
    std::size_t steps = 0;
    for (std::uint16_t at = e.nextText; at != 0; at = entries[byId[at]].nextText)
      if (at == e.id || ++steps > entries.size()) return false;
  }
  for (const FrameEntry& e : entries) table.Insert(-1, e);
  table.ResetIds();
  return true;
}

// Every stored frame must read as a record of its kind, so that a damaged
// frame refuses the file now instead of going missing when its page shows.
bool FramesReadBack(CLabelsDoc& doc, FileHandle f) {
  std::vector<std::uint8_t> bytes;
  for (const FrameEntry& e : doc.frames().entries()) {
    if (!(e.flags & kEntryStored)) continue;
    std::unique_ptr<FrameObject> frame = CreateFrame(e.kind);
    if (!frame || !ReadAt(f, e.offset, e.size, bytes) || !frame->ReadRecord(bytes)) return false;
  }
  return true;
}

bool ReadStoryEntries(CLabelsDoc& doc, const std::vector<std::uint8_t>& array, std::int64_t total) {
  std::unordered_set<std::uint16_t> ids;
  for (std::size_t i = 0; i * kHandleRecordSize < array.size(); ++i) {
    HandleRecord e = DecodeHandleRecord(&array[i * kHandleRecordSize]);
    if (e.id == 0 || !ids.insert(e.id).second) return false;
    if (e.size % static_cast<std::int32_t>(kHandleRecordSize) != 0 || !Within(e.offset, e.size, total)) return false;
    e.data = nullptr;
    e.flags = kEntryStored;
    doc.stories().Insert(-1, e);
  }
  doc.stories().ResetIds();
  return true;
}

bool Refuse(Refusal r) {
  ShowNumbered(MessageKind::Error, r.group, r.index, 0);
  return false;
}

// Frames deleted while their deletion could still be undone are saved with
// the document, but the undo record is not: once the file is read back
// nothing can restore them, so they go instead of being carried from save
// to save. A story another frame still shows stays.
void DropFramesKeptForUndo(CLabelsDoc& doc) {
  std::vector<std::uint16_t> kept;
  for (const FrameEntry& e : std::as_const(doc.frames()).entries())
    if (e.location == kLocationDeletedForUndo) kept.push_back(e.id);
  for (std::uint16_t id : kept) {
    FrameEntry* e = doc.FindFrame(id);
    if (!e) continue;
    for (const FrameEntry& other : std::as_const(doc.frames()).entries())
      if (other.id != id && e->storyId != 0 && other.storyId == e->storyId) e->storyId = 0;
    doc.DeleteKeptFrame(id);
  }
}

}  // namespace

bool OpenDocument(CLabelsDoc& doc, const std::string& path) {
  FileSpec spec = FileSpec::FromPath(path);
  int access = FolderWritable(spec, true) == 0 ? kAccessReadWrite : kAccessRead;
  FileHandle f = kNoFile;
  if (int code = FileOpenExisting(spec, access, f)) {
    ShowSystemError(code);
    return false;
  }
  struct Closer {
    FileHandle& f;
    ~Closer() { FileClose(f); }
  } closer{f};
  std::string folder = spec.dir.empty() ? "." : spec.dir;
  if (doc.fileManager().CreateSwapFile(folder) != 0) return false;

  std::int64_t fileSize = 0;
  FileGetSize(f, fileSize);
  std::vector<std::uint8_t> bytes;
  if (!ReadAt(f, 0, std::min<std::int64_t>(fileSize, DocHeader::kSize), bytes) || bytes.size() < DocHeader::kSize)
    return Refuse({kDocumentManagerGroup, kNotOursMessage});
  DocHeader h = DecodeDocHeader(bytes);
  if (h.signature != le::FourCC("dlKQ") || h.secondSignature != le::FourCC("2_KQ"))
    return Refuse({kDocumentManagerGroup, kNotOursMessage});
  if (h.version < 6) return Refuse({kDocumentManagerGroup, kOldVersionMessage});
  // A version from the future would be misread as an old one.
  if (h.version > kDocumentVersion) return Refuse({kDocumentManagerGroup, kNotOursMessage});
  if (h.damaged) ShowNumbered(MessageKind::Information, kDocumentManagerGroup, kDamagedMessage, 0);
  if (!doc.fileManager().FreeSpaceAbove(h.totalLength))
    return Refuse({kFileManagerGroup, kNoRoomToOpenMessage});
  if (!HeaderFits(h, fileSize)) return Refuse(kDamagedFile);

  // The fixed part: preferences, layout, label type.
  bool old = h.version < kDocumentVersion;
  std::size_t typeSize = old ? kOldLabelTypeSize : LabelType::kSize;
  if (!ReadAt(f, DocHeader::kSize, DocPrefs::kSize + DocLayout::kSize + typeSize, bytes)) return Refuse(kDamagedFile);
  DocPrefs prefs;
  DocLayout layout;
  LabelType type;
  DecodeDocPrefs(std::span(bytes).subspan(0, DocPrefs::kSize), prefs);
  DecodeDocLayout(std::span(bytes).subspan(DocPrefs::kSize, DocLayout::kSize), layout);
  auto typeBytes = std::span(bytes).subspan(DocPrefs::kSize + DocLayout::kSize, typeSize);
  if (old) type = ConvertOldLabelType(typeBytes);
  else DecodeLabelType(typeBytes, type);
  if (layout.pageWidth <= 0 || layout.pageHeight <= 0 || !type.NameTerminated()) return Refuse(kDamagedFile);

  // The whole file goes into the swap file, so every recorded position is a swap offset too.
  if (FileSetPosition(f, kFromStart, 0) != 0 ||
      FileCopy(f, h.totalLength, doc.fileManager().handle(), 50) != 0)
    return Refuse({kFileManagerGroup, kReadErrorMessage});

  std::vector<std::uint8_t> block;
  if (!ReadAt(f, h.blockA, CLabelsDoc::kPrintSettingsSize, block)) return Refuse(kDamagedFile);
  std::copy(block.begin(), block.end(), doc.printSettings().begin());
  if (!ReadAt(f, h.blockB, h.blockBLength, block) || doc.colors().Decode(block.data(), block.size()) != 0)
    return Refuse(kDamagedFile);
  if (!ReadAt(f, h.blockC, h.blockCLength, block) || !ReadFonts(doc, block)) return Refuse(kDamagedFile);
  if (!ReadAt(f, h.blockD, h.blockDLength, block) || le::GetI32(block.data()) != h.blockDLength - 4 ||
      !ReadPages(doc, block, h.pages))
    return Refuse(kDamagedFile);
  if (!ReadAt(f, h.frameArray, h.frameArrayLength, block) || !ReadFrameEntries(doc, block, h.totalLength))
    return Refuse(kDamagedFile);
  if (!FramesReadBack(doc, f)) return Refuse(kDamagedFile);
  if (!ReadAt(f, h.storyArray, h.storyArrayLength, block) || !ReadStoryEntries(doc, block, h.totalLength))
    return Refuse(kDamagedFile);

  doc.SetPrefs(prefs);
  doc.layout() = layout;
  doc.SetLabelType(type);
  DropFramesKeptForUndo(doc);
  // The pasteboard comes back first: its frames lie on every page.
  for (FrameEntry& e : doc.frames().entries()) {
    if (e.location != kLocationPasteboard) continue;
    if (doc.frames().SwapIn(e, 0) != 0) continue;
    if (e.kind == kGroupFrame) doc.pasteboard().groups.Append(e.data);
    else doc.pasteboard().frames.Append(e.data);
  }
  doc.ComputeCanvas();
  doc.GoToPage(doc.FirstPageNumber());
  doc.AdoptDocumentFile(f, path);
  f = kNoFile;  // kept open, exclusively, while the document is open
  doc.SetState(CLabelsDoc::kOpened);
  doc.SetModified(false);
  return true;
}

std::vector<std::uint8_t> DefaultQuickAddressSettings() {
  QuickAddressSpecBytes bytes = EncodeQuickAddressSpec(QuickAddressSpec{});
  return {bytes.begin(), bytes.end()};
}

namespace {
std::vector<std::uint8_t> DefaultPrefsFile(const DocPrefs& prefs, const std::vector<std::uint8_t>& quickAddress) {
  std::vector<std::uint8_t> out(4);
  le::PutI32(out.data(), 9);
  auto p = EncodeDocPrefs(prefs);
  out.insert(out.end(), p.begin(), p.end());
  out.insert(out.end(), quickAddress.begin(), quickAddress.end());
  return out;
}

int WriteWhole(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  FileHandle f = kNoFile;
  if (int code = FileCreateAlways(FileSpec::FromPath(path), kAccessWrite, f)) return code;
  int code = FileWrite(f, bytes.data(), static_cast<std::int64_t>(bytes.size()));
  FileClose(f);
  return code;
}
}  // namespace

DocPrefs ReadDefaultPrefs(const std::string& folder) {
  std::string path = folder + "/" + kDefaultPrefsFileName;
  FileHandle f = kNoFile;
  std::vector<std::uint8_t> bytes;
  if (FileOpenExisting(FileSpec::FromPath(path), kAccessRead, f) == 0) {
    std::int64_t size = 0;
    FileGetSize(f, size);
    if (size == static_cast<std::int64_t>(kDefaultPrefsSize)) ReadAt(f, 0, size, bytes);
    FileClose(f);
  }
  if (bytes.size() != kDefaultPrefsSize || le::GetI32(bytes.data()) != 9) {
    FileDelete(FileSpec::FromPath(path));
    WriteWhole(path, DefaultPrefsFile(DefaultDocPrefs(), DefaultQuickAddressSettings()));
    return DefaultDocPrefs();
  }
  DocPrefs prefs;
  DecodeDocPrefs(std::span(bytes).subspan(4, DocPrefs::kSize), prefs);
  return prefs;
}

int WriteDefaultPrefs(const std::string& folder, const DocPrefs& prefs) {
  ReadDefaultPrefs(folder);  // repairs a bad file first, keeping its QuickAddress part otherwise
  std::string path = folder + "/" + kDefaultPrefsFileName;
  FileHandle f = kNoFile;
  if (int code = FileOpenExisting(FileSpec::FromPath(path), kAccessReadWrite, f)) return code;
  auto p = EncodeDocPrefs(prefs);
  int code = FileSetPosition(f, kFromStart, 4);
  if (code == 0) code = FileWrite(f, p.data(), static_cast<std::int64_t>(p.size()));
  FileClose(f);
  return code;
}

}  // namespace kartello
