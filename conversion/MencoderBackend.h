#pragma once

#include "conversion/EncoderBackend.h"

// mencoder with the program's own conversion and preview templates.
class MencoderBackend : public EncoderBackend {
public:
    // program: the mencoder to run, a path or a bare name.
    explicit MencoderBackend(QString program = QStringLiteral("mencoder")) : program_(std::move(program)) {}

    QString name() const override { return QStringLiteral("mencoder"); }
    ToolCommand conversion(const EncodeSettings& settings) const override;
    ToolCommand preview(const EncodeSettings& settings, const QString& outputFile) const override;
    std::unique_ptr<ProgressReader> progressReader() const override;

private:
    QString program_;
};

// mencoder's status lines carry "( 5%)": the first "(" and the first "%)" enclose the number.
class MencoderProgress : public ProgressReader {
public:
    std::optional<int> percentFor(const QString& line) override;
};
