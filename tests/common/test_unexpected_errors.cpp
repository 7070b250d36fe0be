// Handlers that fail quietly or with their own message do so only for the failure they expect; anything else reaches
// the general report with its own text, instead of passing for that failure or for nothing at all.
#include "addresses/address_card.h"
#include "addresses/address_finder_window.h"
#include "common/line_list_widget.h"
#include "printing/envelope_print_window.h"
#include "printing/spreadsheet_export.h"
#include "support/pdf_print_service.h"
#include "support/test_support.h"

#include <QFile>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

namespace {

const QString kUnexpected = QStringLiteral("guasto imprevisto");

class FailingShell : public Shell
{
public:
    bool open(const QString&) override { throw std::runtime_error(kUnexpected.toStdString()); }
};

class FailingPrinter : public PdfPrintService
{
public:
    using PdfPrintService::PdfPrintService;
    bool print(QWidget*, const PreparedReport&) override { throw std::runtime_error(kUnexpected.toStdString()); }
};

} // namespace

class TestUnexpectedErrors : public QObject
{
    Q_OBJECT

    TestContext* m_ctx = nullptr;

    void expectOnlyTheReport(qsizetype before)
    {
        QCOMPARE(m_ctx->messages.log().size(), before + 1);
        QCOMPARE(m_ctx->messages.log().last().kind, Messages::Kind::Plain);
        QCOMPARE(m_ctx->messages.log().last().text, kUnexpected);
    }

private Q_SLOTS:
    void init() { m_ctx = new TestContext; }
    void cleanup() { delete m_ctx; }

    // The file was written: the export's own "cannot export" would be untrue.
    void theExportsShellFailureIsNotAWriteFailure()
    {
        FailingShell shell;
        m_ctx->context.shell = &shell;
        SpreadsheetExport(m_ctx->context, nullptr, QStringLiteral("Prova.xls"), QStringLiteral("Prova"),
                          {{QStringLiteral("Nome"), 100}}, {{QStringLiteral("Rossi")}});
        QVERIFY(QFile::exists(m_ctx->path(QStringLiteral("Prova.xls"))));
        // The two questions, then the report.
        expectOnlyTheReport(2);
    }

    void anEnvelopePrinterFailureStaysTheWarning_data()
    {
        QTest::addColumn<bool>("expected"); // a print failure the envelope knows, or any other
        QTest::newRow("report error") << true;
        QTest::newRow("unexpected") << false;
    }
    void anEnvelopePrinterFailureStaysTheWarning()
    {
        QFETCH(bool, expected);
        FailingPrinter failing(m_ctx->dir.path());
        PdfPrintService known(m_ctx->dir.path());
        known.failWith = QStringLiteral("La stampante ha segnalato un errore.");
        m_ctx->context.printService = expected ? &known : static_cast<PrintService*>(&failing);
        EnvelopePrintWindow window(m_ctx->context, {QStringLiteral("Mario Rossi")}, nullptr);
        window.show();
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("btnStampa")), Qt::LeftButton);
        if (expected) {
            QCOMPARE(m_ctx->messages.log().size(), 1);
            QCOMPARE(m_ctx->messages.log()[0].kind, Messages::Kind::Warning);
            QVERIFY(m_ctx->messages.log()[0].text.startsWith(
                QStringLiteral("Attenzione: la stampa non è andata a buon fine.")));
        } else {
            expectOnlyTheReport(0);
        }
        // Either way the window closes, as after any print.
        QVERIFY(!window.isVisible());
    }

    // A card the finder read but its receiver could not take is reported, not lost in silence.
    void aFailureLoadingTheFindersCardIsReported()
    {
        AddressCard card;
        card.setValue(AddressCard::Nome, QStringLiteral("Rossi"));
        AddressCardFile(m_ctx->dir.path()).append(card);
        AddressFinderWindow finder(
            m_ctx->context, [](int, const AddressCard&) { throw std::runtime_error(kUnexpected.toStdString()); },
            nullptr);
        finder.show();
        auto* list = finder.findChild<LineListWidget*>(QStringLiteral("lstRecords"));
        QCOMPARE(list->lines().size(), 1);
        list->setCurrentRow(0);
        Q_EMIT list->rowDoubleClicked(0);
        expectOnlyTheReport(0);
        QVERIFY(!finder.isVisible());
    }

    // An archive that cannot be read keeps the finder's written silence.
    void anUnreadableArchiveStillListsNothingQuietly()
    {
        // A folder where the archive file should be.
        QVERIFY(QDir().mkpath(m_ctx->path(AddressCardFile::kFileName)));
        AddressFinderWindow finder(
            m_ctx->context, [](int, const AddressCard&) {}, nullptr);
        finder.show();
        QVERIFY(finder.findChild<LineListWidget*>(QStringLiteral("lstRecords"))->lines().isEmpty());
        QVERIFY(m_ctx->messages.log().isEmpty());
    }
};

QTEST_MAIN(TestUnexpectedErrors)
#include "test_unexpected_errors.moc"
