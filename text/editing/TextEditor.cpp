/*
 * Edits the text of one story that flows through a chain of frames, with the selection held as an
 * anchor and a caret. Begin attaches a frame; keys, mouse presses and formatting commands then
 * work from chain_, a laid-out copy of the story's paragraphs and lines. Changes go to the text
 * store, through Story or by reading and writing whole paragraphs, so chain_ is stale until
 * Relayout, and positions are clamped after that. BeginStep comes before a change, because it
 * copies the story for undo. Changed closes an operation by telling the listener.
 */
#include "editing/TextEditor.h"

#include <algorithm>
#include <cctype>

#include "engine/Messages.h"
#include "undo/Undo.h"

namespace kartello::text {

namespace {

constexpr int kUndoStoryLimit = 1000;  // more paragraphs: the change cannot be undone
constexpr int kCantUndoMessage = 2;    // 502
// Larger and Smaller start from kMixedSizeCounts when the selection holds several sizes, so they
// give 14 and 10.
constexpr int kMinSize = 6, kMaxSize = 400, kMixedSizeCounts = 12;
// Once the caret's paragraph is longer than this, Key refuses editing keys, deletions included;
// caret movement is handled earlier and still works.
constexpr std::size_t kBigParagraph = 65500;

// Double quotes by the "Quotes" preference: opening, closing.
constexpr unsigned char kQuotePairs[8][2] = {{147, 148}, {148, 148}, {132, 147}, {171, 187},
                                             {187, 171}, {'(', ')'}, {'[', ']'}, {'{', '}'}};

// Both marks take up a byte in the paragraph's text, so caret code has to step back over them to
// stay on the line they end.
bool IsEndMark(char c) { return c == kParagraphEnd || c == kLineBreak; }

// The cast matters: std::isalnum is undefined for negative values, and with a signed char the test
// against 192 would never hold.
bool WordChar(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == ':' || c == '@' || u >= 192;
}

// The paragraph decides first and the offset only breaks ties, so {1, 50} comes before {2, 0}.
bool operator<(const TextPosition& a, const TextPosition& b) {
  return a.paragraph != b.paragraph ? a.paragraph < b.paragraph : a.offset < b.offset;
}

}  // namespace

TextEditor::TextEditor(CLabelsDoc& doc, DocumentText& text, int tool) : doc_(doc), text_(text), tool_(tool) {}

// Frame id 0 detaches the editor and counts as success. An id that is unknown or not a text frame
// also leaves it detached, but returns kTextBadPosition.
int TextEditor::Begin(std::uint16_t frameId) {
  frame_ = frameId;
  story_ = 0;
  chain_ = {};
  anchor_ = caret_ = {};
  goalX_ = -1;
  typingStep_ = false;
  pendingMask_ = 0;
  if (frameId == 0) return 0;
  const FrameEntry* e = doc_.FindFrame(frameId);
  if (!e || e->kind != kTextFrame) {
    frame_ = 0;
    return kTextBadPosition;
  }
  // A text frame may have no story yet; it gets one here, so that the steps below have something
  // to lay out and edit.
  if (text_.StoryOf(frameId) == 0) {
    FrameObject* f = doc_.LoadFrame(frameId);
    if (!f) return kTextBadPosition;
    if (int code = text_.GiveNewStory(*f, nullptr)) return code;
  }
  story_ = text_.StoryOf(frameId);
  if (int code = text_.RefreshStory(frameId)) return code;
  // The caret starts where the frame's own text starts.
  int code = Relayout();
  const int index = chain_.IndexOf(frameId);
  if (index >= 0 && static_cast<std::size_t>(index) < chain_.lines.size()) caret_ = chain_.lines[static_cast<std::size_t>(index)].start;
  caret_ = anchor_ = Clamp(caret_);
  return code;
}

// With an edit position, RelayoutEdit gets the previous chain_ to start from; without one, the
// whole chain is laid out. The story id is read from the frame again in both cases.
int TextEditor::Relayout(const TextPosition* edit) {
  story_ = text_.StoryOf(frame_);
  int code = edit ? text_.RelayoutEdit(frame_, *edit, &chain_) : text_.LayoutChain(frame_, &chain_);
  // At least one paragraph is kept, so that code indexing by the caret's paragraph finds an entry
  // for paragraph 0.
  if (chain_.paragraphs.empty()) chain_.paragraphs.push_back(Paragraph{});
  return code;
}

LineLayout TextEditor::Layout() const {
  return LineLayout(chain_.paragraphs, text_.styles(), text_.fonts(), LayoutPrefsOf(doc_.prefs()));
}

// The last caret offset in a paragraph: the end mark is not counted, so "abc" plus its mark, 4
// bytes, gives 3. A paragraph out of range gives 0.
int TextEditor::Length(int p) const {
  if (p < 0 || p >= ParagraphCount()) return 0;
  return static_cast<int>(chain_.paragraphs[static_cast<std::size_t>(p)].text.size()) - 1;
}

// The paragraph is limited first because the offset's limit depends on it: offset 9 in a paragraph
// of Length 3 becomes 3. Lengths come from chain_, so after an edit this must wait for Relayout.
TextPosition TextEditor::Clamp(TextPosition pos) const {
  pos.paragraph = std::clamp(pos.paragraph, 0, std::max(0, ParagraphCount() - 1));
  pos.offset = std::clamp(pos.offset, 0, Length(pos.paragraph));
  return pos;
}

// The caret lies before the anchor after a backward selection, so edits take these ordered ends
// instead of the raw pair.
TextPosition TextEditor::selectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
TextPosition TextEditor::selectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }

