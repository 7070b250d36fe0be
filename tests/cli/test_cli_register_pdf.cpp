// The register's printed pages from the batch tool: a card by its protocol number, and the daily register.
#include "register/register_journal.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace {

QString yearFile(const TestContext& t)
{
    return t.path(thisYear() + QStringLiteral(".prt"));
}

QByteArray cards(const QStringList& subjects)
{
    QByteArray lines;
    for (const QString& s : subjects)
        lines += "{\"Tipologia\":\"In entrata\",\"Oggetto\":\"" + s.toUtf8() + "\"}\n";
    return lines;
}

QString pdfText(const QString& path)
{
    return pdfPageTexts(path).join(u'\n');
}

} // namespace

class TestCliRegisterPdf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // `pdf card YEAR N` prints the card whose protocol number is N, as printed on it, never the card at place N.
    void cardIsFoundByItsProtocolNumber_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("subject"); // empty: no such protocol
        QTest::newRow("a number") << "101"
                                  << "Secondo";
        QTest::newRow("the first number") << "100"
                                          << "Primo";
        QTest::newRow("with the register's year") << "101/" + thisYear() << "Secondo";
        QTest::newRow("a place, not a number") << "2" << QString();
        QTest::newRow("past the last number") << "103" << QString();
        QTest::newRow("another year's number") << "101/1999" << QString();
        QTest::newRow("no number") << "secondo" << QString();
    }
    void cardIsFoundByItsProtocolNumber()
    {
        QFETCH(QString, number);
        QFETCH(QString, subject);
        TestContext t;
        QVERIFY(writeFileBytes(t.path("Tessaro.ini"), "[Numerazione Protocollo]\r\nInizio=100\r\n"));
        const CliResult appended =
            runCli(t.dir.path(), {"append", "register", thisYear()}, cards({"Primo", "Secondo", "Terzo"}));
        QVERIFY2(appended.exitCode == 0, appended.err.constData());
        const QByteArray before = readFileBytes(yearFile(t));
        const QString pdf = t.path("scheda.pdf");
        const CliResult r = runCli(t.dir.path(), {"pdf", "card", thisYear(), number, pdf});
        if (subject.isEmpty()) {
            QCOMPARE(r.exitCode, 2);
            QVERIFY2(
                r.err.contains(
                    QStringLiteral("Il protocollo %1 non esiste nel registro %2.").arg(number, thisYear()).toUtf8()),
                r.err.constData());
            QVERIFY(!QFileInfo::exists(pdf));
        } else {
            QVERIFY2(r.exitCode == 0, r.err.constData());
            const QString text = pdfText(pdf);
            QVERIFY2(text.contains(subject), qPrintable(text));
            QVERIFY(text.contains(number.section(u'/', 0, 0)));
        }
        QCOMPARE(readFileBytes(yearFile(t)), before);
    }

    // A card number beyond the register is bad input, and nothing is written.
    void aNumberBeyondTheRegisterIsBadInput()
    {
        TestContext t;
        QVERIFY(runCli(t.dir.path(), {"append", "register", thisYear()}, cards({"Primo", "Secondo"})).exitCode == 0);
        const CliResult r =
            runCli(t.dir.path(), {"pdf", "card", thisYear(), "3", "x.pdf"}, {}, {{}, false, t.dir.path()});
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(QStringLiteral("Il protocollo 3 non esiste nel registro %1.").arg(thisYear()).toUtf8()),
                 r.err.constData());
        QVERIFY(!QFileInfo::exists(t.path("x.pdf")));
    }

    // The usage text says what N is.
    void usageSaysNIsTheProtocolNumber()
    {
        TestContext t;
        const CliResult r = runCli(t.dir.path(), {"pdf"});
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains("card: N è il numero di protocollo come compare sulla scheda"), r.err.constData());
    }

    // The printed card of an annulled registration shows its annulment, as the register window's print does.
    void anAnnulledCardShowsItsAnnulment()
    {
        TestContext t;
        QVERIFY(writeFileBytes(t.path("Tessaro.ini"), "[Numerazione Protocollo]\r\nInizio=100\r\n"));
        QVERIFY(runCli(t.dir.path(), {"append", "register", thisYear()}, cards({"Primo", "Secondo"})).exitCode == 0);
        const CliResult annulled =
            runCli(t.dir.path(), {"annul", "register", thisYear(), "101", "--reason", "registrata due volte"});
        QVERIFY2(annulled.exitCode == 0, annulled.err.constData());

        const QString pdf = t.path("annullata.pdf");
        const CliResult r = runCli(t.dir.path(), {"pdf", "card", thisYear(), "101", pdf});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("SCHEDA PROTOCOLLO DOCUMENTO - REGISTRAZIONE ANNULLATA")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Registrazione annullata il %1 alle ")
                                  .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")))));
        QVERIFY(text.contains(QStringLiteral("registrata due volte")));

        const QString other = t.path("valida.pdf");
        QVERIFY(runCli(t.dir.path(), {"pdf", "card", thisYear(), "100", other}).exitCode == 0);
        QVERIFY(!pdfText(other).contains(QStringLiteral("ANNULLATA")));
    }

    // The daily register closes with the hash of the day's last entry, which verify accepts as an anchor also after
    // later saves.
    void dailyRegisterHashIsAnAnchor()
    {
        TestContext t;
        QVERIFY(runCli(t.dir.path(), {"append", "register", thisYear()}, cards({"Primo", "Secondo"})).exitCode == 0);
        const QString day = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        const QString pdf = t.path("giorno.pdf");
        const CliResult r = runCli(t.dir.path(), {"pdf", "daily-register", thisYear(), day, pdf});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QVERIFY(r.err.isEmpty());
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Registro giornaliero di protocollo %1 - %2").arg(thisYear(), day)),
                 qPrintable(text));
        static const QRegularExpression kCommand(
            QStringLiteral("plicario-cli verify register ([0-9]{4}) --anchor ([0-9a-f]{64})"));
        const QRegularExpressionMatch m = kCommand.match(text);
        QVERIFY2(m.hasMatch(), qPrintable(text));
        QCOMPARE(m.captured(1), thisYear());
        const QByteArray journal = readFileBytes(RegisterJournal::pathFor(yearFile(t)));
        QVERIFY(journal.trimmed().endsWith("\"hash\":\"" + m.captured(2).toLatin1() + "\"}"));

        QVERIFY(runCli(t.dir.path(), {"append", "register", thisYear()}, cards({"Terzo"})).exitCode == 0);
        const CliResult verified = runCli(t.dir.path(), {"verify", "register", thisYear(), "--anchor", m.captured(2)});
        QVERIFY2(verified.exitCode == 0, verified.out.constData());
    }

    // A journal whose chain is broken still gives the day's PDF, with the warning on its page; the tool exits 1 and
    // names the lines on standard error.
    void dailyRegisterOfABrokenChain()
    {
        TestContext t;
        QVERIFY(
            runCli(t.dir.path(), {"append", "register", thisYear()}, cards({"Primo", "Secondo", "Terzo"})).exitCode ==
            0);
        const QString journalPath = RegisterJournal::pathFor(yearFile(t));
        QList<QByteArray> lines = readFileBytes(journalPath).trimmed().split('\n');
        lines.swapItemsAt(0, 1);
        QVERIFY(writeFileBytes(journalPath, lines.join('\n') + '\n'));

        const QString pdf = t.path("giorno.pdf");
        const QString day = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        const CliResult r = runCli(t.dir.path(), {"pdf", "daily-register", thisYear(), day, pdf});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("lo storico del registro %1 non è integro").arg(thisYear()).toUtf8()),
                 r.err.constData());
        QVERIFY(r.err.contains("Riga 1 dello storico: "));
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("ATTENZIONE: lo storico del registro %1 non è integro").arg(thisYear())),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Riga 1 dello storico: ")));
        QVERIFY(text.contains(QStringLiteral("Terzo")));
    }

    // A day without entries says so and prints no hash; a year without a register is bad input and is not created.
    void dailyRegisterOfAnEmptyDayOrNoRegister()
    {
        TestContext t;
        QVERIFY(runCli(t.dir.path(), {"append", "register", thisYear()}, cards({"Primo"})).exitCode == 0);
        const QDate today = QDate::currentDate();
        const QDate quiet = today.dayOfYear() == 1 ? today.addDays(1) : QDate(today.year(), 1, 1);
        const QString pdf = t.path("vuoto.pdf");
        const CliResult r =
            runCli(t.dir.path(), {"pdf", "daily-register", thisYear(), quiet.toString("dd/MM/yyyy"), pdf});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Lo storico non ha voci del %1").arg(quiet.toString("dd/MM/yyyy"))),
                 qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("--anchor")));
        QVERIFY(!text.contains(QRegularExpression(QStringLiteral("[0-9a-f]{64}"))));

        TestContext empty;
        const CliResult none = runCli(empty.dir.path(), {"pdf", "daily-register", "2031", "02/01/2031", "x.pdf"}, {},
                                      {{}, false, empty.dir.path()});
        QCOMPARE(none.exitCode, 2);
        QVERIFY2(none.err.contains("Il registro 2031 non esiste."), none.err.constData());
        QCOMPARE(QDir(empty.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }
};

QTEST_GUILESS_MAIN(TestCliRegisterPdf)
#include "test_cli_register_pdf.moc"
