#include "register/message_key.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace {

// The Message-ID of the message's own header block, unfolded, without its angle brackets; empty when it has none.
QString messageId(QFile& file)
{
    QByteArray value;
    bool inId = false;
    while (!file.atEnd()) {
        QByteArray line = file.readLine(64 * 1024);
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            break; // the end of the headers
        if (line.startsWith(' ') || line.startsWith('\t')) {
            if (inId)
                value += line.trimmed();
            continue;
        }
        if (inId)
            break;
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.first(colon).trimmed().compare("message-id", Qt::CaseInsensitive) == 0) {
            inId = true;
            value = line.mid(colon + 1).trimmed();
        }
    }
    QString id = QString::fromLatin1(value).trimmed();
    if (id.startsWith(u'<') && id.endsWith(u'>'))
        id = id.mid(1, id.size() - 2).trimmed();
    return id;
}

} // namespace

namespace MessageKeys {

QString of(const MailMessage& message, const QString& messagePath)
{
    if (message.certified && !message.certified->id.trimmed().isEmpty())
        return QStringLiteral("pec:") + message.certified->id.trimmed();
    QFile file(messagePath);
    if (!file.open(QIODevice::ReadOnly))
        throw MailRefusal{QStringLiteral("Impossibile leggere il messaggio \"%1\".").arg(QFileInfo(messagePath).fileName())};
    if (const QString id = messageId(file); !id.isEmpty())
        return QStringLiteral("id:") + id;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.seek(0) || !hash.addData(&file))
        throw MailRefusal{QStringLiteral("Impossibile leggere il messaggio \"%1\".").arg(QFileInfo(messagePath).fileName())};
    return QStringLiteral("sha256:") + QString::fromLatin1(hash.result().toHex());
}

} // namespace MessageKeys
