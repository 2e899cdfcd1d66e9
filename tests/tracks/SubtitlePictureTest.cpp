/*
 * Checks how subtitle cues are drawn as DVD subpictures. A cue's lines become a picture using only
 * the subtitle colours (text, outline and the edge step between them). It is placed bottom-centred
 * inside the title-safe area of a PAL or NTSC frame, squeezed for 16:9 discs, wrapped, and cut
 * when it has too many lines. A stream's cues are saved as numbered PNG files. Characters no
 * installed font holds are left out and named, and right-to-left lines are checked for their
 * direction. The helpers below count visible pixels, collect colours and find runs of inked
 * columns so the pictures can be measured.
 */
#include "menu/SubtitlePicture.h"

#include "QtPrinting.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A pixel counts as soon as its alpha is above zero; fully transparent pixels are background.
int visiblePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) != 0;
    }
    return count;
}

// Distinct ARGB values are collected, including the transparent background.
QSet<QRgb> coloursOf(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    }
    return colours;
}

} // namespace

TEST(SubtitlePicture, FourColoursBottomCentredInsideTheSafeArea)
{
    // Every combination of standard and aspect is checked.
    const struct {
        TvStandard standard;
        DvdAspect aspect;
    } cases[] = {{TvStandard::Pal, DvdAspect::Standard4x3}, {TvStandard::Pal, DvdAspect::Wide16x9},
                 {TvStandard::Ntsc, DvdAspect::Standard4x3}, {TvStandard::Ntsc, DvdAspect::Wide16x9}};
    for (const auto& c : cases) {
        const QSize frame = SubtitleFrameSize(c.standard);
        const SubtitlePicture picture =
            DrawSubtitleCue({QStringLiteral("Hello, world"), QStringLiteral("a second line")}, c.standard, c.aspect);
        ASSERT_FALSE(picture.image.isNull());
        EXPECT_EQ(picture.lineCount, 2);
        EXPECT_TRUE(picture.note.isEmpty());
        EXPECT_TRUE(HasOnlySubtitleColours(picture.image));
        // Text, outline and the step between them are all used.
        const QSet<QRgb> colours = coloursOf(picture.image);
        EXPECT_TRUE(colours.contains(kSubtitleText) && colours.contains(kSubtitleOutline)
                    && colours.contains(kSubtitleEdge))
            << colours.size();
        // Inside the title-safe area, bottom half, centred within a pixel or two; even place and size.
        const QRect area(picture.offset, picture.image.size());
        // The title-safe area is the frame less 10% on each side. For PAL 720x576 that is x 72, y
        // 57, 576 wide and 460 high, using integer division.
        const QRect safe(frame.width() / 10, frame.height() / 10, frame.width() * 8 / 10, frame.height() * 8 / 10);
        EXPECT_TRUE(safe.contains(area)) << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
        EXPECT_GT(area.top(), frame.height() / 2);
        // right() is left + width - 1, so left + right + 1 is twice the centre. For a 300-pixel
        // picture at x 210 in a 720 frame, that is 210 + 509 + 1 = 720. The tolerance of 4 allows
        // two pixels off centre.
        EXPECT_LE(std::abs(area.left() + area.right() + 1 - frame.width()), 4);
        // The bottom lies in the lowest fifth of the frame, so the text sits low and not merely
        // below the middle.
        EXPECT_GT(area.bottom(), frame.height() * 8 / 10);
        EXPECT_EQ(area.x() % 2, 0);
        EXPECT_EQ(area.y() % 2, 0);
        EXPECT_EQ(area.width() % 2, 0);
        EXPECT_EQ(area.height() % 2, 0);
    }
}

TEST(SubtitlePicture, WideDiscsSqueezeTheTextAsTheTvWidensIt)
{
    // The same text drawn for a 16:9 disc is narrower in the frame by 3/4: the TV stretches it back.
    const QStringList lines = {QStringLiteral("The same words")};
    const SubtitlePicture standard = DrawSubtitleCue(lines, TvStandard::Pal, DvdAspect::Standard4x3);
    const SubtitlePicture wide = DrawSubtitleCue(lines, TvStandard::Pal, DvdAspect::Wide16x9);
    EXPECT_EQ(standard.image.height(), wide.image.height());
    const double ratio = double(wide.image.width()) / standard.image.width();
    // Only the width changes: the 16:9 picture is about 3/4 as wide (within 0.03) at the same
    // height.
    EXPECT_NEAR(ratio, 0.75, 0.03);
}

