/*
 * Looks up the picture file a field value names, loads it and keeps one result per frame id, so
 * repeated values cost no file access. Picture returns a pointer into that cache, which a later
 * call with a new value for the same frame invalidates. A null result means nothing could be
 * loaded, the case DrawPictureNotFound has a text for.
 */
#include "barcodeframes/MergedPictures.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/Cp1252.h"
#include "objects/PictureFiles.h"
#include "objects/PictureLoader.h"
#include "platform/Paths.h"
#include "render/FrameDraw.h"

namespace kartello::barcodeframes {

namespace {

// The record's placement with the loaded file's type, size and name.
PictureRecord ShownRecord(const PictureRecord& design, const PictureRecord& file) {
  PictureRecord p = design;
  p.pictureType = file.pictureType;
  p.source = file.source;
  p.fileType = file.fileType;
  p.drive = file.drive;
  p.dir = file.dir;
  p.name = file.name;
  p.ext = file.ext;
  p.hasFileReference = file.hasFileReference;
  return p;
}

std::string CurrentFolder() {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::current_path(error);
  return error ? std::string(".") : path.string();
}

}  // namespace

const PictureFrame* MergedPictures::Picture(const FieldPictureFrame& frame, const std::string& value) {
  Entry& e = entries_[frame.frameId()];
  // A failed lookup is kept as well, since shown is set before loading; the same missing name is
  // not searched for again.
  if (!e.shown || e.value != value) {
    e.value = value;
    e.loaded = false;
    e.shown = std::make_unique<PictureFrame>();
    ++lookups_;
    PictureRecord named;
    PictureLoader* loader = Pictures();
    // Field values are Windows-1252; file names on disk are UTF-8.
    if (loader && SetImportedPicture(named, {}, cp1252::ToUtf8(value), 0, 0)) {
      const std::string path = FindPictureFile(named, currentDir.empty() ? CurrentFolder() : currentDir,
                                               programDir.empty() ? Paths().ProgramDataFolder() : programDir,
                                               IsRegularPictureFile);
      if (!path.empty() && loader->Load(path, *e.shown)) {
        e.loaded = true;
        // Kept apart because SetPicture below replaces the record in shown.
        e.loadedRecord = e.shown->picture();
      }
    }
  }
  if (!e.loaded) return nullptr;
  PictureFrame& shown = *e.shown;
  // Done on cache hits too, so changes to the design appear without reloading.
  shown.CopyAttributesIn(frame.CopyAttributesOut());
  const PictureRecord record = ShownRecord(frame.picture(), e.loadedRecord);
  if (!(shown.picture() == record)) shown.SetPicture(record);
  return &shown;
}

void DrawPictureNotFound(const FrameObject& frame, draw::DrawContext& dc) {
  const draw::Scale scale = dc.GetScale();
  const FrameBox& b = frame.box();
  // One unit inside the line: a box at 10,20 without a line puts the text at 11,21.
  const int inset = std::max<int>(b.lineWidth, 0) + 1;
  draw::FontSpec font;
  // A small scale could round the height to 0.
  font.height = std::max(1, scale.ToDevice(10));
  font.angle = b.angle;
  dc.Save();
  dc.IntersectClip(render::FrameOutline(frame, scale));
  dc.SetFont(font);
  dc.SetTextColor(draw::kBlack);
  dc.SetTextAlign(draw::kAlignLeft | draw::kAlignTop);
  dc.TextOut({scale.ToDevice(b.x + inset), scale.ToDevice(b.y + inset)}, kPictureNotFoundText);
  dc.Restore();
}

}  // namespace kartello::barcodeframes
