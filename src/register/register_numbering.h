#pragma once

#include "register/register_settings.h"

#include <QString>

namespace RegisterNumbers {

// The whole number a register number stands for: "124/2026" and "124" are both 124; -1 when it names none.
qlonglong value(const QString& number);
// "2026" for ".../2026.prt".
QString yearOf(const QString& yearFilePath);

} // namespace RegisterNumbers

// The start number as the numbering window leaves it: blank becomes "1"; a decimal number (with "," as the decimal
// separator) is rounded to a whole number ("007" becomes "7", "2,5" becomes "3"); anything else becomes "1".
QString normalizeStartNumber(const QString& text);
