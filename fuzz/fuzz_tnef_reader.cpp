// Outlook's winmail.dat (TNEF) through libytnef: any bytes after the signature, as a damaged or hostile message
// carries them. Reading never fails, and every file it gives comes out of the stream.
#include "fuzz/fuzz_support.h"
#include "register/tnef_reader.h"

#include <QtEndian>
#include <cstdint>

namespace {

// Sets each attribute's checksum right, so the fuzzer reaches what libytnef makes of the attributes' contents
// rather than stopping at the checksums.
void setChecksums(QByteArray& s)
{
    qsizetype at = 6;
    while (s.size() - at >= 11) {
        const quint32 length = qFromLittleEndian<quint32>(s.constData() + at + 5);
        if (qint64(length) > qint64(s.size() - at - 11))
            return;
        quint16 sum = 0;
        for (qsizetype i = at + 9; i < at + 9 + qsizetype(length); ++i)
            sum += quint8(s[i]);
        qToLittleEndian(sum, s.data() + at + 9 + length);
        at += 11 + length;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The signature first, so the fuzzer spends its time past it.
    QByteArray stream =
        QByteArray::fromHex("789f3e22") + QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (data[0] & 1)
        setChecksums(stream);
    const TnefReader::Contents contents = TnefReader::read(stream);
    qsizetype total = 0;
    for (const TnefReader::File& f : contents.files)
        total += f.data.size();
    Fuzz::check(total <= stream.size(), "files larger than the stream that carries them");
    return 0;
}
