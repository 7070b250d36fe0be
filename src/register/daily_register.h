#pragma once

#include "common/record_file.h"
#include "register/register_journal.h"

#include <QDate>
#include <optional>

// The register of one day, as the journal records it: every document registered that day (the day the journal
// wrote it, whatever registration date the card carries) in number order, with its documents' fingerprints and its
// annulment when it was annulled at any time, and the day's corrections and annulments. Closed by the hash of the
// day's own last journal entry, so a copy kept on paper or as a PDF can later be checked against the journal. The
// whole journal's chain is checked first: what breaks it is printed on the page.
struct DailyRegister
{
    struct Registered
    {
        int place = 0;
        QTime time;         // when the journal recorded it
        QStringList values; // the card as registered
        QList<JournalEntry::Document> documents;
        std::optional<JournalEntry> annulment; // its annulment, on whatever day
    };

    QDate day;
    QList<Registered> registered;
    // Corrections (and later document sets) and annulments made that day, in journal order.
    QList<JournalEntry> corrections;
    QList<JournalEntry> annulments;
    // The day's other entries on the register as a whole (a change of its numbering), in journal order.
    QList<JournalEntry> others;
    // Every line of the journal, on any day, that cannot be read or breaks the chain; and what is wrong with the
    // journal against its seal (cut back, emptied), or empty.
    QList<JournalProblem> problems;
    QString sealProblem;
    // The hash of the day's last entry in the journal and its line; empty and 0 when the day has none.
    QByteArray closingHash;
    int closingLine = 0;

    // The day's register from the journal of `yearFile`, which the caller holds open (and so locked) for the whole
    // read: no save can be half way through it. Throws ArchiveAccessError.
    static DailyRegister read(const RawRecordFile& yearFile, QDate day);
    // The same from the journal's bytes, without the seal.
    static DailyRegister collect(const QByteArray& journal, QDate day);

    bool hasEntries() const { return closingLine > 0; }
    // Whether the journal could not be trusted when it was read.
    bool isBroken() const { return !problems.isEmpty() || !sealProblem.isEmpty(); }
    // What isBroken() found, one line each, for a message.
    QStringList brokenLines() const;

    // The document's text, line by line: a heading line per document, then its details indented. `year` names the
    // register in the command that checks the closing hash.
    QStringList lines(const QString& year) const;
};
