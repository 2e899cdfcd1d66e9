#pragma once

#include <locale.h>

// MediaInfo turns file names and texts between 8-bit and wide characters with the C
// library's multibyte functions, which follow LC_CTYPE: under a non-UTF-8 character type
// ("C", as with LANG unset) it cannot open a name with non-ASCII letters. While one of these
// lives, the calling thread uses a UTF-8 character type; the rest of the program, and every
// other thread, keeps the locale it had.
class Utf8CharacterType {
public:
    Utf8CharacterType();
    ~Utf8CharacterType();
    Utf8CharacterType(const Utf8CharacterType&) = delete;
    Utf8CharacterType& operator=(const Utf8CharacterType&) = delete;

    // True when the thread's character type is UTF-8 now.
    static bool CurrentIsUtf8();

private:
    locale_t previous_ = nullptr;
    locale_t own_ = nullptr;
};
