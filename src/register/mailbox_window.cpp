#include "register/mailbox_window.h"

#include "common/action_guard.h"
#include "common/app_context.h"
#include "common/errors.h"
#include "common/keyboard_gui.h"
#include "common/messages.h"
#include "common/progress_box_gui.h"
#include "common/window_gui.h"
#include "register/mailbox_settings.h"
#include "register/mailbox_settings_window.h"
#include "register/register_journal.h"
#include "register/register_pictures_gui.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <thread>

namespace {

enum Column
{
    Sender,
    Subject,
    Date,
    Attachments,
    Number
};

// The password typed for one account, kept in memory for this run of the program only.
struct SessionPassword
{
    QString server;
    int port = 0;
    QString user;
    QString password;
    bool known = false;
};

SessionPassword& sessionPassword()
{
    static SessionPassword kept;
    return kept;
}

QString senderText(const MailboxMessage& m)
{
    if (m.senderName.isEmpty())
        return m.senderAddress;
    if (m.senderAddress.isEmpty())
        return m.senderName;
    return QStringLiteral("%1 <%2>").arg(m.senderName, m.senderAddress);
}

QString dateText(const MailboxMessage& m)
{
    // A message with no readable Date is shown with its arrival.
    const QDateTime when = m.date.isValid() ? m.date : m.arrival;
    return when.isValid() ? when.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
}

QTreeWidget* makeList(const char* name, const QString& accessibleName, const QString& hint, const QStringList& headers)
{
    auto* list = new QTreeWidget;
    list->setObjectName(QLatin1String(name));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setHeaderLabels(headers);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(QHeaderView::Interactive);
    Windows::describe(list, accessibleName, hint);
    return list;
}

} // namespace

