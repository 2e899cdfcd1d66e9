/*
 * Checks how ffprobe's JSON stream list becomes sound and subtitle tracks, the video's start time,
 * or an error when the answer can't be read. The checks use one fixed Matroska answer and a few
 * small inline ones. They also check the ffprobe argument list built for a source, and how
 * ffprobe's hex dumps of private data are turned into bytes.
 */
#include "tracks/FfprobeStreams.h"

#include "QtPrinting.h"

#include <gtest/gtest.h>

namespace {

// ffprobe 5.1's answer for a Matroska file (trimmed to the fields read): video, English mono AAC,
// German 5.1 AAC with a title, an SRT and a forced ASS track, a VobSub track whose private data
// holds its palette, and a PGS track tagged by another muxer in upper case.
const char* const kProbe = R"({
 "streams": [
  {"index": 0, "codec_name": "mpeg4", "codec_type": "video", "width": 320, "height": 240,
   "start_time": "0.023000", "disposition": {"default": 0, "forced": 0}},
  {"index": 1, "codec_name": "aac", "codec_type": "audio", "channels": 1, "channel_layout": "mono",
   "sample_rate": "48000", "disposition": {"default": 1, "forced": 0},
   "tags": {"language": "eng", "DURATION": "00:00:04.033000000"}},
  {"index": 2, "codec_name": "aac", "codec_type": "audio", "channels": 6, "channel_layout": "5.1",
   "sample_rate": "44100", "disposition": {"default": 0, "forced": 0},
   "tags": {"language": "ger", "title": "Deutsch"}},
  {"index": 3, "codec_name": "subrip", "codec_type": "subtitle", "extradata": "\n",
   "disposition": {"default": 1, "forced": 0}, "tags": {"language": "eng"}},
  {"index": 4, "codec_name": "ass", "codec_type": "subtitle",
   "extradata": "\n00000000: 5b53 6372 6970 7420 496e 666f 5d0a 5363  [Script Info].Sc\n",
   "disposition": {"default": 0, "forced": 1}, "tags": {"language": "fre"}},
  {"index": 5, "codec_name": "dvd_subtitle", "codec_type": "subtitle", "width": 720, "height": 576,
   "extradata": "\n00000000: 7369 7a65 3a20 3732 3078 3537 360a 7061  size: 720x576.pa\n00000010: 6c65 7474 653a 2030 3030 3030 302c 2030  lette: 000000, 0\n00000020: 3030 3066 662c 2030 3066 6630 302c 2066  000ff, 00ff00, f\n00000030: 6630 3030 302c 2066 6666 6630 302c 2066  f0000, ffff00, f\n00000040: 6630 3066 662c 2030 3066 6666 662c 2066  f00ff, 00ffff, f\n00000050: 6666 6666 662c 2038 3038 3030 302c 2038  fffff, 808000, 8\n00000060: 3038 3066 662c 2038 3030 3038 302c 2038  080ff, 800080, 8\n00000070: 3066 6638 302c 2030 3038 3038 302c 2066  0ff80, 008080, f\n00000080: 6638 3038 302c 2035 3535 3535 352c 2061  f8080, 555555, a\n00000090: 6161 6161 610a                           aaaaa.\n",
   "disposition": {"default": 0, "forced": 0}, "tags": {"language": "fre"}},
  {"index": 6, "codec_name": "hdmv_pgs_subtitle", "codec_type": "subtitle", "width": 1920, "height": 1080,
   "disposition": {"default": 0, "forced": 0}, "tags": {"LANGUAGE": "jpn", "TITLE": "Signs"}},
  {"index": 7, "codec_name": "dvb_teletext", "codec_type": "subtitle", "tags": {"language": "und"}}
 ]
})";

} // namespace

