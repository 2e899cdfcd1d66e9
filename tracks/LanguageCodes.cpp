/*
 * Turns the many ways files label a language into one ISO 639-1 code, and turns such a code back
 * into an English name. The accepted labels are two- and three-letter codes, English names, other
 * names, withdrawn codes and IETF tags. Both directions read one lookup table, built on first use
 * from kLanguages and kOtherNames, with every key in lower case. DvdLanguageCode tries the whole
 * trimmed text first, then the part before the first '-' or '_'. Anything unknown gives an empty
 * text.
 */
#include "tracks/LanguageCodes.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <utility>

namespace {

// Every ISO 639-1 language: its code, its ISO 639-2 bibliographic and terminology codes (the
// same for most) and its English name as the standard lists it first.
struct Language {
    const char* code;
    const char* bibliographic;
    const char* terminology;
    const char* name;
};

// Names are written in UTF-8 (Bokmål, Volapük), so Table reads them with fromUtf8, while the ASCII
// codes go through fromLatin1.
constexpr Language kLanguages[] = {
    {"aa", "aar", "aar", "Afar"},          {"ab", "abk", "abk", "Abkhazian"},
    {"ae", "ave", "ave", "Avestan"},       {"af", "afr", "afr", "Afrikaans"},
    {"ak", "aka", "aka", "Akan"},          {"am", "amh", "amh", "Amharic"},
    {"an", "arg", "arg", "Aragonese"},     {"ar", "ara", "ara", "Arabic"},
    {"as", "asm", "asm", "Assamese"},      {"av", "ava", "ava", "Avaric"},
    {"ay", "aym", "aym", "Aymara"},        {"az", "aze", "aze", "Azerbaijani"},
    {"ba", "bak", "bak", "Bashkir"},       {"be", "bel", "bel", "Belarusian"},
    {"bg", "bul", "bul", "Bulgarian"},     {"bh", "bih", "bih", "Bihari"},
    {"bi", "bis", "bis", "Bislama"},       {"bm", "bam", "bam", "Bambara"},
    {"bn", "ben", "ben", "Bengali"},       {"bo", "tib", "bod", "Tibetan"},
    {"br", "bre", "bre", "Breton"},        {"bs", "bos", "bos", "Bosnian"},
    {"ca", "cat", "cat", "Catalan"},       {"ce", "che", "che", "Chechen"},
    {"ch", "cha", "cha", "Chamorro"},      {"co", "cos", "cos", "Corsican"},
    {"cr", "cre", "cre", "Cree"},          {"cs", "cze", "ces", "Czech"},
    {"cu", "chu", "chu", "Church Slavic"}, {"cv", "chv", "chv", "Chuvash"},
    {"cy", "wel", "cym", "Welsh"},         {"da", "dan", "dan", "Danish"},
    {"de", "ger", "deu", "German"},        {"dv", "div", "div", "Divehi"},
    {"dz", "dzo", "dzo", "Dzongkha"},      {"ee", "ewe", "ewe", "Ewe"},
    {"el", "gre", "ell", "Greek"},         {"en", "eng", "eng", "English"},
    {"eo", "epo", "epo", "Esperanto"},     {"es", "spa", "spa", "Spanish"},
    {"et", "est", "est", "Estonian"},      {"eu", "baq", "eus", "Basque"},
    {"fa", "per", "fas", "Persian"},       {"ff", "ful", "ful", "Fulah"},
    {"fi", "fin", "fin", "Finnish"},       {"fj", "fij", "fij", "Fijian"},
    {"fo", "fao", "fao", "Faroese"},       {"fr", "fre", "fra", "French"},
    {"fy", "fry", "fry", "Western Frisian"}, {"ga", "gle", "gle", "Irish"},
    {"gd", "gla", "gla", "Gaelic"},        {"gl", "glg", "glg", "Galician"},
    {"gn", "grn", "grn", "Guarani"},       {"gu", "guj", "guj", "Gujarati"},
    {"gv", "glv", "glv", "Manx"},          {"ha", "hau", "hau", "Hausa"},
    {"he", "heb", "heb", "Hebrew"},        {"hi", "hin", "hin", "Hindi"},
    {"ho", "hmo", "hmo", "Hiri Motu"},     {"hr", "hrv", "hrv", "Croatian"},
    {"ht", "hat", "hat", "Haitian"},       {"hu", "hun", "hun", "Hungarian"},
    {"hy", "arm", "hye", "Armenian"},      {"hz", "her", "her", "Herero"},
    {"ia", "ina", "ina", "Interlingua"},   {"id", "ind", "ind", "Indonesian"},
    {"ie", "ile", "ile", "Interlingue"},   {"ig", "ibo", "ibo", "Igbo"},
    {"ii", "iii", "iii", "Sichuan Yi"},    {"ik", "ipk", "ipk", "Inupiaq"},
    {"io", "ido", "ido", "Ido"},           {"is", "ice", "isl", "Icelandic"},
    {"it", "ita", "ita", "Italian"},       {"iu", "iku", "iku", "Inuktitut"},
    {"ja", "jpn", "jpn", "Japanese"},      {"jv", "jav", "jav", "Javanese"},
    {"ka", "geo", "kat", "Georgian"},      {"kg", "kon", "kon", "Kongo"},
    {"ki", "kik", "kik", "Kikuyu"},        {"kj", "kua", "kua", "Kuanyama"},
    {"kk", "kaz", "kaz", "Kazakh"},        {"kl", "kal", "kal", "Kalaallisut"},
    {"km", "khm", "khm", "Central Khmer"}, {"kn", "kan", "kan", "Kannada"},
    {"ko", "kor", "kor", "Korean"},        {"kr", "kau", "kau", "Kanuri"},
    {"ks", "kas", "kas", "Kashmiri"},      {"ku", "kur", "kur", "Kurdish"},
    {"kv", "kom", "kom", "Komi"},          {"kw", "cor", "cor", "Cornish"},
    {"ky", "kir", "kir", "Kirghiz"},       {"la", "lat", "lat", "Latin"},
    {"lb", "ltz", "ltz", "Luxembourgish"}, {"lg", "lug", "lug", "Ganda"},
    {"li", "lim", "lim", "Limburgan"},     {"ln", "lin", "lin", "Lingala"},
    {"lo", "lao", "lao", "Lao"},           {"lt", "lit", "lit", "Lithuanian"},
    {"lu", "lub", "lub", "Luba-Katanga"},  {"lv", "lav", "lav", "Latvian"},
    {"mg", "mlg", "mlg", "Malagasy"},      {"mh", "mah", "mah", "Marshallese"},
    {"mi", "mao", "mri", "Maori"},         {"mk", "mac", "mkd", "Macedonian"},
    {"ml", "mal", "mal", "Malayalam"},     {"mn", "mon", "mon", "Mongolian"},
    {"mr", "mar", "mar", "Marathi"},       {"ms", "may", "msa", "Malay"},
    {"mt", "mlt", "mlt", "Maltese"},       {"my", "bur", "mya", "Burmese"},
    {"na", "nau", "nau", "Nauru"},         {"nb", "nob", "nob", "Norwegian Bokmål"},
    {"nd", "nde", "nde", "North Ndebele"}, {"ne", "nep", "nep", "Nepali"},
    {"ng", "ndo", "ndo", "Ndonga"},        {"nl", "dut", "nld", "Dutch"},
    {"nn", "nno", "nno", "Norwegian Nynorsk"}, {"no", "nor", "nor", "Norwegian"},
    {"nr", "nbl", "nbl", "South Ndebele"}, {"nv", "nav", "nav", "Navajo"},
    {"ny", "nya", "nya", "Chichewa"},      {"oc", "oci", "oci", "Occitan"},
    {"oj", "oji", "oji", "Ojibwa"},        {"om", "orm", "orm", "Oromo"},
    {"or", "ori", "ori", "Oriya"},         {"os", "oss", "oss", "Ossetian"},
    {"pa", "pan", "pan", "Panjabi"},       {"pi", "pli", "pli", "Pali"},
    {"pl", "pol", "pol", "Polish"},        {"ps", "pus", "pus", "Pushto"},
    {"pt", "por", "por", "Portuguese"},    {"qu", "que", "que", "Quechua"},
    {"rm", "roh", "roh", "Romansh"},       {"rn", "run", "run", "Rundi"},
    {"ro", "rum", "ron", "Romanian"},      {"ru", "rus", "rus", "Russian"},
    {"rw", "kin", "kin", "Kinyarwanda"},   {"sa", "san", "san", "Sanskrit"},
    {"sc", "srd", "srd", "Sardinian"},     {"sd", "snd", "snd", "Sindhi"},
    {"se", "sme", "sme", "Northern Sami"}, {"sg", "sag", "sag", "Sango"},
    {"si", "sin", "sin", "Sinhala"},       {"sk", "slo", "slk", "Slovak"},
    {"sl", "slv", "slv", "Slovenian"},     {"sm", "smo", "smo", "Samoan"},
    {"sn", "sna", "sna", "Shona"},         {"so", "som", "som", "Somali"},
    {"sq", "alb", "sqi", "Albanian"},      {"sr", "srp", "srp", "Serbian"},
    {"ss", "ssw", "ssw", "Swati"},         {"st", "sot", "sot", "Southern Sotho"},
    {"su", "sun", "sun", "Sundanese"},     {"sv", "swe", "swe", "Swedish"},
    {"sw", "swa", "swa", "Swahili"},       {"ta", "tam", "tam", "Tamil"},
    {"te", "tel", "tel", "Telugu"},        {"tg", "tgk", "tgk", "Tajik"},
    {"th", "tha", "tha", "Thai"},          {"ti", "tir", "tir", "Tigrinya"},
    {"tk", "tuk", "tuk", "Turkmen"},       {"tl", "tgl", "tgl", "Tagalog"},
    {"tn", "tsn", "tsn", "Tswana"},        {"to", "ton", "ton", "Tonga"},
    {"tr", "tur", "tur", "Turkish"},       {"ts", "tso", "tso", "Tsonga"},
    {"tt", "tat", "tat", "Tatar"},         {"tw", "twi", "twi", "Twi"},
    {"ty", "tah", "tah", "Tahitian"},      {"ug", "uig", "uig", "Uighur"},
    {"uk", "ukr", "ukr", "Ukrainian"},     {"ur", "urd", "urd", "Urdu"},
    {"uz", "uzb", "uzb", "Uzbek"},         {"ve", "ven", "ven", "Venda"},
    {"vi", "vie", "vie", "Vietnamese"},    {"vo", "vol", "vol", "Volapük"},
    {"wa", "wln", "wln", "Walloon"},       {"wo", "wol", "wol", "Wolof"},
    {"xh", "xho", "xho", "Xhosa"},         {"yi", "yid", "yid", "Yiddish"},
    {"yo", "yor", "yor", "Yoruba"},        {"za", "zha", "zha", "Zhuang"},
    {"zh", "chi", "zho", "Chinese"},       {"zu", "zul", "zul", "Zulu"},
};

// Other names the lists and MediaInfo use for the same languages, and the 639-1 codes that
// were withdrawn but still label old files.
constexpr std::pair<const char*, const char*> kOtherNames[] = {
    {"flemish", "nl"},        {"castilian", "es"},        {"valencian", "ca"},
    {"moldavian", "ro"},      {"moldovan", "ro"},         {"farsi", "fa"},
    {"punjabi", "pa"},        {"pashto", "ps"},           {"kyrgyz", "ky"},
    {"khmer", "km"},          {"uyghur", "ug"},           {"scottish gaelic", "gd"},
    {"norwegian bokmal", "nb"}, {"bokmal", "nb"},         {"bokmål", "nb"},
    {"nynorsk", "nn"},        {"slovene", "sl"},          {"sinhalese", "si"},
    {"haitian creole", "ht"}, {"dhivehi", "dv"},          {"maldivian", "dv"},
    {"chewa", "ny"},          {"nyanja", "ny"},           {"greek, modern", "el"},
    {"modern greek", "el"},   {"mandarin", "zh"},         {"frisian", "fy"},
    {"luxembourgeois", "lb"}, {"letzeburgesch", "lb"},    {"ossetic", "os"},
    {"kalaallisut; greenlandic", "kl"}, {"greenlandic", "kl"}, {"sesotho", "st"},
    {"iw", "he"},             {"in", "id"},               {"ji", "yi"},
};

// codeOf is keyed only by lower-case text, so every lookup has to lower-case its text first.
struct Table {
    QHash<QString, QString> codeOf; // every form in lower case -> two-letter code
    QHash<QString, QString> nameOf; // two-letter code -> English name

