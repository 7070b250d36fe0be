#include "register/mailbox_settings_window.h"

#include "common/app_context.h"
#include "common/keyboard_gui.h"
#include "common/messages.h"
#include "common/text.h"
#include "common/window_gui.h"
#include "register/register_pictures_gui.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

MailboxSettingsWindow::MailboxSettingsWindow(const AppContext& context, const MailboxAccount& current, QWidget* owner)
    : QDialog(owner, Windows::kFixedDialogFlags), m_context(context)
{
    setObjectName(QStringLiteral("frmImpostazioniCasella"));
    setWindowTitle(QStringLiteral(" Impostazioni casella di posta"));

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QHBoxLayout;
    heading->addWidget(registerPicture(QStringLiteral("imgCasella"), QStringLiteral("mail"), QSize(40, 40),
                                       QStringLiteral("Casella di posta")));
    auto* intro = new QLabel(QStringLiteral("La casella di posta dell'ufficio (IMAP con connessione sicura). La "
                                            "password non si salva: si chiede una volta per sessione."));
    intro->setWordWrap(true);
    intro->setMinimumWidth(420);
    heading->addWidget(intro, 1);
    layout->addLayout(heading);

    auto* grid = new QGridLayout;
    int row = 0;
    auto addField = [&](const char* name, const QString& label, const QString& hint, QWidget* beside = nullptr) {
        auto* edit = new QLineEdit;
        edit->setObjectName(QLatin1String(name));
        auto* caption = new QLabel(label);
        caption->setBuddy(edit);
        Windows::describe(edit, QString(label).remove(QLatin1Char('&')).remove(QLatin1Char(':')), hint);
        grid->addWidget(caption, row, 0);
        grid->addWidget(edit, row, 1, 1, beside ? 1 : 2);
        if (beside)
            grid->addWidget(beside, row, 2);
        ++row;
        return edit;
    };
    m_txtServer = addField("txtServer", QStringLiteral("&Server:"),
                           QStringLiteral("Nome o indirizzo del server IMAP della casella, ad esempio "
                                          "imaps.pec.example.it."));
    m_txtPorta = addField("txtPorta", QStringLiteral("&Porta:"),
                          QStringLiteral("Porta IMAP con connessione sicura; vuota: 993."));
    // Digits only: a port is a number from 1 to 65535.
    m_txtPorta->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), m_txtPorta));
    m_txtUtente = addField("txtUtente", QStringLiteral("&Utente:"),
                           QStringLiteral("Nome utente della casella, spesso il suo indirizzo di posta."));
    m_txtCartella = addField("txtCartella", QStringLiteral("&Cartella:"),
                             QStringLiteral("Cartella della casella da cui protocollare i messaggi; vuota: INBOX."));
    auto* btnSfoglia = new QPushButton(QStringLiteral("S&foglia..."));
    btnSfoglia->setObjectName(QStringLiteral("btnSfoglia"));
    Windows::describe(btnSfoglia, QStringLiteral("Scegli certificato"),
                      QStringLiteral("Sceglie il file del certificato dell'autorità dell'ufficio."));
    m_txtCertificato = addField("txtCertificato", QStringLiteral("Cer&tificato:"),
                                QStringLiteral("File del certificato dell'autorità che ha emesso quello del server, "
                                               "solo se l'ufficio ne usa una propria; vuoto: le autorità del "
                                               "sistema."),
                                btnSfoglia);
    m_txtPorta->setMaximumWidth(90);
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(QStringLiteral("Annulla"));
    cancel->setObjectName(QStringLiteral("btnAnnulla"));
    Windows::describe(cancel, cancel->text(), QStringLiteral("Chiude la finestra senza salvare le impostazioni."));
    Keyboard::setShortcut(cancel, Keyboard::kExit);
    m_btnApplica = new QPushButton(QStringLiteral("Applica e chiudi"));
    m_btnApplica->setObjectName(QStringLiteral("btnApplica"));
    Windows::describe(m_btnApplica, m_btnApplica->text(),
                      QStringLiteral("Salva le impostazioni della casella di posta e chiude."));
    Keyboard::setShortcut(m_btnApplica, Keyboard::kSave);
    buttons->addStretch();
    for (QPushButton* b : {cancel, m_btnApplica}) {
        b->setMinimumWidth(140);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnApplica, &QPushButton::clicked, this, &MailboxSettingsWindow::apply);
    connect(btnSfoglia, &QPushButton::clicked, this, &MailboxSettingsWindow::chooseCertificate);

    // Enter moves on through the fields, then to "Applica e chiudi".
    const QList<QLineEdit*> fields = {m_txtServer, m_txtPorta, m_txtUtente, m_txtCartella, m_txtCertificato};
    for (qsizetype i = 0; i < fields.size(); ++i) {
        QWidget* next = i + 1 < fields.size() ? static_cast<QWidget*>(fields[i + 1]) : m_btnApplica;
        connect(fields[i], &QLineEdit::returnPressed, next, [next] { next->setFocus(Qt::TabFocusReason); });
    }
    setTabOrder(m_txtServer, m_txtPorta);
    setTabOrder(m_txtPorta, m_txtUtente);
    setTabOrder(m_txtUtente, m_txtCartella);
    setTabOrder(m_txtCartella, m_txtCertificato);
    setTabOrder(m_txtCertificato, btnSfoglia);
    setTabOrder(btnSfoglia, cancel);
    setTabOrder(cancel, m_btnApplica);

    m_txtServer->setText(current.server);
    m_txtPorta->setText(QString::number(current.port > 0 ? current.port : MailboxSettings::kDefaultPort));
    m_txtUtente->setText(current.user);
    m_txtCartella->setText(current.folder.isEmpty() ? MailboxSettings::kDefaultFolder : current.folder);
    m_txtCertificato->setText(current.caFile);
    m_txtServer->setFocus(Qt::OtherFocusReason);
    setFixedSize(sizeHint());
    Keyboard::setUpWindow(this);
}

void MailboxSettingsWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Windows::centre(this, Windows::Over::Owner);
}

MailboxAccount MailboxSettingsWindow::chosen() const
{
    MailboxAccount a;
    a.server = Text::trimmed(m_txtServer->text());
    const QString port = Text::trimmed(m_txtPorta->text());
    a.port = port.isEmpty() ? MailboxSettings::kDefaultPort : port.toInt();
    a.user = Text::trimmed(m_txtUtente->text());
    const QString folder = Text::trimmed(m_txtCartella->text());
    a.folder = folder.isEmpty() ? MailboxSettings::kDefaultFolder : folder;
    a.caFile = Text::trimmed(m_txtCertificato->text());
    return a;
}

void MailboxSettingsWindow::chooseCertificate()
{
    const QString path =
        m_context.fileChooser->chooseFile(this, QStringLiteral("Certificato dell'autorità"),
                                          QStringLiteral("Certificati (*.pem *.crt *.cer);;Tutti i file (*)"));
    if (path.isEmpty())
        return;
    m_txtCertificato->setText(path);
    m_txtCertificato->setFocus(Qt::OtherFocusReason);
}

void MailboxSettingsWindow::apply()
{
    const MailboxAccount a = chosen();
    // Said here, where it can be corrected, rather than by the write.
    if (a.port < 1 || a.port > 65535) {
        m_context.messages->warning(this, QStringLiteral("La porta deve essere un numero da 1 a 65535."));
        m_txtPorta->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!a.caFile.isEmpty() && !QFileInfo(a.caFile).isFile()) {
        m_context.messages->warning(this, QStringLiteral("Il file del certificato \"%1\" non esiste.").arg(a.caFile));
        m_txtCertificato->setFocus(Qt::OtherFocusReason);
        return;
    }
    accept();
}
