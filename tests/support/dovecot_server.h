#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

// A Dovecot IMAP server over TLS on 127.0.0.1, on a free port, with a certificate made here and one user whose
// mailbox is a Maildir in a temporary folder. Started by the test and stopped by its process id when this goes.
// Header only, so the benchmarks can use it too.
class DovecotServer
{
public:
    static inline const QString kUser = QStringLiteral("ufficio");
    static inline const QString kPassword = QStringLiteral("Segreta-2024");

    DovecotServer() { m_dir.setAutoRemove(true); }
    ~DovecotServer() { stop(); }
    DovecotServer(const DovecotServer&) = delete;
    DovecotServer& operator=(const DovecotServer&) = delete;

    static bool available() { return QFile::exists(QStringLiteral("/usr/sbin/dovecot")); }

    // A port nothing listens on at this moment.
    static int freePort()
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        int port = 0;
        if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &length) == 0)
            port = ntohs(a.sin_port);
        ::close(s);
        return port;
    }

    static bool accepts(int port)
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(quint16(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(s);
        return ok;
    }

    // Makes the certificate and the configuration and starts the server; false with error() telling why.
    bool start()
    {
        if (!m_dir.isValid())
            return fail(QStringLiteral("no temporary folder"));
        const QString d = m_dir.path();
        // Dovecot's own users (dovenull, dovecot) must reach the sockets and the mail under this folder.
        QFile::setPermissions(d, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                     QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"), path("key.pem"),
                       QStringLiteral("-out"), certificate(), QStringLiteral("-days"), QStringLiteral("2"),
                       QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost")});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            return fail(QStringLiteral("openssl: ") + QString::fromLocal8Bit(openssl.readAllStandardError()));

        // As root the mail belongs to nobody (Dovecot never serves mail as root); otherwise to this user, who also
        // runs Dovecot's own processes.
        const bool root = ::geteuid() == 0;
        const passwd* mailUser = root ? ::getpwnam("nobody") : ::getpwuid(::geteuid());
        if (!mailUser)
            return fail(QStringLiteral("no user for the mail"));
        m_uid = mailUser->pw_uid;
        m_gid = mailUser->pw_gid;
        QDir(d).mkpath(QStringLiteral("mail/%1/new").arg(kUser));
        QDir(d).mkpath(QStringLiteral("mail/%1/cur").arg(kUser));
        QDir(d).mkpath(QStringLiteral("mail/%1/tmp").arg(kUser));
        write("users", QStringLiteral("%1:{PLAIN}%2:%3:%4::%5\n")
                           .arg(kUser, kPassword)
                           .arg(m_uid)
                           .arg(m_gid)
                           .arg(path("mail/") + kUser)
                           .toUtf8());
        m_port = freePort();
        QString config = QStringLiteral(
            "protocols = imap\n"
            "listen = 127.0.0.1\n"
            "base_dir = %1/run\n"
            "state_dir = %1/state\n"
            "instance_name = plicario-test-%2\n"
            "log_path = %1/dovecot.log\n"
            "ssl = required\n"
            "ssl_cert = <%1/cert.pem\n"
            "ssl_key = <%1/key.pem\n"
            "mail_location = maildir:%1/mail/%u\n"
            "first_valid_uid = 1\n"
            "auth_failure_delay = 0\n"
            "passdb {\n  driver = passwd-file\n  args = scheme=PLAIN %1/users\n}\n"
            "userdb {\n  driver = passwd-file\n  args = %1/users\n}\n"
            "service imap-login {\n  inet_listener imap {\n    port = 0\n  }\n"
            "  inet_listener imaps {\n    port = %3\n    ssl = yes\n  }\n}\n")
                             .arg(d)
                             .arg(m_port)
                             .arg(m_port);
        if (QFile::exists(QStringLiteral("/usr/share/dovecot/dh.pem")))
            config += QStringLiteral("ssl_dh = </usr/share/dovecot/dh.pem\n");
        if (!root) {
            const QString me = QString::fromLocal8Bit(mailUser->pw_name);
            config += QStringLiteral("default_internal_user = %1\ndefault_login_user = %1\n").arg(me);
        }
        write("dovecot.conf", config.toUtf8());
        chownMail();
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("/usr/sbin/dovecot"), {QStringLiteral("-F"), QStringLiteral("-c"), path("dovecot.conf")});
        if (!m_process.waitForStarted(10000))
            return fail(QStringLiteral("dovecot did not start: ") + m_process.errorString());
        QDeadlineTimer deadline(20000);
        while (!accepts(m_port)) {
            if (m_process.state() != QProcess::Running || deadline.hasExpired())
                return fail(QStringLiteral("dovecot is not listening: ") + QString::fromLocal8Bit(m_process.readAll()) +
                            log());
            QThread::msleep(20);
        }
        return true;
    }

    // Puts a message file into the mailbox; `seconds` orders the arrival times (the files' modification times).
    void deliver(const QByteArray& bytes, qint64 seconds)
    {
        const QString name = QStringLiteral("%1.M%2P%3.plicario:2,").arg(1700000000 + seconds).arg(++m_delivered).arg(::getpid());
        const QString file = path(QStringLiteral("mail/%1/cur/%2").arg(kUser, name));
        write(QStringLiteral("mail/%1/cur/%2").arg(kUser, name).toUtf8(), bytes);
        QFile f(file);
        if (f.open(QIODevice::ReadWrite))
            f.setFileTime(QDateTime::fromSecsSinceEpoch(1700000000 + seconds), QFileDevice::FileModificationTime);
        // Readable by all as written; the folders, which Dovecot writes, were handed to the mail user at start.
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate(); // SIGTERM to the master's own process id; it ends its children
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    int port() const { return m_port; }
    QString certificate() const { return path("cert.pem"); }
    QString folder() const { return m_dir.path(); }
    QString error() const { return m_error; }
    QString log() const
    {
        QFile f(path("dovecot.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }

private:
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    void write(const QByteArray& name, const QByteArray& bytes)
    {
        QFile f(m_dir.filePath(QString::fromUtf8(name)));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    void write(const char* name, const QByteArray& bytes) { write(QByteArray(name), bytes); }
    void chownMail()
    {
        if (::geteuid() != 0)
            return;
        QProcess chown;
        chown.start(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("%1:%2").arg(m_uid).arg(m_gid),
                                              path("mail")});
        chown.waitForFinished(60000);
    }
    bool fail(const QString& why)
    {
        m_error = why;
        return false;
    }

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_error;
    int m_port = 0;
    uint m_uid = 0;
    uint m_gid = 0;
    int m_delivered = 0;
};
