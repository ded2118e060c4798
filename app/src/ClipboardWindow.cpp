/*
 * Puts copies on the system clipboard, reports what can be pasted from it, and shows its content
 * in a strip at the bottom of the primary screen. A copy goes out as a token together with a form
 * other programs can read, if there is one. ours_ keeps track of the data last put there, and
 * comparing it with the clipboard's present data tells whether the content is still the program's
 * own. Any change of the clipboard repaints the window and emits contentChanged.
 */
#include "ClipboardWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QScreen>

#include "engine/Cp1252.h"

namespace kartello::app {

namespace {

QClipboard* Clipboard() { return QGuiApplication::clipboard(); }

// An absent format gives nullopt, which keeps it apart from a format that is present but holds no
// bytes.
std::optional<std::string> FormatBytes(const QMimeData* data, const char* format) {
  if (!data || !data->hasFormat(format)) return std::nullopt;
  return data->data(format).toStdString();
}

}  // namespace

ClipboardWindow::ClipboardWindow(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setWindowTitle("Clipboard");
  QRect screen = QGuiApplication::primaryScreen()->geometry();
  // On a screen 1080 pixels high starting at 0, bottom() is 1079, so the window's top is placed at
  // 979.
  setGeometry(screen.left(), screen.bottom() - 100, screen.width(), 100);
  connect(Clipboard(), &QClipboard::dataChanged, this, [this] {
    update();
    emit contentChanged();
  });
}

// Clears just the program's own content, whose token would be left behind without this window's
// store. Data from another program stays.
ClipboardWindow::~ClipboardWindow() {
  if (Owned()) Clipboard()->clear();
}

int ClipboardWindow::CreateStore(const std::string& folder) { return store_.Create(folder); }

// The test of ours_ comes first, since a null ours_ would otherwise equal the null data of a
// clipboard that has none.
bool ClipboardWindow::Owned() const { return ours_ && Clipboard()->mimeData() == ours_.data(); }

void ClipboardWindow::Put(QMimeData* data, const char* format, const clipboard::Token& token) {
  data->setData(format, QByteArray(reinterpret_cast<const char*>(token.data()), static_cast<int>(token.size())));
  // Set before the data is handed over, because setMimeData can emit dataChanged, and a listener
  // that asks Owned() then must already find the new data.
  ours_ = data;
  Clipboard()->setMimeData(data);  // the clipboard takes it over
}

void ClipboardWindow::PutText(const clipboard::Token& token, const std::string& plainCp1252) {
  auto* data = new QMimeData;
  data->setText(QString::fromStdString(cp1252::ToUtf8(plainCp1252)));
  Put(data, clipboard::kTextFormat, token);
}

void ClipboardWindow::PutFrames(const clipboard::Token& token, const QImage& picture) {
  auto* data = new QMimeData;
  // A null picture is left out, so that hasImage() does not announce an image that cannot be used.
  if (!picture.isNull()) data->setImageData(picture);
  Put(data, clipboard::kFrameFormat, token);
}

// Gathers the facts without choosing between them. Several may hold at once: copied frames usually
// come with both a token and a picture.
clipboard::ClipboardOffer ClipboardWindow::Offer() const {
  clipboard::ClipboardOffer offer;
  const QMimeData* data = Clipboard()->mimeData();
  offer.owned = Owned();
  offer.textToken = FormatBytes(data, clipboard::kTextFormat);
  offer.frameToken = FormatBytes(data, clipboard::kFrameFormat);
  // Empty text does not count as an offer, even when the text format is present.
  offer.plainText = data && data->hasText() && !data->text().isEmpty();
  offer.picture = data && data->hasImage();
  return offer;
}

std::string ClipboardWindow::PlainText() const { return cp1252::FromUtf8(Clipboard()->text().toStdString()); }

QImage ClipboardWindow::Picture() const { return Clipboard()->image(); }

// Text is tested before a picture, so data with both is shown as text. Frames copied without a
// picture carry just the token and come out as Unknown.
ClipboardWindow::Showing ClipboardWindow::showing() const {
  const QMimeData* data = Clipboard()->mimeData();
  if (!data || data->formats().isEmpty()) return Showing::Empty;
  if (data->hasText()) return Showing::Text;
  if (data->hasImage()) return Showing::Picture;
  return Showing::Unknown;
}

void ClipboardWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().base());
  p.setPen(palette().color(QPalette::Text));
  switch (showing()) {
    case Showing::Empty: p.drawText(rect(), Qt::AlignCenter, "The clipboard is empty."); break;
    case Showing::Text: p.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, Clipboard()->text()); break;
    case Showing::Picture: p.drawImage(QPoint(0, 0), Clipboard()->image()); break;
    case Showing::Unknown: p.drawText(rect(), Qt::AlignCenter, "Unable to display format."); break;
  }
}

void ClipboardWindow::showEvent(QShowEvent*) { emit visibilityChanged(true); }
void ClipboardWindow::hideEvent(QHideEvent*) { emit visibilityChanged(false); }

}  // namespace kartello::app
