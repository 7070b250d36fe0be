#include "addresses/address_archive_window.h"
#include "addresses/attachments.h"
#include "addresses/attachments_window.h"
#include "support/modal.h"
#include "support/test_support.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <optional>

namespace {

const QString kReplaceQuestion =
    QStringLiteral("Attenzione: nella cartella dei documenti allegati è presente un file con lo stesso nome.\r\n\r\n"
                   "Si vuole sovrascrivere il file esistente?");

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

AttachmentSlots threeAttachments()
{
    AttachmentSlots s;
    s.files = {QStringLiteral("a.pdf"), QStringLiteral("b.pdf"), QStringLiteral("c.pdf")};
    s.descriptions = {QStringLiteral("Primo"), QStringLiteral("Secondo"), QStringLiteral("Terzo")};
    return s;
}

} // namespace

class TestAttachmentsWindow : public QObject
{
    Q_OBJECT

    TestContext* m_ctx = nullptr;

    QString folder() const { return m_ctx->path(QStringLiteral("Documenti_Allegati")); }
    QString source(const QString& name) const { return m_ctx->path(QStringLiteral("origine/") + name); }

    // Opens the dialog from the archive window's button and lets `drive` work in it while it is modal.
    void inArchiveDialog(AddressArchiveWindow& window, const std::function<void(AttachmentsWindow*)>& drive)
    {
        inModal<AttachmentsWindow>(
            &window,
            [&] { QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("cmdFile")), Qt::LeftButton); },
            drive);
    }
    static void click(QDialog* dialog, const QString& name)
    {
        auto* w = dialog->findChild<QAbstractButton*>(name);
        QVERIFY2(w, qPrintable(name));
        QTest::mouseClick(w, Qt::LeftButton);
    }
    static QLineEdit* edit(QDialog* dialog, const QString& name) { return dialog->findChild<QLineEdit*>(name); }

