#pragma once

#include <cstddef>
#include <string_view>

#include "editing/TextEditor.h"

// Replacing a word or a match of the edited story, for find/replace and
// the spelling checker.
namespace kartello::text {

// Whether [from, to) of p touches a database field's text (which belongs to
// the field and is not the user's to change).
bool TouchesDatabaseField(const Paragraph& p, std::size_t from, std::size_t to);

// Replaces length bytes at `at` by with, as one "Change Text" step; the new
// text takes the attributes the first replaced character had and the caret
// goes after it.
int ReplaceText(TextEditor& editor, TextPosition at, std::size_t length, std::string_view with);

}  // namespace kartello::text
