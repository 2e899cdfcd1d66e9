#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// For core tests that run real children: their runners need an event loop, not a window system.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // No test reads the burn settings of the user who runs it.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(QDir::tempPath() + QStringLiteral("/tamsel-tests-no-user-config")));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
