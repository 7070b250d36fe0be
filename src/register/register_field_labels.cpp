#include "register/register_field_labels.h"

#include "register/register_card.h"

#include <array>

namespace {

// In the order of RegisterCard::Field. The three files and their descriptions are named as the card's attachments
// window names them.
constexpr std::array<const char*, 25> kLabels = {"N. protocollo",
                                                 "Tipologia posta",
                                                 "Data registrazione",
                                                 "Ufficio",
                                                 "Operatore",
                                                 "Categoria",
                                                 "Collocazione documento cartaceo",
                                                 "Oggetto",
                                                 "Data spedizione",
                                                 "Data ricezione",
                                                 "Formato",
                                                 "N. pagine",
                                                 "Riferimenti",
                                                 "Note",
                                                 "Mittente",
                                                 "Recapito mittente",
                                                 "Destinatario",
                                                 "Recapito destinatario",
                                                 "Copia digitale documento",
                                                 "Nome 1° file allegato",
                                                 "Nome 2° file allegato",
                                                 "Nome 3° file allegato",
                                                 "Descrizione 1° file allegato",
                                                 "Descrizione 2° file allegato",
                                                 "Descrizione 3° file allegato"};
static_assert(RegisterCard::Desc03 + 1 == kLabels.size());

} // namespace

namespace RegisterFieldLabels {

QString of(int field)
{
    if (field < 0 || field >= int(kLabels.size()))
        return {};
    return QString::fromUtf8(kLabels[size_t(field)]);
}

} // namespace RegisterFieldLabels
