#pragma once

#include "mediainfo/MediaInfoSource.h"

#include <QMap>
#include <QPair>
#include <QStringList>

// MediaInfo's answers from a table, with a record of every call in order ("open F",
// "option Complete=1", "inform", "get 1 Width"). Its report follows the options in force, as
// the library's does: the custom "Inform" report while one is set, else the complete report
// under "Complete" = "1" and the short one otherwise.
class FakeMediaInfo : public MediaInfoSource {
public:
    FakeMediaInfo& set(MediaInfoDll::StreamKind kind, const QString& parameter, const QString& value)
    {
        answers[{kind, parameter}] = value;
        return *this;
    }

    std::size_t open(const QString& file) override
    {
        calls << QStringLiteral("open ") + file;
        return openResult;
    }
    QString option(const QString& name, const QString& value) override
    {
        calls << QStringLiteral("option %1=%2").arg(name, value);
        options[name] = value;
        return QString();
    }
    QString inform() override
    {
        calls << QStringLiteral("inform");
        if (!options.value(QStringLiteral("Inform")).isEmpty())
            return QStringLiteral("custom report ") + options.value(QStringLiteral("Inform"));
        return options.value(QStringLiteral("Complete")) == QLatin1String("1") ? completeReport : shortReport;
    }
    QString get(MediaInfoDll::StreamKind kind, const QString& parameter) override
    {
        calls << QStringLiteral("get %1 %2").arg(int(kind)).arg(parameter);
        return answers.value({kind, parameter});
    }
    // The table answers for the first stream of each kind; any later stream has no values.
    QString get(MediaInfoDll::StreamKind kind, std::size_t streamNumber, const QString& parameter) override
    {
        if (streamNumber == 0)
            return get(kind, parameter);
        calls << QStringLiteral("get %1 #%2 %3").arg(int(kind)).arg(streamNumber).arg(parameter);
        return QString();
    }

    QMap<QPair<MediaInfoDll::StreamKind, QString>, QString> answers;
    QMap<QString, QString> options;
    QString shortReport = QStringLiteral("General\nComplete name : clip.mp4");
    QString completeReport = QStringLiteral("General\nComplete name : clip.mp4\nFormat/Info : ...");
    std::size_t openResult = 1;
    QStringList calls;
};
