// uuencoded files in a message's text: any bytes as the text. A file decodes to at most three bytes for every four
// characters of its lines.
#include "fuzz/fuzz_support.h"
#include "register/uuencoded.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    qsizetype total = 0;
    for (const Uuencoded::File& f : Uuencoded::find(text))
        total += f.data.size();
    // Short lines are completed with the blanks a mail program cut, so a line gives at most 63 bytes.
    Fuzz::check(total <= qsizetype(size + 1) * 63, "more bytes than the lines can hold");
    return 0;
}
