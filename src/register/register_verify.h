#pragma once

#include "common/record_file.h"
#include "register/register_journal.h"

#include <QList>
#include <QStringList>

// What `verify` finds: the chain, and every card of the year file against its last state in the journal.
struct RegisterCheck
{
    int entries = 0;
    int cards = 0;
    QList<JournalProblem> brokenEntries;
    struct Card
    {
        int place = 0;
        QString number;
        QString text; // what is wrong, in Italian
    };
    QList<Card> changedCards;

    bool passed() const { return brokenEntries.isEmpty() && changedCards.isEmpty(); }
    // One line per finding, for the batch tool and the window.
    QStringList findings() const;
};

namespace RegisterVerify {
// Under the year file's lock. A year without a journal has nothing to check: it passes with no entries.
RegisterCheck check(const RawRecordFile& yearFile);
} // namespace RegisterVerify
