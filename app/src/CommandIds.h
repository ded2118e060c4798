#pragma once

// Command ids of the application and its main window.
namespace kartello::app::cmd {

inline constexpr int kNewDatabase = 32780;
inline constexpr int kNewLabel = 32781;
inline constexpr int kOpenDatabase = 32826;
inline constexpr int kOpenLabel = 32827;
inline constexpr int kCloseAll = 32828;
inline constexpr int kPageSetup = 32836;
inline constexpr int kDatabaseToolbar = 32861;
inline constexpr int kLabelToolbar = 32862;
inline constexpr int kFloatingToolPalette = 32863;
inline constexpr int kShowClipboard = 32864;
inline constexpr int kBuildInformation = 33503;
// The tool palette: Pointer .. Preview (tools 0..11).
inline constexpr int kToolFirst = 33284;
inline constexpr int kToolLast = 33295;
inline constexpr int kSave = 57603;
inline constexpr int kSaveAs = 57604;
inline constexpr int kUndo = 57643;
inline constexpr int kAbout = 57664;
inline constexpr int kHelpTopics = 57667;

}  // namespace kartello::app::cmd
