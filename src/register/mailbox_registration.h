#pragma once

#include "register/mailbox.h"
#include "register/register_journal.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

// Registers the messages of the office's mailbox, each as its own card and each all or nothing, with the same reader
// as a message file. The batch tool and the window "Posta da protocollare" both come here.
namespace MailboxRegistration {

struct Outcome
{
    enum class Result
    {
        Registered,        // a new card (in a dry run: it would be)
        Receipt,           // a certified-mail receipt: never registered
        AlreadyRegistered, // the register already holds it; `number` names its card
        Refused            // `reason` says why; nothing kept
    };
    Result result = Result::Refused;
    QString number; // the card's protocol number; empty in a dry run or when refused
    QString reason;
};

// The protocol numbers of the listed messages whose key the register of `year` (or last year's) already records, by
// uid. Opening the register creates no year file. Throws ArchiveAccessError, RegisterRefusal.
QHash<qint64, QString> registeredAmong(const QList<MailboxMessage>& messages, const QString& programFolder,
                                       const QString& year, const JournalAuthor& author);

// Fetches `message` and registers it in `year`'s register. The register is opened (and locked) only for the
// registration itself, never while the message travels. Throws MailboxError when the message could not be fetched
// (nothing registered), ArchiveAccessError when the register could not be opened.
Outcome registerMessage(Mailbox& mailbox, const MailboxMessage& message, const QString& programFolder,
                        const QString& year, const JournalAuthor& author, const QDate& today, bool dryRun = false);

} // namespace MailboxRegistration
