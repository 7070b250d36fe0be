#include "register/uuencoded.h"

#include "common/ansi.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <fcntl.h>
#include <gmime/gmime.h>
#include <memory>
#include <optional>

namespace {

// One encoded character: ' ' (or '`') to '_' stand for 0 to 63.
int valueOf(char c)
{
    return c >= 0x20 && c <= 0x60 ? (c - 0x20) & 0x3F : -1;
}

enum class Line
{
    Data,
    Zero,
    Blank,
    Bad
};

// Decodes one line onto `out`. Its first character counts the bytes it holds; a mail program may have cut the
// blanks at its end, which stood for zero bits, so a short line is completed with them.
Line decodeLine(QByteArrayView line, QByteArray& out)
{
    if (line.isEmpty()) // the closing " " line with its blank cut, or a text's blank line
        return Line::Blank;
    const int length = valueOf(line[0]);
    if (length < 0)
        return Line::Bad;
    if (length == 0)
        return Line::Zero;
    const QByteArrayView chars = line.sliced(1);
    QByteArray bytes;
    for (int group = 0; group < (length + 2) / 3; ++group) {
        int v[4];
        for (int k = 0; k < 4; ++k) {
            const qsizetype at = group * 4 + k;
            v[k] = at < chars.size() ? valueOf(chars[at]) : 0;
            if (v[k] < 0)
                return Line::Bad;
        }
        bytes += char(v[0] << 2 | v[1] >> 4);
        bytes += char((v[1] & 0xF) << 4 | v[2] >> 2);
        bytes += char((v[2] & 0x3) << 6 | v[3]);
    }
    out += bytes.first(length);
    return Line::Data;
}

// The name of a "begin <octal mode> <name>" line, read as UTF-8 when it is, else as windows-1252.
std::optional<QString> beginName(QByteArrayView line)
{
    static const QRegularExpression kBegin(QStringLiteral("^begin +[0-7]{3,4} +(.*\\S)\\s*$"));
    if (!line.startsWith("begin "))
        return std::nullopt;
    const QRegularExpressionMatch m = kBegin.match(QString::fromLatin1(line));
    if (!m.hasMatch())
        return std::nullopt;
    const QByteArray bytes = m.captured(1).toLatin1();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString name = utf8(bytes);
    return utf8.hasError() ? Ansi::toUnicode(bytes) : name;
}

QList<QByteArrayView> linesOf(QByteArrayView text)
{
    QList<QByteArrayView> lines;
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype end = text.indexOf('\n', from);
        if (end < 0)
            end = text.size();
        QByteArrayView line = text.sliced(from, end - from);
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(line);
        from = end + 1;
    }
    return lines;
}

struct Unref
{
    void operator()(gpointer object) const
    {
        if (object)
            g_object_unref(object);
    }
};
template <typename T> using Owned = std::unique_ptr<T, Unref>;

QByteArray partBytes(GMimePart* part)
{
    GMimeDataWrapper* content = g_mime_part_get_content(part);
    if (!content)
        return {};
    Owned<GMimeStream> memory(g_mime_stream_mem_new());
    if (g_mime_data_wrapper_write_to_stream(content, memory.get()) == -1)
        return {};
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(memory.get()));
    return QByteArray(reinterpret_cast<const char*>(bytes->data), qsizetype(bytes->len));
}

// Collects the decoded bytes of the plain-text parts the reader does not keep as files.
void visitPart(GMimeObject*, GMimeObject* part, gpointer data)
{
    auto* texts = static_cast<QList<QByteArray>*>(data);
    if (GMIME_IS_MESSAGE_PART(part)) {
        // A certified mail's envelope carries the original message, whose text is the message's own; any other
        // attached message is kept whole as a file.
        const char* name = g_mime_object_get_content_disposition_parameter(part, "filename");
        GMimeMessage* inner = g_mime_message_part_get_message(GMIME_MESSAGE_PART(part));
        if (inner && name && QByteArrayView(name).compare("postacert.eml", Qt::CaseInsensitive) == 0)
            g_mime_message_foreach(inner, visitPart, data);
        return;
    }
    if (!GMIME_IS_PART(part))
        return;
    GMimeContentType* type = g_mime_object_get_content_type(part);
    if (!type || !g_mime_content_type_is_type(type, "text", "plain"))
        return;
    GMimePart* leaf = GMIME_PART(part);
    const char* name = g_mime_part_get_filename(leaf);
    if (g_mime_part_is_attachment(leaf) || (name && *name && !g_mime_object_get_content_disposition(part)))
        return;
    texts->append(partBytes(leaf));
}

} // namespace

namespace Uuencoded {

QList<File> find(QByteArrayView text)
{
    QList<File> files;
    const QList<QByteArrayView> lines = linesOf(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::optional<QString> name = beginName(lines[i]);
        if (!name)
            continue;
        File file{*name, {}, false};
        qsizetype next = i + 1;
        bool broken = false;
        for (; next < lines.size(); ++next) {
            if (lines[next].trimmed() == "end") {
                file.complete = true;
                break;
            }
            const Line line = decodeLine(lines[next], file.data);
            const bool endFollows = next + 1 < lines.size() && lines[next + 1].trimmed() == "end";
            if (line == Line::Zero || (line == Line::Blank && endFollows)) {
                file.complete = true;
                if (endFollows)
                    ++next;
                break;
            }
            // A blank line with no "end" after it is the text going on after lines that stopped short.
            if (line == Line::Bad || line == Line::Blank) {
                broken = true;
                break;
            }
        }
        if (next == i + 1 && !file.complete)
            continue;
        files.append(file);
        // The line that broke a file off may begin the next one.
        i = broken ? next - 1 : next;
    }
    return files;
}

QList<File> inMessage(const QString& messagePath)
{
    static const bool initialised = [] {
        g_mime_init();
        return true;
    }();
    Q_UNUSED(initialised);

    GError* error = nullptr;
    Owned<GMimeStream> stream(
        g_mime_stream_fs_open(QFile::encodeName(messagePath).constData(), O_RDONLY | O_CLOEXEC, 0, &error));
    if (!stream) {
        g_clear_error(&error);
        return {};
    }
    Owned<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    g_mime_parser_set_persist_stream(parser.get(), TRUE);
    Owned<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), nullptr));
    if (!message)
        return {};
    QList<QByteArray> texts;
    g_mime_message_foreach(message.get(), visitPart, &texts);
    QList<File> files;
    for (const QByteArray& text : std::as_const(texts))
        files += find(text);
    return files;
}

} // namespace Uuencoded
