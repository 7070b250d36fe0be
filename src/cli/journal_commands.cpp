#include "cli/cli_io.h"
#include "cli/commands.h"
#include "register/register_book.h"
#include "register/register_card.h"
#include "register/register_verify.h"

#include <QFileInfo>

namespace {

// "register YEAR" at the start of the arguments: the year file's path. Throws UsageError.
QString yearFileOf(const CliContext& ctx, const QString& usage)
{
    if (ctx.args.size() < 2 || ctx.args[0] != u"register")
        throw UsageError{usage};
    if (!RegisterYear::isValid(ctx.args[1]))
        throw UsageError{QStringLiteral("L'anno del protocollo deve essere di quattro cifre.")};
    return RegisterYear::filePath(ctx.folder, ctx.args[1]);
}

} // namespace

int runAnnul(const CliContext& ctx)
{
    const QString usage = QStringLiteral("Uso: annul register ANNO N --reason TESTO   (N: il numero di protocollo "
                                         "come compare sulla scheda, ad esempio 102 o 102/2026)");
    const QString path = yearFileOf(ctx, usage);
    if (ctx.args.size() != 5 || ctx.args[3] != u"--reason")
        throw UsageError{usage};
    const QString& year = ctx.args[1];
    const QString& number = ctx.args[2];
    const auto notThere = [&] {
        return UsageError{
            QStringLiteral("Il protocollo %1 non esiste nel registro %2.").arg(Cli::echo(number.trimmed()), year)};
    };
    // A missing register has no card to annul, and must not be created just to say so.
    if (!QFileInfo::exists(path))
        throw notThere();
    try {
        RegisterBook book(ctx.folder, year, batchToolAuthor());
        tellRemoved(book);
        const int place = book.placeOf(number);
        if (place == 0)
            throw notThere();
        book.annulCard(place, ctx.args[4]);
    } catch (const RegisterRefusal& refusal) {
        throw UsageError{refusal.message};
    }
    return 0;
}

namespace {

// "1 scheda", "2 schede".
QString counted(int n, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

} // namespace

int runVerify(const CliContext& ctx)
{
    const QString usage = QStringLiteral("Uso: verify register ANNO [--anchor HASH]   (HASH: l'hash stampato su un "
                                         "registro giornaliero, 64 cifre esadecimali)");
    const QString path = yearFileOf(ctx, usage);
    QByteArray anchor;
    if (ctx.args.size() > 2) {
        if (ctx.args[2] != u"--anchor" || ctx.args.size() < 4)
            throw UsageError{usage};
        // The hash may be pasted as the daily register prints it, in groups, quoted or not.
        const QString given = ctx.args.mid(3).join(u' ');
        anchor = RegisterVerify::anchorHash(given);
        if (anchor.isEmpty())
            throw UsageError{QStringLiteral("L'hash indicato con --anchor non è valido: deve avere 64 cifre "
                                            "esadecimali (0-9, a-f), spazi ammessi: %1")
                                 .arg(Cli::echo(given))};
    }
    if (!QFileInfo::exists(path))
        throw UsageError{QStringLiteral("Il registro %1 non esiste.").arg(ctx.args[1])};
    // Opened through the register book, which first clears what an interrupted save left, and says so.
    const RegisterBook book(ctx.folder, ctx.args[1], batchToolAuthor());
    tellRemoved(book);
    const RawRecordFile& file = book.file();
    const RegisterCheck check = RegisterVerify::check(file, anchor);
    QByteArray out;
    // A journal that is gone though its seal says it was there is a finding, not a register from before journals.
    if (check.entries == 0 && check.sealProblem.isEmpty())
        out = QStringLiteral("Il registro %1 non ha ancora uno storico: %2, nulla da confrontare.\n")
                  .arg(ctx.args[1], counted(file.count(), "scheda", "schede"))
                  .toUtf8();
    else
        out = QStringLiteral("Controllate %1 dello storico e %2 del registro %3.\n")
                  .arg(counted(check.entries, "voce", "voci"), counted(check.cards, "scheda", "schede"), ctx.args[1])
                  .toUtf8();
    if (check.documents > 0)
        out += QStringLiteral("Confrontati con la loro impronta nello storico: %1.\n")
                   .arg(counted(check.documents, "documento", "documenti"))
                   .toUtf8();
    if (check.anchorLine > 0 && check.anchorProblem.isEmpty())
        out += QStringLiteral("L'hash indicato compare alla riga %1 dello storico.\n").arg(check.anchorLine).toUtf8();
    const QStringList findings = check.findings();
    for (const QString& line : findings)
        out += line.toUtf8() + '\n';
    if (!check.warnings.isEmpty()) {
        out += "Avvisi:\n";
        for (const QString& line : check.warnings)
            out += "  " + line.toUtf8() + '\n';
    }
    out += check.passed() ? "Esito: lo storico è integro e ogni scheda corrisponde al suo ultimo stato.\n"
                          : QStringLiteral("Esito: %1.\n")
                                .arg(counted(findings.size(), "anomalia trovata", "anomalie trovate"))
                                .toUtf8();
    Cli::out(out);
    Cli::finishOut();
    return check.passed() ? 0 : 1;
}