// Attributes chosen at the old caret are dropped, since they were meant for text typed there.
void TextEditor::Select(TextPosition anchor, TextPosition caret) {
  anchor_ = Clamp(anchor);
  caret_ = Clamp(caret);
  pendingMask_ = 0;
  Changed();
}

void TextEditor::SelectAll() {
  const int last = ParagraphCount() - 1;
  Select({0, 0}, {last, Length(last)});
}

// A paragraph before the last one contributes its end mark too, so the pieces stay separated in
// the result; the last one stops at the selection's end.
std::string TextEditor::SelectedText() const {
  const TextPosition a = selectionStart(), b = selectionEnd();
  std::string out;
  for (int p = a.paragraph; p <= b.paragraph; ++p) {
    const std::string& t = chain_.paragraphs[static_cast<std::size_t>(p)].text;
    const int from = p == a.paragraph ? a.offset : 0;
    const int to = p == b.paragraph ? b.offset : static_cast<int>(t.size());
    out += t.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(std::max(0, to - from)));
  }
  return out;
}

// Forgets the column that Up and Down aim for unless the caller asks to keep it; -1 means none is
// remembered. The listener is optional.
void TextEditor::Changed(bool keepGoal) {
  if (!keepGoal) goalX_ = -1;
  if (changed) changed();
}

// --- where things are ---------------------------------------------------------

std::vector<TextEditor::LineRef> TextEditor::AllLines() const {
  // Lines are listed in chain order, frame after frame, which lets Up and Down cross from one
  // frame to the next. The record pointers lead into chain_ and must not be kept across a
  // Relayout.
  std::vector<LineRef> out;
  for (std::size_t f = 0; f < chain_.lines.size(); ++f)
    for (std::size_t l = 0; l < chain_.lines[f].lines.size(); ++l)
      out.push_back({static_cast<int>(f), static_cast<int>(l), &chain_.lines[f].lines[l]});
  return out;
}

// An offset where a line wraps fits two lines. With lines covering 0 to 9 and 10 to 17, offset 10
// returns the second at once, while 18 matches only as the second line's end. The record stays
// null if no line holds the position, so callers test it.
TextEditor::LineRef TextEditor::LineOf(TextPosition pos) const {
  LineRef found;
  for (const LineRef& r : AllLines()) {
    const LineRecord& l = *r.record;
    if (l.paragraph != pos.paragraph) continue;
    if (pos.offset >= l.start && pos.offset < l.start + l.count) return r;
    if (pos.offset == l.start + l.count) found = r;  // its end, unless a later line starts here
  }
  return found;
}

// Returns false when no laid-out line holds the caret; frameId, ascent and descent are then left
// untouched.
bool TextEditor::CaretAt(std::uint16_t* frameId, LPoint* baseline, int* ascent, int* descent) const {
  const LineRef r = LineOf(caret_);
  if (!r.record) return false;
  const std::size_t f = static_cast<std::size_t>(r.frame);
  if (!Layout().CaretPoint(chain_.lines[f], chain_.areas[f], caret_, baseline)) return false;
  *frameId = chain_.ids[f];
  *ascent = r.record->ascent;
  *descent = r.record->descent;
  return true;
}

// Gives one rectangle for each line of this frame that the selection touches; a selection over
// several frames needs one call per frame.
std::vector<LRect> TextEditor::SelectionRects(std::uint16_t frameId) const {
  std::vector<LRect> out;
  if (!HasSelection()) return out;
  const int f = chain_.IndexOf(frameId);
  if (f < 0 || static_cast<std::size_t>(f) >= chain_.lines.size()) return out;
  const TextPosition a = selectionStart(), b = selectionEnd();
  const LineLayout layout = Layout();
  for (const LineRecord& l : chain_.lines[static_cast<std::size_t>(f)].lines) {
    const TextPosition first{l.paragraph, l.start}, after{l.paragraph, l.start + l.count};
    // Both ranges are half-open: a line starting exactly at the selection's end, or ending exactly
    // at its start, is left out.
    if (!(first < b) || !(a < after)) continue;
    std::vector<std::int32_t> xs = layout.Boundaries(l);
    const bool starts = first < a || first == a;
    const bool ends = b < after;
    // A line holding offsets 10 to 19 with 13 to 40 selected in its paragraph starts at xs[3] and
    // runs to l.right. Only a line that contains an end of the selection needs a boundary; the
    // others use their own edges.
    const std::int32_t left = starts && a.paragraph == l.paragraph
                                  ? xs[static_cast<std::size_t>(std::clamp(a.offset - l.start, 0, static_cast<int>(xs.size()) - 1))]
                                  : l.left;
    const std::int32_t right = ends ? xs[static_cast<std::size_t>(std::clamp(b.offset - l.start, 0, static_cast<int>(xs.size()) - 1))]
                                    : l.right;
    // Pieces without width are dropped.
    if (right > left) out.push_back({left, l.top, right, l.bottom});
  }
  return out;
}

// Tells whether the byte at offset belongs to a database field. The max keeps a negative offset
// from wrapping to a huge index; the final test then rejects it.
bool TextEditor::FieldAt(int p, int offset) const {
  if (p < 0 || p >= ParagraphCount()) return false;
  const Paragraph& para = chain_.paragraphs[static_cast<std::size_t>(p)];
  const int k = RunIndexAt(para.runs, static_cast<std::size_t>(std::max(0, offset)));
  return k >= 0 && para.runs[static_cast<std::size_t>(k)].IsDatabaseField() && offset >= 0;
}

