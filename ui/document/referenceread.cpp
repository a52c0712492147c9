#include "ui/document/referenceread.h"

#include "gxt/reader.h"

namespace skrivolt {

TReferenceFile PrepareReference(std::unique_ptr<TGXTDocument> document) {
    TReferenceFile reference;
    if (!document) return reference;
    reference.charTable = TableForFile(document->GXTFileName, document->GXTFile);
    reference.keys = IndexKeys(document->GXTFile);
    reference.document = std::move(document);
    return reference;
}

TReferenceRead::TReferenceRead(std::string path) : path_(std::move(path)) {
    if (path_.empty()) return;
    read_ = std::async(std::launch::async, [path = path_] {
        TOutcome outcome;
        auto document = std::make_unique<TGXTDocument>();
        outcome.result = LoadGXTDocument(*document, path);
        if (outcome.result) outcome.reference = PrepareReference(std::move(document));
        return outcome;
    });
}

TReferenceRead::~TReferenceRead() {
    if (read_.valid()) read_.wait();
}

TReferenceFile TReferenceRead::Take(TFileResult& result) {
    if (!read_.valid()) {
        result = TFileResult::Failed("nichts gelesen");
        return {};
    }
    TOutcome outcome = read_.get();
    result = std::move(outcome.result);
    return std::move(outcome.reference);
}

}  // namespace skrivolt
