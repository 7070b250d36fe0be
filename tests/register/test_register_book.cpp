#include "addresses/attachments.h"
#include "common/record_file.h"
#include "register/journal_seal.h"
#include "register/register_book.h"
#include "register/register_journal.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using F = RegisterCard::Field;

namespace {

const QDateTime kNow(QDate(2026, 3, 10), QTime(11, 0));

JournalAuthor at(const QDateTime& when = kNow)
{
    return {QStringLiteral("mario"), JournalAuthor::kBatchTool, when};
}

RegisterCard card(const QString& number, const QString& date, const QString& subject = QStringLiteral("Fattura"))
{
    RegisterCard c;
    c.setValue(F::Numero, number);
    c.setValue(F::DataReg, date);
    c.setValue(F::Tipologia, QStringLiteral("In entrata"));
    c.setValue(F::Oggetto, subject);
    return c;
}

QString refusalOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const RegisterRefusal& r) {
        return r.message;
    }
    return {};
}

} // namespace

class TestRegisterBook : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString folder() const { return m_dir->path(); }
    QString yearFile() const { return RegisterYear::filePath(folder(), "2026"); }
    int stored() const { return RawRecordFile(yearFile(), RegisterCard::recordSize()).count(); }

    // Cards 1 and 2 of 2026, registered on 02/03 and 05/03.
    void twoCards()
    {
        RegisterBook book(folder(), "2026", at());
        RegisterCard a = card({}, "02/03/2026");
        RegisterCard b = card({}, "05/03/2026");
        book.registerCard(a);
        book.registerCard(b);
    }

