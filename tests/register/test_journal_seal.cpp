#include "common/errors.h"
#include "register/journal_seal.h"
#include "register/register_card.h"
#include "register/register_journal.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray hashOf(char digit)
{
    return QByteArray(64, digit);
}

// A journal line as the writer ends it: its hash last.
QByteArray line(int n, char digit)
{
    return "{\"tipo\":\"registrazione\",\"scheda\":" + QByteArray::number(n) + ",\"hash\":\"" + hashOf(digit) +
           "\"}\n";
}

} // namespace

class TestJournalSeal : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_year;

    QString sealPath() const { return JournalSeals::pathFor(m_year); }
    QString journalPath() const { return RegisterJournal::pathFor(m_year); }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_year = RegisterYear::filePath(m_dir->path(), QStringLiteral("2026"));
    }

    void writtenAsOneLineAndReadBack()
    {
        QVERIFY(!JournalSeals::read(m_year).has_value());
        JournalSeals::write(m_year, {3, 240, hashOf('a')});
        QCOMPARE(sealPath(), m_dir->filePath(QStringLiteral("2026.sigillo")));
        QCOMPARE(readFileBytes(sealPath()), "{\"righe\":3,\"byte\":240,\"hash\":\"" + hashOf('a') + "\"}\n");
        // Replaced whole.
        JournalSeals::write(m_year, {4, 320, hashOf('b')});
        const std::optional<JournalSeal> seal = JournalSeals::read(m_year);
        QVERIFY(seal.has_value());
        QCOMPARE(seal->lines, 4);
        QCOMPARE(seal->bytes, 320);
        QCOMPARE(seal->hash, hashOf('b'));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"2026.sigillo"});
    }

    // Whatever is at the seal's place and is not a seal is an error naming the file, never "no seal".
    void whatIsNotASealIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("words");
        const QByteArray hash = hashOf('c');
        QTest::newRow("empty") << QByteArray() << "non è un sigillo";
        QTest::newRow("text") << QByteArray("sigillo\n") << "non è un sigillo";
        QTest::newRow("a key missing") << "{\"righe\":3,\"hash\":\"" + hash + "\"}" << "non è un sigillo";
        QTest::newRow("a key more") << "{\"righe\":3,\"byte\":240,\"hash\":\"" + hash + "\",\"x\":1}"
                                    << "non è un sigillo";
        QTest::newRow("short hash") << "{\"righe\":3,\"byte\":240,\"hash\":\"" + hash.chopped(1) + "\"}"
                                    << "non è un sigillo";
        QTest::newRow("no lines") << "{\"righe\":0,\"byte\":0,\"hash\":\"" + hash + "\"}" << "non è un sigillo";
        QTest::newRow("half a line") << "{\"righe\":1.5,\"byte\":240,\"hash\":\"" + hash + "\"}"
                                     << "non è un sigillo";
        QTest::newRow("fewer bytes than its lines take") << "{\"righe\":3,\"byte\":100,\"hash\":\"" + hash + "\"}"
                                                         << "non è un sigillo";
        const QByteArray one = "{\"righe\":3,\"byte\":240,\"hash\":\"" + hash + "\"}\n";
        QTest::newRow("two seals") << one + one << "non è un sigillo";
        QTest::newRow("a folder") << QByteArray("<folder>") << "non si può leggere";
    }
    void whatIsNotASealIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, words);
        if (bytes == "<folder>")
            QVERIFY(QDir().mkpath(sealPath()));
        else
            QVERIFY(writeFileBytes(sealPath(), bytes));
        try {
            JournalSeals::read(m_year);
            QFAIL("a damaged seal was read");
        } catch (const ArchiveAccessError& e) {
            QVERIFY2(e.message().contains(QDir::toNativeSeparators(sealPath())), qPrintable(e.message()));
            QVERIFY2(e.message().contains(words), qPrintable(e.message()));
        }
    }

    void aSealThatCannotBeWrittenIsAnError()
    {
        // The year's folder is a regular file: nothing can be created inside it, also as root.
        QVERIFY(writeFileBytes(m_dir->filePath(QStringLiteral("cartella")), "file"));
        const QString year = m_dir->filePath(QStringLiteral("cartella/2026.prt"));
        try {
            JournalSeals::write(year, {1, 80, hashOf('d')});
            QFAIL("the seal was reported written");
        } catch (const ArchiveAccessError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("2026.sigillo")), qPrintable(e.message()));
        }
    }

    // The journal against a seal of its first two lines.
    void journalAgainstItsSeal_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("problem"); // empty: none
        QTest::newRow("as sealed") << "" << "";
        QTest::newRow("grown since") << "grown" << "";
        QTest::newRow("deleted") << "deleted" << "non c'è più, ma all'ultimo salvataggio ne registrava 2 righe";
        QTest::newRow("emptied") << "emptied" << "è vuoto, ma all'ultimo salvataggio ne registrava 2 righe";
        QTest::newRow("cut back by one line")
            << "cut"
            << "è stato accorciato: è di 110 byte, ma all'ultimo salvataggio ne registrava 2 righe (220 byte)";
        QTest::newRow("last line's hash rewritten") << "rewritten" << "non termina più con il suo hash";
        QTest::newRow("last line's end removed, a line added") << "joined" << "non termina più con il suo hash";
        QTest::newRow("a folder in its place") << "folder" << "non si può leggere";
    }
    void journalAgainstItsSeal()
    {
        QFETCH(QString, how);
        QFETCH(QString, problem);
        const QByteArray sealed = line(1, 'a') + line(2, 'b');
        QCOMPARE(sealed.size(), 220);
        const JournalSeal seal{2, sealed.size(), hashOf('b')};
        QByteArray journal = sealed;
        if (how == u"grown")
            journal += line(3, 'c');
        else if (how == u"emptied")
            journal.clear();
        else if (how == u"cut")
            journal = line(1, 'a');
        else if (how == u"rewritten")
            journal = line(1, 'a') + line(2, 'e');
        else if (how == u"joined")
            journal = sealed.chopped(1) + line(3, 'c');
        if (how == u"folder")
            QVERIFY(QDir().mkpath(journalPath()));
        else if (how != u"deleted")
            QVERIFY(writeFileBytes(journalPath(), journal));
        const QString found = JournalSeals::problem(m_year, seal);
        if (problem.isEmpty()) {
            QVERIFY2(found.isEmpty(), qPrintable(found));
            return;
        }
        QVERIFY2(found.contains(problem), qPrintable(found));
        QVERIFY2(found.contains(QDir::toNativeSeparators(journalPath())), qPrintable(found));
    }
};

QTEST_GUILESS_MAIN(TestJournalSeal)
#include "test_journal_seal.moc"
