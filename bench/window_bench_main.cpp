// The main of the benchmarks that build windows: a QApplication on the window system, as a user
// has it (scripts/bench.sh starts a virtual display when there is none), and an English locale
// for the dates the windows write. QT_QPA_PLATFORM=offscreen runs them without one, for a look
// at figures that leave out the window system.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLocale>
#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr,
                     "No display: the window benchmarks time windows on the window system. Run them through "
                     "scripts/bench.sh, which starts a virtual display, or with QT_QPA_PLATFORM=offscreen.\n");
        return 2;
    }
    QApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::AddCustomContext("qt_platform", QApplication::platformName().toStdString());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
