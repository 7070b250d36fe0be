#include "register/register_book.h"

#include "addresses/attachments.h"
#include "common/errors.h"
#include "common/text.h"
#include "register/journal_seal.h"
#include "register/mail_message.h"
#include "register/mail_registration.h"
#include "register/register_card_checks.h"
#include "register/register_interval.h"
#include "register/register_numbering.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <unistd.h>

namespace {

using F = RegisterCard::Field;

constexpr F kDocumentFields[] = {F::Copia, F::File01, F::File02, F::File03};

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

// The registration date as the date picker writes it: two digits for day and month, four for the year.
std::optional<QDate> registrationDate(const QString& text)
{
    static const QRegularExpression kShape(QStringLiteral("^[0-9]{2}/[0-9]{2}/[0-9]{4}$"));
    if (!kShape.match(text).hasMatch())
        return std::nullopt;
    return RegisterInterval::parseDate(text);
}

// The start number of the year's numbering as a whole number. Throws ArchiveAccessError, as a new card always did,
// when it is not one.
qlonglong startValue(const RegisterNumbering& numbering)
{
    static const QRegularExpression kInteger(QStringLiteral("^[+-]?[0-9]{1,9}$"));
    const QString start = Text::trimmed(numbering.start);
    if (!kInteger.match(start).hasMatch())
        throw ArchiveAccessError(Errors::kArchiveAccess);
    return std::max<qlonglong>(1, start.toLongLong());
}

QString documentsNotePath(const QString& yearFilePath)
{
    const QFileInfo info(yearFilePath);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".allegati-in-corso"));
}

// Copies `from` to `to`, which must not exist yet, and flushes it to disk. False, with nothing left at `to`, on any
// failure.
bool copyWhole(const QString& from, const QString& to)
{
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    bool ok = true;
    QByteArray block;
    while (ok && !in.atEnd()) {
        block = in.read(1 << 20);
        ok = !block.isEmpty() && out.write(block) == block.size();
    }
    ok = ok && in.error() == QFileDevice::NoError && out.flush() && ::fsync(out.handle()) == 0;
    out.close();
    if (!ok)
        out.remove();
    return ok;
}

} // namespace

RegisterBook::RegisterBook(const QString& programFolder, const QString& year, JournalAuthor author, NewFile newFile)
    : m_programFolder(programFolder), m_year(year), m_path(RegisterYear::filePath(programFolder, year)),
      m_author(std::move(author))
{
    if (!m_author.at.isValid())
        m_author.at = QDateTime::currentDateTime();
    m_created = newFile == NewFile::KeepOnlyWithACard && !QFileInfo::exists(m_path);
    m_file = std::make_unique<RawRecordFile>(m_path, RegisterCard::recordSize());
    // The seal is checked before the writer reads the journal: a journal that vanished must not look like a register
    // that never had one.
    checkJournal();
    m_journal = std::make_unique<RegisterJournalWriter>(*m_file, m_author);
    clearUnfinishedDocuments();
    m_removedWaiting = MailRegistration::removeAbandoned(m_programFolder);
    m_file->scan([&](int, const char* data) {
        const QString number = RegisterCard::readField(data, F::Numero);
        if (const qlonglong n = RegisterNumbers::value(number); n >= 0) {
            m_taken.insert(n);
            m_highest = std::max(m_highest, n);
        }
        const QString date = Text::trimmed(RegisterCard::readField(data, F::DataReg));
        if (registrationDate(date)) {
            m_lastDate = date;
            m_lastNumber = Text::trimmed(number);
        }
    });
}

RegisterBook::~RegisterBook()
{
    if (m_batch) {
        // A batch never committed: the records and journal lines go back, and so do the documents copied for them.
        m_batch.reset();
        for (const QString& name : std::as_const(m_batchDocuments))
            QFile::remove(QDir(Attachments::folderPath(m_programFolder)).filePath(name));
        removeDocumentsNote();
    }
    // Removed while still locked: another process waiting for it finds the path gone and opens it afresh. A destructor
    // must not throw: a file that cannot even be measured is left as it is.
    try {
        if (m_created && m_file->count() == 0 && m_journal && m_journal->journalBytes() == 0)
            QFile::remove(m_path);
    } catch (const ArchiveAccessError&) {
    }
}

