#pragma once

#include "platform/LineRunner.h"
#include "windows/ChoiceIndexes.h"
#include "MainWindowHarness.h"
#include "ModalCloser.h"
#include "TestClips.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// The main window with a real encoder, driven as a user would, watching the gauge.
class RealConversion : public ::testing::Test {
protected:
    explicit RealConversion(std::shared_ptr<const EncoderBackend> encoder) : h(std::move(encoder))
    {
        QObject::connect(h.find<QProgressBar>("Gauge1"), &QProgressBar::valueChanged,
                         [this](int value) { highestGauge = std::max(highestGauge, value); });
        QObject::connect(&h.form.conversionRunner(), &LineRunner::ended,
                         [this](quint32 code) { reportedEnds.append(code); });
    }

    // The window's controls as the user leaves them, then "Start convert".
    void startConversion(const QString& source, const QString& target, TvStandard tvStandard, AspectChoice aspect,
                         const QString& scale, Quality quality = Quality::Good)
    {
        h.find<QLineEdit>("Edit1")->setText(source);
        h.find<QLineEdit>("Edit2")->setText(target);
        h.find<QComboBox>("ComboBox2")->setCurrentIndex(IndexOf(tvStandard));
        h.find<QComboBox>("ComboBox1")->setCurrentIndex(IndexOf(aspect));
        h.find<QLineEdit>("Edit4")->setText(scale);
        h.find<QComboBox>("ComboBox3")->setEditText("192");
        h.find<QComboBox>("highq")->setCurrentIndex(IndexOf(quality));
        QTest::mouseClick(h.find<QPushButton>("Button3"), Qt::LeftButton);
    }

    // The source picked through "...", the way its probe leaves the window, then "Start convert";
    // the target is the proposed one.
    QString pickAndConvert(const QString& source, AspectChoice aspect)
    {
        h.dialogs.filesToOpen << source;
        QTest::mouseClick(h.find<QPushButton>("Button1"), Qt::LeftButton);
        auto* aspects = h.find<QComboBox>("ComboBox1");
        aspects->setCurrentIndex(IndexOf(aspect));
        emit aspects->activated(IndexOf(aspect));
        QTest::mouseClick(h.find<QPushButton>("Button3"), Qt::LeftButton);
        return h.find<QLineEdit>("Edit2")->text();
    }

    // Waits for the end of the run started last. The runner tells, not the memo: the memo's cap
    // clears the whole memo when the line that reports the end is its 61st.
    bool waitForTheEnd(int timeoutMs = 120000)
    {
        const bool ended = WaitUntil([this] { return reportedEnds.size() > endsWaitedFor_; }, timeoutMs);
        endsWaitedFor_ = reportedEnds.size();
        return ended;
    }

    // The run waited for last ended with exit code 0, and the memo says so unless its cap has
    // just cleared it.
    void expectFinishedWithZero()
    {
        ASSERT_FALSE(reportedEnds.isEmpty());
        EXPECT_EQ(reportedEnds.last(), 0u);
        EXPECT_TRUE(memoText().isEmpty() || memoText().endsWith("Finish with exitcode: 0"))
            << memoText().right(400).toStdString();
    }

    // Clicks "Break" and waits for the run's end; the milliseconds it took, or -1 past the time-out.
    qint64 breakAndWait(int timeoutMs)
    {
        QElapsedTimer sinceBreak;
        sinceBreak.start();
        QTest::mouseClick(h.find<QPushButton>("Button4"), Qt::LeftButton);
        return waitForTheEnd(timeoutMs) ? sinceBreak.elapsed() : -1;
    }

    // A run that ended well: the full PAL frame with the display aspect given, and the source's
    // picture (as ffmpeg shows it, the right way up) in the area given, black around it.
    void expectPictureIn(const QString& target, const QString& source, const QString& aspect, const QString& area)
    {
        expectFinishedWithZero();
        const StreamFacts video = StreamsByKind(target).value("video");
        EXPECT_EQ(video.value("width"), "720");
        EXPECT_EQ(video.value("height"), "576");
        EXPECT_EQ(video.value("display_aspect_ratio"), aspect);
        const QString found = PictureArea(target);
        EXPECT_EQ(found, area);
        EXPECT_GT(Likeness(target, found, source), 25.0);
    }

    QString memoText() { return h.find<QPlainTextEdit>("Memo1")->toPlainText(); }

    QTemporaryDir work;
    MainWindowHarness h;
    int highestGauge = 0;
    // The exit codes the conversion runner reported, in order.
    QList<quint32> reportedEnds;
    ModalCloser modalCloser;

private:
    qsizetype endsWaitedFor_ = 0;
};
