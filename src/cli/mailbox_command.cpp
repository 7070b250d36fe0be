#include "cli/cli_io.h"
#include "cli/commands.h"
#include "register/mailbox.h"
#include "register/mailbox_registration.h"
#include "register/mailbox_settings.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <iostream>

namespace {

struct Options
{
    QString year;
    bool dryRun = false;
    bool passwordStdin = false;
    qsizetype limit = -1;
};

Options parse(const QStringList& args)
{
    const UsageError usage{QStringLiteral("Uso: register-mailbox ANNO [--dry-run] [--limit N] [--password-stdin]"),
                           Usage::Shown};
    Options o;
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == u"--dry-run") {
            o.dryRun = true;
        } else if (args[i] == u"--password-stdin") {
            o.passwordStdin = true;
        } else if (args[i] == u"--limit" && i + 1 < args.size()) {
            bool ok = false;
            o.limit = args[++i].toLongLong(&ok);
            if (!ok || o.limit < 1 || !args[i].front().isDigit())
                throw UsageError{QStringLiteral("--limit richiede un numero di messaggi da 1 in su: %1")
                                     .arg(Cli::echo(args[i])),
                                 Usage::Shown};
        } else if (args[i].startsWith(u"--")) {
            throw usage;
        } else {
            positional << args[i];
        }
    }
    if (positional.size() != 1)
        throw usage;
    if (!RegisterYear::isValid(positional[0]))
        throw UsageError{QStringLiteral("L'anno del protocollo deve essere di quattro cifre.")};
    o.year = positional[0];
    if (!o.passwordStdin)
        throw UsageError{QStringLiteral("La password della casella di posta si legge dallo standard input: "
                                        "aggiungere --password-stdin.")};
    return o;
}

QString password()
{
    return Cli::readPasswordLine();
}

QString resultText(MailboxRegistration::Outcome::Result result)
{
    using Result = MailboxRegistration::Outcome::Result;
    switch (result) {
    case Result::Registered:
        return QStringLiteral("protocollato");
    case Result::Receipt:
        return QStringLiteral("ricevuta");
    case Result::AlreadyRegistered:
        return QStringLiteral("già protocollato");
    case Result::Refused:
        break;
    }
    return QStringLiteral("rifiutato");
}

void printLine(const MailboxMessage& m, const MailboxRegistration::Outcome& outcome)
{
    const QJsonObject line{
        {QStringLiteral("oggetto"), m.subject},
        {QStringLiteral("esito"), resultText(outcome.result)},
        {QStringLiteral("numero"), outcome.number.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(outcome.number)},
        {QStringLiteral("motivo"), outcome.reason}};
    Cli::out(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
}

} // namespace

int runRegisterMailbox(const CliContext& ctx)
{
    const Options o = parse(ctx.args);
    const MailboxAccount account = MailboxSettings(ctx.folder).read();
    Mailbox mailbox(account, password());
    QList<MailboxMessage> messages;
    QHash<qint64, QString> registered;
    try {
        messages = mailbox.list();
        registered = MailboxRegistration::registeredAmong(messages, ctx.folder, o.year, batchToolAuthor());
    } catch (const MailboxError& error) {
        std::cerr << "plicario-cli: " << error.message().toStdString() << " Nessun messaggio protocollato."
                  << std::endl;
        return 1;
    }
    // Registered in the order they arrived, so the protocol numbers follow it.
    std::reverse(messages.begin(), messages.end());
    using Result = MailboxRegistration::Outcome::Result;
    qsizetype fetched = 0;
    for (const MailboxMessage& m : messages) {
        MailboxRegistration::Outcome outcome;
        if (m.kind == MailboxMessage::Kind::Receipt) {
            outcome = {Result::Receipt, {}, QStringLiteral("ricevuta della posta certificata: non si protocolla")};
        } else if (registered.contains(m.uid)) {
            outcome = {Result::AlreadyRegistered, registered.value(m.uid), {}};
        } else {
            // The limit counts the messages fetched and read; the ones known at once cost nothing.
            if (o.limit >= 0 && fetched >= o.limit)
                continue;
            ++fetched;
            try {
                outcome = MailboxRegistration::registerMessage(mailbox, m, ctx.folder, o.year, batchToolAuthor(),
                                                               QDate::currentDate(), o.dryRun);
            } catch (const MailboxError& error) {
                Cli::finishOut();
                std::cerr << "plicario-cli: " << error.message().toStdString()
                          << " Il messaggio \"" << m.subject.toStdString()
                          << "\" e i seguenti non sono stati protocollati." << std::endl;
                return 1;
            }
            if (o.dryRun && outcome.result == Result::Registered)
                outcome.reason = QStringLiteral("prova: nulla è stato protocollato");
        }
        printLine(m, outcome);
    }
    Cli::finishOut();
    return 0;
}