void RegisterBook::checkJournal()
{
    const std::optional<JournalSeal> seal = JournalSeals::read(m_path);
    QString problem;
    if (seal)
        problem = JournalSeals::problem(m_path, *seal);
    else if (m_file->trailer() == JournalSeals::yearFileMark())
        problem = JournalSeals::missingSeal(m_path);
    if (problem.isEmpty())
        return;
    m_journalProblem =
        QStringLiteral("%1\n\nIl registro %2 non accetta registrazioni, correzioni o annullamenti finché lo storico "
                       "%3 non è ripristinato (ad esempio dalla copia di sicurezza). \"plicario-cli verify register "
                       "%2\" elenca ogni differenza.")
            .arg(problem, m_year, QDir::toNativeSeparators(QFileInfo(JournalSeals::pathFor(m_path)).dir().filePath(
                                                              m_year + QStringLiteral(".storico"))));
}

void RegisterBook::clearUnfinishedDocuments()
{
    // A save killed after it copied its documents and before it was committed left this note: whatever it names that
    // no card holds belongs to nobody.
    QFile note(documentsNotePath(m_path));
    if (!note.open(QIODevice::ReadOnly)) {
        if (note.exists())
            throw ArchiveAccessError(Errors::kArchiveAccess);
        return;
    }
    QStringList names;
    for (const QByteArray& line : note.readAll().split('\n'))
        if (const QString name = Attachments::documentName(QString::fromUtf8(line)); !name.isEmpty())
            names << name;
    note.close();
    QSet<QString> named;
    m_file->scan([&](int, const char* data) {
        for (const F f : kDocumentFields)
            named.insert(Attachments::documentName(RegisterCard::readField(data, f)));
    });
    const QDir folder(Attachments::folderPath(m_programFolder));
    for (const QString& name : std::as_const(names))
        if (!named.contains(name) && folder.exists(name)) {
            if (!QFile::remove(folder.filePath(name)))
                throw ArchiveAccessError(Errors::kArchiveAccess);
            m_removedDocuments << name;
        }
    removeDocumentsNote();
}

QString RegisterBook::removedText() const
{
    QStringList parts;
    if (!m_removedDocuments.isEmpty())
        parts << QStringLiteral("rimossi dalla cartella %1 i documenti di un salvataggio interrotto, che nessuna scheda "
                                "nomina: %2")
                     .arg(Attachments::kFolderName, m_removedDocuments.join(QStringLiteral(", ")));
    if (!m_removedWaiting.isEmpty())
        parts << QStringLiteral("rimosse le cartelle di attesa di messaggi non protocollati: %1")
                     .arg(m_removedWaiting.join(QStringLiteral(", ")));
    if (parts.isEmpty())
        return {};
    QString text = parts.join(QStringLiteral("; ")) + u'.';
    text[0] = text[0].toUpper();
    return text;
}

void RegisterBook::refuseIfUnsafe() const
{
    if (!m_journalProblem.isEmpty())
        throw RegisterRefusal{m_journalProblem};
    // The journal is in time order: a clock set back would date this action before what it follows.
    const QDate today = m_author.at.date();
    if (m_journal->lastTime().isValid() && today < m_journal->lastTime().date())
        throw RegisterRefusal{QStringLiteral("L'orologio di questa postazione segna il %1, una data precedente "
                                             "all'ultima voce dello storico del registro (%2): controllare data e ora "
                                             "del sistema prima di protocollare.")
                                  .arg(today.toString(kDateFormat), m_journal->lastTime().toString(kDateFormat))};
}

int RegisterBook::count() const
{
    return m_file->count();
}

RegisterCard RegisterBook::card(int place) const
{
    return RegisterCard::fromBytes(m_file->read(place).constData());
}

int RegisterBook::placeOf(const QString& number) const
{
    const qlonglong wanted = plainNumber(number);
    if (wanted < 1 || !m_taken.contains(wanted))
        return 0;
    int found = 0;
    m_file->scan([&](int place, const char* data) {
        if (!found && RegisterNumbers::value(RegisterCard::readField(data, F::Numero)) == wanted)
            found = place;
    });
    return found;
}

RegisterNumbering RegisterBook::numbering() const
{
    return RegisterSettings(m_programFolder).numberingFor(m_year, m_author.at.date().toString(QStringLiteral("yyyy")));
}

QString RegisterBook::formatted(qlonglong number) const
{
    return numbering().yearSuffix ? QStringLiteral("%1/%2").arg(number).arg(m_year) : QString::number(number);
}

