/*
 * Turns a subtitle file's bytes into text by trying, in order: a byte order mark, unmarked UTF-16
 * detected from where the zero bytes fall, strict UTF-8, a line-by-line mix of UTF-8 and legacy
 * lines, Windows-1252, and finally Latin-1. Each helper returns nothing when its form does not
 * fit, which passes control to the next step. The result records the encoding chosen, and for
 * mixed text it also records the lines that were read as legacy.
 */
#include "tracks/SubtitleDecoding.h"

#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <optional>

namespace {

// Windows-1252 differs from Latin-1 in 0x80 to 0x9F only, where it has printable characters
// (the euro sign, curly quotes, dashes) instead of control codes; 0 marks a byte it leaves
// unassigned.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Bytes outside 0x80–0x9F map to the same code point as in Latin-1. A single unassigned byte makes
// the whole result nothing, so the caller falls back to Latin-1 for all of it.
std::optional<QString> windows1252(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (value >= 0x80 && value <= 0x9F) {
            const char16_t mapped = kWindows1252High[value - 0x80];
            if (mapped == 0)
                return std::nullopt;
            text += QChar(mapped);
        } else {
            text += QChar(value);
        }
    }
    return text;
}

// Any invalid byte sequence makes the result nothing, rather than text containing replacement
// characters.
std::optional<QString> decodedStrictly(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Text in UTF-16 without a mark has a zero byte beside nearly every ASCII character.
std::optional<QStringConverter::Encoding> unmarkedUtf16(const QByteArray& bytes)
{
    // An odd length cannot be UTF-16, and fewer than two pairs give too little evidence to judge
    // by.
    if (bytes.size() < 4 || bytes.size() % 2 != 0)
        return std::nullopt;
    qsizetype zeroEven = 0;
    qsizetype zeroOdd = 0;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        zeroEven += bytes[i] == 0;
        zeroOdd += bytes[i + 1] == 0;
    }
    const qsizetype pairs = bytes.size() / 2;
    // At least 70% of one position must be zero, and fewer than 10% of the other. For example,
    // with 10 pairs, 8 zero odd bytes and 0 zero even bytes, 80 ≥ 70 and 0 < 10, so the text is
    // read as little-endian.
    if (zeroOdd * 10 >= pairs * 7 && zeroEven * 10 < pairs)
        return QStringConverter::Utf16LE;
    if (zeroEven * 10 >= pairs * 7 && zeroOdd * 10 < pairs)
        return QStringConverter::Utf16BE;
    return std::nullopt;
}

QString legacy(const QByteArray& bytes)
{
    if (auto text = windows1252(bytes))
        return *text;
    return QString::fromLatin1(bytes);
}

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

// Text whose lines were written in two encodings: UTF-8 for some with letters beyond ASCII,
// Windows-1252 for others. Nothing when no line beyond ASCII is UTF-8 and no mark said UTF-8:
// then the whole is legacy.
std::optional<DecodedSubtitleText> mixedLines(const QByteArray& bytes, bool markedUtf8)
{
    // Splitting is on '\n' alone, so any '\r' stays at the end of its line, and joining again with
    // '\n' keeps the original line breaks.
    const QList<QByteArray> lines = bytes.split('\n');
    bool someUtf8 = false;
    QList<bool> utf8(lines.size(), true);
    // Lines that are pure ASCII keep their default of true, because they read the same in every
    // encoding tried here.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (isAscii(lines[i]))
            continue;
        utf8[i] = decodedStrictly(QStringConverter::Utf8, lines[i]).has_value();
        someUtf8 = someUtf8 || utf8[i];
    }
    if (!someUtf8 && !markedUtf8)
        return std::nullopt;
    DecodedSubtitleText decoded;
    decoded.encoding = QStringLiteral("UTF-8");
    QStringList text;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (utf8[i]) {
            text << QString::fromUtf8(lines[i]);
        } else {
            text << legacy(lines[i]);
            // Line numbers count from 1.
            decoded.legacyLines << int(i + 1);
        }
    }
    decoded.text = text.join(QLatin1Char('\n'));
    return decoded;
}

} // namespace

DecodedSubtitleText DecodeSubtitleBytes(const QByteArray& bytes)
{
    struct Mark {
        QByteArrayView bytes;
        QStringConverter::Encoding encoding;
        const char* name;
    };
    // UTF-32LE's mark begins with UTF-16LE's, so it is tried first.
    static const Mark marks[] = {
        {QByteArrayView("\xFF\xFE\x00\x00", 4), QStringConverter::Utf32LE, "UTF-32LE"},
        {QByteArrayView("\x00\x00\xFE\xFF", 4), QStringConverter::Utf32BE, "UTF-32BE"},
        {QByteArrayView("\xEF\xBB\xBF", 3), QStringConverter::Utf8, "UTF-8"},
        {QByteArrayView("\xFF\xFE", 2), QStringConverter::Utf16LE, "UTF-16LE"},
        {QByteArrayView("\xFE\xFF", 2), QStringConverter::Utf16BE, "UTF-16BE"},
    };
    for (const Mark& mark : marks) {
        if (bytes.startsWith(mark.bytes)) {
            const QByteArray text = bytes.sliced(mark.bytes.size());
            // A file marked UTF-8 but with invalid bytes falls back to line-by-line reading. With
            // the mark flag set, mixedLines always returns a value, so the dereference holds.
            if (mark.encoding == QStringConverter::Utf8 && !decodedStrictly(QStringConverter::Utf8, text))
                return *mixedLines(text, true);
            QStringDecoder decoder(mark.encoding, QStringConverter::Flag::Stateless);
            // Decoding starts after the mark, so the mark is not part of the text, and legacyLines
            // stays empty.
            return {decoder.decode(QByteArrayView(bytes).sliced(mark.bytes.size())), QString::fromLatin1(mark.name),
                    {}};
        }
    }
    // This check comes before strict UTF-8 because UTF-16 text made of ASCII, with its zero bytes,
    // is also valid UTF-8.
    if (const auto utf16 = unmarkedUtf16(bytes)) {
        QStringDecoder decoder(*utf16, QStringConverter::Flag::Stateless);
        return {decoder.decode(bytes),
                *utf16 == QStringConverter::Utf16LE ? QStringLiteral("UTF-16LE") : QStringLiteral("UTF-16BE"), {}};
    }
    if (auto utf8 = decodedStrictly(QStringConverter::Utf8, bytes))
        return {*utf8, QStringLiteral("UTF-8"), {}};
    // This step is reached only when the whole text is not UTF-8. It succeeds only if at least one
    // line beyond ASCII is valid UTF-8.
    if (auto mixed = mixedLines(bytes, false))
        return *mixed;
    if (auto legacy = windows1252(bytes))
        return {*legacy, QStringLiteral("Windows-1252"), {}};
    // Latin-1 assigns every byte a character, so this last step cannot fail.
    return {QString::fromLatin1(bytes), QStringLiteral("Latin-1"), {}};
}
