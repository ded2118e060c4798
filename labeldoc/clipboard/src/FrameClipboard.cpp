/*
 * Moves frames, plain text and bitmaps between a document and the clipboard store. CopyFrames
 * writes each frame as a record into the swap file, with its story and the fonts beside it;
 * PasteFrames reads the records back, makes new frames and then translates story, font and link
 * ids from the store's to the document's. PasteTextFrame and PastePicture build frames from
 * foreign content through NewPastedFrame. The pasting functions end by selecting the result,
 * clearing the undo record and redrawing.
 */
#include "clipboard/FrameClipboard.h"

#include <algorithm>
#include <map>

#include "find/TextImport.h"
#include "labeltools/Arrange.h"
#include "labeltools/Tools.h"
#include "objects/PackedDib.h"
#include "platform/draw/DrawContext.h"

namespace kartello::clipboard {

namespace {

constexpr int kLineHeight = 12;   // points per pasted line
constexpr int kBoxLimit = 32767;  // the box's 16-bit width and height

// A new frame of kind with the tool's defaults, unturned at `at`, its size
// held to `room` (points) and to the box fields; nullptr when the view is
// full (the document says so).
FrameObject* NewPastedFrame(labeltools::LabelTools& tools, FrameKind kind, int tool, draw::Point at,
                            std::int64_t width, std::int64_t height, draw::Point room) {
  FrameObject* f = tools.doc().NewFrame(kind);
  if (!f) return nullptr;
  labeltools::ApplyToolDefaults(*f, tools.tool(tool).defaults);
  // The room is first brought into 1 to 32767, so the outer clamp has a valid range. A width of
  // 500 in a room of 200 gives 200; a room of 0 gives 1.
  auto limit = [](std::int64_t v, int roomSide) {
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, 1, std::clamp(roomSide, 1, kBoxLimit)));
  };
  FrameBox box = f->box();
  box.x = at.x;
  box.y = at.y;
  box.width = limit(width, room.x);
  box.height = limit(height, room.y);
  box.angle = 0;
  f->SetBox(box);
  f->SaveUndoCopy();
  return f;
}

// Only runs that set a font themselves are changed; the others have no id to translate.
void MapFonts(text::Paragraph& p, const text::FontTable& from, text::FontTable& to) {
  for (text::CharRun& r : p.runs)
    if (r.attrs.mask & text::kRunFont)
      r.attrs.Set(text::kRunFont, static_cast<std::int16_t>(MapFontId(from, to, r.attrs.Get(text::kRunFont))));
}

// A frame's link list rewritten: ids of the map become their new ids, the others go.
void RelinkFrame(FrameObject& f, const std::map<std::int32_t, std::int32_t>& newIds) {
  // The new links are gathered first, because the old list is emptied before they are added. With
  // 5 mapped to 12, the list 5, 9 becomes 12.
  std::vector<std::int32_t> links;
  for (std::int32_t id : f.linkList())
    if (auto it = newIds.find(id); it != newIds.end()) links.push_back(it->second);
  while (f.InGroup()) f.RemoveLastLink();
  for (std::int32_t id : links) f.AppendLink(id);
}

}  // namespace

int FillStory(text::StoryStore& store, std::uint16_t id, const std::vector<text::Paragraph>& paragraphs) {
  // An empty list leaves the story as it is and counts as success.
  if (paragraphs.empty()) return 0;
  int count = 0;
  if (int code = store.ParagraphCount(id, &count)) return code;
  // Deleting from the back keeps the remaining indexes valid. Paragraph 0 is overwritten rather
  // than deleted, so the story is never without a paragraph. An error stops the work at once, with
  // the earlier changes left in place.
  for (int i = count - 1; i > 0; --i)
    if (int code = store.DeleteParagraph(id, i)) return code;
  if (int code = store.WriteParagraph(id, 0, paragraphs.front())) return code;
  for (std::size_t i = 1; i < paragraphs.size(); ++i)
    if (int code = store.InsertParagraph(id, static_cast<int>(i), paragraphs[i])) return code;
  return 0;
}

int CopyStory(text::StoryStore& from, std::uint16_t id, const text::FontTable& fromFonts, text::StoryStore& to,
              text::FontTable& toFonts, std::uint16_t* copy) {
  int count = 0;
  if (int code = from.ParagraphCount(id, &count)) return code;
  // All paragraphs are read before the new story is created, so a read error leaves no empty story
  // behind in the target.
  std::vector<text::Paragraph> paragraphs(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    if (int code = from.ReadParagraph(id, i, &paragraphs[static_cast<std::size_t>(i)])) return code;
    MapFonts(paragraphs[static_cast<std::size_t>(i)], fromFonts, toFonts);
  }
  if (int code = to.Create(copy)) return code;
  return FillStory(to, *copy, paragraphs);
}

