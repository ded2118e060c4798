#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "labeldoc/FileManager.h"
#include "labeldoc/ObjectTable.h"
#include "labeldoc/Tables.h"
#include "storage/Fields.h"
#include "storage/ParagraphBlock.h"
#include "storage/StyleSheet.h"

namespace kartello::text {

// One entry of a story's paragraph table, stored as 20 bytes:
//   0 int32 data pointer (written 0)   4 uint16 id   6 uint16 reserved
//   8 int32 length of the paragraph's block   12 int32 its position in the swap file
//  16 byte flags (swap bits 0x01..0x04, paragraph bits 0x08/0x20/0x40/0x80)
//  17 3 reserved
struct ParagraphRecord {
  std::uint16_t id = 0;
  std::int32_t length = 0;
  std::int32_t position = 0;
  std::uint8_t flags = 0;
  bool operator==(const ParagraphRecord&) const = default;
  static constexpr std::size_t kSize = 20;
};

// Stories of a document: each story's live data (in the story table) is a
// block of paragraph records; each paragraph's bytes live in the swap file.
class StoryStore {
 public:
  StoryStore(ObjectTable<HandleRecord>& stories, FileManager& files) : stories_(stories), files_(files) {}

  // A story of one empty paragraph.
  int Create(std::uint16_t* id);
  int Copy(std::uint16_t id, std::uint16_t* copy);
  int Delete(std::uint16_t id);

  int ParagraphCount(std::uint16_t id, int* count);
  int Records(std::uint16_t id, std::vector<ParagraphRecord>* out);
  int ReadParagraph(std::uint16_t id, int index, Paragraph* out);
  // Replaces paragraph index by p (stores only its used bytes).
  int WriteParagraph(std::uint16_t id, int index, const Paragraph& p);
  // Inserts p so that it becomes paragraph index.
  int InsertParagraph(std::uint16_t id, int index, const Paragraph& p);
  // The last paragraph of a story is never deleted.
  int DeleteParagraph(std::uint16_t id, int index);
  // The paragraphs' texts, each with its CR except the last one's.
  int WholeText(std::uint16_t id, std::string* out);

  FileManager& files() { return files_; }
  // Counts the changes of a story's paragraphs: a layout made at one count
  // holds until the count moves.
  std::uint64_t Version(std::uint16_t id) const {
    auto it = versions_.find(id);
    return it == versions_.end() ? 0 : it->second;
  }

 private:
  int Block(std::uint16_t id, MemBlock** block);
  void Touch(std::uint16_t id);
  int StoreBytes(const Paragraph& p, ParagraphRecord* rec);

  ObjectTable<HandleRecord>& stories_;
  FileManager& files_;
  std::map<std::uint16_t, std::uint64_t> versions_;
};

ParagraphRecord DecodeParagraphRecord(const std::uint8_t* in);
void EncodeParagraphRecord(const ParagraphRecord& r, std::uint8_t* out);

// The current story being edited: one paragraph at a time is loaded, edited
// and written back when another one becomes current.
class Story {
 public:
  Story(StoryStore& store, std::uint16_t id, const StyleTable& styles)
      : store_(store), id_(id), styles_(styles) {}
  ~Story() { Flush(); }
  Story(const Story&) = delete;
  Story& operator=(const Story&) = delete;

  std::uint16_t id() const { return id_; }
  int Select(int index);
  int Flush();
  int current() const { return index_; }
  const Paragraph& paragraph() const { return para_; }
  int ParagraphCount();

  // Typing and pasting into the current paragraph. A paragraph that holds
  // more than 65500 characters refuses more (message 504).
  int InsertBytes(std::size_t at, std::string_view bytes);
  int DeleteBytes(std::size_t at, std::size_t count);
  // Replaces count bytes at `at`; the new text takes the attributes the
  // first replaced character had.
  int Replace(std::size_t at, std::size_t count, std::string_view bytes);
  // Splits at offset (Enter); the new paragraph becomes index + 1.
  int Split(std::size_t at);
  // Removes the current paragraph's CR, joining the next paragraph to it.
  int JoinWithNext();
  int InsertParagraphAfter(int index, std::string_view text);
  int DeleteParagraph(int index);

  CharAttributes AttributesAt(std::size_t offset) const { return text::AttributesAt(para_.runs, offset); }
  int Apply(std::size_t from, std::size_t to, std::uint16_t mask, const CharAttributes& values);

  const StyleSheet& style() const { return styles_.Find(para_.styleId); }
  ParagraphFormat Format() const { return EffectiveFormat(style().format, para_.override); }
  void SetOverride(const std::optional<ParagraphOverride>& o);
  const TabBlock& Tabs() const { return para_.tabs ? *para_.tabs : style().tabs; }
  void SetTabs(const std::optional<TabBlock>& t);

  int InsertDatabaseField(std::size_t at, int field, const FieldSource& source);
  int InsertPageNumber(std::size_t at, int style, const FieldSource& source);
  int RefreshFields(std::size_t from, const FieldSource& source);
  // Every paragraph, for layout; with a source, the copies' fields are
  // refreshed so that a layout shows current values (the story is not
  // written).
  int Paragraphs(std::vector<Paragraph>* out, const FieldSource* refresh = nullptr);

 private:
  int Loaded();
  int Refuse(int code);

  StoryStore& store_;
  std::uint16_t id_;
  const StyleTable& styles_;
  int index_ = -1;
  bool dirty_ = false;
  Paragraph para_;
};

}  // namespace kartello::text
