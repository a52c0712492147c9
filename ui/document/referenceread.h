#pragma once

#include <future>
#include <memory>
#include <string>

#include "core/gxtdocument.h"
#include "gxt/result.h"

namespace skrivolt {

// A reference file read on a thread of its own while the edited file loads:
// the two reads do not wait for each other.
class TReferenceRead {
  public:
    // Starts reading `path`; an empty path reads nothing.
    explicit TReferenceRead(std::string path);
    // Waits for a read not taken.
    ~TReferenceRead();
    TReferenceRead(const TReferenceRead&) = delete;
    TReferenceRead& operator=(const TReferenceRead&) = delete;

    const std::string& Path() const { return path_; }
    // Waits for the read: the document, or null with the reader's failure in `result`.
    std::unique_ptr<TGXTDocument> Take(TFileResult& result);

  private:
    struct TOutcome {
        std::unique_ptr<TGXTDocument> document;
        TFileResult result;
    };
    std::string path_;
    std::future<TOutcome> read_;
};

}  // namespace skrivolt