bool CopyFrames(ClipboardStore& store, labeltools::Selection& selection, text::DocumentText& text, Token* token) {
  selection.Prune();
  // This test has to come before Reset, or a copy with nothing selected would wipe the earlier
  // content.
  if (selection.frames().empty() || !store.usable()) return false;
  store.Reset();
  // The whole font table is taken over, so the font ids in the frame records stay valid in the
  // store without translation.
  store.fonts() = text.fonts();
  const Rect bounds = selection.Bounds();
  std::vector<FrameObject*> frames = selection.frames();
  // Groups go after the frames, and PasteFrames meets them in that order.
  frames.insert(frames.end(), selection.groups().begin(), selection.groups().end());
  for (FrameObject* f : frames) {
    // A copy of the frame, placed relative to the common bounds.
    std::unique_ptr<FrameObject> copy = CreateFrame(f->kind());
    if (!copy) continue;
    f->DuplicateInto(*copy);
    // With bounds starting at 100, 50, a frame at 130, 70 is stored at 30, 20; pasting at 10, 10
    // puts it at 40, 30.
    copy->ShiftOrigin(-bounds.left, -bounds.top);
    copy->selected = 0;
    // The index belongs to the document; in the store the entry's storyId ties the frame to its
    // text.
    copy->storyIndex = -1;
    std::vector<std::uint8_t> record;
    copy->WriteRecord(record);
    FrameEntry e;
    // The document's frame id is kept because the links in the records name groups by it; pasting
    // uses it as the key to the new id.
    e.id = f->frameId();
    e.kind = static_cast<std::uint8_t>(f->kind());
    e.size = static_cast<std::int32_t>(record.size());
    // A negative offset means that no room was given in the swap file.
    e.offset = store.files().Allocate(e.size);
    if (e.offset < 0 || store.files().WriteAt(e.offset, e.size, record.data()) != 0) {
      store.Reset();  // half a copy is no copy: the old token names nothing now
      return false;
    }
    e.flags = kEntryStored;
    // A text frame without a story is stored all the same, and pasting then gives it a new story
    // with nothing filled in.
    if (f->kind() == kTextFrame)
      if (const std::uint16_t story = text.StoryOf(f->frameId()))
        CopyStory(text.store(), story, text.fonts(), store.stories(), store.fonts(), &e.storyId);
    store.frames().Insert(store.frames().count(), e);
  }
  *token = store.Seal(kFrameToken);
  return true;
}

int PasteFrames(ClipboardStore& store, labeltools::LabelTools& tools, text::DocumentText& text, draw::Point at) {
  CLabelsDoc& doc = tools.doc();
  labeltools::Selection& selection = tools.pointer().selection();
  selection.Clear();
  std::map<std::int32_t, std::int32_t> newIds;  // stored frame id -> new frame id
  std::vector<FrameObject*> made;
  for (int i = 0; i < store.frames().count(); ++i) {
    const FrameEntry e = store.frames().at(i);
    // A negative size is taken as 0, since it would turn into a huge length as an unsigned number.
    std::vector<std::uint8_t> record(static_cast<std::size_t>(std::max(0, e.size)));
    std::unique_ptr<FrameObject> stored = CreateFrame(e.kind);
    // An entry that can't be rebuilt ends the loop; the frames already made stay and are finished
    // below.
    if (!stored || store.files().ReadAt(e.offset, e.size, record.data()) != 0 || !stored->ReadRecord(record)) break;
    FrameObject* f = doc.NewFrame(e.kind);  // says so when the view is full
    if (!f) break;
    stored->DuplicateInto(*f);
    f->ShiftOrigin(at.x, at.y);
    f->selected = 0;
    // The copied index must not point at a story of the document; GiveNewStory below supplies one
    // for text frames.
    f->storyIndex = -1;
    // An unset font stays unset instead of being looked up as an id.
    if (f->fontId != kUnsetAttribute)
      f->fontId = static_cast<std::int16_t>(MapFontId(store.fonts(), text.fonts(), f->fontId));
    if (f->kind() == kTextFrame) {
      std::uint16_t story = 0;
      text.GiveNewStory(*f, &story);
      // Without a stored story, or when no new one was given, there is nothing to fill.
      if (e.storyId && story) {
        int count = 0;
        std::vector<text::Paragraph> paragraphs;
        if (store.stories().ParagraphCount(e.storyId, &count) == 0)
          for (int p = 0; p < count; ++p) {
            text::Paragraph para;
            // A read error keeps the paragraphs before it, so the frame gets the first part of its
            // text.
            if (store.stories().ReadParagraph(e.storyId, p, &para) != 0) break;
            MapFonts(para, store.fonts(), text.fonts());
            paragraphs.push_back(std::move(para));
          }
        FillStory(text.store(), story, paragraphs);
      }
    }
    f->SaveUndoCopy();
    newIds[e.id] = f->frameId();
    made.push_back(f);
  }
  // Comes after the loop because mapping fonts can add entries to the document's table.
  text.SaveFonts();
  // The pasted frames form the groups their stored frames formed; links to
  // groups that were not copied are dropped.
  for (FrameObject* f : made) RelinkFrame(*f, newIds);
  // Group bounds are worked out only after relinking, as membership rests on the new links.
  for (FrameObject* f : made)
    if (f->kind() == kGroupFrame) labeltools::RecomputeGroupBounds(doc, *f);
  // Group frames are left out here; only the frames themselves are passed to Select.
  for (FrameObject* f : made)
    if (f->kind() != kGroupFrame) selection.Select(f);
  if (!made.empty()) doc.SetModified(true);
  tools.ClearUndoRecord();
  tools.Redraw();
  return static_cast<int>(made.size());
}

