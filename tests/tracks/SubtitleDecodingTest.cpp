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

TEST(SubtitleDecoding, LinesInUtf8AndLinesInWindows1252AreEachReadInTheirOwn)
{
    // A file put together from two: German cues typed in UTF-8, French ones in Windows-1252.
    const QByteArray bytes = QByteArray("1\r\n00:00:01,000 --> 00:00:02,000\r\n") + QStringLiteral("Grüße").toUtf8()
                             + "\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nCaf\xE9 \x96 d\xE9j\xE0 vu\r\n";
    const DecodedSubtitleText decoded = DecodeSubtitleBytes(bytes);
    EXPECT_EQ(decoded.encoding, QStringLiteral("UTF-8"));
    EXPECT_EQ(decoded.legacyLines, QList<int>{7});
    EXPECT_TRUE(decoded.text.contains(QStringLiteral("Grüße"))) << decoded.text.toStdString();
    EXPECT_TRUE(decoded.text.contains(QStringLiteral("Café – déjà vu"))) << decoded.text.toStdString();

    // A mark says UTF-8 while a line is not: that line alone is read otherwise.
    const DecodedSubtitleText marked = DecodeSubtitleBytes("\xEF\xBB\xBF" "first\nna\xEFve\nlast");
    EXPECT_EQ(marked.text, QStringLiteral("first\nnaïve\nlast"));
    EXPECT_EQ(marked.legacyLines, QList<int>{2});

    // Without a single UTF-8 line the whole file is Windows-1252, as before, no line named.
    const DecodedSubtitleText legacy = DecodeSubtitleBytes("caf\xE9\nna\xEFve\n");
    EXPECT_EQ(legacy.encoding, QStringLiteral("Windows-1252"));
    EXPECT_TRUE(legacy.legacyLines.isEmpty());
    EXPECT_TRUE(DecodeSubtitleBytes(QStringLiteral("Grüße\n").toUtf8()).legacyLines.isEmpty());
}
