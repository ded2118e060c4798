/*
 * Holds copied content in tables backed by a swap file and decides by token whether a paste may
 * use it. A copy calls Reset, fills the tables and ends with Seal; between Reset and Seal no token
 * is honoured, because the kind is 0. ChoosePaste then ranks what the system clipboard offers,
 * asking Honours about the private formats.
 */
#include "clipboard/ClipboardStore.h"

#include <random>

namespace kartello::clipboard {

namespace {
// Three of the token's four bytes are left for the serial, hence 24 bits.
constexpr std::uint32_t kSerialMask = 0xFFFFFF;
}

ClipboardStore::ClipboardStore(std::uint32_t firstSerial) : serial_(firstSerial & kSerialMask) {}

ClipboardStore::~ClipboardStore() {
  // The tables refer to the swap file: they let go before it closes.
  storyTable_.table().ReleaseAll();
  frames_.table().ReleaseAll();
}

int ClipboardStore::Create(const std::string& folder) { return files_.CreateSwapFile(folder); }

void ClipboardStore::Reset() {
  ObjectTable<HandleRecord>& stories = storyTable_.table();
  // Both tables let go before files_.Reset, the same order the destructor keeps.
  stories.ReleaseAll();
  stories.Remove(0, stories.count());
  stories.ResetIds();
  ObjectTable<FrameEntry>& frames = frames_.table();
  frames.ReleaseAll();
  frames.Remove(0, frames.count());
  files_.Reset(3);
  fonts_ = text::FontTable();
  story_ = 0;
  // The serial is kept, so the next Seal moves on from it and tokens of the old content don't
  // match the new.
  kind_ = 0;
}

Token ClipboardStore::Seal(std::uint8_t kind) {
  // Serial 0 is never issued, so a zeroed token never matches.
  serial_ = (serial_ + 1) & kSerialMask;
  // After 0xFFFFFF the mask gives 0, which is skipped in favour of 1. Serial 0x012345 goes out as
  // the bytes 45, 23, 01.
  if (serial_ == 0) serial_ = 1;
  kind_ = kind;
  return {kind, static_cast<std::uint8_t>(serial_), static_cast<std::uint8_t>(serial_ >> 8),
          static_cast<std::uint8_t>(serial_ >> 16)};
}

bool ClipboardStore::Honours(const Token& token, std::uint8_t kind) const {
  const std::uint32_t serial = token[1] | (token[2] << 8) | (static_cast<std::uint32_t>(token[3]) << 16);
  return kind_ != 0 && token[0] == kind && kind_ == kind && serial != 0 && serial == serial_;
}

std::optional<Token> ClipboardStore::TokenFrom(const std::string& bytes) {
  // Another program may put anything under the format's name; a length other than four is no
  // token.
  if (bytes.size() != 4) return std::nullopt;
  Token t;
  for (std::size_t i = 0; i < 4; ++i) t[i] = static_cast<std::uint8_t>(bytes[i]);
  return t;
}

std::int32_t MapFontId(const text::FontTable& from, text::FontTable& to, std::int32_t id) {
  auto it = from.fonts().find(id);
  if (it == from.fonts().end()) return id;
  return to.IdFor(it->second.record);
}

std::uint32_t RandomSerial() { return std::random_device{}(); }

PasteSource ChoosePaste(const ClipboardOffer& offer, const ClipboardStore& store, bool textTool) {
  auto honoured = [&](const std::optional<std::string>& bytes, std::uint8_t kind) {
    // Ownership is tested first: without it even a matching token is refused.
    if (!offer.owned || !bytes) return false;
    const std::optional<Token> t = ClipboardStore::TokenFrom(*bytes);
    return t && store.Honours(*t, kind);
  };
  if (textTool) {
    if (honoured(offer.textToken, kTextToken)) return PasteSource::StoredText;
    return offer.plainText ? PasteSource::PlainText : PasteSource::None;
  }
  // A refused frame token still lets plain text through, but its mere presence rules out the
  // picture below.
  if (honoured(offer.frameToken, kFrameToken)) return PasteSource::StoredFrames;
  if (offer.plainText) return PasteSource::PlainText;
  // Our own frames come with a picture of them: that one is not pasted.
  return offer.picture && !offer.frameToken ? PasteSource::Picture : PasteSource::None;
}

}  // namespace kartello::clipboard
