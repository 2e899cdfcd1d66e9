#include "mediainfo/Utf8CharacterType.h"

#include <cstring>
#include <initializer_list>
#include <langinfo.h>

namespace {

// A locale like the thread's current one, but with a UTF-8 character type; null when the
// system has none of the usual UTF-8 locales.
locale_t utf8LikeCurrent()
{
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
        const locale_t base = duplocale(uselocale(static_cast<locale_t>(nullptr)));
        if (base == static_cast<locale_t>(nullptr))
            return nullptr;
        const locale_t candidate = newlocale(LC_CTYPE_MASK, name, base);
        if (candidate != static_cast<locale_t>(nullptr))
            return candidate; // base now belongs to candidate
        freelocale(base);
    }
    return nullptr;
}

} // namespace

bool Utf8CharacterType::CurrentIsUtf8()
{
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

Utf8CharacterType::Utf8CharacterType()
{
    if (CurrentIsUtf8())
        return;
    own_ = utf8LikeCurrent();
    if (own_ != static_cast<locale_t>(nullptr))
        previous_ = uselocale(own_);
}

Utf8CharacterType::~Utf8CharacterType()
{
    if (own_ == static_cast<locale_t>(nullptr))
        return;
    uselocale(previous_);
    freelocale(own_);
}
