#pragma once

#include <QObject>
#include <functional>
#include <map>

#include "barcodes/BarcodeSpec.h"
#include "objects/CounterSpec.h"
#include "objects/QuickAddressSpec.h"

class QMenu;
class QAction;

namespace kartello {
class FrameObject;
}

namespace kartello::app {

class KartelloApp;
class LabelDocWindow;
class MainWindow;

// The commands of barcode, counter, QuickAddress and database-field frames:
// placing them, their dialogs, "Make Object a Barcode" and the "Place
// Database Field" entries. Kept together so that they move as one piece onto
// the label document's command table.
namespace cmd {
inline constexpr int kPlaceBarcode = 32893;
inline constexpr int kPlaceCounter = 32894;
inline constexpr int kPlaceQuickAddress = 32895;
inline constexpr int kMakeObjectABarcode = 32896;
inline constexpr int kBarcodeInfo = 33280;
inline constexpr int kQuickAddressInfo = 33281;
inline constexpr int kCounterInfo = 33474;
inline constexpr int kFieldFirst = 33144;  // "Place Database Field": field = id - 33144
inline constexpr int kFieldLast = 33163;
}  // namespace cmd

// What the Barcode, Counter and QuickAddress tools give the frames they make.
struct BarcodeToolSpecs {
  BarcodeSpec barcode = DefaultToolBarcodeSpec();
  CounterSpec counter;
  QuickAddressSpec address;
};

// Gives a frame just made by a creation tool its tool's settings and the
// size its content takes.
void TakeToolSettings(LabelDocWindow& window, FrameObject& frame);
// Recomputes a barcode-like frame's size after a change.
void ResizeBarcodeFrame(LabelDocWindow& window, FrameObject& frame);

class BarcodeCommands : public QObject {
  Q_OBJECT

 public:
  BarcodeCommands(KartelloApp& app, QObject* parent);
  // Adds the items to menu; add(id, action) registers each command.
  void Build(QMenu* menu, const std::function<QAction*(QMenu*, int, const QString&)>& add);
  void Update();

  void PlaceBarcode();
  void PlaceCounter();
  void PlaceQuickAddress();
  void BarcodeInfo(bool placing);
  void CounterInfo(bool placing);
  void QuickAddressInfo(bool placing);
  void MakeObjectABarcode();
  void PlaceField(int id);
  // A double click on a frame: barcode, counter and QuickAddress frames open
  // their own dialog (Ctrl on a counter drawn as a barcode opens Barcode
  // Info). Shift asks for the general object dialog, which is not ours.
  void FrameDoubleClicked(FrameObject* frame);

 private:
  KartelloApp& app_;
  std::map<int, QAction*> actions_;
};

}  // namespace kartello::app
