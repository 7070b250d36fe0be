#include "addresses/attachments.h"
#include "addresses/attachments_window.h"
#include "common/record_file.h"
#include "register/daily_register_window.h"
#include "register/register_card.h"
#include "register/register_field_labels.h"
#include "register/register_journal.h"
#include "register/register_window.h"
#include "support/pdf_print_service.h"
#include "support/test_support.h"

#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using Kind = Messages::Kind;

namespace {

RegisterCard card(const QString& number, const QString& subject)
{
    RegisterCard c;
    c.setValue(RegisterCard::Numero, number);
    c.setValue(RegisterCard::Tipologia, QStringLiteral("In entrata"));
    c.setValue(RegisterCard::DataReg, QStringLiteral("10/12/2026"));
    c.setValue(RegisterCard::Oggetto, subject);
    c.setValue(RegisterCard::Mittente, QStringLiteral("Comune di Pavia"));
    return c;
}

JournalAuthor at(const char* when)
{
    return {QStringLiteral("mario"), JournalAuthor::kWindow, QDateTime::fromString(QLatin1String(when), Qt::ISODate)};
}

QString bodyOf(const PreparedReport& report)
{
    QStringList lines;
    for (const PreparedPage& page : report.pages)
        lines += page.find(QStringLiteral("righe"))->lines;
    return lines.join(u'\n');
}

} // namespace

class TestDailyRegisterWindow : public QObject
{
    Q_OBJECT

    TestContext* m_ctx = nullptr;
    PdfPrintService* m_printer = nullptr;
    QString m_year;

    std::unique_ptr<DailyRegisterWindow> open()
    {
        auto dialog = std::make_unique<DailyRegisterWindow>(m_ctx->context, m_year, nullptr);
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            qWarning("daily register window not exposed");
        return dialog;
    }
    static void click(QWidget* w, const char* name)
    {
        auto* b = w->findChild<QPushButton*>(QLatin1String(name));
        QVERIFY2(b, name);
        QTest::mouseClick(b, Qt::LeftButton);
    }

private Q_SLOTS:
    void init()
    {
        m_ctx = new TestContext;
        m_printer = new PdfPrintService(m_ctx->dir.path());
        m_ctx->context.printService = m_printer;
        m_ctx->clock.date = QDate(2026, 12, 10);
        m_year = RegisterYear::filePath(m_ctx->dir.path(), QStringLiteral("2026"));
        RawRecordFile file(m_year, RegisterCard::recordSize());
        RegisterJournalWriter(file, at("2026-12-09T17:00:00+01:00")).registerCard(card("1", "Ieri").toBytes());
        RegisterJournalWriter(file, at("2026-12-10T09:00:00+01:00")).registerCard(card("2", "Oggi").toBytes());
        RegisterJournalWriter(file, at("2026-12-10T11:00:00+01:00")).annulCard(1, QStringLiteral("doppia"));
    }
    void cleanup()
    {
        delete m_printer;
        delete m_ctx;
    }

    // Opens on today, keeps to the register's year, and fits a small screen.
    void opensOnTodayWithinTheYear()
    {
        auto dialog = open();
        QCOMPARE(dialog->windowTitle(), QStringLiteral(" Registro giornaliero"));
        auto* calendar = dialog->findChild<QCalendarWidget*>(QStringLiteral("calGiorno"));
        QVERIFY(calendar);
        QCOMPARE(calendar->selectedDate(), QDate(2026, 12, 10));
        QCOMPARE(calendar->minimumDate(), QDate(2026, 1, 1));
        QCOMPARE(calendar->maximumDate(), QDate(2026, 12, 31));
        QVERIFY(calendar->isAncestorOf(QApplication::focusWidget()));
        dialog->setDay(QDate(2027, 1, 5));
        QCOMPARE(dialog->day(), QDate(2026, 12, 31));
        QVERIFY(dialog->width() <= 1366 && dialog->height() <= 698);

        // Early in the next year the last days' registrations may still come: the calendar reaches today.
        m_ctx->clock.date = QDate(2027, 1, 5);
        auto later = open();
        QCOMPARE(later->findChild<QCalendarWidget*>(QStringLiteral("calGiorno"))->maximumDate(), QDate(2027, 1, 5));
        QCOMPARE(later->day(), QDate(2027, 1, 5));
    }

