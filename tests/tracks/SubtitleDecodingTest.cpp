#include "tracks/SubtitleDecoding.h"

#include "QtPrinting.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {

const QString kAccented = QStringLiteral("Café déjà vu – naïve «Œuvre» €5");

QByteArray encoded(QStringConverter::Encoding encoding, const QString& text, bool mark)
{
    QStringEncoder encoder(encoding, mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

} // namespace

TEST(SubtitleDecoding, EachEncodingIsReadByItsMarkOrItsBytes)
{
    const struct {
        const char* name;
        QByteArray bytes;
        const char* encoding;
    } cases[] = {
        {"UTF-8", kAccented.toUtf8(), "UTF-8"},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + kAccented.toUtf8(), "UTF-8"},
        {"UTF-16LE with a mark", encoded(QStringConverter::Utf16LE, kAccented, true), "UTF-16LE"},
        {"UTF-16BE with a mark", encoded(QStringConverter::Utf16BE, kAccented, true), "UTF-16BE"},
        {"UTF-16LE without a mark", encoded(QStringConverter::Utf16LE, kAccented, false), "UTF-16LE"},
        {"UTF-32LE with a mark", encoded(QStringConverter::Utf32LE, kAccented, true), "UTF-32LE"},
        // Windows-1252: é = E9, à = E0, ï = EF, the en dash = 96, « = AB, Œ = 8C, » = BB, € = 80.
        {"Windows-1252", QByteArray("Caf\xE9 d\xE9j\xE0 vu \x96 na\xEFve \xAB\x8C" "uvre\xBB \x80" "5"),
         "Windows-1252"},
    };
    for (const auto& c : cases) {
        const DecodedSubtitleText decoded = DecodeSubtitleBytes(c.bytes);
        EXPECT_EQ(decoded.text, kAccented) << c.name;
        EXPECT_EQ(decoded.encoding, QString::fromLatin1(c.encoding)) << c.name;
    }
}

TEST(SubtitleDecoding, BytesWindows1252LeavesUnassignedAreReadAsLatin1)
{
    // 0x81 has no character in Windows-1252: the file is Latin-1 (here with its C1 control).
    const DecodedSubtitleText decoded = DecodeSubtitleBytes(QByteArray("Gr\xFC\xDF" "e \x81 \xE9t\xE9"));
    EXPECT_EQ(decoded.encoding, QStringLiteral("Latin-1"));
    EXPECT_EQ(decoded.text, QStringLiteral("Grüße ") + QChar(0x81) + QStringLiteral(" été"));
}

TEST(SubtitleDecoding, PlainAsciiAndEmptyFilesAreUtf8)
{
    EXPECT_EQ(DecodeSubtitleBytes("1\r\n00:00:01,000 --> 00:00:02,000\r\nHello\r\n").encoding, QStringLiteral("UTF-8"));
    const DecodedSubtitleText empty = DecodeSubtitleBytes(QByteArray());
    EXPECT_EQ(empty.text, QString());
    EXPECT_EQ(empty.encoding, QStringLiteral("UTF-8"));
    // A mark alone is an empty text.
    EXPECT_EQ(DecodeSubtitleBytes("\xFF\xFE").text, QString());
}
