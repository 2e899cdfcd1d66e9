/*
 * Loads the MediaInfo shared library with dlopen, resolves its seven entry points into an
 * EntryPoints table and wraps one library handle per file in Handle. A Library binds once: load()
 * retries until every symbol is found, then sets the library-wide CharSet to UTF-8. Handle's
 * constructor binds on demand and throws AppError on failure. Each call into the library runs
 * under a Utf8CharacterType, and a Handle keeps only a reference to its library's table, so the
 * library must outlive it.
 */
#include "mediainfo/MediaInfoDll.h"

#include "mediainfo/Utf8CharacterType.h"
#include "platform/AppError.h"

#include <dlfcn.h>

namespace MediaInfoDll {

namespace {

// Stores the symbol in target and reports whether it was found; failure keeps only the first
// missing name, so a later miss does not overwrite it.
template <typename Function>
bool lookUp(void* module, const char* name, Function& target, QString& failure)
{
    target = reinterpret_cast<Function>(dlsym(module, name));
    if (!target && failure.isEmpty())
        failure = QStringLiteral("entry point %1 not found").arg(QLatin1String(name));
    return target != nullptr;
}

QString fromLibrary(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace

Library::Library(QString fileName) : fileName_(std::move(fileName)) {}

Library::Library(QString fileName, const EntryPoints& entries) : fileName_(std::move(fileName)), entries_(entries)
{
    // Bound only when all seven are given; such a library has no module, so load() returns at once
    // and the destructor has nothing to close.
    bound_ = entries.MediaInfoA_New && entries.MediaInfoA_Open && entries.MediaInfoA_Option && entries.MediaInfoA_Inform
             && entries.MediaInfoA_Get && entries.MediaInfo_Close && entries.MediaInfo_Delete;
    if (!bound_)
        failure_ = QStringLiteral("entry points missing");
}

Library::~Library()
{
    // A bound library stays loaded: its settings are process-wide and a handle may still be
    // in use while the program ends; unloading it gains nothing.
    if (module_ && !bound_)
        dlclose(module_);
}

bool Library::load()
{
    if (bound_)
        return true;
    failure_.clear();
    // A module opened by an earlier attempt whose lookups failed is reused, so only the symbols
    // are looked up again.
    if (!module_) {
        module_ = dlopen(fileName_.toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!module_) {
            const char* why = dlerror();
            failure_ = why ? QString::fromLocal8Bit(why) : QStringLiteral("cannot be loaded");
            return false;
        }
    }
    EntryPoints found;
    // The &= still calls lookUp after a miss, and failure_ keeps naming the first missing entry
    // point.
    bool all = true;
    all &= lookUp(module_, "MediaInfoA_New", found.MediaInfoA_New, failure_);
    all &= lookUp(module_, "MediaInfoA_Open", found.MediaInfoA_Open, failure_);
    all &= lookUp(module_, "MediaInfoA_Option", found.MediaInfoA_Option, failure_);
    all &= lookUp(module_, "MediaInfoA_Inform", found.MediaInfoA_Inform, failure_);
    all &= lookUp(module_, "MediaInfoA_Get", found.MediaInfoA_Get, failure_);
    all &= lookUp(module_, "MediaInfo_Close", found.MediaInfo_Close, failure_);
    all &= lookUp(module_, "MediaInfo_Delete", found.MediaInfo_Delete, failure_);
    if (!all)
        return false;
    // The 8-bit interface speaks the locale's encoding unless told otherwise; UTF-8 is what
    // Qt hands us and what file names on this system are.
    {
        Utf8CharacterType utf8;
        found.MediaInfoA_Option(nullptr, "CharSet", "UTF-8");
    }
    // The table is stored and bound_ set only once every symbol was found and CharSet set, so a
    // partial table never reaches a Handle.
    entries_ = found;
    bound_ = true;
    return true;
}

Library& DefaultLibrary()
{
    // A function-local static, made on first use and shared by every default Handle.
    static Library library{QString::fromLatin1(kLibraryName)};
    return library;
}

bool LoadMediaInfoLibrary()
{
    return DefaultLibrary().load();
}

namespace {

const EntryPoints& boundEntries(Library& library)
{
    if (!library.isBound() && !library.load())
        throw AppError(QStringLiteral("The MediaInfo library %1 could not be loaded (%2). "
                                      "Install MediaInfo (package libmediainfo0v5) to read sources.")
                           .arg(library.fileName(), library.failure()));
    return library.entries();
}

} // namespace

Handle::Handle(Library& library) : entries_(boundEntries(library))
{
    Utf8CharacterType utf8;
    handle_ = entries_.MediaInfoA_New();
    if (!handle_)
        throw AppError(QStringLiteral("The MediaInfo library %1 could not create a handle.").arg(library.fileName()));
}

Handle::~Handle()
{
    Close();
}

void Handle::Close()
{
    // Close comes before Delete; nulling handle_ makes a second Close, and the destructor after
    // it, do nothing.
    if (!handle_)
        return;
    Utf8CharacterType utf8;
    entries_.MediaInfo_Close(handle_);
    entries_.MediaInfo_Delete(handle_);
    handle_ = nullptr;
}

std::size_t Handle::Open(const QString& file)
{
    Utf8CharacterType utf8;
    return handle_ ? entries_.MediaInfoA_Open(handle_, file.toUtf8().constData()) : 0;
}

QString Handle::Option(const QString& option, const QString& value)
{
    Utf8CharacterType utf8;
    // Passes the null handle, so the setting is library-wide and still works after Close.
    return fromLibrary(entries_.MediaInfoA_Option(nullptr, option.toUtf8().constData(), value.toUtf8().constData()));
}

QString Handle::Inform()
{
    Utf8CharacterType utf8;
    return handle_ ? fromLibrary(entries_.MediaInfoA_Inform(handle_, 0)) : QString();
}

QString Handle::Get(StreamKind kind, const QString& parameter)
{
    return Get(kind, 0, parameter);
}

QString Handle::Get(StreamKind kind, std::size_t streamNumber, const QString& parameter)
{
    Utf8CharacterType utf8;
    if (!handle_)
        return QString();
    // Info_Text asks for the value as text and Info_Name has the parameter matched by name; a null
    // result becomes a null QString.
    return fromLibrary(entries_.MediaInfoA_Get(handle_, kind, streamNumber, parameter.toUtf8().constData(),
                                               Info_Text, Info_Name));
}

} // namespace MediaInfoDll