// Only the two audio streams among the eight end up in audio, in stream order, and each is
// compared whole against an expected AudioTrack.
TEST(StreamProbe, SoundTracksWithIndexCodecChannelsLanguageAndTitle)
{
    const SourceTracks tracks = ParseStreamProbe(kProbe, QStringLiteral("film.mkv"));
    EXPECT_EQ(tracks.error, QString());
    ASSERT_EQ(tracks.audio.size(), 2);
    AudioTrack english;
    english.streamIndex = 1;
    english.codec = "aac";
    english.channels = 1;
    english.channelLayout = "mono";
    english.sampleRate = 48000;
    english.language = "eng";
    english.dvdLanguage = "en";
    english.isDefault = true;
    EXPECT_EQ(tracks.audio[0], english);
    // The German track starts as a copy of the English one, so codec stays aac; isDefault is
    // cleared because stream 2 has disposition default 0.
    AudioTrack german = english;
    german.streamIndex = 2;
    german.channels = 6;
    german.channelLayout = "5.1";
    german.sampleRate = 44100;
    german.language = "ger";
    german.dvdLanguage = "de";
    // The title comes from the stream's tags; the English stream has no title tag, so its title
    // stays empty.
    german.title = "Deutsch";
    german.isDefault = false;
    EXPECT_EQ(tracks.audio[1], german);
}

// Streams 3 to 7 become five subtitle tracks in stream order; the teletext stream is kept as kind
// Other rather than dropped, with an empty DVD code because und names no language.
TEST(StreamProbe, SubtitleStreamsWithKindFlagsAndTheVobSubPalette)
{
    const SourceTracks tracks = ParseStreamProbe(kProbe, QStringLiteral("film.mkv"));
    ASSERT_EQ(tracks.subtitles.size(), 5);
    // The PGS stream writes its tags as LANGUAGE and TITLE, yet its row expects jpn and Signs, so
    // tag names must match whatever their case.
    const struct {
        int index;
        SubtitleKind kind;
        const char* language;
        const char* dvdLanguage;
        const char* title;
        bool isDefault;
        bool forced;
    } expected[] = {
        {3, SubtitleKind::Srt, "eng", "en", "", true, false},
        {4, SubtitleKind::Ass, "fre", "fr", "", false, true},
        {5, SubtitleKind::DvdBitmap, "fre", "fr", "", false, false},
        {6, SubtitleKind::PgsBitmap, "jpn", "ja", "Signs", false, false},
        {7, SubtitleKind::Other, "und", "", "", false, false},
    };
    for (int i = 0; i < 5; ++i) {
        const SubtitleTrack& track = tracks.subtitles[i];
        EXPECT_EQ(track.streamIndex, expected[i].index);
        EXPECT_EQ(track.kind, expected[i].kind) << i;
        EXPECT_EQ(track.language, QString::fromLatin1(expected[i].language)) << i;
        EXPECT_EQ(track.dvdLanguage, QString::fromLatin1(expected[i].dvdLanguage)) << i;
        EXPECT_EQ(track.title, QString::fromLatin1(expected[i].title)) << i;
        EXPECT_EQ(track.isDefault, expected[i].isDefault) << i;
        EXPECT_EQ(track.forced, expected[i].forced) << i;
        // All five are streams inside the film, so none names a file of its own.
        EXPECT_TRUE(track.file.isEmpty());
    }
    // The sixteen colours in the order the VobSub stream's private data lists them, as 24-bit
    // values.
    const QList<quint32> palette = {0x000000, 0x0000ff, 0x00ff00, 0xff0000, 0xffff00, 0xff00ff, 0x00ffff, 0xffffff,
                                    0x808000, 0x8080ff, 0x800080, 0x80ff80, 0x008080, 0xff8080, 0x555555, 0xaaaaaa};
    EXPECT_EQ(tracks.subtitles[2].palette, palette);
    EXPECT_EQ(tracks.subtitles[2].width, 720);
    EXPECT_EQ(tracks.subtitles[2].height, 576);
    // Only a DVD subtitle stream has a palette.
    EXPECT_TRUE(tracks.subtitles[1].palette.isEmpty());
    // ASS counts as text, PGS as bitmap, and teletext as neither.
    EXPECT_TRUE(IsTextSubtitle(tracks.subtitles[1].kind));
    EXPECT_TRUE(IsBitmapSubtitle(tracks.subtitles[3].kind));
    EXPECT_FALSE(IsTextSubtitle(tracks.subtitles[4].kind) || IsBitmapSubtitle(tracks.subtitles[4].kind));
}

