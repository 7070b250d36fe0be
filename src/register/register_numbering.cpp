#include "register/register_numbering.h"

#include "common/errors.h"
#include "common/record_file.h"
#include "common/text.h"
#include "register/register_card.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace RegisterNumbers {

qlonglong value(const QString& number)
{
    static const QRegularExpression kNumber(QStringLiteral("^\\s*([0-9]{1,15})\\s*(/.*)?$"));
    const QRegularExpressionMatch m = kNumber.match(number);
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

QString yearOf(const QString& yearFilePath)
{
    return QFileInfo(yearFilePath).completeBaseName();
}

} // namespace RegisterNumbers

QString normalizeStartNumber(const QString& text)
{
    static const QRegularExpression kDecimal(QStringLiteral("^[+-]?([0-9]+(,[0-9]*)?|,[0-9]+)$"));
    const QString trimmed = Text::trimmed(text);
    if (trimmed.isEmpty() || !kDecimal.match(trimmed).hasMatch())
        return QStringLiteral("1");
    QString c = trimmed;
    c.replace(u',', u'.');
    bool ok = false;
    const double value = c.toDouble(&ok);
    const double whole = std::trunc(value + 0.5);
    if (!ok || !std::isfinite(whole) || std::fabs(whole) > 1e15)
        return QStringLiteral("1");
    return QString::number(qlonglong(whole));
}
