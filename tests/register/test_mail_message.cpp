#include "register/mail_charset.h"
#include "register/mail_message.h"
#include "support/test_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <sys/resource.h>

namespace {

QString fixture(const char* name)
{
    return QStringLiteral(PLICARIO_SOURCE_DIR "/tests/register/fixtures/mail/") + QLatin1String(name);
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

QStringList names(const MailMessage& m)
{
    QStringList out;
    for (const MailMessage::Attachment& a : m.attachments)
        out << a.name;
    return out;
}

// The PDF the fixtures made for these tests attach.
const QByteArray
    kPdf("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<< /Type /Catalog >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n");

// Where two byte arrays first differ, for a failure message that does not print a megabyte.
QByteArray difference(const QByteArray& got, const QByteArray& expected)
{
    if (got == expected)
        return {};
    qsizetype i = 0;
    while (i < got.size() && i < expected.size() && got[i] == expected[i])
        ++i;
    return "got " + QByteArray::number(got.size()) + " bytes, expected " + QByteArray::number(expected.size()) +
           "; first difference at byte " + QByteArray::number(i);
}

// The line breaks of a generated message: after its headers, after the parts' headers, inside and at the end of the
// parts' contents (the break before each delimiter), and after the delimiter lines.
struct Breaks
{
    QByteArray headers, partHeaders, content, delimiters;
};

// Bytes that are the same on every run, with every value a byte can have.
QByteArray pseudoRandom(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = char(seed >> 23);
    }
    return bytes;
}

// Text of `size` bytes in lines of up to 70 characters; the one of 58 bytes ends with its line break.
QByteArray sevenBitText(qsizetype size, const QByteArray& eol)
{
    static const QByteArray kWords("Protocollo generale, registro delle lettere in arrivo e in partenza. ");
    QByteArray text;
    qsizetype column = 0;
    const bool endsWithBreak = size == 58;
    const qsizetype letters = endsWithBreak ? size - eol.size() : size;
    while (text.size() < letters) {
        if (column == 70 && letters - text.size() > eol.size()) {
            text += eol;
            column = 0;
            continue;
        }
        text += kWords[text.size() % kWords.size()];
        ++column;
    }
    return endsWithBreak ? text + eol : text;
}

// Every byte that is not a plain printable character as =XX, lines cut by soft breaks.
QByteArray quotedPrintable(const QByteArray& bytes, const QByteArray& eol)
{
    QByteArray out;
    qsizetype column = 0;
    for (const char c : bytes) {
        const auto u = uchar(c);
        const QByteArray piece = (u > 32 && u < 127 && u != '=')
                                     ? QByteArray(1, c)
                                     : '=' + QByteArray::number(u, 16).rightJustified(2, '0').toUpper();
        if (column + piece.size() > 75) {
            out += '=' + eol;
            column = 0;
        }
        out += piece;
        column += piece.size();
    }
    return out;
}

QByteArray base64Lines(const QByteArray& bytes, const QByteArray& eol)
{
    const QByteArray encoded = bytes.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        out += (i > 0 ? eol : QByteArray()) + encoded.mid(i, 76);
    return out;
}

} // namespace

Q_DECLARE_METATYPE(Breaks)