// videoStartMs is the start_time of the first video stream that isn't an attached picture, in
// whole milliseconds: 0.023000 s gives 23.
TEST(StreamProbe, TheVideosStartButNotACoverPictures)
{
    EXPECT_EQ(ParseStreamProbe(kProbe, QStringLiteral("film.mkv")).videoStartMs, 23);
    const char* const covered = R"({"streams": [
      {"index": 0, "codec_type": "video", "codec_name": "mjpeg", "start_time": "0.000000",
       "disposition": {"attached_pic": 1}},
      {"index": 1, "codec_type": "video", "codec_name": "h264", "start_time": "1.400000",
       "disposition": {"attached_pic": 0}},
      {"index": 2, "codec_type": "video", "codec_name": "h264", "start_time": "2.000000"}]})";
    // The mjpeg cover with attached_pic 1 is passed over, and stream 1 at 1.4 s is taken before
    // stream 2 at 2.0 s, giving 1400.
    EXPECT_EQ(ParseStreamProbe(covered, QStringLiteral("song.mp4")).videoStartMs, 1400);
    // With no video stream at all, the start is unset rather than zero.
    EXPECT_EQ(ParseStreamProbe(R"({"streams": [{"index": 0, "codec_type": "audio"}]})", "a.mp3").videoStartMs,
              std::nullopt);
}

// Empty text, text that isn't JSON, an object without streams, and a JSON array all give the same
// message naming the source path, and no tracks.
TEST(StreamProbe, AnythingButFfprobesListIsAnErrorNamingTheSource)
{
    for (const char* text : {"", "not json", "{\"format\": {}}", "[1, 2]"}) {
        const SourceTracks tracks = ParseStreamProbe(text, QStringLiteral("/videos/film.mkv"));
        EXPECT_EQ(tracks.error,
                  QStringLiteral("The streams of /videos/film.mkv cannot be read: ffprobe gave no list of them"))
            << text;
        EXPECT_TRUE(tracks.audio.isEmpty() && tracks.subtitles.isEmpty());
    }
    // A source without sound or subtitles is no error.
    const SourceTracks silent = ParseStreamProbe(R"({"streams": []})", QStringLiteral("film.mkv"));
    EXPECT_EQ(silent.error, QString());
}

// The source stays one last argument even with blanks and a semicolon, since the command is a
// program plus a list of arguments; -show_data makes ffprobe print the extradata hex dumps the
// parser reads.
TEST(StreamProbe, TheCommandIsAnArgumentListWithTheSourceAsOneArgument)
{
    const ToolCommand absolute = StreamProbeCommand(QStringLiteral("/videos/my film; rm -rf.mkv"));
    EXPECT_EQ(absolute.program, QStringLiteral("ffprobe"));
    EXPECT_EQ(absolute.arguments,
              QStringList({"-v", "error", "-hide_banner", "-print_format", "json", "-show_streams", "-show_data",
                           "/videos/my film; rm -rf.mkv"}));
    // A relative name that looks like an option or a protocol stays a file.
    EXPECT_EQ(StreamProbeCommand(QStringLiteral("-film.mkv")).arguments.last(), QStringLiteral("file:-film.mkv"));
    // -film.mkv becomes file:-film.mkv and http:x.mkv becomes file:http:x.mkv, while the absolute
    // /videos path above is passed without the prefix.
    EXPECT_EQ(StreamProbeCommand(QStringLiteral("http:x.mkv")).arguments.last(), QStringLiteral("file:http:x.mkv"));
}

// HexDumpBytes takes the hex groups after each offset and colon and ignores the text column: the
// byte shown there as a dot comes out as a newline, and the short second line's one-byte group 0a
// adds a single byte.
TEST(StreamProbe, HexDumpLinesGiveTheirBytes)
{
    EXPECT_EQ(HexDumpBytes("\n00000000: 7369 7a65 3a20 3732 3078 3537 360a 7061  size: 720x576.pa\n"
                           "00000010: 6c65 0a                                le.\n"),
              QByteArray("size: 720x576\npale\n"));
    // A dump holding only the leading newline, like the subrip stream's extradata in the fixed
    // answer, yields no bytes.
    EXPECT_EQ(HexDumpBytes("\n"), QByteArray());
}
