#include "register/mailbox.h"
#include "register/mailbox_registration.h"
#include "register/mailbox_settings.h"
#include "register/register_book.h"
#include "register/mailbox_fixture.h"
#include "support/test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace MailboxFixture;

class TestMailbox : public QObject
{
    Q_OBJECT

private:
    DovecotServer m_server;
    QByteArray m_large;
    QMap<QString, QByteArray> m_sent; // by subject as the list shows it

    JournalAuthor author() const { return {QStringLiteral("prova"), JournalAuthor::kBatchTool, {}}; }

    QList<MailboxMessage> listAll()
    {
        Mailbox box(account(m_server), DovecotServer::kPassword);
        return box.list();
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!DovecotServer::available())
            QFAIL("Dovecot is missing: install dovecot-imapd");
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        m_large = withLargeAttachment(1000000);
        // Arrival order: the oldest first.
        const QList<QPair<QString, QByteArray>> mail = {
            {QStringLiteral("Richiesta di accesso agli atti"),
             plain("Richiesta di accesso agli atti", "a1@example.org", "Mario Rossi <mario.rossi@example.org>")},
            {QStringLiteral("Comunicazione orari uffici – Città"), fixture("attachments.eml")},
            {QStringLiteral("ACCETTAZIONE: Determina n. 12"), fixture("pec_acceptance.eml")},
            {QStringLiteral("POSTA CERTIFICATA: Determina n. 12"), fixture("pec_delivery.eml")},
            {QStringLiteral("Senza mittente"), fixture("no_sender.eml")},
            {QStringLiteral("Planimetrie"), m_large},
        };
        qint64 second = 0;
        for (const auto& [subject, bytes] : mail) {
            QVERIFY2(!bytes.isEmpty(), qPrintable(subject));
            m_server.deliver(bytes, second += 60);
            m_sent.insert(subject, bytes);
        }
    }

    void settings_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("certificate");
        QTest::newRow("no section") << QByteArray("[Numerazione Protocollo]\r\nInizio=1\r\n") << "" << 993 << "" << "INBOX"
                                    << "";
        QTest::newRow("empty port and folder")
            << QByteArray("[Casella Posta]\r\nServer= posta.comune.example.it \r\nPorta=\r\nUtente=protocollo\r\n"
                          "Cartella=\r\n")
            << "posta.comune.example.it" << 993 << "protocollo" << "INBOX" << "";
        QTest::newRow("all set, names in any case")
            << QByteArray("[casella posta]\r\nSERVER=imap.pec.example.it\r\nporta=1993\r\nUtente=uff@pec.example.it\r\n"
                          "Cartella=Posta/Arrivo\r\nCertificato=/etc/ufficio/ca.pem\r\n")
            << "imap.pec.example.it" << 1993 << "uff@pec.example.it" << "Posta/Arrivo" << "/etc/ufficio/ca.pem";
        QTest::newRow("port not a number") << QByteArray("[Casella Posta]\r\nPorta=imaps\r\n") << "" << 993 << ""
                                           << "INBOX" << "";
        QTest::newRow("port out of range") << QByteArray("[Casella Posta]\r\nPorta=70000\r\n") << "" << 993 << ""
                                           << "INBOX" << "";
    }
    void settings()
    {
        QFETCH(QByteArray, ini);
        QTemporaryDir dir;
        QVERIFY(writeFileBytes(dir.filePath(QStringLiteral("Tessaro.ini")), ini));
        const MailboxAccount a = MailboxSettings(dir.path()).read();
        QTEST(a.server, "server");
        QTEST(a.port, "port");
        QTEST(a.user, "user");
        QTEST(a.folder, "folder");
        QTEST(a.caFile, "certificate");
    }

    // A write keeps the register's other keys and reads back as written.
    void settingsWriteKeepsTheRest()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("Tessaro.ini"));
        QVERIFY(writeFileBytes(ini, "[Numerazione Protocollo]\r\nInizio=40\r\n"));
        MailboxAccount a;
        a.server = QStringLiteral("posta.example.it");
        a.port = 143;
        a.user = QStringLiteral("protocollo");
        a.folder = QStringLiteral("Protocollo");
        MailboxSettings(dir.path()).write(a);
        const MailboxAccount back = MailboxSettings(dir.path()).read();
        QCOMPARE(back.server, a.server);
        QCOMPARE(back.port, 143);
        QCOMPARE(back.folder, a.folder);
        QVERIFY(readFileBytes(ini).contains("Inizio=40"));
        a.port = 0;
        QVERIFY_THROWS_EXCEPTION(SettingsError, MailboxSettings(dir.path()).write(a));
    }

    void listShowsEveryShapeNewestFirst()
    {
        const QList<MailboxMessage> list = listAll();
        QStringList subjects;
        for (const MailboxMessage& m : list)
            subjects << m.subject;
        QCOMPARE(subjects, (QStringList{QStringLiteral("Planimetrie"), QStringLiteral("Senza mittente"),
                                        QStringLiteral("POSTA CERTIFICATA: Determina n. 12"),
                                        QStringLiteral("ACCETTAZIONE: Determina n. 12"),
                                        QStringLiteral("Comunicazione orari uffici – Città"),
                                        QStringLiteral("Richiesta di accesso agli atti")}));
        const MailboxMessage& plainOne = list.last();
        QCOMPARE(plainOne.senderName, QStringLiteral("Mario Rossi"));
        QCOMPARE(plainOne.senderAddress, QStringLiteral("mario.rossi@example.org"));
        QCOMPARE(plainOne.date, QDateTime(QDate(2025, 2, 4), QTime(8, 15), Qt::UTC));
        QCOMPARE(plainOne.key, QStringLiteral("id:a1@example.org"));
        QCOMPARE(plainOne.size, qint64(m_sent.value(plainOne.subject).size()));
        QVERIFY(!plainOne.hasAttachments);
        QCOMPARE(plainOne.kind, MailboxMessage::Kind::Ordinary);
        QVERIFY(list[4].hasAttachments);
        QCOMPARE(list[3].kind, MailboxMessage::Kind::Receipt);
        QCOMPARE(list[2].kind, MailboxMessage::Kind::CertifiedEnvelope);
        QVERIFY(list[0].hasAttachments);
    }

    // The fetched file is the message as the server keeps it, byte for byte.
    void fetchIsByteExact()
    {
        Mailbox box(account(m_server), DovecotServer::kPassword);
        const QList<MailboxMessage> list = box.list();
        QTemporaryDir dir;
        for (const MailboxMessage& m : list) {
            const QString file = dir.filePath(QString::number(m.uid));
            box.fetch(m.uid, file);
            QCOMPARE(readFileBytes(file), m_sent.value(m.subject));
        }
    }

    void failuresAreTold_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("told");
        QTest::newRow("wrong password") << "password" << "non ha accettato il nome utente \"ufficio\" o la password";
        QTest::newRow("unreachable") << "port" << "Impossibile collegarsi al server di posta 127.0.0.1:";
        QTest::newRow("certificate not trusted") << "ca" << "non è riconosciuto come valido";
        QTest::newRow("certificate file missing") << "cafile" << "non esiste";
        QTest::newRow("no such folder") << "folder" << "La cartella \"Archivio\" non esiste";
        QTest::newRow("not configured") << "server" << "La casella di posta non è configurata";
    }
    void failuresAreTold()
    {
        QFETCH(QString, what);
        QFETCH(QString, told);
        MailboxAccount a = account(m_server);
        QString password = DovecotServer::kPassword;
        if (what == u"password")
            password = QStringLiteral("sbagliata");
        else if (what == u"port")
            a.port = DovecotServer::freePort();
        else if (what == u"ca")
            a.caFile.clear(); // the system's authorities do not know the test's certificate
        else if (what == u"cafile")
            a.caFile = QStringLiteral("/nessuna/ca.pem");
        else if (what == u"folder")
            a.folder = QStringLiteral("Archivio");
        else if (what == u"server")
            a.server.clear();
        try {
            Mailbox(a, password).list();
            QFAIL("the mailbox was read");
        } catch (const MailboxError& error) {
            QVERIFY2(error.message().contains(told), qPrintable(error.message()));
        }
    }

    // A connection that drops in the middle of a message leaves no file behind.
    void droppedConnectionLeavesNoFile()
    {
        const CuttingRelay relay(m_server.port(), 200000);
        QVERIFY(relay.port() > 0);
        Mailbox box(account(m_server, relay.port()), DovecotServer::kPassword);
        const QList<MailboxMessage> list = box.list();
        QCOMPARE(list.first().subject, QStringLiteral("Planimetrie"));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("m.eml"));
        try {
            box.fetch(list.first().uid, file);
            QFAIL("a cut message was fetched");
        } catch (const MailboxError& error) {
            QVERIFY2(error.message().contains(QStringLiteral("si è interrotta")), qPrintable(error.message()));
        }
        QVERIFY(!QFileInfo::exists(file));
    }

    // Each message its own card; receipts never; a message registered once is found again, naming its card.
    void registersEachMessageOnce()
    {
        QTemporaryDir program;
        const QString year = thisYear();
        Mailbox box(account(m_server), DovecotServer::kPassword);
        QList<MailboxMessage> list = box.list();
        std::reverse(list.begin(), list.end());
        using Result = MailboxRegistration::Outcome::Result;
        QMap<QString, MailboxRegistration::Outcome> first;
        for (const MailboxMessage& m : list)
            first.insert(m.subject, MailboxRegistration::registerMessage(box, m, program.path(), year, author(),
                                                                          QDate::currentDate()));
        QCOMPARE(first.value(QStringLiteral("Richiesta di accesso agli atti")).number, QStringLiteral("1"));
        QCOMPARE(first.value(QStringLiteral("Comunicazione orari uffici – Città")).number, QStringLiteral("2"));
        QCOMPARE(first.value(QStringLiteral("ACCETTAZIONE: Determina n. 12")).result, Result::Receipt);
        QCOMPARE(first.value(QStringLiteral("POSTA CERTIFICATA: Determina n. 12")).number, QStringLiteral("3"));
        QCOMPARE(first.value(QStringLiteral("Senza mittente")).result, Result::Refused);
        QCOMPARE(first.value(QStringLiteral("Planimetrie")).number, QStringLiteral("4"));
        {
            RegisterBook book(program.path(), year, author());
            QCOMPARE(book.count(), 4);
            // The kept copy is the message as it came.
            const QString copy = book.card(4).value(RegisterCard::Copia);
            QCOMPARE(readFileBytes(QDir(program.path()).filePath(QStringLiteral("Documenti_Allegati/") + copy)),
                     m_large);
        }

        const QHash<qint64, QString> known = MailboxRegistration::registeredAmong(list, program.path(), year, author());
        for (const MailboxMessage& m : list) {
            const MailboxRegistration::Outcome again =
                MailboxRegistration::registerMessage(box, m, program.path(), year, author(), QDate::currentDate());
            const MailboxRegistration::Outcome& before = first.value(m.subject);
            if (before.result == Result::Registered) {
                QCOMPARE(again.result, Result::AlreadyRegistered);
                QCOMPARE(again.number, before.number);
                if (!m.key.isEmpty())
                    QCOMPARE(known.value(m.uid), before.number);
            } else {
                QCOMPARE(again.result, before.result);
            }
        }
        QCOMPARE(RegisterBook(program.path(), year, author()).count(), 4);
    }
};

QTEST_GUILESS_MAIN(TestMailbox)
#include "test_mailbox.moc"
