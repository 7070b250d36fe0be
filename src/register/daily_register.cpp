#include "register/daily_register.h"

#include "common/errors.h"
#include "register/journal_seal.h"
#include "register/register_field_labels.h"
#include "register/register_numbering.h"

#include <algorithm>

namespace {

using Kind = JournalEntry::Kind;
using F = RegisterCard::Field;

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

QString documentLine(const JournalEntry::Document& d)
{
    return QStringLiteral("    %1: %2  SHA-256 %3")
        .arg(RegisterFieldLabels::of(d.field), d.name,
             d.sha256.isEmpty() ? QStringLiteral("(file non trovato)") : d.sha256);
}

QString timeOf(const JournalEntry& e)
{
    return e.time.toString(QStringLiteral("HH:mm"));
}

} // namespace

DailyRegister DailyRegister::collect(const QByteArray& journal, QDate day)
{
    DailyRegister r;
    r.day = day;
    JournalEntry previous; // the day's entry before the one visited
    // One pass over the whole journal: the chain is checked on every line, and the day is the date each entry was
    // written with, in its own offset.
    const JournalReplay replay = RegisterJournal::replay(journal, [&](const JournalEntry& e) {
        if (e.time.date() != day)
            return;
        r.closingHash = e.hash;
        r.closingLine = e.line;
        switch (e.kind) {
        case Kind::Registration:
            r.registered.append({e.card, e.time.time(), e.values, {}, std::nullopt});
            break;
        case Kind::Documents:
            // The fingerprints written on the line after a registration or a correction belong to it.
            if (previous.line == e.line - 1 && previous.card == e.card && previous.kind == Kind::Registration)
                r.registered.last().documents = e.documents;
            else if (previous.line == e.line - 1 && previous.card == e.card && previous.kind == Kind::Correction)
                r.corrections.last().documents = e.documents;
            else
                r.corrections.append(e);
            break;
        case Kind::Correction:
            r.corrections.append(e);
            break;
        case Kind::Annulment:
            r.annulments.append(e);
            break;
        case Kind::Found:
            break;
        default:
            r.others.append(e);
            break;
        }
        previous = e;
    });
    r.problems = replay.problems;
    for (Registered& d : r.registered)
        if (const auto it = replay.annulments.constFind(d.place); it != replay.annulments.constEnd())
            d.annulment = *it;
    std::stable_sort(r.registered.begin(), r.registered.end(), [](const Registered& a, const Registered& b) {
        const qlonglong na = RegisterNumbers::value(a.values.value(F::Numero));
        const qlonglong nb = RegisterNumbers::value(b.values.value(F::Numero));
        return na != nb ? na < nb : a.place < b.place;
    });
    return r;
}

DailyRegister DailyRegister::read(const RawRecordFile& yearFile, QDate day)
{
    DailyRegister r = collect(RegisterJournal::read(yearFile.path()), day);
    // A journal cut back keeps an unbroken chain: only its seal tells.
    try {
        if (const std::optional<JournalSeal> seal = JournalSeals::read(yearFile.path()))
            r.sealProblem = JournalSeals::problem(yearFile.path(), *seal);
    } catch (const ArchiveAccessError& e) {
        r.sealProblem = e.message();
    }
    return r;
}

QStringList DailyRegister::brokenLines() const
{
    QStringList out;
    if (!sealProblem.isEmpty())
        out << sealProblem;
    for (const JournalProblem& p : problems)
        out << QStringLiteral("Riga %1 dello storico: %2.").arg(p.line).arg(p.text);
    return out;
}

