#include "MetafileRender.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "PictureImport.h"
#include "platform/draw/DrawTypes.h"

extern "C" {
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>
}

namespace kartello::qtpictures {

namespace {

// Larger pictures are refused: their size in points would not be useful.
constexpr double kMaxPicturePoints = 100000;
// SVG text a metafile may turn into; the libraries write it in memory.
constexpr std::size_t kMaxSvgTextBytes = 64u * 1024 * 1024;
// Element nesting an SVG may have: Qt draws the tree recursively.
constexpr int kMaxSvgDepth = 256;

// The bitmap size for a picture of w x h points at 300 dpi, within the
// bitmap limits. Empty when the size is not a sane picture size.
std::optional<QSize> BitmapSizeFor(double w, double h) {
  if (!std::isfinite(w) || !std::isfinite(h) || w < 1 || h < 1 || w > kMaxPicturePoints || h > kMaxPicturePoints)
    return std::nullopt;
  const draw::BitmapSize size = draw::ClampBitmapSize(std::lround(w * kVectorPictureDpi / 72.0),
                                                      std::lround(h * kVectorPictureDpi / 72.0));
  if (size.width <= 0 || size.height <= 0) return std::nullopt;
  return QSize(size.width, size.height);
}

// A length of the root element in points (CSS units: a plain number or px
// is 1/96 inch); 0 when missing, a percentage or unreadable.
double LengthInPoints(QStringView text) {
  text = text.trimmed();
  struct Unit {
    const char* suffix;
    double points;
  };
  static constexpr Unit kUnits[] = {{"px", 0.75}, {"pt", 1}, {"pc", 12}, {"mm", 72 / 25.4},
                                    {"cm", 72 / 2.54}, {"in", 72}};
  double factor = 0.75;
  for (const Unit& unit : kUnits)
    if (text.endsWith(QLatin1String(unit.suffix))) {
      factor = unit.points;
      text.chop(2);
      break;
    }
  bool ok = false;
  const double value = text.toDouble(&ok);
  return ok && std::isfinite(value) && value > 0 ? value * factor : 0;
}

bool IsExternalImage(const QXmlStreamReader& xml) {
  if (xml.name() != QLatin1String("image")) return false;
  for (const QXmlStreamAttribute& a : xml.attributes())
    if (a.name() == QLatin1String("href") && !a.value().trimmed().startsWith(QLatin1String("data:"))) return true;
  return false;
}

struct SvgFacts {
  double widthPoints = 0;  // 0: not given
  double heightPoints = 0;
  bool externalImages = false;
};

// Reads the root's size and looks for images taken from outside files;
// nothing when the text is not well-formed SVG or nests too deeply.
std::optional<SvgFacts> ScanSvg(const QByteArray& svg) {
  SvgFacts facts;
  QXmlStreamReader xml(svg);
  int depth = 0;
  bool sawRoot = false;
  while (!xml.atEnd()) {
    const auto token = xml.readNext();
    if (token == QXmlStreamReader::StartElement) {
      if (++depth > kMaxSvgDepth) return std::nullopt;
      if (!sawRoot) {
        if (xml.name() != QLatin1String("svg")) return std::nullopt;
        sawRoot = true;
        facts.widthPoints = LengthInPoints(xml.attributes().value(QLatin1String("width")));
        facts.heightPoints = LengthInPoints(xml.attributes().value(QLatin1String("height")));
      }
      facts.externalImages = facts.externalImages || IsExternalImage(xml);
    } else if (token == QXmlStreamReader::EndElement) {
      --depth;
    }
  }
  if (xml.hasError() || !sawRoot) return std::nullopt;
  return facts;
}

// The SVG without its images from outside files. Qt would open any path
// such an image names, a FIFO or a device included, and an imported
// picture brings everything it shows anyway.
QByteArray WithoutExternalImages(const QByteArray& svg) {
  QByteArray out;
  QXmlStreamReader xml(svg);
  QXmlStreamWriter writer(&out);
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && IsExternalImage(xml)) {
      xml.skipCurrentElement();
      continue;
    }
    if (xml.tokenType() != QXmlStreamReader::Invalid) writer.writeCurrentToken(xml);
  }
  return out;
}