qlonglong RegisterBook::nextValue() const
{
    return std::max(startValue(numbering()), m_highest + 1);
}

QString RegisterBook::nextNumber() const
{
    return formatted(nextValue());
}

qlonglong RegisterBook::plainNumber(const QString& text) const
{
    // A whole number from 1, at most nine digits, optionally followed by "/" and this register's year.
    static const QRegularExpression kNumber(QStringLiteral("^([1-9][0-9]{0,8})(?:/([0-9]{4}))?$"));
    const QRegularExpressionMatch m = kNumber.match(Text::trimmed(text));
    if (!m.hasMatch() || (m.hasCaptured(2) && m.captured(2) != m_year))
        return -1;
    return m.captured(1).toLongLong();
}

std::optional<JournalEntry> RegisterBook::annulmentOf(int place) const
{
    return m_journal->annulmentOf(place);
}

void RegisterBook::checkNew(RegisterCard& card)
{
    const QString typed = Text::trimmed(card.value(F::Numero));
    const qlonglong next = nextValue();
    if (typed.isEmpty()) {
        card.setValue(F::Numero, formatted(next));
    } else {
        const qlonglong n = plainNumber(typed);
        if (n < 1)
            throw RegisterRefusal{QStringLiteral("Il numero di protocollo \"%1\" non è valido: deve essere un numero "
                                                 "intero positivo, come %2.")
                                      .arg(typed, formatted(next)),
                                  F::Numero};
        if (m_taken.contains(n))
            throw RegisterRefusal{QStringLiteral("Attenzione: il numero di protocollo %1 è già assegnato a un altro "
                                                 "documento di questo registro.")
                                      .arg(typed),
                                  F::Numero};
        if (n != next)
            throw RegisterRefusal{QStringLiteral("Il numero di protocollo %1 non è il successivo: la numerazione del "
                                                 "registro %2 è progressiva e senza salti, e il prossimo numero è %3.")
                                      .arg(typed, m_year, formatted(next)),
                                  F::Numero};
        card.setValue(F::Numero, formatted(n));
    }

    const QDate today = m_author.at.date();
    QString dateText = Text::trimmed(card.value(F::DataReg));
    if (dateText.isEmpty()) {
        dateText = today.toString(kDateFormat);
        card.setValue(F::DataReg, dateText);
    }
    const std::optional<QDate> date = registrationDate(dateText);
    if (!date)
        throw RegisterRefusal{QStringLiteral("La data di registrazione \"%1\" non è una data esistente nella forma "
                                             "gg/mm/aaaa.")
                                  .arg(dateText),
                              F::DataReg};
    if (QString::number(date->year()) != m_year)
        throw RegisterRefusal{QStringLiteral("La data di registrazione %1 non è nell'anno del registro %2.")
                                  .arg(dateText, m_year),
                              F::DataReg};
    if (*date > today)
        throw RegisterRefusal{QStringLiteral("La data di registrazione %1 è successiva a oggi (%2).")
                                  .arg(dateText, today.toString(kDateFormat)),
                              F::DataReg};
    if (const std::optional<QDate> last = registrationDate(m_lastDate); last && *date < *last)
        throw RegisterRefusal{QStringLiteral("La data di registrazione %1 è precedente a quella dell'ultimo documento "
                                             "protocollato (N. %2 del %3).")
                                  .arg(dateText, m_lastNumber, m_lastDate),
                              F::DataReg};

    if (!RegisterCardChecks::mailTypes().contains(Text::trimmed(card.value(F::Tipologia))))
        throw RegisterRefusal{QStringLiteral("Indicare la tipologia del documento: \"In entrata\", \"In uscita\" o "
                                             "\"Interna\"."),
                              F::Tipologia};
    if (Text::trimmed(card.value(F::Oggetto)).isEmpty())
        throw RegisterRefusal{QStringLiteral("Indicare l'oggetto del documento."), F::Oggetto};
}

void RegisterBook::writeDocumentsNote(const QStringList& names)
{
    QSaveFile note(documentsNotePath(m_path));
    const QByteArray text = names.join(u'\n').toUtf8() + '\n';
    if (!note.open(QIODevice::WriteOnly) || note.write(text) != text.size() || !note.commit())
        throw ArchiveAccessError(Errors::kArchiveAccess);
}

void RegisterBook::removeDocumentsNote()
{
    QFile::remove(documentsNotePath(m_path));
}

