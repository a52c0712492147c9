// The editor against its bare start: filling the list with 3000 rows, and a
// start with a 3000-key file on the command line, each beside a start without
// a file. Runs offscreen.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <cstdlib>
#include <stdexcept>

#include "bench/ratioreporter.h"
#include "bench/samples.h"
#include "gxt/writer.h"
#include "ui/UMain.h"
#include "ui/dialogs.h"

extern char** environ;

using namespace skrivolt;
using namespace skrivolt::bench;

namespace {

// One whole start of the editor, up to its first shown window, and its end.
void Start(benchmark::State& state, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), SKRIVOLT_BENCH_START);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t child = 0;
        int status = 0;
        if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0 ||
            waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the editor did not start and end cleanly");
            break;
        }
    }
}

void ShowRows(benchmark::State& state, const std::string& file, const std::string& settings) {
    TQtDialogs dialogs;
    TFMain window(dialogs, TStartOptions{QString::fromLocal8Bit(settings.c_str()), {file}});
    window.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        window.ShowGXTData();
        // The rows are only on screen once the events they caused are handled.
        QCoreApplication::processEvents();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    TBenchDir dir;
    const TSample sample = RealisticSample();
    const std::string file = dir.File("e.gxt");
    const TFileResult written = WriteGXTFile(file, *sample.table, *sample.order);
    if (!written) throw std::runtime_error(written.Message);

    benchmark::RegisterBenchmark("start/no file", Start, std::vector<std::string>{})
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("start/3000-key file", Start, std::vector<std::string>{file})
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ShowGXTData/3000 rows", ShowRows, file, dir.File("skrivolt.ini"))
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    return RunWithRatios(
        argc, argv,
        {{"start/3000-key file", "start/no file"}, {"ShowGXTData/3000 rows", "start/no file"}});
}
