/*
 * Builds text tables in memory for the benchmarks and gives them a scratch folder on disk.
 * RealisticSample and LongTextSample each seed a generator with a fixed number and pass a
 * text-making function to Sample, which fills keys, texts and order in one pass. TBenchDir ties
 * the folder's life to an object: the constructor creates it, the destructor deletes it.
 */
#include "bench/samples.h"

#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string_view>

namespace skrivolt::bench {

namespace fs = std::filesystem;

namespace {

// Bytes in the game's codes, as the table holds them.
constexpr std::array<std::string_view, 24> kWords = {"Auftrag",
                                                     "erledigt",
                                                     "Bonus",
                                                     "Punkte",
                                                     "Fahrzeug",
                                                     "zerst\xa8rt",
                                                     "Stra\x96"
                                                     "e",
                                                     "Gang",
                                                     "Respekt",
                                                     "verloren",
                                                     "gewonnen",
                                                     "\x95"
                                                     "berfall",
                                                     "Bank",
                                                     "Polizei",
                                                     "schnell",
                                                     "Zeit",
                                                     "abgelaufen",
                                                     "Waffe",
                                                     "gefunden",
                                                     "K\xa8nig",
                                                     "Br\xac"
                                                     "cke",
                                                     "\x83rger",
                                                     "und",
                                                     "der"};

// Draws a length first, then appends words until it is reached and cuts the rest. With length 10,
// "Bonus" and "Punkte" make 12 bytes and end as "Bonus Punk".
std::string RealisticText(std::mt19937& random) {
    const auto length = std::uniform_int_distribution<std::size_t>(5, 80)(random);
    std::string text;
    while (text.size() < length) {
        if (!text.empty()) text += ' ';
        text += kWords[random() % kWords.size()];
    }
    text.resize(length);
    return text;
}

// Entries count from 1, so slot 0 of Data stays unused. textOf is called once per entry in rising
// order; the callers rely on that, since each call moves their generator on. The order maps n to
// n, which puts the texts in key order.
TSample Sample(int count, const auto& textOf) {
    TSample sample;
    sample.table->Language = 'G';
    sample.table->Count = count;
    for (int n = 1; n <= count; ++n) {
        char key[16];
        // The zero padding makes byte order equal number order: "K00002" comes before "K00010",
        // while "K2" would come after "K10". A binary search over the keys depends on this.
        std::snprintf(key, sizeof key, "K%05d", n);
        sample.table->Data[n].Key = TKeyName(key);
        sample.table->Data[n].Text = textOf(n);
        (*sample.order)[n] = n;
    }
    return sample;
}

}  // namespace

TSample RealisticSample() {
    // A fixed seed keeps the texts the same from run to run, so that timings stay comparable.
    std::mt19937 random(1999);
    return Sample(kMaxEntries, [&](int) { return RealisticText(random); });
}

TSample LongTextSample(int length) {
    std::mt19937 random(2000);
    return Sample(kMaxEntries, [&](int) {
        std::string text;
        while (static_cast<int>(text.size()) < length) text += RealisticText(random) + ' ';
        // The loop ends at or beyond the length, so this only ever shortens. The length must not
        // be negative, as the cast would turn it into a huge size.
        text.resize(static_cast<std::size_t>(length));
        return text;
    });
}

TBenchDir::TBenchDir() {
    const char* base = std::getenv("SKRIVOLT_BENCH_DIR");
    std::string pattern =
        ((base && *base) ? fs::path(base) : fs::temp_directory_path()) / "skrivolt-bench-XXXXXX";
    // mkdtemp replaces the six X in place, so the pattern holds the real folder name afterwards.
    // It creates only the last component; the base folder has to exist already.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create " + pattern);
    path_ = pattern;
}

TBenchDir::~TBenchDir() {
    // With an error code remove_all reports a failed deletion without throwing; an exception
    // leaving a destructor would end the program.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

}  // namespace skrivolt::bench
