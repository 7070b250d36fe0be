#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// Files sent uuencoded inside a message's plain text, as older mail programs attached them: a "begin 644 name" line,
// lines of encoded bytes, a line of length zero and "end".
namespace Uuencoded {

struct File
{
    QString name; // as the begin line gives it
    QByteArray data;
    bool complete = false; // false: the lines stop before the file's end, and `data` holds only what came before
};

// The uuencoded files in `text`, in their order. A begin line not followed by an encoded line is only text.
QList<File> find(QByteArrayView text);

// The uuencoded files in the text of the message in `messagePath`: its plain-text parts that are not attachments
// (for a certified mail's envelope, those of the original message too). Nothing when the file cannot be read as a
// message.
QList<File> inMessage(const QString& messagePath);

} // namespace Uuencoded
