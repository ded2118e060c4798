#pragma once

#include <cstdint>

// Numbers the tools, their commands, cursors, menus and undo records share
// with the rest of the program.
namespace kartello::labeltools {

// The 17 tools of a document; the index is also the number a tool reports.
enum ToolIndex : int {
  kPointerTool = 0,
  kTextTool = 1,
  kFrameTextTool = 2,
  kHandTool = 3,
  kRectangleTool = 4,
  kRoundRectTool = 5,
  kEllipseTool = 6,
  kLineTool = 7,
  kCurveTool = 8,
  kRotateTool = 9,
  kZoomTool = 10,
  kPreviewTool = 11,
  kBarcodeTool = 12,
  kCounterTool = 13,
  kQuickAddressTool = 14,
  kPictureTool = 15,
  kDatabaseFieldTool = 16,
};
inline constexpr int kToolCount = 17;
inline constexpr int kPaletteToolCount = 12;  // tools 0..11 have palette buttons

// Commands 33284..33295 select tools 0..11.
inline constexpr int kToolCommandFirst = 33284;
inline constexpr int kToolCommandLast = 33295;
// "Place Database Field": field number = command - 33144.
inline constexpr int kFieldCommandFirst = 33144;
inline constexpr int kFieldCommandLast = 33163;
inline constexpr int kPictureField = 13;

// Cursor numbers; the cursor resource is 389 + number.
enum CursorId : int {
  kCursorArrow = 0,
  kCursorCross = 1,
  kCursorText = 2,
  kCursorMove = 3,
  kCursorLocked = 4,
  kCursorHandle = 5,
  kCursorHand = 6,
  kCursorRotate = 7,
  kCursorZoomIn = 8,
  kCursorZoomOut = 9,
  kCursorPreview = 21,
};
inline constexpr int kCursorResourceBase = 389;

// Right-button menus.
enum MenuId : int {
  kMenuNone = 0,
  kMenuCounter = 530,
  kMenuDatabaseField = 531,
  kMenuQuickAddress = 532,
  kMenuBarcode = 533,
  kMenuObjects = 534,
  kMenuEmptySelection = 535,
  kMenuText = 536,
};

// Tracker modes.
enum TrackMode : int {
  kTrackRubberBand = 1,
  kTrackResize = 2,
  kTrackMove = 3,  // also rotation
  kTrackScroll = 6,
};

// Keys the view hands to the tools.
enum ToolKey : int {
  kKeyLeft = 1,
  kKeyUp,
  kKeyRight,
  kKeyDown,
  kKeyDelete,
  kKeyHome,
  kKeyEnd,
};

// Modifier keys, read at every step of a drag.
struct Mods {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The mouse wait before a held button makes a move live (milliseconds).
inline constexpr std::int64_t kLiveDragWaitMs = 1000;

}  // namespace kartello::labeltools
