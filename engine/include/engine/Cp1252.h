#pragma once

#include <string>
#include <string_view>

// Text inside the engine is single-byte Windows-1252. These convert at the
// edges: drawing, dialogs, the clipboard, file names shown to the user.
namespace kartello::cp1252 {

// The Unicode code point of a Windows-1252 byte. The five bytes the code
// page leaves undefined map to the C1 controls of the same value, so every
// byte survives a round trip.
char32_t ToUnicode(unsigned char byte);

// The Windows-1252 byte for a code point, or replacement when there is none.
char FromUnicode(char32_t codePoint, char replacement = '?');

std::string ToUtf8(std::string_view text);
// Malformed UTF-8 and characters outside the code page become replacement.
std::string FromUtf8(std::string_view utf8, char replacement = '?');

}  // namespace kartello::cp1252