MailboxWindow::MailboxWindow(const AppContext& context, const QString& year, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      m_context(context), m_year(year)
{
    setObjectName(QStringLiteral("frmPostaDaProtocollare"));
    setWindowTitle(QStringLiteral(" Posta da protocollare - protocollo %1").arg(year));

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QHBoxLayout;
    heading->addWidget(registerPicture(QStringLiteral("imgCasella"), QStringLiteral("mail"), QSize(40, 40),
                                       QStringLiteral("Posta da protocollare")));
    auto* caption = new QLabel(QStringLiteral("&Messaggi della casella, i più recenti per primi; si protocollano "
                                              "quelli selezionati, ciascuno con una scheda propria:"));
    caption->setWordWrap(true);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    heading->addWidget(caption, 1);
    layout->addLayout(heading);

    m_lstMessaggi = makeList("lstMessaggi", QStringLiteral("Messaggi da protocollare"),
                             QStringLiteral("Frecce per scorrere, Maiuscole+frecce o Ctrl+Spazio per selezionare più "
                                            "messaggi; Invio passa al pulsante Protocolla."),
                             {QStringLiteral("Mittente"), QStringLiteral("Oggetto"), QStringLiteral("Data"),
                              QStringLiteral("Allegati"), QStringLiteral("Protocollo")});
    m_lstMessaggi->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lstMessaggi->setColumnWidth(Sender, 260);
    m_lstMessaggi->setColumnWidth(Subject, 330);
    m_lstMessaggi->setColumnWidth(Date, 130);
    m_lstMessaggi->setColumnWidth(Attachments, 70);
    m_lstMessaggi->setColumnWidth(Number, 220);
    caption->setBuddy(m_lstMessaggi);
    layout->addWidget(m_lstMessaggi, 3);

    auto* receiptsCaption = new QLabel(QStringLiteral("&Ricevute della posta certificata (non si protocollano):"));
    layout->addWidget(receiptsCaption);
    m_lstRicevute = makeList("lstRicevute", QStringLiteral("Ricevute della posta certificata"),
                             QStringLiteral("Ricevute di accettazione e di consegna della posta certificata: restano "
                                            "nella casella e non si protocollano."),
                             {QStringLiteral("Mittente"), QStringLiteral("Oggetto"), QStringLiteral("Data")});
    m_lstRicevute->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lstRicevute->setColumnWidth(Sender, 260);
    m_lstRicevute->setColumnWidth(Subject, 500);
    m_lstRicevute->setColumnWidth(Date, 130);
    receiptsCaption->setBuddy(m_lstRicevute);
    layout->addWidget(m_lstRicevute, 1);

    m_lblStato = new QLabel;
    m_lblStato->setObjectName(QStringLiteral("lblStato"));
    m_lblStato->setWordWrap(true);
    layout->addWidget(m_lblStato);

    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const QString& text, const QString& hint) {
        auto* b = new QPushButton(text);
        b->setObjectName(QLatin1String(name));
        Windows::describe(b, QString(text).remove(QLatin1Char('&')), hint);
        b->setMinimumWidth(120);
        buttons->addWidget(b);
        m_controls << b;
        return b;
    };
    QPushButton* btnImpostazioni = button("btnImpostazioni", QStringLiteral("&Impostazioni casella"),
                                          QStringLiteral("Server, porta, utente, cartella e certificato della "
                                                         "casella di posta."));
    QPushButton* btnAggiorna =
        button("btnAggiorna", QStringLiteral("A&ggiorna"), QStringLiteral("Legge di nuovo i messaggi della casella."));
    buttons->addStretch();
    m_btnProtocolla = button("btnProtocolla", QStringLiteral("&Protocolla selezionati"),
                             QStringLiteral("Protocolla i messaggi selezionati, ciascuno con una scheda propria."));
    Keyboard::setShortcut(m_btnProtocolla, Keyboard::kRegisterMail);
    QPushButton* btnChiudi = button("btnChiudi", QStringLiteral("Chiudi"), QStringLiteral("Chiude la finestra."));
    Keyboard::setShortcut(btnChiudi, Keyboard::kExit);
    layout->addLayout(buttons);
    m_controls << m_lstMessaggi << m_lstRicevute;

    connect(btnImpostazioni, &QPushButton::clicked, this, &MailboxWindow::editSettings);
    connect(btnAggiorna, &QPushButton::clicked, this, &MailboxWindow::refresh);
    connect(m_btnProtocolla, &QPushButton::clicked, this, &MailboxWindow::registerSelected);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_lstMessaggi, &QTreeWidget::itemActivated, m_btnProtocolla,
            [this] { m_btnProtocolla->setFocus(Qt::TabFocusReason); });
    connect(m_lstMessaggi, &QTreeWidget::itemSelectionChanged, this,
            [this] { m_btnProtocolla->setEnabled(!m_lstMessaggi->selectedItems().isEmpty()); });
    m_btnProtocolla->setEnabled(false);

    setTabOrder(m_lstMessaggi, m_lstRicevute);
    setTabOrder(m_lstRicevute, btnImpostazioni);
    setTabOrder(btnImpostazioni, btnAggiorna);
    setTabOrder(btnAggiorna, m_btnProtocolla);
    setTabOrder(m_btnProtocolla, btnChiudi);
    m_lstMessaggi->setFocus(Qt::OtherFocusReason);
    setMinimumSize(760, 460);
    resize(1080, 600);
    Keyboard::setUpWindow(this);
}

MailboxWindow::~MailboxWindow() = default;

void MailboxWindow::forgetPassword()
{
    sessionPassword() = {};
}

void MailboxWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Windows::centre(this, Windows::Over::Owner);
    if (!m_shown) {
        m_shown = true;
        // Once the window is on screen, so that the password prompt and the wait have it behind them.
        QTimer::singleShot(0, this, &MailboxWindow::refresh);
    }
}

void MailboxWindow::reject()
{
    // The mailbox is being read or a message registered: the window waits for it.
    if (!m_busy)
        QDialog::reject();
}

void MailboxWindow::setStatus(const QString& text)
{
    m_lblStato->setText(text);
    m_lblStato->setAccessibleName(text);
}

bool MailboxWindow::havePassword(const MailboxAccount& account, QString& password)
{
    SessionPassword& kept = sessionPassword();
    if (kept.known && kept.server == account.server && kept.port == account.port && kept.user == account.user) {
        password = kept.password;
        return true;
    }
    QInputDialog prompt(this, Windows::kFixedDialogFlags);
    prompt.setObjectName(QStringLiteral("frmPasswordCasella"));
    prompt.setWindowTitle(QStringLiteral(" Password della casella"));
    prompt.setLabelText(
        QStringLiteral("Password della casella \"%1\" sul server %2:").arg(account.user, account.server));
    prompt.setTextEchoMode(QLineEdit::Password);
    prompt.setOkButtonText(QStringLiteral("OK"));
    prompt.setCancelButtonText(QStringLiteral("Annulla"));
    if (QLineEdit* edit = prompt.findChild<QLineEdit*>()) {
        edit->setObjectName(QStringLiteral("txtPassword"));
        Windows::describe(edit, QStringLiteral("Password"),
                          QStringLiteral("Si chiede una volta per sessione e non si salva."));
    }
    Keyboard::setUpWindow(&prompt);
    if (prompt.exec() != QDialog::Accepted)
        return false;
    password = prompt.textValue();
    kept = {account.server, account.port, account.user, password, true};
    return true;
}

