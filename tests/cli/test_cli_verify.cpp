#include "addresses/attachments.h"
#include "register/journal_seal.h"
#include "register/register_book.h"
#include "register/register_card.h"
#include "register/register_settings.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

JournalAuthor now()
{
    return {QStringLiteral("mario"), JournalAuthor::kWindow, QDateTime::currentDateTime()};
}

// Three cards numbered from `start`, the first with a digital copy; returns the journal's lines.
QList<QByteArray> writeRegister(const QString& folder, const QString& start)
{
    RegisterSettings(folder).writeNumbering(start, false, thisYear());
    QTemporaryDir waiting;
    writeFileBytes(waiting.filePath(QStringLiteral("lettera.pdf")), "%PDF lettera");
    for (int i = 1; i <= 3; ++i) {
        RegisterBook book(folder, thisYear(), now());
        RegisterCard c;
        c.setValue(RegisterCard::Tipologia, QStringLiteral("In uscita"));
        c.setValue(RegisterCard::Oggetto, QStringLiteral("Lettera %1").arg(i));
        QStringList documents;
        if (i == 1) {
            c.setValue(RegisterCard::Copia, QStringLiteral("lettera.pdf"));
            documents << waiting.filePath(QStringLiteral("lettera.pdf"));
        }
        book.registerCard(c, documents);
    }
    QByteArray journal = readFileBytes(RegisterJournal::pathFor(RegisterYear::filePath(folder, thisYear())));
    journal.chop(1);
    return journal.split('\n');
}

QString outputOf(const CliResult& r)
{
    return QString::fromUtf8(r.out + r.err);
}

} // namespace

