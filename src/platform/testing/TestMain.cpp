// Shared main of every test program: a Qt application on the offscreen platform (unless the
// environment names another) and the main-thread bridge, then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "platform/audio/AudioEngine.h"
#include "platform/foundation/MainThread.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("ALPHABET_CARDS_BUNDLE")) ::setenv("ALPHABET_CARDS_BUNDLE", AC_SOURCE_DIR "/resources", 1);
    if (!std::getenv("ALPHABET_CARDS_NETWORK")) ::setenv("ALPHABET_CARDS_NETWORK", "offline", 1);
    if (!std::getenv("ALSOFT_DRIVERS")) ::setenv("ALSOFT_DRIVERS", "null", 1);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);  // as Application does, for the web engine
    int status;
    {
        QApplication app(argc, argv);
        std::setlocale(LC_NUMERIC, "C");  // as the application does: Qt took the user's locale
        platform::MainThread::initialize();
        status = RUN_ALL_TESTS();
        // As the application ends: the audio first, in order; then the Qt application, whose post
        // routines end the web engine (writing its cookies) and the keyring thread.
        platform::audio::AudioEngine::shutdown();
    }
    // No other library is torn down under the background threads a test may have left running
    // (downloads, sends, sound fades).
    std::fflush(nullptr);
    std::_Exit(status);
}
