#include "register/tnef_reader.h"

#include "common/ansi.h"

#include <QSet>
#include <QtEndian>
#include <cstddef>
#include <cstdio>
#include <iconv.h>
#include <mutex>

// libytnef's headers are C, define BYTE, WORD and DWORD as macros and need <stdio.h> and <stddef.h> first.
extern "C" {
#include <ytnef.h>
}

namespace {

constexpr quint32 kSignature = 0x223E9F78;
constexpr qsizetype kHead = 6;                   // signature and key
constexpr qsizetype kFrame = 1 + 4 + 4;          // level, attribute id, length
constexpr quint32 kAttachmentStart = 0x00069002; // attAttachRenddata
// The attributes libytnef keeps on the attachment being read: data, title, rendering, dates, transport name and
// properties. It keeps any other once for the whole stream, whatever its level.
const QSet<quint32> kOfAttachment{0x0006800F, 0x00018010, 0x00068011, 0x00038012, 0x00038013, 0x00069001, 0x00069005};
// An attached Outlook message is a TNEF stream of its own; a stream that nests itself deeper is damaged.
constexpr int kMaxDepth = 4;

struct Whole
{
    QByteArray stream;
    bool damaged = false;
};

// libytnef reads an attribute's length before it knows the data is there and stops at the first bad checksum. It is
// handed only whole attributes whose checksums hold: one with a bad checksum is left out (its frame still tells
// where the next begins), and a frame that runs past the end or names no level ends the stream. An attribute that
// comes again where libytnef keeps one (one per attachment, or one per stream) is left out too: libytnef would lose
// the memory of the first.
Whole wholeAttributes(QByteArrayView s)
{
    Whole w;
    w.stream = s.first(kHead).toByteArray();
    QSet<quint32> inStream;
    QSet<quint32> inAttachment;
    qsizetype at = kHead;
    while (at < s.size()) {
        const QByteArrayView rest = s.sliced(at);
        if (rest.size() < kFrame + 2 || (rest[0] != 1 && rest[0] != 2)) {
            // Some writers pad the stream with zeros; anything else is a cut or a damaged frame.
            w.damaged = w.damaged || rest.count('\0') != rest.size();
            break;
        }
        const quint32 length = qFromLittleEndian<quint32>(rest.data() + 5);
        if (qint64(length) > qint64(rest.size()) - kFrame - 2) {
            w.damaged = true;
            break;
        }
        const QByteArrayView data = rest.sliced(kFrame, length);
        quint16 sum = 0;
        for (const char b : data)
            sum += quint8(b);
        const quint32 id = qFromLittleEndian<quint32>(rest.data() + 1);
        QSet<quint32>& seen = kOfAttachment.contains(id) ? inAttachment : inStream;
        const bool again = id != kAttachmentStart && seen.contains(id);
        if (sum != qFromLittleEndian<quint16>(rest.data() + kFrame + length) || again) {
            w.damaged = true;
        } else if (length > 0) { // an empty attribute says nothing, and libytnef stops at one
            w.stream += rest.first(kFrame + length + 2);
            // The rendering attribute begins the next attachment for libytnef.
            if (id == kAttachmentStart)
                inAttachment.clear();
            seen.insert(id);
        }
        at += kFrame + length + 2;
    }
    return w;
}

// libytnef tells of damage with printf on standard output, where the batch tool writes its JSON lines. While it
// parses, standard output is the null device (glibc lets a program set stdout); the lock keeps two parses from
// swapping it at once.
class QuietStdout
{
public:
    QuietStdout() : m_lock(s_mutex), m_saved(stdout), m_null(std::fopen("/dev/null", "we"))
    {
        if (m_null)
            stdout = m_null;
    }
    ~QuietStdout()
    {
        if (m_null) {
            stdout = m_saved;
            std::fclose(m_null);
        }
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    static inline std::mutex s_mutex;
    std::lock_guard<std::mutex> m_lock;
    FILE* m_saved;
    FILE* m_null;
};

class Parsed
{
public:
    explicit Parsed(QByteArray stream) : m_stream(std::move(stream))
    {
        TNEFInitialize(&m_tnef);
        m_tnef.Debug = 0;
        // The largest attribute libytnef accepts, in MiB: anything the stream itself can hold.
        m_tnef.attachmentSize = int(m_stream.size() / (1024 * 1024)) + 1;
        QuietStdout quiet;
        m_result = TNEFParseMemory(reinterpret_cast<BYTE*>(m_stream.data()), long(m_stream.size()), &m_tnef);
    }
    ~Parsed()
    {
        // TNEFFree leaves out the first entry, which holds what came before the first attachment.
        TNEFFreeAttachment(&m_tnef.starting_attach);
        TNEFFree(&m_tnef);
    }
    Parsed(const Parsed&) = delete;
    Parsed& operator=(const Parsed&) = delete;

