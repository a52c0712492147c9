/*
 * Sends a table through a real file into the document; a failed write returns before the load, so
 * no older file there is taken instead.
 */
#include "tests/document/documentfile.h"

#include <gtest/gtest.h>

#include "gxt/writer.h"
#include "ui/document/editordocument.h"

namespace skrivolt::test {

void LoadTable(TEditorDocument& document, const std::string& path, const TGXTFile& table,
               const TTextOrder& order) {
    const TFileResult written = WriteGXTFile(path, table, order);
    ASSERT_TRUE(written) << written.Message;
    const TFileResult loaded = document.Load(path);
    ASSERT_TRUE(loaded) << loaded.Message;
}

}  // namespace skrivolt::test