void MailboxWindow::runAside(const QString& status, const std::function<void()>& work)
{
    m_busy = true;
    QList<bool> enabled;
    for (QWidget* w : m_controls) {
        enabled << w->isEnabled();
        w->setEnabled(false);
    }
    setStatus(status);
    QEventLoop loop;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Only the drawing goes on meanwhile: the window's controls are off and Esc is refused.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    for (qsizetype i = 0; i < m_controls.size(); ++i)
        m_controls[i]->setEnabled(enabled[i]);
    m_busy = false;
    setStatus(QString());
    if (failure)
        std::rethrow_exception(failure);
}

void MailboxWindow::refresh()
{
    if (m_busy)
        return;
    runGuarded(this, m_context.messages, [&] {
        const MailboxAccount account = MailboxSettings(m_context.programFolder).read();
        if (!account.isComplete()) {
            m_context.messages->warning(this, QStringLiteral("La casella di posta non è configurata: indicare server "
                                                             "e utente con \"Impostazioni casella\"."));
            return;
        }
        QString password;
        if (!havePassword(account, password))
            return;
        auto mailbox = std::make_unique<Mailbox>(account, password);
        QList<MailboxMessage> listed;
        QHash<qint64, QString> registered;
        const JournalAuthor author{JournalAuthor::workstationUser(), JournalAuthor::kWindow,
                                   m_context.clock->dateTime()};
        try {
            runAside(QStringLiteral("Lettura della casella di posta in corso..."), [&] {
                listed = mailbox->list();
                registered = MailboxRegistration::registeredAmong(listed, m_context.programFolder, m_year, author);
            });
        } catch (const MailboxError& error) {
            // A refused password is asked again next time; any other failure keeps it.
            if (error.message().contains(QStringLiteral("password")))
                forgetPassword();
            m_context.messages->error(this, error.message());
            setStatus(QStringLiteral("La casella di posta non è stata letta."));
            return;
        } catch (const RegisterRefusal& refusal) {
            m_context.messages->warning(this, refusal.message);
            return;
        }
        m_mailbox = std::move(mailbox);
        m_registered = registered;
        m_messages.clear();
        m_lstRicevute->clear();
        for (const MailboxMessage& m : listed) {
            if (m.kind == MailboxMessage::Kind::Receipt) {
                auto* item = new QTreeWidgetItem({senderText(m), m.subject, dateText(m)});
                m_lstRicevute->addTopLevelItem(item);
            } else {
                m_messages << m;
            }
        }
        showList();
    });
}

