#include "register/mailbox.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUrl>
#include <algorithm>
#include <curl/curl.h>
#include <gmime/gmime.h>
#include <memory>

namespace {

constexpr long kConnectSeconds = 15;
// A server that sends nothing for this long is taken as gone: a window or a script never hangs on it.
constexpr long kStalledSeconds = 30;

void initialiseLibraries()
{
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        g_mime_init();
        return true;
    }();
    Q_UNUSED(done);
}

struct CurlDeleter
{
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using Curl = std::unique_ptr<CURL, CurlDeleter>;

size_t appendTo(char* data, size_t size, size_t count, void* target)
{
    static_cast<QByteArray*>(target)->append(data, qsizetype(size * count));
    return size * count;
}

size_t writeTo(char* data, size_t size, size_t count, void* target)
{
    auto* file = static_cast<QFile*>(target);
    return file->write(data, qint64(size * count)) == qint64(size * count) ? size * count : 0;
}

size_t ignore(char*, size_t size, size_t count, void*)
{
    return size * count;
}

// What the user is told for each way a connection can fail; `detail` is libcurl's own text, for the support.
QString failure(CURLcode code, const MailboxAccount& account, const char* detail)
{
    const QString server = QStringLiteral("%1:%2").arg(account.server).arg(account.port);
    const QString why = QString::fromUtf8(detail).trimmed();
    switch (code) {
    case CURLE_LOGIN_DENIED:
        if (why.contains(u"Select failed", Qt::CaseInsensitive))
            return QStringLiteral("La cartella \"%1\" non esiste nella casella di posta %2: controllare le "
                                  "impostazioni della casella.")
                .arg(account.folder, account.user);
        return QStringLiteral("Il server di posta %1 non ha accettato il nome utente \"%2\" o la password: "
                              "controllarli e riprovare.")
            .arg(server, account.user);
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("Il server di posta \"%1\" non è stato trovato: controllare il suo nome nelle impostazioni "
                              "della casella e la connessione alla rete.")
            .arg(account.server);
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Impossibile collegarsi al server di posta %1: controllare il server, la porta e la "
                              "connessione alla rete.")
            .arg(server);
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("Il server di posta %1 non risponde: riprovare più tardi.").arg(server);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
        return QStringLiteral("Il certificato del server di posta %1 non è riconosciuto come valido, quindi la "
                              "connessione non è sicura e non è stata usata. Se l'ufficio usa un'autorità propria, "
                              "indicarne il certificato nelle impostazioni della casella. (%2)")
            .arg(server, why);
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("Impossibile stabilire una connessione sicura (TLS) con il server di posta %1: "
                              "controllare la porta (di solito 993). (%2)")
            .arg(server, why);
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return QStringLiteral("Il messaggio non è più nella cartella \"%1\" o la cartella è cambiata: aggiornare "
                              "l'elenco e riprovare.")
            .arg(account.folder);
    case CURLE_WRITE_ERROR:
        return QStringLiteral("Impossibile scrivere su disco il messaggio ricevuto: controllare lo spazio libero.");
    default:
        return QStringLiteral("La connessione con il server di posta %1 si è interrotta: riprovare. (%2)")
            .arg(server, why.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : why);
    }
}

// One response of the server, read item by item: atoms (with their [...] sections), quoted strings, literals
// ({n} and n bytes), NIL and parenthesised lists.
class Reader
{
public:
    explicit Reader(const QByteArray& data, qsizetype at = 0) : m_data(data), m_at(at) {}

