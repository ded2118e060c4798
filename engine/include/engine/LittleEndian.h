#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Little-endian encoding of binary records, field by field. Every codec of
// the program reads and writes through these helpers, never by copying
// structures, so layouts do not depend on the compiler.
namespace kartello::le {

inline std::uint16_t GetU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::int16_t GetI16(const std::uint8_t* p) { return static_cast<std::int16_t>(GetU16(p)); }
inline std::uint32_t GetU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::int32_t GetI32(const std::uint8_t* p) { return static_cast<std::int32_t>(GetU32(p)); }
inline std::uint64_t GetU64(const std::uint8_t* p) {
  return GetU32(p) | (static_cast<std::uint64_t>(GetU32(p + 4)) << 32);
}
inline float GetF32(const std::uint8_t* p) { return std::bit_cast<float>(GetU32(p)); }
inline double GetF64(const std::uint8_t* p) { return std::bit_cast<double>(GetU64(p)); }

inline void PutU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutI16(std::uint8_t* p, std::int16_t v) { PutU16(p, static_cast<std::uint16_t>(v)); }
inline void PutU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void PutI32(std::uint8_t* p, std::int32_t v) { PutU32(p, static_cast<std::uint32_t>(v)); }
inline void PutU64(std::uint8_t* p, std::uint64_t v) {
  PutU32(p, static_cast<std::uint32_t>(v));
  PutU32(p + 4, static_cast<std::uint32_t>(v >> 32));
}
inline void PutF32(std::uint8_t* p, float v) { PutU32(p, std::bit_cast<std::uint32_t>(v)); }
inline void PutF64(std::uint8_t* p, double v) { PutU64(p, std::bit_cast<std::uint64_t>(v)); }

// A four-character type code as stored: the characters in file order.
inline std::uint32_t FourCC(const char (&code)[5]) {
  return GetU32(reinterpret_cast<const std::uint8_t*>(code));
}

// Reads fields at fixed offsets of a record of known size. Reads outside the
// record return 0 and clear ok(), so a short or damaged record can never make
// a codec read past its buffer.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  Reader(const std::uint8_t* data, std::size_t size) : bytes_(data, size) {}

  bool ok() const { return ok_; }
  std::size_t size() const { return bytes_.size(); }

  std::uint8_t U8(std::size_t at) { return Has(at, 1) ? bytes_[at] : 0; }
  std::int8_t I8(std::size_t at) { return static_cast<std::int8_t>(U8(at)); }
  std::uint16_t U16(std::size_t at) { return Has(at, 2) ? GetU16(&bytes_[at]) : 0; }
  std::int16_t I16(std::size_t at) { return Has(at, 2) ? GetI16(&bytes_[at]) : 0; }
  std::uint32_t U32(std::size_t at) { return Has(at, 4) ? GetU32(&bytes_[at]) : 0; }
  std::int32_t I32(std::size_t at) { return Has(at, 4) ? GetI32(&bytes_[at]) : 0; }
  float F32(std::size_t at) { return Has(at, 4) ? GetF32(&bytes_[at]) : 0.0f; }
  double F64(std::size_t at) { return Has(at, 8) ? GetF64(&bytes_[at]) : 0.0; }
  // Copies n raw bytes into out.
  void Bytes(std::size_t at, std::uint8_t* out, std::size_t n) {
    if (Has(at, n)) std::memcpy(out, &bytes_[at], n);
    else std::memset(out, 0, n);
  }
  // A zero-terminated text in a field of width bytes; sets *terminated
  // (when given) to whether the zero was inside the field.
  std::string Text(std::size_t at, std::size_t width, bool* terminated = nullptr) {
    if (!Has(at, width)) {
      if (terminated) *terminated = false;
      return {};
    }
    const auto* begin = reinterpret_cast<const char*>(&bytes_[at]);
    std::size_t n = strnlen(begin, width);
    if (terminated) *terminated = n < width;
    return std::string(begin, n);
  }

 private:
  bool Has(std::size_t at, std::size_t n) {
    if (at <= bytes_.size() && n <= bytes_.size() - at) return true;
    ok_ = false;
    return false;
  }
  std::span<const std::uint8_t> bytes_;
  bool ok_ = true;
};

// Builds a record of fixed size: fields are put at their offsets into a
// zero-filled buffer, so reserved bytes and padding are always 0.
class Writer {
 public:
  explicit Writer(std::size_t size) : bytes_(size, 0) {}

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::vector<std::uint8_t>&& take() { return std::move(bytes_); }

  void U8(std::size_t at, std::uint8_t v) { At(at, 1)[0] = v; }
  void I8(std::size_t at, std::int8_t v) { U8(at, static_cast<std::uint8_t>(v)); }
  void U16(std::size_t at, std::uint16_t v) { PutU16(At(at, 2), v); }
  void I16(std::size_t at, std::int16_t v) { PutI16(At(at, 2), v); }
  void U32(std::size_t at, std::uint32_t v) { PutU32(At(at, 4), v); }
  void I32(std::size_t at, std::int32_t v) { PutI32(At(at, 4), v); }
  void F32(std::size_t at, float v) { PutF32(At(at, 4), v); }
  void F64(std::size_t at, double v) { PutF64(At(at, 8), v); }
  void Bytes(std::size_t at, const std::uint8_t* in, std::size_t n) {
    if (n) std::memcpy(At(at, n), in, n);
  }
  // Text cut to width - 1 bytes and zero-terminated; the rest of the field stays 0.
  void Text(std::size_t at, std::size_t width, std::string_view text) {
    std::size_t n = text.size() < width ? text.size() : width - 1;
    std::memcpy(At(at, width), text.data(), n);
  }

 private:
  // Writers are given their record's size up front; growing keeps a wrong
  // offset from writing outside the buffer.
  std::uint8_t* At(std::size_t at, std::size_t n) {
    if (at + n > bytes_.size()) bytes_.resize(at + n, 0);
    return &bytes_[at];
  }
  std::vector<std::uint8_t> bytes_;
};

}  // namespace kartello::le
