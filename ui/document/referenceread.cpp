#include "ui/document/referenceread.h"

#include "gxt/reader.h"

namespace skrivolt {

TReferenceRead::TReferenceRead(std::string path) : path_(std::move(path)) {
    if (path_.empty()) return;
    read_ = std::async(std::launch::async, [path = path_] {
        TOutcome outcome{std::make_unique<TGXTDocument>(), {}};
        outcome.result = LoadGXTDocument(*outcome.document, path);
        if (!outcome.result) outcome.document.reset();
        return outcome;
    });
}

TReferenceRead::~TReferenceRead() {
    if (read_.valid()) read_.wait();
}

std::unique_ptr<TGXTDocument> TReferenceRead::Take(TFileResult& result) {
    if (!read_.valid()) {
        result = TFileResult::Failed("nichts gelesen");
        return nullptr;
    }
    TOutcome outcome = read_.get();
    result = std::move(outcome.result);
    return std::move(outcome.document);
}

}  // namespace skrivolt
