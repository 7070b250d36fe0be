#include "register/mail_documents.h"

#include "addresses/attachments.h"
#include "register/tnef_reader.h"
#include "register/uuencoded.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace {

using MailDocuments::Kind;

// What a person sends as a document; any other file ranks after these.
const QStringList kDocuments{QStringLiteral("pdf"),  QStringLiteral("p7m"),  QStringLiteral("xml"),
                             QStringLiteral("odt"),  QStringLiteral("ods"),  QStringLiteral("odp"),
                             QStringLiteral("odg"),  QStringLiteral("doc"),  QStringLiteral("docx"),
                             QStringLiteral("xls"),  QStringLiteral("xlsx"), QStringLiteral("ppt"),
                             QStringLiteral("pptx"), QStringLiteral("rtf"),  QStringLiteral("zip"),
                             QStringLiteral("7z"),   QStringLiteral("rar")};
// Pictures a mail program shows inside a text.
const QStringList kPictures{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                            QStringLiteral("gif"), QStringLiteral("bmp"),  QStringLiteral("webp")};

// By its name; a name that tells nothing leaves it to the type the message declares, so that a signature or an HTML
// text sent without a telling name is still known.
Kind kindOfFile(const MailMessage::Attachment& a)
{
    const Kind byName = MailDocuments::kindOf(a.name.isEmpty() ? QFileInfo(a.path).fileName() : a.name);
    if (byName != Kind::Other)
        return byName;
    if (a.mimeType == u"application/pkcs7-signature" || a.mimeType == u"application/x-pkcs7-signature")
        return Kind::Signature;
    if (a.mimeType == u"text/html")
        return Kind::BodyPiece;
    if (a.mimeType.startsWith(u"image/"))
        return Kind::Picture;
    return Kind::Other;
}

QString fileName(const MailMessage::Attachment& a)
{
    return QFileInfo(a.path).fileName();
}

// The files written here, removed again unless sorting ends well.
class Written
{
public:
    explicit Written(QString folder) : m_folder(std::move(folder)) {}
    ~Written()
    {
        if (!m_kept)
            for (const QString& path : std::as_const(m_paths))
                QFile::remove(path);
    }
    Written(const Written&) = delete;
    Written& operator=(const Written&) = delete;

    // Writes `data` under a free name after `name`, as the mail reader names the files it writes.
    MailMessage::Attachment add(const QString& name, const QByteArray& data)
    {
        QString safe = Attachments::documentName(name);
        if (safe.isEmpty())
            safe = QStringLiteral("allegato");
        // A card keeps a name of up to 250 characters: room is left for a number that tells two files apart.
        if (safe.size() > 200) {
            const QString suffix = QFileInfo(safe).suffix().left(20);
            safe = safe.left(200 - suffix.size() - 1) + (suffix.isEmpty() ? QString() : u'.' + suffix);
        }
        const QString path = QDir(m_folder).filePath(MailReader::freeName(m_folder, safe));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw MailRefusal{QStringLiteral("Impossibile scrivere l'allegato \"%1\" nella cartella %2.")
                                  .arg(name, QDir::toNativeSeparators(m_folder))};
        m_paths << path;
        if (file.write(data) != data.size() || !file.flush()) {
            throw MailRefusal{
                QStringLiteral("Impossibile scrivere l'allegato \"%1\": il disco potrebbe essere pieno.").arg(name)};
        }
        file.close();
        return {name, path, data.size()};
    }
    void keep() { m_kept = true; }

private:
    QString m_folder;
    QStringList m_paths;
    bool m_kept = false;
};

bool startsAsTnef(const MailMessage::Attachment& a)
{
    QFile file(a.path);
    return file.open(QIODevice::ReadOnly) && TnefReader::isTnef(file.read(16));
}

