#pragma once

#include <future>
#include <memory>
#include <optional>
#include <string>

#include "core/gxtdocument.h"
#include "gxt/charset.h"
#include "gxt/result.h"
#include "gxt/translation.h"

namespace skrivolt {

// The reference compared with the table `file` (CompareWithReference), with
// the pairs of differing texts met on the way.
struct TReferenceComparison {
    const TGXTFile* file = nullptr;
    TTranslation translation;
    TPairedTexts differing;
};

// A reference file with what its comparison with a file needs of it alone:
// its character table and its keys in order, made once where it is read; and,
// where the file was given in time, the comparison with it.
struct TReferenceFile {
    std::unique_ptr<TGXTDocument> document;
    TCharTable charTable = TCharTable::Game;
    TKeyIndex keys;
    std::optional<TReferenceComparison> comparison;
};

// `document` with its character table and its keys; none for none.
TReferenceFile PrepareReference(std::unique_ptr<TGXTDocument> document);

// A reference file read on a thread of its own while the edited file loads,
// and prepared there (PrepareReference): the two reads do not wait for each
// other. Given the file's table, the thread also compares the two, while the
// window prepares the table's showing.
class TReferenceRead {
  public:
    // Starts reading `path`; an empty path reads nothing.
    explicit TReferenceRead(std::string path);
    // Waits for a read not taken.
    ~TReferenceRead();
    TReferenceRead(const TReferenceRead&) = delete;
    TReferenceRead& operator=(const TReferenceRead&) = delete;

    const std::string& Path() const { return path_; }
    // Lets the thread compare the reference, once read, with `file`, which
    // must stay as it is until Take. Only the first table given counts.
    void CompareWith(const TGXTFile& file);
    // Waits for the read: the reference, or none (a null document) with the
    // reader's failure in `result`.
    TReferenceFile Take(TFileResult& result);

  private:
    struct TOutcome {
        TReferenceFile reference;
        TFileResult result;
    };
    // Tells the thread which table to compare with; none when it is not to.
    void GiveFile(const TGXTFile* file);

    std::string path_;
    std::promise<const TGXTFile*> file_;
    bool fileGiven_ = false;
    std::future<TOutcome> read_;
};

}  // namespace skrivolt
