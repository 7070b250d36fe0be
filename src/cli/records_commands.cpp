#include "addresses/address_card.h"
#include "cli/cli_io.h"
#include "cli/commands.h"
#include "common/ansi.h"
#include "common/text.h"
#include "labels/label_sheet.h"
#include "register/register_card.h"
#include "register/register_book.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <iostream>
#include <optional>

namespace {

enum class Archive
{
    Addresses,
    Labels,
    Register
};

struct Target
{
    Archive archive;
    QString path;
    qsizetype nextArg; // index of the first argument after the archive (and year)
};

Target parseTarget(const CliContext& ctx)
{
    if (ctx.args.isEmpty())
        throw UsageError{QStringLiteral("Indicare l'archivio: addresses, labels o register ANNO."), Usage::Shown};
    const QString& which = ctx.args[0];
    if (which == u"addresses")
        return {Archive::Addresses, QDir(ctx.folder).filePath(AddressCardFile::kFileName), 1};
    if (which == u"labels")
        return {Archive::Labels, QDir(ctx.folder).filePath(LabelSheetFile::kFileName), 1};
    if (which == u"register") {
        if (ctx.args.size() < 2 || !RegisterYear::isValid(ctx.args[1]))
            throw UsageError{QStringLiteral("L'anno del protocollo deve essere di quattro cifre.")};
        return {Archive::Register, RegisterYear::filePath(ctx.folder, ctx.args[1]), 2};
    }
    throw UsageError{QStringLiteral("Archivio sconosciuto: %1").arg(Cli::echo(which)), Usage::Shown};
}

std::span<const FieldSpec> fieldsOf(Archive a)
{
    switch (a) {
    case Archive::Addresses:
        return AddressCard::fields();
    case Archive::Labels:
        return LabelSheet::fields();
    case Archive::Register:
        return RegisterCard::fields();
    }
    return {};
}

int recordSizeOf(Archive a)
{
    switch (a) {
    case Archive::Addresses:
        return AddressCard::recordSize();
    case Archive::Labels:
        return LabelSheet::recordSize();
    case Archive::Register:
        return RegisterCard::recordSize();
    }
    return 0;
}

QStringList decode(Archive a, const char* bytes)
{
    switch (a) {
    case Archive::Addresses:
        return AddressCard::fromBytes(bytes).values();
    case Archive::Labels:
        return LabelSheet::fromBytes(bytes).values();
    case Archive::Register:
        return RegisterCard::fromBytes(bytes).values();
    }
    return {};
}

template <typename Record> QByteArray encodeAs(const QStringList& values)
{
    Record r;
    for (int i = 0; i < values.size(); ++i)
        r.setValue(i, values[i]);
    return r.toBytes();
}

QByteArray encode(Archive a, const QStringList& values)
{
    switch (a) {
    case Archive::Addresses:
        return encodeAs<AddressCard>(values);
    case Archive::Labels:
        return encodeAs<LabelSheet>(values);
    case Archive::Register:
        return encodeAs<RegisterCard>(values);
    }
    return {};
}

void expectNoMoreArgs(const CliContext& ctx, qsizetype used)
{
    if (ctx.args.size() > used)
        throw UsageError{QStringLiteral("Argomento inatteso: %1").arg(Cli::echo(ctx.args[used])), Usage::Shown};
}

// What to do with a text the archive cannot store whole.
enum class Lossy
{
    Refuse,
    Accept
};

// --accept-lossy, anywhere after the command's name, taken out of the arguments.
Lossy takeLossy(CliContext& ctx)
{
    return ctx.args.removeAll(QStringLiteral("--accept-lossy")) > 0 ? Lossy::Accept : Lossy::Refuse;
}

// A text with characters the archive cannot store is refused with its line, field and characters, or kept with them
// as '?' when the user said so, each change told on the error output. The register's own rules are the register
// book's, checked when the card is stored.
QStringList checked(Archive archive, QStringList values, qsizetype lineNumber, Lossy lossy)
{
    const std::span<const FieldSpec> fields = fieldsOf(archive);
    for (qsizetype f = 0; f < values.size() && f < qsizetype(fields.size()); ++f) {
        const QString lost = Ansi::unstorable(values[f]);
        if (lost.isEmpty())
            continue;
        const QString what = QStringLiteral("Riga %1: il campo %2 contiene caratteri che l'archivio non può "
                                            "conservare: %3")
                                 .arg(lineNumber)
                                 .arg(QLatin1String(fields[f].name), Cli::echo(Ansi::named(lost)));
        if (lossy == Lossy::Refuse)
            throw UsageError{what + QStringLiteral(". Correggere il testo, oppure aggiungere --accept-lossy per "
                                                   "salvarli come «?».")};
        std::cerr << "plicario-cli: " << what.toStdString() << " (salvati come «?»)." << std::endl;
    }
    // The number and the registration date are checked by the register as stored: one longer than its field must not
    // become a valid one by the cut.
    if (archive == Archive::Register)
        for (const int f : {RegisterCard::Numero, RegisterCard::DataReg})
            if (f < values.size() && Text::trimmed(values[f]).size() > fields[f].width)
                throw UsageError{QStringLiteral("Riga %1, campo %2: \"%3\" è più lungo dei %4 caratteri del campo.")
                                     .arg(lineNumber)
                                     .arg(QLatin1String(fields[f].name), Cli::echo(values[f]))
                                     .arg(fields[f].width)};
    return values;
}

// The next record of the input, encoded; false at its end. Throws UsageError for a line that is no record.
bool nextRecord(Cli::LineReader& input, Archive archive, Lossy lossy, QByteArray& record)
{
    QByteArray line;
    if (!input.nextNonBlank(line))
        return false;
    record = encode(archive,
                    checked(archive, JsonLines::parseObject(fieldsOf(archive), line), input.lineNumber(), lossy));
    return true;
}

// A refusal of the register book as the batch tool reports it: the input line and the field.
UsageError refusedAt(const RegisterRefusal& refusal, qsizetype line)
{
    const QString field = refusal.field >= 0 ? QStringLiteral(", campo %1")
                                                   .arg(QLatin1String(RegisterCard::fields()[refusal.field].name))
                                             : QString();
    return UsageError{QStringLiteral("Riga %1%2: %3").arg(line).arg(field, refusal.message)};
}

// `append register YEAR`: every card through the register book, in one batch. The numbers go out only once the batch
// is committed, so a number printed always belongs to a card.
int appendRegister(const CliContext& ctx, Cli::LineReader& input, Lossy lossy, QByteArray record)
{
    RegisterBook book(ctx.folder, ctx.args[1], batchToolAuthor(), RegisterBook::NewFile::KeepOnlyWithACard);
    tellRemoved(book);
    const int first = book.count() + 1;
    try {
        book.beginBatch();
        do {
            RegisterCard card = RegisterCard::fromBytes(record.constData());
            try {
                book.registerCard(card);
            } catch (const RegisterRefusal& refusal) {
                throw refusedAt(refusal, input.lineNumber());
            }
        } while (nextRecord(input, Archive::Register, lossy, record));
    } catch (const RegisterRefusal& refusal) {
        throw UsageError{refusal.message};
    }
    book.commitBatch();
    QByteArray out;
    for (int place = first; place <= book.count(); ++place) {
        out += Text::trimmed(book.card(place).value(RegisterCard::Numero)).toUtf8() + '\n';
        if (out.size() > (1 << 16)) {
            Cli::out(out);
            out.clear();
        }
    }
    Cli::out(out);
    Cli::finishOut();
    return 0;
}

// `write register YEAR N`: the correction of the card with protocol number N, through the register book.
int writeRegister(const CliContext& ctx, const QString& number, const QByteArray& record, qsizetype line)
{
    // A missing register has no card to correct; do not create it just to fail.
    if (!QFileInfo::exists(RegisterYear::filePath(ctx.folder, ctx.args[1])))
        throw UsageError{QStringLiteral("Il protocollo %1 non esiste: il registro %2 è vuoto.")
                             .arg(Cli::echo(number), ctx.args[1])};
    RegisterBook book(ctx.folder, ctx.args[1], batchToolAuthor());
    tellRemoved(book);
    const int place = book.placeOf(number);
    if (place == 0)
        throw UsageError{QStringLiteral("Il protocollo %1 non esiste nel registro %2.").arg(Cli::echo(number),
                                                                                            ctx.args[1])};
    try {
        book.correctCard(place, RegisterCard::fromBytes(record.constData()));
    } catch (const RegisterRefusal& refusal) {
        throw refusedAt(refusal, line);
    }
    return 0;
}

} // namespace

