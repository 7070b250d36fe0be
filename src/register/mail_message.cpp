#include "register/mail_message.h"

#include "addresses/attachments.h"
#include "register/mail_charset.h"
#include "register/mail_parsing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimeZone>
#include <QXmlStreamReader>
#include <fcntl.h>
#include <functional>
#include <memory>

namespace {

using MailParsing::Owned;
using MailParsing::Parsed;

// `name` inside `folder`, also when it starts with ':' (QDir::filePath() would return it alone, as a resource).
QString inFolder(const QString& folder, const QString& name)
{
    return QDir(folder).path() + u'/' + name;
}

QString text(const char* utf8)
{
    return utf8 ? QString::fromUtf8(utf8).trimmed() : QString();
}

struct OptionsFree
{
    void operator()(GMimeParserOptions* options) const { g_mime_parser_options_free(options); }
};
using Options = std::unique_ptr<GMimeParserOptions, OptionsFree>;

// As lenient as the mail programs whose messages the office receives.
Options newOptions()
{
    Options options(g_mime_parser_options_new());
    // Unencoded 8-bit header text: UTF-8 when it is, else what Windows programs write.
    static const char* kFallback[] = {"UTF-8", "windows-1252", nullptr};
    g_mime_parser_options_set_fallback_charsets(options.get(), kFallback);
    g_mime_parser_options_set_address_compliance_mode(options.get(), GMIME_RFC_COMPLIANCE_LOOSE);
    g_mime_parser_options_set_allow_addresses_without_domain(options.get(), TRUE);
    g_mime_parser_options_set_parameter_compliance_mode(options.get(), GMIME_RFC_COMPLIANCE_LOOSE);
    g_mime_parser_options_set_rfc2047_compliance_mode(options.get(), GMIME_RFC_COMPLIANCE_LOOSE);
    return options;
}

// The first header `name` of `object` as it stands in the file, unfolded, with its charset labels read as mail
// programs read them (GMime's own decoding takes iso-8859-1 literally); empty when there is none.
QByteArray rawHeader(GMimeObject* object, const char* name)
{
    GMimeHeaderList* list = object ? g_mime_object_get_header_list(object) : nullptr;
    GMimeHeader* header = list ? g_mime_header_list_get_header(list, name) : nullptr;
    const char* raw = header ? g_mime_header_get_raw_value(header) : nullptr;
    if (!raw)
        return {};
    char* unfolded = g_mime_utils_header_unfold(raw);
    const QByteArray value = QByteArray(unfolded).trimmed();
    g_free(unfolded);
    return MailCharset::relabelHeader(value);
}

QString headerText(GMimeObject* object, const char* name, GMimeParserOptions* options)
{
    const QByteArray raw = rawHeader(object, name);
    if (raw.isEmpty())
        return {};
    char* decoded = g_mime_utils_header_decode_text(options, raw.constData());
    const QString result = text(decoded);
    g_free(decoded);
    return result;
}

Owned<InternetAddressList> addresses(GMimeObject* object, const char* name, GMimeParserOptions* options)
{
    const QByteArray raw = rawHeader(object, name);
    return Owned<InternetAddressList>(raw.isEmpty() ? nullptr : internet_address_list_parse(options, raw.constData()));
}

// The name the sender gave a part: the disposition's filename, else the content type's name.
QString partName(GMimeObject* part, GMimeParserOptions* options)
{
    if (const QByteArray raw = rawHeader(part, "Content-Disposition"); !raw.isEmpty()) {
        Owned<GMimeContentDisposition> disposition(g_mime_content_disposition_parse(options, raw.constData()));
        if (const QString name =
                text(disposition ? g_mime_content_disposition_get_parameter(disposition.get(), "filename") : nullptr);
            !name.isEmpty())
            return name;
    }
    if (const QByteArray raw = rawHeader(part, "Content-Type"); !raw.isEmpty()) {
        Owned<GMimeContentType> type(g_mime_content_type_parse(options, raw.constData()));
        if (const QString name = text(type ? g_mime_content_type_get_parameter(type.get(), "name") : nullptr);
            !name.isEmpty())
            return name;
    }
    return GMIME_IS_PART(part) ? text(g_mime_part_get_filename(GMIME_PART(part)))
                               : text(g_mime_object_get_content_disposition_parameter(part, "filename"));
}

QString mimeTypeOf(GMimeObject* part)
{
    GMimeContentType* type = g_mime_object_get_content_type(part);
    char* name = type ? g_mime_content_type_get_mime_type(type) : nullptr;
    const QString result = text(name).toLower();
    g_free(name);
    return result;
}

// The files written so far, removed again unless the reading ends well.
class Written
{
public:
    explicit Written(QString folder) : m_folder(std::move(folder)) {}
    ~Written()
    {
        if (!m_kept)
            for (const MailMessage::Attachment& a : m_files)
                QFile::remove(a.path);
    }
    // A free path in the folder for a file the sender named `name`.
    QString pathFor(const QString& name) const
    {
        QString safe = Attachments::documentName(name);
        if (safe.isEmpty())
            safe = QStringLiteral("allegato");
        // Qt takes a path that starts with ':' for one of its resources, never for a file of the folder.
        if (safe.startsWith(u':'))
            safe.prepend(u'_');
        // A card keeps a name of up to 250 characters: room is left for a number that tells two files apart.
        if (safe.size() > 200) {
            const QString suffix = QFileInfo(safe).suffix().left(20);
            safe = safe.left(200 - suffix.size() - 1) + (suffix.isEmpty() ? QString() : u'.' + suffix);
        }
        return inFolder(m_folder, MailReader::freeName(m_folder, safe));
    }
    void add(const MailMessage::Attachment& a) { m_files.append(a); }
    QList<MailMessage::Attachment> keep()
    {
        m_kept = true;
        return m_files;
    }
    const QString& folder() const { return m_folder; }

private:
    QString m_folder;
    QList<MailMessage::Attachment> m_files;
    bool m_kept = false;
};

// Writes one attachment to a new file named after it.
void writeOut(Written& written, const QString& name, const QString& mimeType,
              const std::function<gssize(GMimeStream*)>& write)
{
    const QString path = written.pathFor(name);
    GError* error = nullptr;
    Owned<GMimeStream> out(g_mime_stream_fs_open(QFile::encodeName(path).constData(),
                                                 O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644, &error));
    if (!out) {
        g_clear_error(&error);
        throw MailRefusal{QStringLiteral("Impossibile scrivere l'allegato \"%1\" nella cartella %2.")
                              .arg(name, QDir::toNativeSeparators(written.folder()))};
    }
    written.add({name, path, 0, mimeType});
    if (write(out.get()) == -1 || g_mime_stream_flush(out.get()) == -1 || g_mime_stream_close(out.get()) == -1)
        throw MailRefusal{
            QStringLiteral("Impossibile scrivere l'allegato \"%1\": il disco potrebbe essere pieno.").arg(name)};
}

QString incomplete(const QString& what)
{
    return QStringLiteral("struttura MIME incompleta: ") + what;
}

// A part that holds no further parts, with the boundary of the multipart around it (null: none).
struct Leaf
{
    GMimeObject* object = nullptr;
    const char* boundary = nullptr;
};

// The leaves under `object` in the order of the file; an attached message is one leaf. Multiparts that hold nothing
// are named in `problems`.
void collectLeaves(GMimeObject* object, const char* boundary, QList<Leaf>& leaves, QStringList& problems)
{
    if (!GMIME_IS_MULTIPART(object)) {
        leaves.append({object, boundary});
        return;
    }
    GMimeMultipart* multipart = GMIME_MULTIPART(object);
    const char* own = MailParsing::boundaryOf(object);
    const int count = g_mime_multipart_get_count(multipart);
    if (count == 0) {
        problems << incomplete(own && *own
                                   ? QStringLiteral("la parte %1 non contiene alcuna parte").arg(mimeTypeOf(object))
                                   : QStringLiteral("la parte %1 non indica il separatore delle sue parti "
                                                    "(boundary) e il suo contenuto non si è potuto leggere")
                                         .arg(mimeTypeOf(object)));
    }
    for (int i = 0; i < count; ++i)
        collectLeaves(g_mime_multipart_get_part(multipart, i), own, leaves, problems);
}

// The last part of the file, inside attached messages too: where a file cut short was cut.
GMimeObject* lastLeaf(GMimeObject* object)
{
    if (GMIME_IS_MULTIPART(object)) {
        const int count = g_mime_multipart_get_count(GMIME_MULTIPART(object));
        return count > 0 ? lastLeaf(g_mime_multipart_get_part(GMIME_MULTIPART(object), count - 1)) : object;
    }
    if (GMIME_IS_MESSAGE_PART(object)) {
        GMimeMessage* inner = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object));
        GMimeObject* part = inner ? g_mime_message_get_mime_part(inner) : nullptr;
        return part ? lastLeaf(part) : object;
    }
    return object;
}