// True only when the bytes on both sides of pos lie in the same field run. A caret at a field's
// edge, or between two adjacent fields, is therefore not inside.
bool TextEditor::InsideField(TextPosition pos) const {
  return pos.offset > 0 && FieldAt(pos.paragraph, pos.offset - 1) && FieldAt(pos.paragraph, pos.offset) &&
         RunIndexAt(chain_.paragraphs[static_cast<std::size_t>(pos.paragraph)].runs, static_cast<std::size_t>(pos.offset - 1)) ==
             RunIndexAt(chain_.paragraphs[static_cast<std::size_t>(pos.paragraph)].runs, static_cast<std::size_t>(pos.offset));
}

// --- undo ---------------------------------------------------------------------------

void TextEditor::BeginStep(bool typing) {
  // Successive typing shares one undo record as long as that record is still this tool's text
  // change on this story and has not been undone. Otherwise a new copy is made, which must happen
  // before the text changes.
  const CLabelsDoc::UndoRecord& r = doc_.undoRecord();
  const bool open = r.kind == kUndoChangeText && r.holder == tool_ && r.redoState == 0 && ChangeTextStory(doc_) == story_;
  if (typing && typingStep_ && open) return;
  typingStep_ = typing;
  // Too long a story is not copied. The older undo record goes as well, because it would not
  // describe the text after this change.
  if (ParagraphCount() > kUndoStoryLimit) {
    ClearUndo(doc_);
    return;
  }
  std::uint16_t copy = 0;
  if (text_.store().Copy(story_, &copy) != 0) {
    ClearUndo(doc_);
    // The message appears once for a run of failures; a copy that succeeds arms it again. The edit
    // itself goes on without undo.
    if (!copyFailed_) ShowNumbered(MessageKind::Information, kTextManagerGroup, kCantUndoMessage, 0);
    copyFailed_ = true;
    return;
  }
  copyFailed_ = false;
  // The copy keeps the text as it was; the frames keep showing the story.
  RecordChangeText(doc_, tool_, story_, copy, caret_.paragraph, static_cast<std::uint16_t>(caret_.offset));
}

// Relayout runs first, so the restored position is clamped against the text that undo put in
// place, not against the old chain_.
void TextEditor::AfterUndo(TextPosition restored) {
  typingStep_ = false;
  pendingMask_ = 0;
  Relayout();
  caret_ = anchor_ = Clamp(restored);
  Changed();
}

// --- keys -------------------------------------------------------------------------------

bool TextEditor::Key(const KeyEvent& e) {
  if (!editing()) return false;
  // Relies on the movement codes forming one unbroken range from kKeyEnd to kKeyDown.
  const bool movement = e.virtualKey && e.code >= kKeyEnd && e.code <= kKeyDown;
  if (movement) {
    // Moving the caret closes the typing step, so text typed afterwards is undone separately.
    typingStep_ = false;
    Move(e);
    return true;
  }
  if (!e.virtualKey && e.control) return false;  // commands are the menus'
  if (static_cast<std::size_t>(Length(caret_.paragraph)) > kBigParagraph) {
    ShowNumbered(MessageKind::Error, kTextManagerGroup, 4, 0);
    return false;
  }
  // What the edit can touch: one paragraph unless a selection spans more.
  const TextPosition from = selectionStart();
  // Noted before the edit, because deleting collapses the selection and may change the number of
  // paragraphs.
  const bool spans = selectionEnd().paragraph != from.paragraph;
  const int paragraphs = ParagraphCount();
  bool done = false;
  if (e.virtualKey && e.code == kKeyDelete) {
    done = DeleteForward();
  } else if (!e.virtualKey && e.code == kKeyBackspace) {
    done = Backspace();
  } else if (!e.virtualKey && e.code == kKeyEnter) {
    // Refused before BeginStep, so this beep leaves the undo record alone.
    if (HasSelection() && InsideField(selectionStart())) return Beep(0), false;
    BeginStep(true);
    if (HasSelection() && DeleteSelection() != 0) return false;
    if (InsideField(caret_)) return Beep(0), false;
    Story s(text_.store(), story_, text_.styles());
    if (s.Select(caret_.paragraph) != 0) return false;
    int code = 0;
    // Shift+Enter stores a line break inside the paragraph and the caret moves one byte on; plain
    // Enter splits the paragraph and the caret goes to the start of the new one.
    if (e.shift) code = s.InsertBytes(static_cast<std::size_t>(caret_.offset), std::string(1, kLineBreak));
    else code = s.Split(static_cast<std::size_t>(caret_.offset));
    if (code == 0) caret_ = e.shift ? TextPosition{caret_.paragraph, caret_.offset + 1} : TextPosition{caret_.paragraph + 1, 0};
    done = code == 0;
  } else if (!e.virtualKey && e.code > 0 && e.code < 256) {
    done = Type(static_cast<char>(e.code));
  }
  if (!done) return false;
  anchor_ = caret_;
  int count = 0;
  // The paragraph count is needed besides the caret: Delete at a paragraph's end leaves the caret
  // in place yet joins the next paragraph, and only the count shows it.
  const bool oneParagraph = !spans && caret_.paragraph == from.paragraph &&
                            text_.store().ParagraphCount(story_, &count) == 0 && count == paragraphs;
  if (oneParagraph) {
    // Typing relays out from the changed line on, not the whole chain.
    text_.RefreshStory(frame_, from.paragraph);
    // The earlier of the two offsets is where the text first differs: typing at 5 leaves the caret
    // at 6 and gives 5, Backspace at 5 leaves it at 4 and gives 4.
    const TextPosition edit{from.paragraph, std::min(from.offset, caret_.offset)};
    Relayout(&edit);
  } else {
    text_.RefreshStory(frame_);
    Relayout();
  }
  // Clamped only now, since the new caret may lie beyond the lengths that chain_ held before
  // Relayout.
  caret_ = anchor_ = Clamp(caret_);
  Changed();
  return true;
}

