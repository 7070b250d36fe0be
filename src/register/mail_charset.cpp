#include "register/mail_charset.h"

#include "common/ansi.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <cerrno>
#include <iconv.h>
#include <initializer_list>
#include <optional>

namespace {

// The labels whose encoding is not the one their name says, or whose name iconv does not know, from the WHATWG
// Encoding Standard's table. Every other label is given to iconv as it is.
const QHash<QByteArray, QByteArray>& labelTable()
{
    static const QHash<QByteArray, QByteArray> table = [] {
        QHash<QByteArray, QByteArray> t;
        const auto add = [&t](const char* encoding, std::initializer_list<const char*> labels) {
            for (const char* label : labels)
                t.insert(label, encoding);
        };
        add("UTF-8", {"unicode-1-1-utf-8", "unicode11utf8", "unicode20utf8", "utf-8", "utf8", "x-unicode20utf8"});
        add("windows-1252", {"ansi_x3.4-1968", "ascii", "cp1252", "cp819", "csisolatin1", "ibm819", "iso-8859-1",
                             "iso-ir-100", "iso8859-1", "iso88591", "iso_8859-1", "iso_8859-1:1987", "l1", "latin1",
                             "us-ascii", "windows-1252", "x-cp1252"});
        add("windows-1254", {"cp1254", "csisolatin5", "iso-8859-9", "iso-ir-148", "iso8859-9", "iso88599", "iso_8859-9",
                             "iso_8859-9:1989", "l5", "latin5", "windows-1254", "x-cp1254"});
        add("windows-874", {"dos-874", "iso-8859-11", "iso8859-11", "iso885911", "tis-620", "windows-874"});
        add("ISO-8859-8", {"csiso88598i", "iso-8859-8-i", "logical"});
        add("GB18030", {"chinese", "csgb2312", "csiso58gb231280", "gb2312", "gb_2312", "gb_2312-80", "gbk", "iso-ir-58",
                        "x-gbk", "gb18030"});
        add("BIG5-HKSCS", {"big5", "big5-hkscs", "cn-big5", "csbig5", "x-x-big5"});
        add("CP949", {"cseuckr", "csksc56011987", "euc-kr", "iso-ir-149", "korean", "ks_c_5601-1987", "ks_c_5601-1989",
                      "ksc5601", "ksc_5601", "windows-949"});
        add("CP932", {"csshiftjis", "ms932", "ms_kanji", "shift-jis", "shift_jis", "sjis", "windows-31j", "x-sjis"});
        add("UTF-16LE", {"csunicode", "iso-10646-ucs-2", "ucs-2", "unicode", "unicodefeff", "utf-16", "utf-16le"});
        add("UTF-16BE", {"unicodefffe", "utf-16be"});
        return t;
    }();
    return table;
}

bool isUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString ignored = decoder(bytes);
    return !decoder.hasError();
}

QString fromUtf8(QByteArrayView bytes)
{
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// Through iconv; a byte sequence the encoding does not define becomes U+FFFD and reading goes on after it.
std::optional<QString> throughIconv(QByteArrayView bytes, const QByteArray& encoding)
{
    iconv_t cd = iconv_open("UTF-8", encoding.constData());
    if (cd == iconv_t(-1))
        return std::nullopt;
    QByteArray out;
    out.reserve(bytes.size() * 2 + 16);
    char buffer[4096];
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    while (inLeft > 0) {
        char* to = buffer;
        size_t toLeft = sizeof buffer;
        const size_t done = iconv(cd, &in, &inLeft, &to, &toLeft);
        out.append(buffer, qsizetype(to - buffer));
        if (done != size_t(-1) || errno == E2BIG)
            continue;
        // EILSEQ or EINVAL (cut at the end): one byte is skipped, a replacement character shown for it.
        out.append("\xEF\xBF\xBD");
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char* to = buffer;
    size_t toLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &to, &toLeft);
    out.append(buffer, qsizetype(to - buffer));
    iconv_close(cd);
    return fromUtf8(out);
}

} // namespace

namespace MailCharset {

QByteArray encodingOf(QByteArrayView label)
{
    const QByteArray key = label.trimmed().toByteArray().toLower();
    if (key.isEmpty())
        return {};
    return labelTable().value(key, key);
}

QByteArray relabelHeader(QByteArrayView raw)
{
    // Latin-1 carries every byte through the regular expressions unchanged.
    QString text = QString::fromLatin1(raw);
    static const QRegularExpression kEncodedWord(QStringLiteral("=\\?([^?*\\s]+)((?:\\*[^?\\s]*)?\\?[BbQq]\\?)"));
    static const QRegularExpression kExtendedParameter(
        QStringLiteral("(\\*(?:0\\*)?\\s*=\\s*\"?)([A-Za-z0-9_.:+-]+)'"));
    for (const QRegularExpression* pattern : {&kEncodedWord, &kExtendedParameter}) {
        const bool charsetFirst = pattern == &kEncodedWord;
        QString result;
        qsizetype last = 0;
        QRegularExpressionMatchIterator it = pattern->globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const int group = charsetFirst ? 1 : 2;
            const QByteArray encoding = encodingOf(m.captured(group).toLatin1());
            result += QStringView(text).mid(last, m.capturedStart(group) - last);
            result += QString::fromLatin1(encoding);
            last = m.capturedEnd(group);
        }
        result += QStringView(text).mid(last);
        text = result;
    }
    return text.toLatin1();
}

Decoded decode(QByteArrayView bytes, QByteArrayView label)
{
    const QByteArray encoding = encodingOf(label);
    if (encoding == "UTF-8")
        return {fromUtf8(bytes), true};
    if (encoding == "windows-1252")
        return {Ansi::toUnicode(bytes), true};
    if (!encoding.isEmpty()) {
        if (std::optional<QString> text = throughIconv(bytes, encoding))
            return {*text, true};
    }
    // No label, or one nothing here can read: the bytes say whether they are UTF-8.
    return {isUtf8(bytes) ? fromUtf8(bytes) : Ansi::toUnicode(bytes), encoding.isEmpty()};
}

} // namespace MailCharset
