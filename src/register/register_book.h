#pragma once

#include "common/record_file.h"
#include "register/register_card.h"
#include "register/register_journal.h"
#include "register/register_settings.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <memory>
#include <optional>

// One year's register, open under its lock for one action: the only code that registers, corrects and annuls. Every
// rule of the register lives here once, for the window, the batch tool and the mail alike:
// - a number is a plain positive whole number (with "/" and the year when the numbering says so), free, and the next
//   one: the highest number in the register plus one, or the year's start number when that is higher;
// - the registration date lies in the register's year, not after today and not before the last card's;
// - the subject and one of the three mail types are required;
// - once stored, a card's number, registration date and digital copy stay as they are; an annulled card stays as it
//   is;
// - the mail dates and the page count are free text, as the window stores them.
// The record, its journal lines and its kept documents land together or not at all, also when the process is killed.
class RegisterBook
{
public:
    // Opens <programFolder>/<year>.prt under its lock, creating it, and clears what a killed save left (see
    // removedDocuments()). With KeepOnlyWithACard, a year file this book created and left without a card is removed
    // again when it closes, so a refused first card of the batch tool leaves no register behind. `author.at` is this action's one reading of the clock (its date is "today"); an invalid one
    // is read here, once. Throws ArchiveAccessError, and RegisterRefusal when the register's journal was removed or
    // cut back since its last save: no save starts a fresh journal over it.
    enum class NewFile
    {
        Keep,
        KeepOnlyWithACard
    };
    RegisterBook(const QString& programFolder, const QString& year, JournalAuthor author, NewFile newFile = NewFile::Keep);
    ~RegisterBook();
    RegisterBook(const RegisterBook&) = delete;
    RegisterBook& operator=(const RegisterBook&) = delete;

    const QString& year() const { return m_year; }
    const QString& path() const { return m_path; }
    const QString& programFolder() const { return m_programFolder; }
    // This action's time: every journal line and a new card's default date come from it.
    const QDateTime& now() const { return m_author.at; }
    const RawRecordFile& file() const { return *m_file; }

    int count() const;
    RegisterCard card(int place) const;
    // The place of the card with protocol number `number` ("12" or "12/2026"); 0 when no card holds it.
    int placeOf(const QString& number) const;
    // The number the next registration takes, as it is stored ("108", or "108/2026").
    QString nextNumber() const;
    // The highest protocol number the register holds; 0 when none.
    qlonglong highestNumber() const { return m_highest; }
    std::optional<JournalEntry> annulmentOf(int place) const;
    // The documents a killed save had copied into the attachments folder and no card names, and the waiting folders
    // of messages whose process ended: removed at this open.
    const QStringList& removedDocuments() const { return m_removedDocuments; }
    const QStringList& removedWaitingFolders() const { return m_removedWaiting; }
    // What this open removed, in a sentence for the user; empty when nothing.
    QString removedText() const;

    // Registers `card`: an empty Numero takes nextNumber(), an empty DataReg today's date; the rules are checked, each
    // of `waitingDocuments` (files outside the attachments folder that the card names by their file name, in Copia,
    // File01 to File03 or the note) is copied into the attachments folder under a name no file there has, and `card`
    // gets its final number and names. Returns its place. Throws RegisterRefusal with nothing written; the waiting
    // files are never touched, so a refused or failed save can be tried again. A card made from a message gives its
    // key (MessageKeys): the journal records it, and a message already registered is refused, naming its card.
    int registerCard(RegisterCard& card, const QStringList& waitingDocuments = {}, const QString& messageKey = {});
    // The place of the card that registered the message with `key`; nullopt when none did.
    std::optional<int> placeOfMessage(const QString& key) const;
    struct Registered
    {
        int place = 0;
        QString number;
    };
    // Stores a correction of the card at `place`. A card equal to the stored one writes nothing. Throws
    // RegisterRefusal.
    void correctCard(int place, const RegisterCard& card);
    // Annuls the card at `place` with `reason` (required). Throws RegisterRefusal.
    void annulCard(int place, const QString& reason);
    // Records in the journal that the year's numbering changed (the start number, the year suffix).
    void recordNumbering(const RegisterNumbering& before, const RegisterNumbering& after);

    // Several registrations as one action (the batch tool's append): nothing is final before commitBatch(), and a book
    // destroyed before it leaves the register as it was.
    void beginBatch();
    void commitBatch();

    // The year's numbering as the settings hold it.
    RegisterNumbering numbering() const;

private:
    void checkJournal();
    void clearUnfinishedDocuments();
    // Throws RegisterRefusal when nothing may be written: the journal no longer reaches its seal, or the clock is set
    // before the journal's last entry.
    void refuseIfUnsafe() const;
    qlonglong nextValue() const;
    QString formatted(qlonglong number) const;
    // The whole number a typed protocol number stands for, or -1 when it is not a plain number of this register.
    qlonglong plainNumber(const QString& text) const;
    qint64 countJournalLines() const;
    // Throws RegisterRefusal, naming the card, for a message this register or last year's has registered.
    void refuseRegisteredMessage(const QString& key) const;
    // Checks the rules of a new card and completes its number and date. Throws RegisterRefusal.
    void checkNew(RegisterCard& card);
    // Copies the waiting documents in and renames them on `card`; returns the files created.
    QStringList keepDocuments(RegisterCard& card, const QStringList& waiting);
    void writeDocumentsNote(const QStringList& files);
    void removeDocumentsNote();
    void seal();

    QString m_programFolder;
    QString m_year;
    QString m_path;
    JournalAuthor m_author;
    std::unique_ptr<RawRecordFile> m_file;
    std::unique_ptr<RegisterJournalWriter> m_journal;
    std::unique_ptr<RawRecordFile::Batch> m_batch;
    QStringList m_batchDocuments; // copied in by the open batch
    QSet<qlonglong> m_taken;
    qlonglong m_highest = 0;
    QString m_lastDate; // the last card's registration date, dd/MM/yyyy, or empty
    QString m_lastNumber;
    QStringList m_removedDocuments;
    QStringList m_removedWaiting;
    // The messages the journal records as registered, by key: read from the journal at the first question.
    mutable std::optional<QHash<QString, Registered>> m_messages;
    QString m_journalProblem;
    bool m_created = false;
    qint64 m_sealedLines = 0; // the writer's lines already in the seal
};
