#pragma once

// One code space for every file and memory failure the engine reports.
// 0 is success. The numbers follow the classic desktop error numbers the
// file formats and messages were designed around, so that 5 always reads
// "Access is denied." and 38/39 stay the layer's own short-transfer codes.
namespace kartello::err {

inline constexpr int kOk = 0;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidHandle = 6;
inline constexpr int kNotEnoughMemory = 8;
inline constexpr int kGeneralFailure = 31;
inline constexpr int kSharingViolation = 32;  // held open or locked elsewhere
inline constexpr int kEndOfFile = 38;         // a read delivered fewer bytes than asked
inline constexpr int kDiskFull = 39;          // a write stored fewer bytes than asked
inline constexpr int kFileExists = 80;
inline constexpr int kInvalidParameter = 87;
inline constexpr int kNameTooLong = 206;

// Maps a POSIX errno value into the code space above.
int FromErrno(int errnoValue);

}  // namespace kartello::err
