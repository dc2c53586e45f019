#pragma once
// The one QApplication of the benchmark program, on the offscreen platform.
#include <QApplication>

inline QApplication& offscreenApplication() {
    static int argc = 1;
    static char name[] = "belmora_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: tearing Qt down among the exit handlers crashes.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
