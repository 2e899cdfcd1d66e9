#pragma once

#include "conversion/EncodeSettings.h"
#include "platform/ToolCommand.h"

#include <memory>
#include <optional>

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
    virtual ToolCommand conversion(const EncodeSettings& settings) const = 0;
    // The first seconds of the source, written to outputFile.
    virtual ToolCommand preview(const EncodeSettings& settings, const QString& outputFile) const = 0;
    virtual std::unique_ptr<ProgressReader> progressReader() const = 0;
};
