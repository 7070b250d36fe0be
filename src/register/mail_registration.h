#pragma once

#include "register/mail_message.h"
#include "register/register_card.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>

// A new register card made from a message file: the message itself becomes the card's digital copy and the first
// three of its documents, ranked (MailDocuments), the further documents; further files are kept beside them and named
// in the note, and so is a detached signature, which is never a document. The files wait in a folder of the caller's
// until the register book stores the card and copies them into the program's attachments folder, so a card given up
// leaves nothing behind and a failed save can be tried again.
namespace MailRegistration {

struct Prepared
{
    RegisterCard card;   // "In entrata", sender, sender's address, subject, date of receipt, note, documents
    MailMessage message; // as read (a winmail.dat among its attachments is gone once its files were taken out)
    QString copy;        // the message file's copy, waiting beside the files
    QList<MailMessage::Attachment> documents; // ranked: File01 to File03, then those the note names
    QList<MailMessage::Attachment> beside;    // kept with the copy and named in the note, never documents
};

// Reads `messagePath` into `waitingFolder` (which must exist and be empty). Throws MailRefusal, leaving nothing there.
Prepared prepare(const QString& waitingFolder, const QString& messagePath, const QDate& today);

// The waiting files in the order the register book keeps them: the message's copy, its documents, then the files
// kept beside the copy.
QStringList waitingFiles(const Prepared& prepared);

// A folder where a message's files wait, inside the program's folder (".plicario-attesa-XXXXXX"), removed with its
// contents when this object goes. While it lives, a lock on a file inside it tells every process that it is in use;
// one that a killed process left behind is removed by the next register open (removeAbandoned()).
class WaitingFolder
{
public:
    explicit WaitingFolder(const QString& programFolder);
    ~WaitingFolder();
    WaitingFolder(const WaitingFolder&) = delete;
    WaitingFolder& operator=(const WaitingFolder&) = delete;

    bool isValid() const { return m_lock >= 0; }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    int m_lock = -1;
};

// Removes the waiting folders of `programFolder` that no living process holds; returns their names.
QStringList removeAbandoned(const QString& programFolder);

} // namespace MailRegistration
