// Reading the game's folder (its front-end style and every script), the rules
// by place on a 3000-key table, and wrapping and drawing a 639-unit brief. A folder built
// here stands in for the game's; SKRIVOLT_GAME_DIR names a real one to measure
// as well (its files stay where they are).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/samples.h"
#include "game/gamefolder.h"
#include "game/gamerules.h"
#include "game/render.h"
#include "game/textlayout.h"
#include "tests/support/gamefiles.h"

using namespace skrivolt;

namespace {

// A folder shaped like the game's: fstyle.sty with its 14 fonts, a level's main
// script and 108 missions of about 8 KB.
class TSyntheticGame {
  public:
    TSyntheticGame() {
        test::TestStyle style;
        for (int f = 0; f < 14; ++f) {
            style.fonts.push_back(test::Glyphs(f == 1 || f == 2   ? 1
                                               : f == 0 || f == 3 ? 140
                                                                  : 144,
                                               8, 16));
        }
        test::WriteBytes(dir_.Path() + "/fstyle.sty", test::BuildStyle(style));
        std::vector<test::TestCommand> commands;
        for (uint16_t i = 0; i < 800; ++i) {
            commands.push_back(
                test::TextCommand(i % 3 == 0 ? 117 : 118, static_cast<uint16_t>(1000 + i)));
        }
        test::WriteBytes(dir_.Path() + "/wil.scr", test::MainScript(commands));
        commands.resize(400);
        std::filesystem::create_directories(dir_.Path() + "/wil");
        for (int m = 0; m < 108; ++m) {
            test::WriteBytes(dir_.Path() + "/wil/m" + std::to_string(m) + ".scr",
                             test::MissionScript(commands));
        }
    }
    const std::string& Path() const { return dir_.Path(); }

  private:
    bench::TBenchDir dir_;
};

void ReadGameFolder(benchmark::State& state, const std::string& dir) {
    std::size_t keys = 0;
    for (auto _ : state) {
        TGameFolder folder;
        if (!LoadGameFolder(dir, folder)) {
            state.SkipWithError("no game folder");
            return;
        }
        keys = folder.KeyUses.size();
        benchmark::DoNotOptimize(folder.Scripts.data());
    }
    state.counters["keys"] = static_cast<double>(keys);
}

void BM_ReadSyntheticGameFolder(benchmark::State& state) {
    static const TSyntheticGame game;
    ReadGameFolder(state, game.Path());
}
BENCHMARK(BM_ReadSyntheticGameFolder)->Unit(benchmark::kMillisecond);

void BM_ReadRealGameFolder(benchmark::State& state) {
    const char* dir = std::getenv("SKRIVOLT_GAME_DIR");
    if (!dir || !*dir) {
        state.SkipWithError("SKRIVOLT_GAME_DIR not set");
        return;
    }
    ReadGameFolder(state, dir);
}
BENCHMARK(BM_ReadRealGameFolder)->Unit(benchmark::kMillisecond);

void BM_GameRulesOf3000Keys(benchmark::State& state) {
    static const TSyntheticGame game;
    TGameFolder folder;
    LoadGameFolder(game.Path(), folder);
    const bench::TSample sample = bench::RealisticSample();
    for (auto _ : state) {
        auto found = FindGameProblems(*sample.table, "e.gxt", nullptr, folder);
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_GameRulesOf3000Keys)->Unit(benchmark::kMillisecond);

void BM_WrapA639UnitBrief(benchmark::State& state) {
    TFont font;
    const auto pages = std::make_shared<const std::vector<uint8_t>>(256 * 16, uint8_t{1});
    for (int i = 0; i < 144; ++i) font.Glyphs.push_back(TGlyph{9, 16, 0, pages, 0});
    std::string text;
    while (text.size() < 639) text += "A brief #of# words ";
    text.resize(639);
    for (auto _ : state) {
        auto lines = WrapText(text, font, 576);
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(BM_WrapA639UnitBrief)->Unit(benchmark::kMicrosecond);

// Drawing a 639-unit brief on the 640 x 480 frame with a level style built
// here: 7 fonts of 144 glyphs of 8 x 16, the largest the hand-built style
// takes, so that every glyph's every pixel is drawn; 6 remaps.
void BM_RenderA639UnitBrief(benchmark::State& state) {
    test::TestStyle style;
    for (int f = 0; f < 7; ++f) style.fonts.push_back(test::Glyphs(144, 8, 16));
    style.remaps = 6;
    TGameFolder folder;
    folder.Level.emplace();
    if (!ReadStyleBytes(test::BuildStyle(style), *folder.Level)) {
        state.SkipWithError("style refused");
        return;
    }
    std::string text;
    while (text.size() < 639) text += "A brief #of# words ";
    text.resize(639);
    TPicture picture;
    std::vector<TUnitBox> boxes;
    for (auto _ : state) {
        // As the window draws it: the boxes for the mark too.
        RenderText(text, false, TTextPlace::Brief, 'E', folder, picture, &boxes);
        benchmark::DoNotOptimize(picture.Pixels.data());
    }
}
BENCHMARK(BM_RenderA639UnitBrief)->Unit(benchmark::kMillisecond);

// A big message of 5 million units, as the tool draws it (no boxes): its lines
// reach far above and below the screen, where nothing is drawn.
void BM_RenderA5MUnitMessage(benchmark::State& state) {
    test::TestStyle style;
    for (int f = 0; f < 7; ++f) style.fonts.push_back(test::Glyphs(144, 8, 16));
    TGameFolder folder;
    folder.Level.emplace();
    if (!ReadStyleBytes(test::BuildStyle(style), *folder.Level)) {
        state.SkipWithError("style refused");
        return;
    }
    const std::string text(5'000'000, 'A');
    TPicture picture;
    for (auto _ : state) {
        RenderText(text, false, TTextPlace::Message, 'E', folder, picture);
        benchmark::DoNotOptimize(picture.Pixels.data());
    }
}
BENCHMARK(BM_RenderA5MUnitMessage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
