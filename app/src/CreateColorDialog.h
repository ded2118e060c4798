#pragma once

#include <QDialog>
#include <array>

#include "render/ColorTable.h"

class QLineEdit;

namespace kartello::app {

class ColorPane;

// "Create Color": the sixteen colours of the document's table as panes
// (two rows of eight). A click selects a pane; "Set Color" chooses its
// colour, "Color Name :" edits its name (31 Windows-1252 characters),
// "Reset Color" and "Reset All" bring back the defaults. The edited table
// is table(); the caller applies it on OK.
class CreateColorDialog : public QDialog {
  Q_OBJECT

 public:
  CreateColorDialog(const render::ColorTable& table, QWidget* parent);

  const render::ColorTable& table() const { return table_; }
  int selected() const { return selected_; }
  void Select(int index);
  void SetColor(QColor color);  // of the selected pane

 signals:
  void paneSelected(int index);        // "ColorPane Selected"
  void paneColorChanged(int index);    // "ColorPane Changed Color"

 private:
  void ChooseColor();
  void Show();

  render::ColorTable table_;
  int selected_ = 0;
  std::array<ColorPane*, render::ColorTable::kCount> panes_{};
  QLineEdit* name_ = nullptr;
};

}  // namespace kartello::app
