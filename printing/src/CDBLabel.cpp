/*
 * Keeps a catalogue of label types in memory and moves it to and from one binary file made of a
 * header and fixed-size records. Open or Create sets the file handle, Load fills the list, and the
 * editing methods change it and set modified_, which Save requires. Callers address a record by
 * its position within a category, and IndexOf turns that into a place in the whole list. Records
 * that fail the check are kept apart as raw bytes, so that Save can write them back. Failures are
 * held in error_ and errorCode_, which the next successful Open or Create clears.
 */
#include "printing/CDBLabel.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>

#include "engine/FileIO.h"
#include "engine/LittleEndian.h"
#include "engine/UserData.h"
#include "platform/ErrorCodes.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace kartello {

namespace {

// LabelCategoryName finds a name at id - 1, so the ids must run from 1 without gaps and in this
// order.
constexpr LabelCategory kCategories[kLabelCategoryCount] = {
    {1, "Address and Shipping Labels"},
    {2, "Filing Labels"},
    {3, "Electronic Media Labels and Cards"},
    {4, "Name Badges and Tags"},
    {5, "Card Products"},
    {6, "Business Cards"},
    {7, "Dividers and Tabs"},
    {8, "Custom"},
};

// Names compare as unsigned bytes up to their zero (or the whole field).
int CompareNames(const LabelType& a, const LabelType& b) {
  for (std::size_t k = 0; k < LabelType::kNameSize; ++k) {
    // Plain char may be signed, which would sort bytes from 0x80 up before the ASCII letters.
    auto x = static_cast<unsigned char>(a.name[k]);
    auto y = static_cast<unsigned char>(b.name[k]);
    if (x != y) return x < y ? -1 : 1;
    // Both bytes are zero here, so the names are equal whatever the rest of the two fields holds.
    if (x == 0) return 0;
  }
  return 0;
}

}  // namespace

// Takes a position from 0, not an id; a position out of range yields the first category, so the
// reference is valid for any index.
const LabelCategory& GetLabelCategory(int index) {
  return kCategories[index >= 0 && index < kLabelCategoryCount ? index : 0];
}

// Id 0 stands for all labels, and an unknown id gives an empty text rather than a null pointer.
const char* LabelCategoryName(int id) {
  if (id == 0) return kAllLabelsName;
  if (id < 1 || id > kLabelCategoryCount) return "";
  return kCategories[id - 1].name;
}

// The texts are written to follow the colon in the message that Load builds. The return after the
// switch covers a value that is none of the enumerators.
const char* LabelTypeProblemText(LabelTypeProblem problem) {
  switch (problem) {
    case LabelTypeProblem::kLabelTypeOk: return "valid";
    case LabelTypeProblem::kNameNotTerminated: return "its name has no terminating zero";
    case LabelTypeProblem::kLengthNotFinite: return "a length is negative or not a number";
    case LabelTypeProblem::kTooLargeForDocument: return "a length is too large for a label document";
    case LabelTypeProblem::kGridOutOfRange: return "across or down is outside 1 to 100";
    case LabelTypeProblem::kUnitsOutOfRange: return "its unit is outside 0 to 3";
    case LabelTypeProblem::kCategoryOutOfRange: return "its category is outside 1 to 8";
  }
  return "it is damaged";
}

// Closing doesn't save, so edits not yet passed to Save are lost with the object.
CDBLabel::~CDBLabel() { Close(); }

void CDBLabel::HoldFileError(int code) {
  error_ = HeldError::kFile;
  // A held file error must not carry the code for success, so 0 becomes a general failure.
  errorCode_ = code != 0 ? code : err::kGeneralFailure;
}

