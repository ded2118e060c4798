/*
 * Keeps a story as a table of 20-byte records in memory, with each paragraph's encoded block in
 * the swap file, and edits it one paragraph at a time. StoryStore does the storage: it finds the
 * table through Block, moves paragraph bytes through StoreBytes and ReadParagraph, and counts
 * changes in Touch. Story holds a decoded copy of the current paragraph; edits change that copy
 * and set dirty_, and Flush writes it back. The store therefore sees an edit only after a Flush,
 * which Select does before it loads another paragraph. Methods that can fail return 0 or an error
 * code.
 */
#include "storage/Story.h"

#include <algorithm>

#include "engine/LittleEndian.h"
#include "engine/Messages.h"

namespace kartello::text {

namespace {

// Header, override, tabs, the largest run area and the longest text.
constexpr std::int32_t kLargestBlock = 8 + 22 + 130 + 65535 + 65535;

}  // namespace

// Bytes 0 to 3, 6, 7 and 17 to 19 are not read, so nothing in the pointer or reserved fields can
// affect a loaded record.
ParagraphRecord DecodeParagraphRecord(const std::uint8_t* in) {
  ParagraphRecord r;
  r.id = le::GetU16(in + 4);
  r.length = le::GetI32(in + 8);
  r.position = le::GetI32(in + 12);
  r.flags = in[16];
  return r;
}

void EncodeParagraphRecord(const ParagraphRecord& r, std::uint8_t* out) {
  // Clearing all 20 bytes first is what writes the pointer and reserved fields as 0.
  std::fill(out, out + ParagraphRecord::kSize, std::uint8_t{0});
  le::PutU16(out + 4, r.id);
  le::PutI32(out + 8, r.length);
  le::PutI32(out + 12, r.position);
  out[16] = r.flags;
}

// Loads the story's table and hands out the live block itself, not a copy, so callers change the
// records in place.
int StoryStore::Block(std::uint16_t id, MemBlock** block) {
  if (int code = stories_.Load(id, 0)) return code;
  MemBlock* b = stories_.at(stories_.FindById(id)).data;
  // A table must hold a whole number of records and at least one. Callers rely on this: they
  // divide the size by 20 without a check, and Copy reads paragraphs[0].
  if (!b || b->size < 0 || b->size % static_cast<std::int32_t>(ParagraphRecord::kSize) != 0 ||
      b->size == 0)
    return kTextBadBlock;
  *block = b;
  return 0;
}

// An id not seen before starts at 0, so its first change gives version 1. The entry is also
// flagged as changed.
void StoryStore::Touch(std::uint16_t id) {
  ++versions_[id];
  int index = stories_.FindById(id);
  if (index >= 0) stories_.at(index).flags |= kEntryChanged;
}

// Writes p's block and updates rec in memory only; the caller must put rec back in the table. On
// failure rec is unchanged and still describes the old block.
int StoryStore::StoreBytes(const Paragraph& p, ParagraphRecord* rec) {
  std::vector<std::uint8_t> bytes = EncodeParagraph(p);
  std::int32_t n = static_cast<std::int32_t>(bytes.size());
  // A block that fits stays where it is. With an old length of 300, a block of 250 bytes is
  // written at the same position and the last 50 bytes are freed; one of 320 bytes gets new space,
  // and the old 300 are freed.
  std::int32_t at = rec->length > 0 && n <= rec->length ? rec->position : files_.Allocate(n);
  if (at < 0) return kSwapCannotWriteToDocument;
  if (int code = files_.WriteAt(at, n, bytes.data())) {
    if (at != rec->position) files_.Free(at, n);
    return code;
  }
  // Old space is given up only after the write has succeeded, so a failed move leaves the earlier
  // block allocated.
  if (rec->length > 0) {
    if (at == rec->position) {
      if (n < rec->length) files_.Free(at + n, rec->length - n);
    } else {
      files_.Free(rec->position, rec->length);
    }
  }
  rec->position = at;
  rec->length = n;
  // The flags are rebuilt from p instead of being merged, because ReadParagraph passes them to
  // DecodeParagraph and they must match the parts now in the block.
  rec->flags = static_cast<std::uint8_t>(kEntryStored | kParaChanged | p.Flags());
  return 0;
}

// The paragraph is stored first, since its record needs the position and length. Each later
// failure undoes the earlier steps, and *id is set only on success.
int StoryStore::Create(std::uint16_t* id) {
  ParagraphRecord rec;
  rec.id = 1;
  if (int code = StoreBytes(Paragraph{}, &rec)) return code;
  MemBlock* block = NewClearedBlock(ParagraphRecord::kSize);
  if (!block) {
    files_.Free(rec.position, rec.length);
    return kTextMemError;
  }
  EncodeParagraphRecord(rec, block->data);
  int index = stories_.AddEntry(-1, block, false);
  if (index < 0) {
    DisposeBlock(block);
    files_.Free(rec.position, rec.length);
    return kTextMemError;
  }
  *id = stories_.at(index).id;
  return 0;
}

// Reads the whole source before making anything, so an unreadable paragraph leaves no partial
// story behind. Create already supplies one paragraph, so the first is written over it and the
// others are inserted after it. Paragraph ids are assigned anew, from 1 upward.
int StoryStore::Copy(std::uint16_t id, std::uint16_t* copy) {
  int count = 0;
  if (int code = ParagraphCount(id, &count)) return code;
  std::vector<Paragraph> paragraphs(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    if (int code = ReadParagraph(id, i, &paragraphs[static_cast<std::size_t>(i)])) return code;
  std::uint16_t made = 0;
  if (int code = Create(&made)) return code;
  if (int code = WriteParagraph(made, 0, paragraphs[0])) {
    Delete(made);
    return code;
  }
  for (int i = 1; i < count; ++i)
    if (int code = InsertParagraph(made, i, paragraphs[static_cast<std::size_t>(i)])) {
      Delete(made);
      return code;
    }
  *copy = made;
  return 0;
}

// The file space is freed before the table entry goes, because only the records know where the
// paragraphs lie.
int StoryStore::Delete(std::uint16_t id) {
  std::vector<ParagraphRecord> records;
  if (Records(id, &records) == 0)
    for (const ParagraphRecord& r : records)
      if (r.length > 0 && r.position >= 0) files_.Free(r.position, r.length);
  return stories_.Delete(id);
}

int StoryStore::ParagraphCount(std::uint16_t id, int* count) {
  MemBlock* b = nullptr;
  if (int code = Block(id, &b)) return code;
  *count = b->size / static_cast<std::int32_t>(ParagraphRecord::kSize);
  return 0;
}

int StoryStore::Records(std::uint16_t id, std::vector<ParagraphRecord>* out) {
  MemBlock* b = nullptr;
  if (int code = Block(id, &b)) return code;
  out->clear();
  for (std::int32_t at = 0; at < b->size; at += ParagraphRecord::kSize)
    out->push_back(DecodeParagraphRecord(b->data + at));
  return 0;
}

int StoryStore::ReadParagraph(std::uint16_t id, int index, Paragraph* out) {
  MemBlock* b = nullptr;
  if (int code = Block(id, &b)) return code;
  if (index < 0 || index >= b->size / static_cast<std::int32_t>(ParagraphRecord::kSize)) return kTextBadPosition;
  ParagraphRecord r = DecodeParagraphRecord(b->data + index * ParagraphRecord::kSize);
  // A block is never shorter than its 8-byte header. Checking both ends here also keeps a bad
  // length from sizing the buffer below.
  if (r.length < 8 || r.length > kLargestBlock || r.position < 0) return kTextBadBlock;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(r.length));
  if (files_.ReadAt(r.position, r.length, bytes.data()) != 0) return kSwapCannotLoad;
  return DecodeParagraph(bytes.data(), bytes.size(), r.flags, out);
}

int StoryStore::WriteParagraph(std::uint16_t id, int index, const Paragraph& p) {
  MemBlock* b = nullptr;
  if (int code = Block(id, &b)) return code;
  if (index < 0 || index >= b->size / static_cast<std::int32_t>(ParagraphRecord::kSize)) return kTextBadPosition;
  std::uint8_t* at = b->data + index * ParagraphRecord::kSize;
  ParagraphRecord r = DecodeParagraphRecord(at);
  // A record with a negative field counts as having no block, so StoreBytes allocates new space
  // and frees nothing.
  if (r.length < 0 || r.position < 0) r.length = 0;
  if (int code = StoreBytes(p, &r)) return code;
  EncodeParagraphRecord(r, at);
  Touch(id);
  return 0;
}

// An index equal to the count appends. The table grows only after the paragraph is stored, and
// that space is freed again if the table cannot grow.
int StoryStore::InsertParagraph(std::uint16_t id, int index, const Paragraph& p) {
  MemBlock* b = nullptr;
  if (int code = Block(id, &b)) return code;
  int count = b->size / static_cast<std::int32_t>(ParagraphRecord::kSize);
  if (index < 0 || index > count) return kTextBadPosition;
  // A new paragraph id: one above the largest, else the smallest free one.
  std::vector<bool> used(65536, false);
  int largest = 0;
  for (int i = 0; i < count; ++i) {
    std::uint16_t pid = le::GetU16(b->data + i * ParagraphRecord::kSize + 4);
    used[pid] = true;
    largest = std::max<int>(largest, pid);
  }
  ParagraphRecord r;
  // Ids 1, 2 and 5 give 6. Once 65535 is taken, the search starts at 1 and takes the first gap; 0
  // is never given out, as it marks "none found" here.
  if (largest < 65535) {
    r.id = static_cast<std::uint16_t>(largest + 1);
  } else {
    for (int i = 1; i < 65536 && r.id == 0; ++i)
      if (!used[static_cast<std::size_t>(i)]) r.id = static_cast<std::uint16_t>(i);
    if (r.id == 0) return kTextMemError;
  }
  if (int code = StoreBytes(p, &r)) return code;
  std::int32_t old = b->size;
  if (SetBlockSize(b, old + static_cast<std::int32_t>(ParagraphRecord::kSize)) != 0) {
    files_.Free(r.position, r.length);
    return kTextMemError;
  }
  // The address is worked out after the resize, from the block's data as it now stands.
  std::uint8_t* at = b->data + index * ParagraphRecord::kSize;
  // Source and target overlap, with the target higher, so the copy must run from the end.
  // Inserting at index 1 of 3 moves bytes 20 to 59 up to 40 to 79.
  std::copy_backward(at, b->data + old, b->data + old + ParagraphRecord::kSize);
  EncodeParagraphRecord(r, at);
  Touch(id);
  return 0;
}

int StoryStore::DeleteParagraph(std::uint16_t id, int index) {
  MemBlock* b = nullptr;
  if (int code = Block(id, &b)) return code;
  int count = b->size / static_cast<std::int32_t>(ParagraphRecord::kSize);
  if (index < 0 || index >= count || count == 1) return kTextBadPosition;
  std::uint8_t* at = b->data + index * ParagraphRecord::kSize;
  ParagraphRecord r = DecodeParagraphRecord(at);
  if (r.length > 0 && r.position >= 0) files_.Free(r.position, r.length);
  // Closes the gap before the block shrinks; the other way round, the last record would be cut off
  // before it was moved.
  std::copy(at + ParagraphRecord::kSize, b->data + b->size, at);
  SetBlockSize(b, b->size - static_cast<std::int32_t>(ParagraphRecord::kSize));
  Touch(id);
  return 0;
}

// Reads stored paragraphs only, so edits pending in a Story must be flushed first to show up. On
// an error, out may hold the text gathered so far.
int StoryStore::WholeText(std::uint16_t id, std::string* out) {
  int count = 0;
  if (int code = ParagraphCount(id, &count)) return code;
  out->clear();
  for (int i = 0; i < count; ++i) {
    Paragraph p;
    if (int code = ReadParagraph(id, i, &p)) return code;
    *out += p.text;
  }
  if (!out->empty()) out->pop_back();
  return 0;
}

// --- Story ---

int Story::Loaded() { return index_ < 0 ? Select(0) : 0; }

// Shows a message for the two codes that have one and returns the code unchanged, so a caller can
// report and return in one statement.
int Story::Refuse(int code) {
  if (code == kTextParagraphTooLarge) ShowNumbered(MessageKind::Error, kTextManagerGroup, 4, 0);
  if (code == kTextMemError) ShowMessage(MessageKind::Error, "Mem error in work.", 0);
  return code;
}

// Reads into a local, so if the flush or the read fails, the current paragraph and its edits stay
// as they were.
int Story::Select(int index) {
  if (index == index_) return 0;
  if (int code = Flush()) return code;
  Paragraph p;
  if (int code = store_.ReadParagraph(id_, index, &p)) return code;
  para_ = std::move(p);
  index_ = index;
  return 0;
}

// dirty_ stays set when the write fails, so a later Flush tries again.
int Story::Flush() {
  if (!dirty_ || index_ < 0) return 0;
  if (int code = store_.WriteParagraph(id_, index_, para_)) return code;
  dirty_ = false;
  return 0;
}

int Story::ParagraphCount() {
  int n = 0;
  return store_.ParagraphCount(id_, &n) == 0 ? n : 0;
}

int Story::InsertBytes(std::size_t at, std::string_view bytes) {
  if (int code = Loaded()) return code;
  // A CR inside the text would put a second end into one paragraph; new paragraphs come from Split
  // or InsertParagraphAfter.
  if (bytes.find(kParagraphEnd) != std::string_view::npos) return kTextBadPosition;
  if (int code = InsertText(para_, at, bytes)) return Refuse(code);
  dirty_ = true;
  return 0;
}

int Story::DeleteBytes(std::size_t at, std::size_t count) {
  if (int code = Loaded()) return code;
  if (int code = DeleteText(para_, at, count)) return code;
  dirty_ = true;
  return 0;
}

int Story::Replace(std::size_t at, std::size_t count, std::string_view bytes) {
  if (int code = Loaded()) return code;
  if (bytes.find(kParagraphEnd) != std::string_view::npos) return kTextBadPosition;
  if (int code = ReplaceKeepingFirst(para_, at, count, bytes)) return Refuse(code);
  dirty_ = true;
  return 0;
}

// Splitting "abcdef" at 3 leaves "abc" and CR here and moves "def" and the old CR to the next
// paragraph. The offset of the CR itself is allowed and gives an empty next paragraph. The first
// half stays current.
int Story::Split(std::size_t c) {
  if (int code = Loaded()) return code;
  if (c >= para_.text.size()) return kTextBadPosition;
  Paragraph next;
  next.styleId = para_.styleId;
  next.text = para_.text.substr(c);
  // The override is worked out again from the effective format, so masked fields that merely equal
  // the style's are not carried over.
  ParagraphOverride o = OverrideFor(style().format, Format());
  if (o.mask) next.override = o;
  next.tabs = para_.tabs;
  std::vector<CharRun> mine;
  for (CharRun r : para_.runs) {
    // A run across the split is divided: with c = 3, a run 2 to 5 becomes 2 to 3 here and 0 to 2
    // in the next paragraph. Runs starting at or after c move whole.
    if (r.end > c) {
      CharRun moved = r;
      moved.start = static_cast<std::uint16_t>(std::max<std::size_t>(r.start, c) - c);
      moved.end = static_cast<std::uint16_t>(r.end - c);
      next.runs.push_back(moved);
      if (r.start >= c) continue;
      r.end = static_cast<std::uint16_t>(c);
    }
    mine.push_back(r);
  }
  Paragraph cur = para_;
  cur.text.resize(c);
  cur.text.push_back(kParagraphEnd);
  cur.runs = std::move(mine);
  // The second half is stored before para_ is cut, so if this fails the current paragraph still
  // has all its text.
  if (int code = store_.InsertParagraph(id_, index_ + 1, next)) return code;
  para_ = std::move(cur);
  dirty_ = true;
  return Flush();
}

// The joined paragraph keeps this one's style, override and tabs; the next one gives only its text
// and runs. On the last paragraph the read fails with kTextBadPosition.
int Story::JoinWithNext() {
  if (int code = Loaded()) return code;
  Paragraph next;
  if (int code = store_.ReadParagraph(id_, index_ + 1, &next)) return code;
  std::size_t n = para_.text.size() - 1;
  // Joining grows this paragraph as typing does: the same limit holds.
  if (!MayGrow(n, next.text.size())) return Refuse(kTextParagraphTooLarge);
  Paragraph cur = para_;
  cur.text.pop_back();
  // Takes the removed CR out of the runs too, so that none of them reaches into the text about to
  // be added.
  RunsAfterDelete(cur.runs, n, 1);
  cur.capacity = CapacityBeforeInsert(cur.capacity, cur.TextOffset(), n, next.text.size());
  // Joining "abc" and "de" has n = 3, so a run 0 to 2 of the next paragraph becomes 3 to 5.
  // MayGrow has already kept the sums within 16 bits.
  for (CharRun r : next.runs) {
    r.start = static_cast<std::uint16_t>(r.start + n);
    r.end = static_cast<std::uint16_t>(r.end + n);
    cur.runs.push_back(r);
  }
  cur.text += next.text;
  std::size_t area = cur.RunAreaSize();
  // The block header stores the run-area size in 16 bits. para_ is still untouched at this point.
  if (area > 65535) return Refuse(kTextMemError);
  para_ = std::move(cur);
  dirty_ = true;
  // The joined text must be stored before the next paragraph is deleted, or a failed write would
  // lose that paragraph's text.
  if (int code = Flush()) return code;
  return store_.DeleteParagraph(id_, index_ + 1);
}

int Story::InsertParagraphAfter(int index, std::string_view text) {
  if (int code = Flush()) return code;
  if (text.find(kParagraphEnd) != std::string_view::npos || text.size() > kParagraphLimit) return kTextBadPosition;
  // Starts from the Paragraph defaults: style id 0 and no override, tabs or runs. The CR is added
  // here, which is why the text may not bring one.
  Paragraph p;
  p.text = std::string(text) + kParagraphEnd;
  return store_.InsertParagraph(id_, index + 1, p);
}

int Story::DeleteParagraph(int index) {
  // Pending edits are written while index_ still names the right record.
  if (int code = Flush()) return code;
  if (int code = store_.DeleteParagraph(id_, index)) return code;
  if (index == index_) {
    // Without this reset, Select would see the same index and keep the deleted paragraph loaded.
    // Deleting index 2 of 3 then selects 1, the new last one; otherwise the paragraph that moved
    // into the gap is selected.
    index_ = -1;
    return Select(std::min(index, ParagraphCount() - 1));
  }
  if (index < index_) --index_;
  return 0;
}

int Story::Apply(std::size_t from, std::size_t to, std::uint16_t mask, const CharAttributes& values) {
  if (int code = Loaded()) return code;
  if (int code = ApplyAttributes(para_, from, to, mask, values)) return Refuse(code);
  dirty_ = true;
  return 0;
}

void Story::SetOverride(const std::optional<ParagraphOverride>& o) {
  // A nonzero result from Loaded is an error code, so a failed load drops the change without
  // telling the caller.
  if (Loaded()) return;
  para_.override = o;
  dirty_ = true;
}

void Story::SetTabs(const std::optional<TabBlock>& t) {
  if (Loaded()) return;
  para_.tabs = t;
  dirty_ = true;
}

int Story::InsertDatabaseField(std::size_t at, int field, const FieldSource& source) {
  if (int code = Loaded()) return code;
  // The insertion works on a copy, so an error leaves the paragraph as it was. The text:: prefix
  // is needed because the member's own name hides the free function.
  Paragraph p = para_;
  if (int code = text::InsertDatabaseField(p, at, field, source)) return Refuse(code);
  para_ = std::move(p);
  dirty_ = true;
  return 0;
}

int Story::InsertPageNumber(std::size_t at, int style, const FieldSource& source) {
  if (int code = Loaded()) return code;
  Paragraph p = para_;
  if (int code = text::InsertPageNumber(p, at, style, source)) return Refuse(code);
  para_ = std::move(p);
  dirty_ = true;
  return 0;
}

int Story::RefreshFields(std::size_t from, const FieldSource& source) {
  if (int code = Loaded()) return code;
  Paragraph p = para_;
  int code = text::RefreshFields(p, from, source);
  // Changes are kept even when code reports an error, and an unchanged paragraph is not marked
  // dirty, which avoids a needless write and a new version.
  if (p.text != para_.text || !(p.runs == para_.runs)) {
    para_ = std::move(p);
    dirty_ = true;
  }
  return code;
}

// Goes through Select, so the current paragraph's pending edits are included, and flushed once
// another is selected. The former paragraph is selected again at the end; if there was none, the
// last one stays current.
int Story::Paragraphs(std::vector<Paragraph>* out, const FieldSource* refresh) {
  int count = ParagraphCount();
  if (count <= 0) return kTextBadBlock;
  out->clear();
  out->reserve(static_cast<std::size_t>(count));
  int keep = index_;
  for (int i = 0; i < count; ++i) {
    if (int code = Select(i)) return code;
    out->push_back(para_);
    // Shown fields are refreshed in the copy: laying out for display never
    // writes to the story. A field that cannot grow keeps its old text.
    if (refresh) text::RefreshFields(out->back(), 0, *refresh);
  }
  return keep >= 0 ? Select(keep) : 0;
}

}  // namespace kartello::text
