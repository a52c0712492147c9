// The editor's start, quitting as soon as the window has been shown and its
// first events handled, so that a benchmark can time whole starts.
// Usage: bench_start [file.gxt]

#include <QApplication>

#include "ui/app/startup.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    return skrivolt::RunEditor(argc, argv, true);
}
