// The text editor's part of the clipboard: copying the selection as whole
// paragraphs, cutting it, and pasting paragraphs at the caret.
#include <algorithm>

#include "editing/TextEditor.h"
#include "engine/Messages.h"

namespace kartello::text {

namespace {

constexpr int kPasteTooLargeMessage = 5;  // 505
// Pasting into one paragraph may fill it to the paragraph limit; pasting
// several paragraphs leaves room for the two joins.
constexpr std::size_t kSeveralLimit = 65498;
constexpr std::size_t kRunAreaLimit = 65535;

std::size_t LengthOf(const Paragraph& p) { return p.text.empty() ? 0 : p.text.size() - 1; }

void FitCapacity(Paragraph& p) {
  p.capacity = static_cast<std::int32_t>(std::max<std::size_t>(256, (p.UsedSize() + 255) / 256 * 256));
}

// [from, to) of p's text as a paragraph of its own, with p's format and tabs.
// A field cut in two stops being a field: its text stays, with its looks.
Paragraph Slice(const Paragraph& p, std::size_t from, std::size_t to) {
  Paragraph out;
  out.styleId = p.styleId;
  out.override = p.override;
  out.tabs = p.tabs;
  out.text = p.text.substr(from, to - from) + kParagraphEnd;
  for (CharRun r : p.runs) {
    if (r.end <= from || r.start >= to) continue;
    if (r.start < from || r.end > to)
      r.attrs.mask = static_cast<std::uint16_t>(r.attrs.mask & ~(kRunDatabaseField | kRunPageNumber));
    if (r.attrs.mask == 0) continue;
    r.start = static_cast<std::uint16_t>(std::max<std::size_t>(r.start, from) - from);
    r.end = static_cast<std::uint16_t>(std::min<std::size_t>(r.end, to) - from);
    out.runs.push_back(r);
  }
  FitCapacity(out);
  return out;
}

// tail's text (without its CR) and runs appended to head, which keeps its format.
Paragraph Join(Paragraph head, const Paragraph& tail) {
  const std::size_t at = LengthOf(head);
  head.text.insert(at, tail.text, 0, LengthOf(tail));
  for (CharRun r : tail.runs) {
    r.start = static_cast<std::uint16_t>(r.start + at);
    r.end = static_cast<std::uint16_t>(r.end + at);
    head.runs.push_back(r);
  }
  FitCapacity(head);
  return head;
}

bool Fits(const Paragraph& p, std::size_t limit) {
  return LengthOf(p) <= limit && p.RunAreaSize() <= kRunAreaLimit;
}

}  // namespace

int TextEditor::CopySelection(std::vector<Paragraph>* out) const {
  out->clear();
  if (!editing()) return kTextBadPosition;
  const TextPosition a = selectionStart(), b = selectionEnd();
  for (int p = a.paragraph; p <= b.paragraph; ++p) {
    Paragraph para;
    if (int code = text_.store().ReadParagraph(story_, p, &para)) return code;
    const std::size_t from = p == a.paragraph ? static_cast<std::size_t>(a.offset) : 0;
    const std::size_t to = p == b.paragraph ? static_cast<std::size_t>(b.offset) : LengthOf(para);
    out->push_back(Slice(para, std::min(from, LengthOf(para)), std::min(to, LengthOf(para))));
  }
  return 0;
}

int TextEditor::CutSelection() {
  if (!editing() || !HasSelection()) return kTextBadPosition;
  if (InsideField(selectionStart()) || InsideField(selectionEnd())) return Beep(0), kTextBadPosition;
  typingStep_ = false;
  BeginStep(false);
  if (int code = DeleteSelection()) return code;
  text_.RefreshStory(frame_);
  Relayout();
  caret_ = anchor_ = Clamp(caret_);
  Changed();
  return 0;
}

int TextEditor::Paste(const std::vector<Paragraph>& paragraphs) {
  if (!editing() || paragraphs.empty()) return kTextBadPosition;
  const TextPosition a = selectionStart(), b = selectionEnd();
  if (InsideField(a) || (HasSelection() && InsideField(b))) return Beep(0), kTextBadPosition;
  // The paragraph as it will be once the selection is gone, split at the caret.
  Paragraph first, last;
  if (int code = text_.store().ReadParagraph(story_, a.paragraph, &first)) return code;
  if (int code = text_.store().ReadParagraph(story_, b.paragraph, &last)) return code;
  const Paragraph head = Slice(first, 0, std::min<std::size_t>(a.offset, LengthOf(first)));
  const Paragraph tail = Slice(last, std::min<std::size_t>(b.offset, LengthOf(last)), LengthOf(last));
  std::vector<Paragraph> result;
  if (paragraphs.size() == 1) {
    result.push_back(Join(Join(head, paragraphs.front()), tail));
    if (!Fits(result.back(), kParagraphLimit)) {
      ShowNumbered(MessageKind::Error, kTextManagerGroup, kPasteTooLargeMessage, 0);
      return kTextParagraphTooLarge;
    }
  } else {
    result.push_back(Join(head, paragraphs.front()));
    for (std::size_t i = 1; i + 1 < paragraphs.size(); ++i) result.push_back(paragraphs[i]);
    result.push_back(Join(paragraphs.back(), tail));
    // The other paragraphs are held to the paragraph limit too: the last
    // join could otherwise pass 65535 and wrap the length field.
    bool fits = Fits(result.front(), kSeveralLimit);
    for (std::size_t i = 1; i < result.size(); ++i) fits = fits && Fits(result[i], kParagraphLimit);
    if (!fits) {
      ShowNumbered(MessageKind::Error, kTextManagerGroup, kPasteTooLargeMessage, 0);
      return kTextParagraphTooLarge;
    }
  }
  typingStep_ = false;
  BeginStep(false);
  // The paragraphs from the first to the last touched become the result.
  for (int p = b.paragraph; p > a.paragraph; --p)
    if (int code = text_.store().DeleteParagraph(story_, p)) return code;
  if (int code = text_.store().WriteParagraph(story_, a.paragraph, result.front())) return code;
  for (std::size_t i = 1; i < result.size(); ++i)
    if (int code = text_.store().InsertParagraph(story_, a.paragraph + static_cast<int>(i), result[i])) return code;
  const int lastIndex = a.paragraph + static_cast<int>(result.size()) - 1;
  const int caretOffset = static_cast<int>(LengthOf(result.back()) - LengthOf(tail));
  text_.RefreshStory(frame_);
  Relayout();
  caret_ = anchor_ = Clamp({lastIndex, caretOffset});
  pendingMask_ = 0;
  Changed();
  return 0;
}

}  // namespace kartello::text
