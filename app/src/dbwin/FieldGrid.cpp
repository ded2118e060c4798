/*
 * Builds one captioned row per field, or per group of related fields, for a database record, with
 * the edits reachable by field number. The constructor creates the 20 edits before it lays out any
 * row, because the rows look them up by index. Labels of the six user fields are kept so that
 * their text can be replaced later, from the field table or from a caller's list.
 */
#include "dbwin/FieldGrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "database/Fields.h"
#include "dbwin/CFilteredEdit.h"
#include "engine/Cp1252.h"

namespace kartello::app {

FieldGrid::FieldGrid(QWidget* parent, int maxLength, bool entryKinds) : QWidget(parent) {
  for (int f = 0; f < 20; ++f) {
    const db::EditKind kind = entryKinds ? db::EditKindOf(f) : db::EditKind::kText;
    // A maxLength of 0 or less falls back to the field's own width.
    auto* edit = new CFilteredEdit(kind, maxLength > 0 ? maxLength : db::FieldWidth(f), this);
    edit->setObjectName(QString::fromStdString(db::FieldName(f, true, false)));
    edits_[static_cast<std::size_t>(f)] = edit;
  }
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  int row = 0;
  // Each call takes the next row, as row is captured by reference. The eleven fixed lines fill
  // rows 0 to 10, so the user fields land on 11 to 16. The field list must not be empty, since its
  // first entry is read below.
  auto line = [&](const QString& label, std::initializer_list<int> fields) {
    auto* text = new QLabel(label, this);
    grid->addWidget(text, row, 0);
    auto* box = new QHBoxLayout;
    for (int f : fields) box->addWidget(edits_[static_cast<std::size_t>(f)]);
    if (*fields.begin() == db::kDate) box->addStretch(1);  // the date box is short
    grid->addLayout(box, row++, 1);
    return text;
  };
  line("Date", {db::kDate});
  line("Salutation", {db::kSalutation});
  line("Name", {db::kFirstName, db::kLastName});
  line("Title", {db::kTitle});
  line("Company", {db::kCompany});
  line("Address 1", {db::kAddress1});
  line("Address 2", {db::kAddress2});
  line("Ci, St, ZIP", {db::kCity, db::kState, db::kZipCode});
  line("Phone", {db::kPhone});
  line("Country", {db::kCountry});
  line("Picture", {db::kPicture});
  // Captions start empty and are filled by RefreshUserNames() at the end; the user fields must
  // have consecutive numbers.
  for (int n = 0; n < 6; ++n) userLabels_[static_cast<std::size_t>(n)] = line({}, {db::kUserField1 + n});
  const QFontMetrics metrics = fontMetrics();
  edits_[db::kState]->setFixedWidth(metrics.horizontalAdvance("WWWW") + 12);
  edits_[db::kDate]->setMaximumWidth(metrics.horizontalAdvance("00/00/00000") + 12);
  edits_[db::kZipCode]->setMaximumWidth(metrics.horizontalAdvance("00000-0000000") + 12);
  RefreshUserNames();
}

void FieldGrid::RefreshUserNames() {
  std::array<QString, 6> names;
  for (int n = 0; n < 6; ++n)
    names[static_cast<std::size_t>(n)] = QString::fromStdString(cp1252::ToUtf8(db::FieldName(db::kUserField1 + n, true, false)));
  SetUserNames(names);
}

void FieldGrid::SetUserNames(const std::array<QString, 6>& names) {
  for (std::size_t n = 0; n < names.size(); ++n) userLabels_[n]->setText(names[n]);
}

void FieldGrid::SetInternational(bool on) {
  for (CFilteredEdit* e : edits_) e->SetInternational(on);
}

}  // namespace kartello::app
