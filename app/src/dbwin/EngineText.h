#pragma once

#include <QString>
#include <string>

#include "engine/Cp1252.h"

namespace kartello::app {

// Texts between the engine (Windows-1252) and the widgets.
inline QString FromEngine(const std::string& s) { return QString::fromStdString(cp1252::ToUtf8(s)); }
inline std::string ToEngine(const QString& s) { return cp1252::FromUtf8(s.toStdString()); }

}  // namespace kartello::app
