/*
 * Runs the modal dialogs that show and change the attributes of the selected frames, and the one
 * for the document's colour table. Watch puts the handlers into a window's command table; a
 * double-click reaches ObjectInfo directly. A frame handler collects the selected frames, reduces
 * them to one summary, fills a FieldDialog from it and, once accepted, applies the resulting
 * FieldEdit through the view's tools and emits stateChanged. Rows are added first, then come
 * Finish and exec. Cancelling changes nothing.
 */
#include "ObjectDialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <cmath>

#include "CLabelsView.h"
#include "CapsWay.h"
#include "CreateColorDialog.h"
#include "FieldDialog.h"
#include "FrameSamples.h"
#include "KartelloApp.h"
#include "LabelDocWindow.h"
#include "engine/Cp1252.h"
#include "labeltools/AttributeCommands.h"
#include "labeltools/ColorTableCommand.h"
#include "labeltools/CommandTable.h"
#include "labeltools/Tools.h"
#include "render/ColorTable.h"

namespace kartello::app {

namespace {

namespace lcmd = labeltools::cmd;
using labeltools::CommandState;
using namespace labeltools;  // the field names

// Set on a window once its table holds the commands, so that a second Watch call for it returns
// early.
constexpr char kWatchedProperty[] = "objectDialogsWatched";

// Asks the view's tools anew on each call, so the result is the selection of that moment and may
// be empty.
std::vector<FrameObject*> Frames(LabelDocWindow& w) { return AttributeFrames(w.view()->tools()); }

// Row i is colour i of the table. The callers pair these rows with the values 0 to 15, so the two
// counts have to agree. Names are kept in code page 1252 and converted before Qt shows them.
QStringList ColorNames(LabelDocWindow& w) {
  QStringList names;
  for (int i = 0; i < render::ColorTable::kCount; ++i)
    names << QString::fromStdString(cp1252::ToUtf8(w.document().colors().At(i).name));
  return names;
}

// Both ends are included: Range(1, 9) gives nine values. The step has to be positive, or the loop
// would not end; a first above last gives an empty list.
std::vector<int> Range(int first, int last, int step = 1) {
  std::vector<int> v;
  for (int i = first; i <= last; i += step) v.push_back(i);
  return v;
}

// Numbered("Style", 1, 3) gives "Style 1", "Style 2" and "Style 3".
QStringList Numbered(const QString& word, int first, int last) {
  QStringList rows;
  for (int i = first; i <= last; ++i) rows << QString("%1 %2").arg(word).arg(i);
  return rows;
}

// Two named rows and 26 numbered ones make 28, so the row index equals the pattern number, 0 to
// 27.
QStringList PatternNames() {
  QStringList rows{"Solid", "Hollow"};
  rows << Numbered("Pattern", 2, 27);
  return rows;
}

// The border style and pattern lists show what each entry draws.
QComboBox* AddStyleList(FieldDialog& d, const QString& label, int styles) {
  QComboBox* list = d.AddList(label, kLineStyle, Numbered("Style", 1, styles), Range(1, styles));
  list->setIconSize(QSize(72, 14));
  // Styles count from 1 but rows from 0: row 0 shows style 1.
  for (int i = 0; i < styles; ++i) list->setItemIcon(i, LineStyleIcon(i + 1));
  return list;
}
QComboBox* AddPatternList(FieldDialog& d, FrameField field) {
  QComboBox* list = d.AddList("Pattern", field, PatternNames(), Range(0, 27));
  list->setIconSize(QSize(28, 20));
  // Patterns count from 0, so here the row is the number itself.
  for (int i = 0; i < 28; ++i) list->setItemIcon(i, PatternIcon(i));
  return list;
}

// Steps(100, 10) gives eleven rows, "0" to "100". The step has to be positive here too.
QStringList Steps(int last, int step) {
  QStringList rows;
  for (int v = 0; v <= last; v += step) rows << QString::number(v);
  return rows;
}

// The frame kind a "Sample" draws: the selection's own, a rectangle for mixed kinds.
int SampleKind(const SelectionSummary& s) {
  return s.kind == kPlainFrame || s.kind == kGroupFrame ? kRectangleFrame : s.kind;
}
void AddSample(FieldDialog& d, LabelDocWindow& w, const SelectionSummary& s) {
  const int kind = SampleKind(s);
  // The callback keeps a reference to the window, which has to outlive the dialog, and a copy of
  // the kind. The colours are read from the document at each drawing. A line's sample is 28 high,
  // the others 60.
  d.AddSample("Sample", [&w, kind](const FieldValues& values) {
    return DrawFrameSample(kind, values, w.document().colors(), QSize(160, kind == kLineFrame ? 28 : 60));
  });
}

// A barcode frame counts only while asBarcode is set; without it a double-click goes on to the
// information dialog.
bool Handled(const FrameObject& f) {
  return f.kind() == kCounterFrame || f.kind() == kQuickAddressFrame || (f.kind() == kBarcodeFrame && f.asBarcode);
}

bool IsPicture(int kind) { return kind == kPictureFrame || kind == kFieldPictureFrame; }

// The frames are collected again after the dialog has closed. The signal comes last, so that its
// receivers find the new values.
void Apply(LabelDocWindow& w, const FieldEdit& edit) {
  ApplyFieldEdit(w.view()->tools(), Frames(w), edit);
  emit w.view()->stateChanged();
}
void Apply(LabelDocWindow& w, const FieldDialog& dialog) { Apply(w, dialog.Edit()); }

// The picture of a runaround choice: a round object among lines of text,
// which run through it, around its box or around its shape.
QPixmap RunaroundPicture(int type) {
  QPixmap picture(60, 46);
  picture.fill(Qt::white);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  // The object spans 20 to 40 across and 11 to 35 down, with its centre at (30, 23).
  const QRectF object(20, 11, 20, 24);
  p.setPen(QPen(Qt::darkGray, 2));
  // Seven text lines, at 5, 11, 17 and so on to 41. With type 1 the five from 11 to 35 are broken
  // between 17 and 43, which leaves 3 pixels around the box; the first and last stay whole.
  for (int y = 5; y < 46; y += 6) {
    double gapLeft = 0, gapRight = 0;
    if (type == 1 && y > object.top() - 3 && y < object.bottom() + 3) {
      gapLeft = object.left() - 3;
      gapRight = object.right() + 3;
    } else if (type == 2) {
      // The gap follows an ellipse 3 pixels larger than the object, with half axes 13 and 15. At y
      // = 11, dy is -12 / 15 = -0.8 and half is 13 * 0.6 = 7.8, so the gap runs from 22.2 to 37.8.
      // The test on dy also keeps the square root's argument positive.
      const double dy = (y - object.center().y()) / (object.height() / 2 + 3);
      if (dy > -1 && dy < 1) {
        const double half = (object.width() / 2 + 3) * std::sqrt(1 - dy * dy);
        gapLeft = object.center().x() - half;
        gapRight = object.center().x() + half;
      }
    }
    // Both gap ends stay 0 for type 0 and for lines clear of the object, which are then drawn in
    // one piece.
    if (gapRight > gapLeft) {
      p.drawLine(QPointF(4, y), QPointF(gapLeft, y));
      p.drawLine(QPointF(gapRight, y), QPointF(56, y));
    } else {
      p.drawLine(QPointF(4, y), QPointF(56, y));
    }
  }
  // Drawn last, so that with type 0 the object covers the lines running through it.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 160));
  p.drawEllipse(object);
  return picture;
}

// "Runaround :" as three picture buttons, one of them down.
void AddRunaroundButtons(FieldDialog& d, int current) {
  auto* row = new QWidget(&d);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* group = new QButtonGroup(row);
  const char* names[] = {"None", "Rectangular Boundary of Object", "Actual Shape of Object"};
  // The loop index is the runaround type, the button's id in the group and the index of its name,
  // so the order of the names matters.
  for (int type = 0; type < 3; ++type) {
    auto* button = new QToolButton(row);
    button->setObjectName(names[type]);
    button->setToolTip(names[type]);
    button->setIcon(RunaroundPicture(type));
    button->setIconSize(QSize(60, 46));
    button->setCheckable(true);
    button->setChecked(type == current);
    group->addButton(button, type);
    layout->addWidget(button);
  }
  d.AddRow("Runaround :", row, [group](FieldEdit& edit) {
    // checkedId is -1 while no button is down, which happens when the current type is outside 0 to
    // 2; the edit is then left alone.
    if (group->checkedId() >= 0) edit.Set(kRunaroundType, group->checkedId());
  });
}

}  // namespace

ObjectDialogs::ObjectDialogs(KartelloApp& app, QObject* parent) : QObject(parent), app_(app) {}

// The table's callbacks keep this object and the window as plain pointers, so both have to live as
// long as the callbacks can be called.
void ObjectDialogs::Watch(LabelDocWindow* window) {
  if (!window || window->property(kWatchedProperty).toBool()) return;
  window->setProperty(kWatchedProperty, true);
  LabelDocWindow* w = window;
  CommandTable& table = w->view()->commands();
  // Worked out each time the state is asked for, so the four frame commands follow the selection
  // without being told of changes.
  auto selected = [w] { return CommandState{!Frames(*w).empty(), false}; };
  table.Add(lcmd::kObjectInfo, [this, w] { ObjectInfo(*w); }, selected);
  table.Add(lcmd::kFrameInfo, [this, w] { FrameInfo(*w); }, selected);
  table.Add(lcmd::kFillInfo, [this, w] { FillInfo(*w); }, selected);
  table.Add(lcmd::kTextRunaround, [this, w] { TextRunaround(*w); }, selected);
  // Needs no selection, since it works on the document's colour table.
  table.Add(lcmd::kCreateColor, [this, w] { CreateColor(*w); }, [] { return CommandState{true, false}; });
}

void ObjectDialogs::FrameDoubleClicked(FrameObject* frame) {
  LabelDocWindow* w = app_.ActiveLabelWindow();
  if (!frame || !w) return;
  if (Handled(*frame) && !(QApplication::keyboardModifiers() & Qt::ShiftModifier)) return;
  // The clicked frame only decides whether to go on; the dialog itself shows the selection. Asking
  // the command's state keeps the double-click under the same condition as the command.
  if (w->view()->commands().State(lcmd::kObjectInfo).enabled) ObjectInfo(*w);
}

void ObjectDialogs::ObjectInfo(LabelDocWindow& w) {
  const std::vector<FrameObject*> frames = Frames(w);
  if (frames.empty()) return;
  const SelectionSummary s = Summarize(frames);
  // Lines and pictures have dialogs of their own, which collect the frames and summarize them
  // again.
  if (s.kind == kLineFrame) return LineInfo(w);
  if (IsPicture(s.kind)) return PictureInfo(w);
  // A selection summarized as kPlainFrame is titled as a group and gets no height and width rows.
  const bool group = s.kind == kPlainFrame;
  const QString title = group ? "Group Information" : s.kind == kTextFrame ? "Text Box Information" : "Object Info";
  FieldDialog d(title, s, &w);
  // Origins are shown from the label's top-left corner.
  const Rect label = w.document().GetBoundPG(0);
  // With the label's left edge at 10, a frame at 110 reads 100.
  d.AddNumber("Origin Across :", kOriginAcross, 0, 0, true, label.left);
  d.AddNumber("Origin Down :", kOriginDown, 0, 0, true, label.top);
  if (!group) {
    d.AddNumber("Height :", kHeight, 0, 0, true);
    d.AddNumber("Width :", kWidth, 0, 0, true);
  }
  d.AddNumber("Box Angle :", kAngle, -1e6, 1e6);  // stored as the remainder of 360
  if (s.kind == kTextFrame) {
    d.AddNumber("Text Inset :", kTextInset, 0, 1000);
    d.AddFlag("Text Runaround", kNoRunaround, true);
  }
  d.AddFlag("Printable", kPrintable);
  d.AddFlag("Locked", kLocked);
  d.AddFlag("Visible", kVisible);
  d.AddUnits();
  d.Finish();
  if (d.exec() == QDialog::Accepted) Apply(w, d);
}

void ObjectDialogs::FrameInfo(LabelDocWindow& w) {
  const std::vector<FrameObject*> frames = Frames(w);
  if (frames.empty()) return;
  const SelectionSummary s = Summarize(frames);
  FieldDialog d("Frame Information", s, &w);
  // Styles 7 to 9 are offered only when allHaveSides is set; otherwise the list ends at 6.
  const int styles = s.allHaveSides ? 9 : 6;
  AddStyleList(d, "Border Style", styles);
  AddPatternList(d, kLinePattern);
  AddSample(d, w, s);
  d.AddList("Color :", kLineColor, ColorNames(w), Range(0, 15));
  d.AddNumber("Shade :", kLineShade, 0, 100);
  d.AddNumber("Width :", kLineWidth, 0, 100);
  // The four side boxes are added in every case and only greyed when they do not apply. The first
  // entry spells out std::pair so that the type of the whole list can be deduced.
  for (auto [label, field] : {std::pair{"Above", kSideTop}, {"Below", kSideBottom}, {"Right", kSideRight},
                              {"Left", kSideLeft}})
    d.AddFlag(label, field)->setEnabled(s.allHaveSides);
  d.Finish();
  if (d.exec() == QDialog::Accepted) Apply(w, d);
}

void ObjectDialogs::FillInfo(LabelDocWindow& w) {
  const std::vector<FrameObject*> frames = Frames(w);
  if (frames.empty()) return;
  const SelectionSummary s = Summarize(frames);
  FieldDialog d("Fill Information", s, &w);
  AddPatternList(d, kFillPattern);
  AddSample(d, w, s);
  d.AddList("Color :", kFillColor, ColorNames(w), Range(0, 15));
  d.AddNumber("Shade :", kFillShade, 0, 100);
  // "Clear" is background 255; "Opaque" is a colour of the table.
  QStringList backgrounds = ColorNames(w);
  backgrounds.prepend("Clear");
  std::vector<int> values = Range(0, 15);
  // Names and values are matched by position, so both lists get their extra entry at the front:
  // row 0 is 255, row 1 is colour 0, and row 16 is colour 15.
  values.insert(values.begin(), 255);
  d.AddList("Background :", kBackgroundColor, backgrounds, values);
  d.Finish();
  if (d.exec() == QDialog::Accepted) Apply(w, d);
}

void ObjectDialogs::TextRunaround(LabelDocWindow& w) {
  const std::vector<FrameObject*> frames = Frames(w);
  if (frames.empty()) return;
  // The dialog opens with the first selected frame's values.
  const SelectionSummary s = Summarize({frames.front()});
  FieldDialog d("Text Runaround", s, &w);
  AddRunaroundButtons(d, static_cast<int>(s.values[kRunaroundType]));
  auto* margin = new QSpinBox(&d);
  margin->setObjectName("Margin between text and border :");
  // The range has to be set before the value: a spin box starts with 0 to 99 and would cut a
  // margin of 150 to 99.
  margin->setRange(0, 1000);
  margin->setValue(static_cast<int>(s.values[kRunaroundMargin]));
  d.AddRow("Margin between text and border :", margin,
           [margin](FieldEdit& edit) { edit.Set(kRunaroundMargin, margin->value()); });
  d.Finish();
  if (d.exec() != QDialog::Accepted) return;
  FieldEdit edit = d.Edit();
  // Every selected frame gets the type and margin shown, touched or not.
  edit.touched.set(kRunaroundType);
  edit.touched.set(kRunaroundMargin);
  // Uses the frames collected before the dialog opened, the same list whose first frame supplied
  // the values shown.
  ApplyFieldEdit(w.view()->tools(), frames, edit);
  emit w.view()->stateChanged();
}

void ObjectDialogs::PictureInfo(LabelDocWindow& w) {
  const std::vector<FrameObject*> frames = Frames(w);
  if (frames.empty()) return;
  const SelectionSummary s = Summarize(frames);
  FieldDialog d("Picture Information", s, &w);
  const Rect label = w.document().GetBoundPG(0);
  d.AddNumber("Origin Across :", kOriginAcross, 0, 0, true, label.left);
  d.AddNumber("Origin Down :", kOriginDown, 0, 0, true, label.top);
  d.AddNumber("Width :", kWidth, 0, 0, true);
  d.AddNumber("Height :", kHeight, 0, 0, true);
  d.AddNumber("Box Angle :", kAngle, -1e6, 1e6);
  // The picture inside the box; "Scale With Box" fits it to the box instead.
  const std::vector<QWidget*> placement = {
      d.AddNumber("Offset Across :", kOffsetAcross, -kMaxPictureOffset, kMaxPictureOffset, true),
      d.AddNumber("Offset Down :", kOffsetDown, -kMaxPictureOffset, kMaxPictureOffset, true),
      d.AddNumber("Picture Angle :", kPictureAngle, -kMaxPictureAngle, kMaxPictureAngle),
      d.AddNumber("Scale Across :", kScaleAcross, 0, kMaxScalePercent),
      d.AddNumber("Scale Down :", kScaleDown, 0, kMaxScalePercent)};
  d.AddFlag("Printable", kPrintable);
  d.AddFlag("Locked", kLocked);
  d.AddFlag("Visible", kVisible);
  QCheckBox* withBox = d.AddFlag("Scale With Box", kScaleWithBox);
  // Only a full check greys the placement fields. A partly checked box, neither on nor off, leaves
  // them open for editing.
  auto follow = [withBox, placement] {
    for (QWidget* field : placement) field->setEnabled(withBox->checkState() != Qt::Checked);
  };
  connect(withBox, &QCheckBox::stateChanged, &d, follow);
  // The signal fires only on a change, so the starting state has to be set by hand.
  follow();
  d.AddFlag("Display", kDisplay);
  d.AddFlag("Printout", kPrintout);
  d.AddUnits();
  d.Finish();
  if (d.exec() == QDialog::Accepted) Apply(w, d);
}

void ObjectDialogs::LineInfo(LabelDocWindow& w) {
  const std::vector<FrameObject*> frames = Frames(w);
  if (frames.empty()) return;
  const SelectionSummary s = Summarize(frames);
  FieldDialog d("Line Information", s, &w);
  AddStyleList(d, "Style", 9);
  AddPatternList(d, kLinePattern);
  // A cap that is not common to the selected lines is passed as -1.
  auto* caps = new CapsWay(s.common[kFirstCap] ? int(s.values[kFirstCap]) : -1,
                           s.common[kSecondCap] ? int(s.values[kSecondCap]) : -1, &d);
  // The doubled ampersand shows as a single one; alone it would mark a shortcut key.
  d.AddRow("Caps && Way", caps, [caps](FieldEdit& edit) {
    // Only a cap that was touched enters the edit, so lines with different caps keep their own
    // otherwise.
    for (auto [first, field] : {std::pair{true, kFirstCap}, {false, kSecondCap}})
      if (caps->touched(first)) edit.Set(field, caps->cap(first));
  });
  d.AddList("Color :", kLineColor, ColorNames(w), Range(0, 15));
  d.AddChoiceNumber("Shade :", kLineShade, 0, 100, Steps(100, 10));
  d.AddChoiceNumber("Width :", kLineWidth, 0, 100, {"1", "2", "4", "8", "12", "20"});
  // End points from the label's top-left corner; with several lines only
  // the left one, which moves them all.
  const Rect label = w.document().GetBoundPG(0);
  const bool one = frames.size() == 1;
  for (auto [heading, across, down, enabled] :
       {std::tuple{"Left End Point", kFirstEndAcross, kFirstEndDown, true},
        {"Right End Point", kSecondEndAcross, kSecondEndDown, one}}) {
    d.AddHeading(heading);
    // Both end points use the same two labels, so the heading is put in front to make the object
    // names unique, as in "Left End Point Across :". The findChild call below builds the same
    // names, and its result is used without a test, so the two spellings have to stay equal.
    d.AddNumber("Across :", across, 0, 0, true, label.left)->setObjectName(QString(heading) + " Across :");
    d.AddNumber("Down :", down, 0, 0, true, label.top)->setObjectName(QString(heading) + " Down :");
    for (const char* part : {" Across :", " Down :"})
      d.findChild<QLineEdit*>(QString(heading) + part)->setEnabled(enabled);
  }
  d.AddFlag("Printable", kPrintable);
  d.AddFlag("Locked", kLocked);
  d.AddFlag("Visible", kVisible);
  d.AddUnits();
  d.Finish();
  if (d.exec() != QDialog::Accepted) return;
  // Held in a variable because MirrorLineToFill has to change the edit before it is applied.
  FieldEdit edit = d.Edit();
  MirrorLineToFill(edit);
  Apply(w, edit);
}

void ObjectDialogs::CreateColor(LabelDocWindow& w) {
  CreateColorDialog d(w.document().colors(), &w);
  if (d.exec() != QDialog::Accepted) return;
  // The signal is sent only when ReplaceColorTable returns true.
  if (ReplaceColorTable(w.view()->tools(), d.table())) emit w.view()->stateChanged();
}

}  // namespace kartello::app
