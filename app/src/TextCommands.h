#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <vector>

#include "storage/FontTable.h"

class QAction;
class QActionGroup;
class QComboBox;
class QMenu;
class QMenuBar;
class QToolBar;

namespace kartello {
class FrameObject;
}
namespace kartello::text {
class TextEditor;
struct CurrentAttributes;
}

namespace kartello::app {

class KartelloApp;
class LabelDocWindow;

// Command ids of the text commands.
namespace textcmd {
inline constexpr int kFontList = 33257, kFontSize = 33258;
inline constexpr int kBold = 33260, kItalic = 33261, kUnderline = 33262;
inline constexpr int kAlignLeft = 33263, kAlignCenter = 33264, kAlignRight = 33265, kJustify = 33266;
inline constexpr int kSingleSpacing = 33267, kDoubleSpacing = 33268;
inline constexpr int kPageNumberFirst = 33306;  // 33306, 33308..33311
inline constexpr int kDatabaseFieldFirst = 33184, kDatabaseFieldLast = 33203;
inline constexpr int kSizeFirst = 33443, kSizeOther = 33459;
inline constexpr int kLarger = 33460, kSmaller = 33461;
inline constexpr int kPlain = 32928, kMenuBold = 32929, kMenuItalic = 32930, kMenuUnderline = 32931, kAllCaps = 32932;
inline constexpr int kSuperscript = 33434, kSubscript = 33435;
inline constexpr int kMenuLeft = 32923, kMenuCenter = 32924, kMenuRight = 32925, kMenuJustified = 32921;
inline constexpr int kMenuSingle = 33436, kMenuOneAndHalf = 33437, kMenuDouble = 33462;
inline constexpr int kColorFirst = 33089;
inline constexpr int kShadeFirst = 32906, kShadeOther = 32917;
inline constexpr int kFontFirst = 33504, kFontLast = 34003;
inline constexpr int kFontMenu = 33442;
inline constexpr int kTabs = 33463, kCharacterInfo = 33464, kParagraphInfo = 33465;
}  // namespace textcmd

// The "Text" menu and the label toolbar's font and size boxes and buttons,
// applied through the active label window's text editor and kept in step
// with its current attributes; with the Pointer tool, the character
// commands go to selected barcode, counter, QuickAddress and field frames.
class TextCommands : public QObject {
  Q_OBJECT

 public:
  explicit TextCommands(KartelloApp& app, QObject* parent = nullptr);
  // The "Text" menu at the end of bar, and the label toolbar's controls.
  void BuildMenu(QMenuBar* bar);
  void BuildBar(QToolBar* labelBar);
  // Enabling, check marks and the toolbar's values for the active window.
  void Update();
  // Follows a label window's text changes.
  void Watch(LabelDocWindow* window);
  // Rebuilds the font lists (the system's fonts changed).
  void RefillFonts();

 private:
  text::TextEditor* Editor() const;
  // The selected frames the character commands go to (Pointer tool, kinds
  // 11 to 14 only), none while the Text tool edits.
  std::vector<FrameObject*> Frames() const;
  void Run(const std::function<void(text::TextEditor&)>& command);
  // After a command: the window's commands and the bars are brought up to date.
  void Done();
  // A character command: to the text, or to the selected frames.
  using FramesCommand = std::function<void(LabelDocWindow&, const std::vector<FrameObject*>&)>;
  void RunChars(const std::function<void(text::TextEditor&)>& onText, const FramesCommand& onFrames);
  text::CurrentAttributes Current(text::TextEditor* e, const std::vector<FrameObject*>& frames) const;
  // The document font id of an installed font (added to the document's table when missing).
  int FontIdFor(LabelDocWindow& w, int index);
  int FontIndexOf(LabelDocWindow& w, int fontId) const;
  void ApplyShade(int percent);
  void ApplyColor(int color);
  void ToggleFace(int bit);
  // The three dialogs (TextCommandDialogs.cpp).
  void CharacterInfo();
  void ParagraphInfo();
  void Tabs();
  QAction* Add(QMenu* menu, int id, const QString& text, bool checkable = false);
  void ChooseFont(int index);
  void ChooseSize(int size);

  KartelloApp& app_;
  std::vector<text::InstalledFont> fonts_;
  std::map<int, QAction*> actions_;
  QMenu* fontMenu_ = nullptr;
  QMenu* sizeMenu_ = nullptr;
  QMenu* colorMenu_ = nullptr;
  QMenu* shadeMenu_ = nullptr;
  QComboBox* fontBox_ = nullptr;
  QComboBox* sizeBox_ = nullptr;
  std::vector<QAction*> barActions_;
  bool updating_ = false;
};

}  // namespace kartello::app
