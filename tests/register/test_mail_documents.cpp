#include "addresses/attachments.h"
#include "register/mail_documents.h"
#include "register/mail_registration.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

QString fixture(const char* name)
{
    return QStringLiteral(PLICARIO_SOURCE_DIR "/tests/register/fixtures/mail/") + QLatin1String(name);
}

// Bytes that no text conversion leaves alone: every value, in an order of their own for each seed.
QByteArray binary(int seed, int size)
{
    QByteArray out(size, '\0');
    for (int i = 0; i < size; ++i)
        out[i] = char((i * 7 + seed * 31) & 0xFF);
    return out;
}

QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    for (qsizetype at = 0; at < encoded.size(); at += 76)
        out += encoded.mid(at, 76) + "\r\n";
    return out;
}

QByteArray textPart(const QByteArray& text)
{
    return "Content-Type: text/plain; charset=utf-8\r\n\r\n" + text + "\r\n";
}

// A file as a mail program attaches it; `shownInside` gives a picture a Content-ID and no disposition instead.
QByteArray filePart(const QByteArray& type, const QByteArray& name, const QByteArray& data, bool shownInside = false)
{
    QByteArray part = "Content-Type: " + type + "; name=\"" + name + "\"\r\nContent-Transfer-Encoding: base64\r\n";
    part += shownInside ? "Content-ID: <" + name + "@01DA>\r\n"
                        : "Content-Disposition: attachment; filename=\"" + name + "\"\r\n";
    return part + "\r\n" + base64Lines(data);
}

QByteArray multipart(const QByteArray& type, const QByteArray& boundary, const QList<QByteArray>& parts)
{
    QByteArray out = "Content-Type: " + type + "; boundary=\"" + boundary + "\"\r\n\r\n";
    for (const QByteArray& part : parts)
        out += "--" + boundary + "\r\n" + part + "\r\n";
    return out + "--" + boundary + "--\r\n";
}

QByteArray message(const QByteArray& body)
{
    return "From: Ufficio acquisti <acquisti@fornitore.example.it>\r\nTo: protocollo@example.org\r\n"
           "Subject: Ordine 2026/118\r\nDate: Tue, 17 Mar 2026 11:20:00 +0100\r\nMessage-ID: <ord-118@example.it>\r\n"
           "MIME-Version: 1.0\r\n" +
           body;
}

// A TNEF stream written by hand after Microsoft's public description of the format ([MS-OXTNEF]): Debian has
// readers of it (tnef, ytnef, which both read these streams) but no writer. Each attribute is a level (1 message,
// 2 attachment), an id, a length, the data and the sum of its bytes.
class TnefStream
{
public:
    enum Damage
    {
        None,
        BadChecksum,
        LyingProperties
    };

    TnefStream()
    {
        m_bytes = le32(0x223E9F78) + le16(0x0001);
        attribute(1, 0x00089006, le32(0x00010000));          // version
        attribute(1, 0x00069007, le32(1252) + le32(0));      // code page
        attribute(1, 0x00078008, "IPM.Microsoft Mail.Note"); // message class
    }

    // One attached file: its 8-bit title, its data and, when given, its long name as Outlook writes it (Unicode).
    void file(const QByteArray& title, const QByteArray& data, const QString& longName = {}, Damage damage = None)
    {
        attribute(2, 0x00069002, le16(1) + le32(0xFFFFFFFF) + le16(0) + le16(0) + le32(0)); // rendering: a file
        attribute(2, 0x00018010, title + '\0');
        attribute(2, 0x0006800F, data, damage == BadChecksum);
        if (damage == LyingProperties) {
            attribute(2, 0x00069005, le32(5000) + le32(0)); // 5000 properties in 8 bytes
        } else if (!longName.isEmpty()) {
            QByteArray utf16(reinterpret_cast<const char*>(longName.utf16()), (longName.size() + 1) * 2);
            QByteArray value = le32(1) + le32(quint32(utf16.size())) + utf16;
            value += QByteArray((4 - utf16.size() % 4) % 4, '\0');
            attribute(2, 0x00069005, le32(1) + le32(0x3707001F) + value); // PR_ATTACH_LONG_FILENAME, Unicode
        }
    }

