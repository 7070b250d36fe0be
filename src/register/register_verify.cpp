#include "register/register_verify.h"

#include "addresses/address_card.h"
#include "addresses/attachments.h"
#include "common/errors.h"
#include "register/journal_seal.h"
#include "register/register_card.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <map>

namespace {

using F = RegisterCard::Field;

constexpr int kDocumentFields[] = {F::Copia, F::File01, F::File02, F::File03};
constexpr int kAddressDocumentFields[] = {AddressCard::File01, AddressCard::File02, AddressCard::File03};

bool isDocumentField(int field)
{
    return std::find(std::begin(kDocumentFields), std::end(kDocumentFields), field) != std::end(kDocumentFields);
}

QString fieldName(int field)
{
    return QLatin1String(RegisterCard::fields()[field].name);
}

QString cardLabel(int place, const QString& number)
{
    return number.trimmed().isEmpty() ? QStringLiteral("scheda %1").arg(place)
                                      : QStringLiteral("scheda %1 (protocollo %2)").arg(place).arg(number.trimmed());
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// A document's fingerprint as the journal last recorded it.
struct Fingerprint
{
    QString name;
    QString sha256;
};

// The last fingerprint of each document field of each card, by place then field; and the documents a correction
// fingerprinted again that had changed before it, though the correction left their field alone.
struct DocumentHistory
{
    std::map<int, std::map<int, Fingerprint>> last;
    QList<RegisterCheck::Document> changedBefore;
};

// Follows the journal entries in order, as replay() visits them.
class DocumentTracker
{
public:
    void visit(const JournalEntry& e)
    {
        switch (e.kind) {
        case JournalEntry::Kind::Correction:
            // A document field the correction changed holds no fingerprint until the entry that follows gives one.
            for (const JournalEntry::Change& c : e.changes)
                if (isDocumentField(c.field))
                    m_history.last[e.card].erase(c.field);
            break;
        case JournalEntry::Kind::Documents:
            addDocuments(e);
            break;
        default:
            break;
        }
        m_previous = e;
    }

    DocumentHistory take() { return std::move(m_history); }

private:
    void addDocuments(const JournalEntry& e)
    {
        const bool afterCorrection =
            m_previous && m_previous->kind == JournalEntry::Kind::Correction && m_previous->card == e.card;
        std::map<int, Fingerprint>& fields = m_history.last[e.card];
        for (const JournalEntry::Document& d : e.documents) {
            if (!isDocumentField(d.field))
                continue;
            // A correction of another field takes every document's fingerprint again: one that differs from the
            // last for the same file was changed outside the program before it.
            const auto old = fields.find(d.field);
            if (afterCorrection && old != fields.end() && !old->second.sha256.isEmpty() && old->second.name == d.name &&
                old->second.sha256 != d.sha256) {
                const QString when = e.time.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
                m_history.changedBefore.append(
                    {e.card, e.number, d.field, d.name,
                     d.sha256.isEmpty()
                         ? QStringLiteral("mancava già alla correzione del %1: era stato tolto fuori dal programma")
                               .arg(when)
                         : QStringLiteral("prima della correzione del %1 era stato cambiato fuori dal programma")
                               .arg(when)});
            }
            fields[d.field] = {d.name, d.sha256};
        }
    }

    DocumentHistory m_history;
    std::optional<JournalEntry> m_previous;
};

// The SHA-256 of a file in hex; empty with `missing` set when there is no such file, empty alone when it cannot be
// read.
QString fingerprintOf(const QString& path, bool* missing)
{
    QFile file(path);
    *missing = false;
    if (!file.open(QIODevice::ReadOnly)) {
        *missing = !QFileInfo::exists(path);
        return {};
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

void checkDocuments(const QString& programFolder, const JournalReplay& replay, DocumentHistory history,
                    RegisterCheck& result)
{
    const QDir folder(Attachments::folderPath(programFolder));
    const bool folderThere = QFileInfo(folder.path()).isDir();
    for (const auto& [place, fields] : history.last) {
        const QString number = replay.cards.contains(place) ? replay.cards.value(place).value(F::Numero) : QString();
        for (const auto& [field, print] : fields) {
            const QString name = Attachments::documentName(print.name);
            // No fingerprint: the file was not there when the card was saved, so the journal promises nothing.
            if (print.sha256.isEmpty() || name.isEmpty())
                continue;
            ++result.documents;
            bool missing = false;
            const QString found = fingerprintOf(folder.filePath(name), &missing);
            QString text;
            if (!folderThere)
                text = QStringLiteral("non c'è più: manca l'intera cartella %1").arg(shown(folder.path()));
            else if (missing)
                text = QStringLiteral("non c'è più nella cartella %1").arg(Attachments::kFolderName);
            else if (found.isEmpty())
                text = QStringLiteral("non si può leggere nella cartella %1").arg(Attachments::kFolderName);
            else if (found != print.sha256)
                text = QStringLiteral("è stato cambiato: la sua impronta SHA-256 non è quella registrata nello "
                                      "storico");
            if (!text.isEmpty())
                result.changedDocuments.append({place, number, field, name, text});
        }
    }
    for (RegisterCheck::Document d : std::as_const(history.changedBefore)) {
        if (replay.cards.contains(d.place))
            d.number = replay.cards.value(d.place).value(F::Numero);
        d.name = Attachments::documentName(d.name);
        result.changedDocuments.append(d);
    }
    std::stable_sort(result.changedDocuments.begin(), result.changedDocuments.end(),
                     [](const RegisterCheck::Document& a, const RegisterCheck::Document& b) {
                         return a.place != b.place ? a.place < b.place : a.field < b.field;
                     });
}

// The journal against its seal. A journal with no seal began before seals did, or lost its seal: it gets one at its
// next save, and meanwhile nothing says how long it was.
void checkSeal(const RawRecordFile& yearFile, int entries, RegisterCheck& result)
{
    const QString& yearFilePath = yearFile.path();
    std::optional<JournalSeal> seal;
    try {
        seal = JournalSeals::read(yearFilePath);
    } catch (const ArchiveAccessError& e) {
        result.sealProblem = e.message();
        return;
    }
    if (seal)
        result.sealProblem = JournalSeals::problem(yearFilePath, *seal);
    else if (yearFile.trailer() == JournalSeals::yearFileMark())
        result.sealProblem = JournalSeals::missingSeal(yearFilePath);
    else if (entries > 0)
        result.warnings << QStringLiteral("Lo storico %1 non ha ancora un sigillo (%2): nulla dice quante righe avesse "
                                          "all'ultimo salvataggio. Il sigillo è scritto al prossimo salvataggio.")
                               .arg(shown(RegisterJournal::pathFor(yearFilePath)),
                                    shown(JournalSeals::pathFor(yearFilePath)));
}

void checkAnchor(const JournalReplay& replay, int anchorLine, RegisterCheck& result)
{
    const QString hash = QString::fromLatin1(result.anchor);
    if (anchorLine == 0) {
        result.anchorProblem = QStringLiteral("L'hash %1 non compare nello storico: se è stato copiato bene da un "
                                              "registro giornaliero di questo registro, lo storico è stato riscritto "
                                              "dopo quella stampa.")
                                   .arg(hash);
        return;
    }
    result.anchorLine = anchorLine;
    const bool brokenBefore = std::any_of(replay.problems.begin(), replay.problems.end(),
                                          [&](const JournalProblem& p) { return p.line <= anchorLine; });
    if (brokenBefore)
        result.anchorProblem = QStringLiteral("L'hash %1 compare alla riga %2 dello storico, ma la catena degli hash "
                                              "che vi conduce è interrotta.")
                                   .arg(hash)
                                   .arg(anchorLine);
}

// Whether `name` stands in `text` as a whole name, as the note lists further documents ("Altri allegati: a, b").
bool namedIn(const QString& text, const QString& name)
{
    const auto apart = [](QChar c) { return c.isSpace() || QStringLiteral(",;:()").contains(c); };
    for (qsizetype at = text.indexOf(name); at >= 0; at = text.indexOf(name, at + 1)) {
        const qsizetype end = at + name.size();
        if ((at == 0 || apart(text[at - 1])) && (end == text.size() || apart(text[end])))
            return true;
    }
    return false;
}

// The documents some card names, in every register of the folder and in the address archive.
struct NamedDocuments
{
    QSet<QString> names;
    QStringList notes;     // register cards' notes, which may name further documents
    QStringList unread;    // what could not be read, in Italian
    QStringList leftNotes; // documents notes of interrupted saves
};

void addRegisterCard(const char* data, NamedDocuments& named)
{
    for (const int f : kDocumentFields)
        if (const QString name = Attachments::documentName(RegisterCard::readField(data, f)); !name.isEmpty())
            named.names.insert(name);
    if (const QString note = RegisterCard::readField(data, F::Note); !note.trimmed().isEmpty())
        named.notes << note;
}

QString documentsNotePath(const QString& yearFilePath)
{
    const QFileInfo info(yearFilePath);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".allegati-in-corso"));
}

// Reads the other registers and the address archive, each under its lock, after the folder was listed, so that a
// save finishing meanwhile names its documents by the time its cards are read.
// Every whole record of the file at `path`, read without its lock: the other archives only tell which documents some
// card names, for warnings, and waiting on their locks while this year's is held could wait on a process that waits
// for this one. Throws ArchiveAccessError.
void scanUnlocked(const QString& path, int recordSize, const std::function<void(const char*)>& visit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ArchiveAccessError(Errors::kArchiveAccess);
    const qint64 block = qint64(recordSize) * 256;
    for (;;) {
        const QByteArray bytes = file.read(block);
        if (file.error() != QFileDevice::NoError)
            throw ArchiveAccessError(Errors::kArchiveAccess);
        for (qsizetype at = 0; at + recordSize <= bytes.size(); at += recordSize)
            visit(bytes.constData() + at);
        if (bytes.size() < block)
            return;
    }
}

void addOtherArchives(const QString& programFolder, const QString& ownYearFile, NamedDocuments& named)
{
    static const QRegularExpression kYearFile(QStringLiteral("^[0-9]{4}\\.prt$"));
    const QDir folder(programFolder);
    // The year being checked is open already.
    const QString own = QFileInfo(ownYearFile).canonicalFilePath();
    for (const QFileInfo& info : folder.entryInfoList({QStringLiteral("*.prt")}, QDir::Files, QDir::Name)) {
        if (!kYearFile.match(info.fileName()).hasMatch() || info.canonicalFilePath() == own)
            continue;
        try {
            scanUnlocked(info.filePath(), RegisterCard::recordSize(),
                         [&](const char* data) { addRegisterCard(data, named); });
            if (QFileInfo::exists(documentsNotePath(info.filePath())))
                named.leftNotes << documentsNotePath(info.filePath());
        } catch (const ArchiveAccessError& e) {
            named.unread << QStringLiteral("il registro %1 (%2)").arg(shown(info.filePath()), e.message());
        }
    }
    const QString addresses = folder.filePath(AddressCardFile::kFileName);
    if (!QFileInfo::exists(addresses))
        return;
    try {
        scanUnlocked(addresses, AddressCard::recordSize(), [&](const char* data) {
            const AddressCard card = AddressCard::fromBytes(data);
            for (const int f : kAddressDocumentFields)
                if (const QString name = Attachments::documentName(card.value(f)); !name.isEmpty())
                    named.names.insert(name);
        });
    } catch (const ArchiveAccessError& e) {
        named.unread << QStringLiteral("l'archivio degli indirizzi %1 (%2)").arg(shown(addresses), e.message());
    }
}

// Files no card names, waiting folders of interrupted mail registrations and documents notes of interrupted saves.
void addWarnings(const QString& programFolder, const RawRecordFile& yearFile, const QStringList& kept,
                 NamedDocuments named, RegisterCheck& result)
{
    const QDir attachments(Attachments::folderPath(programFolder));
    if (QFileInfo::exists(documentsNotePath(yearFile.path())))
        named.leftNotes.prepend(documentsNotePath(yearFile.path()));
    for (const QString& note : std::as_const(named.leftNotes))
        result.warnings << QStringLiteral("Un salvataggio interrotto ha lasciato la nota %1: la prossima apertura del "
                                          "registro toglierà i documenti che nomina e che nessuna scheda porta.")
                               .arg(shown(note));

    if (!named.unread.isEmpty()) {
        result.warnings << QStringLiteral("I file senza scheda nella cartella %1 non sono elencati: non è stato "
                                          "possibile leggere %2.")
                               .arg(Attachments::kFolderName, named.unread.join(QStringLiteral("; ")));
    } else {
        for (const QString& name : kept) {
            if (named.names.contains(name) || std::any_of(named.notes.cbegin(), named.notes.cend(),
                                                          [&](const QString& note) { return namedIn(note, name); }))
                continue;
            // Gone meanwhile: a save that was given up took it back.
            if (!QFileInfo::exists(attachments.filePath(name)))
                continue;
            result.warnings << QStringLiteral("Il file \"%1\" della cartella %2 non è nominato da nessuna scheda del "
                                              "protocollo o dell'archivio degli indirizzi.")
                                   .arg(name, Attachments::kFolderName);
        }
    }

    const QDir folder(programFolder);
    const QFileInfoList waiting = folder.entryInfoList({QStringLiteral(".plicario-attesa-*")},
                                                       QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& info : waiting) {
        const qsizetype files = QDir(info.filePath()).entryList(QDir::Files | QDir::Hidden | QDir::System).size();
        result.warnings << QStringLiteral("È rimasta la cartella di attesa %1 (%2 file) di una protocollazione "
                                          "interrotta: se nessuna postazione sta protocollando un messaggio, si può "
                                          "eliminare.")
                               .arg(shown(info.filePath()))
                               .arg(files);
    }
}

void checkCards(const RawRecordFile& yearFile, const JournalReplay& r, NamedDocuments& named, RegisterCheck& result)
{
    yearFile.scan([&](int place, const char* data) {
        ++result.cards;
        addRegisterCard(data, named);
        if (r.entries == 0)
            return;
        const RegisterCard card = RegisterCard::fromBytes(data);
        const auto known = r.cards.constFind(place);
        if (known == r.cards.constEnd()) {
            result.changedCards.append({place, card.value(F::Numero),
                                        QStringLiteral("non risulta nello storico: è stata aggiunta fuori dal "
                                                       "programma")});
            return;
        }
        QStringList differ;
        for (int f = 0; f < RegisterCard::fieldCount(); ++f)
            if (card.value(f) != known->at(f))
                differ << fieldName(f);
        if (!differ.isEmpty())
            result.changedCards.append(
                {place, card.value(F::Numero),
                 QStringLiteral("è stata cambiata fuori dal programma (%1)").arg(differ.join(QStringLiteral(", ")))});
        else if (r.changedBefore.contains(place))
            result.changedCards.append({place, card.value(F::Numero), r.changedBefore.value(place)});
    });
    QList<int> missing;
    for (auto it = r.cards.constBegin(); it != r.cards.constEnd(); ++it)
        if (it.key() > result.cards)
            missing << it.key();
    std::sort(missing.begin(), missing.end());
    for (const int place : missing)
        result.changedCards.append(
            {place, r.cards.value(place).value(F::Numero), QStringLiteral("è nello storico ma manca nel registro")});
}

} // namespace

QStringList RegisterCheck::findings() const
{
    QStringList lines;
    if (!sealProblem.isEmpty())
        lines << sealProblem;
    for (const JournalProblem& p : brokenEntries)
        lines << QStringLiteral("Storico, riga %1: %2.").arg(p.line).arg(p.text);
    if (!anchorProblem.isEmpty())
        lines << anchorProblem;
    for (const Card& c : changedCards)
        lines << QStringLiteral("Registro, %1: %2.").arg(cardLabel(c.place, c.number), c.text);
    for (const Document& d : changedDocuments)
        lines << QStringLiteral("Documenti, %1: %2, il file \"%3\" %4.")
                     .arg(cardLabel(d.place, d.number), RegisterVerify::documentLabel(d.field), d.name, d.text);
    return lines;
}

namespace RegisterVerify {

RegisterCheck check(const RawRecordFile& yearFile, const QByteArray& anchor, Scope scope)
{
    RegisterCheck result;
    result.anchor = anchor;
    const QString programFolder = QFileInfo(yearFile.path()).absolutePath();
    // Listed before any card is read: see addOtherArchives().
    const QStringList kept =
        QDir(Attachments::folderPath(programFolder)).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);

