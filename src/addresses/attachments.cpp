#include "addresses/attachments.h"

#include "common/app_context.h"
#include "common/errors.h"
#include "common/messages.h"
#include "common/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kReplaceQuestion =
    QStringLiteral("Attenzione: nella cartella dei documenti allegati è presente un file con lo stesso nome.\r\n\r\n"
                   "Si vuole sovrascrivere il file esistente?");
const QString kUnreadable =
    QStringLiteral("Attenzione: il file %1 non può essere letto, quindi non è stato allegato.\r\n\r\n"
                   "Accertarsi che il file esista ancora e di poterlo aprire.");
const QString kDiskFull =
    QStringLiteral("Attenzione: il disco è pieno, quindi il documento \"%1\" non è stato allegato."
                   "\r\n\r\nLiberare spazio sul disco e riprovare.");
const QString kUnwritable =
    QStringLiteral("Attenzione: il documento \"%1\" non è stato allegato perché non può essere scritto nella cartella "
                   "%2.\r\n\r\nAccertarsi di possedere i privilegi di scrittura nella cartella.");
const QString kNameTooLong =
    QStringLiteral("Attenzione: il documento \"%1\" non è stato allegato perché il suo nome è troppo lungo per la "
                   "cartella %2.\r\n\r\nRinominare il file con un nome più breve e riprovare.");

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// Whatever stands at `path`, a link that leads nowhere included, holds its name.
bool taken(const QString& path)
{
    struct stat st;
    return ::lstat(native(path).constData(), &st) == 0;
}

// One picked document on its way into the attachments folder; the failures are told in its terms.
struct Copy
{
    QString source;
    QString name; // as the card holds it
    QString folder;

    [[noreturn]] void failReading() const
    {
        throw ArchiveAccessError(kUnreadable.arg(u'"' + QDir::toNativeSeparators(source) + u'"'));
    }
    [[noreturn]] void failWriting(int error) const
    {
        const QString shown = QDir::toNativeSeparators(folder);
        if (Errors::isDiskFull(error))
            throw ArchiveAccessError(kDiskFull.arg(name));
        if (error == ENAMETOOLONG)
            throw ArchiveAccessError(kNameTooLong.arg(name, shown));
        throw ArchiveAccessError(kUnwritable.arg(name, shown));
    }
};

// The picked document, open for reading before anything is asked or written.
class SourceFile
{
public:
    explicit SourceFile(const Copy& copy)
    {
        // Non-blocking, so a pipe picked by mistake is refused instead of waited on.
        do {
            m_fd = ::open(native(copy.source).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        } while (m_fd < 0 && errno == EINTR);
        if (m_fd < 0 || ::fstat(m_fd, &m_stat) != 0 || !S_ISREG(m_stat.st_mode))
            copy.failReading();
    }
    ~SourceFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    int fd() const { return m_fd; }
    // True when `path` is this very file (the folder's own copy picked again).
    bool isAt(const QString& path) const
    {
        struct stat st;
        return ::stat(native(path).constData(), &st) == 0 && st.st_dev == m_stat.st_dev && st.st_ino == m_stat.st_ino;
    }

private:
    int m_fd = -1;
    struct stat m_stat = {};
};

// A file this copy created in the attachments folder: removed again unless kept, so a failure leaves nothing behind.
class NewFile
{
public:
    // Creates `wanted`, or the first free name after it: an existing file is never opened, even one that appears
    // between the look and the creation (another workstation attaching at the same moment).
    NewFile(const Copy& copy, const QString& wanted) : m_copy(copy)
    {
        const QDir dir(copy.folder);
        for (int attempt = 0; m_fd < 0; ++attempt) {
            m_name = Attachments::freeName(copy.folder, wanted);
            m_path = dir.filePath(m_name);
            do {
                m_fd = ::open(native(m_path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            } while (m_fd < 0 && errno == EINTR);
            if (m_fd < 0 && (errno != EEXIST || attempt == 100))
                copy.failWriting(errno);
        }
    }
    ~NewFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_kept)
            ::unlink(native(m_path).constData());
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    const QString& name() const { return m_name; }
    const QString& path() const { return m_path; }

    // Writes the whole source into the file and makes it reach the disk.
    void fill(const SourceFile& source)
    {
        char buffer[64 * 1024];
        for (off_t offset = 0;;) {
            const ssize_t got = ::pread(source.fd(), buffer, sizeof buffer, offset);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                m_copy.failReading();
            if (got == 0)
                break;
            for (ssize_t done = 0; done < got;) {
                const ssize_t n = ::write(m_fd, buffer + done, size_t(got - done));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0)
                    m_copy.failWriting(errno);
                done += n;
            }
            offset += got;
        }
        // A full share may refuse the data only here, or at the close.
        if (::fsync(m_fd) != 0)
            m_copy.failWriting(errno);
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0)
            m_copy.failWriting(errno);
    }
    void keep() { m_kept = true; }

private:
    const Copy& m_copy;
    int m_fd = -1;
    QString m_name;
    QString m_path;
    bool m_kept = false;
};