    // The day is read under the year's lock: while another workstation holds it, nothing is shown half saved, and
    // the user is told.
    void readsUnderTheYearsLock()
    {
        struct GiveUp : LockWait
        {
            bool keepWaiting(const QString&, qint64) override { return false; }
        } giveUp;
        const ScopedLockWait installed(&giveUp);
        auto dialog = open();
        {
            const RawRecordFile held(m_year, RegisterCard::recordSize());
            click(dialog.get(), "btnAnteprima");
        }
        QCOMPARE(m_printer->previews(), 0);
        QCOMPARE(m_ctx->messages.log().size(), 1);
        QVERIFY2(m_ctx->messages.log()[0].text.contains(QStringLiteral("in uso da un'altra postazione")),
                 qPrintable(m_ctx->messages.log()[0].text));
        click(dialog.get(), "btnAnteprima");
        QCOMPARE(m_printer->previews(), 1);
    }

    // A journal whose chain is broken still gives the day's register, with the warning at the top; saving it as a
    // PDF says so in a warning box that names the lines.
    void aBrokenChainIsShownAndSaid()
    {
        QByteArray journal = readFileBytes(RegisterJournal::pathFor(m_year));
        QList<QByteArray> lines = journal.trimmed().split('\n');
        lines.swapItemsAt(0, 1);
        QVERIFY(writeFileBytes(RegisterJournal::pathFor(m_year), lines.join('\n') + '\n'));
        auto dialog = open();
        click(dialog.get(), "btnAnteprima");
        QCOMPARE(m_printer->previews(), 1);
        const QString body = bodyOf(*m_printer->lastPreviewed());
        QVERIFY2(body.startsWith(QStringLiteral("ATTENZIONE: lo storico del registro 2026 non è integro")),
                 qPrintable(body));
        QVERIFY(body.contains(QStringLiteral("    Riga 1 dello storico: ")));

        const QString pdf = m_ctx->dir.filePath(QStringLiteral("giorno.pdf"));
        m_ctx->saveFileChooser.answers.enqueue(pdf);
        click(dialog.get(), "btnSalvaPdf");
        QVERIFY(pdfPageTexts(pdf).join(u'\n').contains(QStringLiteral("ATTENZIONE")));
        QCOMPARE(m_ctx->messages.log().size(), 1);
        QCOMPARE(m_ctx->messages.log()[0].kind, Kind::Warning);
        QVERIFY2(m_ctx->messages.log()[0].text.contains(QStringLiteral("lo storico del registro non è integro")),
                 qPrintable(m_ctx->messages.log()[0].text));
        QVERIFY(m_ctx->messages.log()[0].text.contains(QStringLiteral("Riga 1 dello storico: ")));
    }

    // The daily register names each field as the windows label it: the register window's fields and mail type,
    // and the attachments window's files and descriptions.
    void fieldsAreNamedAsTheWindowsLabelThem()
    {
        RegisterWindow window(m_ctx->context);
        int edits = 0;
        for (int f = 0; f < RegisterCard::fieldCount(); ++f) {
            const QString name = QStringLiteral("txt") + QLatin1String(RegisterCard::fields()[f].name);
            if (auto* edit = window.findChild<QLineEdit*>(name)) {
                QCOMPARE(RegisterFieldLabels::of(f), edit->accessibleName());
                ++edits;
            }
        }
        QCOMPARE(edits, 18); // every field but the mail type and the attachments
        QCOMPARE(RegisterFieldLabels::of(RegisterCard::Tipologia),
                 window.findChild<QGroupBox*>(QStringLiteral("panTipologia"))->title());
        AttachmentsWindow attachments(m_ctx->context, AttachmentsWindow::Mode::Register, AttachmentSlots(), nullptr);
        for (int i = 0; i < 3; ++i) {
            const QString nn = QStringLiteral("0%1").arg(i + 1);
            QCOMPARE(RegisterFieldLabels::of(RegisterCard::File01 + i),
                     attachments.findChild<QLineEdit*>(QStringLiteral("txtFile") + nn)->accessibleName());
            QCOMPARE(RegisterFieldLabels::of(RegisterCard::Desc01 + i),
                     attachments.findChild<QLineEdit*>(QStringLiteral("txtDesc") + nn)->accessibleName());
        }
    }

