#pragma once

#include <QStringList>
#include <QtGlobal>

// What a DVD title's program stream is made of, pack by pack: where the bytes beyond the
// encoders' own go. A pack counts as video or audio by its first elementary-stream packet.
struct PackCensus {
    qint64 packs = 0;
    qint64 navPacks = 0;       // PCI and DSI (private stream 2): one per VOBU
    qint64 videoPacks = 0;
    qint64 audioPacks = 0;
    qint64 paddingPacks = 0;   // nothing but a padding packet
    qint64 videoPayload = 0;   // MPEG-2 video bytes
    qint64 audioPayload = 0;   // AC-3 bytes, without the 4-byte sub-stream header
    qint64 paddingBytes = 0;   // padding packets (headers included) and pack stuffing
    qint64 unreadable = 0;     // packs that do not begin with an MPEG-2 pack header

};

// Reads the files one after another as one stream of 2048-byte packs.
PackCensus CountPacks(const QStringList& files);