QByteArray decodedBytes(const Parsed& parsed, GMimePart* part, const char* boundary)
{
    Owned<GMimeDataWrapper> content = MailParsing::contentOf(parsed, part, boundary);
    if (!content)
        return {};
    Owned<GMimeStream> memory(g_mime_stream_mem_new());
    if (g_mime_data_wrapper_write_to_stream(content.get(), memory.get()) == -1)
        return {};
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(memory.get()));
    return QByteArray(reinterpret_cast<const char*>(bytes->data), qsizetype(bytes->len));
}

// The text of the body in its charset as mail programs read the label; HTML without its tags.
QString bodyText(const Parsed& parsed, const Leaf& body, QStringList& problems)
{
    if (!body.object || !GMIME_IS_TEXT_PART(body.object))
        return {};
    const QByteArray bytes = decodedBytes(parsed, GMIME_PART(body.object), body.boundary);
    const QByteArray label = g_mime_object_get_content_type_parameter(body.object, "charset");
    const MailCharset::Decoded decoded = MailCharset::decode(bytes, label);
    if (!decoded.knownLabel)
        problems << QStringLiteral("il testo dichiara una codifica sconosciuta (%1): è stato letto senza di essa")
                        .arg(QString::fromLatin1(label).left(40));
    QString result = decoded.text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    GMimeContentType* type = g_mime_object_get_content_type(body.object);
    if (type && g_mime_content_type_is_type(type, "text", "html")) {
        static const QRegularExpression kBlocks(QStringLiteral("<(br|/p|/div|/li|/tr)[^>]*>"),
                                                QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression kTags(QStringLiteral("<[^>]*>"));
        result.replace(kBlocks, QStringLiteral("\n"));
        result.remove(kTags);
        result.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    }
    return result.trimmed();
}

// Writes a leaf the sender attached: an attached message byte for byte as it stands in the file, any other part
// decoded from its transfer encoding.
void writeAttachment(const Parsed& parsed, const Leaf& leaf, Written& written, GMimeParserOptions* options)
{
    if (GMIME_IS_MESSAGE_PART(leaf.object)) {
        GMimeMessage* inner = g_mime_message_part_get_message(GMIME_MESSAGE_PART(leaf.object));
        if (!inner)
            return;
        QString name = partName(leaf.object, options);
        if (name.isEmpty())
            name = headerText(GMIME_OBJECT(inner), "Subject", options) + QStringLiteral(".eml");
        Owned<GMimeStream> raw = MailParsing::messageBytes(parsed, GMIME_MESSAGE_PART(leaf.object), leaf.boundary);
        writeOut(written, name, mimeTypeOf(leaf.object), [&](GMimeStream* out) {
            return raw ? g_mime_stream_write_to_stream(raw.get(), out)
                       : g_mime_object_write_to_stream(GMIME_OBJECT(inner), nullptr, out);
        });
        return;
    }
    if (!GMIME_IS_PART(leaf.object))
        return;
    GMimePart* part = GMIME_PART(leaf.object);
    const QString name = partName(leaf.object, options);
    // An image shown inside the text belongs to the text: only what the sender attached is an attachment.
    const bool attached =
        g_mime_part_is_attachment(part) || (!name.isEmpty() && !g_mime_object_get_content_disposition(leaf.object));
    if (!attached)
        return;
    Owned<GMimeDataWrapper> content = MailParsing::contentOf(parsed, part, leaf.boundary);
    writeOut(written, name, mimeTypeOf(leaf.object), [&](GMimeStream* out) {
        return content ? g_mime_data_wrapper_write_to_stream(content.get(), out) : gssize(0);
    });
}

// The text part of a body GMime leaves as a multipart/alternative: its plain text, else its HTML.
GMimeObject* textPart(GMimeObject* body)
{
    if (!body || !GMIME_IS_MULTIPART(body))
        return body;
    GMimeObject* html = nullptr;
    for (int i = 0; i < g_mime_multipart_get_count(GMIME_MULTIPART(body)); ++i) {
        GMimeObject* candidate = textPart(g_mime_multipart_get_part(GMIME_MULTIPART(body), i));
        GMimeContentType* type = candidate ? g_mime_object_get_content_type(candidate) : nullptr;
        if (!type || !GMIME_IS_TEXT_PART(candidate) || g_mime_part_is_attachment(GMIME_PART(candidate)))
            continue;
        if (g_mime_content_type_is_type(type, "text", "plain"))
            return candidate;
        if (!html && g_mime_content_type_is_type(type, "text", "html"))
            html = candidate;
    }
    return html;
}

// Headers, text and attachments of `message`; `boundary` is that of the multipart holding it (for an attached one).
// Without `written`, its attachments are left in the file.
void readMessage(GMimeMessage* message, const char* boundary, const Parsed& parsed, Written* written,
                 GMimeParserOptions* options, MailMessage& out)
{
    GMimeObject* headers = GMIME_OBJECT(message);
    if (Owned<InternetAddressList> from = addresses(headers, "From", options);
        from && internet_address_list_length(from.get()) > 0) {
        InternetAddress* first = internet_address_list_get_address(from.get(), 0);
        out.senderName = text(internet_address_get_name(first));
        if (INTERNET_ADDRESS_IS_MAILBOX(first))
            out.senderAddress = text(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(first)));
    }
    if (Owned<InternetAddressList> to = addresses(headers, "To", options)) {
        for (int i = 0; i < internet_address_list_length(to.get()); ++i) {
            char* shown = internet_address_to_string(internet_address_list_get_address(to.get(), i), nullptr, FALSE);
            out.recipients << text(shown);
            g_free(shown);
        }
    }
    out.subject = headerText(headers, "Subject", options);
    if (GDateTime* date = g_mime_message_get_date(message)) {
        out.date = QDateTime::fromSecsSinceEpoch(g_date_time_to_unix(date),
                                                 QTimeZone(int(g_date_time_get_utc_offset(date) / G_TIME_SPAN_SECOND)));
    }
    QList<Leaf> leaves;
    if (GMimeObject* top = g_mime_message_get_mime_part(message))
        collectLeaves(top, boundary, leaves, out.problems);
    GMimeObject* body = textPart(g_mime_message_get_body(message));
    for (const Leaf& leaf : leaves) {
        if (leaf.object == body)
            out.text = bodyText(parsed, leaf, out.problems);
        else if (written)
            writeAttachment(parsed, leaf, *written, options);
    }
}