QStringList DailyRegister::lines(const QString& year) const
{
    QStringList out;
    if (isBroken()) {
        out << QStringLiteral("ATTENZIONE: lo storico del registro %1 non è integro; questo registro giornaliero non "
                              "può attestare le registrazioni del giorno.")
                   .arg(year);
        for (const QString& line : brokenLines())
            out << QStringLiteral("    ") + line;
        out << QStringLiteral("    Ogni differenza: plicario-cli verify register %1").arg(year) << QString();
    }
    if (!hasEntries()) {
        out << QStringLiteral("Lo storico non ha voci del %1: in questo giorno nessun documento è stato protocollato, "
                              "corretto o annullato.")
                   .arg(day.toString(kDateFormat));
        return out;
    }

    out << QStringLiteral("Documenti protocollati: %1").arg(registered.size()) << QString();
    for (const Registered& d : registered) {
        const QString& type = d.values.value(F::Tipologia);
        // Outgoing mail names its recipient, everything else its sender.
        const bool outgoing = type.contains(QStringLiteral("uscita"), Qt::CaseInsensitive);
        const QString party = outgoing ? d.values.value(F::Destinatario) : d.values.value(F::Mittente);
        // A date picked in the calendar differs from the day the document was registered: the page says so.
        const QString date = d.values.value(F::DataReg).trimmed();
        const QString dated =
            date == day.toString(kDateFormat) ? QString() : QStringLiteral(", con data di registrazione %1").arg(date);
        out << QStringLiteral("N. %1  alle %2%3  %4  %5: %6%7")
                   .arg(d.values.value(F::Numero).trimmed(), d.time.toString(QStringLiteral("HH:mm")), dated, type,
                        RegisterFieldLabels::of(outgoing ? F::Destinatario : F::Mittente), party,
                        d.annulment ? QStringLiteral("  ANNULLATA") : QString());
        out << QStringLiteral("    Oggetto: %1").arg(d.values.value(F::Oggetto));
        for (const JournalEntry::Document& doc : d.documents)
            out << documentLine(doc);
        if (d.annulment)
            out << QStringLiteral("    Registrazione %1").arg(RegisterJournal::annulmentText(*d.annulment));
    }
    out << QString() << QStringLiteral("Correzioni: %1").arg(corrections.size());
    for (const JournalEntry& c : corrections) {
        out << QStringLiteral("N. %1 (scheda %2)  alle %3  da %4")
                   .arg(c.number.trimmed())
                   .arg(c.card)
                   .arg(timeOf(c), c.user);
        // In the card's order, as the window shows the fields.
        QList<JournalEntry::Change> changes = c.changes;
        std::stable_sort(
            changes.begin(), changes.end(),
            [](const JournalEntry::Change& a, const JournalEntry::Change& b) { return a.field < b.field; });
        for (const JournalEntry::Change& ch : std::as_const(changes))
            out << QStringLiteral("    %1: \"%2\" diventa \"%3\"")
                       .arg(RegisterFieldLabels::of(ch.field), ch.before, ch.after);
        for (const JournalEntry::Document& doc : c.documents)
            out << documentLine(doc);
    }
    out << QString() << QStringLiteral("Annullamenti: %1").arg(annulments.size());
    for (const JournalEntry& a : annulments)
        out << QStringLiteral("N. %1 (scheda %2)  alle %3  da %4")
                   .arg(a.number.trimmed())
                   .arg(a.card)
                   .arg(timeOf(a), a.user)
            << QStringLiteral("    Motivo: %1").arg(a.reason);
    if (!others.isEmpty()) {
        out << QString() << QStringLiteral("Altre voci sul registro: %1").arg(others.size());
        for (const JournalEntry& e : others) {
            QString kind = JournalEntry::kindName(e.kind);
            if (!kind.isEmpty())
                kind[0] = kind[0].toUpper();
            out << QStringLiteral("%1  alle %2  da %3").arg(kind, timeOf(e), e.user);
            if (!e.reason.isEmpty())
                out << QStringLiteral("    %1").arg(e.reason);
        }
    }

    const QString hash = QString::fromLatin1(closingHash);
    out << QString()
        << QStringLiteral("Impronta di chiusura: hash dello storico all'ultima voce del giorno (riga %1)")
               .arg(closingLine)
        << QStringLiteral("    ") + hash
        << QStringLiteral("Per controllare che lo storico passi ancora da questa impronta:")
        << QStringLiteral("    plicario-cli verify register %1 --anchor %2").arg(year, hash);
    if (isBroken())
        out << QStringLiteral("    (lo storico non è integro: vedere l'avviso in testa)");
    return out;
}
