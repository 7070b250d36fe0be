#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Charset labels of mail read as browsers and mail programs read them (the WHATWG Encoding Standard's label table):
// a text labelled iso-8859-1 or us-ascii is windows-1252, as the Windows programs that write most of them meant it.
namespace MailCharset {

// The encoding `label` stands for: "windows-1252" for iso-8859-1, us-ascii, latin1 and their aliases, "UTF-8" for
// utf8 and the like, and so on; any other label as it is (trimmed, lower case); empty for an empty label.
QByteArray encodingOf(QByteArrayView label);

// A raw header value with the charset of each encoded word (=?iso-8859-1?Q?...?=) and of each RFC 2231 parameter
// (filename*=iso-8859-1''...) replaced by the encoding it stands for, ready for the header decoder.
QByteArray relabelHeader(QByteArrayView raw);

struct Decoded
{
    QString text;
    bool knownLabel = true; // false: the label names no encoding this system has; the text was read without it
};

// `bytes` read in the encoding `label` stands for. Without a label, or with one no decoder knows, the bytes are read
// as UTF-8 when they are UTF-8 and as windows-1252 otherwise. Bytes an encoding leaves undefined become U+FFFD.
Decoded decode(QByteArrayView bytes, QByteArrayView label);

} // namespace MailCharset
