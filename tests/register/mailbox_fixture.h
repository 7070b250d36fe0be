#pragma once

#include "register/mailbox_settings.h"
#include "support/dovecot_server.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>

// The shapes of mail an office finds in its mailbox, as the tests deliver them.
namespace MailboxFixture {

// A fixture with every line ending in CRLF: IMAP carries lines so, and a server hands a bare LF out as CRLF.
inline QByteArray fixture(const char* name)
{
    QFile f(QStringLiteral(PLICARIO_SOURCE_DIR "/tests/register/fixtures/mail/") + QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = f.readAll();
    bytes.replace("\r\n", "\n");
    bytes.replace("\n", "\r\n");
    return bytes;
}

inline QByteArray plain(const QByteArray& subject, const QByteArray& id, const QByteArray& from)
{
    return "From: " + from + "\r\nTo: protocollo@comune.example.it\r\nSubject: " + subject +
           "\r\nDate: Tue, 4 Feb 2025 09:15:00 +0100\r\nMessage-ID: <" + id +
           ">\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\n\r\nBuongiorno,\r\nin allegato.\r\n";
}

// A message with a PDF attachment of `size` bytes (base64), for byte-exact fetches of a large file.
inline QByteArray withLargeAttachment(qsizetype size)
{
    QByteArray pdf(size, 'x');
    for (qsizetype i = 0; i < size; ++i)
        pdf[i] = char((i * 131 + 7) % 256);
    QByteArray body = pdf.toBase64();
    QByteArray wrapped;
    for (qsizetype i = 0; i < body.size(); i += 76)
        wrapped += body.mid(i, 76) + "\r\n";
    return "From: Studio Bianchi <studio@bianchi.example.it>\r\nSubject: Planimetrie\r\n"
           "Date: Wed, 5 Feb 2025 11:00:00 +0100\r\nMessage-ID: <grande@bianchi.example.it>\r\nMIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"zz\"\r\n\r\n--zz\r\nContent-Type: text/plain\r\n\r\nAllegato.\r\n"
           "--zz\r\nContent-Type: application/pdf; name=\"tavole.pdf\"\r\nContent-Transfer-Encoding: base64\r\n"
           "Content-Disposition: attachment; filename=\"tavole.pdf\"\r\n\r\n" +
           wrapped + "--zz--\r\n";
}

inline MailboxAccount account(const DovecotServer& server, int port = 0)
{
    MailboxAccount a;
    a.server = QStringLiteral("127.0.0.1");
    a.port = port ? port : server.port();
    a.user = DovecotServer::kUser;
    a.caFile = server.certificate();
    return a;
}

// A TCP relay to `target` that cuts the connection after passing `limit` bytes from the server: a connection that
// drops in the middle of a message. Stopped by its process id when this goes.
class CuttingRelay
{
public:
    CuttingRelay(int target, qint64 limit)
    {
        static const char* script = R"(
import socket, sys, threading
target, limit = int(sys.argv[1]), int(sys.argv[2])
lst = socket.socket()
lst.bind(('127.0.0.1', 0))
lst.listen()
print(lst.getsockname()[1], flush=True)
def pipe(a, b, cut):
    n = 0
    try:
        while True:
            d = a.recv(65536)
            if not d:
                break
            if cut and n + len(d) > limit:
                b.sendall(d[:limit - n])
                break
            n += len(d)
            b.sendall(d)
    except OSError:
        pass
    for s in (a, b):
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
while True:
    c, _ = lst.accept()
    s = socket.create_connection(('127.0.0.1', target))
    threading.Thread(target=pipe, args=(c, s, False), daemon=True).start()
    threading.Thread(target=pipe, args=(s, c, True), daemon=True).start()
)";
        m_process.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(script),
                                                    QString::number(target), QString::number(limit)});
        if (m_process.waitForStarted(10000) && m_process.waitForReadyRead(10000))
            m_port = m_process.readLine().trimmed().toInt();
    }
    ~CuttingRelay()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    int port() const { return m_port; }

private:
    QProcess m_process;
    int m_port = 0;
};

} // namespace MailboxFixture