// Inserts one character in place of the selection, and refuses with a beep if the caret or either
// end of the selection is inside a field. It moves only the caret; Key does the relayout that
// follows.
bool TextEditor::Type(char c) {
  if (InsideField(HasSelection() ? selectionStart() : caret_) || (HasSelection() && InsideField(selectionEnd()))) {
    Beep(0);
    return false;
  }
  const DocPrefs& prefs = doc_.prefs();
  unsigned char u = static_cast<unsigned char>(c);
  if (prefs[DocPrefs::kSmartQuotes] != 0 && (u == '\'' || u == '"')) {
    const TextPosition at = HasSelection() ? selectionStart() : caret_;
    const std::string& t = chain_.paragraphs[static_cast<std::size_t>(at.paragraph)].text;
    const char before = at.offset > 0 ? t[static_cast<std::size_t>(at.offset - 1)] : ' ';
    // The character before the insertion point decides the side. In say "hi" the first quote
    // follows a space and opens, the second follows a letter and closes; with quote pair 0 these
    // become 147 and 148.
    const bool opening = at.offset == 0 || before == ' ' || before == kTab;
    if (u == '\'') {
      u = opening ? 96 : 180;
    } else {
      // The clamp keeps a preference out of range from reading past the eight rows of the table.
      const int style = std::clamp<int>(prefs[DocPrefs::kQuotePair], 0, 7);
      u = kQuotePairs[style][opening ? 0 : 1];
    }
  }
  BeginStep(true);
  if (HasSelection() && DeleteSelection() != 0) return false;
  Story s(text_.store(), story_, text_.styles());
  if (s.Select(caret_.paragraph) != 0) return false;
  const std::size_t at = static_cast<std::size_t>(caret_.offset);
  if (s.InsertBytes(at, std::string(1, static_cast<char>(u))) != 0) return false;
  // Only the new byte gets the pending attributes. The mask stays set, so the letters typed next
  // get them too, until the caret is moved or the selection changes.
  if (pendingMask_) s.Apply(at, at + 1, pendingMask_, pending_);
  ++caret_.offset;
  return true;
}

// A field is not removed bytewise: with no selection, Backspace right after one just beeps. A
// selection may cover a whole field, because its edges do not count as inside.
bool TextEditor::Backspace() {
  if (HasSelection()) {
    if (InsideField(selectionStart()) || InsideField(selectionEnd())) return Beep(0), false;
    BeginStep(true);
    return DeleteSelection() == 0;
  }
  if (caret_.offset > 0) {
    if (FieldAt(caret_.paragraph, caret_.offset - 1)) return Beep(0), false;
    BeginStep(true);
    Story s(text_.store(), story_, text_.styles());
    if (s.Select(caret_.paragraph) != 0 || s.DeleteBytes(static_cast<std::size_t>(caret_.offset - 1), 1) != 0)
      return false;
    --caret_.offset;
    return true;
  }
  // Returning false keeps Key from laying out again, and no undo step is made.
  if (caret_.paragraph == 0) return false;  // the story's start: nothing to do
  BeginStep(true);
  Story s(text_.store(), story_, text_.styles());
  // Worked out before the join, while chain_ still has the old lengths: if the previous paragraph
  // has Length 5, the caret lands at offset 5, where the two texts meet.
  const TextPosition joined{caret_.paragraph - 1, Length(caret_.paragraph - 1)};
  if (s.Select(joined.paragraph) != 0 || s.JoinWithNext() != 0) return false;
  caret_ = joined;
  return true;
}

// Mirrors Backspace, but the caret keeps its position: either the byte after it goes, or at the
// paragraph's end the next paragraph is pulled up. At the story's end nothing happens.
bool TextEditor::DeleteForward() {
  if (HasSelection()) return Backspace();
  if (caret_.offset < Length(caret_.paragraph)) {
    if (FieldAt(caret_.paragraph, caret_.offset)) return Beep(0), false;
    BeginStep(true);
    Story s(text_.store(), story_, text_.styles());
    return s.Select(caret_.paragraph) == 0 && s.DeleteBytes(static_cast<std::size_t>(caret_.offset), 1) == 0;
  }
  if (caret_.paragraph + 1 >= ParagraphCount()) return false;
  BeginStep(true);
  Story s(text_.store(), story_, text_.styles());
  return s.Select(caret_.paragraph) == 0 && s.JoinWithNext() == 0;
}

// Removes the selected text and puts caret and anchor at its start. The caller must have called
// BeginStep and checked for fields; neither is done here.
int TextEditor::DeleteSelection() {
  const TextPosition a = selectionStart(), b = selectionEnd();
  Story s(text_.store(), story_, text_.styles());
  if (a.paragraph == b.paragraph) {
    if (int code = s.Select(a.paragraph)) return code;
    if (int code = s.DeleteBytes(static_cast<std::size_t>(a.offset), static_cast<std::size_t>(b.offset - a.offset))) return code;
  } else {
    if (int code = s.Select(a.paragraph)) return code;
    // Length leaves out the end mark, so the first paragraph keeps it until the join.
    if (int code = s.DeleteBytes(static_cast<std::size_t>(a.offset), static_cast<std::size_t>(Length(a.paragraph) - a.offset)))
      return code;
    // The index stays at a.paragraph + 1 because each deletion moves the rest down. From {1, 4} to
    // {4, 2}, index 2 is deleted twice; old paragraph 4 then sits at index 2, loses its first 2
    // bytes and is joined to paragraph 1.
    for (int p = a.paragraph + 1; p < b.paragraph; ++p)
      if (int code = s.DeleteParagraph(a.paragraph + 1)) return code;
    if (int code = s.Select(a.paragraph + 1)) return code;
    if (int code = s.DeleteBytes(0, static_cast<std::size_t>(b.offset))) return code;
    if (int code = s.Select(a.paragraph)) return code;
    if (int code = s.JoinWithNext()) return code;
  }
  // Changes held in s have to be written out before Relayout reads the story again.
  if (int code = s.Flush()) return code;
  caret_ = anchor_ = a;
  // The chain's copy follows, so that what comes next sees the new text.
  Relayout(a.paragraph == b.paragraph ? &a : nullptr);
  return 0;
}