    // An attached Outlook message: a TNEF stream of its own, kept as an object after the 16 bytes of its interface id.
    void message(const QByteArray& stream)
    {
        attribute(2, 0x00069002, le16(1) + le32(0xFFFFFFFF) + le16(0) + le16(0) + le32(0));
        const QByteArray object = QByteArray::fromHex("0703020000000000c000000000000046") + stream;
        QByteArray value = le32(1) + le32(quint32(object.size())) + object;
        value += QByteArray((4 - object.size() % 4) % 4, '\0');
        attribute(2, 0x00069005, le32(1) + le32(0x3701000D) + value); // PR_ATTACH_DATA_OBJ, an object
    }

    const QByteArray& bytes() const { return m_bytes; }

private:
    static QByteArray le32(quint32 v)
    {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    }
    static QByteArray le16(quint16 v)
    {
        QByteArray b(2, '\0');
        qToLittleEndian(v, b.data());
        return b;
    }
    void attribute(quint8 level, quint32 id, const QByteArray& data, bool badChecksum = false)
    {
        quint16 sum = 0;
        for (const char c : data)
            sum += quint8(c);
        m_bytes += char(level) + le32(id) + le32(quint32(data.size())) + data + le16(sum + (badChecksum ? 1 : 0));
    }

    QByteArray m_bytes;
};

const QString kOfferName = QStringLiteral("Offerta città.pdf");
const QByteArray kOffer = "%PDF-1.7\n" + binary(1, 3000);
const QByteArray kPriceList = binary(2, 1234);

QByteArray winmail(TnefStream::Damage secondFile = TnefStream::None)
{
    TnefStream s;
    s.file("OFFERT~1.PDF", kOffer, kOfferName);
    s.file("listino.xlsx", kPriceList, {}, secondFile);
    return s.bytes();
}

QByteArray withWinmail(const QByteArray& stream)
{
    return message(
        multipart("multipart/mixed", "tnef",
                  {textPart("In allegato offerta e listino."), filePart("image/jpeg", "image001.jpg", binary(3, 700)),
                   filePart("application/ms-tnef", "winmail.dat", stream)}));
}

// The uuencoded fixture (written with Python's binascii, blanks at line ends cut as a mail program does) with its
// first file cut off after three lines.
QByteArray uuencodedCutShort()
{
    QList<QByteArray> lines = readFileBytes(fixture("uuencoded.eml")).split('\n');
    const qsizetype begin = lines.indexOf("begin 644 verbale.pdf\r");
    const qsizetype end = lines.indexOf("end\r", begin);
    lines.remove(begin + 4, end - begin - 3);
    return lines.join('\n');
}

struct Kept
{
    QString name;
    QByteArray bytes;
};

} // namespace

Q_DECLARE_METATYPE(QList<Kept>)
Q_DECLARE_METATYPE(MailDocuments::Kind)