    qsizetype at() const { return m_at; }
    bool atEnd() const { return m_at >= m_data.size(); }
    void skipSpaces()
    {
        while (m_at < m_data.size() && m_data[m_at] == ' ')
            ++m_at;
    }
    bool take(char c)
    {
        skipSpaces();
        if (m_at < m_data.size() && m_data[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    // An atom, a quoted string or a literal's bytes; a list is skipped and read as empty.
    QByteArray value()
    {
        skipSpaces();
        if (atEnd())
            return {};
        const char c = m_data[m_at];
        if (c == '"') {
            QByteArray out;
            for (++m_at; m_at < m_data.size() && m_data[m_at] != '"'; ++m_at) {
                if (m_data[m_at] == '\\' && m_at + 1 < m_data.size())
                    ++m_at;
                out += m_data[m_at];
            }
            ++m_at;
            return out;
        }
        if (c == '{') {
            const qsizetype close = m_data.indexOf('}', m_at);
            if (close < 0) {
                m_at = m_data.size();
                return {};
            }
            const qsizetype length = m_data.mid(m_at + 1, close - m_at - 1).toLongLong();
            qsizetype start = close + 1;
            if (start < m_data.size() && m_data[start] == '\r')
                ++start;
            if (start < m_data.size() && m_data[start] == '\n')
                ++start;
            m_at = std::min(m_data.size(), start + length);
            return m_data.mid(start, length);
        }
        if (c == '(') {
            int depth = 0;
            do {
                if (m_data[m_at] == '(')
                    ++depth;
                else if (m_data[m_at] == ')')
                    --depth;
                else if (m_data[m_at] == '"' || m_data[m_at] == '{') {
                    value();
                    continue;
                }
                ++m_at;
            } while (depth > 0 && !atEnd());
            return {};
        }
        const qsizetype start = m_at;
        int brackets = 0;
        while (m_at < m_data.size()) {
            const char d = m_data[m_at];
            if (d == '[')
                ++brackets;
            else if (d == ']')
                --brackets;
            else if (brackets == 0 && (d == ' ' || d == ')' || d == '(' || d == '\r' || d == '\n'))
                break;
            ++m_at;
        }
        return m_data.mid(start, m_at - start);
    }

private:
    const QByteArray& m_data;
    qsizetype m_at;
};

// The header fields of a block, unfolded, by lower-case name (the first of each).
QHash<QByteArray, QByteArray> headerFields(const QByteArray& block)
{
    QHash<QByteArray, QByteArray> fields;
    QByteArray name;
    QByteArray value;
    const auto flush = [&] {
        if (!name.isEmpty() && !fields.contains(name))
            fields.insert(name, value.trimmed());
        name.clear();
    };
    for (QByteArray line : block.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        if ((line[0] == ' ' || line[0] == '\t') && !name.isEmpty()) {
            value += ' ' + line.trimmed();
            continue;
        }
        flush();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        name = line.first(colon).trimmed().toLower();
        value = line.mid(colon + 1);
    }
    flush();
    return fields;
}

QString decodedText(const QByteArray& raw)
{
    if (raw.isEmpty())
        return {};
    char* text = g_mime_utils_header_decode_text(nullptr, raw.constData());
    QString out = QString::fromUtf8(text).simplified();
    g_free(text);
    return out;
}

void readSender(const QByteArray& raw, MailboxMessage& m)
{
    if (raw.isEmpty())
        return;
    InternetAddressList* list = internet_address_list_parse(nullptr, raw.constData());
    if (list && internet_address_list_length(list) > 0) {
        InternetAddress* address = internet_address_list_get_address(list, 0);
        m.senderName = QString::fromUtf8(internet_address_get_name(address)).simplified();
        if (INTERNET_ADDRESS_IS_MAILBOX(address))
            m.senderAddress =
                QString::fromUtf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address))).trimmed();
    } else {
        m.senderName = decodedText(raw);
    }
    if (list)
        g_object_unref(list);
}

QDateTime dateOf(const QByteArray& raw)
{
    if (raw.isEmpty())
        return {};
    GDateTime* date = g_mime_utils_header_decode_date(raw.constData());
    if (!date)
        return {};
    const QDateTime out = QDateTime::fromSecsSinceEpoch(g_date_time_to_unix(date), Qt::UTC);
    g_date_time_unref(date);
    return out;
}

QString withoutBrackets(QByteArray id)
{
    id = id.trimmed();
    if (id.startsWith('<') && id.endsWith('>'))
        id = id.mid(1, id.size() - 2).trimmed();
    return QString::fromLatin1(id);
}

void readHeaders(const QByteArray& block, MailboxMessage& m)
{
    const QHash<QByteArray, QByteArray> f = headerFields(block);
    readSender(f.value("from"), m);
    m.subject = decodedText(f.value("subject"));
    m.date = dateOf(f.value("date"));
    const QByteArray type = f.value("content-type").trimmed().toLower();
    m.hasAttachments = type.startsWith("multipart/mixed") || type.startsWith("multipart/signed") ||
                       type.startsWith("application/");
    const QString id = withoutBrackets(f.value("message-id"));
    if (f.contains("x-ricevuta")) {
        m.kind = MailboxMessage::Kind::Receipt;
    } else if (f.contains("x-trasporto")) {
        m.kind = MailboxMessage::Kind::CertifiedEnvelope;
        m.hasAttachments = true;
    }
    if (!id.isEmpty())
        m.key = (m.kind == MailboxMessage::Kind::CertifiedEnvelope ? QStringLiteral("pec:") : QStringLiteral("id:")) + id;
}

