#include "register/mail_registration.h"

#include "addresses/attachments.h"
#include "register/mail_documents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr int kDocumentSlots = 3;

// The card's note: the certified mail's identity, what could not be read (by the reader, then of the files it
// wrote) and the files kept beside the copy, then the documents beyond the card's three.
QString noteOf(const MailMessage& m, const MailDocuments::Sorted& sorted)
{
    QStringList parts;
    if (m.certified) {
        // An envelope without the provider's data has no id; its problems say so.
        QString pec = m.certified->id.isEmpty() ? QStringLiteral("PEC (%1").arg(m.certified->kind)
                                                : QStringLiteral("PEC %1 (%2").arg(m.certified->id, m.certified->kind);
        if (!m.certified->provider.isEmpty())
            pec += QStringLiteral(", gestore %1").arg(m.certified->provider);
        pec += m.certified->signedByProvider ? QStringLiteral(", firmata dal gestore)") : QStringLiteral(")");
        parts << pec;
    }
    parts << m.problems << sorted.notes;
    if (sorted.documents.size() > kDocumentSlots) {
        QStringList others;
        for (qsizetype i = kDocumentSlots; i < sorted.documents.size(); ++i)
            others << QFileInfo(sorted.documents[i].path).fileName();
        parts << QStringLiteral("Altri allegati: %1").arg(others.join(QStringLiteral(", ")));
    }
    return parts.join(QStringLiteral("; "));
}

} // namespace

namespace MailRegistration {

Prepared prepare(const QString& waitingFolder, const QString& messagePath, const QDate& today)
{
    Prepared p;
    p.message = MailReader::read(messagePath, waitingFolder);
    const auto removeAttachments = [&p] {
        for (const MailMessage::Attachment& a : std::as_const(p.message.attachments))
            QFile::remove(a.path);
    };
    // The message file itself, unchanged, as the digital copy.
    QString copyName = Attachments::documentName(QFileInfo(messagePath).fileName());
    if (copyName.isEmpty())
        copyName = QStringLiteral("messaggio.eml");
    p.copy = QDir(waitingFolder).filePath(MailReader::freeName(waitingFolder, copyName));
    if (!QFile::copy(messagePath, p.copy)) {
        removeAttachments();
        throw MailRefusal{QStringLiteral("Impossibile copiare il messaggio \"%1\": il disco potrebbe essere pieno.")
                              .arg(QFileInfo(messagePath).fileName())};
    }
    MailDocuments::Sorted sorted;
    try {
        sorted = MailDocuments::sort(p.message, messagePath, waitingFolder);
    } catch (const MailRefusal&) {
        removeAttachments();
        QFile::remove(p.copy);
        throw;
    }
    p.documents = sorted.documents;
    p.beside = sorted.beside;

    RegisterCard& c = p.card;
    const MailMessage& m = p.message;
    c.setValue(RegisterCard::Tipologia, QStringLiteral("In entrata"));
    c.setValue(RegisterCard::DataReg, today.toString(QStringLiteral("dd/MM/yyyy")));
    c.setValue(RegisterCard::Mittente, m.senderName.isEmpty() ? m.senderAddress : m.senderName);
    c.setValue(RegisterCard::RecapitoMit, m.senderAddress);
    c.setValue(RegisterCard::Oggetto, m.subject);
    if (m.date.isValid())
        c.setValue(RegisterCard::DataRic, m.date.date().toString(QStringLiteral("dd/MM/yyyy")));
    c.setValue(RegisterCard::Note, noteOf(m, sorted));
    c.setValue(RegisterCard::Copia, QFileInfo(p.copy).fileName());
    for (int i = 0; i < kDocumentSlots && i < p.documents.size(); ++i) {
        c.setValue(RegisterCard::File01 + i, QFileInfo(p.documents[i].path).fileName());
        c.setValue(RegisterCard::Desc01 + i, p.documents[i].name);
    }
    return p;
}

QStringList waitingFiles(const Prepared& p)
{
    QStringList files{p.copy};
    for (const MailMessage::Attachment& a : p.documents + p.beside)
        files << a.path;
    return files;
}

namespace {

const QString kInUse = QStringLiteral(".in-uso");

} // namespace

WaitingFolder::WaitingFolder(const QString& programFolder)
    : m_dir(QDir(programFolder).filePath(QStringLiteral(".plicario-attesa-XXXXXX")))
{
    if (!m_dir.isValid())
        return;
    const QByteArray lock = QFile::encodeName(QDir(m_dir.path()).filePath(kInUse));
    m_lock = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_lock >= 0 && ::flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_lock);
        m_lock = -1;
    }
}

WaitingFolder::~WaitingFolder()
{
    // The folder goes first, while the lock still says it is in use.
    m_dir.remove();
    if (m_lock >= 0)
        ::close(m_lock);
}

QStringList removeAbandoned(const QString& programFolder)
{
    QStringList removed;
    const QDir folder(programFolder);
    for (const QFileInfo& info :
         folder.entryInfoList({QStringLiteral(".plicario-attesa-*")}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks)) {
        QDir waiting(info.filePath());
        const QByteArray lock = QFile::encodeName(waiting.filePath(kInUse));
        const int fd = ::open(lock.constData(), O_RDWR | O_CLOEXEC);
        bool abandoned = false;
        if (fd >= 0) {
            // A living owner holds the lock; a process that ended let it go.
            abandoned = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        } else {
            // No lock file: its process was killed between making the folder and locking it, or while removing it.
            // (One that is making it this very microsecond finds its folder gone and says so; nothing is lost.)
            abandoned = true;
        }
        if (abandoned && waiting.removeRecursively())
            removed << info.fileName();
        if (fd >= 0)
            ::close(fd);
    }
    return removed;
}

} // namespace MailRegistration
