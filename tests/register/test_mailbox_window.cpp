// "Posta da protocollare" and the mailbox settings against a Dovecot the test starts.
#include "register/mailbox_fixture.h"
#include "register/mailbox_settings.h"
#include "register/mailbox_settings_window.h"
#include "register/mailbox_window.h"
#include "register/register_book.h"
#include "register/register_window.h"
#include "support/modal.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using namespace MailboxFixture;

namespace {

// Answers every password prompt that shows with `password` (cancels it when empty), counting them.
class PasswordAnswerer
{
public:
    explicit PasswordAnswerer(const QString& password)
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this, password] {
            auto* prompt = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!prompt || prompt->objectName() != QLatin1String("frmPasswordCasella") || !prompt->isVisible())
                return;
            ++prompts;
            if (password.isEmpty()) {
                prompt->reject();
                return;
            }
            prompt->setTextValue(password);
            prompt->accept();
        });
        m_poll.start();
    }
    int prompts = 0;

private:
    QTimer m_poll;
};

QStringList column(const QTreeWidget* list, int column)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(column);
    return texts;
}

QTreeWidgetItem* row(const QTreeWidget* list, const QString& subject)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(1).endsWith(subject))
            return list->topLevelItem(i);
    return nullptr;
}

} // namespace

class TestMailboxWindow : public QObject
{
    Q_OBJECT

private:
    DovecotServer m_server;
    QString m_year;

    JournalAuthor author() const { return {QStringLiteral("prova"), JournalAuthor::kBatchTool, {}}; }

    // A program folder whose [Casella Posta] names the test's server (through `port`, when given).
    std::unique_ptr<TestContext> office(int port = 0)
    {
        auto ctx = std::make_unique<TestContext>();
        ctx->clock.date = QDate::currentDate();
        MailboxSettings(ctx->dir.path()).write(account(m_server, port));
        return ctx;
    }

    std::unique_ptr<MailboxWindow> openWindow(TestContext& ctx, const QString& password, int* prompts = nullptr)
    {
        auto w = std::make_unique<MailboxWindow>(ctx.context, m_year, nullptr);
        PasswordAnswerer answerer(password);
        w->refresh();
        if (prompts)
            *prompts = answerer.prompts;
        return w;
    }

