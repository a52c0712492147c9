// The editor with one huge text: a file of 3000 keys, one of whose texts has
// 50 million characters (about 100 MB as a file). Loads it into the window,
// selects that row, types a character at its end and selects another row,
// each step timed once with the repaint it causes, then what keeping the
// edits against a crash costs, and reports the peak memory of the process
// beside the file's size. Runs offscreen. Not a
// Google Benchmark run: each step is too slow to repeat usefully and happens
// once in a session.

#include <sys/resource.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTreeView>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "bench/samples.h"
#include "gxt/writer.h"
#include "ui/dialogs/dialogs.h"
#include "ui/document/recovery.h"
#include "ui/window/mainwindow.h"

using namespace skrivolt;
using namespace skrivolt::bench;

namespace {

constexpr std::size_t kHugeLength = 50'000'000;
constexpr int kHugeRow = 1500;

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Runs `step`, then the events it queued, and prints the time and the peak so far.
void Step(const char* name, const std::function<void()>& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    QCoreApplication::processEvents();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%-34s %8.3f s   peak %7.0f MB\n", name, took.count(), PeakMegabytes());
    std::fflush(stdout);
}

std::string WriteHugeFile(const TBenchDir& dir) {
    TSample sample = RealisticSample();
    sample.table->Data[kHugeRow + 1].Text = TText(std::string(kHugeLength, 'a'));
    const std::string path = dir.File("huge.gxt");
    if (!WriteGXTFile(path, *sample.table, *sample.order)) std::exit(1);
    return path;
}

void Select(QTreeView& list, int row) {
    const QModelIndex index = list.model()->index(row, 0);
    list.selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list.scrollTo(index);
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    TBenchDir dir;
    const std::string file = WriteHugeFile(dir);
    const double fileMegabytes =
        static_cast<double>(std::filesystem::file_size(file)) / (1024.0 * 1024.0);
    std::printf("file %.0f MB, one text of %zu characters; peak before loading %.0f MB\n",
                fileMegabytes, kHugeLength, PeakMegabytes());

    TQtDialogs dialogs;
    const std::string settings = dir.File("skrivolt.ini");
    std::unique_ptr<TFMain> window;
    Step("start with the file, shown", [&] {
        window = std::make_unique<TFMain>(
            dialogs, TStartOptions{QString::fromLocal8Bit(settings.c_str()), {file}, {}});
        window->show();
    });
    auto* list = window->findChild<QTreeView*>(QStringLiteral("LvGXT"));
    auto* field = window->findChild<QLineEdit*>(QStringLiteral("EdText"));
    Step("select the huge row", [&] { Select(*list, kHugeRow); });
    if (field->text().size() != static_cast<qsizetype>(kHugeLength)) {
        std::fprintf(stderr, "the field does not hold the whole text\n");
        return 1;
    }
    Step("type a character at its end", [&] {
        field->end(false);
        field->insert(QStringLiteral("b"));
    });
    Step("select a short row", [&] { Select(*list, kHugeRow + 1); });
    Step("select the huge row again", [&] { Select(*list, kHugeRow); });
    // What keeping the edits against a crash costs: the copy on the window's
    // thread, and the write that runs on a thread of its own.
    std::unique_ptr<TGXTDocument> copy;
    Step("copy the document (window thread)",
         [&] { copy = std::make_unique<TGXTDocument>(window->Document().Data()); });
    Step("write the recovery (own thread)",
         [&] { TRecoveryStore(dir.File("recovery")).Write(*copy); });
    Step("close", [&] { window.reset(); });
    std::printf("peak %.1f times the file's size\n", PeakMegabytes() / fileMegabytes);
    return 0;
}
