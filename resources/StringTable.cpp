#include <algorithm>
#include <iterator>

#include "resources/StringTable.h"

namespace kartello {

namespace {

struct StringEntry {
  int id;
  const char* text;
};

// Sorted by id. A message group starts with its group name, which is never shown.
constexpr StringEntry kStrings[] = {
    // Label engine: frame manager
    {423, "FRAME MNG ERROR"},
    {424, "Out of limit frames on current page.\nNew frame is not displayed on current page."},
    {425, "Out of limit group frames on current page."},
    {426, "Not enough memory to complete allocate memory for Frame table."},
    {427, "Frame not found in FRAMES."},
    {432, "Error save frame on document file."},
    {434, "This will delete several items and\ncannot be undone. Ok to continue ?"},
    // Label engine: pictures
    {435, "PICT MNG  ERROR"},
    // Label engine: files
    {450, "FILE MNG ERROR"},
    {453, "Error read document."},
    {454, "Error write document."},
    {455, "The disk is full. Cannot open document."},
    {456, "The disk is full. Cannot save any additional files on this disk."},
    {457, "Can't create temporary file.\nClose application and restart system."},
    // Label engine: displayed pages
    {470, "CURRPAGE MNG ERROR"},
    {471, "Not Found Page .[CurrPage2Page]"},
    {473, "Error get group frame in current page."},
    // Label engine: documents
    {480, "DOCUMENT MNG ERROR"},
    {481, "Previous version document.\nCan't read this file."},
    {482, "File is not the application data file.\nCan't read this file."},
    {484, "Document is damaged.\nLoading faled.  "},
    // Label engine: application
    {490, "APP MNG ERROR"},
    // Label engine: text
    {500, "TEXT MNG ERROR"},
    {502, "Can't undo operation."},
    {503, "Spell Check complete."},
    {504, "Paragraph is too large. Please make a new one."},
    {505, "Can't paste text because paragraph is too large."},
    // Label engine: undo names
    {520, "FRAME UNDO"},
    {521, "Can't Undo"},
    {522, "New Frame"},
    {523, "Resize Frame"},
    {524, "Move Frame"},
    {525, "Change Text"},
    {526, "Rotate Frame"},
    {527, "Change Frame"},
    {528, "Delete Frame"},
    {529, "Move Picture"},
    {530, "Import Picture"},
    // Application title
    {57344, "Kartello"},
};

static_assert(std::is_sorted(std::begin(kStrings), std::end(kStrings),
                             [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; }),
              "the string table must stay sorted by id");

}  // namespace

const char* LookupString(int id) {
  auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                             [](const StringEntry& e, int key) { return e.id < key; });
  return it != std::end(kStrings) && it->id == id ? it->text : nullptr;
}

}  // namespace kartello