QDateTime internalDate(const QByteArray& text)
{
    // "12-Dec-2026 13:48:07 +0000"; the month names are IMAP's, in English.
    static const QByteArray months = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const QList<QByteArray> parts = text.trimmed().split(' ');
    if (parts.size() != 3)
        return {};
    const QList<QByteArray> day = parts[0].split('-');
    const QList<QByteArray> time = parts[1].split(':');
    if (day.size() != 3 || time.size() != 3 || parts[2].size() != 5)
        return {};
    const int month = int(months.indexOf(day[1])) / 3 + 1;
    const QDateTime local(QDate(day[2].toInt(), month, day[0].trimmed().toInt()),
                          QTime(time[0].toInt(), time[1].toInt(), time[2].toInt()), Qt::UTC);
    const int sign = parts[2][0] == '-' ? -1 : 1;
    const int offset = sign * (parts[2].mid(1, 2).toInt() * 3600 + parts[2].mid(3, 2).toInt() * 60);
    return local.addSecs(-offset);
}

// The messages of a "UID FETCH" response, and the folder's UIDVALIDITY from its SELECT.
QList<MailboxMessage> parseListing(const QByteArray& response, qint64& uidValidity)
{
    QList<MailboxMessage> messages;
    const QByteArray validity = "[UIDVALIDITY ";
    if (const qsizetype v = response.indexOf(validity); v >= 0)
        uidValidity = response.mid(v + validity.size(), response.indexOf(']', v) - v - validity.size()).toLongLong();
    qsizetype at = 0;
    while ((at = response.indexOf("* ", at)) >= 0) {
        // Only at the start of a line: a literal's bytes may hold "* " too, and are skipped whole below.
        if (at > 0 && response[at - 1] != '\n') {
            at += 2;
            continue;
        }
        const qsizetype lineEnd = response.indexOf('\n', at);
        const qsizetype fetch = response.indexOf(" FETCH (", at);
        if (fetch < 0 || (lineEnd >= 0 && fetch > lineEnd)) {
            at = lineEnd < 0 ? response.size() : lineEnd + 1;
            continue;
        }
        Reader reader(response, fetch + 8);
        MailboxMessage m;
        while (!reader.atEnd() && !reader.take(')')) {
            const QByteArray item = reader.value().toUpper();
            if (item.isEmpty())
                break;
            const QByteArray value = reader.value();
            if (item == "UID")
                m.uid = value.toLongLong();
            else if (item == "RFC822.SIZE")
                m.size = value.toLongLong();
            else if (item == "INTERNALDATE")
                m.arrival = internalDate(value);
            else if (item.startsWith("BODY["))
                readHeaders(value, m);
        }
        if (m.uid > 0)
            messages.append(m);
        at = reader.at();
    }
    return messages;
}

} // namespace

Mailbox::Mailbox(const MailboxAccount& account, const QString& password) : m_account(account), m_password(password)
{
    initialiseLibraries();
}

QString Mailbox::folderUrl() const
{
    QString host = m_account.server;
    if (host.contains(u':') && !host.startsWith(u'['))
        host = u'[' + host + u']';
    return QStringLiteral("imaps://%1:%2/%3")
        .arg(host)
        .arg(m_account.port)
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(m_account.folder)));
}

namespace {

void configure(CURL* c, const MailboxAccount& account, const QString& password, const QByteArray& url, char* errors);

Curl connection(const MailboxAccount& account, const QString& password, const QByteArray& url, char* errors)
{
    if (account.server.isEmpty() || account.user.isEmpty())
        throw MailboxError(QStringLiteral("La casella di posta non è configurata: indicare server e utente nelle "
                                          "impostazioni della casella."));
    if (!account.caFile.isEmpty() && !QFileInfo(account.caFile).isFile())
        throw MailboxError(QStringLiteral("Il certificato dell'autorità indicato nelle impostazioni della casella "
                                          "(\"%1\") non esiste.")
                               .arg(account.caFile));
    Curl curl(curl_easy_init());
    if (!curl)
        throw MailboxError(QStringLiteral("Impossibile preparare la connessione al server di posta."));
    configure(curl.get(), account, password, url, errors);
    return curl;
}

// Options are copied by libcurl, so the texts may go when this returns.
void configure(CURL* c, const MailboxAccount& account, const QString& password, const QByteArray& url, char* errors)
{
    const QByteArray user = account.user.toUtf8();
    const QByteArray pass = password.toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "imaps");
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, pass.constData());
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!account.caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, QFile::encodeName(account.caFile).constData());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kStalledSeconds);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errors);
    // Header lines of a listing can be long; lines over half the buffer would be cut.
    curl_easy_setopt(c, CURLOPT_BUFFERSIZE, long(CURL_MAX_READ_SIZE));
}

} // namespace

