#include "register/mailbox_registration.h"

#include "common/ansi.h"
#include "register/mail_registration.h"
#include "register/message_key.h"
#include "register/register_book.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

QString numberOf(const RegisterBook& book, int place)
{
    return book.card(place).value(RegisterCard::Numero);
}

} // namespace

namespace MailboxRegistration {

QHash<qint64, QString> registeredAmong(const QList<MailboxMessage>& messages, const QString& programFolder,
                                       const QString& year, const JournalAuthor& author)
{
    QHash<qint64, QString> found;
    RegisterBook book(programFolder, year, author, RegisterBook::NewFile::KeepOnlyWithACard);
    for (const MailboxMessage& m : messages) {
        if (m.key.isEmpty())
            continue;
        if (const std::optional<int> place = book.placeOfMessage(m.key))
            found.insert(m.uid, numberOf(book, *place));
    }
    return found;
}

Outcome registerMessage(Mailbox& mailbox, const MailboxMessage& message, const QString& programFolder,
                        const QString& year, const JournalAuthor& author, const QDate& today, bool dryRun)
{
    using Result = Outcome::Result;
    if (message.kind == MailboxMessage::Kind::Receipt)
        return {Result::Receipt, {}, QStringLiteral("ricevuta della posta certificata: non si protocolla")};

    // The fetched file waits in a private temporary folder until the register has kept its copy.
    QTemporaryDir download;
    if (!download.isValid())
        throw ArchiveAccessError(Errors::kArchiveAccess);
    const QString file = download.filePath(QStringLiteral("messaggio.eml"));
    mailbox.fetch(message.uid, file);

    MailRegistration::WaitingFolder waiting(programFolder);
    if (!waiting.isValid())
        throw ArchiveAccessError(Errors::kArchiveAccess);
    MailRegistration::Prepared prepared;
    QString key;
    try {
        prepared = MailRegistration::prepare(waiting.path(), file, today);
        key = MessageKeys::of(prepared.message, file);
    } catch (const MailRefusal& refusal) {
        return {Result::Refused, {}, refusal.message};
    }
    RegisterCard& card = prepared.card;
    if (const QString lost = Ansi::unstorable(card.values().join(u'\n')); !lost.isEmpty())
        return {Result::Refused, {},
                QStringLiteral("il messaggio contiene caratteri che il registro non può conservare: %1")
                    .arg(Ansi::named(lost))};

    RegisterBook book(programFolder, year, author, RegisterBook::NewFile::KeepOnlyWithACard);
    if (const std::optional<int> place = book.placeOfMessage(key))
        return {Result::AlreadyRegistered, numberOf(book, *place), {}};
    if (dryRun)
        return {Result::Registered, {}, {}};
    // The number and the date are the register book's, taken under its lock.
    card.setValue(RegisterCard::DataReg, QString());
    try {
        book.registerCard(card, MailRegistration::waitingFiles(prepared), key);
    } catch (const RegisterRefusal& refusal) {
        if (const std::optional<int> place = book.placeOfMessage(key))
            return {Result::AlreadyRegistered, numberOf(book, *place), refusal.message};
        return {Result::Refused, {}, refusal.message};
    }
    return {Result::Registered, card.value(RegisterCard::Numero), {}};
}

} // namespace MailboxRegistration
