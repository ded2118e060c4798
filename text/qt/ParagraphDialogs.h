#pragma once

#include <QDialog>
#include <array>

#include "editing/TextDialogRules.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace kartello::text {

class NumberSpinBox;

// "Paragraph Info": indents, leading, spaces, keep flags and alignment of
// the selected paragraphs, shown in a unit of the measure-unit table and
// stored as whole points.
class ParagraphInfoDialog : public QDialog {
  Q_OBJECT

 public:
  enum Field { kLeftIndent, kFirstLine, kRightIndent, kLeading, kSpaceBefore, kSpaceAfter };
  static constexpr int kFieldCount = 6;

  ParagraphInfoDialog(const ParagraphFormat& format, int unit, QWidget* parent = nullptr);
  // The paragraph format with every field of the dialog written in.
  ParagraphFormat format() const;

  NumberSpinBox* field(Field f) const { return fields_[f]; }
  QComboBox* unitBox() const { return units_; }
  QComboBox* alignmentBox() const { return alignment_; }

 private:
  void UnitChosen(int unit);

  ParagraphFormat start_;
  int unit_;
  std::array<NumberSpinBox*, kFieldCount> fields_{};
  QCheckBox* keepWithNext_ = nullptr;
  QCheckBox* keepTogether_ = nullptr;
  QComboBox* alignment_ = nullptr;
  QComboBox* units_ = nullptr;
};

class TabRulerStrip;

// "Tabs": the current paragraph's margins and tab stops on a ruler, with
// "Add", "Delete" and "Clear All" for the stops.
class TabsDialog : public QDialog {
  Q_OBJECT

 public:
  // width: the text area's width in points; unit: the rulers' unit.
  TabsDialog(const TabBlock& tabs, const ParagraphFormat& format, int width, int unit, QWidget* parent = nullptr);

  const TabRuler& ruler() const { return ruler_; }
  QComboBox* alignmentBox() const { return alignment_; }
  NumberSpinBox* positionBox() const { return position_; }
  QPushButton* button(const QString& text) const;

 private:
  void Add();
  void Delete();
  void StopChosen(int index);
  void Refresh();

  TabRuler ruler_;
  int unit_;
  TabRulerStrip* strip_ = nullptr;
  QComboBox* alignment_ = nullptr;
  NumberSpinBox* position_ = nullptr;
};

}  // namespace kartello::text
