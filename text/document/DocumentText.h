#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "labeldoc/CLabelsDoc.h"
#include "layout/LineLayout.h"
#include "render/FrameDraw.h"
#include "storage/FontTable.h"
#include "storage/Story.h"
#include "storage/StyleSheet.h"

// The text of a label document's text frames: their stories, the
// document's fonts and styles, the layout of each chain through its frames
// with runaround around the other objects of the page, and the drawing of
// a text frame's lines as the frame's content.
namespace kartello::text {

// The document's text preferences as the layout reads them.
LayoutPrefs LayoutPrefsOf(const DocPrefs& prefs);

// The document's font table (block C) as the text engine keeps it, and back.
FontTable FontTableOf(const CLabelsDoc& doc);
void StoreFontTable(CLabelsDoc& doc, const FontTable& fonts);

// A frame's obstacle-free area and the runaround outlines of the objects
// around it, all in the frame's own unturned coordinates: its box origin
// is (0, 0).
LayoutFrame LayoutAreaOf(const FrameObject& frame, const std::vector<const FrameObject*>& others);

// The runaround outline of `other` as a closed polygon in document points:
// its rectangle (type 1) or its shape (type 2) grown by its margin; empty
// when it has no runaround.
Obstacle RunaroundOutline(const FrameObject& other);

// Fields of a frame's text: the page number of the page its chain starts
// on, field names from the program, or merged values while a print job or
// preview hands them in.
class FrameFields : public FieldSource {
 public:
  FrameFields(long page, bool onPage, const std::function<std::string(int)>& names,
              const std::function<std::string(int)>* merged = nullptr)
      : page_(page), onPage_(onPage), names_(names), merged_(merged && *merged ? merged : nullptr) {}
  bool ShowingMergedData() const override { return merged_ != nullptr; }
  std::string MergeValue(int field) const override { return merged_ ? (*merged_)(field) : std::string(); }
  std::string FieldName(int field) const override {
    return names_ ? names_(field) : "Field " + std::to_string(field);
  }
  bool PageNumber(long* number) const override {
    *number = page_;
    return onPage_;
  }

 private:
  long page_;
  bool onPage_;
  const std::function<std::string(int)>& names_;
  const std::function<std::string(int)>* merged_;
};

// A canvas point (document points) in a frame's own unturned system, whose
// origin is the frame box's origin; and back.
LPoint FramePointOf(const FrameObject& frame, draw::Point canvas);
draw::Point CanvasPointOf(const FrameObject& frame, LPoint local);

class DocumentText {
 public:
  explicit DocumentText(CLabelsDoc& doc);
  DocumentText(const DocumentText&) = delete;
  DocumentText& operator=(const DocumentText&) = delete;

  StoryStore& store() { return store_; }
  const StyleTable& styles() const { return styles_; }
  FontTable& fonts() { return fonts_; }
  // Writes the font table back into the document (after adding fonts).
  void SaveFonts() { StoreFontTable(doc_, fonts_); }

  // Gives a text frame of the document a new story of one empty paragraph
  // (frames of a chain share the story of its first frame).
  int GiveNewStory(FrameObject& frame, std::uint16_t* storyId);
  // What the fields of a frame's text show.
  FrameFields FieldsOf(std::uint16_t frameId);
  // Refreshes the fields of a frame's story in the story itself (editing
  // does this; drawing only refreshes its laid-out copy): of one paragraph,
  // or of all with -1.
  int RefreshStory(std::uint16_t frameId, int paragraph = -1);
  // The story shown by a text frame, 0 for none.
  std::uint16_t StoryOf(std::uint16_t frameId);

  // The whole chain holding a frame laid out, each frame continuing where
  // the one before stopped; the text start of each frame is kept in its
  // table entry.
  struct ChainLayout {
    std::vector<std::uint16_t> ids;
    std::vector<Paragraph> paragraphs;
    std::vector<LayoutFrame> areas;
    std::vector<FrameLines> lines;
    int IndexOf(std::uint16_t id) const;
  };
  // The layout is kept and handed out again until the story, a frame's
  // box or its runaround obstacles, the page or the preferences change.
  int LayoutChain(std::uint16_t frameId, ChainLayout* out);
  // After an edit inside paragraph edit.paragraph that left the number of
  // paragraphs as it was (typing, Backspace, Delete, Shift+Enter): the kept
  // layout is rebuilt from the edited line on only as far as the change
  // reaches. Without a kept layout it is laid out whole.
  int RelayoutEdit(std::uint16_t frameId, TextPosition edit, ChainLayout* out);
  // How many times a chain was laid out whole (not handed out kept), and
  // how many times only from an edited line on.
  int layoutRuns() const { return layoutRuns_; }
  int relayoutRuns() const { return relayoutRuns_; }

  // The content step of text frames: their lines drawn into box (device
  // units, upright). Other kinds are left alone.
  void DrawContent(const FrameObject& frame, draw::DrawContext& dc, const render::ShapeBox& box,
                   const render::ColorTable& colors);
  render::ContentDrawer Drawer() {
    return [this](const FrameObject& f, draw::DrawContext& dc, const render::ShapeBox& box,
                  const render::ColorTable& colors) { DrawContent(f, dc, box, colors); };
  }

  // The name a database field shows while merged data is not shown.
  std::function<std::string(int field)> fieldName;
  // While set, database fields show these values instead (printing and
  // the preview); stories are laid out with them in memory and never
  // written. Call MergedValuesChanged when they answer for another record.
  std::function<std::string(int field)> mergeValue;
  void MergedValuesChanged() { ++mergeSerial_; }

 private:
  // The live objects of the frames that share a frame's page, loading
  // those that are not in memory; `loaded` collects what to unload after.
  std::vector<const FrameObject*> Neighbours(const FrameEntry& entry, std::vector<std::uint16_t>& loaded);
  FrameObject* Live(std::uint16_t id, std::vector<std::uint16_t>& loaded);
  // A story that cannot be laid out is reported once, not on every paint.
  void ReportOnce(std::uint16_t story, int code);

  CLabelsDoc& doc_;
  StoryStore store_;
  StyleTable styles_;
  FontTable fonts_;
  std::set<std::uint16_t> reported_;
  // What a kept layout was made from, by the chain's first frame.
  struct Kept {
    std::uint16_t story = 0;
    std::uint64_t version = 0;
    long page = 0;
    bool onPage = false;
    LayoutPrefs prefs;
    std::uint64_t merge = 0;  // the merge serial it was made with, 0 for names
    std::vector<std::uint16_t> ids;
    std::vector<LayoutFrame> areas;
    ChainLayout layout;
    // Made from the same frames, boxes, obstacles, page, preferences and merged record.
    bool Same(const Kept& now) const;
    std::vector<Paragraph> raw;  // the story as stored, kept while merging
  };
  // The chain of a frame, its areas and what a layout of it depends on.
  int Gather(std::uint16_t frameId, ChainLayout* out, Kept* inputs, std::vector<std::uint16_t>& loaded);
  // Each frame's text start into its table entry.
  void StoreStarts(const ChainLayout& chain);
  std::map<std::uint16_t, Kept> kept_;
  int layoutRuns_ = 0;
  int relayoutRuns_ = 0;
  std::uint64_t mergeSerial_ = 1;
};

}  // namespace kartello::text
