#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "clipboard/ClipboardStore.h"
#include "document/DocumentText.h"
#include "labeltools/LabelTools.h"
#include "objects/PictureFrame.h"

// Copying frames into the clipboard store and pasting them back, and the
// text frame that plain text pasted with the Pointer tool becomes.
namespace kartello::clipboard {

// Copy (Pointer): the selected frames and their selected group frames are
// stored relative to their common bounds, a text frame with its story.
// False when nothing is selected (the store untouched) or the store is
// unusable or cannot be written (the store emptied); otherwise *token names
// the new content.
bool CopyFrames(ClipboardStore& store, labeltools::Selection& selection, text::DocumentText& text, Token* token);

// Paste (Pointer): a new frame for each stored one, the stored bounds' top-
// left corner at `at` (canvas points), with groups of their own; the new
// frames are selected. Stops at the first frame that cannot be made.
// Returns how many frames were made.
int PasteFrames(ClipboardStore& store, labeltools::LabelTools& tools, text::DocumentText& text, draw::Point at);

// The paragraphs of plain text from another program: CR LF, LF and CR end
// a paragraph; then as text import splits them.
std::vector<std::string> PlainTextParagraphs(std::string_view cp1252);

// Plain text pasted with the Pointer tool: a text frame at `at`, as wide as
// the longest line times the width of "W" and 12 points a line high, both
// limited to `room` (points) and the 16-bit box fields, holding the text
// in a story of its own; selected. nullptr when nothing was made.
FrameObject* PasteTextFrame(labeltools::LabelTools& tools, text::DocumentText& text, std::string_view cp1252,
                            draw::Point at, draw::Point room);

// A bitmap pasted with the Pointer tool (a packed bitmap of width x height
// pixels): with exactly one picture frame selected it becomes that frame's
// picture; otherwise a new picture frame of its size (a pixel a point)
// limited to `room`, at `at`, holds it and is selected. The picture starts
// at 100 % without "Scale With Box", unturned, with no file behind it.
// nullptr when nothing was made.
PictureFrame* PastePicture(labeltools::LabelTools& tools, std::vector<std::uint8_t> packedDib, std::int32_t width,
                           std::int32_t height, draw::Point at, draw::Point room);

// Copies a story's paragraphs from one store to a new story of another,
// font ids mapped from one font table to the other.
int CopyStory(text::StoryStore& from, std::uint16_t id, const text::FontTable& fromFonts, text::StoryStore& to,
              text::FontTable& toFonts, std::uint16_t* copy);
// Replaces a story's paragraphs (at least one).
int FillStory(text::StoryStore& store, std::uint16_t id, const std::vector<text::Paragraph>& paragraphs);

}  // namespace kartello::clipboard
