/*
 * Edits a private copy of a colour table through a grid of panes, a name field and a row of
 * buttons. The dialog holds the table and the selected index, and the panes read both back
 * whenever they paint. Changes go into the table first, then out as a signal where a colour
 * changed, and Show brings the name field and panes up to date. Cancel needs no undo, because the
 * caller's table is not touched here.
 */
#include "CreateColorDialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/Cp1252.h"

namespace kartello::app {

namespace {

// Red sits in the lowest byte: 0x0080FF gives red 255, green 128 and blue 0. FromQColor packs the
// same order and drops alpha, leaving the top byte zero.
QColor ToQColor(std::uint32_t v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }
std::uint32_t FromQColor(const QColor& c) {
  return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
         (static_cast<std::uint32_t>(c.blue()) << 16);
}

}  // namespace

// One colour of the table; the selected one is framed thickly.
class ColorPane : public QWidget {
 public:
  ColorPane(int index, CreateColorDialog* dialog) : QWidget(dialog), index_(index), dialog_(dialog) {
    setObjectName(QString("ColorPane %1").arg(index));
    setFixedSize(36, 36);
  }

 protected:
  void mousePressEvent(QMouseEvent*) override { dialog_->Select(index_); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const bool selected = dialog_->selected() == index_;
    p.fillRect(rect(), palette().window());
    p.setPen(QPen(selected ? palette().highlight().color() : Qt::gray, selected ? 3 : 1));
    p.setBrush(ToQColor(dialog_->table().At(index_).value));
    // The inset keeps the 3 pixel pen of a selected pane inside the fixed 36 by 36 widget.
    p.drawRect(rect().adjusted(2, 2, -3, -3));
    setToolTip(QString::fromStdString(cp1252::ToUtf8(dialog_->table().At(index_).name)));
  }

 private:
  int index_;
  CreateColorDialog* dialog_;
};

CreateColorDialog::CreateColorDialog(const render::ColorTable& table, QWidget* parent)
    : QDialog(parent), table_(table) {
  setWindowTitle("Create Color");
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  for (int i = 0; i < render::ColorTable::kCount; ++i) {
    panes_[i] = new ColorPane(i, this);
    // Eight panes to a row: index 10 lands in row 1, column 2.
    grid->addWidget(panes_[i], i / 8, i % 8);
  }
  layout->addLayout(grid);

  auto* nameRow = new QHBoxLayout;
  name_ = new QLineEdit(this);
  name_->setObjectName("Color Name :");
  name_->setMaxLength(static_cast<int>(render::ColorTable::kNameSize) - 1);
  auto* nameLabel = new QLabel("Color Name :", this);
  nameLabel->setBuddy(name_);
  nameRow->addWidget(nameLabel);
  nameRow->addWidget(name_);
  layout->addLayout(nameRow);
  // textEdited fires for the user's typing but not for setText, so Show can load another pane's
  // name without writing it back to the table. Only the pane is refreshed here, as calling Show
  // would reset the text and move the cursor while typing.
  connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
    // Characters the code page lacks become '?'; one byte per character.
    table_.Set(selected_, table_.At(selected_).value, cp1252::FromUtf8(text.toStdString()));
    panes_[selected_]->update();
  });

  auto* buttons = new QHBoxLayout;
  auto button = [&](const QString& text, auto slot) {
    auto* b = new QPushButton(text, this);
    // Keeps Enter in the name field from pressing one of these buttons.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, slot);
    buttons->addWidget(b);
  };
  button("Set Color", [this] { ChooseColor(); });
  button("Reset Color", [this] {
    table_.ResetColor(selected_);
    emit paneColorChanged(selected_);
    Show();
  });
  button("Reset All", [this] {
    // The whole table is reset before the first signal, so a listener that reads table() sees the
    // final colours from the start.
    table_.ResetAll();
    for (int i = 0; i < render::ColorTable::kCount; ++i) emit paneColorChanged(i);
    Show();
  });
  layout->addLayout(buttons);

  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(box);
  Show();
}

// An index outside the table is ignored and the old selection stays. selected_ is set before the
// signal, so listeners can already ask for it.
void CreateColorDialog::Select(int index) {
  if (index < 0 || index >= render::ColorTable::kCount) return;
  selected_ = index;
  emit paneSelected(index);
  Show();
}

// An invalid colour is what QColorDialog returns on Cancel, so cancelling the chooser changes
// nothing and sends no signal.
void CreateColorDialog::SetColor(QColor color) {
  if (!color.isValid()) return;
  table_.SetValue(selected_, FromQColor(color));
  emit paneColorChanged(selected_);
  Show();
}

void CreateColorDialog::ChooseColor() {
  const QString title = QString::fromStdString(cp1252::ToUtf8(table_.At(selected_).name));
  SetColor(QColorDialog::getColor(ToQColor(table_.At(selected_).value), this, title));
}

// Repaints all panes, because a new selection changes the frame of both the old pane and the new
// one.
void CreateColorDialog::Show() {
  name_->setText(QString::fromStdString(cp1252::ToUtf8(table_.At(selected_).name)));
  for (ColorPane* p : panes_) p->update();
}

}  // namespace kartello::app