    bool ok() const { return m_result == 0; }
    TNEFStruct& tnef() { return m_tnef; }

private:
    QByteArray m_stream; // libytnef reads from it and keeps no pointer into it
    TNEFStruct m_tnef{};
    int m_result = 0;
};

variableLength* property(Attachment* a, ULONG type, ULONG id)
{
    variableLength* found = MAPIFindProperty(&a->MAPI, PROP_TAG(type, id));
    return found == MAPI_UNDEFINED || !found->data || found->size <= 0 ? nullptr : found;
}

// An 8-bit string of the stream, in the code page the stream declares (windows-1252 when it declares none).
QString eightBit(QByteArrayView bytes, quint32 codePage)
{
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    if (codePage == 65001)
        return QString::fromUtf8(bytes);
    if (codePage != 0 && codePage != 1252) {
        const QByteArray name = "CP" + QByteArray::number(codePage);
        iconv_t cd = iconv_open("UTF-8", name.constData());
        if (cd != iconv_t(-1)) {
            QByteArray in = bytes.toByteArray();
            QByteArray out(in.size() * 4 + 4, '\0');
            char* from = in.data();
            char* to = out.data();
            size_t left = size_t(in.size());
            size_t room = size_t(out.size());
            const bool done = iconv(cd, &from, &left, &to, &room) != size_t(-1);
            iconv_close(cd);
            if (done)
                return QString::fromUtf8(out.constData(), to - out.constData());
        }
    }
    return Ansi::toUnicode(bytes);
}

// A string property; libytnef has turned a Unicode one into UTF-8 ending with a NUL.
QString stringProperty(Attachment* a, ULONG id, quint32 codePage)
{
    if (const variableLength* v = property(a, PT_UNICODE, id))
        return QString::fromUtf8(reinterpret_cast<const char*>(v->data)).trimmed();
    if (const variableLength* v = property(a, PT_STRING8, id))
        return eightBit(QByteArrayView(v->data, v->size), codePage).trimmed();
    return {};
}

QString nameOf(Attachment* a, quint32 codePage)
{
    QString name = stringProperty(a, PR_ATTACH_LONG_FILENAME, codePage);
    if (name.isEmpty() && a->Title.data && a->Title.size > 0)
        name = eightBit(QByteArrayView(a->Title.data, a->Title.size), codePage).trimmed();
    if (name.isEmpty())
        name = stringProperty(a, PR_DISPLAY_NAME, codePage);
    return name;
}

void collect(QByteArrayView stream, TnefReader::Contents& out, int depth);

void collectFrom(TNEFStruct& tnef, TnefReader::Contents& out, int depth)
{
    const quint32 codePage =
        tnef.CodePage.data && tnef.CodePage.size >= 4 ? qFromLittleEndian<quint32>(tnef.CodePage.data) : 0;
    // The first entry holds what the stream says before its first attachment begins: usually nothing.
    for (Attachment* a = &tnef.starting_attach; a; a = a->next) {
        const QString name = nameOf(a, codePage);
        QByteArrayView data;
        if (const variableLength* object = property(a, PT_OBJECT, PR_ATTACH_DATA_OBJ); object && object->size > 16) {
            // An object's data begins with the 16 bytes of its interface id.
            data = QByteArrayView(object->data + 16, object->size - 16);
            if (TnefReader::isTnef(data)) {
                // An attached Outlook message: its own attachments are what can be kept of it.
                if (depth < kMaxDepth)
                    collect(data, out, depth + 1);
                else
                    out.damaged = true;
                continue;
            }
        } else if (a->FileData.data && a->FileData.size > 0) {
            data = QByteArrayView(a->FileData.data, a->FileData.size);
        } else if (const variableLength* binary = property(a, PT_BINARY, PR_ATTACH_DATA_OBJ)) {
            data = QByteArrayView(binary->data, binary->size);
        }
        if (!data.isEmpty())
            out.files.append({name, data.toByteArray()});
        else if (!name.isEmpty())
            out.unreadable.append(name);
    }
}

void collect(QByteArrayView stream, TnefReader::Contents& out, int depth)
{
    Whole whole = wholeAttributes(stream);
    out.damaged = out.damaged || whole.damaged;
    Parsed parsed(std::move(whole.stream));
    out.damaged = out.damaged || !parsed.ok();
    collectFrom(parsed.tnef(), out, depth);
}

} // namespace

namespace TnefReader {

bool isTnef(QByteArrayView head)
{
    return head.size() >= kHead && qFromLittleEndian<quint32>(head.data()) == kSignature;
}

Contents read(QByteArrayView stream)
{
    Contents out;
    if (!isTnef(stream)) {
        out.damaged = true;
        return out;
    }
    collect(stream, out, 0);
    return out;
}

} // namespace TnefReader
