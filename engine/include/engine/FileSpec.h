#pragma once

#include <string>
#include <string_view>

namespace kartello {

// A path split into its four parts. Each part has a fixed capacity
// (zero terminator included); a part that does not fit is cut and the FileSpec
// remembers it, so a cut path can never be used to open, create or delete.
struct FileSpec {
  static constexpr std::size_t kDriveSize = 3;
  static constexpr std::size_t kDirSize = 256;
  static constexpr std::size_t kNameSize = 256;
  static constexpr std::size_t kExtSize = 256;
  static constexpr std::size_t kMaxPath = 256;

  std::string drive;  // always empty on this platform
  std::string dir;    // with its leading and trailing separators
  std::string name;   // without the extension
  std::string ext;    // from the last dot on, dot included
  bool cut = false;   // a part did not fit its field

  // Split convenience; check Join's result before using the path for files.
  static FileSpec FromPath(std::string_view path);
  std::string Path() const;
};

// Splits path into spec. Returns nonzero when a part had to be cut.
int SplitPath(std::string_view path, FileSpec& spec);
// Joins the parts into path. Returns nonzero when the result is longer than
// 256 characters (it is still produced, cut to 256) or a part was cut.
int JoinPath(const FileSpec& spec, std::string& path);

// Cuts name at its last dot.
std::string StripExtension(std::string_view name);
// The part of name from its last dot on; empty when there is none.
std::string GetExtension(std::string_view name);
// Drive, directory, name and extension are equal.
bool SameFile(const FileSpec& a, const FileSpec& b);

}  // namespace kartello