    static QTreeWidget* messages(const MailboxWindow& w)
    {
        return w.findChild<QTreeWidget*>(QStringLiteral("lstMessaggi"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!DovecotServer::available())
            QFAIL("Dovecot is missing: install dovecot-imapd");
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        m_year = thisYear();
        // Arrival order: the oldest first.
        const QList<QByteArray> mail = {
            plain("Richiesta di accesso agli atti", "a1@example.org", "Mario Rossi <mario.rossi@example.org>"),
            fixture("attachments.eml"),
            fixture("pec_acceptance.eml"),
            fixture("pec_delivery.eml"),
            fixture("no_sender.eml"),
            withLargeAttachment(1000000),
        };
        qint64 second = 0;
        for (const QByteArray& bytes : mail) {
            QVERIFY(!bytes.isEmpty());
            m_server.deliver(bytes, second += 60);
        }
    }

    void init() { MailboxWindow::forgetPassword(); }

    // Newest first, with sender, date and attachments; the receipt apart; the password asked once per session.
    void listShowsTheFolder()
    {
        auto ctx = office();
        int prompts = 0;
        auto w = openWindow(*ctx, DovecotServer::kPassword, &prompts);
        QCOMPARE(prompts, 1);
        QVERIFY2(ctx->messages.log().isEmpty(), qPrintable(ctx->messages.log().value(0).text));
        const QTreeWidget* list = messages(*w);
        QCOMPARE(column(list, 1), (QStringList{QStringLiteral("Planimetrie"), QStringLiteral("Senza mittente"),
                                               QStringLiteral("[PEC] POSTA CERTIFICATA: Determina n. 12"),
                                               QStringLiteral("Comunicazione orari uffici – Città"),
                                               QStringLiteral("Richiesta di accesso agli atti")}));
        QCOMPARE(column(w->findChild<QTreeWidget*>(QStringLiteral("lstRicevute")), 1),
                 QStringList{QStringLiteral("ACCETTAZIONE: Determina n. 12")});
        const QTreeWidgetItem* plainOne = list->topLevelItem(4);
        QCOMPARE(plainOne->text(0), QStringLiteral("Mario Rossi <mario.rossi@example.org>"));
        QCOMPARE(plainOne->text(2), QDateTime(QDate(2025, 2, 4), QTime(8, 15), Qt::UTC)
                                        .toLocalTime()
                                        .toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        QCOMPARE(plainOne->text(3), QString());
        QCOMPARE(list->topLevelItem(0)->text(3), QStringLiteral("sì"));
        QCOMPARE(column(list, 4), QStringList(5, QString()));

        // A second window in the same session reads the folder without asking again.
        auto again = openWindow(*ctx, DovecotServer::kPassword, &prompts);
        QCOMPARE(prompts, 0);
        QCOMPARE(messages(*again)->topLevelItemCount(), 5);
    }

    // Two selected messages make two cards, the older first, and one with no sender is refused and said so; a window
    // opened later shows the two with their numbers and lets them be selected no more.
    void registersTheSelectedOnes()
    {
        auto ctx = office();
        auto w = openWindow(*ctx, DovecotServer::kPassword);
        QTreeWidget* list = messages(*w);
        QTreeWidgetItem* older = row(list, QStringLiteral("Richiesta di accesso agli atti"));
        QTreeWidgetItem* newer = row(list, QStringLiteral("Comunicazione orari uffici – Città"));
        QTreeWidgetItem* refused = row(list, QStringLiteral("Senza mittente"));
        QVERIFY(older && newer && refused);
        refused->setSelected(true);
        newer->setSelected(true);
        older->setSelected(true);
        auto* btnProtocolla = w->findChild<QPushButton*>(QStringLiteral("btnProtocolla"));
        QVERIFY(btnProtocolla->isEnabled());
        btnProtocolla->click();

        QCOMPARE(ctx->messages.log().size(), 1);
        QCOMPARE(ctx->messages.log().first().kind, Messages::Kind::Information);
        const QStringList told = ctx->messages.log().first().text.split(u'\n');
        QCOMPARE(told.size(), 3);
        QCOMPARE(told[0], QStringLiteral("\"Richiesta di accesso agli atti\": protocollato con il numero 1."));
        QCOMPARE(told[1], QStringLiteral("\"Comunicazione orari uffici – Città\": protocollato con il numero 2."));
        QVERIFY2(told[2].startsWith(QStringLiteral("\"Senza mittente\": non protocollato: ")), qPrintable(told[2]));
        QCOMPARE(w->cardsMade(), 2);
        {
            RegisterBook book(ctx->dir.path(), m_year, author());
            QCOMPARE(book.count(), 2);
            QCOMPARE(book.card(1).value(RegisterCard::Oggetto), QStringLiteral("Richiesta di accesso agli atti"));
            QCOMPARE(book.card(2).value(RegisterCard::Oggetto), QStringLiteral("Comunicazione orari uffici – Città"));
        }
        QCOMPARE(row(list, QStringLiteral("Richiesta di accesso agli atti"))->text(4),
                 QStringLiteral("protocollato: n. 1"));
        QCOMPARE(row(list, QStringLiteral("Senza mittente"))->text(4), QStringLiteral("non protocollato"));

        auto later = openWindow(*ctx, DovecotServer::kPassword);
        QTreeWidget* laterList = messages(*later);
        QCOMPARE(column(laterList, 4),
                 (QStringList{QString(), QString(), QString(), QStringLiteral("protocollato: n. 2"),
                              QStringLiteral("protocollato: n. 1")}));
        laterList->selectAll();
        QCOMPARE(laterList->selectedItems().size(), 3);
        QVERIFY(!laterList->selectedItems().contains(row(laterList, QStringLiteral("Richiesta di accesso agli atti"))));
    }

    // The register window opens it by its key, named in the command's tooltip; the folder is read once it shows.
    void opensFromTheRegisterByItsKey()
    {
        auto ctx = office();
        RegisterWindow reg(ctx->context);
        reg.openYear(RegisterYear::filePath(ctx->dir.path(), m_year), QStringLiteral(" Protocollo"));
        reg.show();
        reg.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&reg));
        QCOMPARE(reg.findChild<QToolButton*>(QStringLiteral("cmdPosta"))->toolTip(),
                 QStringLiteral("Posta da protocollare (Ctrl+Shift+P)"));
        PasswordAnswerer answerer(DovecotServer::kPassword);
        // The password prompt opens over the window, so the window is watched rather than driven from inside.
        int listed = -1;
        QDeadlineTimer deadline(20000);
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, [&] {
            auto* w = reg.findChild<MailboxWindow*>();
            if (!w || !w->isVisible() || QApplication::activeModalWidget() != w)
                return;
            if (messages(*w)->topLevelItemCount() == 0 && !deadline.hasExpired())
                return;
            listed = messages(*w)->topLevelItemCount();
            poll.stop();
            w->close();
        });
        poll.start();
        QTest::keyClick(&reg, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY_WITH_TIMEOUT(listed >= 0, 30000);
        QCOMPARE(listed, 5);
        QTRY_VERIFY(!reg.findChild<MailboxWindow*>());
        QCOMPARE(answerer.prompts, 1);
    }

