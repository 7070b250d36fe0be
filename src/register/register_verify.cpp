#include "register/register_verify.h"

#include "register/register_card.h"

#include <algorithm>

namespace {

QString fieldName(int field)
{
    return QLatin1String(RegisterCard::fields()[field].name);
}

QString cardLabel(int place, const QString& number)
{
    return number.trimmed().isEmpty() ? QStringLiteral("scheda %1").arg(place)
                                      : QStringLiteral("scheda %1 (protocollo %2)").arg(place).arg(number.trimmed());
}

} // namespace

QStringList RegisterCheck::findings() const
{
    QStringList lines;
    for (const JournalProblem& p : brokenEntries)
        lines << QStringLiteral("Storico, riga %1: %2.").arg(p.line).arg(p.text);
    for (const Card& c : changedCards)
        lines << QStringLiteral("Registro, %1: %2.").arg(cardLabel(c.place, c.number), c.text);
    return lines;
}

namespace RegisterVerify {

RegisterCheck check(const RawRecordFile& yearFile)
{
    RegisterCheck result;
    const JournalReplay r = RegisterJournal::replay(RegisterJournal::read(yearFile.path()));
    result.entries = r.entries;
    result.brokenEntries = r.problems;
    if (r.entries == 0)
        return result;
    yearFile.scan([&](int place, const char* data) {
        ++result.cards;
        const RegisterCard card = RegisterCard::fromBytes(data);
        const auto known = r.cards.constFind(place);
        if (known == r.cards.constEnd()) {
            result.changedCards.append({place, card.value(RegisterCard::Numero),
                                        QStringLiteral("non risulta nello storico: è stata aggiunta fuori dal "
                                                       "programma")});
            return;
        }
        QStringList differ;
        for (int f = 0; f < RegisterCard::fieldCount(); ++f)
            if (card.value(f) != known->at(f))
                differ << fieldName(f);
        if (!differ.isEmpty())
            result.changedCards.append({place, card.value(RegisterCard::Numero),
                                        QStringLiteral("è stata cambiata fuori dal programma (%1)")
                                            .arg(differ.join(QStringLiteral(", ")))});
        else if (r.changedBefore.contains(place))
            result.changedCards.append({place, card.value(RegisterCard::Numero), r.changedBefore.value(place)});
    });
    QList<int> missing;
    for (auto it = r.cards.constBegin(); it != r.cards.constEnd(); ++it)
        if (it.key() > result.cards)
            missing << it.key();
    std::sort(missing.begin(), missing.end());
    for (const int place : missing)
        result.changedCards.append({place, r.cards.value(place).value(RegisterCard::Numero),
                                    QStringLiteral("è nello storico ma manca nel registro")});
    return result;
}

} // namespace RegisterVerify
