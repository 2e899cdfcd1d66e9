#pragma once

#include "mediainfo/MediaInfoDll.h"

#include <QString>
#include <cstddef>

// What the program asks MediaInfo about one file. The probe's rules read a source through
// this, so they can be tried on a table of the library's answers without a clip.
class MediaInfoSource {
public:
    virtual ~MediaInfoSource() = default;

    // Opens the file; 0 when the library cannot read it.
    virtual std::size_t open(const QString& file) = 0;
    // A library-wide setting: it stays in force for every later report, of any file, until
    // it is set again.
    virtual QString option(const QString& name, const QString& value) = 0;
    // The report of the open file for the options in force.
    virtual QString inform() = 0;
    // A value as text of the first stream of that kind, found by parameter name; empty when
    // there is no such stream or value.
    virtual QString get(MediaInfoDll::StreamKind kind, const QString& parameter) = 0;
    // The same of the stream of that kind with the number given, counted from 0.
    virtual QString get(MediaInfoDll::StreamKind kind, std::size_t streamNumber, const QString& parameter) = 0;
};

// The library itself, one handle of it. Making one binds the library first and fails
// (AppError naming the library) when it cannot; the file is closed and the handle released
// when this ends.
class LibraryMediaInfo : public MediaInfoSource {
public:
    explicit LibraryMediaInfo(MediaInfoDll::Library& library = MediaInfoDll::DefaultLibrary());

    std::size_t open(const QString& file) override;
    QString option(const QString& name, const QString& value) override;
    QString inform() override;
    QString get(MediaInfoDll::StreamKind kind, const QString& parameter) override;
    QString get(MediaInfoDll::StreamKind kind, std::size_t streamNumber, const QString& parameter) override;

private:
    MediaInfoDll::Handle handle_;
};