// Renders the SVG text into a white bitmap at 300 dpi. The picture's size
// is widthPoints x heightPoints when given, else read from the SVG.
std::optional<RenderedPicture> DrawSvg(const QByteArray& text, double widthPoints, double heightPoints) {
  const auto facts = ScanSvg(text);
  if (!facts) return std::nullopt;
  const QByteArray svg = facts->externalImages ? WithoutExternalImages(text) : text;
  QSvgRenderer renderer;
  if (!renderer.load(svg) || !renderer.isValid()) return std::nullopt;
  if (widthPoints <= 0 || heightPoints <= 0) {
    // A missing side follows the view box's proportions; without a view
    // box Qt's own size counts, in CSS pixels.
    QSizeF box = renderer.viewBoxF().size();
    if (box.isEmpty()) box = QSizeF(renderer.defaultSize());
    widthPoints = facts->widthPoints;
    heightPoints = facts->heightPoints;
    if (box.isEmpty()) return std::nullopt;
    if (widthPoints <= 0 && heightPoints <= 0) {
      widthPoints = box.width() * 0.75;
      heightPoints = box.height() * 0.75;
    } else if (widthPoints <= 0) {
      widthPoints = heightPoints * box.width() / box.height();
    } else if (heightPoints <= 0) {
      heightPoints = widthPoints * box.height() / box.width();
    }
  }
  const auto size = BitmapSizeFor(widthPoints, heightPoints);
  if (!size) return std::nullopt;
  QImage bitmap(*size, QImage::Format_RGB32);
  if (bitmap.isNull()) return std::nullopt;
  bitmap.fill(Qt::white);
  QPainter painter(&bitmap);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter, QRectF(0, 0, size->width(), size->height()));
  painter.end();
  return RenderedPicture{bitmap, static_cast<std::int32_t>(std::lround(widthPoints)),
                         static_cast<std::int32_t>(std::lround(heightPoints))};
}

// libwmf's SVG output written into a string, refused beyond the cap.
struct CappedText {
  std::string text;
  bool overflow = false;
};

int PutCapped(char* s, void* context) {
  auto* out = static_cast<CappedText*>(context);
  const std::size_t n = std::strlen(s);
  if (out->overflow || out->text.size() + n > kMaxSvgTextBytes) {
    out->overflow = true;
    return EOF;
  }
  out->text.append(s, n);
  return 0;
}

int ResetCapped(void* context) {
  static_cast<CappedText*>(context)->text.clear();
  return 0;
}

struct WmfApiDeleter {
  void operator()(wmfAPI* api) const { wmf_api_destroy(api); }
};

// The 16-bit little-endian value at `at`.
std::uint32_t Le16(const QByteArray& b, int at) {
  return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8;
}
std::uint32_t Le32(const QByteArray& b, int at) { return Le16(b, at) | Le16(b, at + 2) << 16; }
std::int32_t LeInt32(const QByteArray& b, int at) { return static_cast<std::int32_t>(Le32(b, at)); }

}  // namespace

std::optional<RenderedPicture> RenderSvg(const QByteArray& bytes) {
  if (bytes.size() > kMaxVectorFileBytes) return std::nullopt;
  return DrawSvg(bytes, 0, 0);
}

std::optional<RenderedPicture> RenderWmf(const QByteArray& bytes) {
  // The placeable header (22 bytes) and the standard one (18) at least.
  if (bytes.size() < 18 || bytes.size() > kMaxVectorFileBytes) return std::nullopt;
  wmfAPI* raw = nullptr;
  wmfAPI_Options options{};
  options.function = wmf_svg_function;
  // Quiet: a bad file is a refused import, not console noise.
  const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
  if (wmf_api_create(&raw, flags, &options) != wmf_E_None) return std::nullopt;  // raw stays null
  std::unique_ptr<wmfAPI, WmfApiDeleter> api(raw);
  // libwmf reads from the buffer it is given; it does not write to it.
  QByteArray input = bytes;
  if (wmf_mem_open(api.get(), reinterpret_cast<unsigned char*>(input.data()), input.size()) != wmf_E_None)
    return std::nullopt;
  wmfD_Rect bbox{};
  if (wmf_scan(api.get(), 0, &bbox) != wmf_E_None) return std::nullopt;
  unsigned int widthPoints = 0, heightPoints = 0;
  if (wmf_display_size(api.get(), &widthPoints, &heightPoints, 72, 72) != wmf_E_None) return std::nullopt;
  const auto size = BitmapSizeFor(widthPoints, heightPoints);
  if (!size) return std::nullopt;

  CappedText text;
  wmfStream stream{&text, PutCapped, ResetCapped};
  wmf_svg_t* device = WMF_SVG_GetData(api.get());
  device->out = &stream;
  device->Description = wmf_strdup(api.get(), "picture");  // libwmf's own memory, freed with the API
  device->bbox = bbox;
  device->width = static_cast<unsigned int>(size->width());
  device->height = static_cast<unsigned int>(size->height());
  device->flags |= WMF_SVG_INLINE_IMAGES;
  const wmf_error_t played = wmf_play(api.get(), 0, &bbox);
  device->out = nullptr;
  if (played != wmf_E_None || text.overflow) return std::nullopt;
  return DrawSvg(QByteArray::fromStdString(text.text), widthPoints, heightPoints);
}

