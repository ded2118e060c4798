#include "ObjectDialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include "CLabelsView.h"
#include "FieldDialog.h"
#include "KartelloApp.h"
#include "LabelDocWindow.h"
#include "engine/Cp1252.h"
#include "labeltools/AttributeCommands.h"
#include "labeltools/CommandTable.h"
#include "labeltools/Tools.h"
#include "render/ColorTable.h"

namespace kartello::app {

namespace {

namespace lcmd = labeltools::cmd;
using labeltools::CommandState;
using namespace labeltools;  // the field names

constexpr char kWatchedProperty[] = "objectDialogsWatched";

std::vector<FrameObject*> Frames(LabelDocWindow& w) { return AttributeFrames(w.view()->tools()); }

QStringList ColorNames(LabelDocWindow& w) {
  QStringList names;
  for (int i = 0; i < render::ColorTable::kCount; ++i)
    names << QString::fromStdString(cp1252::ToUtf8(w.document().colors().At(i).name));
  return names;
}

std::vector<int> Range(int first, int last, int step = 1) {
  std::vector<int> v;
  for (int i = first; i <= last; i += step) v.push_back(i);
  return v;
}

QStringList Numbered(const QString& word, int first, int last) {
  QStringList rows;
  for (int i = first; i <= last; ++i) rows << QString("%1 %2").arg(word).arg(i);
  return rows;
}

QStringList PatternNames() {
  QStringList rows{"Solid", "Hollow"};
  rows << Numbered("Pattern", 2, 27);
  return rows;
}

bool Handled(const FrameObject& f) {
  return f.kind() == kCounterFrame || f.kind() == kQuickAddressFrame || (f.kind() == kBarcodeFrame && f.asBarcode);
}

// Kinds whose information dialog exists here; lines and pictures have their own.
bool HasObjectInfo(int kind) { return kind != kLineFrame && kind != kPictureFrame && kind != kFieldPictureFrame; }

void Apply(LabelDocWindow& w, const FieldDialog& dialog) {
  ApplyFieldEdit(w.view()->tools(), Frames(w), dialog.Edit());
  emit w.view()->stateChanged();
}

}  // namespace

ObjectDialogs::ObjectDialogs(KartelloApp& app, QObject* parent) : QObject(parent), app_(app) {}

void ObjectDialogs::Watch(LabelDocWindow* window) {
  if (!window || window->property(kWatchedProperty).toBool()) return;
  window->setProperty(kWatchedProperty, true);
  LabelDocWindow* w = window;
  CommandTable& table = w->view()->commands();
  auto selected = [w] { return CommandState{!Frames(*w).empty(), false}; };
  table.Add(lcmd::kObjectInfo, [this, w] { ObjectInfo(*w); }, [w] {
    const std::vector<FrameObject*> frames = Frames(*w);
    return CommandState{!frames.empty() && HasObjectInfo(Summarize(frames).kind), false};
  });
  table.Add(lcmd::kFrameInfo, [this, w] { FrameInfo(*w); }, selected);
  table.Add(lcmd::kFillInfo, [this, w] { FillInfo(*w); }, selected);
  table.Add(lcmd::kTextRunaround, [this, w] { TextRunaround(*w); }, selected);
}

void ObjectDialogs::FrameDoubleClicked(FrameObject* frame) {
  LabelDocWindow* w = app_.ActiveLabelWindow();
  if (!frame || !w) return;
  if (Handled(*frame) && !(QApplication::keyboardModifiers() & Qt::ShiftModifier)) return;
  if (w->view()->commands().State(lcmd::kObjectInfo).enabled) ObjectInfo(*w);
}

void ObjectDialogs::ObjectInfo(LabelDocWindow& w) {
  const std::vector<FrameObject*> frames = Frames(w);
  if (frames.empty()) return;
  const SelectionSummary s = Summarize(frames);
  if (!HasObjectInfo(s.kind)) return;
  const bool group = s.kind == kPlainFrame;
  const QString title = group ? "Group Information" : s.kind == kTextFrame ? "Text Box Information" : "Object Info";
  FieldDialog d(title, s, &w);
  // Origins are shown from the label's top-left corner.
  const Rect label = w.document().GetBoundPG(0);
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
  const int styles = s.allHaveSides ? 9 : 6;
  d.AddList("Border Style", kLineStyle, Numbered("Style", 1, styles), Range(1, styles));
  d.AddList("Pattern", kLinePattern, PatternNames(), Range(0, 27));
  d.AddList("Color :", kLineColor, ColorNames(w), Range(0, 15));
  d.AddNumber("Shade :", kLineShade, 0, 100);
  d.AddNumber("Width :", kLineWidth, 0, 100);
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
  d.AddList("Pattern", kFillPattern, PatternNames(), Range(0, 27));
  d.AddList("Color :", kFillColor, ColorNames(w), Range(0, 15));
  d.AddNumber("Shade :", kFillShade, 0, 100);
  // "Clear" is background 255; "Opaque" is a colour of the table.
  QStringList backgrounds = ColorNames(w);
  backgrounds.prepend("Clear");
  std::vector<int> values = Range(0, 15);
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
  d.AddList("Runaround :", kRunaroundType, {"None", "Rectangular Boundary of Object", "Actual Shape of Object"},
            {0, 1, 2});
  d.AddNumber("Margin between text and border :", kRunaroundMargin, 0, 1000);
  d.Finish();
  if (d.exec() != QDialog::Accepted) return;
  FieldEdit edit = d.Edit();
  // Every selected frame gets the type and margin shown, touched or not.
  edit.touched.set(kRunaroundType);
  edit.touched.set(kRunaroundMargin);
  ApplyFieldEdit(w.view()->tools(), frames, edit);
  emit w.view()->stateChanged();
}

}  // namespace kartello::app
