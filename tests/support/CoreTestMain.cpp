#include <QCoreApplication>
#include <gtest/gtest.h>

// For core tests that run real children: their runners need an event loop, not a window system.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
