#pragma once

#include <string>

namespace kartello {

// What label merging reads from the address database: the records of the
// active view and the merge value of a field of the current record.
class MergeSource {
 public:
  virtual ~MergeSource() = default;
  // Records in the active view; 0 without an active database.
  virtual int ActiveRecordCount() = 0;
  // Makes the record at a view position (0-based) current; false when there is none.
  virtual bool SelectRecord(int position) = 0;
  // The text a label shows for field number field (0..21, 100), Windows-1252.
  virtual std::string MergeFieldValue(int field) = 0;
};

}  // namespace kartello
