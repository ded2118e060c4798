/*
 * Splits a path into directory, name and extension, and joins the parts again by plain
 * concatenation, so a path that fits comes back unchanged. Splitting limits each part on its own
 * and joining limits the whole, so parts that each fit may still be too long together.
 */
#include "engine/FileSpec.h"

namespace kartello {

namespace {
// Keeps at most capacity - 1 characters (the field's zero terminator).
std::string Fit(std::string_view part, std::size_t capacity, bool& cut) {
  if (part.size() < capacity) return std::string(part);
  // The flag is only set here, not cleared, so one flag collects the result for all three parts.
  cut = true;
  return std::string(part.substr(0, capacity - 1));
}
}  // namespace

int SplitPath(std::string_view path, FileSpec& spec) {
  spec = FileSpec{};
  std::size_t slash = path.rfind('/');
  std::string_view dir = slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash + 1);
  std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // The dot is sought after the last slash, so "/a.b/file" has no extension. For ".profile" the
  // name is empty and the extension is the whole text.
  std::size_t dot = file.rfind('.');
  std::string_view name = dot == std::string_view::npos ? file : file.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view{} : file.substr(dot);
  spec.dir = Fit(dir, FileSpec::kDirSize, spec.cut);
  spec.name = Fit(name, FileSpec::kNameSize, spec.cut);
  spec.ext = Fit(ext, FileSpec::kExtSize, spec.cut);
  return spec.cut ? 1 : 0;
}

int JoinPath(const FileSpec& spec, std::string& path) {
  path = spec.drive + spec.dir + spec.name + spec.ext;
  // A directory of 200 characters and a name of 100 both fit their fields, but the 300 together
  // are cut to 256 and reported.
  if (path.size() > FileSpec::kMaxPath) {
    path.resize(FileSpec::kMaxPath);
    return 1;
  }
  return spec.cut ? 1 : 0;
}

FileSpec FileSpec::FromPath(std::string_view path) {
  FileSpec spec;
  SplitPath(path, spec);
  return spec;
}

std::string FileSpec::Path() const {
  std::string path;
  JoinPath(*this, path);
  return path;
}

std::string StripExtension(std::string_view name) {
  std::size_t dot = name.rfind('.');
  return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

std::string GetExtension(std::string_view name) {
  std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

// The comparison is exact, including case, and ignores the cut flag.
bool SameFile(const FileSpec& a, const FileSpec& b) {
  return a.drive == b.drive && a.dir == b.dir && a.name == b.name && a.ext == b.ext;
}

}  // namespace kartello
