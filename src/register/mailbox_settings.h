#pragma once

#include <QString>

// Where the office's mailbox is: section [Casella Posta] of Tessaro.ini. The password is never stored here.
struct MailboxAccount
{
    QString server;
    int port = 993;
    QString user;
    QString folder = QStringLiteral("INBOX");
    QString caFile; // a CA certificate file for a server under the office's own authority; empty: the system's

    bool isComplete() const { return !server.isEmpty() && !user.isEmpty(); }
};

// The mailbox keys of Tessaro.ini, read and written one at a time, never cached.
class MailboxSettings
{
public:
    static inline const QString kDefaultFolder = QStringLiteral("INBOX");
    static constexpr int kDefaultPort = 993;

    explicit MailboxSettings(const QString& programFolder);

    // An empty or unreadable Porta reads as 993, an empty Cartella as INBOX.
    MailboxAccount read() const;
    // Throws SettingsError; a port outside 1..65535 too.
    void write(const MailboxAccount& account) const;

    const QString& path() const { return m_path; }

private:
    QString m_path;
};