void MailboxWindow::showList()
{
    m_lstMessaggi->clear();
    int waiting = 0;
    for (qsizetype i = 0; i < m_messages.size(); ++i) {
        const MailboxMessage& m = m_messages[i];
        QString subject = m.subject;
        if (m.kind == MailboxMessage::Kind::CertifiedEnvelope)
            subject = QStringLiteral("[PEC] ") + subject;
        auto* item = new QTreeWidgetItem(
            {senderText(m), subject, dateText(m), m.hasAttachments ? QStringLiteral("sì") : QString(), QString()});
        item->setData(Sender, Qt::UserRole, i);
        const QString number = m_registered.value(m.uid);
        if (!number.isEmpty()) {
            // Already in the register: shown with its card, never registered again.
            item->setText(Number, QStringLiteral("protocollato: n. %1").arg(number));
            item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
            for (int c = 0; c <= Number; ++c)
                item->setForeground(c, palette().brush(QPalette::Disabled, QPalette::Text));
        } else {
            ++waiting;
        }
        m_lstMessaggi->addTopLevelItem(item);
    }
    if (m_lstMessaggi->topLevelItemCount() > 0)
        m_lstMessaggi->setCurrentItem(m_lstMessaggi->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    setStatus(QStringLiteral("Messaggi da protocollare: %1; già protocollati: %2; ricevute: %3.")
                  .arg(waiting)
                  .arg(m_messages.size() - waiting)
                  .arg(m_lstRicevute->topLevelItemCount()));
}

void MailboxWindow::registerSelected()
{
    if (m_busy || !m_mailbox)
        return;
    QList<QTreeWidgetItem*> chosen = m_lstMessaggi->selectedItems();
    if (chosen.isEmpty()) {
        m_context.messages->warning(this, QStringLiteral("Selezionare i messaggi da protocollare."));
        return;
    }
    // The list is newest first: the oldest is registered first, so that the numbers follow the arrivals.
    std::sort(chosen.begin(), chosen.end(), [this](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return m_lstMessaggi->indexOfTopLevelItem(a) > m_lstMessaggi->indexOfTopLevelItem(b);
    });
    using Result = MailboxRegistration::Outcome::Result;
    QStringList report;
    bool broken = false; // the mailbox failed: the rest of the selection waits
    runGuarded(this, m_context.messages, [&] {
        ProgressBox progress(this, QStringLiteral("Protocollazione dei messaggi in corso..."), chosen.size());
        qsizetype done = 0;
        try {
            for (; done < chosen.size(); ++done) {
                progress.step(done);
                QTreeWidgetItem* item = chosen[done];
                const MailboxMessage m = m_messages.value(item->data(Sender, Qt::UserRole).toInt());
                const JournalAuthor author{JournalAuthor::workstationUser(), JournalAuthor::kWindow,
                                           m_context.clock->dateTime()};
                MailboxRegistration::Outcome outcome;
                try {
                    runAside(QStringLiteral("Protocollazione di \"%1\"...").arg(m.subject), [&] {
                        outcome = MailboxRegistration::registerMessage(*m_mailbox, m, m_context.programFolder, m_year,
                                                                       author, m_context.clock->today());
                    });
                } catch (const RegisterRefusal& refusal) {
                    outcome = {Result::Refused, {}, refusal.message};
                }
                QString line;
                switch (outcome.result) {
                case Result::Registered:
                    ++m_cardsMade;
                    m_registered.insert(m.uid, outcome.number);
                    line = QStringLiteral("protocollato con il numero %1").arg(outcome.number);
                    break;
                case Result::AlreadyRegistered:
                    m_registered.insert(m.uid, outcome.number);
                    line = QStringLiteral("già protocollato con il numero %1").arg(outcome.number);
                    break;
                case Result::Receipt:
                    line = QStringLiteral("ricevuta della posta certificata: non si protocolla");
                    break;
                case Result::Refused:
                    line = QStringLiteral("non protocollato: %1").arg(outcome.reason);
                    item->setText(Number, QStringLiteral("non protocollato"));
                    break;
                }
                report << QStringLiteral("\"%1\": %2.").arg(m.subject, line);
            }
        } catch (const ProgressBox::Canceled&) {
            report << QStringLiteral("Interrotto: messaggi non protocollati: %1.").arg(chosen.size() - done);
        } catch (const MailboxError& error) {
            broken = true;
            // The message being fetched and those after it wait in the mailbox, whole.
            report << error.message()
                   << QStringLiteral("Messaggi non protocollati: %1; restano nella casella.").arg(chosen.size() - done);
        }
        progress.close();
    });
    // The list as the register now stands, selection cleared, the failures marked again.
    QHash<qint64, QString> failed;
    for (QTreeWidgetItem* item : chosen)
        if (item->text(Number) == QStringLiteral("non protocollato"))
            failed.insert(m_messages.value(item->data(Sender, Qt::UserRole).toInt()).uid, item->text(Number));
    showList();
    for (int i = 0; i < m_lstMessaggi->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_lstMessaggi->topLevelItem(i);
        const qint64 uid = m_messages.value(item->data(Sender, Qt::UserRole).toInt()).uid;
        if (failed.contains(uid))
            item->setText(Number, failed.value(uid));
    }
    if (broken)
        m_context.messages->error(this, report.join(QStringLiteral("\n")));
    else if (!report.isEmpty())
        m_context.messages->information(this, report.join(QStringLiteral("\n")));
}

void MailboxWindow::editSettings()
{
    if (m_busy)
        return;
    const MailboxSettings settings(m_context.programFolder);
    MailboxAccount current;
    if (!runGuarded(this, m_context.messages, [&] { current = settings.read(); }))
        return;
    MailboxSettingsWindow dialog(m_context, current, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const MailboxAccount chosen = dialog.chosen();
    if (!runGuarded(this, m_context.messages, [&] { settings.write(chosen); }))
        return;
    m_mailbox.reset();
    refresh();
}
