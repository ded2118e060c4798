#pragma once

#include <QAbstractScrollArea>
#include <QPoint>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "labeldoc/CLabelsDoc.h"
#include "PageDialogs.h"
#include "SettingsDialogs.h"
#include "labeltools/CommandTable.h"
#include "labeltools/LabelTools.h"
#include "labelview/LabelScene.h"
#include "labelview/ViewMath.h"
#include "labelview/ZovDocPref.h"
#include "render/ColorTable.h"

class QPainter;

namespace kartello::labelview {

class CRuler;
class ViewToolHost;

// The view of one label document: the canvas with its pages, guides,
// nonprinting areas and frames at a zoom, scrolled inside the window, with
// the two rulers following the scrolling and the zoom.
class CLabelsView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // Mouse modes.
  static constexpr int kModeNone = 0;
  static constexpr int kModeOrigin = 1;
  static constexpr int kModeGuide = 2;
  static constexpr int kModeHandScroll = 4;

  explicit CLabelsView(CLabelsDoc* doc, QWidget* parent = nullptr);
  ~CLabelsView() override;
  CLabelsDoc& document() { return *doc_; }
  // The document's tools; mouse, keys and cursor requests go to the active one.
  labeltools::LabelTools& tools() { return *tools_; }
  // Selects a tool by its command (33284..33295, "Place Database Field").
  bool ToolCommand(int id) { return tools_->Command(id); }
  // The document's commands: id -> handler and update handler, shared by
  // the menu bar, the right-button menus, the toolbars and the keys.
  labeltools::CommandTable& commands() { return commands_; }
  // Runs a command when it is enabled, then tells the windows.
  bool RunCommand(int id);
  CRuler* horizontalRuler() const { return hRuler_; }
  CRuler* verticalRuler() const { return vRuler_; }

  // The dialogs of the commands; replaced by tests.
  std::function<bool(int current, int count, InsertPageAnswer*)> askInsertPage;
  std::function<bool(int current, int count, int* first, int* last)> askDeletePages;
  std::function<bool(int current, int count, int* page)> askGotoPage;
  std::function<bool(labeltools::AlignSpec*)> askAlign;
  std::function<bool(GuideSettings*)> askGuideSettings;
  std::function<bool(int* horizontal, int* vertical)> askRulerSettings;
  std::function<bool(DocPrefs*)> askPreferences;
  // Ends a drag or a ruler mode without its effect and lets the mouse go
  // (Escape, focus loss).
  void CancelMouse();
  void SetRulers(CRuler* horizontal, CRuler* vertical);
  // Applies the document's preferences to the view: the autoscroll and
  // line steps take the scrolling speed, the rulers the two measure units.
  void ApplyPrefs();
  // The canvas after a change of the pasteboard: the page is left and shown
  // again around its new origin, the rulers' origins keep their place on it.
  void RecomputeCanvas();

  // --- zoom -----------------------------------------------------------------
  const Zoom& zoom() const { return doc_->currPage().zoom; }
  // The zoom commands: kinds 0..5, and 6 with the "Zoom" dialog (Cancel or
  // a refused value change nothing). Returns whether the zoom was set.
  bool SetZoomKind(int kind);
  // Sets a zoom as it is (kinds 6 and 7 carry their percentage).
  void SetZoom(const Zoom& z);
  QString ZoomIndicator() const;
  // Asks for the "Other..." percentage; replaced by tests.
  std::function<bool(int current, int* typed)> askZoom;