// Opens the file without reading it; Load does that. A file that can't be opened for writing is
// tried again for reading alone, and Save then refuses it.
bool CDBLabel::Open(const std::string& path) {
  Close();
  path_ = path;
  FileSpec spec = FileSpec::FromPath(path);
  int code = FileOpenExisting(spec, kAccessReadWrite, handle_);
  // Has to be recorded before the second attempt overwrites code.
  readOnly_ = code != err::kOk;
  if (code != err::kOk) code = FileOpenExisting(spec, kAccessRead, handle_);
  if (code != err::kOk) {
    handle_ = kNoFile;
    HoldFileError(code);
    return false;
  }
  error_ = HeldError::kNone;
  errorCode_ = 0;
  problem_.clear();
  return true;
}

// No header is written here. Load takes the empty file for an empty catalogue, and Save does
// nothing until an edit has set modified_.
bool CDBLabel::Create(const std::string& path) {
  Close();
  path_ = path;
  int code = FileCreateAlways(FileSpec::FromPath(path), kAccessReadWrite, handle_);
  readOnly_ = false;
  if (code != err::kOk) {
    handle_ = kNoFile;
    HoldFileError(code);
    return false;
  }
  error_ = HeldError::kNone;
  errorCode_ = 0;
  problem_.clear();
  return true;
}

// Appends to the records already held, so it belongs once after each Open; Close empties the list.
bool CDBLabel::Load() {
  if (Refused() || !IsOpen()) return false;
  std::uint8_t header[kCatalogueHeaderSize] = {};
  // Passed in as the number of bytes wanted and returned as the number read, so a file shorter
  // than the header is not an error.
  std::int64_t got = kCatalogueHeaderSize;
  int code = FileSetPosition(handle_, kFromStart, 0);
  if (code == err::kOk) code = FileReadAvailable(handle_, header, got);
  if (code != err::kOk) {
    HoldFileError(code);
    return false;
  }
  // A foreign, old or empty file is an empty catalogue.
  if (got < kCatalogueHeaderSize || std::memcmp(header, kCatalogueMagic, 4) != 0 ||
      le::GetI32(header + 4) != kCatalogueVersion)
    return true;

  std::int64_t size = 0;
  if ((code = FileGetSize(handle_, size)) != err::kOk) {
    HoldFileError(code);
    return false;
  }
  // Integer division drops an incomplete record at the end: with an 8-byte header and 208-byte
  // records, a file of 524 bytes gives 516 / 208 = 2.
  const std::int64_t count = (size - kCatalogueHeaderSize) / static_cast<std::int64_t>(LabelType::kSize);
  try {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * LabelType::kSize);
    if ((code = FileRead(handle_, bytes.data(), static_cast<std::int64_t>(bytes.size()))) != err::kOk) {
      HoldFileError(code);
      return false;
    }
    records_.reserve(records_.size() + static_cast<std::size_t>(count));
    for (std::int64_t n = 0; n < count; ++n) {
      auto record = std::make_unique<LabelType>();
      std::span<const std::uint8_t> one(bytes.data() + n * LabelType::kSize, LabelType::kSize);
      DecodeLabelType(one, *record);
      LabelTypeProblem problem = CheckLabelType(*record);
      if (problem != LabelTypeProblem::kLabelTypeOk) {
        // One bad record must not cost the good ones; it is kept as it is.
        if (damaged_.empty())
          problem_ = "label type " + std::to_string(n + 1) + " of " + std::to_string(count) + " (\"" +
                     record->Name().substr(0, 61) + "\"): " + LabelTypeProblemText(problem);
        // The undecoded bytes are kept, so Save can return the record exactly as it was found.
        LabelTypeBytes raw;
        std::copy(one.begin(), one.end(), raw.begin());
        damaged_.push_back(raw);
        continue;
      }
      records_.push_back(std::move(record));
    }
    // problem_ describes the first damaged record by its position from 1; with several, the total
    // is put in front of it.
    if (damaged_.size() == 1)
      problem_ += "; it is left out of the list";
    else if (damaged_.size() > 1)
      problem_ = std::to_string(damaged_.size()) + " label types are damaged and left out of the list, the first " +
                 problem_;
  } catch (const std::bad_alloc&) {
    // Drops what was loaded so far, so that running out of memory doesn't leave part of a
    // catalogue that looks complete.
    FreeRecords();
    error_ = HeldError::kOutOfMemory;
    errorCode_ = err::kNotEnoughMemory;
    return false;
  }
  return true;
}

