#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/FileIO.h"
#include "printing/LabelType.h"

namespace kartello {

// The eight label categories; lists that filter prepend "All Labels" as 0.
struct LabelCategory {
  std::int32_t id;
  const char* name;  // stored in a 128-byte field
};
inline constexpr int kLabelCategoryCount = 8;
inline constexpr const char* kAllLabelsName = "All Labels";
// Entries in id order, ids 1..8.
const LabelCategory& GetLabelCategory(int index);
// The name of category id 1..8; "All Labels" for 0; empty for anything else.
const char* LabelCategoryName(int id);

// The catalogue file "ZovLabels.dat":
//
//   off  width    content
//     0    4      magic "tdKQ"
//     4    4      version, int32 = 9
//     8  208 * n  n label type records in catalogue order
//
// n = (length - 8) / 208; a trailing partial record is ignored. A header that
// is not "tdKQ"/9 reads as an empty catalogue.
inline constexpr char kCatalogueFileName[] = "ZovLabels.dat";
inline constexpr char kCatalogueMagic[] = "tdKQ";
inline constexpr std::int32_t kCatalogueVersion = 9;
inline constexpr std::int64_t kCatalogueHeaderSize = 8;

// The catalogue of label types in memory, with its open file.
//
// A held error (out of memory or a file error) makes every change and the
// save refuse, so a catalogue that could not be read whole is never written
// back over the file. A damaged record does not hold an error: the good
// records are listed, the damaged ones are left out of the list but carried
// unchanged to the end of the file on save, and Problem() says so once.
class CDBLabel {
 public:
  enum class HeldError { kNone, kOutOfMemory, kFile };

  CDBLabel() = default;
  ~CDBLabel();
  CDBLabel(const CDBLabel&) = delete;
  CDBLabel& operator=(const CDBLabel&) = delete;

  // Read-write when possible, else read-only; exclusive while open.
  bool Open(const std::string& path);
  // Creates or truncates, read-write.
  bool Create(const std::string& path);
  bool Load();
  // Only when modified. Writes a new file beside the old one and renames it
  // over the old, so a failed save leaves the old catalogue whole.
  bool Save();
  void Close();

  int Count(int category) const;
  // The i-th record of the category (0: all); nullptr when there is none.
  const LabelType* Get(int i, int category) const;
  // Index in the whole array of the first name beginning with text, or -1.
  int FindByPrefix(const std::string& text) const;
  bool InsertAfter(int i, int category, const LabelType& record);
  bool Replace(int i, int category, const LabelType& record);
  bool Delete(int i, int category);
  // By name, bytes compared unsigned; returns false only when refused.
  bool Sort();

  bool IsOpen() const { return handle_ != kNoFile; }
  bool Modified() const { return modified_; }
  HeldError Error() const { return error_; }
  // The file error's cause code (ErrorCodes.h), 0 when none.
  int ErrorCode() const { return errorCode_; }
  // One line saying what is wrong with a damaged catalogue; empty otherwise.
  const std::string& Problem() const { return problem_; }
  // Records that Load left out of the list (kept in the file).
  int DamagedCount() const { return static_cast<int>(damaged_.size()); }
  const std::string& Path() const { return path_; }

 private:
  bool Refused() const { return error_ != HeldError::kNone; }
  void HoldFileError(int code);
  // Index in the whole array of the i-th record of the category, or -1.
  int IndexOf(int i, int category) const;
  void FreeRecords() {
    records_.clear();
    damaged_.clear();
  }

  std::vector<std::unique_ptr<LabelType>> records_;
  std::vector<LabelTypeBytes> damaged_;
  bool readOnly_ = false;
  FileHandle handle_ = kNoFile;
  bool modified_ = false;
  HeldError error_ = HeldError::kNone;
  int errorCode_ = 0;
  std::string problem_;
  std::string path_;
};

// Why a record read from a catalogue is refused, as a phrase.
const char* LabelTypeProblemText(LabelTypeProblem problem);

// The user's catalogue: UserDataFolder()/ZovLabels.dat. On first use the
// folder is made and the shipped catalogue (ProgramDataFolder()/ZovLabels.dat)
// is copied there. Returns 0 or an error code; path is set either way.
int EnsureUserCatalogue(std::string& path);

// Puts the shipped catalogue in place of a damaged user catalogue at path.
// The damaged file is kept beside it as path + ".damaged" (replacing an older
// one), so the label types it still holds are not lost. The shipped copy is
// written next to path first and renamed over it, so a failure leaves path
// as it was. Returns 0 or an error code.
int RestoreShippedCatalogue(const std::string& path);

}  // namespace kartello
