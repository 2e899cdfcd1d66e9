/*
 * Forwards each MediaInfoSource call unchanged to one MediaInfoDll::Handle; constructing one binds
 * the library and may throw AppError, and destroying it closes and releases the handle.
 */
#include "mediainfo/MediaInfoSource.h"

LibraryMediaInfo::LibraryMediaInfo(MediaInfoDll::Library& library) : handle_(library) {}

std::size_t LibraryMediaInfo::open(const QString& file)
{
    return handle_.Open(file);
}

QString LibraryMediaInfo::option(const QString& name, const QString& value)
{
    return handle_.Option(name, value);
}

QString LibraryMediaInfo::inform()
{
    return handle_.Inform();
}

QString LibraryMediaInfo::get(MediaInfoDll::StreamKind kind, const QString& parameter)
{
    return handle_.Get(kind, parameter);
}

QString LibraryMediaInfo::get(MediaInfoDll::StreamKind kind, std::size_t streamNumber, const QString& parameter)
{
    return handle_.Get(kind, streamNumber, parameter);
}