std::vector<std::string> PlainTextParagraphs(std::string_view cp1252) {
  std::string text;
  text.reserve(cp1252.size());
  for (std::size_t i = 0; i < cp1252.size(); ++i) {
    const char c = cp1252[i];
    // Only a CR directly before an LF is dropped; a lone CR, even as the last character, ends its
    // paragraph itself. "a", CR, LF, "b", LF, "c" turns into a, b and c parted by single CRs.
    if (c == '\r' && i + 1 < cp1252.size() && cp1252[i + 1] == '\n') continue;  // CR LF: the LF ends it
    text += c == '\n' ? '\r' : c;
  }
  return text::find::ImportParagraphs(text);
}

FrameObject* PasteTextFrame(labeltools::LabelTools& tools, text::DocumentText& text, std::string_view cp1252,
                            draw::Point at, draw::Point room) {
  const std::vector<std::string> lines = PlainTextParagraphs(cp1252);
  if (lines.empty()) return nullptr;
  // Starting at 1 gives a text of blank lines a width as well.
  std::size_t longest = 1;
  for (const std::string& l : lines) longest = std::max(longest, l.size());
  draw::FontMetrics metrics;
  // The default font is measured before a frame is made, so a failure here leaves the document
  // unchanged.
  if (draw::Fonts().Metrics(draw::FontSpec{}, &metrics) != 0) return nullptr;
  // With a longest line of 20 characters, an advance of 9 and 3 lines, this asks for 180 by 36
  // points. The 64-bit product can't overflow before NewPastedFrame limits it.
  const std::int64_t w = static_cast<std::int64_t>(longest) * std::max(1, metrics.Advance('W'));
  const std::int64_t h = static_cast<std::int64_t>(lines.size()) * kLineHeight;
  FrameObject* f = NewPastedFrame(tools, kTextFrame, labeltools::kTextTool, at, w, h, room);
  if (!f) return nullptr;
  std::uint16_t story = 0;
  if (text.GiveNewStory(*f, &story) == 0) {
    std::vector<text::Paragraph> paragraphs;
    for (const std::string& l : lines) {
      text::Paragraph p;
      // The split lines come without an end mark, so each paragraph gets its own.
      p.text = l + text::kParagraphEnd;
      paragraphs.push_back(std::move(p));
    }
    FillStory(text.store(), story, paragraphs);
  }
  labeltools::Selection& selection = tools.pointer().selection();
  selection.Clear();
  selection.Select(f);
  tools.ClearUndoRecord();
  tools.Redraw();
  return f;
}

PictureFrame* PastePicture(labeltools::LabelTools& tools, std::vector<std::uint8_t> packedDib, std::int32_t width,
                           std::int32_t height, draw::Point at, draw::Point room) {
  // Bad sizes or bitmap data are turned away before the selection or the document is touched.
  if (width <= 0 || height <= 0 || !CheckPackedDib(packedDib)) return nullptr;
  labeltools::Selection& selection = tools.pointer().selection();
  selection.Prune();
  // A copy of the list, so it doesn't depend on later changes to the selection.
  const std::vector<FrameObject*> selected = selection.frames();
  PictureFrame* frame = nullptr;
  // With two or more frames selected, or one of another kind, the selected frames are left alone
  // and a new one is made.
  if (selected.size() == 1 && selected[0]->kind() == kPictureFrame) {
    frame = static_cast<PictureFrame*>(selected[0]);
  } else {
    FrameObject* f = NewPastedFrame(tools, kPictureFrame, labeltools::kPictureTool, at, width, height, room);
    if (!f) return nullptr;
    frame = static_cast<PictureFrame*>(f);
  }
  if (!frame->SetBitmap(std::move(packedDib))) return nullptr;
  PictureRecord picture;
  // The source rectangle covers the whole bitmap, so no cropping carries over from a picture the
  // frame held before.
  picture.source = {0, 0, width, height};
  picture.scaleWithBox = 0;
  // Display and printout settings are the two things taken from the frame's present picture; they
  // must be read before SetPicture replaces it.
  picture.display = frame->picture().display;
  picture.printout = frame->picture().printout;
  frame->ClearImportedFile();
  frame->SetPicture(picture);
  selection.Clear();
  selection.Select(frame);
  tools.doc().SetModified(true);
  tools.ClearUndoRecord();
  tools.Redraw();
  return frame;
}

}  // namespace kartello::clipboard