TEST(SubtitlePicture, LongLinesAreWrappedAndACueTooLongIsCutWithANote)
{
    const QString longLine = QStringLiteral("This sentence is far too long to be shown on one line of a television "
                                            "screen and has to be wrapped");
    const SubtitlePicture wrapped = DrawSubtitleCue({longLine}, TvStandard::Pal, DvdAspect::Standard4x3);
    EXPECT_GE(wrapped.lineCount, 2);
    // The right edge stays within 648 pixels (720 * 9 / 10), the right border of the safe area.
    EXPECT_LE(wrapped.image.width() + wrapped.offset.x(), 720 * 9 / 10);
    // A word longer than the screen is broken between letters.
    const SubtitlePicture word = DrawSubtitleCue({QString(80, QLatin1Char('W'))}, TvStandard::Pal,
                                                 DvdAspect::Standard4x3);
    // Eighty W's fit on no line, so they are broken into several lines, and the left edge still
    // stays at or right of 72.
    EXPECT_GE(word.lineCount, 2);
    EXPECT_GE(word.offset.x(), 72);

    const int fit = MaxSubtitleLines(TvStandard::Pal);
    EXPECT_GE(fit, 6);
    QStringList many;
    for (int i = 0; i < fit + 3; ++i)
        many << QStringLiteral("line %1").arg(i + 1);
    // The last argument names the cue's place and begins the note. With fit + 3 lines, only fit
    // lines are drawn and the note counts the 3 left out.
    const SubtitlePicture cut = DrawSubtitleCue(many, TvStandard::Pal, DvdAspect::Standard4x3,
                                                QStringLiteral("film.srt, line 40"));
    EXPECT_EQ(cut.lineCount, fit);
    EXPECT_EQ(cut.note, QStringLiteral("film.srt, line 40: the cue needs %1 lines on the screen, %2 fit; the last 3 "
                                       "are left out")
                            .arg(fit + 3)
                            .arg(fit));
    // A cut cue still starts at or below y 57 (576 / 10), inside the safe area.
    EXPECT_GE(cut.offset.y(), 576 / 10);
    EXPECT_TRUE(HasOnlySubtitleColours(cut.image));
}

TEST(SubtitlePicture, EmptyCuesDrawNothingAndOtherColoursAreFound)
{
    // No lines gives a null image and a line count of zero.
    const SubtitlePicture empty = DrawSubtitleCue({}, TvStandard::Pal, DvdAspect::Standard4x3);
    EXPECT_TRUE(empty.image.isNull());
    EXPECT_EQ(empty.lineCount, 0);

    QImage image(4, 2, QImage::Format_ARGB32);
    image.fill(kSubtitleOutline);
    EXPECT_TRUE(HasOnlySubtitleColours(image));
    // Half-transparent white is not one of the subtitle colours, so one such pixel fails the
    // check.
    image.setPixel(3, 1, qRgba(255, 255, 255, 128));
    EXPECT_FALSE(HasOnlySubtitleColours(image));
}