    DocumentTracker documents;
    int anchorLine = 0;
    const JournalReplay r = RegisterJournal::replay(RegisterJournal::read(yearFile.path()), [&](const JournalEntry& e) {
        documents.visit(e);
        if (!anchor.isEmpty() && anchorLine == 0 && e.hash == anchor)
            anchorLine = e.line;
    });
    result.entries = r.entries;
    checkSeal(yearFile, r.entries, result);
    result.brokenEntries = r.problems;
    if (!anchor.isEmpty())
        checkAnchor(r, anchorLine, result);

    NamedDocuments named;
    checkCards(yearFile, r, named, result);
    if (scope == Scope::JournalAndCards)
        return result;
    checkDocuments(programFolder, r, documents.take(), result);
    addOtherArchives(programFolder, yearFile.path(), named);
    addWarnings(programFolder, yearFile, kept, std::move(named), result);
    return result;
}

QByteArray anchorHash(const QString& text)
{
    QByteArray hash;
    for (const QChar c : text) {
        if (c.isSpace())
            continue;
        const char l = c.toLower().toLatin1();
        if (!((l >= '0' && l <= '9') || (l >= 'a' && l <= 'f')) || c.unicode() > 127)
            return {};
        hash += l;
    }
    return hash.size() == 64 ? hash : QByteArray();
}

QString documentLabel(int field)
{
    if (field == F::Copia)
        return QStringLiteral("Copia digitale documento");
    if (field >= F::File01 && field <= F::File03)
        return QStringLiteral("%1° file allegato").arg(field - F::File01 + 1);
    return fieldName(field);
}

} // namespace RegisterVerify