class TestMailDocuments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Names as mail programs and servers give them, in the rank the card gives them.
    void kinds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<MailDocuments::Kind>("kind");
        using K = MailDocuments::Kind;
        QTest::newRow("pdf") << "Ordine 118.PDF" << K::Document;
        QTest::newRow("signed invoice") << "IT01234567890_00042.xml.p7m" << K::Document;
        QTest::newRow("office") << "verbale.docx" << K::Document;
        QTest::newRow("archive") << "progetto.7z" << K::Document;
        QTest::newRow("forwarded message") << "Re: sopralluogo.eml" << K::Other;
        QTest::newRow("fax scan") << "fax0042.tif" << K::Other;
        QTest::newRow("photo") << "IMG_2041.JPG" << K::Picture;
        QTest::newRow("outlook picture") << "image003.png" << K::BodyPiece;
        QTest::newRow("server fragment") << "att24916.htm" << K::BodyPiece;
        QTest::newRow("exchange text") << "ATT00001.txt" << K::BodyPiece;
        QTest::newRow("html body") << "messaggio.html" << K::BodyPiece;
        QTest::newRow("detached signature") << "smime.p7s" << K::Signature;
    }
    void kinds()
    {
        QFETCH(QString, name);
        QFETCH(MailDocuments::Kind, kind);
        QCOMPARE(MailDocuments::kindOf(name), kind);
    }

    // The card made from a message: its three document slots, their descriptions and the note, and every kept file
    // (waitingFiles) equal to the bytes the sender attached; nothing else is left in the waiting folder.
    void card_data()
    {
        QTest::addColumn<QByteArray>("mail");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("descriptions");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QList<Kept>>("kept");

        const QByteArray order = "%PDF-1.4\n" + binary(4, 5000);
        const QByteArray logo = binary(5, 900);
        const QByteArray fragment = "<html><body><p>Cordiali saluti</p></body></html>";
        const QByteArray footer = binary(6, 300);
        QTest::newRow("outlook forward through a server")
            << message(multipart("multipart/mixed", "fw",
                                 {textPart("Vi inoltro l'ordine."), filePart("image/jpeg", "image001.jpg", logo),
                                  filePart("text/html", "att24916.htm", fragment),
                                  filePart("image/png", "image002.png", footer, true),
                                  filePart("application/pdf", "Ordine 118.pdf", order)}))
            << QStringList{"Ordine 118.pdf", "image001.jpg", "att24916.htm"}
            << QStringList{"Ordine 118.pdf", "image001.jpg", "att24916.htm"} << "Altri allegati: image002.png"
            << QList<Kept>{{"Ordine 118.pdf", order},
                           {"image001.jpg", logo},
                           {"att24916.htm", fragment},
                           {"image002.png", footer}};

        const QByteArray offer = binary(7, 2048);
        const QByteArray invoice = binary(8, 4000);
        const QByteArray signature = binary(9, 1500);
        QTest::newRow("signed message")
            << message(multipart(
                   "multipart/signed; protocol=\"application/pkcs7-signature\"; micalg=sha-256", "sig",
                   {multipart("multipart/mixed", "inner",
                              {textPart("Offerta e fattura."),
                               filePart("application/vnd.openxmlformats-officedocument.wordprocessingml.document",
                                        "offerta.docx", offer),
                               filePart("application/pkcs7-mime", "IT01234567890_00042.xml.p7m", invoice)}),
                    filePart("application/pkcs7-signature", "smime.p7s", signature)}))
            << QStringList{"offerta.docx", "IT01234567890_00042.xml.p7m", ""}
            << QStringList{"offerta.docx", "IT01234567890_00042.xml.p7m", ""} << "Firma separata: smime.p7s"
            << QList<Kept>{{"offerta.docx", offer}, {"IT01234567890_00042.xml.p7m", invoice}, {"smime.p7s", signature}};

        const QByteArray nameless = binary(12, 900);
        QTest::newRow("signature without a name")
            << message(multipart("multipart/signed; protocol=\"application/pkcs7-signature\"", "sig",
                                 {multipart("multipart/mixed", "inner",
                                            {textPart("Offerta."), filePart("application/pdf", "offerta.pdf", offer)}),
                                  "Content-Type: application/pkcs7-signature\r\nContent-Transfer-Encoding: base64\r\n"
                                  "Content-Disposition: attachment\r\n\r\n" +
                                      base64Lines(nameless)}))
            << QStringList{"offerta.pdf", "", ""} << QStringList{"offerta.pdf", "", ""} << "Firma separata: allegato"
            << QList<Kept>{{"offerta.pdf", offer}, {"allegato", nameless}};

        // What the reader could not read comes first in the note, then what the documents could not give.
        QTest::newRow("a reader's problem and a signature")
            << message(multipart("multipart/mixed", "mix",
                                 {"Content-Type: multipart/alternative; boundary=\"alt\"\r\n\r\n--alt--\r\n",
                                  filePart("application/pdf", "Ordine 118.pdf", order),
                                  filePart("application/pkcs7-signature", "smime.p7s", signature)}))
            << QStringList{"Ordine 118.pdf", "", ""} << QStringList{"Ordine 118.pdf", "", ""}
            << "struttura MIME incompleta: la parte multipart/alternative non contiene alcuna parte; "
               "Firma separata: smime.p7s"
            << QList<Kept>{{"Ordine 118.pdf", order}, {"smime.p7s", signature}};

        QTest::newRow("winmail.dat with two files")
            << withWinmail(winmail()) << QStringList{kOfferName, "listino.xlsx", "image001.jpg"}
            << QStringList{kOfferName, "listino.xlsx", "image001.jpg"} << QString()
            << QList<Kept>{{kOfferName, kOffer}, {"listino.xlsx", kPriceList}, {"image001.jpg", binary(3, 700)}};

        TnefStream forwarded;
        forwarded.file("listino.xlsx", kPriceList);
        TnefStream outer;
        outer.file("OFFERT~1.PDF", kOffer, kOfferName);
        outer.message(forwarded.bytes());
        QTest::newRow("winmail.dat with an attached Outlook message")
            << withWinmail(outer.bytes()) << QStringList{kOfferName, "listino.xlsx", "image001.jpg"}
            << QStringList{kOfferName, "listino.xlsx", "image001.jpg"} << QString()
            << QList<Kept>{{kOfferName, kOffer}, {"listino.xlsx", kPriceList}, {"image001.jpg", binary(3, 700)}};

        const QByteArray badChecksum = winmail(TnefStream::BadChecksum);
        QTest::newRow("winmail.dat with a bad checksum")
            << withWinmail(badChecksum) << QStringList{kOfferName, "image001.jpg", ""}
            << QStringList{kOfferName, "image001.jpg", ""}
            << "winmail.dat di Outlook danneggiato: letto in parte (senza contenuto: listino.xlsx)"
            << QList<Kept>{{kOfferName, kOffer}, {"image001.jpg", binary(3, 700)}, {"winmail.dat", badChecksum}};

        const QByteArray lying = winmail(TnefStream::LyingProperties);
        QTest::newRow("winmail.dat whose properties lie")
            << withWinmail(lying) << QStringList{kOfferName, "listino.xlsx", "image001.jpg"}
            << QStringList{kOfferName, "listino.xlsx", "image001.jpg"}
            << "winmail.dat di Outlook danneggiato: letto in parte"
            << QList<Kept>{{kOfferName, kOffer},
                           {"listino.xlsx", kPriceList},
                           {"image001.jpg", binary(3, 700)},
                           {"winmail.dat", lying}};

        const QByteArray cut = winmail().left(200);
        QTest::newRow("winmail.dat cut short")
            << withWinmail(cut) << QStringList{"image001.jpg", "", ""} << QStringList{"image001.jpg", "", ""}
            << "winmail.dat di Outlook danneggiato: nessun allegato letto (senza contenuto: OFFERT~1.PDF)"
            << QList<Kept>{{"image001.jpg", binary(3, 700)}, {"winmail.dat", cut}};

        // The bytes the fixture's generator encoded.
        QByteArray minutes = "%PDF-1.4\n";
        for (int i = 0; i < 991; ++i)
            minutes += char((i * 7 + 3) % 256);
        const QByteArray shortNote("\x00\xFF", 2);
        QTest::newRow("uuencoded in plain text")
            << readFileBytes(fixture("uuencoded.eml")) << QStringList{"verbale.pdf", "nota breve.bin", ""}
            << QStringList{"verbale.pdf", "nota breve.bin", ""} << QString()
            << QList<Kept>{{"verbale.pdf", minutes}, {"nota breve.bin", shortNote}};
        QTest::newRow("uuencoded cut short")
            << uuencodedCutShort() << QStringList{"nota breve.bin", "", ""} << QStringList{"nota breve.bin", "", ""}
            << "Allegato uuencode incompleto, solo nella copia: verbale.pdf"
            << QList<Kept>{{"nota breve.bin", shortNote}};
    }
    void card()
    {
        QFETCH(QByteArray, mail);
        QFETCH(QStringList, files);
        QFETCH(QStringList, descriptions);
        QFETCH(QString, note);
        QFETCH(QList<Kept>, kept);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("messaggio.eml"));
        QVERIFY(writeFileBytes(path, mail));
        const QString waiting = dir.filePath(QStringLiteral("attesa"));
        QVERIFY(QDir().mkpath(waiting));

        const MailRegistration::Prepared p = MailRegistration::prepare(waiting, path, QDate(2026, 3, 17));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(p.card.value(RegisterCard::File01 + i), files[i]);
            QCOMPARE(p.card.value(RegisterCard::Desc01 + i), descriptions[i]);
        }
        QCOMPARE(p.card.value(RegisterCard::Note), note);
        QCOMPARE(p.card.value(RegisterCard::Copia), QStringLiteral("messaggio.eml"));

        const QStringList waitingFiles = MailRegistration::waitingFiles(p);
        QCOMPARE(waitingFiles.first(), p.copy);
        QCOMPARE(readFileBytes(p.copy), mail);
        QStringList names;
        for (const QString& file : waitingFiles.sliced(1))
            names << QFileInfo(file).fileName();
        QStringList expected;
        for (const Kept& k : kept) {
            expected << k.name;
            QVERIFY2(names.contains(k.name), qPrintable(k.name));
            QVERIFY2(readFileBytes(QDir(waiting).filePath(k.name)) == k.bytes, qPrintable(k.name));
        }
        QCOMPARE(names, expected);
        // A winmail.dat read whole is not left behind.
        QStringList present = QDir(waiting).entryList(QDir::Files | QDir::Hidden);
        present.removeOne(QStringLiteral("messaggio.eml"));
        present.sort();
        names.sort();
        QCOMPARE(present, names);
    }

    // A certified envelope that lost the provider's data has no id to name: the note says what is missing.
    void certifiedEnvelopeWithoutProviderData()
    {
        QTemporaryDir dir;
        const MailRegistration::Prepared p =
            MailRegistration::prepare(dir.path(), fixture("pec_no_daticert.eml"), QDate(2026, 3, 17));
        QCOMPARE(p.card.value(RegisterCard::Note),
                 QStringLiteral("PEC (posta-certificata, firmata dal gestore); busta di posta certificata senza i dati "
                                "del gestore (daticert.xml): identificativo, gestore e data di consegna non "
                                "disponibili"));
        QCOMPARE(p.card.value(RegisterCard::File01), QStringLiteral("istanza.pdf"));
    }

    // The batch tool's standard output stays one JSON object when libytnef complains of a damaged winmail.dat.
    void damagedWinmailLeavesTheBatchToolsOutputClean()
    {
        TestContext t;
        QVERIFY(writeFileBytes(t.path("offerta.eml"), withWinmail(winmail(TnefStream::LyingProperties))));
        const CliResult r = runCli(t.dir.path(), {"register-mail", thisYear(), t.path("offerta.eml"), "--dry-run"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out.count('\n'), 1);
        QJsonParseError error;
        const QJsonObject card = QJsonDocument::fromJson(r.out, &error).object()["campi"].toObject();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(card["File01"].toString(), kOfferName);
    }

    // Registered, the signature is kept in the attachments folder with the copy and its documents, and verify finds
    // each of them as the journal fingerprinted it.
    void signatureIsKeptWithTheCopy()
    {
        TestContext t;
        const QByteArray signature = binary(10, 1200);
        QVERIFY(writeFileBytes(
            t.path("firmato.eml"),
            message(multipart("multipart/signed; protocol=\"application/pkcs7-signature\"", "s",
                              {multipart("multipart/mixed", "m",
                                         {textPart("Determina firmata."),
                                          filePart("application/pdf", "determina.pdf", binary(11, 800))}),
                               filePart("application/pkcs7-signature", "smime.p7s", signature)}))));
        const CliResult r = runCli(t.dir.path(), {"register-mail", thisYear(), t.path("firmato.eml")});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        const QJsonObject card = QJsonDocument::fromJson(r.out).object()["campi"].toObject();
        QCOMPARE(card["File01"].toString(), QStringLiteral("determina.pdf"));
        QCOMPARE(card["File02"].toString(), QString());
        QCOMPARE(card["Note"].toString(), QStringLiteral("Firma separata: smime.p7s"));
        const QDir kept(Attachments::folderPath(t.dir.path()));
        QCOMPARE(kept.entryList(QDir::Files, QDir::Name), (QStringList{"determina.pdf", "firmato.eml", "smime.p7s"}));
        QCOMPARE(readFileBytes(kept.filePath("smime.p7s")), signature);
        QCOMPARE(runCli(t.dir.path(), {"verify", "register", thisYear()}).exitCode, 0);
    }
};

QTEST_GUILESS_MAIN(TestMailDocuments)
#include "test_mail_documents.moc"