std::optional<RenderedPicture> RenderEmf(const QByteArray& bytes) {
  //   off  width  enhanced metafile header (the first record)
  //     0     4   record type 1
  //     4     4   record size
  //     8    16   bounds, device pixels (left, top, right, bottom, inclusive)
  //    24    16   frame, 1/100 millimetre (inclusive)
  //    40     4   " EMF"
  //    48     4   file size
  constexpr int kHeaderSize = 88;
  if (bytes.size() < kHeaderSize || bytes.size() > kMaxVectorFileBytes || Le32(bytes, 0) != 1 ||
      Le32(bytes, 40) != 0x464D4520)
    return std::nullopt;
  const std::uint32_t headerSize = Le32(bytes, 4);
  if (headerSize < kHeaderSize || headerSize > static_cast<std::uint32_t>(bytes.size())) return std::nullopt;
  // The library maps the bounds onto the picture; the frame is its size.
  const double boundsWidth = static_cast<double>(LeInt32(bytes, 16)) - LeInt32(bytes, 8);
  const double boundsHeight = static_cast<double>(LeInt32(bytes, 20)) - LeInt32(bytes, 12);
  const double widthPoints = (static_cast<double>(LeInt32(bytes, 32)) - LeInt32(bytes, 24) + 1) * 72 / 2540;
  const double heightPoints = (static_cast<double>(LeInt32(bytes, 36)) - LeInt32(bytes, 28) + 1) * 72 / 2540;
  if (boundsWidth <= 0 || boundsHeight <= 0) return std::nullopt;
  const auto size = BitmapSizeFor(widthPoints, heightPoints);
  if (!size) return std::nullopt;

  // The library reads a record's type and size before it checks that the
  // record lies within the data: zeros after the end keep that read inside.
  QByteArray input = bytes;
  input.append(QByteArray(16, '\0'));
  generatorOptions options{};
  options.nameSpace = const_cast<char*>("");
  options.svgDelimiter = true;
  options.imgWidth = size->width();
  options.imgHeight = size->height();
  char* out = nullptr;
  std::size_t outLength = 0;
  const int ok = emf2svg(input.data(), static_cast<std::size_t>(bytes.size()), &out, &outLength, &options);
  const std::unique_ptr<char, decltype(&std::free)> owned(out, &std::free);
  if (!ok || !out || outLength == 0 || outLength > kMaxSvgTextBytes) return std::nullopt;
  return DrawSvg(QByteArray(out, static_cast<qsizetype>(outLength)), widthPoints, heightPoints);
}

bool IsVectorPicture(const PictureFormat& format, const std::string& path, const QByteArray& head) {
  if (format.fileType == PictureTypeCode(" WMF") || format.fileType == PictureTypeCode(" EMF")) return true;
  return format.fileType == PictureTypeCode("PICT") &&
         IsSvgFile(path, std::span(reinterpret_cast<const std::uint8_t*>(head.constData()),
                                   static_cast<std::size_t>(head.size())));
}

bool ImportVectorPicture(PictureFrame& frame, QFile& file, const std::string& path, const PictureFormat& format) {
  if (file.size() > kMaxVectorFileBytes) return false;
  const QByteArray bytes = file.read(kMaxVectorFileBytes + 1);
  if (bytes.size() > kMaxVectorFileBytes) return false;
  const bool enhanced = format.fileType == PictureTypeCode(" EMF");
  const std::optional<RenderedPicture> picture = enhanced                                       ? RenderEmf(bytes)
                                                 : format.fileType == PictureTypeCode(" WMF") ? RenderWmf(bytes)
                                                                                              : RenderSvg(bytes);
  if (!picture) return false;
  // Enhanced metafiles keep their bits beside the bitmap.
  std::optional<std::vector<std::uint8_t>> bits;
  if (enhanced) bits.emplace(bytes.begin(), bytes.end());
  return StorePicture(frame, format, path, picture->bitmap, picture->widthPoints, picture->heightPoints,
                      std::move(bits));
}

}  // namespace kartello::qtpictures
