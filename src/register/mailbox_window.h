#pragma once

#include "register/mailbox.h"
#include "register/mailbox_registration.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <functional>
#include <memory>

struct AppContext;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Posta da protocollare": the messages of the office's mailbox folder, newest first, with those already registered
// showing their number; the selected ones are registered each as its own card, each all or nothing. Certified-mail
// receipts are listed apart and never registered. The password is asked once per run of the program.
class MailboxWindow : public QDialog
{
    Q_OBJECT

public:
    MailboxWindow(const AppContext& context, const QString& year, QWidget* owner);
    ~MailboxWindow() override;

    // Reads the folder afresh (asking the password when the session has none yet). Called once the window shows.
    void refresh();
    // Registers the selected messages, the oldest first so that the numbers follow their arrival.
    void registerSelected();
    void editSettings();

    // How many cards this window has made.
    int cardsMade() const { return m_cardsMade; }

    // The password kept for this run of the program is given up (the next listing asks again).
    static void forgetPassword();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    // The session's password for `account`, asked when there is none; false when the user gave up.
    bool havePassword(const MailboxAccount& account, QString& password);
    // Runs `work` off the window's thread while the window stays drawn and takes no input; rethrows what it threw.
    void runAside(const QString& status, const std::function<void()>& work);
    void showList();
    void setStatus(const QString& text);

    const AppContext& m_context;
    QString m_year;
    std::unique_ptr<Mailbox> m_mailbox;
    QList<MailboxMessage> m_messages; // the folder's messages but receipts, newest first
    QHash<qint64, QString> m_registered;
    QTreeWidget* m_lstMessaggi = nullptr;
    QTreeWidget* m_lstRicevute = nullptr;
    QLabel* m_lblStato = nullptr;
    QPushButton* m_btnProtocolla = nullptr;
    QList<QWidget*> m_controls; // disabled while the mailbox is being read
    bool m_busy = false;
    bool m_shown = false;
    int m_cardsMade = 0;
};
