#include "addresses/address_card.h"
#include "addresses/attachments.h"
#include "common/record_file.h"
#include "register/journal_seal.h"
#include "register/register_book.h"
#include "register/register_card.h"
#include "register/register_verify.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kYear = QStringLiteral("2026");

JournalAuthor author()
{
    return {QStringLiteral("mario"), JournalAuthor::kWindow,
            QDateTime::fromString(QStringLiteral("2026-12-11T09:30:00+01:00"), Qt::ISODate)};
}

RegisterCard newCard(const QString& subject)
{
    RegisterCard c;
    c.setValue(RegisterCard::Tipologia, QStringLiteral("In entrata"));
    c.setValue(RegisterCard::Operatore, QStringLiteral("Rossi"));
    c.setValue(RegisterCard::Oggetto, subject);
    c.setValue(RegisterCard::Mittente, QStringLiteral("Comune di Pavia"));
    return c;
}

QList<QByteArray> journalLines(const QString& yearPath)
{
    QByteArray text = readFileBytes(RegisterJournal::pathFor(yearPath));
    text.chop(text.endsWith('\n') ? 1 : 0);
    return text.isEmpty() ? QList<QByteArray>{} : text.split('\n');
}

QByteArray lineHash(const QByteArray& line)
{
    return line.right(66).left(64);
}

// "ABCDEF01 23456789 ...": a hash as a person copies it from a printed page.
QString grouped(const QByteArray& hash)
{
    QStringList groups;
    for (qsizetype i = 0; i < hash.size(); i += 8)
        groups << QString::fromLatin1(hash.mid(i, 8)).toUpper();
    return groups.join(u' ');
}

} // namespace

