#include "database/Database.h"

namespace kartello::db {

int Database::AppendRecord(const DbRecord& record) {
  CDBFile& f = file_;
  f.edit = record;
  f.edit.SetFlags(0);
  f.currentOffset = -1;
  f.currentPos = -1;
  // Finding each new record's view position would cost a walk per record.
  if (f.AddCurrent(/*position=*/false, /*copyToSaved=*/false) != 0) return -1;
  formChanged_ = false;
  undo_ = UndoRecord{};
  return 0;
}

}  // namespace kartello::db