// Works out the new caret position. With Shift the anchor stays and the selection grows or
// shrinks; without it the anchor follows the caret.
void TextEditor::Move(const KeyEvent& e) {
  TextPosition to = caret_;
  bool keepGoal = false;
  switch (e.code) {
    case kKeyLeft:
      if (to.offset > 0) --to.offset;
      else if (to.paragraph > 0) to = {to.paragraph - 1, Length(to.paragraph - 1)};
      break;
    case kKeyRight:
      if (to.offset < Length(to.paragraph)) ++to.offset;
      else if (to.paragraph + 1 < ParagraphCount()) to = {to.paragraph + 1, 0};
      break;
    case kKeyHome:
    case kKeyEnd: {
      // Home and End work on the laid-out line, not on the paragraph; if no line holds the caret
      // it stays put.
      const LineRef r = LineOf(caret_);
      if (!r.record) break;
      const LineRecord& l = *r.record;
      if (e.code == kKeyHome) {
        to.offset = l.start;
      } else {
        to.offset = l.start + l.count;
        const std::string& t = chain_.paragraphs[static_cast<std::size_t>(l.paragraph)].text;
        // Stay on this line: before its end mark, or before the space it wrapped at.
        if (l.count > 0) {
          // The offset after the last byte also starts the next line, and LineOf would pick that
          // one. For a line starting at 10 with 8 bytes, the last a space, End goes to 17 instead
          // of 18.
          const char last = t[static_cast<std::size_t>(to.offset - 1)];
          if (IsEndMark(last) || last == ' ') --to.offset;
        }
      }
      break;
    }
    case kKeyUp:
    case kKeyDown: {
      const std::vector<LineRef> lines = AllLines();
      const LineRef r = LineOf(caret_);
      if (!r.record) break;
      int index = 0;
      while (index < static_cast<int>(lines.size()) && lines[static_cast<std::size_t>(index)].record != r.record) ++index;
      const int target = index + (e.code == kKeyUp ? -1 : 1);
      if (target < 0 || target >= static_cast<int>(lines.size())) break;
      const LineLayout layout = Layout();
      // The x position is taken only on the first Up or Down of a series, so passing through a
      // short line does not lose the column.
      if (goalX_ < 0) {
        LPoint p;
        if (layout.CaretPoint(chain_.lines[static_cast<std::size_t>(r.frame)], chain_.areas[static_cast<std::size_t>(r.frame)],
                              caret_, &p))
          goalX_ = p.x;
      }
      const LineRecord& l = *lines[static_cast<std::size_t>(target)].record;
      std::vector<std::int32_t> xs = layout.Boundaries(l);
      const std::string& t = chain_.paragraphs[static_cast<std::size_t>(l.paragraph)].text;
      int last = static_cast<int>(xs.size()) - 1;
      // The place after an end mark belongs to the following line, so it is not a candidate.
      if (last > 0 && IsEndMark(t[static_cast<std::size_t>(l.start + last - 1)])) --last;
      // The nearest boundary wins, and on a tie the left one, because the comparison is strict:
      // with a goal of 100 and boundaries 0, 90 and 110, the choice is 90.
      int best = 0;
      for (int k = 0; k <= last; ++k)
        if (std::abs(xs[static_cast<std::size_t>(k)] - goalX_) < std::abs(xs[static_cast<std::size_t>(best)] - goalX_)) best = k;
      to = {l.paragraph, l.start + best};
      keepGoal = true;
      break;
    }
    default:
      break;
  }
  // With 3 to 7 selected, Left goes to 3 and Right to 7, whichever end the caret was at. Up, Down,
  // Home and End start from the caret instead.
  if (!e.shift && HasSelection() && (e.code == kKeyLeft || e.code == kKeyRight))
    to = e.code == kKeyLeft ? selectionStart() : selectionEnd();  // a selection collapses to its side
  caret_ = Clamp(to);
  if (!e.shift) anchor_ = caret_;
  pendingMask_ = 0;
  Changed(keepGoal);
}

// --- mouse --------------------------------------------------------------------------------

