#include "register/mailbox_settings.h"

#include "common/errors.h"
#include "common/ini_file.h"
#include "common/text.h"
#include "register/register_settings.h"

#include <QDir>

namespace {

const QString kSection = QStringLiteral("Casella Posta");
const QString kServer = QStringLiteral("Server");
const QString kPort = QStringLiteral("Porta");
const QString kUser = QStringLiteral("Utente");
const QString kFolder = QStringLiteral("Cartella");
const QString kCertificate = QStringLiteral("Certificato");

} // namespace

MailboxSettings::MailboxSettings(const QString& programFolder)
    : m_path(QDir(programFolder).filePath(RegisterSettings::kFileName))
{
}

MailboxAccount MailboxSettings::read() const
{
    const IniFile ini(m_path);
    MailboxAccount a;
    a.server = Text::trimmed(ini.read(kSection, kServer));
    bool ok = false;
    const int port = Text::trimmed(ini.read(kSection, kPort)).toInt(&ok);
    a.port = ok && port > 0 && port <= 65535 ? port : kDefaultPort;
    a.user = Text::trimmed(ini.read(kSection, kUser));
    const QString folder = Text::trimmed(ini.read(kSection, kFolder));
    a.folder = folder.isEmpty() ? kDefaultFolder : folder;
    a.caFile = Text::trimmed(ini.read(kSection, kCertificate));
    return a;
}

void MailboxSettings::write(const MailboxAccount& account) const
{
    if (account.port < 1 || account.port > 65535)
        throw SettingsError(QStringLiteral("La porta del server di posta deve essere un numero da 1 a 65535."));
    const IniFile ini(m_path);
    ini.write(kSection, kServer, Text::trimmed(account.server));
    ini.write(kSection, kPort, QString::number(account.port));
    ini.write(kSection, kUser, Text::trimmed(account.user));
    ini.write(kSection, kFolder, Text::trimmed(account.folder));
    ini.write(kSection, kCertificate, Text::trimmed(account.caFile));
}
