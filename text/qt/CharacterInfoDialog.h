#pragma once

#include <QDialog>
#include <QDoubleSpinBox>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "editing/TextDialogRules.h"
#include "storage/FontTable.h"

class QCheckBox;
class QComboBox;

namespace kartello::text {

// A spin box for lengths that reads and shows numbers the same way in
// every locale (either '.' or ',' as the point, two decimals at most).
class NumberSpinBox : public QDoubleSpinBox {
  Q_OBJECT

 public:
  explicit NumberSpinBox(QWidget* parent = nullptr);
  double valueFromText(const QString& text) const override;
  QString textFromValue(double value) const override;
  QValidator::State validate(QString& text, int& pos) const override;
  // What the field holds now, typed text included (before it is committed).
  double typedValue() const { return valueFromText(text()); }
};

// "Character Info": size, font, colour, shade and style of the selected
// text (or of the selected barcode-like frames, without the text-only
// boxes). result() is what the user left in the dialog; the changes to
// apply come from CharInfoChanges(start, result()).
class CharacterInfoDialog : public QDialog {
  Q_OBJECT

 public:
  // colorNames: the document's colours; colorOf gives the preview's colour.
  CharacterInfoDialog(const CharInfo& start, std::vector<InstalledFont> fonts, std::vector<std::string> colorNames,
                      std::function<QColor(int color, int shade)> colorOf, bool forText, QWidget* parent = nullptr);

  CharInfo result() const;
  QComboBox* sizeBox() const { return size_; }
  QComboBox* fontBox() const { return font_; }
  QCheckBox* styleBox(int box) const { return boxes_[static_cast<std::size_t>(box)]; }
  QWidget* preview() const { return preview_; }

 private:
  void FontChosen(int index);
  void BoxClicked(int box, bool on);
  int TypedSize() const;

  CharInfo start_;
  std::vector<InstalledFont> fonts_;
  std::function<QColor(int, int)> colorOf_;
  QComboBox* size_ = nullptr;
  QComboBox* font_ = nullptr;
  QComboBox* color_ = nullptr;
  QComboBox* shade_ = nullptr;
  std::array<QCheckBox*, kStyleBoxCount> boxes_{};
  QWidget* preview_ = nullptr;
  bool setting_ = false;
};

}  // namespace kartello::text
