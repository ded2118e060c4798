/*
 * Converts a counter's settings to and from a fixed-size little-endian block and turns them into
 * the text that is shown. Encoding and decoding use the same offsets, so a change in one needs the
 * same change in the other. CounterText does not alter the spec: advancing the printed count is up
 * to the caller.
 */
#include "objects/CounterSpec.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/LittleEndian.h"

namespace kartello {

CounterSpecBytes EncodeCounterSpec(const CounterSpec& spec) {
  le::Writer w(CounterSpec::kSize);
  w.U32(0, spec.reserved0);
  w.Text(4, CounterSpec::kTextField, spec.preamble);
  w.Text(260, CounterSpec::kTextField, spec.postamble);
  w.F64(516, spec.start);
  w.F64(524, spec.increment);
  w.I32(532, spec.repeat);
  w.I32(536, spec.padding);
  w.I32(540, spec.fixedLength);
  w.U8(544, spec.advance);
  // Reserved bytes are carried through both ways, so a block that is read and written again keeps
  // them.
  w.Bytes(545, spec.reserved545.data(), spec.reserved545.size());
  w.F64(548, spec.printedCount);
  w.U32(556, spec.reserved556);
  CounterSpecBytes out{};
  std::memcpy(out.data(), w.bytes().data(), out.size());
  return out;
}

bool DecodeCounterSpec(std::span<const std::uint8_t> bytes, CounterSpec& spec) {
  if (bytes.size() != CounterSpec::kSize) return false;
  le::Reader r(bytes);
  CounterSpec s;
  bool preambleEnds = false, postambleEnds = false;
  s.reserved0 = r.U32(0);
  s.preamble = r.Text(4, CounterSpec::kTextField, &preambleEnds);
  s.postamble = r.Text(260, CounterSpec::kTextField, &postambleEnds);
  s.start = r.F64(516);
  s.increment = r.F64(524);
  s.repeat = r.I32(532);
  s.padding = r.I32(536);
  s.fixedLength = r.I32(540);
  s.advance = r.U8(544);
  r.Bytes(545, s.reserved545.data(), s.reserved545.size());
  s.printedCount = r.F64(548);
  s.reserved556 = r.U32(556);
  // The counter text pads to the fixed length, which must be usable as it stands.
  if (!preambleEnds || !postambleEnds) return false;
  // NaN would slip past the sign check below, because comparing it with 0 is false.
  if (!std::isfinite(s.start) || !std::isfinite(s.increment) || !std::isfinite(s.printedCount)) return false;
  if (s.printedCount < 0 || s.fixedLength < 0) return false;
  if (s.padding < CounterSpec::kPadNone || s.padding > CounterSpec::kPadSpace) return false;
  // The caller's spec is replaced only once all checks have passed.
  spec = std::move(s);
  return true;
}

std::string CounterText(const CounterSpec& spec, bool merged) {
  constexpr std::size_t kMaxText = 255;
  if (!merged) return "[Counter]";
  // The quotient is truncated only as part of the whole value, so start 10, increment 1 and repeat
  // 2 give 10, 10, 11, 11 for counts 0 to 3. A repeat below 1 counts as 1, which also rules out
  // dividing by zero.
  const double repeat = spec.repeat < 1 ? 1.0 : spec.repeat;
  double value = std::trunc(spec.start + spec.increment * (spec.printedCount / repeat));
  // A value between -1 and 0 truncates to -0, which prints as "-0".
  if (value == 0 || !std::isfinite(value)) value = 0;
  char buffer[400];  // the largest double is 309 digits
  std::snprintf(buffer, sizeof buffer, "%.0f", value);
  std::string number = buffer;
  if (spec.padding != CounterSpec::kPadNone && spec.fixedLength > 0) {
    // The cap keeps a huge fixed length from a file from asking for a huge string.
    const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(spec.fixedLength), kMaxText);
    if (length < number.size()) {
      // A number that is too long keeps its last digits: 12345 at length 3 becomes 345.
      number = number.substr(number.size() - length);
    } else if (number[0] == '-' && spec.padding == CounterSpec::kPadZero) {
      // The zeros go between sign and digits: -5 at length 4 becomes -005.
      number = "-" + std::string(length - number.size(), '0') + number.substr(1);
    } else {
      number.insert(0, length - number.size(), spec.padding == CounterSpec::kPadZero ? '0' : ' ');
    }
  }
  std::string text = spec.preamble + number + spec.postamble;
  // The limit covers preamble, number and postamble together, so the end of the text is what gets
  // cut.
  if (text.size() > kMaxText) text.resize(kMaxText);
  return text;
}

}  // namespace kartello