QByteArray wholeFile(const MailMessage::Attachment& a)
{
    QFile file(a.path);
    if (!file.open(QIODevice::ReadOnly))
        throw MailRefusal{QStringLiteral("Impossibile leggere l'allegato \"%1\" appena scritto nella cartella %2.")
                              .arg(a.name, QDir::toNativeSeparators(QFileInfo(a.path).path()))};
    return file.readAll();
}

QString tnefNote(const QString& file, const TnefReader::Contents& c)
{
    QString note = !c.damaged          ? QStringLiteral("%1 di Outlook letto in parte").arg(file)
                   : c.files.isEmpty() ? QStringLiteral("%1 di Outlook danneggiato: nessun allegato letto").arg(file)
                                       : QStringLiteral("%1 di Outlook danneggiato: letto in parte").arg(file);
    if (!c.unreadable.isEmpty())
        note += QStringLiteral(" (senza contenuto: %1)").arg(c.unreadable.join(QStringLiteral(", ")));
    return note;
}

} // namespace

namespace MailDocuments {

Kind kindOf(const QString& name)
{
    const QString lower = name.trimmed().toLower();
    const QString suffix = QFileInfo(lower).suffix();
    if (suffix == u"p7s")
        return Kind::Signature;
    // Outlook's names for the pictures of a text, and a server's for the pieces of a text it split off.
    static const QRegularExpression kPieces(
        QStringLiteral("^(image\\d+\\.(jpe?g|png|gif|bmp)|att\\d+\\.(txt|html?))$"));
    if (suffix == u"htm" || suffix == u"html" || kPieces.match(lower).hasMatch())
        return Kind::BodyPiece;
    if (kDocuments.contains(suffix))
        return Kind::Document;
    if (kPictures.contains(suffix))
        return Kind::Picture;
    return Kind::Other;
}

QList<MailMessage::Attachment> ranked(const QList<MailMessage::Attachment>& files)
{
    QList<MailMessage::Attachment> out;
    std::copy_if(files.cbegin(), files.cend(), std::back_inserter(out),
                 [](const MailMessage::Attachment& a) { return kindOfFile(a) != Kind::Signature; });
    std::stable_sort(out.begin(), out.end(), [](const MailMessage::Attachment& a, const MailMessage::Attachment& b) {
        return kindOfFile(a) < kindOfFile(b);
    });
    return out;
}

Sorted sort(const MailMessage& message, const QString& messagePath, const QString& folder)
{
    Written written(folder);
    Sorted out;
    QList<MailMessage::Attachment> files;
    for (const Uuencoded::File& f : Uuencoded::inMessage(messagePath)) {
        if (f.complete)
            files << written.add(f.name, f.data);
        else
            out.notes << QStringLiteral("Allegato uuencode incompleto, solo nella copia: %1").arg(f.name);
    }
    // A winmail.dat read whole goes once its files are written: the message's copy holds it anyway.
    QStringList unpacked;
    for (const MailMessage::Attachment& a : message.attachments) {
        if (!startsAsTnef(a)) {
            files << a;
            continue;
        }
        const TnefReader::Contents contents = TnefReader::read(wholeFile(a));
        for (const TnefReader::File& f : contents.files)
            files << written.add(f.name, f.data);
        if (contents.damaged || !contents.unreadable.isEmpty()) {
            out.beside << a;
            out.notes << tnefNote(fileName(a), contents);
        } else {
            unpacked << a.path;
        }
    }
    QStringList signatures;
    for (const MailMessage::Attachment& a : std::as_const(files)) {
        if (kindOfFile(a) == Kind::Signature) {
            out.beside << a;
            signatures << fileName(a);
        }
    }
    if (!signatures.isEmpty())
        out.notes << (signatures.size() == 1 ? QStringLiteral("Firma separata: %1")
                                             : QStringLiteral("Firme separate: %1"))
                         .arg(signatures.join(QStringLiteral(", ")));
    out.documents = ranked(files);
    written.keep();
    for (const QString& path : std::as_const(unpacked))
        QFile::remove(path);
    return out;
}

} // namespace MailDocuments
