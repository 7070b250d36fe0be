// The mail reader: any bytes as a message file. A file is read or refused with MailRefusal, never anything else; the
// message file is never changed; a refusal leaves nothing in the folder, and a reading leaves exactly the
// attachments it names there, each of the size it gives.
#include "fuzz/fuzz_support.h"
#include "register/mail_message.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QDir scratch(Fuzz::scratchFolder());
    const QString path = scratch.filePath(QStringLiteral("messaggio.eml"));
    Fuzz::writeFile(path, bytes);
    QDir out(scratch.filePath(QStringLiteral("allegati")));
    out.removeRecursively();
    if (!scratch.mkdir(QStringLiteral("allegati")))
        Fuzz::broken("cannot make the attachments folder");

    QSet<QString> named;
    try {
        const MailMessage m = MailReader::read(path, out.path());
        Fuzz::check(!m.senderName.isEmpty() || !m.senderAddress.isEmpty(), "a message read without a sender");
        for (const MailMessage::Attachment& a : m.attachments) {
            const QFileInfo file(a.path);
            Fuzz::check(file.isFile() && file.dir() == out, "an attachment outside the folder");
            Fuzz::check(file.size() == a.size, "an attachment of another size than the one given");
            Fuzz::check(!named.contains(file.fileName()), "two attachments in one file");
            named.insert(file.fileName());
        }
        for (const QString& problem : m.problems)
            Fuzz::check(!problem.trimmed().isEmpty(), "an empty problem");
    } catch (const MailRefusal& refusal) {
        Fuzz::check(!refusal.message.isEmpty(), "a refusal without words");
    }
    const QStringList left = out.entryList(QDir::Files | QDir::Hidden | QDir::System);
    Fuzz::check(QSet<QString>(left.begin(), left.end()) == named, "files left that no attachment names");
    Fuzz::check(Fuzz::readFile(path) == bytes, "the message file changed");
    return 0;
}