// Copies the document into the folder under its name or a free one after it; returns the name of the copy.
QString copyAsNew(const Copy& copy, const SourceFile& source)
{
    NewFile file(copy, copy.name);
    file.fill(source);
    file.keep();
    return file.name();
}

// Replaces the folder's file of the document's name. Written beside it first, so a failed copy never leaves half a
// document in place of the old one.
void copyReplacing(const Copy& copy, const SourceFile& source)
{
    NewFile partial(copy, copy.name + QStringLiteral(".~parziale"));
    partial.fill(source);
    if (::rename(native(partial.path()).constData(), native(QDir(copy.folder).filePath(copy.name)).constData()) != 0)
        copy.failWriting(errno);
    partial.keep();
}

} // namespace

namespace Attachments {

QString folderPath(const QString& programFolder)
{
    return QDir(programFolder).filePath(kFolderName);
}

QString documentName(const QString& storedName)
{
    QString name = Text::trimmed(storedName);
    // Cut at the first control character before reducing: the file system would stop at a NUL anyway, and
    // "..\0x" must not leave ".." behind once reduced.
    const auto control =
        std::find_if(name.cbegin(), name.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
    name.truncate(control - name.cbegin());
    // Cards written on another system may hold either separator.
    const qsizetype cut = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    const QString last = Text::trimmed(name.mid(cut + 1));
    if (last == u"." || last == u"..")
        return {};
    return last;
}

QString freeName(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    const QFileInfo info(name);
    QString candidate = name;
    for (int n = 2; taken(dir.filePath(candidate)); ++n)
        candidate = info.suffix().isEmpty()
                        ? QStringLiteral("%1 (%2)").arg(name).arg(n)
                        : QStringLiteral("%1 (%2).%3").arg(info.completeBaseName()).arg(n).arg(info.suffix());
    return candidate;
}

} // namespace Attachments

QString AttachDocument(const AppContext& context, QWidget* owner, const QString& fieldText, ExistingName existing)
{
    const QString picked = context.fileChooser->chooseFile(owner, QStringLiteral("Selezionare il file da allegare:"),
                                                           QStringLiteral("Tutti i file (*.*)"));
    if (picked.isEmpty())
        return fieldText;
    // The card keeps the name the copy has, so that opening it later finds the same file.
    const QString name = Attachments::documentName(QFileInfo(picked).fileName());
    if (name.isEmpty())
        return fieldText;
    const Copy copy{picked, name, Attachments::folderPath(context.programFolder)};
    try {
        const SourceFile source(copy);
        if (!QDir().mkpath(copy.folder))
            copy.failWriting(0);
        const QString target = QDir(copy.folder).filePath(name);
        if (existing == ExistingName::AskToReplace && taken(target)) {
            // Picking the folder's own copy again leaves nothing to replace.
            if (source.isAt(target))
                return name;
            if (context.messages->confirm(owner, kReplaceQuestion)) {
                copyReplacing(copy, source);
                return name;
            }
        }
        // Never the existing file: that one belongs to another card, or to none.
        return copyAsNew(copy, source);
    } catch (const ArchiveAccessError& e) {
        context.messages->warning(owner, e.message());
        return fieldText;
    }
}

void OpenAttachedDocument(const AppContext& context, const QString& name)
{
    const QString document = Attachments::documentName(name);
    if (document.isEmpty())
        return;
    const QString path = QDir(Attachments::folderPath(context.programFolder)).filePath(document);
    context.shell->open(u'"' + QDir::toNativeSeparators(path) + u'"');
}
