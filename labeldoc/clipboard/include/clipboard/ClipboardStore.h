#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "labeldoc/FileManager.h"
#include "labeldoc/Tables.h"
#include "storage/FontTable.h"
#include "storage/Story.h"

// The program's private clipboard: a swap file of its own holding the last
// copied frames (a frame table) or the last copied styled text (a story).
// The system clipboard only carries a 4-byte token naming that content.
namespace kartello::clipboard {

// Token bytes: kind (1 text, 2 frames), then a 24-bit serial, low byte first.
using Token = std::array<std::uint8_t, 4>;
inline constexpr std::uint8_t kTextToken = 1;
inline constexpr std::uint8_t kFrameToken = 2;

// The names of the private formats on the system clipboard.
inline constexpr const char* kTextFormat = "Kartello Text";
inline constexpr const char* kFrameFormat = "Kartello Frame";

// A serial to start from: each running program starts somewhere else, so
// that a token replayed from another copy of the program hardly ever matches.
std::uint32_t RandomSerial();

class ClipboardStore {
 public:
  explicit ClipboardStore(std::uint32_t firstSerial = RandomSerial());
  ~ClipboardStore();
  ClipboardStore(const ClipboardStore&) = delete;
  ClipboardStore& operator=(const ClipboardStore&) = delete;

  // Creates the swap file in folder (or the temporary folder).
  int Create(const std::string& folder);
  bool usable() const { return files_.usable(); }

  // Empties the store and its swap file before new content goes in.
  void Reset();
  // The new content is complete: a new serial, and the token that names it.
  Token Seal(std::uint8_t kind);
  // The content a token names, when it is exactly the store's current
  // content; a stale token, one of another kind or of another program's
  // store is refused. (Whether this process still owns the system
  // clipboard is the caller's question.)
  bool Honours(const Token& token, std::uint8_t kind) const;
  static std::optional<Token> TokenFrom(const std::string& bytes);
  std::uint8_t contentKind() const { return kind_; }

  FileManager& files() { return files_; }
  ObjectTable<FrameEntry>& frames() { return frames_.table(); }
  text::StoryStore& stories() { return stories_; }
  // The clipboard story (0 while there is none).
  std::uint16_t story() const { return story_; }
  void SetStory(std::uint16_t id) { story_ = id; }
  // The fonts the stored frames and text refer to by id.
  text::FontTable& fonts() { return fonts_; }

 private:
  FileManager files_;
  FrameTable frames_{&files_};
  BlockTable storyTable_{&files_};
  text::StoryStore stories_{storyTable_.table(), files_};
  text::FontTable fonts_;
  std::uint16_t story_ = 0;
  std::uint8_t kind_ = 0;
  std::uint32_t serial_ = 0;
};

// What the system clipboard offers, as far as pasting is concerned.
struct ClipboardOffer {
  bool owned = false;  // this process put the current content there
  std::optional<std::string> textToken, frameToken;  // the private formats' bytes
  bool plainText = false;
  bool picture = false;  // a bitmap from another program
};
enum class PasteSource { None, StoredText, StoredFrames, PlainText, Picture };
// What a paste takes: with the Text tool the clipboard story when its token
// is honoured, else plain text; with the Pointer tool the stored frames when
// their token is honoured, else plain text (which becomes a text frame),
// else a picture.
// A private token counts only while this process owns the clipboard and the
// token names the store's current content.
PasteSource ChoosePaste(const ClipboardOffer& offer, const ClipboardStore& store, bool textTool);

// A font id of one table as the same font's id in another (added there
// when missing); ids the first table does not know stay as they are.
std::int32_t MapFontId(const text::FontTable& from, text::FontTable& to, std::int32_t id);

}  // namespace kartello::clipboard