void tellRemoved(const RegisterBook& book)
{
    if (const QString text = book.removedText(); !text.isEmpty())
        std::cerr << "plicario-cli: " << text.toStdString() << std::endl;
}

JournalAuthor batchToolAuthor()
{
    return {JournalAuthor::workstationUser(), JournalAuthor::kBatchTool, {}};
}

int runDump(const CliContext& ctx)
{
    const Target t = parseTarget(ctx);
    expectNoMoreArgs(ctx, t.nextArg);
    // A missing archive has no records, and dumping it must not create it.
    if (QFileInfo::exists(t.path)) {
        // A register opens through its book, which first clears what an interrupted save left.
        std::unique_ptr<RegisterBook> book;
        std::unique_ptr<RawRecordFile> plain;
        if (t.archive == Archive::Register) {
            book = std::make_unique<RegisterBook>(ctx.folder, ctx.args[1], batchToolAuthor());
            tellRemoved(*book);
        } else {
            plain = std::make_unique<RawRecordFile>(t.path, recordSizeOf(t.archive));
        }
        const RawRecordFile& file = book ? book->file() : *plain;
        QByteArray out;
        file.scan([&](int, const char* data) {
            out += JsonLines::objectLine(fieldsOf(t.archive), decode(t.archive, data));
            out += '\n';
            if (out.size() > (1 << 20)) {
                Cli::out(out);
                out.clear();
            }
        });
        Cli::out(out);
    }
    Cli::finishOut();
    return 0;
}

