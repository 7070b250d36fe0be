#pragma once

#include "register/register_card.h"

#include <QStringList>

// The register's mail types.
namespace RegisterCardChecks {

// The mail types as cards store them.
const QStringList& mailTypes();

} // namespace RegisterCardChecks
