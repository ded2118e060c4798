#pragma once

#include <string>
#include <string_view>

#include "platform/Messages.h"

// Numbered message boxes from the string table and beeps, as every manager
// of the engine reports. Texts here are Windows-1252.
namespace kartello {

// Message group ids: the string of message (group, index) is group + index.
inline constexpr int kFrameManagerGroup = 423;
inline constexpr int kPictureManagerGroup = 435;
inline constexpr int kFileManagerGroup = 450;
inline constexpr int kCurrPageManagerGroup = 470;
inline constexpr int kDocumentManagerGroup = 480;
inline constexpr int kAppManagerGroup = 490;
inline constexpr int kTextManagerGroup = 500;
inline constexpr int kFrameUndoGroup = 520;

inline constexpr int kApplicationTitleString = 57344;

// The string numbered id (at most 255 characters); empty when there is none.
std::string LoadString(int id);

// The text as shown: text, a space, "[number]" when number is not 0, two spaces.
std::string FormatMessage(std::string_view text, long number);

// Shows a modal box captioned with the application's name.
// Returns 1 for OK, 0 for Cancel.
int ShowMessage(MessageKind kind, std::string_view text, long number);
int ShowNumbered(MessageKind kind, int group, int index, long number);
// 0 shows nothing; 5 "Access is denied.", anything else "I/O File error.".
void ShowSystemError(int code);

// 1 default, 2 question, 3 warning, 4 information; anything else the simple beep.
void Beep(int kind);

// The user asked to stop a long operation (Escape, Ctrl+period, Cancel).
bool UserAbort();

}  // namespace kartello
