/*
 * Supplies merge fields with values from the active database or, in return address mode or without
 * an open database, from the return address. In that second case the record count is 0 and no
 * record can be selected, but MergeFieldValue still answers.
 */
#include "database/Merge.h"

#include "database/Database.h"
#include "database/Fields.h"

namespace kartello::db {

bool DatabaseMerge::ZipDigitsOnly() const {
  return active_ && !returnAddressMode_ && !active_->header().International();
}

int DatabaseMerge::ActiveRecordCount() {
  if (returnAddressMode_ || !active_ || !active_->IsOpen()) return 0;
  return active_->ViewCount();
}

bool DatabaseMerge::SelectRecord(int position) {
  if (returnAddressMode_ || !active_ || !active_->IsOpen()) return false;
  if (position < 0 || position >= active_->ViewCount()) return false;
  // Like any other move: the form is stored first and undo stays with its record.
  return active_->GotoRecord(position) == 0;
}

std::string DatabaseMerge::MergeFieldValue(int field) {
  if (returnAddressMode_ || !active_ || !active_->IsOpen()) {
    const ReturnAddress& ra = returnAddress_;
    std::string value;
    if (field == kDate) {
      value = DateForDisplay(ra.Value(kDate), false);
    } else if (field >= 0 && field < ReturnAddress::kValues) {
      value = ra.Value(field);
    } else if (field == kDeliveryPoint || field == kZipPlusDelivery) {
      // The second address line is passed as empty, so the first one alone decides the delivery
      // point, and a blank one gives "99".
      std::string dp = DeliveryPoint(ra.Value(kZipCode), ra.Value(kAddress1), "", ra.Value(kCity));
      value = field == kDeliveryPoint ? dp : ZipPlusDelivery(ra.Value(kZipCode), dp);
    } else if (field == kCategories) {
      value.clear();
    } else {
      // This is the text FieldName gives with brackets for an unknown field.
      return "[???]";
    }
    while (!value.empty() && value.back() == ' ') value.pop_back();
    return value;
  }
  return active_->MergeValue(field);
}

}  // namespace kartello::db
