#pragma once

#include <QDialog>
#include <QString>
#include <string>

#include "dbwin/FieldOrderList.h"
#pragma push_macro("slots")
#undef slots
#include "database/Exchange.h"
#include "database/Report.h"
#pragma pop_macro("slots")

class QComboBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QSpinBox;

namespace kartello::app {

// "Import database": which file column each database field receives. The
// fields are dragged into the order of the file's columns beside a preview
// of one line of the file.
class ImportDialog : public QDialog {
  Q_OBJECT

 public:
  // text: the file's bytes (Windows-1252).
  ImportDialog(QWidget* parent, const QString& fileName, const QString& databaseName, std::string text);
  int delimiter() const;
  db::ColumnMap columns() const;
  FieldOrderList* fields() const { return fields_; }
  QComboBox* delimiterBox() const { return delimiter_; }
  QSpinBox* recordBox() const { return record_; }
  QListWidget* preview() const { return preview_; }

 private:
  void ShowLine();
  std::string text_;
  std::vector<std::string_view> lines_;
  FieldOrderList* fields_;
  QListWidget* preview_;
  QSpinBox* record_;
  QComboBox* delimiter_;
};

// "Export database": the export order and the delimiter, as stored.
class ExportDialog : public QDialog {
  Q_OBJECT

 public:
  ExportDialog(QWidget* parent, const db::FieldOrder& order, int delimiter);
  db::FieldOrder order() const { return fields_->Order(); }
  int delimiter() const;
  FieldOrderList* fields() const { return fields_; }
  QComboBox* delimiterBox() const { return delimiter_; }

 private:
  FieldOrderList* fields_;
  QComboBox* delimiter_;
};

// "Report Database": the report order, the layout and the line length.
class ReportDialog : public QDialog {
  Q_OBJECT

 public:
  ReportDialog(QWidget* parent, const db::FieldOrder& order);
  db::FieldOrder order() const { return fields_->Order(); }
  db::ReportSettings settings() const;
  FieldOrderList* fields() const { return fields_; }
  QComboBox* layoutBox() const { return layout_; }
  QSpinBox* maxLengthBox() const { return maxLength_; }

 private:
  FieldOrderList* fields_;
  QComboBox* layout_;
  QSpinBox* maxLength_;
};

// "Bulk Mail Sorting": the presort mode, 1 or 2.
class BulkMailDialog : public QDialog {
  Q_OBJECT

 public:
  BulkMailDialog(QWidget* parent, int currentMode);
  int mode() const;
  QRadioButton* firstClass() const { return firstClass_; }
  QRadioButton* standard() const { return standard_; }

 private:
  QRadioButton* firstClass_;
  QRadioButton* standard_;
};

}  // namespace kartello::app
