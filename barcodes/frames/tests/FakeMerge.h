/*
 * Stands in for a database in tests, with one record at position 0 whose values a test sets
 * directly; a field without a value reads as empty.
 */
#pragma once

#include <map>
#include <string>

#include "database/MergeSource.h"

namespace kartello::barcodeframes {

// One record's merge values, by field number.
class FakeMerge : public MergeSource {
 public:
  std::map<int, std::string> values;
  int ActiveRecordCount() override { return 1; }
  bool SelectRecord(int position) override { return position == 0; }
  std::string MergeFieldValue(int field) override {
    auto it = values.find(field);
    return it == values.end() ? std::string() : it->second;
  }
};

}  // namespace kartello::barcodeframes