void TextEditor::Press(std::uint16_t frameId, LPoint p, int clicks, bool extend) {
  typingStep_ = false;
  pendingMask_ = 0;
  // Only a frame outside the current chain needs Begin; a press in another frame of the same chain
  // stays in the same story.
  if (frameId != frame_ && chain_.IndexOf(frameId) < 0) Begin(frameId);
  const int f = chain_.IndexOf(frameId);
  if (f < 0 || static_cast<std::size_t>(f) >= chain_.lines.size()) return;
  const FrameLines& lines = chain_.lines[static_cast<std::size_t>(f)];
  HitResult hit = Layout().HitTest(lines, chain_.areas[static_cast<std::size_t>(f)], p);
  TextPosition at;
  // When the point hits no line, the caret goes to the end of the frame's last line, or to the
  // frame's start position if it has no lines.
  if (hit.line >= 0) {
    at = {hit.paragraph, hit.offset};
  } else if (!lines.lines.empty()) {
    const LineRecord& l = lines.lines.back();
    at = {l.paragraph, l.start + l.count};
  } else {
    at = lines.start;
  }
  at = Clamp(at);
  const std::string& t = chain_.paragraphs[static_cast<std::size_t>(at.paragraph)].text;
  TextPosition from = at, to = at;
  if (clicks == 2) {
    while (from.offset > 0 && WordChar(t[static_cast<std::size_t>(from.offset - 1)])) --from.offset;
    while (to.offset < Length(at.paragraph) && WordChar(t[static_cast<std::size_t>(to.offset)])) ++to.offset;
  } else if (clicks == 3 && hit.line >= 0) {
    const LineRecord& l = lines.lines[static_cast<std::size_t>(hit.line)];
    from.offset = l.start;
    // A line's count can take in the paragraph's end mark, which the selection must leave out.
    to.offset = std::min(l.start + l.count, Length(at.paragraph));
  } else if (clicks >= 4) {
    // Four or more clicks select the whole paragraph apart from its leading spaces.
    from.offset = 0;
    while (from.offset < Length(at.paragraph) && t[static_cast<std::size_t>(from.offset)] == ' ') ++from.offset;
    to.offset = Length(at.paragraph);
  }
  // Extending moves only the caret, so the selection runs from the existing anchor to the press.
  if (extend && clicks == 1) {
    caret_ = at;
  } else {
    anchor_ = from;
    caret_ = to;
  }
  Changed();
}

// Extends the selection while the anchor stays. Points outside the chain or off the lines are
// ignored, and the listener is told only if the position really changed.
void TextEditor::DragTo(std::uint16_t frameId, LPoint p) {
  const int f = chain_.IndexOf(frameId);
  if (f < 0 || static_cast<std::size_t>(f) >= chain_.lines.size()) return;
  HitResult hit = Layout().HitTest(chain_.lines[static_cast<std::size_t>(f)], chain_.areas[static_cast<std::size_t>(f)], p);
  if (hit.line < 0) return;
  const TextPosition to = Clamp({hit.paragraph, hit.offset});
  if (to == caret_) return;
  caret_ = to;
  Changed();
}

// --- commands ----------------------------------------------------------------------------

CurrentAttributes TextEditor::AttributesOf(int p, int offset) const {
  // Builds the values in layers: the paragraph style's first, then those that the run at offset
  // sets itself, as its mask tells.
  const Paragraph& para = chain_.paragraphs[static_cast<std::size_t>(p)];
  const StyleSheet& st = text_.styles().Find(para.styleId);
  CurrentAttributes c;
  c.font = st.chars.font, c.size = st.chars.size, c.face = st.chars.face, c.color = st.chars.color;
  c.shade = st.chars.shade, c.vertical = st.chars.vertical, c.smallCaps = st.chars.smallCaps;
  // Current passes -1 for a caret at the start of a paragraph; this turns it into the first byte.
  CharAttributes v = AttributesAt(para.runs, static_cast<std::size_t>(std::max(0, offset)));
  if (v.mask & kRunFont) c.font = v.Get(kRunFont);
  if (v.mask & kRunSize) c.size = v.Get(kRunSize);
  if (v.mask & kRunStyle) c.face = v.Get(kRunStyle);
  if (v.mask & kRunColor) c.color = v.Get(kRunColor);
  if (v.mask & kRunShade) c.shade = v.Get(kRunShade);
  if (v.mask & kRunVertical) c.vertical = v.Get(kRunVertical);
  if (v.mask & kRunSmallCaps) c.smallCaps = v.Get(kRunSmallCaps);
  const ParagraphFormat fmt = EffectiveFormat(st.format, para.override);
  c.alignment = fmt.alignment;
  c.lineSpacing = fmt.lineSpacing;
  return c;
}

CurrentAttributes TextEditor::Current() const {
  CurrentAttributes out;
  if (ParagraphCount() == 0) return out;
  const TextPosition a = selectionStart(), b = selectionEnd();
  auto charAt = [this](int p, int offset) { return AttributesOf(p, offset); };
  // A caret shows what typing would get: the character before it.
  out = charAt(a.paragraph, HasSelection() ? a.offset : a.offset - 1);
  if (!HasSelection()) {
    // Attributes chosen for the next typed character take precedence over those of the text before
    // the caret.
    if (pendingMask_ & kRunFont) out.font = pending_.Get(kRunFont);
    if (pendingMask_ & kRunSize) out.size = pending_.Get(kRunSize);
    if (pendingMask_ & kRunStyle) out.face = pending_.Get(kRunStyle);
    if (pendingMask_ & kRunVertical) out.vertical = pending_.Get(kRunVertical);
    if (pendingMask_ & kRunSmallCaps) out.smallCaps = pending_.Get(kRunSmallCaps);
    return out;
  }
  for (int p = a.paragraph; p <= b.paragraph; ++p) {
    const int from = p == a.paragraph ? a.offset : 0;
    const int to = p == b.paragraph ? b.offset : Length(p);
    // The first selected character sets the starting values, and a value that differs later turns
    // to kMixedValue and stays so. Vertical and smallCaps are not compared; they keep the first
    // character's value.
    for (int o = from; o < to; ++o) {
      const CurrentAttributes c = charAt(p, o);
      if (c.font != out.font) out.font = kMixedValue;
      if (c.size != out.size) out.size = kMixedValue;
      if (c.face != out.face) out.face = kMixedValue;
      if (c.color != out.color) out.color = kMixedValue;
      if (c.shade != out.shade) out.shade = kMixedValue;
      if (c.alignment != out.alignment) out.alignment = kMixedValue;
      if (c.lineSpacing != out.lineSpacing) out.lineSpacing = kMixedValue;
    }
  }
  return out;
}

