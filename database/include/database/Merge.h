#pragma once

#include <string>

#include "database/MergeSource.h"
#include "database/ReturnAddress.h"

namespace kartello::db {

class Database;

// The merge values labels show: from the active database's current record,
// or from the return-address values in return-address mode or when no
// database is active.
class DatabaseMerge : public MergeSource {
 public:
  explicit DatabaseMerge(const ReturnAddress& returnAddress) : returnAddress_(returnAddress) {}

  void SetActiveDatabase(Database* database) { active_ = database; }
  Database* activeDatabase() const { return active_; }
  void SetReturnAddressMode(bool on) { returnAddressMode_ = on; }
  // Merged ZIP codes keep only their digits when the active database uses
  // the domestic convention (its ZIP field takes only digits and "-") and
  // labels are not printed from the return address.
  bool ZipDigitsOnly() const;

  int ActiveRecordCount() override;
  bool SelectRecord(int position) override;
  std::string MergeFieldValue(int field) override;

 private:
  const ReturnAddress& returnAddress_;
  Database* active_ = nullptr;
  bool returnAddressMode_ = false;
};

}  // namespace kartello::db
