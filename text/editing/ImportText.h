#pragma once

#include <string>
#include <string_view>

#include "editing/TextEditor.h"

// "Import Text...": a plain text file goes into the edited story at the
// caret as paragraphs of their own.
namespace kartello::text {

// The current paragraph is split at the caret and the file's paragraphs
// (find::ImportParagraphs) go between its two parts, as one "Change Text"
// step; the caret ends at the start of the second part. An empty or
// unreadable file (or an empty path: the file dialog was cancelled) shows
// "Error import text" and changes nothing.
int ImportTextFile(TextEditor& editor, const std::string& path);
int ImportTextBytes(TextEditor& editor, std::string_view file);

}  // namespace kartello::text
