// The editor against its bare start: filling the list with 3000 rows, and a
// start with a 3000-key file on the command line, each beside a start without
// a file. Then the editing commands on 3000 keys, each with the repaint of the
// window it causes: a keystroke in the search field, a keystroke in the text
// field (also in a table whose rows nearly all have findings), adding and
// deleting a key, undo and redo, and sorting. And the findings of the game's
// rules as the window takes them after every change, into the list's model.
// Then a file beside a reference of 3000 keys: its load beside the load alone,
// each row's state computed, and a keystroke with the reference open. Runs
// offscreen.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTreeView>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>

#include "bench/ratioreporter.h"
#include "bench/samples.h"
#include "gxt/reader.h"
#include "gxt/rules.h"
#include "gxt/translation.h"
#include "gxt/writer.h"
#include "ui/dialogs/dialogs.h"
#include "ui/document/editordocument.h"
#include "ui/document/replace.h"
#include "ui/models/gxttablemodel.h"
#include "ui/window/mainwindow.h"
#include "ui/window/settings.h"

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
    TFMain window(dialogs, TStartOptions{QString::fromLocal8Bit(settings.c_str()), {file}, {}});
    window.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        window.ShowLoadedTable();
        // The rows are only on screen once the events they caused are handled.
        QCoreApplication::processEvents();
    }
}

// Answers the editing commands' dialogs without showing any.
class TBenchDialogs : public TQtDialogs {
  public:
    // Nothing is refused or goes wrong in these runs; if it does, the run stops.
    void ShowMessage(QWidget* parent, TMessage kind, const QString& message) override {
        if (kind != TMessage::Information) Stop(message);
        TQtDialogs::ShowMessage(parent, kind, message);
    }
    bool AskQuestion(QWidget*, const QString&, bool) override { return true; }
    std::optional<QString> RunFileDialog(QWidget* parent, TFileDialog kind,
                                         const QString& initialDir) override {
        if (kind == TFileDialog::Open) return openPath;
        return TQtDialogs::RunFileDialog(parent, kind, initialDir);
    }
    std::optional<QString> AskKeyName(QWidget*) override {
        char name[16];
        std::snprintf(name, sizeof name, "N%05d", ++names_);
        return QString::fromLatin1(name);
    }

    // What the open dialog answers.
    QString openPath;

  private:
    [[noreturn]] static void Stop(const QString& message) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        std::abort();
    }

    int names_ = 0;
};

// A window with `file` loaded and shown.
class TBenchWindow {
  public:
    TBenchWindow(const std::string& file, const std::string& settings)
        : window_(dialogs_, TStartOptions{QString::fromLocal8Bit(settings.c_str()), {file}, {}}) {
        window_.show();
        QCoreApplication::processEvents();
    }