    // Preview, print and Enter on a day all show the chosen day's register, read from the journal now.
    void previewAndPrintShowTheChosenDay()
    {
        auto dialog = open();
        click(dialog.get(), "btnAnteprima");
        QCOMPARE(m_printer->previews(), 1);
        const QString today = bodyOf(*m_printer->lastPreviewed());
        QVERIFY2(today.contains(QStringLiteral("N. 2  alle 09:00  In entrata  Mittente: Comune di Pavia\n")),
                 qPrintable(today));
        QVERIFY(today.contains(QStringLiteral("Motivo: doppia")));
        QVERIFY(!today.contains(QStringLiteral("Ieri")));
        QVERIFY(!today.contains(QStringLiteral("ATTENZIONE")));
        QCOMPARE(m_printer->lastPreviewed()->pages.back().find(QStringLiteral("pagina"))->lines,
                 QStringList{QStringLiteral("Pagina 1 di 1")});

        auto* calendar = dialog->findChild<QCalendarWidget*>(QStringLiteral("calGiorno"));
        calendar->setSelectedDate(QDate(2026, 12, 9));
        click(dialog.get(), "btnStampa");
        QCOMPARE(m_printer->printedFiles().size(), 1);
        // The 9th's card was annulled on the 10th: its own day's register says so.
        const QString yesterday = bodyOf(*m_printer->lastPrinted());
        QVERIFY(yesterday.contains(QStringLiteral("Oggetto: Ieri")));
        QVERIFY2(
            yesterday.contains(QStringLiteral("N. 1  alle 17:00, con data di registrazione 10/12/2026  In entrata  "
                                              "Mittente: Comune di Pavia  ANNULLATA\n")),
            qPrintable(yesterday));
        QVERIFY(yesterday.contains(QStringLiteral("    Registrazione annullata il 10/12/2026 alle 11:00 da mario: "
                                                  "doppia")));

        auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
        QVERIFY(days);
        days->setFocus();
        QTest::keyClick(days, Qt::Key_Return);
        QCOMPARE(m_printer->previews(), 2);
    }

    // "Salva PDF" writes a PDF/A file where the user chose and says where; a cancelled choice writes nothing.
    void savePdfSaysWhere()
    {
        auto dialog = open();
        click(dialog.get(), "btnSalvaPdf");
        QCOMPARE(m_ctx->saveFileChooser.suggested,
                 QStringList{m_ctx->dir.filePath(QStringLiteral("Registro giornaliero 2026-12-10.pdf"))});
        QVERIFY(m_ctx->messages.log().isEmpty());

        const QString pdf = m_ctx->dir.filePath(QStringLiteral("giorno.pdf"));
        m_ctx->saveFileChooser.answers.enqueue(pdf);
        click(dialog.get(), "btnSalvaPdf");
        QVERIFY(readFileBytes(pdf).contains("pdfaid:part=\"1\""));
        QCOMPARE(m_ctx->messages.log().size(), 1);
        QCOMPARE(m_ctx->messages.log()[0].kind, Kind::Information);
        QCOMPARE(m_ctx->messages.log()[0].text,
                 QStringLiteral("Registro giornaliero del 10/12/2026 salvato nel file PDF:\n") + pdf);
    }

    // A journal that cannot be read is said in words; the window stays for another try.
    void anUnreadableJournalIsReported()
    {
        QFile::remove(RegisterJournal::pathFor(m_year));
        QVERIFY(QDir().mkdir(RegisterJournal::pathFor(m_year)));
        auto dialog = open();
        click(dialog.get(), "btnAnteprima");
        QCOMPARE(m_printer->previews(), 0);
        QCOMPARE(m_ctx->messages.log().size(), 1);
        QVERIFY(!m_ctx->messages.log()[0].text.isEmpty());
        QVERIFY(dialog->isVisible());
    }
};

QTEST_MAIN(TestDailyRegisterWindow)
#include "test_daily_register_window.moc"
