#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace kartello::app {

// The "Other Value" dialog behind the "Other..." menu entries: the caller's
// caption and label over a "New Value:" edit with spin buttons. It starts
// with current (0 when the values differ, held in the range); typed numbers
// read the same in every locale and are held in [low, high]. Nothing when
// cancelled.
std::optional<int> AskOtherValue(QWidget* parent, const QString& caption, const QString& label,
                                 std::optional<int> current, int low, int high);

}  // namespace kartello::app