    TFMain& Window() { return window_; }
    TBenchDialogs& Dialogs() { return dialogs_; }
    template <typename T>
    T* Find(const char* name) {
        T* found = window_.findChild<T*>(QString::fromLatin1(name));
        if (!found) throw std::runtime_error(std::string("no ") + name);
        return found;
    }
    void Trigger(const char* action) { Find<QAction>(action)->trigger(); }
    void SelectRow(int row) {
        auto* list = Find<QTreeView>("LvGXT");
        list->setCurrentIndex(list->model()->index(row, 0));
    }
    // Runs `work` and paints the window at once, as the next frame would.
    double SecondsFor(const std::function<void()>& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        window_.repaint();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

  private:
    TBenchDialogs dialogs_;
    TFMain window_;
};

// Each keystroke of typing "Auftrag", then emptying the field, in turn.
void FilterKeystroke(benchmark::State& state, const std::string& file,
                     const std::string& settings) {
    TBenchWindow bench(file, settings);
    auto* search = bench.Find<QLineEdit>("EdSearch");
    const QString word = QStringLiteral("Auftrag");
    qsizetype typed = 0;
    for (auto _ : state) {
        typed = (typed + 1) % (word.size() + 1);
        state.SetIterationTime(bench.SecondsFor([&] { search->setText(word.left(typed)); }));
    }
}

// One character typed into the selected row's text; every keystroke is an undo step merged
// into the row's one.
void TextKeystroke(benchmark::State& state, const std::string& file, const std::string& settings) {
    TBenchWindow bench(file, settings);
    bench.SelectRow(1500);
    auto* text = bench.Find<QLineEdit>("EdText");
    text->end(false);
    for (auto _ : state) {
        state.SetIterationTime(bench.SecondsFor([&] { text->insert(QStringLiteral("x")); }));
        if (text->text().size() > 200) text->backspace();
    }
}

// After the commands `prepare`, `step` timed, then `back` (untimed) returns the window
// to where it was.
void Step(benchmark::State& state, const std::string& file, const std::string& settings,
          std::vector<const char*> prepare, const char* step, const char* back) {
    TBenchWindow bench(file, settings);
    bench.SelectRow(1500);
    for (const char* command : prepare) bench.Trigger(command);
    for (auto _ : state) {
        state.SetIterationTime(bench.SecondsFor([&] { bench.Trigger(step); }));
        bench.Trigger(back);
        bench.SelectRow(1500);
    }
}

// The window's recompute after a change: the rules over the whole table, then
// the model's marks compared row by row with the last ones. Without a view; the
// keystrokes above include the repaint.
void Findings(benchmark::State& state, const std::string& file) {
    TEditorDocument document;
    if (!document.Load(file)) {
        state.SkipWithError("the sample could not be loaded");
        return;
    }
    TGXTTableModel model(document);
    std::size_t findings = 0;
    for (auto _ : state) {
        model.SetFindings(FindProblems(document.Table(), "e.gxt"));
        findings = model.Findings().All().size();
    }
    state.counters["findings"] = static_cast<double>(findings);
}

// Loading `file` through "Laden...", with the reference the settings remember
// for it, if any, and the repaint.
void LoadFile(benchmark::State& state, const std::string& file, const std::string& settings,
              bool withReference) {
    TBenchWindow bench("", settings);
    bench.Dialogs().openPath = QString::fromLocal8Bit(file.c_str());
    for (auto _ : state) {
        state.SetIterationTime(bench.SecondsFor([&] { bench.Trigger("AcLoad"); }));
    }
    if ((bench.Window().ReferenceDocument() != nullptr) != withReference) {
        state.SkipWithError("the reference was not opened as the settings say");
    }
}

// Reading the reference alone, as its load does: the share of the reader.
void ReadReference(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        TGXTDocument document;
        if (!LoadGXTDocument(document, path)) state.SkipWithError("cannot read the reference");
        benchmark::DoNotOptimize(document.GXTFile.Count);
    }
}

// Every row's state, and with them the findings and the rows' order, as after each edit.
void States(benchmark::State& state, const TGXTFile* file, const TGXTFile* reference,
            bool everything) {
    for (auto _ : state) {
        const TTranslation translation = CompareWithReference(*file, *reference);
        benchmark::DoNotOptimize(translation.Rows.data());
        if (!everything) continue;
        benchmark::DoNotOptimize(FindReferenceProblems(*file, *reference, translation).data());
        benchmark::DoNotOptimize(OrderWithMissing(*file, *reference, translation).data());
    }
}

