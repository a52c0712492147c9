#pragma once

#include <memory>
#include <string>

#include "core/gxtdata.h"

namespace skrivolt::bench {

// A table with its text order, the texts in key order.
struct TSample {
    std::unique_ptr<TGXTFile> table = std::make_unique<TGXTFile>();
    std::unique_ptr<TTextOrder> order = std::make_unique<TTextOrder>();
};

// 3000 keys with texts like a game's: words of mixed length with German
// letters, 5 to 80 characters each; about 300 KB as a file. Always the same.
TSample RealisticSample();

// 3000 keys with texts of `length` characters each.
TSample LongTextSample(int length);

// A fresh folder for the benchmark files, under SKRIVOLT_BENCH_DIR when set,
// else under the system's temporary folder; removed with its content.
class TBenchDir {
  public:
    TBenchDir();
    ~TBenchDir();
    TBenchDir(const TBenchDir&) = delete;
    TBenchDir& operator=(const TBenchDir&) = delete;

    std::string File(const std::string& name) const { return path_ + "/" + name; }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace skrivolt::bench