class TestRegisterVerify : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QTemporaryDir m_waiting; // where documents wait before they are registered
    QString m_year;

    QString kept(const QString& name) const { return QDir(Attachments::folderPath(m_dir->path())).filePath(name); }

    // Two cards registered through the register book, each with a document from a waiting file, the second corrected
    // and the first annulled: each action a book of its own, as the window and the batch tool open one.
    void writeRegister()
    {
        QVERIFY(writeFileBytes(m_waiting.filePath(QStringLiteral("lettera.pdf")), "%PDF lettera"));
        QVERIFY(writeFileBytes(m_waiting.filePath(QStringLiteral("allegato.pdf")), "%PDF allegato"));
        {
            RegisterBook book(m_dir->path(), kYear, author());
            RegisterCard first = newCard(QStringLiteral("Richiesta"));
            first.setValue(RegisterCard::Copia, QStringLiteral("lettera.pdf"));
            QCOMPARE(book.registerCard(first, {m_waiting.filePath(QStringLiteral("lettera.pdf"))}), 1);
        }
        {
            RegisterBook book(m_dir->path(), kYear, author());
            RegisterCard second = newCard(QStringLiteral("Risposta"));
            second.setValue(RegisterCard::File01, QStringLiteral("allegato.pdf"));
            QCOMPARE(book.registerCard(second, {m_waiting.filePath(QStringLiteral("allegato.pdf"))}), 2);
        }
        {
            RegisterBook book(m_dir->path(), kYear, author());
            RegisterCard second = book.card(2);
            second.setValue(RegisterCard::Oggetto, QStringLiteral("Risposta al sollecito"));
            book.correctCard(2, second);
        }
        {
            RegisterBook book(m_dir->path(), kYear, author());
            book.annulCard(book.placeOf(QStringLiteral("1")), QStringLiteral("registrata due volte"));
        }
        QCOMPARE(readFileBytes(kept(QStringLiteral("lettera.pdf"))), QByteArray("%PDF lettera"));
    }

    RegisterCheck verified(const QByteArray& anchor = {})
    {
        const RawRecordFile file(m_year, RegisterCard::recordSize());
        return RegisterVerify::check(file, anchor);
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_year = RegisterYear::filePath(m_dir->path(), kYear);
    }

    // The register as the program wrote it, then edited outside it in one way: the outcome, and a word of what is
    // found. {lines} stands for the number of journal lines the program wrote.
    void tamperedRegister_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("anchor"); // "line N": the hash of journal line N, as a person copies it
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QString>("finding");
        QTest::addColumn<QString>("warning");
        QTest::newRow("as written") << "" << "" << true << "" << "";
        QTest::newRow("journal deleted")
            << "delete journal" << "" << false << "2026.storico non c'è più, ma all'ultimo salvataggio ne registrava "
                                                  "{lines} righe"
            << "";
        QTest::newRow("journal emptied") << "empty journal" << "" << false << "è vuoto, ma all'ultimo salvataggio"
                                         << "";
        QTest::newRow("journal cut back by one line")
            << "cut journal" << "" << false << "è stato accorciato" << "";
        QTest::newRow("card edited by hand")
            << "edit card" << "" << false
            << "Registro, scheda 2 (protocollo 2): è stata cambiata fuori dal programma (Mittente)" << "";
        QTest::newRow("document replaced")
            << "replace document" << "" << false
            << "scheda 1 (protocollo 1): Copia digitale documento, il file \"lettera.pdf\" è stato cambiato" << "";
        QTest::newRow("document deleted")
            << "delete document" << "" << false
            << "scheda 2 (protocollo 2): 1° file allegato, il file \"allegato.pdf\" non c'è più" << "";
        QTest::newRow("attachments folder removed")
            << "delete folder" << "" << false
            << "Copia digitale documento, il file \"lettera.pdf\" non c'è più: manca l'intera cartella" << "";
        QTest::newRow("document replaced, then another corrected in the program")
            << "replace then correct" << "" << false
            << "1° file allegato, il file \"allegato.pdf\" prima della correzione del 11/12/2026 09:30 era stato "
               "cambiato fuori dal programma"
            << "";
        QTest::newRow("orphan file") << "orphan" << "" << true << ""
                                     << "Il file \"estraneo.pdf\" della cartella Documenti_Allegati non è nominato";
        QTest::newRow("left-over waiting folder") << "waiting folder" << "" << true << ""
                                                  << ".plicario-attesa-Xy12ab (1 file)";
        QTest::newRow("left-over documents note") << "documents note" << "" << true << ""
                                                  << "2026.allegati-in-corso";
        // The year file's mark says the journal was sealed: a seal removed may hide a journal cut back.
        QTest::newRow("seal deleted") << "delete seal" << "" << false << "ha avuto uno storico sigillato" << "";
        QTest::newRow("journal and seal deleted")
            << "delete journal and seal" << "" << false << "ha avuto uno storico sigillato" << "";
        QTest::newRow("two journal lines swapped")
            << "swap lines" << "" << false << "Storico, riga 3: la catena degli hash è interrotta" << "";
        QTest::newRow("anchor in the journal") << "" << "line 3" << true << "" << "";
        QTest::newRow("anchor not in the journal")
            << "" << "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef" << false
            << "L'hash 0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef non compare nello storico"
            << "";
        QTest::newRow("journal and seal rewritten, against an earlier anchor")
            << "rewrite" << "line 3" << false << "non compare nello storico" << "";
    }
    void tamperedRegister()
    {
        QFETCH(QString, how);
        QFETCH(QString, anchor);
        QFETCH(bool, passes);
        QFETCH(QString, finding);
        QFETCH(QString, warning);
        writeRegister();
        const QString journal = RegisterJournal::pathFor(m_year);
        QList<QByteArray> lines = journalLines(m_year);
        // The seal the book wrote covers every line it wrote.
        const std::optional<JournalSeal> seal = JournalSeals::read(m_year);
        QVERIFY(seal.has_value());
        QCOMPARE(seal->lines, lines.size());
        QCOMPARE(seal->bytes, readFileBytes(journal).size());
        QByteArray anchorHash;
        if (anchor.startsWith(u"line "))
            anchorHash = RegisterVerify::anchorHash(grouped(lineHash(lines[anchor.mid(5).toInt() - 1])));
        else if (!anchor.isEmpty())
            anchorHash = RegisterVerify::anchorHash(anchor);
        QCOMPARE(anchorHash.isEmpty(), anchor.isEmpty());

        if (how == u"delete journal") {
            QVERIFY(QFile::remove(journal));
        } else if (how == u"empty journal") {
            QVERIFY(writeFileBytes(journal, {}));
        } else if (how == u"cut journal") {
            lines.removeLast();
            QVERIFY(writeFileBytes(journal, lines.join('\n') + '\n'));
        } else if (how == u"swap lines") {
            lines.swapItemsAt(2, 3);
            QVERIFY(writeFileBytes(journal, lines.join('\n') + '\n'));
        } else if (how == u"edit card") {
            QByteArray year = readFileBytes(m_year);
            RegisterCard second = RegisterCard::fromBytes(year.constData() + RegisterCard::recordSize());
            second.setValue(RegisterCard::Mittente, QStringLiteral("Comune di Lodi"));
            year.replace(RegisterCard::recordSize(), RegisterCard::recordSize(), second.toBytes());
            QVERIFY(writeFileBytes(m_year, year));
        } else if (how == u"replace document") {
            QVERIFY(writeFileBytes(kept(QStringLiteral("lettera.pdf")), "%PDF un'altra lettera"));
        } else if (how == u"delete document") {
            QVERIFY(QFile::remove(kept(QStringLiteral("allegato.pdf"))));
        } else if (how == u"delete folder") {
            QVERIFY(QDir(Attachments::folderPath(m_dir->path())).removeRecursively());
        } else if (how == u"replace then correct") {
            QVERIFY(writeFileBytes(kept(QStringLiteral("allegato.pdf")), "%PDF altro allegato"));
            QVERIFY(writeFileBytes(kept(QStringLiteral("nota.pdf")), "%PDF nota"));
            RegisterBook book(m_dir->path(), kYear, author());
            RegisterCard second = book.card(2);
            second.setValue(RegisterCard::File02, QStringLiteral("nota.pdf"));
            book.correctCard(2, second);
        } else if (how == u"orphan") {
            QVERIFY(writeFileBytes(kept(QStringLiteral("estraneo.pdf")), "%PDF di nessuno"));
        } else if (how == u"waiting folder") {
            QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral(".plicario-attesa-Xy12ab")));
            QVERIFY(writeFileBytes(m_dir->filePath(QStringLiteral(".plicario-attesa-Xy12ab/messaggio.eml")), "From:"));
        } else if (how == u"documents note") {
            QVERIFY(writeFileBytes(m_dir->filePath(QStringLiteral("2026.allegati-in-corso")), "lettera.pdf\n"));
        } else if (how == u"delete seal") {
            QVERIFY(QFile::remove(JournalSeals::pathFor(m_year)));
        } else if (how == u"delete journal and seal") {
            QVERIFY(QFile::remove(JournalSeals::pathFor(m_year)));
            QVERIFY(QFile::remove(journal));
        } else if (how == u"rewrite") {
            // Everything the journal, its seal and the year file's mark say, written again from the year file as it
            // stands: only an anchor kept from a daily register tells.
            QVERIFY(QFile::remove(journal));
            QVERIFY(QFile::remove(JournalSeals::pathFor(m_year)));
            QVERIFY(QFile::resize(m_year, QFileInfo(m_year).size() - JournalSeals::yearFileMark().size()));
            RegisterBook book(m_dir->path(), kYear, author());
            RegisterCard second = book.card(2);
            second.setValue(RegisterCard::Riferimenti, QStringLiteral("nuovo storico"));
            book.correctCard(2, second);
            QVERIFY(JournalSeals::read(m_year).has_value());
        } else {
            QVERIFY(how.isEmpty());
        }

        const RegisterCheck check = verified(anchorHash);
        const QString findings = check.findings().join(u'\n');
        const QString warnings = check.warnings.join(u'\n');
        QVERIFY2(check.passed() == passes, qPrintable(findings));
        if (passes)
            QVERIFY2(findings.isEmpty(), qPrintable(findings));
        else
            QVERIFY2(findings.contains(QString(finding).replace(QStringLiteral("{lines}"),
                                                                 QString::number(seal->lines))),
                     qPrintable(findings));
        // No warning where nothing was left behind: the book's own documents are each named by their card.
        if (warning.isEmpty())
            QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
        else
            QVERIFY2(warnings.contains(warning), qPrintable(warnings));
    }

    // A document named only by another year's register, by an address card or in a note listing further attachments
    // is no orphan; one named nowhere is.
    void documentsNamedElsewhereAreNoOrphans()
    {
        writeRegister();
        QVERIFY(writeFileBytes(kept(QStringLiteral("vecchio.pdf")), "2025"));
        QVERIFY(writeFileBytes(kept(QStringLiteral("contratto.pdf")), "indirizzi"));
        QVERIFY(writeFileBytes(kept(QStringLiteral("doc4.pdf")), "nota"));
        QVERIFY(writeFileBytes(kept(QStringLiteral("doc4.pdf.bak")), "nessuno"));
        {
            RegisterCard old = newCard(QStringLiteral("Vecchia"));
            old.setValue(RegisterCard::File03, QStringLiteral("C:\\Plicario\\Documenti_Allegati\\vecchio.pdf"));
            old.setValue(RegisterCard::Note, QStringLiteral("Altri allegati: doc4.pdf, doc5.pdf"));
            RegisterFile(RegisterYear::filePath(m_dir->path(), QStringLiteral("2025"))).append(old);
            AddressCard address;
            address.setValue(AddressCard::Nome, QStringLiteral("Bianchi"));
            address.setValue(AddressCard::File02, QStringLiteral("contratto.pdf"));
            AddressCardFile(m_dir->path()).append(address);
        }
        const RegisterCheck check = verified();
        QVERIFY2(check.passed(), qPrintable(check.findings().join(u'\n')));
        QCOMPARE(check.warnings,
                 QStringList{"Il file \"doc4.pdf.bak\" della cartella Documenti_Allegati non è nominato da nessuna "
                             "scheda del protocollo o dell'archivio degli indirizzi."});
    }

    // The hash from a daily register is taken as people copy it; anything else is no hash.
    void anchorHashes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("hash");
        const QByteArray h = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
        QTest::newRow("as written") << QString::fromLatin1(h) << h;
        QTest::newRow("upper case, in groups, with a line break")
            << "0123 4567 89AB CDEF 0123456789ABCDEF\n0123456789abcdef0123456789abcdef " << h;
        QTest::newRow("one digit short") << QString::fromLatin1(h.chopped(1)) << QByteArray();
        QTest::newRow("one digit more") << QString::fromLatin1(h + "0") << QByteArray();
        QTest::newRow("not hex") << QString::fromLatin1(h.chopped(1) + "g") << QByteArray();
        QTest::newRow("full-width digit") << QString::fromLatin1(h.chopped(1)) + QChar(0xFF10) << QByteArray();
    }
    void anchorHashes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, hash);
        QCOMPARE(RegisterVerify::anchorHash(text), hash);
    }
};

QTEST_GUILESS_MAIN(TestRegisterVerify)
#include "test_register_verify.moc"