// The provider's data of a PEC (daticert.xml): its id, the kind of message, the time, the original's sender and
// subject.
struct ProviderData
{
    QString kind;
    QString id;
    QString provider;
    QString sender;
    QString subject;
    QDateTime delivered;
};

ProviderData readProviderData(const QByteArray& xml)
{
    ProviderData d;
    QXmlStreamReader reader(xml);
    QString day, time, zone;
    while (!reader.atEnd() && !reader.hasError()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = reader.name();
        if (name == u"postacert")
            d.kind = reader.attributes().value(QLatin1String("tipo")).toString();
        else if (name == u"data")
            zone = reader.attributes().value(QLatin1String("zona")).toString();
        else if (name == u"giorno")
            day = reader.readElementText().trimmed();
        else if (name == u"ora")
            time = reader.readElementText().trimmed();
        else if (name == u"identificativo")
            d.id = reader.readElementText().trimmed();
        else if (name == u"gestore-emittente")
            d.provider = reader.readElementText().trimmed();
        else if (name == u"mittente")
            d.sender = reader.readElementText().trimmed();
        else if (name == u"oggetto")
            d.subject = reader.readElementText().trimmed();
    }
    QDateTime at = QDateTime::fromString(day + u' ' + time, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    static const QRegularExpression kZone(QStringLiteral("^([+-])(\\d\\d)(\\d\\d)$"));
    if (const QRegularExpressionMatch m = kZone.match(zone); at.isValid() && m.hasMatch()) {
        const int seconds =
            (m.captured(2).toInt() * 3600 + m.captured(3).toInt() * 60) * (m.captured(1) == u"-" ? -1 : 1);
        at.setTimeZone(QTimeZone(seconds));
    }
    d.delivered = at;
    return d;
}

// The parts of a PEC envelope the register needs.
struct Envelope
{
    Leaf providerData; // daticert.xml
    Leaf original;     // postacert.eml
    bool signature = false;
};

Envelope findEnvelopeParts(GMimeMessage* envelope, GMimeParserOptions* options, QStringList& problems)
{
    Envelope e;
    QList<Leaf> leaves;
    if (GMimeObject* top = g_mime_message_get_mime_part(envelope))
        collectLeaves(top, nullptr, leaves, problems);
    for (const Leaf& leaf : leaves) {
        const QString file = partName(leaf.object, options).toLower();
        const QString type = mimeTypeOf(leaf.object);
        if (GMIME_IS_MESSAGE_PART(leaf.object) && (file == u"postacert.eml" || (file.isEmpty() && !e.original.object)))
            e.original = leaf;
        else if (GMIME_IS_PART(leaf.object) && file == u"daticert.xml")
            e.providerData = leaf;
        else if (file == u"smime.p7s" || type == u"application/pkcs7-signature" ||
                 type == u"application/x-pkcs7-signature")
            e.signature = true;
    }
    return e;
}

// A PEC envelope, read from what it carries: the original message, the provider's data and signature; what is
// missing is named in the problems.
void readEnvelope(GMimeMessage* envelope, const QString& transport, const Parsed& parsed, Written& written,
                  GMimeParserOptions* options, MailMessage& out)
{
    QStringList structure;
    const Envelope parts = findEnvelopeParts(envelope, options, structure);
    ProviderData data;
    if (parts.providerData.object)
        data =
            readProviderData(decodedBytes(parsed, GMIME_PART(parts.providerData.object), parts.providerData.boundary));

    GMimeMessage* original =
        parts.original.object ? g_mime_message_part_get_message(GMIME_MESSAGE_PART(parts.original.object)) : nullptr;
    if (original) {
        readMessage(original, parts.original.boundary, parsed, &written, options, out);
    } else {
        // Only the envelope's own words are left: its text, and the original's sender and subject as it names them.
        // Its files are the provider's (daticert.xml, smime.p7s), not the sender's documents.
        MailMessage own;
        readMessage(envelope, nullptr, parsed, nullptr, options, own);
        out.senderName = own.senderName;
        out.senderAddress = own.senderAddress;
        out.recipients = own.recipients;
        out.subject = own.subject;
        static const QRegularExpression kPrefix(QStringLiteral("^(POSTA CERTIFICATA|ANOMALIA MESSAGGIO):\\s*"),
                                                QRegularExpression::CaseInsensitiveOption);
        out.subject.remove(kPrefix);
        out.text = own.text;
        out.date = own.date;
    }
    if (out.senderName.isEmpty() && out.senderAddress.isEmpty() && !data.sender.isEmpty())
        out.senderAddress = data.sender;
    else if (!original && !data.sender.isEmpty()) {
        out.senderName.clear();
        out.senderAddress = data.sender;
    }
    if (!original && !data.subject.isEmpty())
        out.subject = data.subject;
    if (data.delivered.isValid()) {
        out.date = data.delivered;
    } else if (GDateTime* date = g_mime_message_get_date(envelope)) {
        // The envelope's own date is the provider's too.
        out.date = QDateTime::fromSecsSinceEpoch(g_date_time_to_unix(date),
                                                 QTimeZone(int(g_date_time_get_utc_offset(date) / G_TIME_SPAN_SECOND)));
    }
    out.certified =
        MailMessage::Certified{data.id, data.kind.isEmpty() ? transport : data.kind, data.provider, parts.signature};

    const bool anomaly = transport == u"errore";
    QStringList problems;
    if (anomaly)
        problems << QStringLiteral("busta di anomalia della posta certificata: il gestore non ha potuto verificare il "
                                   "messaggio");
    if (!original)
        problems << QStringLiteral("busta di posta certificata senza il messaggio originale (postacert.eml): letti "
                                   "solo i dati della busta");
    if (!parts.providerData.object) {
        if (!anomaly)
            problems << QStringLiteral("busta di posta certificata senza i dati del gestore (daticert.xml): "
                                       "identificativo, gestore e data di consegna non disponibili");
    } else {
        QStringList missing;
        if (data.id.isEmpty())
            missing << QStringLiteral("identificativo");
        if (data.provider.isEmpty())
            missing << QStringLiteral("gestore");
        if (!data.delivered.isValid())
            missing << QStringLiteral("data di consegna");
        if (!missing.isEmpty())
            problems << QStringLiteral("dati del gestore (daticert.xml) incompleti: mancano %1")
                            .arg(missing.join(QStringLiteral(", ")));
    }
    if (!parts.signature)
        problems << QStringLiteral("busta di posta certificata senza la firma del gestore (smime.p7s)");
    out.problems = problems + structure + out.problems;
}

} // namespace

