/*
 * Checks how exchange behaves in a build without gettext's library. Export and import of PO must
 * each come back with the same German sentence and no data, while a CSV import on the same table
 * still gives its change.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/gxtdata.h"
#include "exchange/exchange.h"
#include "tests/support/gxtbytes.h"

namespace skrivolt::test {
namespace {

using exchange::TExchangeFormat;

const std::string kNoPo =
    "PO-Dateien liest und schreibt diese Ausgabe von skrivolt-gxt nicht: sie ist ohne GNU "
    "gettext (libgettextpo) gebaut";

// This build has no libgettextpo: both ways are refused in German, CSV still works.
TEST(ExchangeWithoutPo, RefusesPoBothWaysAndStillTakesCsv) {
    auto table = std::make_unique<TGXTFile>();
    auto order = std::make_unique<TTextOrder>();
    FillTable(*table, *order, {"A"}, {"x"});
    const exchange::TShownTable shown{*table, TCharTable::Game};

    const exchange::TExportResult exported =
        exchange::ExportTable(TExchangeFormat::Po, shown, "g.gxt");
    EXPECT_FALSE(exported.Ok());
    // The refusal comes from the build and not from the contents of the table, so the table must
    // not be blamed.
    EXPECT_FALSE(exported.ProblemInTable);
    EXPECT_EQ(exported.Problem, kNoPo);
    EXPECT_EQ(exported.Bytes, "");

    const exchange::TImportResult imported = exchange::ImportTable(
        TExchangeFormat::Po, "msgctxt \"A\"\nmsgid \"x\"\nmsgstr \"y\"\n", shown);
    // The problem carries no line number, because the file as a whole is refused although its PO
    // text is well formed.
    EXPECT_EQ(exchange::ProblemLines(imported, "g.po"), std::vector<std::string>{"g.po: " + kNoPo});
    EXPECT_TRUE(imported.Changes.empty());

    const exchange::TImportResult csv =
        exchange::ImportTable(TExchangeFormat::Csv, "key,text\r\nA,y\r\n", shown);
    EXPECT_EQ(csv.Changes, (std::vector<exchange::TTextChange>{{1, "y"}}));
}

}  // namespace
}  // namespace skrivolt::test
