/*
 * Splits the newline-separated template strings into fields and finds a document kind by its type
 * id or by a file name's extension.
 */
#include "DocTemplates.h"

#include <algorithm>
#include <cctype>

namespace kartello::app {

// Skips index newlines: Field(4) of the label template is ".lbl". The last field runs to the end
// of the string, and an index past it gives an empty string.
std::string DocTemplate::Field(int index) const {
  std::string s(templateString);
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    start = s.find('\n', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  std::size_t end = s.find('\n', start);
  return s.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

const DocTemplate* FindTemplate(const std::string& fileTypeId) {
  for (const DocTemplate* t : {&kLabelTemplate, &kDatabaseTemplate})
    if (t->FileTypeId() == fileTypeId) return t;
  return nullptr;
}

const DocTemplate* TemplateForFile(const std::string& fileName) {
  std::string lower(fileName);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const DocTemplate* t : {&kLabelTemplate, &kDatabaseTemplate}) {
    std::string ext = t->Extension();
    // The name must be longer than the extension, so "A.LBL" matches but a bare ".lbl" does not.
    if (lower.size() > ext.size() && lower.compare(lower.size() - ext.size(), ext.size(), ext) == 0) return t;
  }
  return nullptr;
}

}  // namespace kartello::app
