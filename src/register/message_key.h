#pragma once

#include "register/mail_message.h"

#include <QString>

// What tells one registered message from every other, so that no message is registered twice: a certified envelope's
// provider id ("pec:..."), else the message's Message-ID ("id:..."), else the SHA-256 of its file ("sha256:...").
namespace MessageKeys {

// Throws MailRefusal when the file cannot be read.
QString of(const MailMessage& message, const QString& messagePath);

} // namespace MessageKeys
