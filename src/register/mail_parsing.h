#pragma once

// Inside the mail reader only: GMime's parser, made to read what mail programs show and to give each part's content
// exactly as the message holds it.

#include <QByteArray>
#include <gmime/gmime.h>
#include <memory>

namespace MailParsing {

struct Unref
{
    void operator()(gpointer object) const
    {
        if (object)
            g_object_unref(object);
    }
};
template <typename T> using Owned = std::unique_ptr<T, Unref>;

// A message as GMime read it, after the repairs it needed, and what the parser noticed on the way.
struct Parsed
{
    Owned<GMimeStream> stream;   // what the parts' contents point into: the file, or the file with mended headers
    Owned<GMimeMessage> message; // null: the file is not a message
    bool truncated = false;      // the file ends inside a part
    bool tooDeep = false;        // parts nested deeper than the parser follows were not read
};

// Reads `file` leniently. Three faults of mail programs are mended on the way (in a copy of the headers, never in
// the file): a line of text right after the headers without the blank line before it, a Content-Type without the
// ';' before its boundary, and a boundary that is not the one the parts use.
Parsed parse(GMimeStream* file, GMimeParserOptions* options);

// The boundary a multipart's Content-Type declares, as the parser used it; null when it declares none.
const char* boundaryOf(GMimeObject* multipart);

// Bytes [from, from + length) of `stream` (fewer at its end).
QByteArray bytesAt(GMimeStream* stream, gint64 from, gint64 length);

// A leaf part's content as the message holds it (still transfer-encoded), ending where the line break before the
// next delimiter begins. `parentBoundary` is the boundary of the multipart holding it, null for a message's body.
Owned<GMimeDataWrapper> contentOf(const Parsed& parsed, GMimePart* part, const char* parentBoundary);

// An attached message's own bytes, from its first header to the line break before the next delimiter; null when they
// cannot be found (the caller then writes GMime's rendering of it).
Owned<GMimeStream> messageBytes(const Parsed& parsed, GMimeMessagePart* part, const char* parentBoundary);

} // namespace MailParsing