QStringList RegisterBook::keepDocuments(RegisterCard& card, const QStringList& waiting)
{
    if (waiting.isEmpty())
        return {};
    const QDir folder(Attachments::folderPath(m_programFolder));
    if (!QDir().mkpath(folder.path()))
        throw RegisterRefusal{QStringLiteral("Impossibile creare la cartella degli allegati %1.")
                                  .arg(QDir::toNativeSeparators(folder.path()))};
    // Each name is chosen and written into the note before its file is made, so a kill at any point leaves nothing
    // the next open cannot find.
    QStringList chosen;
    for (const QString& from : waiting) {
        const QString name = QFileInfo(from).fileName();
        QString free = MailReader::freeName(folder.path(), name);
        while (chosen.contains(free) || m_batchDocuments.contains(free))
            free = MailReader::freeName(folder.path(), QStringLiteral("_") + free);
        chosen << free;
    }
    writeDocumentsNote(m_batchDocuments + chosen);
    QStringList made;
    for (qsizetype i = 0; i < waiting.size(); ++i) {
        if (!copyWhole(waiting[i], folder.filePath(chosen[i]))) {
            for (const QString& name : std::as_const(made))
                QFile::remove(folder.filePath(name));
            throw RegisterRefusal{QStringLiteral("Impossibile conservare \"%1\" nella cartella degli allegati %2: il "
                                                 "disco potrebbe essere pieno.")
                                      .arg(QFileInfo(waiting[i]).fileName(), QDir::toNativeSeparators(folder.path()))};
        }
        made << chosen[i];
        const QString name = QFileInfo(waiting[i]).fileName();
        if (chosen[i] == name)
            continue;
        for (const F f : kDocumentFields)
            if (card.value(f) == name)
                card.setValue(f, chosen[i]);
        card.setValue(F::Note, QString(card.value(F::Note)).replace(name, chosen[i]));
    }
    return made;
}

namespace {

// The messages a year's journal records as registered: key, and the card's place and number.
QHash<QString, RegisterBook::Registered> messagesOf(const QString& yearFilePath)
{
    QHash<QString, RegisterBook::Registered> found;
    RegisterJournal::replay(RegisterJournal::read(yearFilePath), [&](const JournalEntry& e) {
        if (e.kind == JournalEntry::Kind::Registration && !e.message.isEmpty() && !found.contains(e.message))
            found.insert(e.message, {e.card, e.number.trimmed()});
    });
    return found;
}

} // namespace

std::optional<int> RegisterBook::placeOfMessage(const QString& key) const
{
    if (!m_messages)
        m_messages = messagesOf(m_path);
    const auto it = m_messages->constFind(key);
    if (it == m_messages->constEnd())
        return std::nullopt;
    return it->place;
}

void RegisterBook::refuseRegisteredMessage(const QString& key) const
{
    if (const std::optional<int> place = placeOfMessage(key))
        throw RegisterRefusal{QStringLiteral("Il messaggio è già protocollato con il numero %1 del registro %2.")
                                  .arg(m_messages->value(key).number, m_year)};
    // Mail that came at the turn of the year may be offered again in the new year's register: the last year's journal
    // is read too, without its lock, since it only answers this question.
    const QString previous = QString::number(m_year.toInt() - 1);
    const auto earlier = messagesOf(RegisterYear::filePath(m_programFolder, previous)).value(key);
    if (earlier.place > 0)
        throw RegisterRefusal{QStringLiteral("Il messaggio è già protocollato con il numero %1 del registro %2.")
                                  .arg(earlier.number, previous)};
}

int RegisterBook::registerCard(RegisterCard& card, const QStringList& waitingDocuments, const QString& messageKey)
{
    refuseIfUnsafe();
    if (!messageKey.isEmpty())
        refuseRegisteredMessage(messageKey);
    RegisterCard checked = card;
    checkNew(checked);
    const bool own = !m_batch;
    if (own)
        m_batch = std::make_unique<RawRecordFile::Batch>(*m_file);
    QStringList made;
    int place = 0;
    try {
        made = keepDocuments(checked, waitingDocuments);
        m_batchDocuments += made;
        place = m_journal->registerCard(*m_batch, checked.toBytes(), messageKey);
    } catch (...) {
        for (const QString& name : std::as_const(made))
            QFile::remove(QDir(Attachments::folderPath(m_programFolder)).filePath(name));
        for (const QString& name : std::as_const(made))
            m_batchDocuments.removeAll(name);
        if (own) {
            m_batch.reset();
            removeDocumentsNote();
        }
        throw;
    }
    const qlonglong n = RegisterNumbers::value(checked.value(F::Numero));
    if (!messageKey.isEmpty() && m_messages)
        m_messages->insert(messageKey, {place, Text::trimmed(checked.value(F::Numero))});
    m_taken.insert(n);
    m_highest = std::max(m_highest, n);
    m_lastDate = Text::trimmed(checked.value(F::DataReg));
    m_lastNumber = Text::trimmed(checked.value(F::Numero));
    if (own)
        commitBatch();
    card = checked;
    return place;
}

