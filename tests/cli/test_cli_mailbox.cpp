#include "register/mailbox_fixture.h"
#include "register/mailbox_settings.h"
#include "support/test_support.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace MailboxFixture;

class TestCliMailbox : public QObject
{
    Q_OBJECT

private:
    DovecotServer m_server;

    // A program folder whose Tessaro.ini names the test's server.
    void configure(const QString& folder, int port = 0)
    {
        MailboxSettings(folder).write(account(m_server, port));
    }

    static QList<QJsonObject> lines(const QByteArray& out)
    {
        QList<QJsonObject> result;
        for (const QByteArray& line : out.split('\n'))
            if (!line.isEmpty())
                result << QJsonDocument::fromJson(line).object();
        return result;
    }

    static QStringList outcomes(const QList<QJsonObject>& lines)
    {
        QStringList out;
        for (const QJsonObject& o : lines)
            out << o.value(QStringLiteral("oggetto")).toString() + QStringLiteral(" = ") +
                       o.value(QStringLiteral("esito")).toString() + QStringLiteral(" ") +
                       (o.value(QStringLiteral("numero")).isNull() ? QStringLiteral("null")
                                                                   : o.value(QStringLiteral("numero")).toString());
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!DovecotServer::available())
            QFAIL("Dovecot is missing: install dovecot-imapd");
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        m_server.deliver(plain("Richiesta di accesso agli atti", "a1@example.org", "Mario Rossi <mario@example.org>"), 60);
        m_server.deliver(fixture("pec_acceptance.eml"), 120);
        m_server.deliver(fixture("pec_delivery.eml"), 180);
        m_server.deliver(fixture("no_sender.eml"), 240);
        m_server.deliver(withLargeAttachment(300000), 300);
    }

    // In order of arrival, each message its line; a second run finds every one registered, naming its card.
    void registersTheMailboxOnce()
    {
        QTemporaryDir folder;
        configure(folder.path());
        const QString year = thisYear();
        const CliResult first = runCli(folder.path(), {QStringLiteral("register-mailbox"), year,
                                                       QStringLiteral("--password-stdin")},
                                       DovecotServer::kPassword.toUtf8() + '\n');
        QVERIFY2(first.exitCode == 0, first.err.constData());
        const QList<QJsonObject> firstLines = lines(first.out);
        QCOMPARE(outcomes(firstLines),
                 (QStringList{QStringLiteral("Richiesta di accesso agli atti = protocollato 1"),
                              QStringLiteral("ACCETTAZIONE: Determina n. 12 = ricevuta null"),
                              QStringLiteral("POSTA CERTIFICATA: Determina n. 12 = protocollato 2"),
                              QStringLiteral("Senza mittente = rifiutato null"),
                              QStringLiteral("Planimetrie = protocollato 3")}));
        QVERIFY(!firstLines[3].value(QStringLiteral("motivo")).toString().isEmpty());

        const CliResult again = runCli(folder.path(), {QStringLiteral("register-mailbox"), year,
                                                       QStringLiteral("--password-stdin")},
                                       DovecotServer::kPassword.toUtf8());
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(outcomes(lines(again.out)),
                 (QStringList{QStringLiteral("Richiesta di accesso agli atti = già protocollato 1"),
                              QStringLiteral("ACCETTAZIONE: Determina n. 12 = ricevuta null"),
                              QStringLiteral("POSTA CERTIFICATA: Determina n. 12 = già protocollato 2"),
                              QStringLiteral("Senza mittente = rifiutato null"),
                              QStringLiteral("Planimetrie = già protocollato 3")}));
    }

    // A dry run and a limited run: the first registers nothing, the second only as many messages as it reads.
    void dryRunAndLimit()
    {
        QTemporaryDir folder;
        configure(folder.path());
        const QString year = thisYear();
        const QMap<QString, QByteArray> before = snapshot(folder.path());
        const CliResult dry = runCli(folder.path(), {QStringLiteral("register-mailbox"), year,
                                                     QStringLiteral("--dry-run"), QStringLiteral("--password-stdin")},
                                     DovecotServer::kPassword.toUtf8());
        QCOMPARE(dry.exitCode, 0);
        QCOMPARE(lines(dry.out).size(), 5);
        QCOMPARE(snapshot(folder.path()), before);

        const CliResult limited = runCli(folder.path(), {QStringLiteral("register-mailbox"), year, QStringLiteral("--limit"),
                                                         QStringLiteral("1"), QStringLiteral("--password-stdin")},
                                         DovecotServer::kPassword.toUtf8());
        QCOMPARE(limited.exitCode, 0);
        QCOMPARE(outcomes(lines(limited.out)),
                 (QStringList{QStringLiteral("Richiesta di accesso agli atti = protocollato 1"),
                              QStringLiteral("ACCETTAZIONE: Determina n. 12 = ricevuta null")}));
    }

    // A mailbox that cannot be read exits 1 with the reason, and leaves the folder as it was: no year file.
    void unreadableMailbox_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("unreachable");
        QTest::addColumn<QString>("told");
        QTest::newRow("wrong password") << "sbagliata" << false << "non ha accettato il nome utente";
        QTest::newRow("unreachable") << QString(DovecotServer::kPassword) << true << "Impossibile collegarsi";
    }
    void unreadableMailbox()
    {
        QFETCH(QString, password);
        QFETCH(bool, unreachable);
        QFETCH(QString, told);
        QTemporaryDir folder;
        configure(folder.path(), unreachable ? DovecotServer::freePort() : 0);
        const QMap<QString, QByteArray> before = snapshot(folder.path());
        const CliResult r = runCli(folder.path(), {QStringLiteral("register-mailbox"), thisYear(),
                                                   QStringLiteral("--password-stdin")},
                                   password.toUtf8());
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(QString::fromUtf8(r.err).contains(told), r.err.constData());
        QVERIFY(QString::fromUtf8(r.err).contains(QStringLiteral("Nessun messaggio protocollato")));
        QCOMPARE(snapshot(folder.path()), before);
    }

    // A connection that drops in the middle of a message: what was registered before stays, that message is not.
    void droppedConnection()
    {
        const CuttingRelay relay(m_server.port(), 150000);
        QTemporaryDir folder;
        configure(folder.path(), relay.port());
        const QString year = thisYear();
        const CliResult r = runCli(folder.path(), {QStringLiteral("register-mailbox"), year,
                                                   QStringLiteral("--password-stdin")},
                                   DovecotServer::kPassword.toUtf8());
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(QString::fromUtf8(r.err).contains(QStringLiteral("si è interrotta")), r.err.constData());
        QVERIFY(QString::fromUtf8(r.err).contains(QStringLiteral("Planimetrie")));
        QCOMPARE(outcomes(lines(r.out)).size(), 4);
        const CliResult dump = runCli(folder.path(), {QStringLiteral("dump"), QStringLiteral("register"), year});
        QCOMPARE(lines(dump.out).size(), 2);
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no password option") << QStringList{QStringLiteral("register-mailbox"), QStringLiteral("2025")};
        QTest::newRow("bad year") << QStringList{QStringLiteral("register-mailbox"), QStringLiteral("25"),
                                                 QStringLiteral("--password-stdin")};
        QTest::newRow("bad limit") << QStringList{QStringLiteral("register-mailbox"), QStringLiteral("2025"),
                                                  QStringLiteral("--limit"), QStringLiteral("0"),
                                                  QStringLiteral("--password-stdin")};
    }
    void usage()
    {
        QFETCH(QStringList, args);
        QTemporaryDir folder;
        const CliResult r = runCli(folder.path(), args, "x\n");
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCliMailbox)
#include "test_cli_mailbox.moc"
