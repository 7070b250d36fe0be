#pragma once

#include "common/record_file.h"
#include "register/register_card.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

// The journal of one year's register (<year>.storico beside <year>.prt): UTF-8 text, one JSON object a line, only ever
// appended to, under the year file's lock and in the same action as the record it describes, so a rollback takes
// both back. Each line ends in the SHA-256 of the line before's hash followed by its own text, so a line altered,
// removed or moved breaks the chain where it happened.

// Who writes to the journal, from where, and when.
struct JournalAuthor
{
    static const QString kWindow;   // "finestra del protocollo"
    static const QString kBatchTool; // "plicario-cli"

    QString user;   // the workstation's user
    QString source; // kWindow or kBatchTool
    QDateTime at;   // invalid: the clock's time at each entry

    // The user logged on to this workstation, as the system names them.
    static QString workstationUser();
};

struct JournalEntry
{
    enum class Kind
    {
        Found,        // "esistente": a card the year file held when its journal began
        Registration, // "registrazione": the whole card as registered
        Correction,   // "correzione": each changed field, old and new
        Annulment,    // "annullamento": the reason
        Documents,    // "allegati": each attached file's name and fingerprint
        Numbering     // "numerazione": the year's numbering changed; no card (0), the change in `reason`
    };
    struct Change
    {
        int field = 0;
        QString before;
        QString after;
    };
    struct Document
    {
        int field = 0;      // RegisterCard::Copia or File01 to File03
        QString name;       // as the card stores it
        QString sha256;     // hex; empty when the file was not in the attachments folder
    };

    Kind kind = Kind::Registration;
    int line = 0;           // the line in the journal, from 1
    QDateTime time;         // with the offset it was written with
    QString user;
    QString operatorName;   // the card's operator
    QString source;
    int card = 0;           // the card's place in the year file, from 1
    QString number;         // its register number
    QStringList values;     // Found and Registration: every field of the card
    QList<Change> changes;  // Correction
    QString reason;         // Annulment
    QString message;        // Registration of a message: its key (see MessageKeys)
    QList<Document> documents; // Documents
    QByteArray hash;        // hex

    static QString kindName(Kind kind);
};

// A line of the journal that cannot be read, or that breaks the chain.
struct JournalProblem
{
    int line = 0;
    QString text;
};

// The journal read from its first line to its last.
struct JournalReplay
{
    int entries = 0;
    // The last state of every card the journal knows, by its place in the year file.
    QHash<int, QStringList> cards;
    QHash<int, JournalEntry> annulments; // by place
    QList<JournalProblem> problems;
    // Corrections whose old values were not the card's state in the journal: it was changed outside the program
    // before it was corrected. Text per place.
    QHash<int, QString> changedBefore;
    QByteArray lastHash;
};

namespace RegisterJournal {

// <folder>/<year>.storico for <folder>/<year>.prt.
QString pathFor(const QString& yearFilePath);

// The journal of the year file at `yearFilePath`, read whole under that file's lock; empty when there is none.
QByteArray read(const QString& yearFilePath);

// Reads every line in order; `visit`, when given, sees each entry that could be read.
JournalReplay replay(const QByteArray& journal, const std::function<void(const JournalEntry&)>& visit = {});

// Each entry of `day` (as its time was written, in its own offset), in journal order, without the chain check; returns
// the hash of the last entry dated up to that day, or empty. Other days' lines are only glanced at.
QByteArray entriesOfDay(const QByteArray& journal, QDate day, const std::function<void(const JournalEntry&)>& visit);

// Only the annulments, for a window that marks annulled cards: no chain check, quick on a large journal.
QHash<int, JournalEntry> annulments(const QByteArray& journal);
// The same for the journal of the year file at `yearFilePath`, read only from where this process last read it, so
// a window that asks at each card reads each entry once. Throws ArchiveAccessError.
QHash<int, JournalEntry> annulmentsOf(const QString& yearFilePath);

// "annullata il 11/12/2026 alle 10:15 da mario: motivo".
QString annulmentText(const JournalEntry& annulment);

} // namespace RegisterJournal

// Writes one year's register and its journal together, while the year file is open and locked. A register written
// before there were journals gets, on its first write, one "esistente" entry for each card it holds.
class RegisterJournalWriter
{
public:
    RegisterJournalWriter(RawRecordFile& yearFile, JournalAuthor author);

    // A new card: appended with its registration (and its documents' fingerprints). Returns its place.
    int registerCard(const QByteArray& record);
    // `messageKey`, when given, is the key of the message the card registers: recorded with it.
    // The same inside a batch of appends, which commits or rolls back the whole.
    int registerCard(RawRecordFile::Batch& batch, const QByteArray& record, const QString& messageKey = {});
    // A corrected card: written with its changed fields (and its documents' fingerprints when they changed). A
    // record equal to the stored one writes nothing.
    void correctCard(int place, const QByteArray& record);
    // An annulment: the journal alone changes. Throws RegisterRefusal for a card already annulled.
    void annulCard(int place, const QString& reason);
    // A change of the year's numbering: the journal alone changes.
    void recordNumbering(const QString& change);

    // The annulment of the card at `place`, when it has one.
    std::optional<JournalEntry> annulmentOf(int place) const;

    // The time of the journal's last entry when the writer opened it; invalid for a new journal.
    const QDateTime& lastTime() const { return m_lastTime; }
    // The journal as it will stand once what this writer handed out is committed: its size, the lines added, and the
    // hash of its last line.
    qint64 journalBytes() const { return m_journalBytes; }
    qint64 linesWritten() const { return m_linesWritten; }
    const QByteArray& lastHash() const { return m_lastHash; }

private:
    QByteArray entryLines(int place, const QByteArray& before, const QByteArray& after, JournalEntry::Kind kind,
                          const QString& reason = {}, const QString& messageKey = {});
    QByteArray chained(const QByteArray& body);
    QByteArray foundEntries();

    RawRecordFile& m_file;
    JournalAuthor m_author;
    QString m_programFolder;
    QByteArray m_lastHash;
    int m_foundCount = 0; // cards to record as found at the first write; 0 once done or when the journal has begun
    QDateTime m_lastTime;
    qint64 m_journalBytes = 0;
    qint64 m_linesWritten = 0;
};

// A register action refused for what the register holds (an annulled card), with its Italian text.
struct RegisterRefusal
{
    QString message;
    int field = -1; // the RegisterCard field refused, or -1
};