// Returns false without holding an error when nothing has been modified, so false alone doesn't
// mean that writing failed.
bool CDBLabel::Save() {
  if (Refused() || !IsOpen() || !modified_) return false;
  if (readOnly_) {
    HoldFileError(err::kAccessDenied);
    return false;
  }
  le::Writer w(kCatalogueHeaderSize + (records_.size() + damaged_.size()) * LabelType::kSize);
  w.Bytes(0, reinterpret_cast<const std::uint8_t*>(kCatalogueMagic), 4);
  w.I32(4, kCatalogueVersion);
  std::size_t at = kCatalogueHeaderSize;
  for (const auto& r : records_) {
    LabelTypeBytes b = EncodeLabelType(*r);
    w.Bytes(at, b.data(), b.size());
    at += b.size();
  }
  // Damaged records go after the good ones: a file holding A, damaged, B is written back as A, B,
  // damaged.
  for (const LabelTypeBytes& raw : damaged_) {
    w.Bytes(at, raw.data(), raw.size());
    at += raw.size();
  }
  const auto& bytes = w.bytes();
  // The new catalogue goes beside the old one and replaces it whole; its
  // handle is the one kept open (and exclusive) from then on.
  const std::filesystem::path target(path_);
  // The temporary file has to share the target's folder, since a rename can't cross file systems;
  // a bare file name has no parent, hence ".".
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : std::string(".");
  FileHandle fresh = kNoFile;
  std::string freshPath;
  int code = Files().CreateTemporary(folder, std::string(kCatalogueFileName) + ".", false, fresh, freshPath);
  if (code == err::kOk) code = FileWrite(fresh, bytes.data(), static_cast<std::int64_t>(bytes.size()));
  if (code == err::kOk) code = Files().Rename(freshPath, path_);
  if (code != err::kOk) {
    // The temporary file exists only if its handle was set. The old handle and modified_ are left
    // as they were on this path.
    if (fresh != kNoFile) {
      FileClose(fresh);
      Files().Remove(freshPath);
    }
    HoldFileError(code);
    return false;
  }
  // The old handle is given up only after the rename has succeeded.
  FileClose(handle_);
  handle_ = fresh;
  modified_ = false;
  return true;
}

// Can be called repeatedly. It leaves error_ and problem_ alone, so they can still be read
// afterwards.
void CDBLabel::Close() {
  if (handle_ != kNoFile) FileClose(handle_);
  handle_ = kNoFile;
  FreeRecords();
  modified_ = false;
}

int CDBLabel::Count(int category) const {
  if (category == 0) return static_cast<int>(records_.size());
  return static_cast<int>(std::count_if(records_.begin(), records_.end(),
                                        [&](const auto& r) { return r->category == category; }));
}

// Counts matches until it reaches position i. With categories 1, 2, 1, position 1 of category 1 is
// index 2; category 0 uses i directly, and -1 means there is no such record.
int CDBLabel::IndexOf(int i, int category) const {
  if (i < 0) return -1;
  if (category == 0) return i < static_cast<int>(records_.size()) ? i : -1;
  int seen = 0;
  for (std::size_t k = 0; k < records_.size(); ++k) {
    if (records_[k]->category != category) continue;
    if (seen++ == i) return static_cast<int>(k);
  }
  return -1;
}

// The catalogue keeps ownership. Each record has its own allocation, so the pointer survives Sort
// and insertions but not Delete of that record or Close.
const LabelType* CDBLabel::Get(int i, int category) const {
  int k = IndexOf(i, category);
  return k < 0 ? nullptr : records_[static_cast<std::size_t>(k)].get();
}

