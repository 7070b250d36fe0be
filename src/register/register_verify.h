#pragma once

#include "common/record_file.h"
#include "register/register_journal.h"

#include <QList>
#include <QStringList>

// What `verify` finds: the journal against its seal, the chain, every card of the year file against its last state
// in the journal, every kept document against its fingerprint, and (when asked) a hash printed on an earlier daily
// register. Warnings (files no card names, what an interrupted save left behind) do not fail the check.
struct RegisterCheck
{
    int entries = 0;
    int cards = 0;
    int documents = 0; // documents compared with their fingerprint
    // The journal no longer reaches its seal (removed, emptied, cut back, rewritten), or the seal cannot be read.
    QString sealProblem;
    QList<JournalProblem> brokenEntries;
    struct Card
    {
        int place = 0;
        QString number;
        QString text; // what is wrong, in Italian
    };
    QList<Card> changedCards;
    struct Document
    {
        int place = 0;
        QString number;
        int field = 0; // RegisterCard::Copia or File01 to File03
        QString name;  // as the journal names it
        QString text;  // what is wrong, in Italian
    };
    QList<Document> changedDocuments;
    QByteArray anchor;  // the hash asked for, or empty
    int anchorLine = 0; // the journal line that carries it, 0 when none does
    QString anchorProblem;
    QStringList warnings;

    bool passed() const
    {
        return sealProblem.isEmpty() && brokenEntries.isEmpty() && changedCards.isEmpty() &&
               changedDocuments.isEmpty() && anchorProblem.isEmpty();
    }
    // One line per failure, for the batch tool and the window; warnings are apart.
    QStringList findings() const;
};

namespace RegisterVerify {

// Under the year file's lock. A year without a journal or a seal has nothing to compare; its folder is still looked
// over for files no card names. `anchor` (64 lowercase hex digits, see anchorHash()) must be the hash of a line the
// chain passes through. Other years' registers and the address archive are read, each under its own lock, only to
// know which documents some card names.
// A window opening a year checks only the journal, its seal and the cards: hashing every kept document would keep
// the user waiting on a large folder, and verify does it.
enum class Scope
{
    Everything,
    JournalAndCards
};
RegisterCheck check(const RawRecordFile& yearFile, const QByteArray& anchor = {}, Scope scope = Scope::Everything);

// A hash as a daily register prints it: 64 hex digits, in either case, blanks anywhere ignored. Lowercase, or empty
// when the text is not one.
QByteArray anchorHash(const QString& text);

// "Copia digitale documento", "1° file allegato" ...: how the register window names a document field.
QString documentLabel(int field);

} // namespace RegisterVerify
