// The VOB check against MediaInfo 23.04's answers on DVD streams and on files no DVD takes.

#include "authoring/VobCheck.h"

#include "QtPrinting.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr TvStandard kPal = TvStandard::Pal;
constexpr TvStandard kNtsc = TvStandard::Ntsc;

// What MediaInfo tells of ffmpeg's "-target pal-dvd" with AC-3 sound.
VobFacts PalDvdStream()
{
    // Every field is text as MediaInfo reports it, and the failure lines quote these strings back;
    // an empty string stands for a value not told.
    VobFacts facts;
    facts.videoFormat = "MPEG Video";
    facts.videoFormatVersion = "Version 2";
    facts.width = "720";
    facts.height = "576";
    facts.frameRate = "25.000";
    facts.displayAspect = "16:9";
    facts.maximumBitrate = "9000000";
    // Each audio entry is format, format profile and sampling rate. The profile follows the format
    // in messages, as in "MPEG Audio Layer 3".
    facts.audio = {{"AC-3", "", "48000"}};
    facts.playTime = "2016";
    return facts;
}

// ... and of "-target ntsc-dvd" with two LPCM streams.
VobFacts NtscDvdStream()
{
    // Starts from the PAL facts, so video format, width, bitrate and play time stay; only height,
    // frame rate, aspect and sound change.
    VobFacts facts = PalDvdStream();
    facts.height = "480";
    facts.frameRate = "29.970";
    facts.displayAspect = "4:3";
    facts.audio = {{"PCM", "", "48000"}, {"PCM", "", "48000"}};
    return facts;
}

// One check: the TV standard chosen, a change applied to a fresh copy of the PAL stream, and the
// expected failure lines in order.
struct Case {
    const char* what;
    TvStandard tvStandard;
    std::function<void(VobFacts&)> change;
    QStringList expected;
};

} // namespace