void RegisterBook::beginBatch()
{
    refuseIfUnsafe();
    if (!m_batch)
        m_batch = std::make_unique<RawRecordFile::Batch>(*m_file);
}

void RegisterBook::commitBatch()
{
    if (!m_batch)
        return;
    m_batch->commit();
    m_batch.reset();
    m_batchDocuments.clear();
    removeDocumentsNote();
    seal();
}

void RegisterBook::correctCard(int place, const RegisterCard& card)
{
    refuseIfUnsafe();
    if (place < 1 || place > count())
        throw RegisterRefusal{QStringLiteral("La scheda %1 non esiste: il registro ne contiene %2.")
                                  .arg(place)
                                  .arg(count())};
    const RegisterCard stored = this->card(place);
    // Checked on the values as stored (trimmed and cut), so a blank or a case the field cannot keep changes nothing.
    const RegisterCard given = RegisterCard::fromBytes(card.toBytes().constData());
    const auto fixed = [&](F f, const QString& what) {
        if (given.value(f) != stored.value(f))
            throw RegisterRefusal{QStringLiteral("%1 di un documento protocollato non si può cambiare.").arg(what), f};
    };
    fixed(F::Numero, QStringLiteral("Il numero di protocollo"));
    fixed(F::DataReg, QStringLiteral("La data di registrazione"));
    if (!Text::trimmed(stored.value(F::Copia)).isEmpty())
        fixed(F::Copia, QStringLiteral("La copia digitale"));
    if (Text::trimmed(given.value(F::Oggetto)).isEmpty())
        throw RegisterRefusal{QStringLiteral("Indicare l'oggetto del documento."), F::Oggetto};
    if (given.value(F::Tipologia) != stored.value(F::Tipologia) &&
        !RegisterCardChecks::mailTypes().contains(given.value(F::Tipologia)))
        throw RegisterRefusal{QStringLiteral("Indicare la tipologia del documento: \"In entrata\", \"In uscita\" o "
                                             "\"Interna\"."),
                              F::Tipologia};
    const qint64 before = m_journal->linesWritten();
    m_journal->correctCard(place, given.toBytes());
    if (m_journal->linesWritten() != before)
        seal();
}

void RegisterBook::annulCard(int place, const QString& reason)
{
    refuseIfUnsafe();
    m_journal->annulCard(place, reason);
    seal();
}

void RegisterBook::recordNumbering(const RegisterNumbering& before, const RegisterNumbering& after)
{
    refuseIfUnsafe();
    const auto text = [](const RegisterNumbering& n) {
        return QStringLiteral("da %1%2").arg(Text::trimmed(n.start),
                                             n.yearSuffix ? QStringLiteral(" con l'anno") : QString());
    };
    m_journal->recordNumbering(QStringLiteral("inizio numerazione %1, prima %2; prossimo numero %3")
                                   .arg(text(after), text(before), nextNumber()));
    seal();
}

void RegisterBook::seal()
{
    // After the commit: a kill before this leaves the seal one save behind, which the journal still reaches.
    std::optional<JournalSeal> seal = JournalSeals::read(m_path);
    JournalSeal s;
    s.bytes = m_journal->journalBytes();
    s.hash = m_journal->lastHash();
    s.lines = seal ? seal->lines + m_journal->linesWritten() - m_sealedLines : countJournalLines();
    m_sealedLines = m_journal->linesWritten();
    JournalSeals::write(m_path, s);
    // An append wrote over the year file's mark: it goes back after the seal, so a mark never stands without one.
    if (m_file->trailer() != JournalSeals::yearFileMark())
        m_file->writeTrailer(JournalSeals::yearFileMark());
}

qint64 RegisterBook::countJournalLines() const
{
    return RegisterJournal::read(m_path).count('\n');
}
