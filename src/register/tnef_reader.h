#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// The files an Outlook or Exchange message carries inside its winmail.dat (TNEF, application/ms-tnef), read with
// libytnef. The stream's own message text and properties stay in the message's copy.
namespace TnefReader {

struct File
{
    QString name; // as the sender named it; empty when the stream names none
    QByteArray data;
};

struct Contents
{
    QList<File> files;      // in the stream's order; those of an attached Outlook message follow it
    bool damaged = false;   // part of the stream could not be read: files may be missing
    QStringList unreadable; // attachments the stream names whose content could not be read
};

// True when `head` starts with TNEF's signature.
bool isTnef(QByteArrayView head);

// Reads what it can of `stream`; a damaged stream gives what came before the damage, never an error.
Contents read(QByteArrayView stream);

} // namespace TnefReader
