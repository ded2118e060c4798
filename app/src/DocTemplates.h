#pragma once

#include <string>
#include <vector>

namespace kartello::app {

// The two kinds of document, found again by their file-type identifiers.
struct DocTemplate {
  int resourceId;
  const char* templateString;  // window title\ndoc name\nfile new name\nfilter name\n.ext\ntype id\ntype name

  std::string Field(int index) const;
  std::string FilterName() const { return Field(3); }
  std::string Extension() const { return Field(4); }
  std::string FileTypeId() const { return Field(5); }
};

inline constexpr DocTemplate kLabelTemplate{
    129, "Kartello\nLabel\nLabel\nLabel (*.lbl)\n.lbl\nTabuloLB\nTabulo Label"};
inline constexpr DocTemplate kDatabaseTemplate{
    130, "Kartello Database\nDatabase\nDatabase\nDatabase (*.dbl)\n.dbl\nTabuloDB\nTabulo Database"};

// The template for a file type id; nullptr when there is none.
const DocTemplate* FindTemplate(const std::string& fileTypeId);
// The template whose extension a file name has (case ignored); nullptr otherwise.
const DocTemplate* TemplateForFile(const std::string& fileName);

// At most this many documents are open at once.
inline constexpr int kMaxOpenDocuments = 10;
inline bool CanOpenAnother(int openDocuments) { return openDocuments < kMaxOpenDocuments; }

}  // namespace kartello::app