TEST(SubtitlePicture, AStreamIsDrawnIntoPngFilesWithItsCues)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The fields are start ms, end ms, lines and the source line used in notes and errors.
    const QList<SubtitleCue> cues = {{1000, 2000, {QStringLiteral("first")}, 3},
                                     {2500, 3000, {QStringLiteral("second")}, 7}};
    const DrawnSubtitleStream stream =
        DrawSubtitleStream(cues, TvStandard::Ntsc, DvdAspect::Wide16x9, dir.path(), QStringLiteral("film.srt"));
    EXPECT_EQ(stream.error, QString());
    ASSERT_EQ(stream.cues.size(), 2);
    // Pictures are numbered from 1 with four digits, inside the given folder.
    EXPECT_EQ(stream.cues[0].imageFile, dir.filePath("cue0001.png"));
    EXPECT_EQ(stream.cues[1].startMs, 2500);
    EXPECT_EQ(stream.cues[1].endMs, 3000);
    const QImage saved(stream.cues[1].imageFile);
    ASSERT_FALSE(saved.isNull());
    EXPECT_TRUE(HasOnlySubtitleColours(saved));
    EXPECT_GT(visiblePixels(saved), 100);
    // The saved PNG, once converted to the loaded format, equals the picture drawn in memory for
    // the same cue.
    EXPECT_EQ(saved, DrawSubtitleCue({QStringLiteral("second")}, TvStandard::Ntsc, DvdAspect::Wide16x9)
                         .image.convertToFormat(saved.format()));

    // When the folder does not exist, the error names the source and the line of the first cue
    // (3), and the stream returns no cues at all.
    const DrawnSubtitleStream unwritable = DrawSubtitleStream(cues, TvStandard::Pal, DvdAspect::Standard4x3,
                                                              dir.filePath("missing/folder"), "film.srt");
    EXPECT_TRUE(unwritable.error.startsWith(QStringLiteral("The picture of film.srt, line 3 cannot be written to ")))
        << unwritable.error.toStdString();
    EXPECT_TRUE(unwritable.cues.isEmpty());
}

namespace {

// The picture's columns that show something, in runs separated by empty columns: the letters,
// or groups of joined letters, from left to right, as (first column, width).
QList<QPair<int, int>> inkRuns(const QImage& image)
{
    QList<QPair<int, int>> runs;
    int start = -1;
    // x runs one column past the width. At x == width the inner loop does not run and ink stays
    // false, which closes a run that touches the right edge.
    for (int x = 0; x <= image.width(); ++x) {
        bool ink = false;
        for (int y = 0; x < image.width() && y < image.height() && !ink; ++y)
            ink = qAlpha(image.pixel(x, y)) != 0;
        if (ink && start < 0)
            start = x;
        if (!ink && start >= 0) {
            // If columns 3 to 5 are inked and column 6 is empty, this records (3, 3).
            runs << qMakePair(start, x - start);
            start = -1;
        }
    }
    return runs;
}

} // namespace

TEST(SubtitlePicture, EveryScriptIsDrawnInItsOwnLettersNotInBoxes)
{
    // Two texts of as many characters in each script: boxes for letters no font holds would look
    // alike in both; letters do not.
    const struct {
        const char* script;
        QString text;
        QString other;
    } cases[] = {
        {"Chinese", QStringLiteral("你好世界"), QStringLiteral("谢谢朋友")},
        {"Japanese", QStringLiteral("こんにちは"), QStringLiteral("ありがとう")},
        {"Korean", QStringLiteral("안녕하세요"), QStringLiteral("감사합니다")},
        {"Arabic", QStringLiteral("مرحبا بكم"), QStringLiteral("شكرا جزيل")},
        {"Hebrew", QStringLiteral("שלום עולם"), QStringLiteral("תודה רבה!")},
        {"Cyrillic", QStringLiteral("Привет, мир"), QStringLiteral("Спасибо, да")},
        {"Greek", QStringLiteral("Γειά σου"), QStringLiteral("Ευχαριστώ")},
        {"Thai", QStringLiteral("สวัสดีครับ"), QStringLiteral("ขอบคุณมาก")},
    };
    for (const auto& c : cases) {
        const SubtitlePicture picture = DrawSubtitleCue({c.text}, TvStandard::Pal, DvdAspect::Standard4x3);
        const SubtitlePicture other = DrawSubtitleCue({c.other}, TvStandard::Pal, DvdAspect::Standard4x3);
        EXPECT_EQ(picture.undrawable, QStringList()) << c.script;
        EXPECT_EQ(other.undrawable, QStringList()) << c.script;
        ASSERT_FALSE(picture.image.isNull()) << c.script;
        // Over 500 visible pixels shows the text was really drawn and not reduced to a few marks.
        EXPECT_GT(visiblePixels(picture.image), 500) << c.script;
        EXPECT_TRUE(HasOnlySubtitleColours(picture.image)) << c.script;
        EXPECT_NE(picture.image, other.image) << c.script;
    }
    // What no font holds is left out and named, never drawn as a box.
    const SubtitlePicture privateUse = DrawSubtitleCue({QStringLiteral("\uE000\uE001")}, TvStandard::Pal,
                                                       DvdAspect::Standard4x3);
    // Each character is named as "U+" plus upper-case hex, in order. With nothing left to draw, no
    // image is made.
    EXPECT_EQ(privateUse.undrawable, (QStringList{"U+E000", "U+E001"}));
    EXPECT_TRUE(privateUse.image.isNull());
    const SubtitlePicture mixed = DrawSubtitleCue({QStringLiteral("Hi \uE000there")}, TvStandard::Pal,
                                                  DvdAspect::Standard4x3);
    EXPECT_EQ(mixed.undrawable, QStringList{"U+E000"});
    // The character is removed with no gap, so the picture equals the one drawn for the text
    // without it.
    EXPECT_EQ(mixed.image, DrawSubtitleCue({QStringLiteral("Hi there")}, TvStandard::Pal, DvdAspect::Standard4x3).image);
}

