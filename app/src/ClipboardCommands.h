#pragma once

class QImage;

namespace kartello::app {

class ClipboardWindow;
class LabelDocWindow;

// Cut, Copy, Paste, Clear and Select All of a label window: the Pointer
// tool's frames and the Text tool's styled text, through the clipboard
// window's store. Added to the window's command table.
void AddClipboardCommands(LabelDocWindow& window, ClipboardWindow& clipboard);

// The selected frames drawn on white, one pixel a point (smaller for a very
// large selection), for other programs.
QImage PictureOfSelection(LabelDocWindow& window);

}  // namespace kartello::app