class TestCliVerify : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Exit 0 passed (warnings included), 1 findings, 2 what cannot be checked as asked.
    void verify_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("as written") << "" << QStringList{} << 0
                                    << QStringList{"Controllate 4 voci dello storico e 3 schede del registro",
                                                   "Confrontati con la loro impronta nello storico: 1 documento.",
                                                   "Esito: lo storico è integro"};
        QTest::newRow("an orphan is a warning")
            << "orphan" << QStringList{} << 0
            << QStringList{"Avvisi:\n  Il file \"estraneo.pdf\" della cartella Documenti_Allegati", "Esito: lo storico "
                                                                                                     "è integro"};
        QTest::newRow("a deleted document")
            << "delete document" << QStringList{} << 1
            << QStringList{"Documenti, scheda 1 (protocollo 100): Copia digitale documento, il file \"lettera.pdf\" "
                           "non c'è più",
                           "Esito: 1 anomalia trovata."};
        QTest::newRow("a deleted journal")
            << "delete journal" << QStringList{} << 1
            << QStringList{"Controllate 0 voci dello storico e 3 schede",
                           "non c'è più, ma all'ultimo salvataggio ne registrava 4 righe"};
        QTest::newRow("anchor as printed, in groups")
            << "" << QStringList{"--anchor", "<line 2 grouped>"} << 0
            << QStringList{"L'hash indicato compare alla riga 2 dello storico."};
        QTest::newRow("anchor in separate arguments") << "" << QStringList{"--anchor", "<line 2 split>"} << 0
                                                      << QStringList{"compare alla riga 2"};
        QTest::newRow("anchor of another journal")
            << "" << QStringList{"--anchor", QString(64, u'7')} << 1
            << QStringList{"L'hash " + QString(64, u'7') + " non compare nello storico"};
        QTest::newRow("anchor not a hash") << "" << QStringList{"--anchor", "12345"} << 2
                                           << QStringList{"64 cifre esadecimali"};
        QTest::newRow("anchor without its hash") << "" << QStringList{"--anchor"} << 2
                                                 << QStringList{"Uso: verify register ANNO [--anchor HASH]"};
        QTest::newRow("unknown option") << "" << QStringList{"--deep"} << 2
                                        << QStringList{"Uso: verify register ANNO [--anchor HASH]"};
    }
    void verify()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QStringList, words);
        TestContext t;
        const QList<QByteArray> lines = writeRegister(t.dir.path(), QStringLiteral("100"));
        const QString hash = QString::fromLatin1(lines[1].right(66).left(64)).toUpper();
        for (QString& o : options) {
            if (o == u"<line 2 grouped>")
                o = hash.left(32) + u' ' + hash.mid(32);
        }
        if (options.contains(QStringLiteral("<line 2 split>"))) {
            options.removeLast();
            options << hash.left(16) << hash.mid(16, 16) << hash.mid(32);
        }
        const QString kept = QDir(Attachments::folderPath(t.dir.path())).filePath(QStringLiteral("lettera.pdf"));
        if (how == u"orphan")
            QVERIFY(writeFileBytes(QDir(Attachments::folderPath(t.dir.path())).filePath("estraneo.pdf"), "?"));
        else if (how == u"delete document")
            QVERIFY(QFile::remove(kept));
        else if (how == u"delete journal")
            QVERIFY(QFile::remove(RegisterJournal::pathFor(RegisterYear::filePath(t.dir.path(), thisYear()))));
        const CliResult r = runCli(t.dir.path(), QStringList{"verify", "register", thisYear()} + options);
        QVERIFY2(r.exitCode == exitCode, qPrintable(outputOf(r)));
        for (const QString& w : words)
            QVERIFY2(outputOf(r).contains(w), qPrintable(outputOf(r)));
    }

    // The number is the protocol number printed on the card, not the card's place in the file.
    void annulTakesTheProtocolNumber_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("args"); // after "annul register YEAR"
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QList<int>>("annulled"); // places, afterwards
        QTest::newRow("number as printed") << "" << QStringList{"102", "--reason", "doppia"} << 0 << ""
                                           << QList<int>{3};
        QTest::newRow("number with the year") << "" << QStringList{"101/<year>", "--reason", "doppia"} << 0 << ""
                                              << QList<int>{2};
        QTest::newRow("a place is no number")
            << "" << QStringList{"3", "--reason", "doppia"} << 2 << "Il protocollo 3 non esiste nel registro <year>."
            << QList<int>{};
        QTest::newRow("another year's suffix") << "" << QStringList{"102/2001", "--reason", "doppia"} << 2
                                               << "Il protocollo 102/2001 non esiste" << QList<int>{};
        QTest::newRow("twice") << "annulled" << QStringList{"102", "--reason", "ancora"} << 2 << "già annullata"
                               << QList<int>{3};
        QTest::newRow("no reason") << "" << QStringList{"102", "--reason", "  "} << 2 << "motivo" << QList<int>{};
        QTest::newRow("journal removed") << "delete journal" << QStringList{"102", "--reason", "doppia"} << 2
                                         << "verify register" << QList<int>{};
        QTest::newRow("no --reason") << "" << QStringList{"102", "doppia"} << 2 << "Uso: annul register ANNO N"
                                     << QList<int>{};
    }
    void annulTakesTheProtocolNumber()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, words);
        QFETCH(QList<int>, annulled);
        TestContext t;
        writeRegister(t.dir.path(), QStringLiteral("100"));
        const QString year = RegisterYear::filePath(t.dir.path(), thisYear());
        if (how == u"annulled")
            QCOMPARE(runCli(t.dir.path(), {"annul", "register", thisYear(), "102", "--reason", "doppia"}).exitCode, 0);
        else if (how == u"delete journal")
            QVERIFY(QFile::remove(RegisterJournal::pathFor(year)));
        const QByteArray yearBefore = readFileBytes(year);
        args.replaceInStrings(QStringLiteral("<year>"), thisYear());
        const CliResult r = runCli(t.dir.path(), QStringList{"annul", "register", thisYear()} + args);
        QVERIFY2(r.exitCode == exitCode, qPrintable(outputOf(r)));
        QVERIFY2(outputOf(r).contains(QString(words).replace(QStringLiteral("<year>"), thisYear())),
                 qPrintable(outputOf(r)));
        QList<int> places = RegisterJournal::annulments(RegisterJournal::read(year)).keys();
        std::sort(places.begin(), places.end());
        QCOMPARE(places, annulled);
        // The year file is never touched by an annulment.
        QCOMPARE(readFileBytes(year), yearBefore);
    }

    void annulOnAMissingRegisterCreatesNothing()
    {
        TestContext t;
        const CliResult r = runCli(t.dir.path(), {"annul", "register", "2019", "1", "--reason", "prova"});
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(outputOf(r).contains("Il protocollo 1 non esiste nel registro 2019."), qPrintable(outputOf(r)));
        QVERIFY(QDir(t.dir.path()).entryList({QStringLiteral("2019.*")}, QDir::Files).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCliVerify)
#include "test_cli_verify.moc"
