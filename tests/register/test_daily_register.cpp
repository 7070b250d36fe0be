#include "addresses/attachments.h"
#include "common/record_file.h"
#include "register/daily_register.h"
#include "register/daily_register_pdf.h"
#include "register/daily_register_report.h"
#include "register/register_book.h"
#include "register/register_card.h"
#include "register/register_journal.h"
#include "support/test_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

RegisterCard card(const QString& number, const QString& type, const QString& subject,
                  const QString& date = QStringLiteral("10/12/2026"))
{
    RegisterCard c;
    c.setValue(RegisterCard::Numero, number);
    c.setValue(RegisterCard::Tipologia, type);
    c.setValue(RegisterCard::DataReg, date);
    c.setValue(RegisterCard::Oggetto, subject);
    c.setValue(RegisterCard::Mittente, QStringLiteral("Comune di Pavia"));
    c.setValue(RegisterCard::Destinatario, QStringLiteral("Studio Bianchi"));
    return c;
}

JournalAuthor at(const char* when)
{
    return {QStringLiteral("mario"), JournalAuthor::kWindow, QDateTime::fromString(QLatin1String(when), Qt::ISODate)};
}

QList<QByteArray> linesOf(const QByteArray& journal)
{
    return journal.trimmed().split('\n');
}

// The hash a journal line ends with.
QByteArray hashOf(const QByteArray& line)
{
    return line.right(66).left(64);
}

QString textOf(const DailyRegister& day)
{
    return day.lines(QStringLiteral("2026")).join(u'\n');
}

} // namespace

class TestDailyRegister : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_year;
    QString m_backwards; // a register whose clock went back a few days between two saves