namespace MailReader {

QString freeName(const QString& folder, const QString& name)
{
    const QFileInfo info(name);
    QString candidate = name;
    for (int n = 2; QFileInfo::exists(inFolder(folder, candidate)); ++n)
        candidate = info.suffix().isEmpty()
                        ? QStringLiteral("%1 (%2)").arg(name).arg(n)
                        : QStringLiteral("%1 (%2).%3").arg(info.completeBaseName()).arg(n).arg(info.suffix());
    return candidate;
}

MailMessage read(const QString& path, const QString& folder)
{
    static const bool initialised = [] {
        g_mime_init();
        return true;
    }();
    Q_UNUSED(initialised);

    const QFileInfo info(path);
    if (!info.isFile())
        throw MailRefusal{QStringLiteral("\"%1\" non è un file di messaggio.").arg(QDir::toNativeSeparators(path))};
    GError* error = nullptr;
    Owned<GMimeStream> stream(
        g_mime_stream_fs_open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC, 0, &error));
    if (!stream) {
        g_clear_error(&error);
        throw MailRefusal{QStringLiteral("Impossibile leggere il file \"%1\".").arg(QDir::toNativeSeparators(path))};
    }
    const Options options = newOptions();
    const Parsed parsed = MailParsing::parse(stream.get(), options.get());

