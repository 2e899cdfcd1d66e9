#pragma once

#include <QString>

// DVD-Video labels a sound or subtitle stream with a two-letter ISO 639-1 code, and dvdauthor
// refuses anything else ("Cannot parse subpicture option 'deu'"). Sources label their streams
// with ISO 639-2 (Matroska, MP4: "ger", "deu"), ISO 639-1 ("de"), an IETF tag ("de-AT", "pt_BR")
// or, in MediaInfo's texts, an English name ("German").

// The two-letter code for any of those forms, in lower case: "ger", "deu", "de", "de-AT",
// "German" all give "de". Empty for a language DVD-Video has no code for, for "und"
// (undetermined), "mul" (several), "zxx" (no language), "mis" and for anything unknown: such a
// stream is left without a language rather than labelled wrongly.
QString DvdLanguageCode(const QString& language);

// The English name of a two-letter code ("de" -> "German"); empty for an unknown code.
QString LanguageName(const QString& dvdCode);