int runAppend(const CliContext& given)
{
    CliContext ctx = given;
    const Lossy lossy = takeLossy(ctx);
    const Target t = parseTarget(ctx);
    expectNoMoreArgs(ctx, t.nextArg);
    // Records are read, checked and written one at a time, so memory stays the same for any input size. The first
    // is checked before the archive is opened: no input, or bad input, never creates it.
    Cli::LineReader input;
    QByteArray record;
    if (!nextRecord(input, t.archive, lossy, record)) {
        Cli::finishOut();
        return 0;
    }
    if (t.archive == Archive::Register)
        return appendRegister(ctx, input, lossy, record);
    RawRecordFile file(t.path, recordSizeOf(t.archive));
    // One lock for the whole batch, and a rollback note: any failure below, or a kill, leaves the archive as it was.
    RawRecordFile::Batch batch(file);
    const int first = batch.append(record);
    int last = first;
    while (nextRecord(input, t.archive, lossy, record))
        last = batch.append(record);
    batch.sync();
    // The numbers go out only for a complete batch, and the batch stays only if they did.
    QByteArray out;
    for (int n = first; n <= last; ++n) {
        out += QByteArray::number(n) + '\n';
        if (out.size() > (1 << 16)) {
            Cli::out(out);
            out.clear();
        }
    }
    Cli::out(out);
    Cli::finishOut();
    batch.commit();
    return 0;
}

int runWrite(const CliContext& given)
{
    CliContext ctx = given;
    const Lossy lossy = takeLossy(ctx);
    const Target t = parseTarget(ctx);
    if (ctx.args.size() <= t.nextArg)
        throw UsageError{QStringLiteral("Indicare il numero della scheda da sovrascrivere."), Usage::Shown};
    const QString which = ctx.args[t.nextArg];
    expectNoMoreArgs(ctx, t.nextArg + 1);
    Cli::LineReader input;
    QByteArray line;
    QByteArray more;
    const bool one = input.nextNonBlank(line);
    const qsizetype lineNumber = input.lineNumber();
    if (!one || input.nextNonBlank(more))
        throw UsageError{QStringLiteral("Fornire esattamente un oggetto JSON sullo standard input.")};
    const QByteArray record =
        encode(t.archive, checked(t.archive, JsonLines::parseObject(fieldsOf(t.archive), line), lineNumber, lossy));
    if (t.archive == Archive::Register)
        return writeRegister(ctx, which, record, lineNumber);
    bool ok = false;
    const int number = which.toInt(&ok);
    if (!ok)
        throw UsageError{QStringLiteral("Numero di scheda non valido: %1").arg(Cli::echo(which))};
    // A missing archive has no record to overwrite; do not create it just to fail.
    if (!QFileInfo::exists(t.path))
        throw UsageError{QStringLiteral("La scheda %1 non esiste (l'archivio è vuoto).").arg(number)};
    RawRecordFile file(t.path, recordSizeOf(t.archive));
    const int count = file.count();
    if (number < 1 || number > count)
        throw UsageError{QStringLiteral("La scheda %1 non esiste: l'archivio ne contiene %2.").arg(number).arg(count)};
    file.write(number, record);
    return 0;
}
