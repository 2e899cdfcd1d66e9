#include "tracks/LanguageCodes.h"

#include "QtPrinting.h"

#include <gtest/gtest.h>

TEST(LanguageCodes, EveryFormOfALanguageGivesItsTwoLetterCode)
{
    const struct {
        const char* given;
        const char* code;
    } cases[] = {
        // ISO 639-2 bibliographic and terminology forms where they differ.
        {"ger", "de"}, {"deu", "de"}, {"fre", "fr"}, {"fra", "fr"}, {"chi", "zh"}, {"zho", "zh"},
        {"dut", "nl"}, {"nld", "nl"}, {"cze", "cs"}, {"ces", "cs"}, {"gre", "el"}, {"ell", "el"},
        {"wel", "cy"}, {"cym", "cy"}, {"ice", "is"}, {"isl", "is"}, {"rum", "ro"}, {"ron", "ro"},
        {"per", "fa"}, {"fas", "fa"}, {"alb", "sq"}, {"sqi", "sq"}, {"baq", "eu"}, {"eus", "eu"},
        {"tib", "bo"}, {"bod", "bo"}, {"bur", "my"}, {"mya", "my"}, {"geo", "ka"}, {"kat", "ka"},
        {"arm", "hy"}, {"hye", "hy"}, {"mac", "mk"}, {"mkd", "mk"}, {"mao", "mi"}, {"mri", "mi"},
        {"may", "ms"}, {"msa", "ms"}, {"slo", "sk"}, {"slk", "sk"},
        // The same in both forms, and the two-letter codes themselves.
        {"eng", "en"}, {"spa", "es"}, {"jpn", "ja"}, {"swe", "sv"}, {"zul", "zu"}, {"en", "en"}, {"de", "de"},
        // Case, blanks and IETF tags as Matroska and WebVTT write them.
        {"ENG", "en"}, {" Ger ", "de"}, {"en-US", "en"}, {"pt_BR", "pt"}, {"zh-Hans-CN", "zh"},
        // English names, as MediaInfo writes them, and other names of the same languages.
        {"German", "de"}, {"english", "en"}, {"French", "fr"}, {"Norwegian Bokmål", "nb"}, {"Flemish", "nl"},
        {"Farsi", "fa"}, {"Castilian", "es"},
        // Codes 639-1 withdrew but old files still carry.
        {"iw", "he"}, {"in", "id"},
        // Nothing DVD-Video can label: left unset.
        {"und", ""}, {"mul", ""}, {"zxx", ""}, {"mis", ""}, {"", ""}, {"xx", ""}, {"qaa", ""}, {"Klingon", ""},
        {"-de", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DvdLanguageCode(QString::fromUtf8(c.given)), QString::fromLatin1(c.code)) << c.given;
}

TEST(LanguageCodes, TheTableHoldsEveryTwoLetterLanguageWithItsName)
{
    // All 184 ISO 639-1 codes; a sample of the alphabet's ends and its middle pins the table.
    const char* codes[] = {"aa", "ab", "ae", "af", "ak", "am", "an", "ar", "as", "av", "ay", "az", "ba", "be",
                           "bg", "bh", "bi", "bm", "bn", "bo", "br", "bs", "ca", "ce", "ch", "co", "cr", "cs",
                           "cu", "cv", "cy", "da", "de", "dv", "dz", "ee", "el", "en", "eo", "es", "et", "eu",
                           "fa", "ff", "fi", "fj", "fo", "fr", "fy", "ga", "gd", "gl", "gn", "gu", "gv", "ha",
                           "he", "hi", "ho", "hr", "ht", "hu", "hy", "hz", "ia", "id", "ie", "ig", "ii", "ik",
                           "io", "is", "it", "iu", "ja", "jv", "ka", "kg", "ki", "kj", "kk", "kl", "km", "kn",
                           "ko", "kr", "ks", "ku", "kv", "kw", "ky", "la", "lb", "lg", "li", "ln", "lo", "lt",
                           "lu", "lv", "mg", "mh", "mi", "mk", "ml", "mn", "mr", "ms", "mt", "my", "na", "nb",
                           "nd", "ne", "ng", "nl", "nn", "no", "nr", "nv", "ny", "oc", "oj", "om", "or", "os",
                           "pa", "pi", "pl", "ps", "pt", "qu", "rm", "rn", "ro", "ru", "rw", "sa", "sc", "sd",
                           "se", "sg", "si", "sk", "sl", "sm", "sn", "so", "sq", "sr", "ss", "st", "su", "sv",
                           "sw", "ta", "te", "tg", "th", "ti", "tk", "tl", "tn", "to", "tr", "ts", "tt", "tw",
                           "ty", "ug", "uk", "ur", "uz", "ve", "vi", "vo", "wa", "wo", "xh", "yi", "yo", "za",
                           "zh", "zu"};
    EXPECT_EQ(std::size(codes), 184u);
    for (const char* code : codes) {
        EXPECT_EQ(DvdLanguageCode(QString::fromLatin1(code)), QString::fromLatin1(code)) << code;
        const QString name = LanguageName(QString::fromLatin1(code));
        EXPECT_FALSE(name.isEmpty()) << code;
        // The name leads back to the code.
        EXPECT_EQ(DvdLanguageCode(name), QString::fromLatin1(code)) << code;
    }
    EXPECT_EQ(LanguageName(QStringLiteral("de")), QStringLiteral("German"));
    EXPECT_EQ(LanguageName(QStringLiteral("xx")), QString());
}