TEST(VobCheck, EveryBrokenRuleIsOneLineNamingTheValueFound)
{
    // This is the shared tail of every PAL picture-size failure: 720x288 fails it while 352x288
    // passes.
    const QString palSizes = "a PAL DVD takes 720x576, 704x576, 352x576 or 352x288";
    // The clean cases expect an empty list, which shows the rules they pass. These include no
    // audio, a maximum bitrate of exactly 9,800,000 or none told, width 704, LPCM at 96 kHz and up
    // to eight audio streams.
    const Case cases[] = {
        {"a PAL DVD stream", kPal, [](VobFacts&) {}, {}},
        {"no sound at all", kPal, [](VobFacts& f) { f.audio.clear(); }, {}},
        {"the maximum bitrate the main window's encoders write", kPal,
         [](VobFacts& f) { f.maximumBitrate = "9800000"; }, {}},
        {"no maximum bitrate told", kPal, [](VobFacts& f) { f.maximumBitrate = ""; }, {}},
        {"704 wide", kPal, [](VobFacts& f) { f.width = "704"; }, {}},
        {"MPEG-1 at 352x288 with Layer II sound", kPal,
         [](VobFacts& f) {
             // Version 1 marks MPEG-1, which passes the video format rule just as MPEG-2 does.
             f.videoFormatVersion = "Version 1";
             f.width = "352";
             f.height = "288";
             // 4:3 is needed here, since 16:9 is taken only at width 720 or 704.
             f.displayAspect = "4:3";
             f.audio = {{"MPEG Audio", "Layer 2", "48000"}};
         },
         {}},
        {"LPCM at 96 kHz", kPal, [](VobFacts& f) { f.audio = {{"PCM", "", "96000"}}; }, {}},
        {"eight sound streams", kPal, [](VobFacts& f) { f.audio = QList<VobAudioFacts>(8, f.audio[0]); }, {}},
        {"an NTSC DVD stream", kNtsc, [](VobFacts& f) { f = NtscDvdStream(); }, {}},
        {"1920x1080 MPEG-2 with MPEG sound at 44.1 kHz", kPal,
         [](VobFacts& f) {
             // Several broken rules give one line each, ordered picture size, display aspect,
             // bitrate, then audio. The bitrate is shown in kbit/s, 20,000,000 / 1000 = 20000.
             f.width = "1920";
             f.height = "1080";
             f.maximumBitrate = "20000000";
             f.audio = {{"MPEG Audio", "Layer 2", "44100"}};
         },
         {"Picture size 1920x1080: " + palSizes,
          "Display aspect 16:9 at width 1920: a DVD takes 16:9 only at width 720 or 704",
          "Maximum video bitrate 20000 kbit/s: a DVD takes at most 9800 kbit/s",
          "Audio stream 1 sampling rate 44100 Hz: a DVD takes 48000 Hz"}},
        {"H.264 video with AAC sound", kPal,
         [](VobFacts& f) {
             f.videoFormat = "AVC";
             f.videoFormatVersion = "";
             // Audio streams are numbered from 1, so only stream 2, the AAC one, is reported, with
             // its profile after the format. The expected lines also show that LPCM may be 48000
             // or 96000 Hz while the other formats take 48000 only.
             f.audio = {{"AC-3", "", "48000"}, {"AAC", "LC", "48000"}};
         },
         {"Video format AVC: a DVD takes MPEG-2 or MPEG-1 video",
          "Audio stream 2 format AAC LC: a DVD takes AC-3, MPEG-1 Layer II or LPCM"}},
        {"MP3 sound", kPal, [](VobFacts& f) { f.audio = {{"MPEG Audio", "Layer 3", "48000"}}; },
         {"Audio stream 1 format MPEG Audio Layer 3: a DVD takes AC-3, MPEG-1 Layer II or LPCM"}},
        {"LPCM at 44.1 kHz", kPal, [](VobFacts& f) { f.audio = {{"PCM", "", "44100"}}; },
         {"Audio stream 1 sampling rate 44100 Hz: a DVD takes 48000 or 96000 Hz"}},
        {"AC-3 at 96 kHz", kPal, [](VobFacts& f) { f.audio = {{"AC-3", "", "96000"}}; },
         {"Audio stream 1 sampling rate 96000 Hz: a DVD takes 48000 Hz"}},
        {"nine sound streams", kPal, [](VobFacts& f) { f.audio = QList<VobAudioFacts>(9, f.audio[0]); },
         {"Audio streams 9: a DVD takes at most 8"}},
        {"an NTSC stream in a PAL dialog", kPal, [](VobFacts& f) { f = NtscDvdStream(); },
         {"Picture size 720x480: " + palSizes, "Frame rate 29.970 fps: a PAL DVD takes 25 fps"}},
        {"a PAL stream in an NTSC dialog", kNtsc, [](VobFacts&) {},
         {"Picture size 720x576: an NTSC DVD takes 720x480, 704x480, 352x480 or 352x240",
          "Frame rate 25.000 fps: an NTSC DVD takes 29.970 fps"}},
        {"half height at full width", kPal, [](VobFacts& f) { f.height = "288"; },
         {"Picture size 720x288: " + palSizes}},
        {"16:9 at half width", kPal, [](VobFacts& f) { f.width = "352"; },
         {"Display aspect 16:9 at width 352: a DVD takes 16:9 only at width 720 or 704"}},
        {"no frame rate told", kPal, [](VobFacts& f) { f.frameRate = ""; },
         {"Frame rate unknown: a PAL DVD takes 25 fps"}},
        {"an MPEG-4 part 2 stream", kPal,
         [](VobFacts& f) {
             // Any video format other than MPEG Video fails the format rule under its MediaInfo
             // name.
             f.videoFormat = "MPEG-4 Visual";
             f.videoFormatVersion = "";
         },
         {"Video format MPEG-4 Visual: a DVD takes MPEG-2 or MPEG-1 video"}},
        {"sound alone", kPal,
         [](VobFacts& f) {
             const QList<VobAudioFacts> audio = f.audio;
             // A default VobFacts has no video at all. The check then gives that single line and
             // nothing about size, rate or aspect.
             f = VobFacts();
             f.audio = audio;
         },
         {"No video stream: a DVD title takes MPEG-2 or MPEG-1 video"}},
        {"a file MediaInfo cannot read", kPal,
         [](VobFacts& f) {
             // With unread set, only that message comes back, after a fixed prefix, even though
             // every other field is empty.
             f = VobFacts();
             f.unread = "MediaInfo cannot read \"/video/film.vob\"";
         },
         {"The VOB could not be checked: MediaInfo cannot read \"/video/film.vob\""}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh PAL stream, so no change carries over into the next case.
        VobFacts facts = PalDvdStream();
        c.change(facts);
        EXPECT_EQ(VobCheckFailures(facts, c.tvStandard), c.expected) << c.what;
    }
}
