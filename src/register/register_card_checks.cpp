#include "register/register_card_checks.h"

namespace RegisterCardChecks {

const QStringList& mailTypes()
{
    static const QStringList kTypes = {QStringLiteral("In entrata"), QStringLiteral("In uscita"),
                                       QStringLiteral("Interna")};
    return kTypes;
}

} // namespace RegisterCardChecks