int CDBLabel::FindByPrefix(const std::string& text) const {
  for (std::size_t k = 0; k < records_.size(); ++k) {
    const auto& name = records_[k]->name;
    // The length test comes first so that memcmp stays inside the name field. The match is
    // case-sensitive, and the earliest record in list order wins.
    if (text.size() <= name.size() && std::memcmp(name.data(), text.data(), text.size()) == 0)
      return static_cast<int>(k);
  }
  return -1;
}

bool CDBLabel::InsertAfter(int i, int category, const LabelType& record) {
  if (Refused()) return false;
  int k = IndexOf(i, category);
  try {
    auto copy = std::make_unique<LabelType>(record);
    // A position that isn't found inserts at the front, which is also how the first record gets
    // into an empty list.
    records_.insert(records_.begin() + (k < 0 ? 0 : k + 1), std::move(copy));
  } catch (const std::bad_alloc&) {
    error_ = HeldError::kOutOfMemory;
    errorCode_ = err::kNotEnoughMemory;
    return false;
  }
  modified_ = true;
  return true;
}

// Overwrites the record where it stands. If its category changes, the same i and category may
// afterwards find another record or none.
bool CDBLabel::Replace(int i, int category, const LabelType& record) {
  if (Refused()) return false;
  int k = IndexOf(i, category);
  if (k < 0) return false;
  *records_[static_cast<std::size_t>(k)] = record;
  modified_ = true;
  return true;
}

bool CDBLabel::Delete(int i, int category) {
  if (Refused()) return false;
  int k = IndexOf(i, category);
  if (k < 0) return false;
  records_.erase(records_.begin() + k);
  modified_ = true;
  return true;
}

bool CDBLabel::Sort() {
  if (Refused()) return false;
  // An exchange sort, as the catalogue has always been ordered: equal names
  // keep a predictable order.
  bool moved = false;
  // Not interchangeable with a stable sort: B1, B2, A with equal names for the two Bs becomes A,
  // B2, B1, because B1 trades places with A.
  for (std::size_t i = 0; i < records_.size(); ++i)
    for (std::size_t j = i + 1; j < records_.size(); ++j)
      if (CompareNames(*records_[i], *records_[j]) > 0) {
        // Swaps the owning pointers, not the records themselves.
        std::swap(records_[i], records_[j]);
        moved = true;
      }
  if (moved) modified_ = true;
  return true;
}

int EnsureUserCatalogue(std::string& path) { return EnsureUserCopy(kCatalogueFileName, path); }

// Copies the shipped file to a ".new" file beside the target first, so the catalogue in place
// isn't touched until the copy is complete.
int RestoreShippedCatalogue(const std::string& path) {
  const std::string shipped = Paths().ProgramDataFolder() + "/" + kCatalogueFileName;
  const std::string fresh = path + ".new";
  FileDelete(FileSpec::FromPath(fresh));  // left over from an interrupted restore
  FileHandle from = kNoFile, to = kNoFile;
  int code = FileOpenExisting(FileSpec::FromPath(shipped), kAccessRead, from);
  if (code != err::kOk) return code;
  code = FileCreateNew(FileSpec::FromPath(fresh), kAccessWrite, to);
  if (code == err::kOk) {
    const int copied = FileCopy(from, -1, to, 64);
    code = copied == 1 ? err::kOk : copied;  // 1: the shipped file is empty
    FileClose(to);
  }
  FileClose(from);
  std::error_code ec;
  // A missing catalogue has nothing to set aside. Otherwise it moves to ".damaged", replacing an
  // earlier file of that name, and so frees the path for the new copy.
  if (code == err::kOk && std::filesystem::exists(path, ec)) {
    std::filesystem::rename(path, path + ".damaged", ec);
    if (ec) code = err::FromErrno(ec.value());
  }
  if (code == err::kOk) {
    std::filesystem::rename(fresh, path, ec);
    if (ec) code = err::FromErrno(ec.value());
  }
  if (code != err::kOk) FileDelete(FileSpec::FromPath(fresh));
  return code;
}

}  // namespace kartello