// Speaks for the first selected paragraph only; the others may differ.
ParagraphFormat TextEditor::CurrentFormat() const {
  if (ParagraphCount() == 0) return {};
  const Paragraph& para = chain_.paragraphs[static_cast<std::size_t>(selectionStart().paragraph)];
  return EffectiveFormat(text_.styles().Find(para.styleId).format, para.override);
}

TabBlock TextEditor::CurrentTabs() const {
  if (ParagraphCount() == 0) return {};
  const Paragraph& para = chain_.paragraphs[static_cast<std::size_t>(selectionStart().paragraph)];
  // A paragraph's own tab block replaces the style's block entirely; the two are not merged.
  return para.tabs ? *para.tabs : text_.styles().Find(para.styleId).tabs;
}

int TextEditor::CurrentAreaWidth() const {
  // Measures the frame area that shows the start of the selection. If no line holds it, the
  // attached frame's area is used, and 0 is returned when there is no such area.
  LineRef r = LineOf(selectionStart());
  std::size_t f = r.record ? static_cast<std::size_t>(r.frame) : 0;
  if (!r.record) {
    const int index = chain_.IndexOf(frame_);
    if (index >= 0) f = static_cast<std::size_t>(index);
  }
  if (f >= chain_.areas.size()) return 0;
  return chain_.areas[f].area.right - chain_.areas[f].area.left;
}

// Runs apply on the selected byte range of each paragraph, reading it from the store and writing
// it back, and stops at the first error code.
int TextEditor::ApplyToSelection(const std::function<int(Paragraph&, std::size_t, std::size_t)>& apply) {
  BeginStep(false);
  const TextPosition a = selectionStart(), b = selectionEnd();
  for (int p = a.paragraph; p <= b.paragraph; ++p) {
    Paragraph para;
    if (int code = text_.store().ReadParagraph(story_, p, &para)) return code;
    const std::size_t from = p == a.paragraph ? static_cast<std::size_t>(a.offset) : 0;
    // Paragraphs before the last are covered to text.size(), so their end marks take the
    // attributes too.
    const std::size_t to = p == b.paragraph ? static_cast<std::size_t>(b.offset) : para.text.size();
    if (int code = apply(para, from, to)) {
      if (code == kTextMemError) ShowMessage(MessageKind::Error, "Mem error in work.", 0);
      return code;
    }
    if (int code = text_.store().WriteParagraph(story_, p, para)) return code;
  }
  Relayout();
  Changed();
  return 0;
}

int TextEditor::ApplyChars(std::uint16_t mask, const CharAttributes& values) {
  if (!editing()) return kTextBadPosition;
  if (!HasSelection()) {
    // Copied bit by bit, so that choosing a size after a font keeps the font that is already
    // pending.
    for (int bit = 0; bit < 10; ++bit) {
      const std::uint16_t m = static_cast<std::uint16_t>(1u << bit);
      if (mask & m) pending_.Set(m, values.Get(m));
    }
    pendingMask_ = static_cast<std::uint16_t>(pendingMask_ | (mask & kRunValueBits));
    Changed();
    return 0;
  }
  return ApplyToSelection([&](Paragraph& para, std::size_t from, std::size_t to) {
    return ApplyAttributes(para, from, to, mask, values);
  });
}

int TextEditor::SetFont(int fontId) {
  CharAttributes v;
  v.Set(kRunFont, static_cast<std::int16_t>(fontId));
  return ApplyChars(kRunFont, v);
}

int TextEditor::SetSize(int size) {
  CharAttributes v;
  // Limits the result for Larger and Smaller as well: 399 plus 2 is cut to 400, and 7 minus 2 is
  // raised to 6.
  v.Set(kRunSize, static_cast<std::int16_t>(std::clamp(size, kMinSize, kMaxSize)));
  return ApplyChars(kRunSize, v);
}

int TextEditor::Larger() {
  const int size = Current().size;
  return SetSize((size == kMixedValue ? kMixedSizeCounts : size) + 2);
}

int TextEditor::Smaller() {
  const int size = Current().size;
  return SetSize((size == kMixedValue ? kMixedSizeCounts : size) - 2);
}

int TextEditor::Plain() {
  CharAttributes v;
  // Zero is set as a value of its own, so it also overrides a face that comes from the paragraph's
  // style.
  v.Set(kRunStyle, 0);
  return ApplyChars(kRunStyle, v);
}

int TextEditor::ToggleFace(int bit) {
  // The selection's first character decides: bold there takes bold off
  // the whole selection. A caret follows what typing would get.
  const int face = HasSelection() ? AttributesOf(selectionStart().paragraph, selectionStart().offset).face
                                  : Current().face;
  const bool set = face == kMixedValue || !(face & bit);
  if (!HasSelection()) {
    const int now = face == kMixedValue ? 0 : face;
    CharAttributes v;
    v.Set(kRunStyle, static_cast<std::int16_t>(set ? (now | bit) : (now & ~bit)));
    return ApplyChars(kRunStyle, v);
  }
  // Only the one bit changes; every run keeps its other face bits.
  return ApplyToSelection([&](Paragraph& para, std::size_t from, std::size_t to) {
    const int base = text_.styles().Find(para.styleId).chars.face;
    std::size_t at = from;
    // Walks the range in pieces of uniform attributes. With a run over 5 to 8 and bytes 2 to 11
    // selected, the pieces begin at 2, 5 and 9. The runs are looked up anew for each piece,
    // because ApplyAttributes may have changed them.
    while (at < to) {
      CharAttributes here = AttributesAt(para.runs, at);
      const int k = RunIndexAt(para.runs, at);
      std::size_t end = to;
      if (k >= 0) end = std::min<std::size_t>(to, para.runs[static_cast<std::size_t>(k)].end);
      else
        for (const CharRun& r : para.runs)
          if (r.start > at) end = std::min<std::size_t>(end, r.start);
      // Text without a face of its own starts from the style's, so turning on one bit does not
      // lose the others.
      const int old = (here.mask & kRunStyle) ? here.Get(kRunStyle) : base;
      CharAttributes v;
      v.Set(kRunStyle, static_cast<std::int16_t>(set ? (old | bit) : (old & ~bit)));
      if (int code = ApplyAttributes(para, at, end, kRunStyle, v)) return code;
      // Moves on by at least one byte, so a run that ends at or before this point cannot stall the
      // loop.
      at = std::max(end, at + 1);
    }
    return 0;
  });
}

