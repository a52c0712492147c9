#pragma once

#include <future>
#include <memory>
#include <string>

#include "core/gxtdocument.h"
#include "gxt/charset.h"
#include "gxt/result.h"
#include "gxt/translation.h"

namespace skrivolt {

// A reference file with what its comparison with a file needs of it alone:
// its character table and its keys in order, made once where it is read.
struct TReferenceFile {
    std::unique_ptr<TGXTDocument> document;
    TCharTable charTable = TCharTable::Game;
    TKeyIndex keys;
};

// `document` with its character table and its keys; none for none.
TReferenceFile PrepareReference(std::unique_ptr<TGXTDocument> document);

// A reference file read on a thread of its own while the edited file loads,
// and prepared there (PrepareReference): the two reads do not wait for each other.
class TReferenceRead {
  public:
    // Starts reading `path`; an empty path reads nothing.
    explicit TReferenceRead(std::string path);
    // Waits for a read not taken.
    ~TReferenceRead();
    TReferenceRead(const TReferenceRead&) = delete;
    TReferenceRead& operator=(const TReferenceRead&) = delete;

    const std::string& Path() const { return path_; }
    // Waits for the read: the reference, or none (a null document) with the
    // reader's failure in `result`.
    TReferenceFile Take(TFileResult& result);

  private:
    struct TOutcome {
        TReferenceFile reference;
        TFileResult result;
    };
    std::string path_;
    std::future<TOutcome> read_;
};

}  // namespace skrivolt
