/*
 * Cuts each file into 2048-byte packs and tallies each pack's kind and the video, audio and
 * padding bytes in it. countPack checks the MPEG-2 pack header, skips its stuffing, then walks the
 * PES packets by their length fields; the first packet it recognises names the pack's kind. All
 * files add into one census.
 */
#include "PackCensus.h"

#include <QFile>

namespace {

constexpr int kPackSize = 2048;

int byteAt(const QByteArray& pack, qsizetype at)
{
    // Positions past the end read as 0, so a short last pack fails the header checks instead of
    // being read beyond its end.
    return at < pack.size() ? uchar(pack[at]) : 0;
}

bool isStartCode(const QByteArray& pack, qsizetype at)
{
    // Needs four bytes so that the stream id at at + 3 exists.
    return at + 4 <= pack.size() && pack[at] == 0 && pack[at + 1] == 0 && pack[at + 2] == 1;
}

void countPack(const QByteArray& pack, PackCensus& census)
{
    ++census.packs;
    // An MPEG-2 pack header: start code 0xBA, the first bits after it 01, 14 bytes and stuffing.
    if (!isStartCode(pack, 0) || byteAt(pack, 3) != 0xBA || (byteAt(pack, 4) & 0xC0) != 0x40) {
        ++census.unreadable;
        return;
    }
    // The low three bits of byte 13 give the stuffing length; 0xF8, for example, means none, and
    // the first packet starts at byte 14.
    const int stuffing = byteAt(pack, 13) & 0x07;
    census.paddingBytes += stuffing;
    qsizetype at = 14 + stuffing;
    enum Kind { None, Nav, Video, Audio, Padding } kind = None;
    while (isStartCode(pack, at) && at + 6 <= pack.size()) {
        const int id = byteAt(pack, at + 3);
        const int length = byteAt(pack, at + 4) << 8 | byteAt(pack, at + 5);
        const int headerData = byteAt(pack, at + 8);
        // The payload after the PES header's two flag bytes, its length byte and its data.
        const int payload = length - 3 - headerData;
        if (id == 0xBF && kind == None) {
            kind = Nav;
        } else if (id >= 0xE0 && id <= 0xEF) {
            census.videoPayload += payload;
            if (kind == None)
                kind = Video;
        } else if (id == 0xBD || (id >= 0xC0 && id <= 0xDF)) {
            census.audioPayload += id == 0xBD ? payload - 4 : payload;
            if (kind == None)
                kind = Audio;
        } else if (id == 0xBE) {
            // 6 counts the start code, the stream id and the two length bytes, which the length
            // field leaves out.
            census.paddingBytes += 6 + length;
            if (kind == None)
                kind = Padding;
        }
        at += 6 + length;
    }
    switch (kind) {
    case Nav: ++census.navPacks; break;
    case Video: ++census.videoPacks; break;
    case Audio: ++census.audioPacks; break;
    case Padding: ++census.paddingPacks; break;
    case None: ++census.unreadable; break;
    }
}

} // namespace

PackCensus CountPacks(const QStringList& files)
{
    PackCensus census;
    for (const QString& name : files) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (QByteArray pack = file.read(kPackSize); !pack.isEmpty(); pack = file.read(kPackSize))
            countPack(pack, census);
    }
    return census;
}