class TestMailMessage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Encoded-word subject, RFC 2231 and encoded-word file names, quoted-printable Latin-1 and base64 bodies.
    void plainMessageWithAttachments()
    {
        QTemporaryDir out;
        const MailMessage m = MailReader::read(fixture("attachments.eml"), out.path());
        QCOMPARE(m.senderName, QStringLiteral("Comune di Valfiorita"));
        QCOMPARE(m.senderAddress, QStringLiteral("protocollo@valfiorita.example.it"));
        QCOMPARE(m.recipients, QStringList{QStringLiteral("Studio Bianchi <studio@bianchi.example.it>")});
        QCOMPARE(m.subject, QStringLiteral("Comunicazione orari uffici – Città"));
        QCOMPARE(m.date, QDateTime::fromString(QStringLiteral("2026-03-16T09:15:00+01:00"), Qt::ISODate));
        QCOMPARE(m.text, QStringLiteral("Gentile studio, gli uffici saranno chiusi lunedì."));
        QCOMPARE(names(m), (QStringList{QStringLiteral("Orari della città.pdf"), QStringLiteral("nota.txt")}));
        QCOMPARE(readFileBytes(m.attachments[0].path), QByteArray("%PDF-1.4\n%\xC3\xA4\xC3\xBC\xC3\xB6\xC3\x9F\n"));
        QCOMPARE(m.attachments[0].size, 19);
        QCOMPARE(readFileBytes(m.attachments[1].path), QByteArray("Però bene\n"));
        QVERIFY(!m.certified);
    }

    // HTML text loses its tags; an image shown inside it is not an attachment.
    void htmlWithInlineImage()
    {
        QTemporaryDir out;
        const MailMessage m = MailReader::read(fixture("html_inline.eml"), out.path());
        QCOMPARE(m.text, QStringLiteral("Prezzi & condizioni"));
        QVERIFY(m.attachments.isEmpty());
        QVERIFY(QDir(out.path()).isEmpty());
    }

    // The envelope of a delivered PEC: the original's sender, subject and attachment, the provider's time and id.
    void certifiedDelivery()
    {
        QTemporaryDir out;
        const MailMessage m = MailReader::read(fixture("pec_delivery.eml"), out.path());
        QCOMPARE(m.senderName, QStringLiteral("Comune di Valfiorita"));
        QCOMPARE(m.senderAddress, QStringLiteral("protocollo@pec.valfiorita.example.it"));
        QCOMPARE(m.subject, QStringLiteral("Determina n. 12"));
        QCOMPARE(m.date, QDateTime::fromString(QStringLiteral("2026-03-16T10:42:17+01:00"), Qt::ISODate));
        QCOMPARE(m.text, QStringLiteral("Si trasmette la determina in allegato."));
        QCOMPARE(names(m), QStringList{QStringLiteral("determina.pdf")});
        QCOMPARE(readFileBytes(m.attachments[0].path), QByteArray("%PDF-1.4\ndetermina\n"));
        QVERIFY(m.certified);
        QCOMPARE(m.certified->id, QStringLiteral("opec21.20260316104217.12345.67.1.89@pec.example.it"));
        QCOMPARE(m.certified->kind, QStringLiteral("posta-certificata"));
        QCOMPARE(m.certified->provider, QStringLiteral("Gestore PEC di Esempio S.p.A."));
        QVERIFY(m.certified->signedByProvider);
    }

    // What mail programs show is read, whatever its structure: what could not be read is named, nothing is refused.
    void readsWhatMailProgramsShow_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("attachments");
        QTest::addColumn<QStringList>("problems");
        const QString incomplete = QStringLiteral("struttura MIME incompleta: ");
        QTest::newRow("Outlook Express forward, multipart/alternative")
            << "oe_forward.eml"
            << "m.ferrari@studioferrari.example.it"
            << "I: Richiesta di accesso agli atti – pratica 118/2026"
            << "Si inoltra la richiesta pervenuta ieri." << QStringList() << QStringList();
        QTest::newRow("no blank line after the headers")
            << "no_blank_line.eml"
            << "tecnico@valfiorita.example.it"
            << "Sopralluogo via Roma"
            << "Si comunica che il sopralluogo è fissato per venerdì alle 10.\nRiferimento: pratica edilizia "
               "52/2026\nCordiali saluti"
            << QStringList() << QStringList();
        QTest::newRow("Content-Type without ';' before boundary")
            << "content_type_no_semicolon.eml"
            << "ordini@rossi.example.it"
            << "Ordine 2026/118"
            << "In allegato l'ordine n. 118." << QStringList{"Ordine 2026-118.pdf"} << QStringList();
        QTest::newRow("boundary of the header not the parts'")
            << "boundary_mismatch.eml"
            << "segreteria@scuolamedia.example.it"
            << "Verbale consiglio di istituto"
            << "Buongiorno, si allega il verbale." << QStringList{"verbale.pdf"} << QStringList();
        QTest::newRow("empty multipart/alternative")
            << "empty_alternative.eml"
            << "l.bianchi@studiobianchi.example.it"
            << "Trasmissione documentazione"
            << "" << QStringList()
            << QStringList{incomplete + "la parte multipart/alternative non contiene alcuna parte"};
        QTest::newRow("cut short inside an attachment")
            << "damaged.eml"
            << "ordini@rossi.example.it"
            << "Troncato"
            << "inizio" << QStringList{"a.pdf"}
            << QStringList{incomplete + "il file si interrompe prima della fine del messaggio; «a.pdf» potrebbe "
                                        "essere incompleto"};
        QTest::newRow("unknown charset")
            << "unknown_charset.eml"
            << "r@example.it"
            << "Codifica"
            << "testo" << QStringList()
            << QStringList{"il testo dichiara una codifica sconosciuta (x-sconosciuta-42): è stato letto senza di "
                           "essa"};
        QTest::newRow("no subject") << "no_subject.eml"
                                    << "r@example.it"
                                    << ""
                                    << "testo" << QStringList() << QStringList();
    }
    void readsWhatMailProgramsShow()
    {
        QFETCH(QString, file);
        QFETCH(QString, sender);
        QFETCH(QString, subject);
        QFETCH(QString, text);
        QFETCH(QStringList, attachments);
        QFETCH(QStringList, problems);
        QTemporaryDir out;
        const QByteArray before = readFileBytes(fixture(file.toUtf8().constData()));
        const MailMessage m = MailReader::read(fixture(file.toUtf8().constData()), out.path());
        QCOMPARE(m.senderAddress, sender);
        QCOMPARE(m.subject, subject);
        QVERIFY2(text.isEmpty() ? m.text.isEmpty() : m.text.startsWith(text), qPrintable(m.text));
        QCOMPARE(names(m), attachments);
        QCOMPARE(m.problems, problems);
        // The mended headers lived in a copy: the message file is as it came.
        QCOMPARE(readFileBytes(fixture(file.toUtf8().constData())), before);
    }

    // Where the headers end when a mail program left out the blank line, and where it only left a stray line.
    void headerBlocksWithoutTheirBlankLine_data()
    {
        QTest::addColumn<QByteArray>("mail");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("attachments");
        QTest::newRow("a stray line inside the headers")
            << QByteArray("From: a@example.it\r\nX-Broken header line\r\nSubject: Dopo la riga\r\n\r\ntesto\r\n")
            << "Dopo la riga"
            << "testo" << QStringList();
        QTest::newRow("a part's text right after its headers")
            << QByteArray(
                   "From: a@example.it\r\nSubject: Parte\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
                   "--b\r\nContent-Type: text/plain\r\nciao a tutti\r\n--b\r\nContent-Type: application/pdf\r\n"
                   "Content-Disposition: attachment; filename=\"a.pdf\"\r\n\r\n%PDF\r\n--b--\r\n")
            << "Parte"
            << "ciao a tutti" << QStringList{"a.pdf"};
        QTest::newRow("and no ';' before type and boundary")
            << QByteArray(
                   "From: a@example.it\r\nSubject: Relativa\r\nContent-Type: multipart/related type=\"text/html\" "
                   "boundary=\"r\"\r\n\r\n--r\r\nContent-Type: text/html; charset=windows-1252\r\n"
                   "<p>Prezzo \x80 10 \x96 sconto</p>\r\n--r--\r\n")
            << "Relativa"
            << "Prezzo € 10 – sconto" << QStringList();
    }
    void headerBlocksWithoutTheirBlankLine()
    {
        QFETCH(QByteArray, mail);
        QFETCH(QString, subject);
        QFETCH(QString, text);
        QFETCH(QStringList, attachments);
        QTemporaryDir dir;
        QVERIFY(writeFileBytes(dir.filePath("m.eml"), mail));
        QTemporaryDir out;
        const MailMessage m = MailReader::read(dir.filePath("m.eml"), out.path());
        QCOMPARE(m.subject, subject);
        QCOMPARE(m.text, text);
        QCOMPARE(names(m), attachments);
        QVERIFY(m.problems.isEmpty());
    }

    // The documents of the mended messages are the ones the sender attached, byte for byte.
    void mendedMessagesKeepTheirDocuments_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("document");
        QTest::newRow("no ';' before boundary") << "content_type_no_semicolon.eml" << kPdf;
        QTest::newRow("boundary mismatch") << "boundary_mismatch.eml" << kPdf;
        QTest::newRow("cut short") << "damaged.eml" << QByteArray("%PDF-1");
    }
    void mendedMessagesKeepTheirDocuments()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, document);
        QTemporaryDir out;
        const MailMessage m = MailReader::read(fixture(file.toUtf8().constData()), out.path());
        QCOMPARE(m.attachments.size(), 1);
        QCOMPARE(readFileBytes(m.attachments[0].path), document);
        QCOMPARE(m.attachments[0].size, document.size());
        QCOMPARE(m.attachments[0].mimeType, QStringLiteral("application/pdf"));
    }

    // A PEC envelope that lost the provider's data, or was cut short, is read from what it carries; the problems name
    // what of the provider's is missing.
    void certifiedEnvelopesReadFromWhatTheyCarry_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("signedByProvider");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QStringList>("problems");
        QTest::newRow("postacert.eml and smime.p7s only")
            << "pec_no_daticert.eml"
            << "mario.verdi@pec.example.it"
            << "Istanza di accesso" << QDateTime::fromString("2026-03-17T08:58:09+01:00", Qt::ISODate) << "" << true
            << "istanza.pdf"
            << QStringList{"busta di posta certificata senza i dati del gestore (daticert.xml): identificativo, "
                           "gestore e data di consegna non disponibili"};
        QTest::newRow("cut inside the original's attachment")
            << "pec_cut_short.eml"
            << "protocollo@pec.valfiorita.example.it"
            << "Determina n. 12" << QDateTime::fromString("2026-03-16T10:42:17+01:00", Qt::ISODate)
            << "opec21.20260316104217.12345.67.1.89@pec.example.it" << false << "determina.pdf"
            << QStringList{"busta di posta certificata senza la firma del gestore (smime.p7s)",
                           "struttura MIME incompleta: il file si interrompe prima della fine del messaggio; "
                           "«determina.pdf» potrebbe essere incompleto"};
    }
    void certifiedEnvelopesReadFromWhatTheyCarry()
    {
        QFETCH(QString, file);
        QFETCH(QString, sender);
        QFETCH(QString, subject);
        QFETCH(QDateTime, date);
        QFETCH(QString, id);
        QFETCH(bool, signedByProvider);
        QFETCH(QString, document);
        QFETCH(QStringList, problems);
        QTemporaryDir out;
        const MailMessage m = MailReader::read(fixture(file.toUtf8().constData()), out.path());
        QCOMPARE(m.senderAddress, sender);
        QCOMPARE(m.subject, subject);
        QCOMPARE(m.date, date);
        QVERIFY(m.certified);
        QCOMPARE(m.certified->id, id);
        QCOMPARE(m.certified->kind, QStringLiteral("posta-certificata"));
        QCOMPARE(m.certified->signedByProvider, signedByProvider);
        QCOMPARE(names(m), QStringList{document});
        QCOMPARE(m.problems, problems);
    }

    // The attachment the original carries comes out whole from an envelope that lacks the provider's data.
    void certifiedDocumentWithoutProviderData()
    {
        QTemporaryDir out;
        const MailMessage m = MailReader::read(fixture("pec_no_daticert.eml"), out.path());
        QCOMPARE(readFileBytes(m.attachments.value(0).path), QByteArray(kPdf).replace("Catalog", "Catalog /Istanza"));
    }

    // Labels read as the WHATWG Encoding Standard maps them: iso-8859-1, us-ascii and latin1 are windows-1252.
    void charsetLabels_data()
    {
        QTest::addColumn<QByteArray>("label");
        QTest::addColumn<QByteArray>("encoding");
        QTest::newRow("iso-8859-1") << QByteArray("ISO-8859-1") << QByteArray("windows-1252");
        QTest::newRow("latin1, blanks") << QByteArray(" latin1 ") << QByteArray("windows-1252");
        QTest::newRow("us-ascii") << QByteArray("US-ASCII") << QByteArray("windows-1252");
        QTest::newRow("ascii") << QByteArray("ascii") << QByteArray("windows-1252");
        QTest::newRow("cp819") << QByteArray("cp819") << QByteArray("windows-1252");
        QTest::newRow("iso_8859-1:1987") << QByteArray("iso_8859-1:1987") << QByteArray("windows-1252");
        QTest::newRow("iso-8859-9") << QByteArray("iso-8859-9") << QByteArray("windows-1254");
        QTest::newRow("utf8") << QByteArray("utf8") << QByteArray("UTF-8");
        QTest::newRow("ks_c_5601-1987") << QByteArray("ks_c_5601-1987") << QByteArray("CP949");
        QTest::newRow("iso-8859-15 as it is") << QByteArray("ISO-8859-15") << QByteArray("iso-8859-15");
        QTest::newRow("unknown as it is") << QByteArray("x-sconosciuta-42") << QByteArray("x-sconosciuta-42");
    }
    void charsetLabels()
    {
        QFETCH(QByteArray, label);
        QFETCH(QByteArray, encoding);
        QCOMPARE(MailCharset::encodingOf(label), encoding);
    }

    void decodedText_data()
    {
        QTest::addColumn<QByteArray>("label");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("knownLabel");
        const QByteArray windows("\x80 \x96 \x93x\x94");
        const QString shown = QStringLiteral("€ – “x”");
        QTest::newRow("iso-8859-1") << QByteArray("iso-8859-1") << windows << shown << true;
        QTest::newRow("us-ascii") << QByteArray("us-ascii") << windows << shown << true;
        QTest::newRow("latin1") << QByteArray("latin1") << windows << shown << true;
        QTest::newRow("byte windows-1252 leaves undefined")
            << QByteArray("iso-8859-1") << QByteArray("\x81") << QString(QChar(0x81)) << true;
        QTest::newRow("iso-8859-15") << QByteArray("iso-8859-15") << QByteArray("\xa4") << QStringLiteral("€") << true;
        QTest::newRow("no label, UTF-8") << QByteArray() << QByteArray("caff\xc3\xa8") << QStringLiteral("caffè")
                                         << true;
        QTest::newRow("no label, windows-1252")
            << QByteArray() << QByteArray("caff\xe8") << QStringLiteral("caffè") << true;
        QTest::newRow("unknown label") << QByteArray("x-sconosciuta-42") << QByteArray("\x96") << QStringLiteral("–")
                                       << false;
    }
    void decodedText()
    {
        QFETCH(QByteArray, label);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(bool, knownLabel);
        const MailCharset::Decoded decoded = MailCharset::decode(bytes, label);
        QCOMPARE(decoded.text, text);
        QCOMPARE(decoded.knownLabel, knownLabel);
    }

    // Windows-1252 bytes under an iso-8859-1 or us-ascii label, in encoded words, raw headers, the text and an
    // RFC 2231 file name, read as every mail program shows them.
    void windowsBytesUnderLatin1Labels_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("senderName");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("attachments");
        QTest::newRow("iso-8859-1") << "latin1_windows_bytes.eml"
                                    << "Cooperativa “La Quercia”"
                                    << "Preventivo € 1.200 – manutenzione del verde"
                                    << "Si trasmette il preventivo “manutenzione del verde”: € 1.200 – IVA inclusa."
                                    << QStringList{"Preventivo “verde” – €.pdf"};
        QTest::newRow("us-ascii") << "us_ascii_windows_bytes.eml"
                                  << "Associazione “Amici del Borgo”"
                                  << "Convocazione – assemblea del 20 marzo"
                                  << "Quota associativa € 15 – “soci ordinari”." << QStringList();
    }
    void windowsBytesUnderLatin1Labels()
    {
        QFETCH(QString, file);
        QFETCH(QString, senderName);
        QFETCH(QString, subject);
        QFETCH(QString, text);
        QFETCH(QStringList, attachments);
        QTemporaryDir out;
        const MailMessage m = MailReader::read(fixture(file.toUtf8().constData()), out.path());
        QCOMPARE(m.senderName, senderName);
        QCOMPARE(m.subject, subject);
        QCOMPARE(m.text, text);
        QCOMPARE(names(m), attachments);
        QVERIFY(m.problems.isEmpty());
    }

    // Headers in CRLF, parts in LF: the 7-bit attachment kept its last byte, the base64 one its last three.
    void crlfHeadersWithLfParts()
    {
        QTemporaryDir out;
        const MailMessage m = MailReader::read(fixture("crlf_headers_lf_parts.eml"), out.path());
        QCOMPARE(names(m), (QStringList{"relazione.txt", "planimetria.pdf"}));
        QCOMPARE(readFileBytes(m.attachments[0].path),
                 QByteArray("Relazione tecnica\nsul sopralluogo del 3 marzo\nfine"));
        QCOMPARE(readFileBytes(m.attachments[1].path), kPdf + QByteArray("\x00\x01\x02", 3));
        QCOMPARE(m.text, QStringLiteral("In allegato relazione e planimetria."));
    }

    // Every attachment byte for byte, whatever the line breaks of the headers and of the parts.
    void attachmentsByteExact_data()
    {
        QTest::addColumn<Breaks>("breaks");
        QTest::addColumn<QByteArray>("encoding");
        const QList<std::pair<const char*, Breaks>> styles{
            {"CRLF", {"\r\n", "\r\n", "\r\n", "\r\n"}},
            {"LF", {"\n", "\n", "\n", "\n"}},
            {"CRLF headers and delimiters, LF parts", {"\r\n", "\r\n", "\n", "\r\n"}},
            {"CRLF headers, LF parts and delimiters", {"\r\n", "\n", "\n", "\n"}},
            {"LF headers and delimiters, CRLF parts", {"\n", "\n", "\r\n", "\n"}},
            {"CRLF part headers, LF delimiters, CRLF parts", {"\n", "\r\n", "\r\n", "\n"}},
        };
        for (const auto& [style, breaks] : styles)
            for (const char* encoding : {"7bit", "quoted-printable", "base64"})
                QTest::addRow("%s, %s", style, encoding) << breaks << QByteArray(encoding);
    }
    void attachmentsByteExact()
    {
        QFETCH(Breaks, breaks);
        QFETCH(QByteArray, encoding);
        const QList<qsizetype> sizes{0, 1, 2, 3, 57, 58, 1000000};
        QList<QByteArray> originals;
        QByteArray mail = "From: Prova <prova@example.it>" + breaks.headers + "Subject: Allegati" + breaks.headers +
                          "MIME-Version: 1.0" + breaks.headers + "Content-Type: multipart/mixed; boundary=\"confine\"" +
                          breaks.headers + breaks.headers + "--confine" + breaks.delimiters +
                          "Content-Type: text/plain; charset=UTF-8" + breaks.partHeaders + breaks.partHeaders +
                          "Allegati di prova." + breaks.content;
        for (const qsizetype size : sizes) {
            QByteArray original, body;
            if (encoding == "7bit") {
                original = sevenBitText(size, breaks.content);
                body = original;
            } else {
                original = pseudoRandom(size, quint32(size) + 7);
                body = encoding == "base64" ? base64Lines(original, breaks.content)
                                            : quotedPrintable(original, breaks.content);
            }
            originals << original;
            mail += "--confine" + breaks.delimiters + "Content-Type: application/octet-stream" + breaks.partHeaders +
                    "Content-Disposition: attachment; filename=\"a" + QByteArray::number(size) + ".bin\"" +
                    breaks.partHeaders + "Content-Transfer-Encoding: " + encoding + breaks.partHeaders +
                    breaks.partHeaders + body + breaks.content;
        }
        mail += "--confine--" + breaks.delimiters;
        QTemporaryDir dir;
        QVERIFY(writeFileBytes(dir.filePath("allegati.eml"), mail));
        QTemporaryDir out;
        const MailMessage m = MailReader::read(dir.filePath("allegati.eml"), out.path());
        QCOMPARE(m.text, QStringLiteral("Allegati di prova."));
        QCOMPARE(m.attachments.size(), sizes.size());
        QVERIFY(m.problems.isEmpty());
        for (qsizetype i = 0; i < sizes.size(); ++i) {
            QCOMPARE(m.attachments[i].name, QStringLiteral("a%1.bin").arg(sizes[i]));
            const QByteArray written = readFileBytes(m.attachments[i].path);
            QVERIFY2(written == originals[i], qPrintable(m.attachments[i].name + QStringLiteral(": ") +
                                                         QString::fromLatin1(difference(written, originals[i]))));
            QCOMPARE(m.attachments[i].size, sizes[i]);
        }
    }

    // A forwarded message attached whole is kept as it stands in the file, its own parts and line breaks included.
    void attachedMessageByteExact_data()
    {
        QTest::addColumn<Breaks>("breaks");
        QTest::newRow("CRLF") << Breaks{"\r\n", "\r\n", "\r\n", "\r\n"};
        QTest::newRow("LF") << Breaks{"\n", "\n", "\n", "\n"};
        QTest::newRow("CRLF headers and delimiters, LF parts") << Breaks{"\r\n", "\r\n", "\n", "\r\n"};
        QTest::newRow("LF headers and delimiters, CRLF parts") << Breaks{"\n", "\n", "\r\n", "\n"};
    }
    void attachedMessageByteExact()
    {
        QFETCH(Breaks, breaks);
        const QByteArray& e = breaks.content;
        const QByteArray inner = "From: Ufficio <ufficio@example.it>" + e + "Subject: Originale" + e +
                                 "Content-Type: multipart/mixed; boundary=\"interno\"" + e + e + "--interno" + e +
                                 "Content-Type: text/plain" + e + e + "Testo" + e + "--interno" + e +
                                 "Content-Type: application/pdf; name=\"x.pdf\"" + e +
                                 "Content-Transfer-Encoding: base64" + e + e + kPdf.toBase64() + e + "--interno--" + e;
        const QByteArray mail =
            "From: Prova <prova@example.it>" + breaks.headers + "Subject: Inoltro" + breaks.headers +
            "Content-Type: multipart/mixed; boundary=\"esterno\"" + breaks.headers + breaks.headers + "--esterno" +
            breaks.delimiters + "Content-Type: text/plain" + breaks.partHeaders + breaks.partHeaders + "Vedi" +
            breaks.content + "--esterno" + breaks.delimiters + "Content-Type: message/rfc822" + breaks.partHeaders +
            "Content-Disposition: attachment; filename=\"inoltrato.eml\"" + breaks.partHeaders + breaks.partHeaders +
            inner + breaks.content + "--esterno--" + breaks.delimiters;
        QTemporaryDir dir;
        QVERIFY(writeFileBytes(dir.filePath("inoltro.eml"), mail));
        QTemporaryDir out;
        const MailMessage m = MailReader::read(dir.filePath("inoltro.eml"), out.path());
        QCOMPARE(names(m), QStringList{"inoltrato.eml"});
        QCOMPARE(m.attachments[0].mimeType, QStringLiteral("message/rfc822"));
        const QByteArray written = readFileBytes(m.attachments[0].path);
        QVERIFY2(written == inner, difference(written, inner).constData());
    }

    // A name that Qt would take for one of its resources (":...") is written inside the folder all the same.
    void aResourceLikeNameStaysInTheFolder()
    {
        QTemporaryDir dir;
        QVERIFY(writeFileBytes(
            dir.filePath("m.eml"),
            "From: a@example.it\r\nSubject: Nome\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
            "--b\r\nContent-Type: text/plain\r\n\r\nvedi\r\n--b\r\nContent-Type: application/pdf\r\n"
            "Content-Disposition: attachment; filename=\":documento.pdf\"\r\n\r\n%PDF\r\n--b--\r\n"));
        QTemporaryDir out;
        const MailMessage m = MailReader::read(dir.filePath("m.eml"), out.path());
        QCOMPARE(names(m), QStringList{":documento.pdf"});
        QCOMPARE(m.attachments[0].path, QDir(out.path()).filePath("_:documento.pdf"));
        QCOMPARE(readFileBytes(m.attachments[0].path), QByteArray("%PDF"));
    }

    // What cannot be registered is refused in words, and leaves no file behind.
    void refusals_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("words");
        QTest::newRow("acceptance receipt") << "pec_acceptance.eml"
                                            << "ricevuta della posta certificata (accettazione)";
        QTest::newRow("no sender") << "no_sender.eml"
                                   << "non indica il mittente";
        QTest::newRow("not a message") << "../../../../assets/register/daily.svg"
                                       << "non è un messaggio";
        QTest::newRow("a folder") << "."
                                  << "non è un file di messaggio";
    }
    void refusals()
    {
        QFETCH(QString, file);
        QFETCH(QString, words);
        QTemporaryDir out;
        try {
            MailReader::read(fixture(file.toUtf8().constData()), out.path());
            QFAIL("read");
        } catch (const MailRefusal& r) {
            QVERIFY2(r.message.contains(words), qPrintable(r.message));
        }
        QVERIFY(QDir(out.path()).isEmpty());
    }

    // A large attachment goes to its file as it is decoded: the whole message is never in memory twice.
    void aLargeAttachmentIsStreamed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("grande.eml"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("From: a@example.it\r\nSubject: Grande\r\nMIME-Version: 1.0\r\n"
                "Content-Type: multipart/mixed; boundary=\"g\"\r\n\r\n--g\r\nContent-Type: text/plain\r\n\r\nvedi\r\n"
                "--g\r\nContent-Type: application/octet-stream\r\n"
                "Content-Disposition: attachment; filename=\"dati.bin\"\r\nContent-Transfer-Encoding: base64\r\n\r\n");
        const QByteArray line = QByteArray(57, 'x').toBase64() + "\r\n";
        QCryptographicHash expected(QCryptographicHash::Sha256);
        for (int i = 0; i < 40 * 1024 * 1024 / 57; ++i) {
            f.write(line);
            expected.addData(QByteArray(57, 'x'));
        }
        f.write("--g--\r\n");
        f.close();
        QTemporaryDir out;
        const long before = peakKilobytes();
        const MailMessage m = MailReader::read(path, out.path());
        // 54 MB of message and 40 MB of attachment: a reader that held either would grow by that much.
        QVERIFY2(peakKilobytes() - before < 20 * 1024, qPrintable(QString::number(peakKilobytes() - before)));
        QCOMPARE(names(m), QStringList{QStringLiteral("dati.bin")});
        QFile written(m.attachments[0].path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCryptographicHash got(QCryptographicHash::Sha256);
        got.addData(&written);
        QCOMPARE(got.result(), expected.result());
    }
};

QTEST_GUILESS_MAIN(TestMailMessage)
#include "test_mail_message.moc"
