#include "register/mail_parsing.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <unistd.h>

namespace MailParsing {

namespace {

// Each round mends what the last one showed; a message that still needs more is read as it is.
constexpr int kRounds = 8;
// How far a header block, a header or the first delimiter of a multipart is looked for.
constexpr gint64 kWindow = 256 * 1024;

struct Warning
{
    GMimeParserWarning code;
    gint64 offset;
};

void collect(gint64 offset, GMimeParserWarning code, const gchar*, gpointer data)
{
    auto* warnings = static_cast<QList<Warning>*>(data);
    // A file of garbage warns on every line: the first ones are all a repair looks at.
    if (warnings->size() < 10000)
        warnings->append({code, offset});
}

struct Attempt
{
    Owned<GMimeMessage> message;
    QList<Warning> warnings;
};

Attempt parseOnce(GMimeStream* stream, GMimeParserOptions* options)
{
    Attempt a;
    g_mime_stream_reset(stream);
    g_mime_parser_options_set_warning_callback(options, collect, &a.warnings);
    Owned<GMimeParser> parser(g_mime_parser_new_with_stream(stream));
    // The parts' contents stay in the file until they are written out.
    g_mime_parser_set_persist_stream(parser.get(), TRUE);
    a.message.reset(g_mime_parser_construct_message(parser.get(), options));
    g_mime_parser_options_set_warning_callback(options, nullptr, nullptr);
    return a;
}

bool has(const QList<Warning>& warnings, GMimeParserWarning code)
{
    return std::any_of(warnings.begin(), warnings.end(), [code](const Warning& w) { return w.code == code; });
}

// One change to the bytes the parser reads: `removed` bytes at `at` replaced by `inserted`.
struct Patch
{
    gint64 at;
    gint64 removed;
    QByteArray inserted;
};

// A copy of `stream` with the patches made, in an unnamed temporary file (a message may be larger than memory).
Owned<GMimeStream> patched(GMimeStream* stream, QList<Patch> patches)
{
    QByteArray name = QFile::encodeName(QDir(QDir::tempPath()).filePath(QStringLiteral("plicario-posta-XXXXXX")));
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return {};
    ::unlink(name.constData());
    Owned<GMimeStream> out(g_mime_stream_fs_new(fd));
    std::sort(patches.begin(), patches.end(), [](const Patch& a, const Patch& b) { return a.at < b.at; });
    const gint64 length = g_mime_stream_length(stream);
    gint64 from = 0;
    const auto copy = [&](gint64 end) {
        if (end <= from)
            return true;
        Owned<GMimeStream> piece(g_mime_stream_substream(stream, from, end));
        return piece && g_mime_stream_write_to_stream(piece.get(), out.get()) == end - from;
    };
    for (const Patch& p : patches) {
        if (p.at < from || p.at > length)
            continue; // overlaps one made already: the next round looks again
        if (!copy(p.at) ||
            (!p.inserted.isEmpty() &&
             g_mime_stream_write(out.get(), p.inserted.constData(), size_t(p.inserted.size())) != p.inserted.size()))
            return {};
        from = p.at + p.removed;
    }
    if (!copy(length) || g_mime_stream_flush(out.get()) == -1)
        return {};
    return out;
}

QList<QByteArray> linesOf(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

// The offset just past the header that starts at `offset` and its folded lines.
gint64 headerEnd(GMimeStream* stream, gint64 offset)
{
    const QByteArray bytes = bytesAt(stream, offset, kWindow);
    for (qsizetype i = bytes.indexOf('\n'); i != -1; i = bytes.indexOf('\n', i + 1)) {
        if (i + 1 >= bytes.size() || (bytes[i + 1] != ' ' && bytes[i + 1] != '\t'))
            return offset + i + 1;
    }
    return offset + bytes.size();
}

// The offset just past the blank line that ends the header block holding `offset`; -1 when there is none.
gint64 contentStart(GMimeStream* stream, gint64 offset)
{
    const QByteArray bytes = bytesAt(stream, offset, kWindow);
    qsizetype start = 0;
    for (qsizetype i = bytes.indexOf('\n'); i != -1; i = bytes.indexOf('\n', i + 1)) {
        const QByteArrayView line = QByteArrayView(bytes).sliced(start, i - start);
        if (line.isEmpty() || line == "\r")
            return start > 0 ? offset + i + 1 : -1;
        start = i + 1;
    }
    return -1;
}

GMimeHeader* contentTypeHeader(GMimeObject* object)
{
    GMimeHeaderList* list = g_mime_object_get_header_list(object);
    return list ? g_mime_header_list_get_header(list, "Content-Type") : nullptr;
}

// A Content-Type whose parameters lack the ';' before them ("multipart/mixed boundary=x") gets it.
QList<Patch> mendSemicolons(GMimeStream* stream, GMimeObject* multipart)
{
    GMimeHeader* header = contentTypeHeader(multipart);
    const gint64 at = header ? g_mime_header_get_offset(header) : -1;
    if (at < 0)
        return {};
    const QString text = QString::fromLatin1(bytesAt(stream, at, headerEnd(stream, at) - at));
    static const QRegularExpression kMissing(
        QStringLiteral("[^;\\s](\\s+)(boundary|type|protocol|micalg|start|start-info|report-type)\\s*="),
        QRegularExpression::CaseInsensitiveOption);
    QList<Patch> patches;
    bool boundary = false;
    for (QRegularExpressionMatchIterator it = kMissing.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        patches.append({at + m.capturedStart(1), 0, ";"});
        boundary = boundary || m.captured(2).compare(u"boundary", Qt::CaseInsensitive) == 0;
    }
    return boundary ? patches : QList<Patch>{};
}

// A multipart that found no part under its boundary, while its content opens with a delimiter of another one, as a
// mail program that rewrote the header but not the body leaves it: the boundary the parts use replaces it.
QList<Patch> mendBoundary(GMimeStream* stream, GMimeObject* multipart, const QSet<QByteArray>& taken)
{
    GMimeHeader* header = contentTypeHeader(multipart);
    const gint64 at = header ? g_mime_header_get_offset(header) : -1;
    const gint64 content = at < 0 ? -1 : contentStart(stream, at);
    if (content < 0)
        return {};
    const QList<QByteArray> lines = linesOf(bytesAt(stream, content, kWindow));
    QByteArray used;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (!lines[i].startsWith("--"))
            continue;
        const QByteArray candidate = lines[i].mid(2).trimmed();
        if (taken.contains(candidate) || (candidate.endsWith("--") && taken.contains(candidate.chopped(2))))
            return {}; // the end of this multipart or of one around it: no other boundary before it
        static const QRegularExpression kHeaderLine(QStringLiteral("^[A-Za-z0-9-]+[ \\t]*:"));
        const bool partFollows =
            lines[i + 1].isEmpty() || kHeaderLine.match(QString::fromLatin1(lines[i + 1])).hasMatch();
        if (candidate.isEmpty() || candidate.endsWith("--") || candidate.size() > 200 || candidate.contains('"') ||
            !partFollows)
            continue;
        used = candidate;
        break;
    }
    if (used.isEmpty())
        return {};
    const QString text = QString::fromLatin1(bytesAt(stream, at, headerEnd(stream, at) - at));
    static const QRegularExpression kValue(QStringLiteral("boundary\\s*=\\s*(\"[^\"]*\"|[^\\s;]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = kValue.match(text);
    if (!m.hasMatch())
        return {};
    return {{at + m.capturedStart(1), m.capturedLength(1), '"' + used + '"'}};
}

bool isKnownHeader(const QByteArray& line)
{
    static const QRegularExpression kName(QStringLiteral("^([A-Za-z0-9-]+)[ \\t]*:"));
    const QRegularExpressionMatch m = kName.match(QString::fromLatin1(line));
    if (!m.hasMatch())
        return false;
    const QString name = m.captured(1).toLower();
    static const QSet<QString> kNames{"from",
                                      "sender",
                                      "reply-to",
                                      "to",
                                      "cc",
                                      "bcc",
                                      "subject",
                                      "date",
                                      "message-id",
                                      "in-reply-to",
                                      "references",
                                      "mime-version",
                                      "received",
                                      "return-path",
                                      "delivered-to",
                                      "importance",
                                      "priority",
                                      "organization",
                                      "user-agent",
                                      "comments",
                                      "keywords",
                                      "thread-topic",
                                      "thread-index",
                                      "errors-to",
                                      "disposition-notification-to",
                                      "authentication-results",
                                      "dkim-signature",
                                      "domainkey-signature",
                                      "precedence",
                                      "sensitivity",
                                      "accept-language"};
    for (const char* prefix : {"x-", "content-", "list-", "resent-", "arc-"})
        if (name.startsWith(QLatin1String(prefix)))
            return true;
    return kNames.contains(name);
}

// A line of text that follows the headers without the blank line between them: GMime takes it, and all that
// follows, for broken headers and loses the text. When no known header comes after it, the text starts there.
std::optional<Patch> mendMissingBlankLine(GMimeStream* stream, gint64 at)
{
    if (at <= 0)
        return std::nullopt; // a file that starts with text is no message
    const gint64 before = std::max<gint64>(0, at - 1000);
    const QByteArray head = bytesAt(stream, before, at - before);
    if (!head.endsWith('\n'))
        return std::nullopt;
    const QByteArray previous = linesOf(head.chopped(1)).constLast();
    if (previous.isEmpty() || previous.startsWith("--"))
        return std::nullopt;
    const QList<QByteArray> after = linesOf(bytesAt(stream, at, kWindow));
    for (qsizetype i = 1; i < after.size(); ++i) {
        if (after[i].isEmpty() || after[i].startsWith("--"))
            break;
        if (isKnownHeader(after[i]))
            return std::nullopt; // a stray line inside the headers: GMime skips it rightly
    }
    return Patch{at, 0, head.endsWith("\r\n") ? QByteArray("\r\n") : QByteArray("\n")};
}

void visitMultiparts(GMimeObject* object, QSet<QByteArray> boundaries,
                     const std::function<void(GMimeObject*, const QSet<QByteArray>&)>& visit)
{
    if (GMIME_IS_MESSAGE_PART(object)) {
        if (GMimeMessage* inner = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object)))
            if (GMimeObject* part = g_mime_message_get_mime_part(inner))
                visitMultiparts(part, boundaries, visit);
        return;
    }
    if (!GMIME_IS_MULTIPART(object))
        return;
    GMimeMultipart* multipart = GMIME_MULTIPART(object);
    visit(object, boundaries);
    if (const char* boundary = boundaryOf(object))
        boundaries.insert(QByteArray(boundary));
    for (int i = 0; i < g_mime_multipart_get_count(multipart); ++i)
        visitMultiparts(g_mime_multipart_get_part(multipart, i), boundaries, visit);
}

QList<Patch> repairs(GMimeStream* stream, const Attempt& attempt)
{
    QList<Patch> patches;
    if (GMimeObject* top = g_mime_message_get_mime_part(attempt.message.get())) {
        visitMultiparts(top, {}, [&](GMimeObject* object, const QSet<QByteArray>& around) {
            if (g_mime_multipart_get_count(GMIME_MULTIPART(object)) > 0)
                return;
            if (const QList<Patch> semicolons = mendSemicolons(stream, object); !semicolons.isEmpty()) {
                patches += semicolons;
            } else if (const char* boundary = boundaryOf(object); boundary && *boundary) {
                QSet<QByteArray> taken = around;
                taken.insert(QByteArray(boundary));
                patches += mendBoundary(stream, object, taken);
            }
        });
    }
    int looked = 0;
    for (const Warning& w : attempt.warnings) {
        if (w.code != GMIME_CRIT_INVALID_HEADER_NAME || ++looked > 32)
            continue;
        if (std::optional<Patch> p = mendMissingBlankLine(stream, w.offset)) {
            patches.append(*p);
            break;
        }
    }
    // A patch that changes nothing would only repeat the round.
    patches.removeIf([stream](const Patch& p) { return bytesAt(stream, p.at, p.removed) == p.inserted; });
    return patches;
}

// The offset of the first delimiter of `boundary` at the start of a line at or after `from`; -1 when none follows.
gint64 findDelimiter(GMimeStream* stream, gint64 from, const QByteArray& boundary)
{
    const QByteArray delimiter = "\n--" + boundary;
    constexpr gint64 kChunk = 1024 * 1024;
    // The line break before `from` counts: the delimiter may open the very first line.
    gint64 at = std::max<gint64>(0, from - 1);
    const gint64 length = g_mime_stream_length(stream);
    while (at < length) {
        const gint64 wanted = kChunk + delimiter.size() + 1;
        const QByteArray bytes = bytesAt(stream, at, wanted);
        for (qsizetype i = bytes.indexOf(delimiter); i != -1; i = bytes.indexOf(delimiter, i + 1)) {
            const qsizetype next = i + delimiter.size();
            if (next >= bytes.size() && bytes.size() == wanted)
                break; // seen whole by the next chunk
            const bool ends = next >= bytes.size() || QByteArrayView("-\r\n \t").contains(bytes[next]);
            if (at + i + 1 >= from && ends)
                return at + i + 1;
        }
        if (bytes.size() <= kChunk)
            break;
        at += kChunk;
    }
    return -1;
}

} // namespace

const char* boundaryOf(GMimeObject* multipart)
{
    return g_mime_object_get_content_type_parameter(multipart, "boundary");
}

Parsed parse(GMimeStream* file, GMimeParserOptions* options)
{
    Owned<GMimeStream> stream(GMIME_STREAM(g_object_ref(file)));
    Attempt attempt = parseOnce(stream.get(), options);
    for (int round = 0; round < kRounds && attempt.message; ++round) {
        const QList<Patch> patches = repairs(stream.get(), attempt);
        if (patches.isEmpty())
            break;
        Owned<GMimeStream> mended = patched(stream.get(), patches);
        if (!mended)
            break;
        Attempt again = parseOnce(mended.get(), options);
        if (!again.message)
            break;
        stream = std::move(mended);
        attempt = std::move(again);
    }
    Parsed parsed;
    parsed.stream = std::move(stream);
    parsed.message = std::move(attempt.message);
    parsed.truncated = has(attempt.warnings, GMIME_WARN_TRUNCATED_MESSAGE);
    parsed.tooDeep = has(attempt.warnings, GMIME_CRIT_NESTING_OVERFLOW);
    return parsed;
}

QByteArray bytesAt(GMimeStream* stream, gint64 from, gint64 length)
{
    const gint64 size = g_mime_stream_length(stream);
    length = std::min(length, size - from);
    if (from < 0 || length <= 0)
        return {};
    Owned<GMimeStream> piece(g_mime_stream_substream(stream, from, from + length));
    if (!piece)
        return {};
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const gssize n = g_mime_stream_read(piece.get(), bytes.data() + got, size_t(bytes.size() - got));
        if (n <= 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    return bytes;
}

Owned<GMimeDataWrapper> contentOf(const Parsed& parsed, GMimePart* part, const char* parentBoundary)
{
    GMimeDataWrapper* content = g_mime_part_get_content(part);
    if (!content)
        return {};
    GMimeStream* inner = g_mime_data_wrapper_get_stream(content);
    const GMimeContentEncoding encoding = g_mime_data_wrapper_get_encoding(content);
    const gint64 start = inner ? inner->bound_start : -1;
    const gint64 end = inner ? inner->bound_end : -1;
    if (!parentBoundary || !*parentBoundary || !inner || inner->super_stream != parsed.stream.get() || start < 0 ||
        end < start)
        return Owned<GMimeDataWrapper>(GMIME_DATA_WRAPPER(g_object_ref(content)));
    // GMime ends a part two bytes before the delimiter whenever the boundary line ends in CRLF, and one byte before
    // it otherwise, whatever line break the part itself has: the delimiter's own line break is found in the bytes.
    const QByteArray delimiter = "--" + QByteArray(parentBoundary);
    const gint64 from = std::max(start, end - 2);
    const QByteArray near = bytesAt(parsed.stream.get(), from, end + 4 + delimiter.size() - from);
    gint64 fixed = end;
    for (gint64 at = end; at <= end + 3; ++at) {
        const qsizetype i = qsizetype(at - from);
        if (i >= 1 && i <= near.size() && near[i - 1] == '\n' && QByteArrayView(near).sliced(i).startsWith(delimiter)) {
            fixed = at - 1;
            if (fixed - 1 >= start && fixed - 1 >= from && near[qsizetype(fixed - 1 - from)] == '\r')
                --fixed;
            fixed = std::max(fixed, start);
            break;
        }
    }
    Owned<GMimeStream> exact(g_mime_stream_substream(parsed.stream.get(), start, fixed));
    if (!exact)
        return Owned<GMimeDataWrapper>(GMIME_DATA_WRAPPER(g_object_ref(content)));
    return Owned<GMimeDataWrapper>(g_mime_data_wrapper_new_with_stream(exact.get(), encoding));
}

Owned<GMimeStream> messageBytes(const Parsed& parsed, GMimeMessagePart* part, const char* parentBoundary)
{
    GMimeMessage* inner = g_mime_message_part_get_message(part);
    GMimeHeaderList* headers = inner ? g_mime_object_get_header_list(GMIME_OBJECT(inner)) : nullptr;
    if (!headers || g_mime_header_list_get_count(headers) == 0)
        return {};
    const gint64 start = g_mime_header_get_offset(g_mime_header_list_get_header_at(headers, 0));
    if (start < 0)
        return {};
    gint64 end = g_mime_stream_length(parsed.stream.get());
    if (parentBoundary && *parentBoundary) {
        if (const gint64 delimiter = findDelimiter(parsed.stream.get(), start, parentBoundary); delimiter > start) {
            end = delimiter - 1;
            if (end > start && bytesAt(parsed.stream.get(), end - 1, 1) == "\r")
                --end;
        }
    }
    return Owned<GMimeStream>(g_mime_stream_substream(parsed.stream.get(), start, std::max(start, end)));
}

} // namespace MailParsing
