#include "cli/cli_io.h"
#include "cli/commands.h"
#include "cli/json_lines.h"
#include "common/ansi.h"
#include "register/mail_registration.h"
#include "register/message_key.h"
#include "register/register_book.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <iostream>

namespace {

struct Options
{
    QString year;
    QString file;
    QString category;
    bool dryRun = false;
    bool acceptLossy = false;
};

Options parse(const QStringList& args)
{
    const UsageError usage{QStringLiteral("Uso: register-mail ANNO FILE.eml [--category TESTO] [--dry-run] "
                                          "[--accept-lossy]"),
                           Usage::Shown};
    Options o;
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == u"--dry-run")
            o.dryRun = true;
        else if (args[i] == u"--accept-lossy")
            o.acceptLossy = true;
        else if (args[i] == u"--category" && i + 1 < args.size())
            o.category = args[++i];
        else if (args[i].startsWith(u"--"))
            throw usage;
        else
            positional << args[i];
    }
    if (positional.size() != 2)
        throw usage;
    if (!RegisterYear::isValid(positional[0]))
        throw UsageError{QStringLiteral("L'anno del protocollo deve essere di quattro cifre.")};
    o.year = positional[0];
    o.file = positional[1];
    return o;
}

QByteArray cardJson(const RegisterCard& card, int place)
{
    QJsonObject fields = QJsonDocument::fromJson(JsonLines::objectLine(RegisterCard::fields(), card.values())).object();
    QJsonObject out{{QStringLiteral("numero"), card.value(RegisterCard::Numero)},
                    {QStringLiteral("scheda"), place},
                    {QStringLiteral("campi"), fields}};
    return QJsonDocument(out).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace

int runRegisterMail(const CliContext& ctx)
{
    const Options o = parse(ctx.args);
    // The message's files wait in a folder of their own, inside the program's folder so that one a kill left behind
    // is found by verify, until the card is stored; a dry run keeps nothing.
    MailRegistration::WaitingFolder waiting(ctx.folder);
    if (!waiting.isValid())
        throw UsageError{QStringLiteral("Impossibile creare una cartella temporanea per il messaggio.")};
    MailRegistration::Prepared prepared;
    QString key;
    try {
        prepared = MailRegistration::prepare(waiting.path(), o.file, QDate::currentDate());
        key = MessageKeys::of(prepared.message, o.file);
    } catch (const MailRefusal& refusal) {
        throw UsageError{refusal.message};
    }
    RegisterCard& card = prepared.card;
    card.setValue(RegisterCard::Categoria, o.category);
    const QString lost = Ansi::unstorable(card.values().join(u'\n'));
    if (!lost.isEmpty()) {
        const QString what = QStringLiteral("il messaggio contiene caratteri che il registro non può conservare: %1")
                                 .arg(Cli::echo(Ansi::named(lost)));
        if (!o.acceptLossy)
            throw UsageError{QStringLiteral("Nessun documento protocollato: ") + what +
                             QStringLiteral(". Aggiungere --accept-lossy per salvarli come «?».")};
        std::cerr << "plicario-cli: " << what.toStdString() << " (salvati come «?»)." << std::endl;
    }
    if (o.dryRun) {
        Cli::out(cardJson(card, 0));
        Cli::finishOut();
        return 0;
    }

    RegisterBook book(ctx.folder, o.year, batchToolAuthor(), RegisterBook::NewFile::KeepOnlyWithACard);
    tellRemoved(book);
    // The number and the date are the register book's, taken under the lock from its one reading of the clock.
    card.setValue(RegisterCard::DataReg, QString());
    int place = 0;
    try {
        place = book.registerCard(card, MailRegistration::waitingFiles(prepared), key);
    } catch (const RegisterRefusal& refusal) {
        throw UsageError{QStringLiteral("Nessun documento protocollato: %1").arg(refusal.message)};
    }
    Cli::out(cardJson(card, place));
    Cli::finishOut();
    return 0;
}
