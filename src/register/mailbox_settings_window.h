#pragma once

#include "register/mailbox_settings.h"

#include <QDialog>

struct AppContext;
class QLineEdit;
class QPushButton;

// The office's mailbox settings: server, port, user, folder and the certificate of the office's own authority. It
// shows the account it is given and hands the edited one back on "Applica e chiudi" (accepted); "Annulla" rejects.
// The caller writes it with MailboxSettings.
class MailboxSettingsWindow : public QDialog
{
    Q_OBJECT

public:
    MailboxSettingsWindow(const AppContext& context, const MailboxAccount& current, QWidget* owner);

    // The fields as the window leaves them, trimmed: an empty port is 993, an empty folder INBOX.
    MailboxAccount chosen() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void chooseCertificate();
    void apply();

    const AppContext& m_context;
    QLineEdit* m_txtServer = nullptr;
    QLineEdit* m_txtPorta = nullptr;
    QLineEdit* m_txtUtente = nullptr;
    QLineEdit* m_txtCartella = nullptr;
    QLineEdit* m_txtCertificato = nullptr;
    QPushButton* m_btnApplica = nullptr;
};
