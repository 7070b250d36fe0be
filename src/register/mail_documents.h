#pragma once

#include "register/mail_message.h"

#include <QList>
#include <QString>
#include <QStringList>

// Which of a message's files are the documents a person sent, in the order the card names them. Outlook's
// winmail.dat and uuencoded text are opened first, so that the files they carry take part like any attachment.
namespace MailDocuments {

enum class Kind
{
    Document,  // PDF, signed file (.p7m), XML, office document, archive
    Other,     // any other file the sender attached
    Picture,   // a picture with a name of its own: often one a mail program showed inside the text
    BodyPiece, // the message's own text or pictures turned into files: image001.jpg, att24916.htm, any HTML
    Signature, // a detached signature (.p7s): kept beside the message's copy, never a document
};

// The kind of a file the sender named `name`.
Kind kindOf(const QString& name);

// `files` in the order the card names them: documents, other files, pictures, body pieces, each kind in the order
// of `files`; signatures are left out.
QList<MailMessage::Attachment> ranked(const QList<MailMessage::Attachment>& files);

struct Sorted
{
    QList<MailMessage::Attachment> documents; // ranked: the card's three, then those its note names
    QList<MailMessage::Attachment> beside;    // kept with the message's copy and named in the note, never documents
    QStringList notes;                        // for the card's note: what could not be read, the detached signatures
};

// Sorts the files of `message`, read from `messagePath` into `folder`. A winmail.dat is replaced by the files it
// carries (and removed from `folder`); when it cannot be read whole it stays, beside the copy, with a note. The
// uuencoded files of the text are written into `folder` ahead of the attachments, as the text comes first; one cut
// short is only named in a note, since the message's copy holds it. Throws MailRefusal when a file cannot be written
// or read back, removing the files it wrote.
Sorted sort(const MailMessage& message, const QString& messagePath, const QString& folder);

} // namespace MailDocuments