QList<MailboxMessage> Mailbox::list()
{
    char errors[CURL_ERROR_SIZE] = {};
    Curl curl = connection(m_account, m_password, folderUrl().toUtf8(), errors);
    // Every line of the server's answer reaches the header callback, literals included; the body callback gets
    // only the untagged lines again.
    QByteArray response;
    const QByteArray url = folderUrl().toUtf8();
    const auto tryCommand = [&](const QByteArray& command) {
        response.clear();
        // libcurl counts the server's lines over all the commands of a handle: a reset clears the count and keeps
        // the open connection.
        curl_easy_reset(curl.get());
        configure(curl.get(), m_account, m_password, url, errors);
        curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, appendTo);
        curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &response);
        curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, ignore);
        curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, command.constData());
        return curl_easy_perform(curl.get());
    };
    const auto perform = [&](const QByteArray& command) {
        if (const CURLcode code = tryCommand(command); code != CURLE_OK)
            throw MailboxError(failure(code, m_account, errors));
    };
    // The folder's SELECT tells how many messages it holds and its UIDVALIDITY.
    perform("NOOP");
    qint64 count = 0;
    if (const QRegularExpressionMatch exists = QRegularExpression(QStringLiteral("\\* (\\d+) EXISTS"))
                                                    .match(QString::fromLatin1(response));
        exists.hasMatch())
        count = exists.captured(1).toLongLong();
    qint64 validity = 0;
    parseListing(response, validity);
    m_uidValidity = validity;
    // Headers in batches on the same connection: libcurl takes a few hundred KB of server lines per command. A batch
    // of unusually long headers is taken again in halves. The sequence numbers stay as they are while the
    // connection lasts, however the folder changes meanwhile.
    QList<MailboxMessage> messages;
    qint64 batch = 100;
    for (qint64 first = 1; first <= count;) {
        const qint64 last = std::min(count, first + batch - 1);
        const QByteArray command = QStringLiteral("FETCH %1:%2 (UID INTERNALDATE RFC822.SIZE BODY.PEEK[HEADER.FIELDS "
                                                  "(FROM SUBJECT DATE MESSAGE-ID CONTENT-TYPE X-RICEVUTA X-TRASPORTO)])")
                                       .arg(first)
                                       .arg(last)
                                       .toLatin1();
        const CURLcode code = tryCommand(command);
        if (code != CURLE_OK && batch > 1 && QByteArray(errors).contains("Too large")) {
            batch = std::max<qint64>(1, batch / 2);
            continue;
        }
        if (code != CURLE_OK)
            throw MailboxError(failure(code, m_account, errors));
        messages += parseListing(response, validity);
        first = last + 1;
    }
    std::stable_sort(messages.begin(), messages.end(), [](const MailboxMessage& a, const MailboxMessage& b) {
        if (a.arrival != b.arrival)
            return a.arrival > b.arrival;
        return a.uid > b.uid;
    });
    return messages;
}

void Mailbox::fetch(qint64 uid, const QString& filePath)
{
    // With the UIDVALIDITY of the listing a folder that was rebuilt since is refused, never a different message taken.
    QString url = folderUrl();
    if (m_uidValidity > 0)
        url += QStringLiteral(";UIDVALIDITY=%1").arg(m_uidValidity);
    url += QStringLiteral("/;UID=%1").arg(uid);
    char errors[CURL_ERROR_SIZE] = {};
    Curl curl = connection(m_account, m_password, url.toUtf8(), errors);
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw MailboxError(QStringLiteral("Impossibile scrivere il messaggio ricevuto in \"%1\": %2")
                               .arg(filePath, file.errorString()));
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, writeTo);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &file);
    CURLcode code = curl_easy_perform(curl.get());
    curl_off_t expected = -1;
    curl_easy_getinfo(curl.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
    const bool flushed = file.flush();
    file.close();
    if (code == CURLE_OK && (!flushed || (expected >= 0 && file.size() != expected)))
        code = flushed ? CURLE_PARTIAL_FILE : CURLE_WRITE_ERROR;
    if (code == CURLE_OK && file.size() == 0)
        code = CURLE_REMOTE_FILE_NOT_FOUND; // a UID the folder no longer holds answers with no message at all
    if (code != CURLE_OK) {
        QFile::remove(filePath);
        throw MailboxError(failure(code, m_account, errors));
    }
}
