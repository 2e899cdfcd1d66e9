#pragma once

#include "conversion/EncodeSettings.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// A command ready for a runner: the program and its arguments, each typed value inside the
// argument where it stands, and the one-line form shown to people.
struct EncoderCommand {
    QString program;
    QStringList arguments;
    QString rendered;
};

// Reads the progress of a run from the encoder's output, one line at a time.
class ProgressReader {
public:
    virtual ~ProgressReader() = default;
    // The whole percentage this line shows, if it shows one.
    virtual std::optional<int> percentFor(const QString& line) = 0;
};

// Turns the window's settings into an encoder's command lines.
class EncoderBackend {
public:
    virtual ~EncoderBackend() = default;
    virtual QString name() const = 0;
    virtual EncoderCommand conversion(const EncodeSettings& settings) const = 0;
    // The first seconds of the source, written to outputFile.
    virtual EncoderCommand preview(const EncodeSettings& settings, const QString& outputFile) const = 0;
    virtual std::unique_ptr<ProgressReader> progressReader() const = 0;
};