private Q_SLOTS:
    void init() { m_ctx = new TestContext; }
    void cleanup() { delete m_ctx; }

    void dialogShowsTheCallersTextsTrimmed()
    {
        AttachmentSlots s = threeAttachments();
        s.files[1] = QStringLiteral("  b.pdf \t");
        AttachmentsWindow dialog(m_ctx->context, AttachmentsWindow::Mode::AddressArchive, s, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral(" Allega file"));
        QCOMPARE(edit(&dialog, QStringLiteral("txtFile02"))->text(), QStringLiteral("b.pdf"));
        QVERIFY(edit(&dialog, QStringLiteral("txtFile01"))->isReadOnly());
        QVERIFY(!edit(&dialog, QStringLiteral("txtDesc01"))->isReadOnly());
        QCOMPARE(dialog.attachments(), threeAttachments());
    }

    void openButtonFollowsTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("blanks") << QStringLiteral("   ") << false;
        QTest::newRow("a name") << QStringLiteral("lettera.odt") << true;
    }
    void openButtonFollowsTheName()
    {
        QFETCH(QString, name);
        QFETCH(bool, enabled);
        AttachmentSlots s;
        s.files = {name, QStringLiteral("x.pdf"), name};
        AttachmentsWindow dialog(m_ctx->context, AttachmentsWindow::Mode::AddressArchive, s, nullptr);
        // As the caller filled it in.
        QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("btnApri01"))->isEnabled(), enabled);
        QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("btnApri03"))->isEnabled(), enabled);
        // Cleared with the cross, and filled by a pick.
        click(&dialog, QStringLiteral("imgCancella02"));
        QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("btnApri02"))->isEnabled());
        writeFile(source(QStringLiteral("nuovo.pdf")), "pdf");
        m_ctx->fileChooser.answers.enqueue(source(QStringLiteral("nuovo.pdf")));
        click(&dialog, QStringLiteral("btnSfoglia02"));
        QVERIFY(dialog.findChild<QPushButton*>(QStringLiteral("btnApri02"))->isEnabled());
    }

    void firstPickCreatesTheFolderAndCopiesAtOnce()
    {
        writeFile(source(QStringLiteral("fattura 12.pdf")), "contenuto");
        QVERIFY(!QFileInfo::exists(folder()));
        m_ctx->fileChooser.answers.enqueue(source(QStringLiteral("fattura 12.pdf")));
        const QString name = AttachDocument(m_ctx->context, nullptr, QString());
        QCOMPARE(name, QStringLiteral("fattura 12.pdf"));
        QCOMPARE(m_ctx->fileChooser.titles, QStringList{QStringLiteral("Selezionare il file da allegare:")});
        QCOMPARE(readFile(folder() + QStringLiteral("/fattura 12.pdf")), QByteArray("contenuto"));
        QVERIFY(m_ctx->messages.log().isEmpty());
    }

    void existingDocumentAsksBeforeReplacing_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("name"); // the field's name afterwards
        QTest::newRow("yes replaces") << true << "lettera.odt";
        // No never hands the card the unrelated file already there: the pick gets a name of its own.
        QTest::newRow("no copies under a free name") << false << "lettera (2).odt";
    }
    void existingDocumentAsksBeforeReplacing()
    {
        QFETCH(bool, answer);
        QFETCH(QString, name);
        writeFile(folder() + QStringLiteral("/lettera.odt"), "vecchio");
        writeFile(source(QStringLiteral("lettera.odt")), "nuovo");
        m_ctx->fileChooser.answers.enqueue(source(QStringLiteral("lettera.odt")));
        m_ctx->messages.queueAnswer(answer);
        QCOMPARE(AttachDocument(m_ctx->context, nullptr, QStringLiteral("precedente.pdf"), ExistingName::AskToReplace),
                 name);
        QCOMPARE(m_ctx->messages.log().size(), 1);
        QCOMPARE(m_ctx->messages.log()[0].kind, Messages::Kind::Confirmation);
        QCOMPARE(m_ctx->messages.log()[0].text, kReplaceQuestion);
        // The field's name holds the picked document.
        QCOMPARE(readFile(folder() + u'/' + name), QByteArray("nuovo"));
        QCOMPARE(readFile(folder() + QStringLiteral("/lettera.odt")), answer ? QByteArray("nuovo") : "vecchio");
        QCOMPARE(QDir(folder()).entryList(QDir::Files).size(), answer ? 1 : 2);
    }

    // A register's document is evidence: it never replaces a file of the folder nor takes one over, and nothing is
    // asked.
    void registerDocumentTakesAFreeName_data()
    {
        QTest::addColumn<QStringList>("present"); // files already in the folder ("name>" a link that leads nowhere)
        QTest::addColumn<QString>("picked");      // a name in the source folder, or "=name" the folder's own file
        QTest::addColumn<QString>("name");
        QTest::newRow("a free name") << QStringList{"altro.pdf"} << "lettera.odt"
                                     << "lettera.odt";
        QTest::newRow("the name taken") << QStringList{"lettera.odt"} << "lettera.odt"
                                        << "lettera (2).odt";
        QTest::newRow("the next name taken too") << QStringList{"lettera.odt", "lettera (2).odt"} << "lettera.odt"
                                                 << "lettera (3).odt";
        QTest::newRow("no extension") << QStringList{"nota"} << "nota"
                                      << "nota (2)";
        QTest::newRow("a link that leads nowhere") << QStringList{"lettera.odt>"} << "lettera.odt"
                                                   << "lettera (2).odt";
        QTest::newRow("the folder's own file picked") << QStringList{"gia.pdf"} << "=gia.pdf"
                                                      << "gia (2).pdf";
    }
    void registerDocumentTakesAFreeName()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, picked);
        QFETCH(QString, name);
        QDir().mkpath(folder());
        for (const QString& file : present) {
            if (file.endsWith(u'>'))
                QVERIFY(QFile::link(m_ctx->path(QStringLiteral("sparito")), folder() + u'/' + file.chopped(1)));
            else
                writeFile(folder() + u'/' + file, "vecchio " + file.toUtf8());
        }
        const QString path = picked.startsWith(u'=') ? folder() + u'/' + picked.mid(1) : source(picked);
        if (!picked.startsWith(u'='))
            writeFile(path, "nuovo");
        const QByteArray content = readFile(path);
        m_ctx->fileChooser.answers.enqueue(path);
        QCOMPARE(AttachDocument(m_ctx->context, nullptr, QStringLiteral("precedente.pdf"), ExistingName::NeverReplace),
                 name);
        QVERIFY(m_ctx->messages.log().isEmpty());
        QCOMPARE(readFile(folder() + u'/' + name), content);
        for (const QString& file : present) {
            if (!file.endsWith(u'>'))
                QCOMPARE(readFile(folder() + u'/' + file), "vecchio " + file.toUtf8());
        }
        QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::System).size(), present.size() + 1);
    }

    // The dialog's mode says whose documents it attaches: the register's never replace, the archive's ask.
    void theDialogsModeDecidesOnAnExistingName_data()
    {
        QTest::addColumn<bool>("forRegister");
        QTest::newRow("register") << true;
        QTest::newRow("address archive") << false;
    }
    void theDialogsModeDecidesOnAnExistingName()
    {
        QFETCH(bool, forRegister);
        writeFile(folder() + QStringLiteral("/b.pdf"), "vecchio");
        writeFile(source(QStringLiteral("b.pdf")), "nuovo");
        m_ctx->fileChooser.answers.enqueue(source(QStringLiteral("b.pdf")));
        m_ctx->messages.queueAnswer(false);
        AttachmentsWindow dialog(
            m_ctx->context, forRegister ? AttachmentsWindow::Mode::Register : AttachmentsWindow::Mode::AddressArchive,
            threeAttachments(), nullptr);
        click(&dialog, QStringLiteral("btnSfoglia02"));
        QCOMPARE(edit(&dialog, QStringLiteral("txtFile02"))->text(), QStringLiteral("b (2).pdf"));
        QCOMPARE(readFile(folder() + QStringLiteral("/b (2).pdf")), QByteArray("nuovo"));
        QCOMPARE(readFile(folder() + QStringLiteral("/b.pdf")), QByteArray("vecchio"));
        if (forRegister) {
            QVERIFY(m_ctx->messages.log().isEmpty());
        } else {
            QCOMPARE(m_ctx->messages.log().size(), 1);
            QCOMPARE(m_ctx->messages.log()[0].text, kReplaceQuestion);
        }
    }

    // A copy that fails is told, the field keeps its name and the folder keeps exactly what it held.
    void aFailedCopyIsToldAndChangesNothing_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("existing"); // an ExistingName
        const int ask = int(ExistingName::AskToReplace);
        const int never = int(ExistingName::NeverReplace);
        QTest::newRow("picked file gone, archive") << "gone" << ask;
        QTest::newRow("picked file gone, register") << "gone" << never;
        QTest::newRow("folder is a file") << "folder" << never;
        QTest::newRow("disk full, new name") << "full" << never;
        QTest::newRow("disk full, replacing") << "full" << ask;
    }
    void aFailedCopyIsToldAndChangesNothing()
    {
        QFETCH(QString, failure);
        QFETCH(int, existing);
        const int ask = int(ExistingName::AskToReplace);
        const QString picked =
            source(failure == u"gone" ? QStringLiteral("sparito/lettera.odt") : QStringLiteral("lettera.odt"));
        if (failure != u"gone")
            writeFile(picked, QByteArray(200 * 1024, 'x'));
        QString expected;
        if (failure == u"folder") {
            QVERIFY(writeFileBytes(folder(), "un file al posto della cartella"));
            expected = QStringLiteral("Attenzione: il documento \"lettera.odt\" non è stato allegato perché non può "
                                      "essere scritto nella cartella %1.\r\n\r\n"
                                      "Accertarsi di possedere i privilegi di scrittura nella cartella.")
                           .arg(folder());
        } else {
            writeFile(folder() + QStringLiteral("/lettera.odt"), "vecchio");
            expected =
                failure == u"gone"
                    ? QStringLiteral("Attenzione: il file \"%1\" non può essere letto, quindi non è stato "
                                     "allegato.\r\n\r\nAccertarsi che il file esista ancora e di poterlo aprire.")
                          .arg(picked)
                    : QStringLiteral("Attenzione: il disco è pieno, quindi il documento \"lettera.odt\" non è "
                                     "stato allegato.\r\n\r\nLiberare spazio sul disco e riprovare.");
        }
        const QStringList before = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
        m_ctx->fileChooser.answers.enqueue(picked);
        QString name;
        {
            // A file of this process cannot grow past 4 KiB: the disk is full for the copy.
            std::optional<FileSizeLimit> limit;
            if (failure == u"full")
                limit.emplace(4096);
            name = AttachDocument(m_ctx->context, nullptr, QStringLiteral("precedente.pdf"), ExistingName(existing));
        }
        QCOMPARE(name, QStringLiteral("precedente.pdf"));
        // An unreadable pick is found before anything is asked.
        QCOMPARE(m_ctx->messages.log().size(), failure == u"full" && existing == ask ? 2 : 1);
        QCOMPARE(m_ctx->messages.log().last().kind, Messages::Kind::Warning);
        QCOMPARE(m_ctx->messages.log().last().text, expected);
        QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden), before);
        if (failure != u"folder")
            QCOMPARE(readFile(folder() + QStringLiteral("/lettera.odt")), QByteArray("vecchio"));
    }

    void cancelledFileDialogDoesNothing()
    {
        // The field's own name must not be copied from wherever the process happens to be.
        writeFile(QDir::current().filePath(QStringLiteral("relativo.pdf")), "qui");
        const QString name = AttachDocument(m_ctx->context, nullptr, QStringLiteral("relativo.pdf"));
        QFile::remove(QDir::current().filePath(QStringLiteral("relativo.pdf")));
        QCOMPARE(name, QStringLiteral("relativo.pdf"));
        QVERIFY(!QFileInfo::exists(folder()));
        QVERIFY(m_ctx->messages.log().isEmpty());
    }

    // A file name may hold any byte but '/' and NUL; one the card could not keep is not copied at all.
    void aPickedNameThatReducesToNothingCopiesNothing()
    {
        const QString odd = source(QStringLiteral("..\x01x"));
        writeFile(odd, "strano");
        m_ctx->fileChooser.answers.enqueue(odd);
        QCOMPARE(AttachDocument(m_ctx->context, nullptr, QStringLiteral("prima.pdf")), QStringLiteral("prima.pdf"));
        QVERIFY(!QFileInfo::exists(folder()));
        QVERIFY(QFileInfo::exists(odd));

        writeFile(source(QStringLiteral("nota\x02"
                                        "bis.txt")),
                  "nota");
        m_ctx->fileChooser.answers.enqueue(source(QStringLiteral("nota\x02"
                                                                 "bis.txt")));
        QCOMPARE(AttachDocument(m_ctx->context, nullptr, QString()), QStringLiteral("nota"));
        QCOMPARE(QDir(folder()).entryList(QDir::Files), QStringList{QStringLiteral("nota")});
    }

    void pickingTheFoldersOwnCopyKeepsIt()
    {
        writeFile(folder() + QStringLiteral("/gia.pdf"), "dentro");
        m_ctx->fileChooser.answers.enqueue(folder() + QStringLiteral("/gia.pdf"));
        QCOMPARE(AttachDocument(m_ctx->context, nullptr, QString()), QStringLiteral("gia.pdf"));
        QCOMPARE(readFile(folder() + QStringLiteral("/gia.pdf")), QByteArray("dentro"));
        QVERIFY(m_ctx->messages.log().isEmpty());
    }

    void openHandsTheQuotedPathToTheShell_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("opened"); // empty: nothing is opened
        QTest::newRow("plain") << "  verbale 3.pdf "
                               << "verbale 3.pdf";
        QTest::newRow("climbing out") << "../../etc/passwd"
                                      << "passwd";
        QTest::newRow("a Windows path") << "C:\\Documenti\\contratto.doc"
                                        << "contratto.doc";
        QTest::newRow("parent folder") << ".."
                                       << "";
        QTest::newRow("blank") << "   "
                               << "";
        // Cut at the first control character before the reduction, never after it.
        QTest::newRow("parent, NUL, then a name") << QStringLiteral("..") + QChar(0) + QStringLiteral("x") << "";
        QTest::newRow("a name, NUL, then a path")
            << QStringLiteral("a.pdf") + QChar(0) + QStringLiteral("/../..") << "a.pdf";
        QTest::newRow("current folder, tab, a name") << QStringLiteral(".\tlettera.odt") << "";
        QTest::newRow("a control of the undefined bytes") << QStringLiteral("..\u0081/x") << "";
        QTest::newRow("a path, then a control") << QStringLiteral("doc/../verbale.pdf\x01../..") << "verbale.pdf";
    }
    void openHandsTheQuotedPathToTheShell()
    {
        QFETCH(QString, stored);
        QFETCH(QString, opened);
        OpenAttachedDocument(m_ctx->context, stored);
        if (opened.isEmpty()) {
            QVERIFY(m_ctx->shell.opened.isEmpty());
        } else {
            QCOMPARE(m_ctx->shell.opened, QStringList{u'"' + folder() + u'/' + opened + u'"'});
        }
    }

    void apriOpensTheSlotsDocument()
    {
        AttachmentsWindow dialog(m_ctx->context, AttachmentsWindow::Mode::Register, threeAttachments(), nullptr);
        QCOMPARE(dialog.mode(), AttachmentsWindow::Mode::Register);
        click(&dialog, QStringLiteral("btnApri03"));
        QCOMPARE(m_ctx->shell.opened, QStringList{u'"' + folder() + QStringLiteral("/c.pdf\"")});
    }

    void clearSlotTwoThenApplyAndSave()
    {
        fillOneCardWithAttachments();
        writeFile(folder() + QStringLiteral("/b.pdf"), "b");
        AddressArchiveWindow window(m_ctx->context);
        window.show();
        QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("cmdPrimo")), Qt::LeftButton);
        inArchiveDialog(window, [](AttachmentsWindow* d) {
            click(d, QStringLiteral("imgCancella02"));
            click(d, QStringLiteral("btnApplica"));
        });
        QCOMPARE(window.attachments().files[1], QString());
        QCOMPARE(window.attachments().descriptions[1], QStringLiteral("Secondo"));
        QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("cmdSalva")), Qt::LeftButton);
        const AddressCard stored = AddressCardFile(m_ctx->dir.path()).read(1);
        QCOMPARE(stored.value(AddressCard::File01), QStringLiteral("a.pdf"));
        QCOMPARE(stored.value(AddressCard::File02), QString());
        QCOMPARE(stored.value(AddressCard::File03), QStringLiteral("c.pdf"));
        QVERIFY(QFileInfo::exists(folder() + QStringLiteral("/b.pdf")));
    }

    void cancelAfterAPickKeepsTheHoldersButNotTheCopy()
    {
        fillOneCardWithAttachments();
        writeFile(source(QStringLiteral("nuovo.pdf")), "nuovo");
        m_ctx->fileChooser.answers.enqueue(source(QStringLiteral("nuovo.pdf")));
        AddressArchiveWindow window(m_ctx->context);
        window.show();
        QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("cmdPrimo")), Qt::LeftButton);
        inArchiveDialog(window, [](AttachmentsWindow* d) {
            click(d, QStringLiteral("btnSfoglia01"));
            QCOMPARE(edit(d, QStringLiteral("txtFile01"))->text(), QStringLiteral("nuovo.pdf"));
            click(d, QStringLiteral("btnAnnulla"));
        });
        QCOMPARE(window.attachments().files[0], QStringLiteral("a.pdf"));
        QCOMPARE(readFile(folder() + QStringLiteral("/nuovo.pdf")), QByteArray("nuovo"));
    }

    void longDescriptionIsCutWhenSaved()
    {
        const QString description = QString(300, u'd');
        AddressArchiveWindow window(m_ctx->context);
        window.show();
        window.findChild<QLineEdit*>(QStringLiteral("txtNome"))->setText(QStringLiteral("Con allegato"));
        inArchiveDialog(window, [&](AttachmentsWindow* d) {
            edit(d, QStringLiteral("txtDesc03"))->setText(description);
            QCOMPARE(edit(d, QStringLiteral("txtDesc03"))->text(), description);
            click(d, QStringLiteral("btnApplica"));
        });
        QCOMPARE(window.attachments().descriptions[2], description);
        QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("cmdSalva")), Qt::LeftButton);
        QCOMPARE(AddressCardFile(m_ctx->dir.path()).read(1).value(AddressCard::Desc03), QString(250, u'd'));
    }

private:
    void fillOneCardWithAttachments()
    {
        AddressCard card;
        card.setValue(AddressCard::Nome, QStringLiteral("Bianchi"));
        const AttachmentSlots s = threeAttachments();
        for (int i = 0; i < 3; ++i) {
            card.setValue(AddressCard::File01 + i, s.files[i]);
            card.setValue(AddressCard::Desc01 + i, s.descriptions[i]);
        }
        AddressCardFile(m_ctx->dir.path()).append(card);
    }
};

QTEST_MAIN(TestAttachmentsWindow)
#include "test_attachments_window.moc"