    Table()
    {
        // Each row adds up to four keys to codeOf. Where the bibliographic and terminology codes
        // are equal, the second insert just rewrites the same entry; where they differ, as "ger"
        // and "deu", both lead to "de".
        for (const Language& language : kLanguages) {
            const QString code = QString::fromLatin1(language.code);
            codeOf.insert(code, code);
            codeOf.insert(QString::fromLatin1(language.bibliographic), code);
            codeOf.insert(QString::fromLatin1(language.terminology), code);
            const QString name = QString::fromUtf8(language.name);
            // Names are keyed in lower case to match lookups: "Western Frisian" is stored as
            // "western frisian".
            codeOf.insert(name.toLower(), code);
            nameOf.insert(code, name);
        }
        // These are inserted after the main list, and QHash::insert replaces the value under an
        // existing key, so an entry here wins over the same key from kLanguages.
        for (const auto& [other, code] : kOtherNames)
            codeOf.insert(QString::fromUtf8(other), QString::fromLatin1(code));
    }
};

const Table& table()
{
    // A function-local static is built on the first call, and C++ makes that construction happen
    // once even with several threads.
    static const Table instance;
    return instance;
}

} // namespace

QString DvdLanguageCode(const QString& language)
{
    // Trimmed and lower-cased, so " GER " finds "ger" and gives "de".
    const QString text = language.trimmed().toLower();
    if (text.isEmpty())
        return QString();
    const QHash<QString, QString>& codes = table().codeOf;
    if (const auto found = codes.constFind(text); found != codes.cend())
        return *found;
    // An IETF tag names the language first: "de-AT", "pt_BR", "zh-Hans-CN".
    const qsizetype cut = text.indexOf(QRegularExpression(QStringLiteral("[-_]")));
    // cut > 0 turns away a text that starts with '-' or '_'. An unknown prefix, as in "x-foo",
    // gives an empty text from value().
    if (cut > 0)
        return codes.value(text.left(cut));
    // Any text that is neither known nor a tag with a known prefix, such as "und", gives an empty
    // code.
    return QString();
}

QString LanguageName(const QString& dvdCode)
{
    // Only two-letter codes have names: "ger" gives an empty text, while " DE " gives "German".
    return table().nameOf.value(dvdCode.trimmed().toLower());
}