TEST(SubtitlePicture, ALineInAScriptWrittenRightToLeftEndsAtItsLeft)
{
    // The "!" closes the sentence: at its right in English, at its left in Arabic and Hebrew.
    const SubtitlePicture mark = DrawSubtitleCue({QStringLiteral("!")}, TvStandard::Pal, DvdAspect::Standard4x3);
    // The mark alone draws as a single run, and its width is the yardstick for the cases below.
    ASSERT_EQ(inkRuns(mark.image).size(), 1);
    const int markWidth = inkRuns(mark.image).first().second;
    const struct {
        const char* script;
        QString text;
        bool rightToLeft;
    } cases[] = {
        {"Arabic", QStringLiteral("مرحبا !"), true},
        {"Hebrew", QStringLiteral("שלום !"), true},
        {"English", QStringLiteral("Hello !"), false},
    };
    for (const auto& c : cases) {
        const QList<QPair<int, int>> runs = inkRuns(DrawSubtitleCue({c.text}, TvStandard::Pal,
                                                                    DvdAspect::Standard4x3).image);
        ASSERT_GE(runs.size(), 2) << c.script;
        // In a right-to-left line the sentence's end, the "!", is the leftmost run, and its first
        // word is the rightmost.
        const QPair<int, int> end = c.rightToLeft ? runs.first() : runs.last();
        const QPair<int, int> start = c.rightToLeft ? runs.last() : runs.first();
        EXPECT_NEAR(end.second, markWidth, 2) << c.script;
        // The opposite run must be clearly wider than the mark, so it is a word and not a second
        // mark.
        EXPECT_GT(start.second, markWidth + 4) << c.script;
    }
}

TEST(SubtitlePicture, AStreamNamesTheCharactersNoFontHoldsOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Only cues 3 and 11 hold undrawable characters. U+E000 appears in both, and U+F0001 lies
    // outside the 16-bit range.
    const QList<SubtitleCue> cues = {
        SubtitleCue{0, 1000, {QStringLiteral("One \uE000")}, 3},
        SubtitleCue{1000, 2000, {QStringLiteral("Two")}, 7},
        SubtitleCue{2000, 3000, {QStringLiteral("\uE000 three \U000F0001")}, 11},
    };
    const DrawnSubtitleStream stream = DrawSubtitleStream(cues, TvStandard::Pal, DvdAspect::Standard4x3, dir.path(),
                                                          QStringLiteral("film.srt"));
    ASSERT_EQ(stream.error, QString());
    EXPECT_EQ(stream.cues.size(), 3);
    // The stream gives a single note: it lists the lines of the affected cues and names each
    // character once, in first-seen order.
    EXPECT_EQ(stream.notes, QStringList{"film.srt, the cues at lines 3, 11: no installed font holds U+E000, U+F0001; "
                                        "left out"});
}
