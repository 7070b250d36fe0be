#pragma once

#include "common/errors.h"
#include "register/mailbox_settings.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The mailbox could not be read: the server unreachable, the password refused, the certificate not trusted, the
// connection dropped. The message is Italian and names what to check.
class MailboxError : public PlicarioError
{
public:
    using PlicarioError::PlicarioError;
};

// One message of the mailbox's folder as its headers describe it, before it is fetched.
struct MailboxMessage
{
    enum class Kind
    {
        Ordinary,
        CertifiedEnvelope, // a certified-mail envelope carrying a message ("X-Trasporto")
        Receipt            // a certified-mail receipt ("X-Ricevuta"): never registered
    };

    qint64 uid = 0;
    QString senderName;
    QString senderAddress;
    QString subject;
    QDateTime date;    // the message's own Date; invalid when it has none or an unreadable one
    QDateTime arrival; // when the server received it
    qint64 size = 0;
    bool hasAttachments = false; // a hint from the top-level type: multipart/mixed, a signed or an application part
    Kind kind = Kind::Ordinary;
    // The register's key for it as far as the headers tell (see MessageKeys): "pec:" and the envelope's id, or "id:"
    // and its Message-ID; empty when it has none. The key of the fetched file is the one the register checks.
    QString key;
};

// The office's mailbox over IMAP with TLS (libcurl), one connection per call. The server's certificate is always
// verified, against the account's CA file or the system's authorities.
class Mailbox
{
public:
    Mailbox(const MailboxAccount& account, const QString& password);

    // The messages of the account's folder, newest arrival first. Throws MailboxError.
    QList<MailboxMessage> list();
    // Writes the whole message `uid` of the folder listed last (or the account's folder) to `filePath`, byte for
    // byte (the server marks it read). Throws MailboxError; then no file is left at `filePath`.
    void fetch(qint64 uid, const QString& filePath);

private:
    QString folderUrl() const;

    MailboxAccount m_account;
    QString m_password;
    qint64 m_uidValidity = 0;
};
