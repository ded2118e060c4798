#pragma once

#include <array>
#include <string>

namespace kartello::db {

// The return-address values of fields 0..19, kept in the file ZovPreview:
// 20 blocks of 256 bytes, block n holding field n zero-terminated.
class ReturnAddress {
 public:
  static constexpr int kValues = 20;
  static constexpr int kBlock = 256;
  static constexpr const char* kFileName = "ZovPreview";

  // Reads the file; a missing file is first created as 20 empty blocks.
  // Returns 0 or an error code.
  int Load(const std::string& path);
  // Writes all 20 blocks, each value without its trailing spaces.
  int Save(const std::string& path) const;

  const std::string& Value(int field) const { return values_[static_cast<std::size_t>(field)]; }
  // At most 255 characters are kept.
  void SetValue(int field, const std::string& value);

 private:
  std::array<std::string, kValues> values_;
};

}  // namespace kartello::db