private Q_SLOTS:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    // A new card after cards 1 and 2 (05/03/2026), today being 10/03/2026: what the register takes and what it refuses.
    void newCardRules_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("refusal"); // a part of the message; empty: stored
        QTest::addColumn<QString>("storedNumber");
        QTest::newRow("numbered by the register") << "" << "" << "Fattura" << "Interna" << "" << "3";
        QTest::newRow("the next typed") << "3" << "10/03/2026" << "Fattura" << "Interna" << "" << "3";
        QTest::newRow("with this year") << " 3/2026 " << "06/03/2026" << "Fattura" << "Interna" << "" << "3";
        QTest::newRow("same day as the last") << "" << "05/03/2026" << "Fattura" << "Interna" << "" << "3";
        QTest::newRow("held") << "2" << "" << "Fattura" << "Interna" << "già assegnato" << "";
        QTest::newRow("a gap") << "4" << "" << "Fattura" << "Interna" << "non è il successivo" << "";
        QTest::newRow("letters") << "12a" << "" << "Fattura" << "Interna" << "non è valido" << "";
        QTest::newRow("negative") << "-1" << "" << "Fattura" << "Interna" << "non è valido" << "";
        QTest::newRow("zero") << "0" << "" << "Fattura" << "Interna" << "non è valido" << "";
        QTest::newRow("sixteen digits") << "1234567890123456" << "" << "Fattura" << "Interna" << "non è valido" << "";
        QTest::newRow("another year's suffix") << "3/2025" << "" << "Fattura" << "Interna" << "non è valido" << "";
        QTest::newRow("a past year's date") << "" << "10/03/2024" << "Fattura" << "Interna" << "non è nell'anno" << "";
        QTest::newRow("a later year's date") << "" << "10/03/2031" << "Fattura" << "Interna" << "non è nell'anno" << "";
        QTest::newRow("tomorrow") << "" << "11/03/2026" << "Fattura" << "Interna" << "successiva a oggi" << "";
        QTest::newRow("before the last card") << "" << "04/03/2026" << "Fattura" << "Interna" << "precedente" << "";
        QTest::newRow("no such day") << "" << "31/02/2026" << "Fattura" << "Interna" << "non è una data" << "";
        QTest::newRow("no subject") << "" << "" << "   " << "Interna" << "oggetto" << "";
        QTest::newRow("no mail type") << "" << "" << "Fattura" << "Raccomandata" << "tipologia" << "";
    }
    void newCardRules()
    {
        QFETCH(QString, number);
        QFETCH(QString, date);
        QFETCH(QString, subject);
        QFETCH(QString, type);
        QFETCH(QString, refusal);
        QFETCH(QString, storedNumber);
        twoCards();
        const QByteArray journalBefore = readFileBytes(RegisterJournal::pathFor(yearFile()));
        RegisterBook book(folder(), "2026", at());
        RegisterCard c = card(number, date, subject);
        c.setValue(F::Tipologia, type);
        c.setValue(F::DataSpe, QStringLiteral("ieri")); // mail dates are free text
        const QString message = refusalOf([&] { book.registerCard(c); });
        if (refusal.isEmpty()) {
            QCOMPARE(message, QString());
            QCOMPARE(book.count(), 3);
            QCOMPARE(book.card(3).value(F::Numero), storedNumber);
            QCOMPARE(c.value(F::Numero), storedNumber);
            QCOMPARE(book.card(3).value(F::DataSpe), QStringLiteral("ieri"));
            QCOMPARE(book.card(3).value(F::DataReg), date.isEmpty() ? QStringLiteral("10/03/2026") : date);
        } else {
            QVERIFY2(message.contains(refusal), qPrintable(message));
            QCOMPARE(book.count(), 2);
            QCOMPARE(readFileBytes(RegisterJournal::pathFor(yearFile())), journalBefore);
        }
    }

    // A start number set above the register's numbers is where it goes on; a hand number on an empty register must be
    // the first, so number 1 is never skipped.
    void numbersGoOnWithoutGaps()
    {
        {
            RegisterBook book(folder(), "2026", at());
            RegisterCard three = card("3", "");
            QVERIFY(refusalOf([&] { book.registerCard(three); }).contains(QStringLiteral("il prossimo numero è 1")));
            QCOMPARE(book.count(), 0);
        }
        twoCards();
        RegisterSettings(folder()).writeNumbering("100", false, "2026");
        RegisterBook book(folder(), "2026", at());
        QCOMPARE(book.nextNumber(), QStringLiteral("100"));
        RegisterCard c = card({}, "");
        book.registerCard(c);
        QCOMPARE(c.value(F::Numero), QStringLiteral("100"));
        QCOMPARE(book.placeOf(QStringLiteral("100")), 3);
        QCOMPARE(book.placeOf(QStringLiteral("100/2026")), 3);
        QCOMPARE(book.placeOf(QStringLiteral("3")), 0);
        QCOMPARE(book.nextNumber(), QStringLiteral("101"));
    }

    // A correction keeps number, date and a set copy; it may not blank the subject; an annulled card stays as it is.
    void correctionRules_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("the note") << int(F::Note) << "corretta" << "";
        QTest::newRow("the dispatch date, free text") << int(F::DataSpe) << "31/02/2026" << "";
        QTest::newRow("the number") << int(F::Numero) << "9" << "numero di protocollo";
        QTest::newRow("the date") << int(F::DataReg) << "06/03/2026" << "data di registrazione";
        QTest::newRow("the copy") << int(F::Copia) << "altro.pdf" << "copia digitale";
        QTest::newRow("the subject blanked") << int(F::Oggetto) << " " << "oggetto";
    }
    void correctionRules()
    {
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(QString, refusal);
        {
            RegisterBook book(folder(), "2026", at());
            RegisterCard c = card({}, "");
            c.setValue(F::Copia, QStringLiteral("lettera.pdf"));
            book.registerCard(c);
        }
        RegisterBook book(folder(), "2026", at());
        RegisterCard c = book.card(1);
        c.setValue(F(field), value);
        const QString message = refusalOf([&] { book.correctCard(1, c); });
        if (refusal.isEmpty()) {
            QCOMPARE(message, QString());
            QCOMPARE(book.card(1).value(F(field)), value);
        } else {
            QVERIFY2(message.contains(refusal), qPrintable(message));
            QCOMPARE(book.card(1).value(F::Copia), QStringLiteral("lettera.pdf"));
        }
        book.annulCard(1, QStringLiteral("doppione"));
        RegisterCard again = book.card(1);
        again.setValue(F::Note, QStringLiteral("dopo"));
        QVERIFY(refusalOf([&] { book.correctCard(1, again); }).contains(QStringLiteral("annullata")));
        QVERIFY(refusalOf([&] { book.annulCard(1, QStringLiteral("ancora")); }).contains(QStringLiteral("già")));
    }

    // The waiting documents are copied in under free names and the card names them; the waiting files stay, so a save
    // that fails can be tried again.
    void documentsAreCopiedUnderFreeNames()
    {
        QTemporaryDir waiting;
        QVERIFY(writeFileBytes(waiting.filePath("lettera.eml"), "messaggio"));
        QVERIFY(writeFileBytes(waiting.filePath("fattura.pdf"), "nuova fattura"));
        QVERIFY(QDir().mkpath(Attachments::folderPath(folder())));
        const QString documents = Attachments::folderPath(folder());
        QVERIFY(writeFileBytes(QDir(documents).filePath("fattura.pdf"), "un'altra fattura"));

        RegisterBook book(folder(), "2026", at());
        RegisterCard c = card({}, "");
        c.setValue(F::Copia, QStringLiteral("lettera.eml"));
        c.setValue(F::File01, QStringLiteral("fattura.pdf"));
        c.setValue(F::Note, QStringLiteral("Altri allegati: fattura.pdf"));
        book.registerCard(c, {waiting.filePath("lettera.eml"), waiting.filePath("fattura.pdf")});

        const RegisterCard kept = book.card(1);
        QCOMPARE(kept.value(F::Copia), QStringLiteral("lettera.eml"));
        QVERIFY(kept.value(F::File01) != QStringLiteral("fattura.pdf"));
        QVERIFY(kept.value(F::Note).contains(kept.value(F::File01)));
        QCOMPARE(readFileBytes(QDir(documents).filePath(kept.value(F::File01))), QByteArray("nuova fattura"));
        QCOMPARE(readFileBytes(QDir(documents).filePath("fattura.pdf")), QByteArray("un'altra fattura"));
        QVERIFY(QFile::exists(waiting.filePath("lettera.eml")));
        QVERIFY(!QFile::exists(yearFile().replace(".prt", ".allegati-in-corso")));
    }

    // A refused card and a copy that fails keep nothing; a save killed after its copies is cleared at the next open.
    void nothingIsKeptWithoutItsCard()
    {
        QTemporaryDir waiting;
        QVERIFY(writeFileBytes(waiting.filePath("lettera.eml"), "messaggio"));
        const QDir documents(Attachments::folderPath(folder()));
        {
            RegisterBook book(folder(), "2026", at());
            RegisterCard bad = card("7", "");
            bad.setValue(F::Copia, QStringLiteral("lettera.eml"));
            QVERIFY(!refusalOf([&] { book.registerCard(bad, {waiting.filePath("lettera.eml")}); }).isEmpty());
            RegisterCard missing = card({}, "");
            QVERIFY(refusalOf([&] { book.registerCard(missing, {waiting.filePath("assente.pdf")}); })
                        .contains(QStringLiteral("Impossibile conservare")));
            QCOMPARE(book.count(), 0);
        }
        QVERIFY(!documents.exists() || documents.entryList(QDir::Files).isEmpty());

        // What a save killed between its copies and its commit leaves: a copied file and the note naming it.
        QVERIFY(QDir().mkpath(documents.path()));
        QVERIFY(writeFileBytes(documents.filePath("orfano.pdf"), "x"));
        QVERIFY(writeFileBytes(documents.filePath("nominato.pdf"), "y"));
        {
            RegisterBook book(folder(), "2026", at());
            RegisterCard c = card({}, "");
            c.setValue(F::File01, QStringLiteral("nominato.pdf"));
            book.registerCard(c);
        }
        const QString note = QString(yearFile()).replace(".prt", ".allegati-in-corso");
        QVERIFY(writeFileBytes(note, "orfano.pdf\nnominato.pdf\n"));
        const RegisterBook book(folder(), "2026", at());
        QCOMPARE(book.removedDocuments(), QStringList{"orfano.pdf"});
        QVERIFY(!documents.exists("orfano.pdf"));
        QVERIFY(documents.exists("nominato.pdf"));
        QVERIFY(!QFile::exists(note));
    }

    // A batch destroyed before its commit leaves the register, its journal and the documents folder as they were.
    void anUncommittedBatchLeavesNothing()
    {
        twoCards();
        const QByteArray register_ = readFileBytes(yearFile());
        const QByteArray journal = readFileBytes(RegisterJournal::pathFor(yearFile()));
        QTemporaryDir waiting;
        QVERIFY(writeFileBytes(waiting.filePath("a.pdf"), "a"));
        {
            RegisterBook book(folder(), "2026", at());
            book.beginBatch();
            RegisterCard c = card({}, "");
            c.setValue(F::Copia, QStringLiteral("a.pdf"));
            book.registerCard(c, {waiting.filePath("a.pdf")});
            QCOMPARE(book.count(), 3);
        }
        QCOMPARE(readFileBytes(yearFile()), register_);
        QCOMPARE(readFileBytes(RegisterJournal::pathFor(yearFile())), journal);
        QVERIFY(QDir(Attachments::folderPath(folder())).entryList(QDir::Files).isEmpty());
    }

    // A journal removed, emptied or cut back since its last save: nothing more is written until it is back.
    void aLostJournalRefusesEverySave_data()
    {
        QTest::addColumn<int>("keep"); // bytes of the journal kept; -1 removes it
        QTest::addColumn<bool>("sealToo");
        QTest::newRow("removed") << -1 << false;
        QTest::newRow("emptied") << 0 << false;
        QTest::newRow("cut back") << 200 << false;
        // The year file's own mark still says there was a journal.
        QTest::newRow("removed with its seal") << -1 << true;
    }
    void aLostJournalRefusesEverySave()
    {
        QFETCH(int, keep);
        QFETCH(bool, sealToo);
        twoCards();
        QVERIFY(JournalSeals::read(yearFile()).has_value());
        QCOMPARE(RawRecordFile(yearFile(), RegisterCard::recordSize()).trailer(), JournalSeals::yearFileMark());
        const QString journal = RegisterJournal::pathFor(yearFile());
        if (keep < 0)
            QVERIFY(QFile::remove(journal));
        else
            QVERIFY(QFile::resize(journal, keep));
        if (sealToo)
            QVERIFY(QFile::remove(JournalSeals::pathFor(yearFile())));
        const QByteArray before = readFileBytes(yearFile());
        RegisterBook book(folder(), "2026", at());
        RegisterCard c = card({}, "");
        for (const QString& refusal : {refusalOf([&] { book.registerCard(c); }),
                                       refusalOf([&] { book.correctCard(1, book.card(1)); }),
                                       refusalOf([&] { book.annulCard(1, QStringLiteral("errore")); })}) {
            QVERIFY2(refusal.contains(QStringLiteral("2026.storico")), qPrintable(refusal));
            QVERIFY(refusal.contains(QStringLiteral("verify register 2026")));
        }
        QCOMPARE(readFileBytes(yearFile()), before);
        // Reading goes on.
        QCOMPARE(book.card(2).value(F::Numero), QStringLiteral("2"));
    }

    // A register from before the journal gets its one baseline at its first save, and its seal.
    void aRegisterWithoutJournalGetsItsBaseline()
    {
        {
            RawRecordFile file(yearFile(), RegisterCard::recordSize());
            file.append(card("1", "01/03/2026").toBytes());
        }
        RegisterBook book(folder(), "2026", at());
        RegisterCard c = card({}, "");
        book.registerCard(c);
        const QByteArray journal = readFileBytes(RegisterJournal::pathFor(yearFile()));
        QCOMPARE(journal.count('\n'), 2);
        QVERIFY(journal.contains("\"tipo\":\"esistente\""));
        const std::optional<JournalSeal> seal = JournalSeals::read(yearFile());
        QVERIFY(seal.has_value());
        QCOMPARE(seal->lines, 2);
        QCOMPARE(seal->bytes, journal.size());
    }

    // The clock set back before the journal's last entry: nothing is registered on a date that runs backwards.
    void aClockSetBackIsRefused()
    {
        twoCards();
        RegisterBook book(folder(), "2026", at(QDateTime(QDate(2026, 3, 9), QTime(23, 0))));
        RegisterCard c = card({}, "09/03/2026");
        QVERIFY(refusalOf([&] { book.registerCard(c); }).contains(QStringLiteral("orologio")));
    }

    // A message is registered once: the same key again, in this register or the next year's, is refused naming the
    // card; the key is in the journal.
    void aMessageIsRegisteredOnce()
    {
        {
            RegisterBook book(folder(), "2026", at());
            RegisterCard first = card({}, "");
            book.registerCard(first, {}, QStringLiteral("id:abc@example.org"));
            QCOMPARE(book.placeOfMessage(QStringLiteral("id:abc@example.org")), std::optional<int>(1));
            RegisterCard again = card({}, "");
            QVERIFY(refusalOf([&] { book.registerCard(again, {}, QStringLiteral("id:abc@example.org")); })
                        .contains(QStringLiteral("già protocollato con il numero 1 del registro 2026")));
            RegisterCard other = card({}, "");
            book.registerCard(other, {}, QStringLiteral("id:altro@example.org"));
            QCOMPARE(book.count(), 2);
        }
        QVERIFY(readFileBytes(RegisterJournal::pathFor(yearFile())).contains("\"messaggio\":\"id:abc@example.org\""));
        RegisterBook next(folder(), "2027", at(QDateTime(QDate(2027, 1, 2), QTime(9, 0))));
        QCOMPARE(next.placeOfMessage(QStringLiteral("id:abc@example.org")), std::nullopt);
        RegisterCard late = card({}, "");
        QVERIFY(refusalOf([&] { next.registerCard(late, {}, QStringLiteral("id:abc@example.org")); })
                    .contains(QStringLiteral("numero 1 del registro 2026")));
        QCOMPARE(next.count(), 0);
    }

    // A numbering change is in the journal.
    void aNumberingChangeIsJournaled()
    {
        twoCards();
        RegisterSettings(folder()).writeNumbering("50", true, "2026");
        RegisterBook book(folder(), "2026", at());
        book.recordNumbering(RegisterNumbering{"1", false}, RegisterNumbering{"50", true});
        const QByteArray last = readFileBytes(RegisterJournal::pathFor(yearFile())).trimmed().split('\n').last();
        QVERIFY(last.contains("\"tipo\":\"numerazione\""));
        QVERIFY(last.contains("50/2026"));
        const JournalReplay replay = RegisterJournal::replay(readFileBytes(RegisterJournal::pathFor(yearFile())));
        QVERIFY(replay.problems.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRegisterBook)
#include "test_register_book.moc"