// The same keys, every other text as the file has it (untranslated), and every
// thirtieth key another, so that the file misses some and has some of its own.
TSample ReferenceSample() {
    TSample reference = RealisticSample();
    for (int32_t n = 1; n <= reference.table->Count; ++n) {
        TGXTDataEntry& entry = reference.table->Data[n];
        if (n % 2 == 0) entry.Text = TText("Reference " + std::string(entry.Text.str()));
        if (n % 30 == 0) entry.Key = TKeyName(entry.Key.str() + "_");
    }
    return reference;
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

    // The same keys in reverse order, for the sort.
    TSample reversed = RealisticSample();
    for (int32_t n = 1; n <= reversed.table->Count / 2; ++n) {
        std::swap(reversed.table->Data[n].Key,
                  reversed.table->Data[reversed.table->Count + 1 - n].Key);
    }
    const std::string unsorted = dir.File("unsorted.gxt");
    if (!WriteGXTFile(unsorted, *reversed.table, *reversed.order)) {
        throw std::runtime_error("cannot write " + unsorted);
    }
    // One key short of the most a file holds, for the key added.
    TSample lessOne = RealisticSample();
    lessOne.table->Count = kMaxEntries - 1;
    const std::string roomForOne = dir.File("2999.gxt");
    if (!WriteGXTFile(roomForOne, *lessOne.table, *lessOne.order)) {
        throw std::runtime_error("cannot write " + roomForOne);
    }
    const std::string settings = dir.File("skrivolt.ini");
    const TSample referenceSample = ReferenceSample();
    const std::string reference = dir.File("reference.gxt");
    if (!WriteGXTFile(reference, *referenceSample.table, *referenceSample.order)) {
        throw std::runtime_error("cannot write " + reference);
    }
    const std::string referenceSettings = dir.File("reference.ini");
    WriteReferenceFile(QString::fromLocal8Bit(referenceSettings.c_str()),
                       QString::fromLocal8Bit(file.c_str()), reference);

    benchmark::RegisterBenchmark("start/no file", Start, std::vector<std::string>{})
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("start/3000-key file", Start, std::vector<std::string>{file})
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ShowLoadedTable/3000 rows", ShowRows, file,
                                 dir.File("skrivolt.ini"))
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    const auto edit = [](const char* name, auto function, auto... arguments) {
        benchmark::RegisterBenchmark(name, function, arguments...)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    edit("edit/filter keystroke, 3000 keys", FilterKeystroke, file, settings);
    edit("edit/text keystroke, 3000 keys", TextKeystroke, file, settings);
    edit("edit/text keystroke, 3000 keys out of order", TextKeystroke, unsorted, settings);
    using Commands = std::vector<const char*>;
    edit("edit/add key, 2999 -> 3000 keys", Step, roomForOne, settings, Commands{}, "AcAddKey",
         "AcUndo");
    edit("edit/delete key, 3000 keys", Step, file, settings, Commands{}, "AcDeleteKeys", "AcUndo");
    edit("edit/undo delete, 3000 keys", Step, file, settings, Commands{"AcDeleteKeys"}, "AcUndo",
         "AcRedo");
    edit("edit/redo delete, 3000 keys", Step, file, settings, Commands{"AcDeleteKeys", "AcUndo"},
         "AcRedo", "AcUndo");
    edit("edit/sort 3000 keys", Step, unsorted, settings, Commands{}, "AcSortKeys", "AcUndo");
    benchmark::RegisterBenchmark("findings/recompute, 3000 keys", Findings, file)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("findings/recompute, 3000 keys out of order", Findings, unsorted)
        ->Unit(benchmark::kMicrosecond);
    edit("reference/load 3000-key file alone", LoadFile, file, settings, false);
    edit("reference/load 3000-key file and 3000-key reference", LoadFile, file, referenceSettings,
         true);
    edit("reference/text keystroke, 3000 keys beside 3000", TextKeystroke, file, referenceSettings);
    benchmark::RegisterBenchmark("reference/read the 3000-key reference", ReadReference, reference)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("reference/states of 3000 rows", States, sample.table.get(),
                                 referenceSample.table.get(), false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("reference/states, findings and order of 3000 rows", States,
                                 sample.table.get(), referenceSample.table.get(), true)
        ->Unit(benchmark::kMillisecond);
    return RunWithRatios(argc, argv,
                         {{"start/3000-key file", "start/no file"},
                          {"ShowLoadedTable/3000 rows", "start/no file"},
                          {"reference/load 3000-key file and 3000-key reference",
                           "reference/load 3000-key file alone"}});
}
