#pragma once

#include "conversion/EncoderBackend.h"

#include <QtGlobal>

// How far dvdauthor has got with a title, from its status lines. It reads the stream once
// ("STAT: VOBU 16 at 7MB, 1 PGCs", in MiB of the stream) and then fixes the VOBUs it found
// ("STAT: fixing VOBU at 7MB (17/34, 47%)"): the reading counts for the first 90 %, the fixing
// for the rest.
class DvdauthorProgress : public ProgressReader {
public:
    explicit DvdauthorProgress(qint64 streamBytes) : streamBytes_(streamBytes) {}
    std::optional<int> percentFor(const QString& line) override;

private:
    qint64 streamBytes_;
};

// How far mkisofs has got with an image: " 58.73% done, estimate finish ...", rounded down.
class MkisofsProgress : public ProgressReader {
public:
    std::optional<int> percentFor(const QString& line) override;
};