private Q_SLOTS:
    // Three days: the 9th (N. 1), the 10th (N. 3 with its digital copy and N. 2 dated in the calendar to the 4th,
    // registered out of number order; a correction of N. 1; the annulment of N. 3), the 11th (N. 4, and the
    // annulment of N. 2).
    void initTestCase()
    {
        QVERIFY(QDir(m_dir.path()).mkpath(Attachments::kFolderName));
        QVERIFY(writeFileBytes(QDir(Attachments::folderPath(m_dir.path())).filePath(QStringLiteral("risposta.pdf")),
                               "%PDF risposta"));
        m_year = RegisterYear::filePath(m_dir.path(), QStringLiteral("2026"));
        RawRecordFile file(m_year, RegisterCard::recordSize());
        RegisterJournalWriter(file, at("2026-12-09T17:00:00+01:00"))
            .registerCard(card("1", "In entrata", "Vecchia", "09/12/2026").toBytes());
        RegisterCard reply = card("3", "In uscita", "Risposta");
        reply.setValue(RegisterCard::Copia, QStringLiteral("risposta.pdf"));
        RegisterJournalWriter(file, at("2026-12-10T09:00:00+01:00")).registerCard(reply.toBytes());
        RegisterJournalWriter(file, at("2026-12-10T09:05:00+01:00"))
            .registerCard(card("2", "In entrata", "Domanda", "04/12/2026").toBytes());
        RegisterCard corrected = card("1", "In entrata", "Vecchia corretta", "09/12/2026");
        corrected.setValue(RegisterCard::DataSpe, QStringLiteral("ieri"));
        corrected.setValue(RegisterCard::File01, QStringLiteral("busta.pdf"));
        RegisterJournalWriter(file, at("2026-12-10T10:00:00+01:00")).correctCard(1, corrected.toBytes());
        RegisterJournalWriter(file, at("2026-12-10T23:59:00+01:00")).annulCard(2, QStringLiteral("errore"));
        RegisterJournalWriter(file, at("2026-12-11T08:00:00+01:00"))
            .registerCard(card("4", "In entrata", "Domani", "11/12/2026").toBytes());
        RegisterJournalWriter(file, at("2026-12-11T09:00:00+01:00")).annulCard(3, QStringLiteral("doppione"));

        m_backwards = RegisterYear::filePath(m_dir.path(), QStringLiteral("2025"));
        RawRecordFile back(m_backwards, RegisterCard::recordSize());
        RegisterJournalWriter(back, at("2025-12-10T09:00:00+01:00")).registerCard(card("1", "Interna", "A").toBytes());
        RegisterJournalWriter(back, at("2025-12-10T10:00:00+01:00")).registerCard(card("2", "Interna", "B").toBytes());
        RegisterJournalWriter(back, at("2025-12-08T09:00:00+01:00")).registerCard(card("3", "Interna", "C").toBytes());
        RegisterJournalWriter(back, at("2025-12-11T08:00:00+01:00")).registerCard(card("4", "Interna", "D").toBytes());
    }

    // The day's own registrations, corrections and annulments, in number order; every name a user reads is the one
    // the register window shows, never the stored one.
    void holdsTheDaysEntriesOnly()
    {
        const QByteArray journal = RegisterJournal::read(m_year);
        const DailyRegister day = DailyRegister::collect(journal, QDate(2026, 12, 10));
        QCOMPARE(day.registered.size(), 2);
        QCOMPARE(day.registered[0].values[RegisterCard::Numero], "2"); // number order, not journal order
        QCOMPARE(day.registered[1].values[RegisterCard::Numero], "3");
        QCOMPARE(day.corrections.size(), 1);
        QCOMPARE(day.corrections[0].card, 1);
        QCOMPARE(day.annulments.size(), 1);
        QCOMPARE(day.annulments[0].reason, "errore");
        QVERIFY(!day.isBroken());

        const QString text = textOf(day);
        QVERIFY2(text.contains("\nN. 3  alle 09:00  In uscita  Destinatario: Studio Bianchi  ANNULLATA\n"),
                 qPrintable(text));
        QVERIFY(text.contains("    Copia digitale documento: risposta.pdf  SHA-256 " +
                              QCryptographicHash::hash("%PDF risposta", QCryptographicHash::Sha256).toHex()));
        QVERIFY(text.contains("    Oggetto: \"Vecchia\" diventa \"Vecchia corretta\""));
        QVERIFY(text.contains("    Data spedizione: \"\" diventa \"ieri\""));
        QVERIFY(text.contains("    Nome 1° file allegato: \"\" diventa \"busta.pdf\""));
        QVERIFY(text.contains("Motivo: errore"));
        QVERIFY(!text.contains("Domani"));
        QVERIFY(!text.contains("ATTENZIONE"));
        for (const char* stored : {"DataSpe", "File01", "Copia:", "DataReg"})
            QVERIFY2(!text.contains(QLatin1String(stored)), stored);
    }

    // A card dated in the calendar to another day is listed on the day it was registered, with its date in sight;
    // a card dated the day itself carries no such note.
    void aDateOtherThanTheDayIsShown()
    {
        const QString text = textOf(DailyRegister::collect(RegisterJournal::read(m_year), QDate(2026, 12, 10)));
        QVERIFY2(text.contains("N. 2  alle 09:05, con data di registrazione 04/12/2026  In entrata  Mittente: "
                               "Comune di Pavia  ANNULLATA"),
                 qPrintable(text));
        QCOMPARE(text.count("data di registrazione"), 1);
        // The 4th itself holds nothing: nothing was registered that day.
        const DailyRegister fourth = DailyRegister::collect(RegisterJournal::read(m_year), QDate(2026, 12, 4));
        QVERIFY(fourth.registered.isEmpty());
    }

    // A card annulled on any day, before or after the printing, is marked in its day's list with the annulment.
    void annulledCardsAreMarked_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("annulment");
        QTest::newRow("annulled the same day")
            << QDate(2026, 12, 10) << "N. 3  alle 09:00  In uscita  Destinatario: Studio Bianchi  ANNULLATA"
            << "    Registrazione annullata il 10/12/2026 alle 23:59 da mario: errore";
        QTest::newRow("annulled the next day")
            << QDate(2026, 12, 10)
            << "N. 2  alle 09:05, con data di registrazione 04/12/2026  In entrata  "
               "Mittente: Comune di Pavia  ANNULLATA"
            << "    Registrazione annullata il 11/12/2026 alle 09:00 da mario: doppione";
    }
    void annulledCardsAreMarked()
    {
        QFETCH(QDate, day);
        QFETCH(QString, heading);
        QFETCH(QString, annulment);
        const QStringList lines = DailyRegister::collect(RegisterJournal::read(m_year), day).lines("2026");
        const qsizetype at = lines.indexOf(heading);
        QVERIFY2(at >= 0, qPrintable(lines.join(u'\n')));
        // Under its heading, before the next card's.
        const qsizetype mark = lines.indexOf(annulment);
        QVERIFY2(mark > at, qPrintable(lines.join(u'\n')));
        for (qsizetype i = at + 1; i < mark; ++i)
            QVERIFY(lines[i].startsWith(QStringLiteral("    ")));
        // The card not annulled is not marked.
        const QString other = textOf(DailyRegister::collect(RegisterJournal::read(m_year), QDate(2026, 12, 11)));
        QVERIFY2(other.contains("N. 4  alle 08:00  In entrata  Mittente: Comune di Pavia\n"), qPrintable(other));
    }

    // The closing hash is the hash of the day's own last entry, whole, with the command that checks it; a day with
    // no entry has none, also when the clock went back between two saves.
    void closingHashIsTheDaysOwn_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("line"); // the day's last line in the journal, 0 for none
        QTest::newRow("the day the clock went back to") << QDate(2025, 12, 8) << 3;
        QTest::newRow("a quiet day in between") << QDate(2025, 12, 9) << 0;
        QTest::newRow("the day before the clock went back") << QDate(2025, 12, 10) << 2;
        QTest::newRow("the day after") << QDate(2025, 12, 11) << 4;
        QTest::newRow("a quiet day after the last entry") << QDate(2025, 12, 12) << 0;
        QTest::newRow("a quiet day before the first") << QDate(2025, 1, 2) << 0;
    }
    void closingHashIsTheDaysOwn()
    {
        QFETCH(QDate, day);
        QFETCH(int, line);
        const QByteArray journal = RegisterJournal::read(m_backwards);
        const DailyRegister daily = DailyRegister::collect(journal, day);
        const QStringList text = daily.lines(QStringLiteral("2025"));
        static const QRegularExpression kHash(QStringLiteral("[0-9a-f]{64}"));
        if (line == 0) {
            QVERIFY(daily.closingHash.isEmpty());
            QCOMPARE(text,
                     QStringList{QStringLiteral("Lo storico non ha voci del %1: in questo giorno nessun documento "
                                                "è stato protocollato, corretto o annullato.")
                                     .arg(day.toString("dd/MM/yyyy"))});
            QVERIFY(!text.join(u'\n').contains(kHash));
            return;
        }
        const QByteArray hash = hashOf(linesOf(journal)[line - 1]);
        QCOMPARE(daily.closingHash, hash);
        QCOMPARE(daily.closingLine, line);
        QVERIFY(text.contains(QStringLiteral("    ") + QString::fromLatin1(hash)));
        QVERIFY2(text.contains(QStringLiteral("    plicario-cli verify register 2025 --anchor ") +
                               QString::fromLatin1(hash)),
                 qPrintable(text.join(u'\n')));
        QVERIFY(text.contains(
            QStringLiteral("Impronta di chiusura: hash dello storico all'ultima voce del giorno (riga %1)").arg(line)));
    }

    // A chain broken anywhere in the journal is said at the top of the page, naming its lines; the day is still
    // listed.
    void aBrokenChainIsPrinted_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QList<int>>("lines"); // lines named in the warning
        QTest::newRow("two lines swapped") << "swap" << QList<int>{3, 4};
        QTest::newRow("a subject changed") << "edit" << QList<int>{2};
        QTest::newRow("a line removed") << "remove" << QList<int>{2};
        QTest::newRow("a line that is no entry") << "garble" << QList<int>{5};
    }
    void aBrokenChainIsPrinted()
    {
        QFETCH(QString, how);
        QFETCH(QList<int>, lines);
        QList<QByteArray> journal = linesOf(RegisterJournal::read(m_year));
        if (how == u"swap")
            journal.swapItemsAt(2, 3);
        else if (how == u"edit")
            journal[1].replace("Risposta", "Proposta");
        else if (how == u"remove")
            journal.removeAt(1);
        else
            journal[4] = "{\"tipo\":";
        const DailyRegister day = DailyRegister::collect(journal.join('\n') + '\n', QDate(2026, 12, 11));
        QVERIFY(day.isBroken());
        const QStringList text = day.lines(QStringLiteral("2026"));
        QVERIFY2(text[0].startsWith(QStringLiteral("ATTENZIONE: lo storico del registro 2026 non è integro")),
                 qPrintable(text[0]));
        for (const int line : lines)
            QVERIFY2(text.join(u'\n').contains(QStringLiteral("    Riga %1 dello storico: ").arg(line)),
                     qPrintable(text.join(u'\n')));
        QVERIFY(text.contains(QStringLiteral("    Ogni differenza: plicario-cli verify register 2026")));
        QVERIFY(text.join(u'\n').contains(QStringLiteral("N. 4  alle 08:00")));
        QVERIFY(text.contains(QStringLiteral("    (lo storico non è integro: vedere l'avviso in testa)")));
    }

    // A journal cut back after its last save keeps an unbroken chain: the seal says what is missing, on the page.
    void aJournalCutBackIsPrinted()
    {
        QTemporaryDir dir;
        const QDateTime now(QDate(2026, 12, 10), QTime(9, 0));
        {
            RegisterBook book(dir.path(), QStringLiteral("2026"),
                              {QStringLiteral("mario"), JournalAuthor::kBatchTool, now});
            for (const char* subject : {"Primo", "Secondo"}) {
                RegisterCard c = card(QString(), "Interna", QLatin1String(subject), QString());
                book.registerCard(c);
            }
        }
        const QString path = RegisterYear::filePath(dir.path(), QStringLiteral("2026"));
        {
            const RawRecordFile file(path, RegisterCard::recordSize());
            const DailyRegister whole = DailyRegister::read(file, now.date());
            QVERIFY2(!whole.isBroken(), qPrintable(whole.brokenLines().join(u'\n')));
            QCOMPARE(whole.registered.size(), 2);
        }
        QList<QByteArray> journal = linesOf(RegisterJournal::read(path));
        journal.removeLast();
        QVERIFY(writeFileBytes(RegisterJournal::pathFor(path), journal.join('\n') + '\n'));
        const RawRecordFile file(path, RegisterCard::recordSize());
        const DailyRegister cut = DailyRegister::read(file, now.date());
        QVERIFY(cut.problems.isEmpty());
        QVERIFY(!cut.sealProblem.isEmpty());
        QVERIFY(cut.isBroken());
        const QStringList text = cut.lines(QStringLiteral("2026"));
        QVERIFY(text[0].startsWith(QStringLiteral("ATTENZIONE")));
        QCOMPARE(text[1], QStringLiteral("    ") + cut.sealProblem);
    }

    // A long day runs over pages: every line once, in order, each page numbered out of the whole, none past its foot.
    void aLongDayIsPaged()
    {
        DailyRegister day;
        day.day = QDate(2026, 12, 10);
        day.closingLine = 200;
        day.closingHash = QByteArray(64, 'a');
        for (int n = 1; n <= 200; ++n) {
            const RegisterCard c = card(QString::number(n), "In entrata", QStringLiteral("Oggetto %1").arg(n));
            QStringList values;
            for (int f = 0; f < RegisterCard::fieldCount(); ++f)
                values << c.value(f);
            day.registered.append({n, QTime(9, 0), values, {}, std::nullopt});
        }
        const PreparedReport report = DailyRegisterReport::prepare(day, QStringLiteral("2026"));
        QVERIFY(report.pages.size() > 3);
        QStringList all;
        for (size_t p = 0; p < report.pages.size(); ++p) {
            const PreparedPage& page = report.pages[p];
            QCOMPARE(page.find(QStringLiteral("pagina"))->lines,
                     QStringList{QStringLiteral("Pagina %1 di %2").arg(p + 1).arg(report.pages.size())});
            const PreparedItem* body = page.find(QStringLiteral("righe"));
            QVERIFY(body->rect.top.mm() + body->lineHeight.mm() * double(body->lines.size()) <=
                    page.find(QStringLiteral("pagina"))->rect.top.mm());
            all += body->lines;
        }
        QCOMPARE(all, day.lines(QStringLiteral("2026")));
    }

    // The PDF says it is PDF/A-1b in its metadata and carries the day's documents, page numbers and closing hash, the
    // hash whole on one line so that it can be copied into the command.
    void pdfIsArchival()
    {
        const QString pdf = m_dir.filePath(QStringLiteral("giorno.pdf"));
        const DailyRegister day = DailyRegister::collect(RegisterJournal::read(m_year), QDate(2026, 12, 10));
        writeDailyRegisterPdf(day, QStringLiteral("2026"), pdf);
        const QByteArray bytes = readFileBytes(pdf);
        QVERIFY(bytes.contains("pdfaid:part=\"1\""));
        QVERIFY(bytes.contains("pdfaid:conformance=\"B\""));
        const QString text = pdfPageTexts(pdf).join(u'\n');
        QVERIFY2(text.contains(QStringLiteral("Pagina 1 di 1")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Registro giornaliero di protocollo 2026 - 10/12/2026")));
        QVERIFY(text.contains(QStringLiteral("Studio Bianchi")));
        QVERIFY(text.contains(QStringLiteral("con data di registrazione 04/12/2026")));
        QVERIFY2(text.contains(QStringLiteral("plicario-cli verify register 2026 --anchor ") +
                               QString::fromLatin1(day.closingHash)),
                 qPrintable(text));
    }
};

QTEST_MAIN(TestDailyRegister)
#include "test_daily_register.moc"
