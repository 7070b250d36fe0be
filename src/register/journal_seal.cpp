#include "register/journal_seal.h"

#include "common/errors.h"
#include "register/register_journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kHashLength = 64;
// A seal is one short line; anything longer is not one.
constexpr qint64 kLongestSeal = 1024;
// Every journal line ends in this, its hash, "\"}" and the line end.
const QByteArray kHashHead = ",\"hash\":\"";

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

bool isHashText(const QByteArray& text)
{
    return text.size() == kHashLength && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// "1 riga", "5 righe".
QString linesText(qint64 n)
{
    return n == 1 ? QStringLiteral("1 riga") : QStringLiteral("%1 righe").arg(n);
}

QString sealedText(const JournalSeal& seal)
{
    return QStringLiteral("all'ultimo salvataggio ne registrava %1 (%2 byte), l'ultima con l'hash %3")
        .arg(linesText(seal.lines))
        .arg(seal.bytes)
        .arg(QString::fromLatin1(seal.hash));
}

// A file descriptor closed on every way out.
class Descriptor
{
public:
    explicit Descriptor(const QString& path) : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
        m_error = m_fd < 0 ? errno : 0;
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int fd() const { return m_fd; }
    int error() const { return m_error; }
    bool missing() const { return m_error == ENOENT || m_error == ENOTDIR; }

    // The size of a regular file; -1 (with error() set) for anything else.
    qint64 fileSize()
    {
        struct stat st = {};
        if (::fstat(m_fd, &st) != 0) {
            m_error = errno;
            return -1;
        }
        if (!S_ISREG(st.st_mode)) {
            m_error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
            return -1;
        }
        return st.st_size;
    }

    // Exactly `size` bytes from `offset`; false on a short read or an error.
    bool readAt(qint64 offset, qint64 size, QByteArray& out)
    {
        out.resize(size);
        qint64 done = 0;
        while (done < size) {
            const ssize_t n = ::pread(m_fd, out.data() + done, size_t(size - done), off_t(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                m_error = n < 0 ? errno : EIO;
                return false;
            }
            done += n;
        }
        return true;
    }

private:
    int m_fd = -1;
    int m_error = 0;
};

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

namespace JournalSeals {

QString pathFor(const QString& yearFilePath)
{
    const QFileInfo info(yearFilePath);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".sigillo"));
}

std::optional<JournalSeal> read(const QString& yearFilePath)
{
    const QString path = pathFor(yearFilePath);
    Descriptor file(path);
    if (file.missing())
        return std::nullopt;
    const auto unreadable = [&](int error) {
        return ArchiveAccessError(
            QStringLiteral("Il sigillo dello storico %1 non si può leggere: %2.").arg(shown(path), systemText(error)));
    };
    const auto notASeal = [&] {
        return ArchiveAccessError(
            QStringLiteral("Il file %1 non è un sigillo dello storico: è stato danneggiato o modificato fuori dal "
                           "programma.")
                .arg(shown(path)));
    };
    if (file.fd() < 0)
        throw unreadable(file.error());
    const qint64 size = file.fileSize();
    if (size < 0)
        throw unreadable(file.error());
    if (size > kLongestSeal)
        throw notASeal();
    QByteArray text;
    if (!file.readAt(0, size, text))
        throw unreadable(file.error());
    if (text.endsWith('\n'))
        text.chop(1);
    if (text.contains('\n'))
        throw notASeal();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    const QJsonObject o = doc.object();
    if (error.error != QJsonParseError::NoError || !doc.isObject() || o.size() != 3)
        throw notASeal();
    // Whole numbers as JSON writes them: a double that is integral and within what a file can be.
    const auto whole = [](const QJsonValue& v) -> qint64 {
        const double d = v.toDouble(-1);
        if (!v.isDouble() || d < 1 || d > 9007199254740992.0 || d != double(qint64(d)))
            return -1;
        return qint64(d);
    };
    JournalSeal seal;
    seal.lines = whole(o.value(u"righe"));
    seal.bytes = whole(o.value(u"byte"));
    seal.hash = o.value(u"hash").toString().toLatin1();
    // Each line is at least its hash's tail long.
    if (seal.lines < 1 || seal.bytes < seal.lines * (kHashHead.size() + kHashLength + 3) || !isHashText(seal.hash))
        throw notASeal();
    return seal;
}

void write(const QString& yearFilePath, const JournalSeal& seal)
{
    const QString path = pathFor(yearFilePath);
    if (seal.lines < 1 || seal.bytes < 1 || !isHashText(seal.hash))
        throw ArchiveAccessError(
            QStringLiteral("Il sigillo dello storico %1 non è stato scritto: lo storico non ha una riga da sigillare.")
                .arg(shown(path)));
    const QByteArray text = "{\"righe\":" + QByteArray::number(seal.lines) +
                            ",\"byte\":" + QByteArray::number(seal.bytes) + ",\"hash\":\"" + seal.hash + "\"}\n";
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
    if (!written) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw ArchiveAccessError(
            QStringLiteral("Il sigillo dello storico %1 non si può scrivere: %2.").arg(shown(path), reason));
    }
}

QString problem(const QString& yearFilePath, const JournalSeal& seal)
{
    const QString path = RegisterJournal::pathFor(yearFilePath);
    Descriptor file(path);
    if (file.missing())
        return QStringLiteral("Lo storico %1 non c'è più, ma %2.").arg(shown(path), sealedText(seal));
    if (file.fd() < 0)
        return QStringLiteral("Lo storico %1 non si può aprire (%2), ma %3.")
            .arg(shown(path), systemText(file.error()), sealedText(seal));
    const qint64 size = file.fileSize();
    if (size < 0)
        return QStringLiteral("Lo storico %1 non si può leggere (%2), ma %3.")
            .arg(shown(path), systemText(file.error()), sealedText(seal));
    if (size == 0)
        return QStringLiteral("Lo storico %1 è vuoto, ma %2.").arg(shown(path), sealedText(seal));
    if (size < seal.bytes)
        return QStringLiteral("Lo storico %1 è stato accorciato: è di %2 byte, ma %3.")
            .arg(shown(path))
            .arg(size)
            .arg(sealedText(seal));
    // The sealed line's tail: its hash, "\"}" and the line end, all inside that one line.
    const QByteArray tail = kHashHead + seal.hash + "\"}\n";
    QByteArray read;
    if (seal.bytes < tail.size() || !file.readAt(seal.bytes - tail.size(), tail.size(), read))
        return QStringLiteral("Lo storico %1 non si può leggere (%2), ma %3.")
            .arg(shown(path), systemText(file.error()), sealedText(seal));
    if (read != tail)
        return QStringLiteral("Lo storico %1 è stato riscritto: la riga che all'ultimo salvataggio era l'ultima non "
                              "termina più con il suo hash; %2.")
            .arg(shown(path), sealedText(seal));
    return {};
}

QByteArray yearFileMark()
{
    return QByteArrayLiteral("PLICARIO-STORICO\n");
}

QString missingSeal(const QString& yearFilePath)
{
    return QStringLiteral("Il registro %1 ha avuto uno storico sigillato, ma il sigillo %2 manca e con esso la prova di "
                          "quante righe avesse lo storico %3: sono stati rimossi fuori dal programma.")
        .arg(QDir::toNativeSeparators(yearFilePath), QDir::toNativeSeparators(pathFor(yearFilePath)),
             QDir::toNativeSeparators(RegisterJournal::pathFor(yearFilePath)));
}

} // namespace JournalSeals
