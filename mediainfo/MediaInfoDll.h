#pragma once

#include <QString>
#include <cstddef>

// Our binding of the MediaInfo library: loaded at run time by name, so the program starts
// (and says what is missing) on a system without it. The library's 8-bit interface is used;
// texts cross it as UTF-8.
namespace MediaInfoDll {

// The file name the library is loaded by.
inline constexpr const char* kLibraryName = "libmediainfo.so.0";

enum StreamKind { Stream_General = 0, Stream_Video = 1, Stream_Audio = 2 };
enum InfoKind { Info_Name = 0, Info_Text = 1 };

using MediaInfoA_New_t = void* (*)();
using MediaInfoA_Open_t = std::size_t (*)(void* handle, const char* file);
using MediaInfoA_Option_t = const char* (*)(void* handle, const char* option, const char* value);
using MediaInfoA_Inform_t = const char* (*)(void* handle, std::size_t reserved);
using MediaInfoA_Get_t = const char* (*)(void* handle, int streamKind, std::size_t streamNumber,
                                         const char* parameter, int infoKind, int searchKind);
using MediaInfo_Close_t = void (*)(void* handle);
using MediaInfo_Delete_t = void (*)(void* handle);

// The library's entry points; each is null until found.
struct EntryPoints {
    MediaInfoA_New_t MediaInfoA_New = nullptr;
    MediaInfoA_Open_t MediaInfoA_Open = nullptr;
    MediaInfoA_Option_t MediaInfoA_Option = nullptr;
    MediaInfoA_Inform_t MediaInfoA_Inform = nullptr;
    MediaInfoA_Get_t MediaInfoA_Get = nullptr;
    MediaInfo_Close_t MediaInfo_Close = nullptr;
    MediaInfo_Delete_t MediaInfo_Delete = nullptr;
};

// One loaded copy of a library by file name.
class Library {
public:
    explicit Library(QString fileName);
    // A library whose entry points are known already (linked in, or stand-ins); bound when
    // every one is given.
    Library(QString fileName, const EntryPoints& entries);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // Loads the library and looks up every entry point; true when all were found. A bound
    // library stays bound; a failed attempt is tried again on the next call.
    bool load();
    bool isBound() const { return bound_; }
    const QString& fileName() const { return fileName_; }
    // Why the last load failed: the loader's message or the missing entry point.
    const QString& failure() const { return failure_; }
    const EntryPoints& entries() const { return entries_; }

private:
    QString fileName_;
    void* module_ = nullptr;
    bool bound_ = false;
    QString failure_;
    EntryPoints entries_;
};

// The program's copy, by kLibraryName.
Library& DefaultLibrary();

// Binds the program's copy; true when every entry point was found.
bool LoadMediaInfoLibrary();

// One handle of the library for one file. Opening fails with a message naming the library
// when it is not bound; the handle is closed and released when this ends, whichever way the
// caller leaves.
class Handle {
public:
    explicit Handle(Library& library = DefaultLibrary());
    ~Handle();
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    // Result as the library gives it (0 when it could not read the file).
    std::size_t Open(const QString& file);
    // A library-wide setting (the null handle).
    QString Option(const QString& option, const QString& value);
    QString Inform();
    // A value as text of the first stream of that kind, found by parameter name; empty
    // when there is no such stream or value.
    QString Get(StreamKind kind, const QString& parameter);
    // The same of the stream with that number among those of its kind, counted from 0.
    QString Get(StreamKind kind, std::size_t streamNumber, const QString& parameter);
    // Closes the file and releases the handle now; later calls are no-ops.
    void Close();

private:
    const EntryPoints& entries_;
    void* handle_ = nullptr;
};

} // namespace MediaInfoDll
