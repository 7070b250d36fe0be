#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The seal of a year's journal (<year>.sigillo beside <year>.storico): how many lines and bytes the journal had at
// its last committed save, and the hash of that last line. The journal only grows, so a journal deleted, emptied or
// cut back no longer reaches its seal: verify reports it and no save starts a fresh journal over it. A register whose
// journal began before seals existed gets its seal at its next save.
struct JournalSeal
{
    qint64 lines = 0;
    qint64 bytes = 0;
    QByteArray hash; // 64 hex digits
};

namespace JournalSeals {

// <folder>/<year>.sigillo for <folder>/<year>.prt.
QString pathFor(const QString& yearFilePath);

// The seal of the year file's journal; nullopt when there is none. Throws ArchiveAccessError when it cannot be read
// or is not a seal (a damaged seal is a finding, not a fresh start).
std::optional<JournalSeal> read(const QString& yearFilePath);

// Replaces the seal whole (a temporary file, then rename). Throws ArchiveAccessError.
void write(const QString& yearFilePath, const JournalSeal& seal);

// The mark the year file carries after its last whole record once its journal is sealed: a register whose journal and
// seal were both removed still says it had them. Records never include it; an append writes over it and the save
// puts it back.
QByteArray yearFileMark();
// What a year file with the mark and no seal says, naming the seal's and the journal's files.
QString missingSeal(const QString& yearFilePath);

// What is wrong with the journal against `seal`, in Italian, naming the journal's file; empty when the journal still
// holds the sealed lines (at least `bytes` long, and the line ending there carries `hash`).
QString problem(const QString& yearFilePath, const JournalSeal& seal);

} // namespace JournalSeals