    const QString notAMessage =
        QStringLiteral("Il file \"%1\" non è un messaggio di posta elettronica (.eml).").arg(info.fileName());
    GMimeMessage* message = parsed.message.get();
    if (!message || !g_mime_message_get_mime_part(message))
        throw MailRefusal{notAMessage};
    GMimeObject* top = GMIME_OBJECT(message);
    if (rawHeader(top, "From").isEmpty()) {
        if (!g_mime_object_get_header(top, "Subject") && !g_mime_message_get_date(message))
            throw MailRefusal{notAMessage};
        throw MailRefusal{QStringLiteral("Il messaggio non indica il mittente: non si può protocollare.")};
    }
    if (const char* receipt = g_mime_object_get_header(top, "X-Ricevuta")) {
        throw MailRefusal{QStringLiteral("Il messaggio è una ricevuta della posta certificata (%1), non un documento "
                                         "da protocollare: si conserva insieme al messaggio a cui si riferisce.")
                              .arg(text(receipt))};
    }

    Written written(folder);
    MailMessage out;
    const QString transport = text(g_mime_object_get_header(top, "X-Trasporto")).toLower();
    if (!transport.isEmpty())
        readEnvelope(message, transport, parsed, written, options.get(), out);
    else
        readMessage(message, nullptr, parsed, &written, options.get(), out);
    if (out.senderAddress.isEmpty() && out.senderName.isEmpty())
        throw MailRefusal{QStringLiteral("Il messaggio non indica il mittente: non si può protocollare.")};

    GMimeObject* last = lastLeaf(g_mime_message_get_mime_part(message));
    // An empty multipart at the end is named already.
    if (parsed.truncated && !GMIME_IS_MULTIPART(last)) {
        const QString name = partName(last, options.get());
        out.problems << incomplete(name.isEmpty()
                                       ? QStringLiteral("il file si interrompe prima della fine del "
                                                        "messaggio; l'ultima parte potrebbe essere incompleta")
                                       : QStringLiteral("il file si interrompe prima della fine del "
                                                        "messaggio; «%1» potrebbe essere incompleto")
                                             .arg(name));
    }
    if (parsed.tooDeep)
        out.problems << incomplete(QStringLiteral("parti annidate troppo in profondità, non lette"));
    out.problems.removeDuplicates();
    out.attachments = written.keep();
    for (MailMessage::Attachment& a : out.attachments)
        a.size = QFileInfo(a.path).size();
    return out;
}

} // namespace MailReader
