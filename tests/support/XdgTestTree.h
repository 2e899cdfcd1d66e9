#pragma once

// A freedesktop tree of a test's own: desktop entries, mimeapps.list and mimeinfo.cache for
// the user and the system, and the one folder on PATH. GIO reads such a tree once per
// process, so lookups in it run in a child process of the test binary (runChild).

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class XdgTestTree {
public:
    enum class Place { User, System };

    explicit XdgTestTree(const QString& root) : root_(root)
    {
        for (const QString& folder : {QStringLiteral("home"), QStringLiteral("config"), QStringLiteral("config-system"),
                                      QStringLiteral("data/applications"), QStringLiteral("system/applications"),
                                      QStringLiteral("bin"), QStringLiteral("cache dir")})
            QDir().mkpath(root_ + QLatin1Char('/') + folder);
    }

    QString root() const { return root_; }
    // The only folder on the child's PATH.
    QString binFolder() const { return root_ + QStringLiteral("/bin"); }
    // The user's cache folder in the child; its name holds a blank.
    QString cacheFolder() const { return root_ + QStringLiteral("/cache dir"); }

    // Writes an executable shell script; false when that fails.
    static bool writeScript(const QString& path, const QString& body)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile script(path);
        if (!script.open(QIODevice::WriteOnly) || script.write(body.toUtf8()) < 0)
            return false;
        script.close();
        return script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A desktop entry, listed in its place's mimeinfo.cache the way update-desktop-database lists it.
    void addEntry(Place place, const QString& id, const QString& exec, const QStringList& mimeTypes)
    {
        QFile entry(applicationsFolder(place) + QLatin1Char('/') + id);
        if (entry.open(QIODevice::WriteOnly))
            entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\nMimeType=%3;\n")
                            .arg(id, exec, mimeTypes.join(QLatin1Char(';')))
                            .toUtf8());
        for (const QString& type : mimeTypes)
            cache_[place][type] << id;
        writeSection(applicationsFolder(place) + QStringLiteral("/mimeinfo.cache"), QStringLiteral("MIME Cache"),
                     cache_[place]);
    }

    // The place's [Default Applications] line for a type: the ids in the order they are tried.
    void setDefault(Place place, const QString& mimeType, const QStringList& ids)
    {
        defaults_[place][mimeType] = ids;
        const QString list = place == Place::User ? root_ + QStringLiteral("/config/mimeapps.list")
                                                  : applicationsFolder(place) + QStringLiteral("/mimeapps.list");
        writeSection(list, QStringLiteral("Default Applications"), defaults_[place]);
    }

    // The child's environment: this tree, then the system's MIME database. Only the tree's own
    // folder is on PATH, so entries of the machine that name a bare program do not count.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
        environment.insert(QStringLiteral("HOME"), root_ + QStringLiteral("/home"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root_ + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), root_ + QStringLiteral("/config-system"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), root_ + QStringLiteral("/data"));
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), root_ + QStringLiteral("/system:/usr/share"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), cacheFolder());
        environment.insert(QStringLiteral("PATH"), binFolder());
        return environment;
    }

    // Runs one test of this binary (a disabled one, meant for the child only) with the tree's
    // environment and the extra variables; its exit code, and its output for failure messages.
    int runChild(const QString& test, const QMap<QString, QString>& extra, QString* output) const
    {
        QProcessEnvironment environment = this->environment();
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            environment.insert(it.key(), it.value());
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + test});
        const bool ended = child.waitForFinished(120000);
        if (output)
            *output = QString::fromUtf8(child.readAll());
        if (!ended) {
            child.kill();
            child.waitForFinished();
            return -1;
        }
        return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    }

private:
    QString applicationsFolder(Place place) const
    {
        return root_ + (place == Place::User ? QStringLiteral("/data/applications")
                                             : QStringLiteral("/system/applications"));
    }

    static void writeSection(const QString& path, const QString& section, const QMap<QString, QStringList>& lines)
    {
        QString text = QLatin1Char('[') + section + QStringLiteral("]\n");
        for (auto it = lines.cbegin(); it != lines.cend(); ++it)
            text += it.key() + QLatin1Char('=') + it.value().join(QLatin1Char(';')) + QStringLiteral(";\n");
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
    }

    QString root_;
    QMap<Place, QMap<QString, QStringList>> cache_;
    QMap<Place, QMap<QString, QStringList>> defaults_;
};
