#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/DocumentText.h"
#include "layout/LineLayout.h"

// Editing the text of a text frame's chain: caret and selection, keys,
// mouse clicks, attribute and paragraph commands and the "Change Text" undo
// step. Fed with plain key and mouse events; the window draws what it says.
namespace kartello::text {

// Virtual keys the view forwards besides characters.
inline constexpr int kKeyEnd = 35, kKeyHome = 36, kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40,
                     kKeyDelete = 46;
// Characters with a meaning of their own.
inline constexpr int kKeyBackspace = 8, kKeyTab = 9, kKeyEnter = 13;

struct KeyEvent {
  int code = 0;             // a Windows-1252 character, or a virtual key
  bool virtualKey = false;  // End, Home, arrows, Delete
  bool shift = false;
  bool control = false;
};

// A value that differs across the selection.
inline constexpr int kMixedValue = 0xFBA9;

// The attributes the toolbar and the menus show.
struct CurrentAttributes {
  int font = 0, size = 12, face = 0, color = 15, shade = 100, vertical = 0, smallCaps = 0;
  int alignment = kAlignLeft, lineSpacing = 0;
};

class TextEditor {
 public:
  // tool: the tool number that holds the undo records made here.
  TextEditor(CLabelsDoc& doc, DocumentText& text, int tool);

  // Edits a text frame (giving it a story when it has none); 0 stops.
  int Begin(std::uint16_t frameId);
  std::uint16_t frame() const { return frame_; }
  bool editing() const { return frame_ != 0 && story_ != 0; }

  TextPosition anchor() const { return anchor_; }
  TextPosition caret() const { return caret_; }
  TextPosition selectionStart() const;
  TextPosition selectionEnd() const;
  bool HasSelection() const { return !(anchor_ == caret_); }
  void Select(TextPosition anchor, TextPosition caret);
  void SelectAll();
  std::string SelectedText() const;

  // A key; false when it was refused (a beep sounded) or not for text.
  bool Key(const KeyEvent& e);
  // A press at a point of a frame of the chain (points from its box
  // origin, unturned); clicks 1 to 4; extend keeps the anchor.
  void Press(std::uint16_t frameId, LPoint p, int clicks, bool extend);
  void DragTo(std::uint16_t frameId, LPoint p);

  // --- commands ----------------------------------------------------------
  CurrentAttributes Current() const;
  // Values of the bits in mask to the selection, or to what is typed next.
  int ApplyChars(std::uint16_t mask, const CharAttributes& values);
  int SetFont(int fontId);
  int SetSize(int size);
  int Larger();
  int Smaller();
  int Plain();
  int ToggleFace(int bit);  // bold 1, italic 2, underline 4
  int ToggleAllCaps();
  int ToggleVertical(int v);  // -1 superscript, 1 subscript
  int SetAlignment(int alignment);
  int ToggleLineSpacing(int spacing);  // 3 one and a half, 4 double; again: single
  // Every paragraph touched by the selection.
  int ChangeParagraphs(const std::function<void(ParagraphFormat&)>& change);
  // The same with each paragraph's own tab block (none: the style's stops).
  int ChangeParagraphBlocks(const std::function<void(ParagraphFormat&, std::optional<TabBlock>&)>& change);
  // The current paragraph's format, tab stops (its own or its style's) and
  // the width of the text area of the frame showing it.
  ParagraphFormat CurrentFormat() const;
  TabBlock CurrentTabs() const;
  int CurrentAreaWidth() const;
  // One change of the story as its own "Change Text" step (replacing, text
  // import): change edits the story and may move the selection; then the
  // chain is laid out again.
  using StoryChange = std::function<int(Story&, TextPosition& anchor, TextPosition& caret)>;
  int ChangeStory(const StoryChange& change);
  int InsertPageNumber(int form);  // 0 arabic .. 4 lower-case letters
  int InsertDatabaseField(int field);

  // --- clipboard ----------------------------------------------------------
  // The paragraphs touched by the selection, whole with their formats, tabs
  // and runs, less the text before the selection in the first one and after
  // it in the last one.
  int CopySelection(std::vector<Paragraph>* out) const;
  // Deletes the selection as Backspace would, as one "Change Text" step.
  int CutSelection();
  // Inserts paragraphs (each ending in its CR) at the caret, in place of the
  // selection, as one "Change Text" step. A paragraph that would pass its
  // limit refuses the paste with message 505 and nothing changes.
  int Paste(const std::vector<Paragraph>& paragraphs);

  // After an undo or redo of "Change Text": the frame's story may be the other one.
  void AfterUndo(TextPosition restored);

  // --- what the view shows ---------------------------------------------------
  const DocumentText::ChainLayout& chain() const { return chain_; }
  // The caret's baseline point and its line's ascent and descent, in the
  // frame showing it.
  bool CaretAt(std::uint16_t* frameId, LPoint* baseline, int* ascent, int* descent) const;
  // Rectangles of the selection inside one frame of the chain.
  std::vector<LRect> SelectionRects(std::uint16_t frameId) const;
  // Called after every change of text or selection.
  std::function<void()> changed;

 private:
  struct LineRef {
    int frame = -1, line = -1;
    const LineRecord* record = nullptr;
  };
  // The chain laid out again: from an edit inside one paragraph on, or whole.
  int Relayout(const TextPosition* edit = nullptr);
  LineLayout Layout() const;
  int ParagraphCount() const { return static_cast<int>(chain_.paragraphs.size()); }
  int Length(int p) const;
  LineRef LineOf(TextPosition pos) const;
  // The attributes of the character at offset of paragraph p.
  CurrentAttributes AttributesOf(int p, int offset) const;
  std::vector<LineRef> AllLines() const;
  TextPosition Clamp(TextPosition pos) const;
  bool InsideField(TextPosition pos) const;
  bool FieldAt(int p, int offset) const;
  // Opens the undo step of a change; typing keeps one step open.
  void BeginStep(bool typing);
  int DeleteSelection();
  bool Type(char c);
  bool Backspace();
  bool DeleteForward();
  void Move(const KeyEvent& e);
  int ApplyToSelection(const std::function<int(Paragraph&, std::size_t, std::size_t)>& apply);
  // A field at the caret (replacing the selection), as one undo step.
  int InsertField(const std::function<int(Story&, std::size_t, const FieldSource&)>& insert);
  void Changed(bool keepGoal = false);

  CLabelsDoc& doc_;
  DocumentText& text_;
  int tool_;
  std::uint16_t frame_ = 0;
  std::uint16_t story_ = 0;
  DocumentText::ChainLayout chain_;
  TextPosition anchor_, caret_;
  int goalX_ = -1;  // Up and Down keep the caret's x
  bool typingStep_ = false;
  bool copyFailed_ = false;
  std::uint16_t pendingMask_ = 0;  // attributes for what is typed next
  CharAttributes pending_;
};

}  // namespace kartello::text