    void failuresAreTold_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("told");
        QTest::newRow("wrong password") << "password"
                                        << "non ha accettato il nome utente \"ufficio\" o la password";
        QTest::newRow("unreachable server") << "port"
                                            << "Impossibile collegarsi al server di posta 127.0.0.1:";
    }
    // Nothing listed and the message told; a refused password is asked again, and the right one lists the folder.
    void failuresAreTold()
    {
        QFETCH(QString, what);
        QFETCH(QString, told);
        auto ctx = office(what == u"port" ? DovecotServer::freePort() : 0);
        int prompts = 0;
        auto w =
            openWindow(*ctx, what == u"password" ? QStringLiteral("sbagliata") : DovecotServer::kPassword, &prompts);
        QCOMPARE(prompts, 1);
        QCOMPARE(ctx->messages.log().size(), 1);
        QCOMPARE(ctx->messages.log().first().kind, Messages::Kind::Error);
        QVERIFY2(ctx->messages.log().first().text.contains(told), qPrintable(ctx->messages.log().first().text));
        QCOMPARE(messages(*w)->topLevelItemCount(), 0);
        if (what == u"password") {
            PasswordAnswerer answerer(DovecotServer::kPassword);
            w->refresh();
            QCOMPARE(answerer.prompts, 1);
            QCOMPARE(messages(*w)->topLevelItemCount(), 5);
        }
    }

    // A connection that drops while a message travels registers nothing, and says so.
    void droppedConnectionRegistersNothing()
    {
        const CuttingRelay relay(m_server.port(), 200000);
        QVERIFY(relay.port() > 0);
        auto ctx = office(relay.port());
        auto w = openWindow(*ctx, DovecotServer::kPassword);
        QTreeWidgetItem* large = row(messages(*w), QStringLiteral("Planimetrie"));
        QVERIFY(large);
        large->setSelected(true);
        w->registerSelected();
        QCOMPARE(ctx->messages.log().size(), 1);
        QCOMPARE(ctx->messages.log().first().kind, Messages::Kind::Error);
        const QString told = ctx->messages.log().first().text;
        QVERIFY2(told.contains(QStringLiteral("si è interrotta")), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("Messaggi non protocollati: 1; restano nella casella.")),
                 qPrintable(told));
        QCOMPARE(w->cardsMade(), 0);
        QCOMPARE(RegisterBook(ctx->dir.path(), m_year, author()).count(), 0);
    }

    // From the mailbox window: the settings edited, written to Tessaro.ini, and the folder read with them.
    void settingsRoundTrip()
    {
        TestContext ctx;
        ctx.clock.date = QDate::currentDate();
        MailboxWindow w(ctx.context, m_year, nullptr);
        w.refresh();
        QCOMPARE(ctx.messages.log().size(), 1);
        QVERIFY(ctx.messages.log().first().text.contains(QStringLiteral("non è configurata")));
        ctx.messages.clear();

        ctx.fileChooser.answers.enqueue(m_server.certificate());
        PasswordAnswerer answerer(DovecotServer::kPassword);
        inModal<MailboxSettingsWindow>(
            [&] { w.editSettings(); },
            [&](MailboxSettingsWindow* s) {
                QCOMPARE(s->findChild<QLineEdit*>(QStringLiteral("txtPorta"))->text(), QStringLiteral("993"));
                QCOMPARE(s->findChild<QLineEdit*>(QStringLiteral("txtCartella"))->text(), QStringLiteral("INBOX"));
                s->findChild<QLineEdit*>(QStringLiteral("txtServer"))->setText(QStringLiteral(" 127.0.0.1 "));
                s->findChild<QLineEdit*>(QStringLiteral("txtPorta"))->setText(QString::number(m_server.port()));
                s->findChild<QLineEdit*>(QStringLiteral("txtUtente"))->setText(DovecotServer::kUser);
                s->findChild<QLineEdit*>(QStringLiteral("txtCartella"))->clear();
                s->findChild<QPushButton*>(QStringLiteral("btnSfoglia"))->click();
                QCOMPARE(s->findChild<QLineEdit*>(QStringLiteral("txtCertificato"))->text(), m_server.certificate());
                s->findChild<QPushButton*>(QStringLiteral("btnApplica"))->click();
            });
        const MailboxAccount written = MailboxSettings(ctx.dir.path()).read();
        QCOMPARE(written.server, QStringLiteral("127.0.0.1"));
        QCOMPARE(written.port, m_server.port());
        QCOMPARE(written.user, DovecotServer::kUser);
        QCOMPARE(written.folder, QStringLiteral("INBOX"));
        QCOMPARE(written.caFile, m_server.certificate());
        QCOMPARE(answerer.prompts, 1);
        QVERIFY2(ctx.messages.log().isEmpty(), qPrintable(ctx.messages.log().value(0).text));
        QCOMPARE(messages(w)->topLevelItemCount(), 5);

        // Shown again as written.
        MailboxSettingsWindow again(ctx.context, written, nullptr);
        QCOMPARE(again.chosen().server, written.server);
        QCOMPARE(again.chosen().port, written.port);
        QCOMPARE(again.chosen().caFile, written.caFile);
    }

    void settingsRefuseWhatCannotWork_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("certificate");
        QTest::addColumn<QString>("told");
        QTest::newRow("port 0") << "0"
                                << ""
                                << "La porta deve essere un numero da 1 a 65535.";
        QTest::newRow("port too high") << "70000"
                                       << ""
                                       << "La porta deve essere un numero da 1 a 65535.";
        QTest::newRow("certificate missing") << "993"
                                             << "/nessuna/ca.pem"
                                             << "Il file del certificato \"/nessuna/ca.pem\" non esiste.";
        QTest::newRow("empty port is 993") << ""
                                           << ""
                                           << "";
    }
    void settingsRefuseWhatCannotWork()
    {
        QFETCH(QString, port);
        QFETCH(QString, certificate);
        QFETCH(QString, told);
        TestContext ctx;
        MailboxAccount a;
        a.server = QStringLiteral("posta.example.it");
        a.user = QStringLiteral("protocollo");
        MailboxSettingsWindow s(ctx.context, a, nullptr);
        s.findChild<QLineEdit*>(QStringLiteral("txtPorta"))->setText(port);
        s.findChild<QLineEdit*>(QStringLiteral("txtCertificato"))->setText(certificate);
        s.findChild<QPushButton*>(QStringLiteral("btnApplica"))->click();
        if (told.isEmpty()) {
            QCOMPARE(s.result(), int(QDialog::Accepted));
            QVERIFY(ctx.messages.log().isEmpty());
            QCOMPARE(s.chosen().port, 993);
        } else {
            QCOMPARE(s.result(), int(QDialog::Rejected));
            QCOMPARE(ctx.messages.log().size(), 1);
            QCOMPARE(ctx.messages.log().first().text, told);
        }
    }
};

QTEST_MAIN(TestMailboxWindow)
#include "test_mailbox_window.moc"
