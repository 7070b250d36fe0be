#pragma once

#include <QString>

// Each register card field by the name the register window shows for it ("Data spedizione", "Nome 1° file
// allegato"), for every text a user reads about a card; the stored names (DataSpe, File01) stay in the files.
namespace RegisterFieldLabels {

// The label of RegisterCard field `field`, without its colon; empty for a field the card does not have.
QString of(int field);

} // namespace RegisterFieldLabels