  // --- coordinates and scrolling ------------------------------------------------
  draw::Scale scale() const { return ScaleOf(zoom()); }
  draw::Point ToPixels(draw::Point points) const { return scale().ToDevice(points); }
  draw::Point ToPoints(draw::Point pixels) const { return scale().ToPoints(pixels); }
  // A viewport point in canvas points.
  draw::Point ViewportToCanvas(QPoint p) const;
  Size ClientSize() const;
  Size Range() const { return range_; }
  draw::Point scrollPosition() const;
  void ScrollTo(int x, int y);
  void ScrollBy(int dx, int dy);
  // Puts the first displayed page (or the canvas centre) in the middle.
  void CentreOnPage();
  // Scrolls one step towards a viewport point outside the client area.
  bool Autoscroll(QPoint viewportPoint, bool doIt = true);
  int autoscrollStep() const { return autoscrollStep_; }

  // --- display options ------------------------------------------------------------
  bool showGuides() const { return showGuides_; }
  void SetShowGuides(bool on);
  bool showNonprinting() const { return showNonprinting_; }
  void SetShowNonprinting(bool on);
  bool snapToGuides() const { return snap_; }
  void SetSnapToGuides(bool on) { snap_ = on; }
  // A canvas point moved onto a nearby guide of its page while snapping is on.
  draw::Point Snap(draw::Point canvasPoint) const;
  render::ColorTable& colors() { return doc_->colors(); }
  void SetContentDrawer(render::ContentDrawer content) { content_ = std::move(content); }
  // Painted over the frames (the text editor's caret and selection).
  std::function<void(QPainter&)> overlay;

  // --- rulers, guides and origin (driven by the rulers and the corner box) -----------
  int mouseMode() const { return mode_; }
  void BeginGuideDrag(int orientation, QPoint global);
  void GuideDragTo(QPoint global);
  // Returns the guide slot filled, -1 when nothing was created.
  int EndGuideDrag(QPoint global);
  void BeginOriginDrag(QPoint global);
  void OriginDragTo(QPoint global);
  void EndOriginDrag(QPoint global);
  void SetRulerMarkers(QPoint viewportPoint);

  // --- per-file state ----------------------------------------------------------------
  DocViewState CaptureState(const std::string& path) const;
  // Applies a stored state (page, zoom, ruler origins and units, scroll).
  void ApplyState(const DocViewState& state);

 signals:
  void zoomChanged(const QString& indicator);
  // The active tool changed (palette check marks).
  void toolChanged(int index);
  // A command chosen from a right-button menu, or the information dialog
  // asked for by a double click.
  void commandRequested(int id);
  // The displayed page or the page count changed.
  void pageChanged();
  // Something that command enabling depends on changed.
  void stateChanged();
  void frameInfoRequested(FrameObject* frame);
  // "Preferences" was confirmed and the document's preferences replaced;
  // textLayout: a text setting changed, every text frame is laid out again.
  void preferencesChanged(bool textLayout);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void ApplyZoom(const Zoom& z);
  void UpdateScrollBars();
  void UpdateRulers();
  int FitPercent() const;
  // A measure unit of the preferences; the label's unit when it is none.
  int PrefsUnit(DocPrefs::Field field) const;
  void ShowCursor(QPoint viewportPoint, Qt::KeyboardModifiers mods);
  void ShowMenu(int menu, QPoint global);
  void PaintFeedback(QPainter& painter);
  std::int64_t Now() const { return clock_.elapsed(); }

  CLabelsDoc* doc_;
  CRuler* hRuler_ = nullptr;
  CRuler* vRuler_ = nullptr;
  render::ContentDrawer content_;
  Size range_;
  int autoscrollStep_ = 5;
  bool showGuides_ = true;
  bool showNonprinting_ = true;
  bool snap_ = false;
  bool centred_ = false;
  int mode_ = kModeNone;
  int dragOrientation_ = 0;
  QPoint dragPoint_{-1, -1};  // viewport coordinates
  QPoint handStart_;
  draw::Point handScroll_;
  std::unique_ptr<ViewToolHost> host_;
  std::unique_ptr<labeltools::LabelTools> tools_;
  labeltools::CommandTable commands_;
  QElapsedTimer clock_;
  QTimer dragTicks_;  // autoscroll while the pointer is held outside
};

}  // namespace kartello::labelview