int TextEditor::ToggleAllCaps() {
  const int caps = Current().smallCaps;
  CharAttributes v;
  // Turning caps on stores the value from the layout preferences, not a plain 1.
  v.Set(kRunSmallCaps, static_cast<std::int16_t>(caps != 0 && caps != kMixedValue ? 0 : LayoutPrefsOf(doc_.prefs()).smallCaps));
  return ApplyChars(kRunSmallCaps, v);
}

int TextEditor::ToggleVertical(int vertical) {
  CharAttributes v;
  // Asking for the position already in force returns to 0. For a selection, its first character
  // decides.
  v.Set(kRunVertical, static_cast<std::int16_t>(Current().vertical == vertical ? 0 : vertical));
  return ApplyChars(kRunVertical, v);
}

int TextEditor::ChangeParagraphs(const std::function<void(ParagraphFormat&)>& change) {
  return ChangeParagraphBlocks([&](ParagraphFormat& f, std::optional<TabBlock>&) { change(f); });
}

// Lets change work on the full format, style and override combined, and then stores only what
// differs from the style. An empty tab block means that the style's tabs apply.
int TextEditor::ChangeParagraphBlocks(const std::function<void(ParagraphFormat&, std::optional<TabBlock>&)>& change) {
  if (!editing()) return kTextBadPosition;
  BeginStep(false);
  const TextPosition a = selectionStart(), b = selectionEnd();
  for (int p = a.paragraph; p <= b.paragraph; ++p) {
    Paragraph para;
    if (int code = text_.store().ReadParagraph(story_, p, &para)) return code;
    const ParagraphFormat style = text_.styles().Find(para.styleId).format;
    ParagraphFormat format = EffectiveFormat(style, para.override);
    change(format, para.tabs);
    ParagraphOverride o = OverrideFor(style, format);
    // With no difference left the override is removed, so the paragraph follows its style again.
    para.override = o.mask ? std::optional<ParagraphOverride>(o) : std::nullopt;
    if (int code = text_.store().WriteParagraph(story_, p, para)) return code;
  }
  Relayout();
  Changed();
  return 0;
}

int TextEditor::SetAlignment(int alignment) {
  return ChangeParagraphs([&](ParagraphFormat& f) { f.alignment = static_cast<std::int16_t>(alignment); });
}

int TextEditor::ToggleLineSpacing(int spacing) {
  // Read once before any paragraph changes, so all of them get the same value. Mixed spacing never
  // equals the one asked for, so it is first made uniform.
  const int now = Current().lineSpacing;
  return ChangeParagraphs([&](ParagraphFormat& f) { f.lineSpacing = static_cast<std::int16_t>(now == spacing ? 0 : spacing); });
}

// Shared frame for inserting fields: it replaces the selection, lets insert add its text at the
// caret, and moves the caret behind it.
int TextEditor::InsertField(const std::function<int(Story&, std::size_t, const FieldSource&)>& insert) {
  if (!editing()) return kTextBadPosition;
  if (InsideField(caret_)) return Beep(0), kTextBadPosition;
  BeginStep(false);
  if (HasSelection()) DeleteSelection();
  FrameFields fields = text_.FieldsOf(frame_);
  Story s(text_.store(), story_, text_.styles());
  if (int code = s.Select(caret_.paragraph)) return code;
  const std::size_t before = s.paragraph().text.size();
  if (int code = insert(s, static_cast<std::size_t>(caret_.offset), fields)) return code;
  // The length is known only after the insertion, so the caret moves by the growth: from 20 to 23
  // bytes is 3.
  caret_.offset += static_cast<int>(s.paragraph().text.size() - before);
  s.Flush();
  anchor_ = caret_;
  Relayout();
  Changed();
  return 0;
}

// Hands change a Story and copies of anchor and caret, which it may move to select the result. The
// first error code is kept, but the layout is renewed even then, as part of the change may already
// be stored.
int TextEditor::ChangeStory(const StoryChange& change) {
  if (!editing()) return kTextBadPosition;
  BeginStep(false);
  TextPosition anchor = anchor_, caret = caret_;
  int code = 0;
  {
    Story s(text_.store(), story_, text_.styles());
    code = change(s, anchor, caret);
    const int flushed = s.Flush();
    if (code == 0) code = flushed;
  }
  text_.RefreshStory(frame_);
  Relayout();
  // The positions refer to the changed text, so they are clamped only after Relayout.
  anchor_ = Clamp(anchor);
  caret_ = Clamp(caret);
  pendingMask_ = 0;
  Changed();
  return code;
}

int TextEditor::InsertPageNumber(int form) {
  if (form < 0 || form > 4) return kTextBadPosition;
  // Forms count from 0 to 4 here but from 1 to 5 in Story.
  return InsertField([form](Story& s, std::size_t at, const FieldSource& f) { return s.InsertPageNumber(at, form + 1, f); });
}

int TextEditor::InsertDatabaseField(int field) {
  return InsertField([field](Story& s, std::size_t at, const FieldSource& f) { return s.InsertDatabaseField(at, field, f); });
}

}  // namespace kartello::text
