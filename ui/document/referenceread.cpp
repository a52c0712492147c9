/*
 * Loads a reference file on a background thread and prepares its character table and key index
 * there. After a successful load the thread blocks on a promise until the window hands over a
 * table to compare with, or null for no comparison. Take and the destructor both settle that
 * promise before they wait.
 */
#include "ui/document/referenceread.h"

#include "gxt/reader.h"

namespace skrivolt {

TReferenceFile PrepareReference(std::unique_ptr<TGXTDocument> document) {
    TReferenceFile reference;
    if (!document) return reference;
    // Both lookups read the document, so they come before the move.
    reference.charTable = TableForFile(document->GXTFileName, document->GXTFile);
    reference.keys = IndexKeys(document->GXTFile);
    reference.document = std::move(document);
    return reference;
}

TReferenceRead::TReferenceRead(std::string path) : path_(std::move(path)) {
    if (path_.empty()) return;
    read_ = std::async(std::launch::async, [path = path_, file = file_.get_future()]() mutable {
        TOutcome outcome;
        auto document = std::make_unique<TGXTDocument>();
        outcome.result = LoadGXTDocument(*document, path);
        if (!outcome.result) return outcome;
        TReferenceFile& reference = outcome.reference;
        reference = PrepareReference(std::move(document));
        if (const TGXTFile* table = file.get()) {
            TReferenceComparison comparison;
            comparison.file = table;
            comparison.translation = CompareWithReference(*table, reference.document->GXTFile,
                                                          reference.keys, &comparison.differing);
            reference.comparison = std::move(comparison);
        }
        return outcome;
    });
}

TReferenceRead::~TReferenceRead() {
    // Without a value the thread could block in file.get() forever, and the wait below with it.
    GiveFile(nullptr);
    if (read_.valid()) read_.wait();
}

void TReferenceRead::GiveFile(const TGXTFile* file) {
    // A promise accepts one value and throws on a second, so later calls return here.
    if (fileGiven_) return;
    fileGiven_ = true;
    file_.set_value(file);
}

void TReferenceRead::CompareWith(const TGXTFile& file) {
    GiveFile(&file);
}

TReferenceFile TReferenceRead::Take(TFileResult& result) {
    GiveFile(nullptr);
    // Also reached by a second Take, since get() leaves the future invalid.
    if (!read_.valid()) {
        result = TFileResult::Failed("nichts gelesen");
        return {};
    }
    TOutcome outcome = read_.get();
    result = std::move(outcome.result);
    return std::move(outcome.reference);
}

}  // namespace skrivolt
