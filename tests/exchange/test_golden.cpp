// The exchange formats by example: for each case in tests/exchange/golden, a
// described GXT file (<case>.gxt.txt, and <case>.reference.txt where a
// translation has one) and beside it what it must give:
//   <case>.csv, <case>.po                 its export, byte for byte; importing
//                                         either back changes nothing
//   <case>.import.csv, <case>.import.po   a table to import into the file, with
//   <case>.import.messages                the lines the import tells (notes, then
//                                         the summary or every problem) and
//   <case>.imported.txt                   the file after it, where it is taken.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/gxtdata.h"
#include "exchange/exchange.h"
#include "platform/utf8path.h"
#include "tests/exchange/golden.h"
#include "tests/support/gxtbytes.h"

namespace skrivolt::test {
namespace {

using exchange::TExchangeFormat;

// A described file as the reader would have loaded it.
struct TLoaded {
    TGoldenTable described;
    std::unique_ptr<TGXTFile> table = std::make_unique<TGXTFile>();
    std::unique_ptr<TTextOrder> order = std::make_unique<TTextOrder>();

    // The description is read first, since it is the first member; the body then fills the table
    // and the order that the member initializers have already made.
    explicit TLoaded(const std::string& name) : described(ReadGoldenTable(name)) {
        FillTable(*table, *order, described.Keys, described.Texts);
        table->Language = static_cast<uint8_t>(described.Language);
    }
    exchange::TShownTable Shown() const {
        return exchange::ShownAsLoaded(*table, described.FileName);
    }
};

// With the error_code overload a path that cannot be looked up counts as absent instead of
// throwing.
bool GoldenExists(const std::string& name) {
    std::error_code error;
    return std::filesystem::exists(PathFromUtf8(GoldenPath(name)), error);
}

// Every case: the names of the described files without ".gxt.txt", sorted.
std::vector<std::string> GoldenCases() {
    std::vector<std::string> cases;
    std::error_code error;
    const std::string suffix = ".gxt.txt";
    // If the folder cannot be opened, the iterator is at its end at once and the list stays empty,
    // which the test AreThere reports.
    for (const auto& entry :
         std::filesystem::directory_iterator(PathFromUtf8(SKRIVOLT_GOLDEN_DIR), error)) {
        const std::string name = Utf8FromPath(entry.path().filename());
        // The suffix has 8 characters, so "menu.gxt.txt" gives the case "menu". The reference and
        // imported descriptions end differently and do not become cases of their own.
        if (name.ends_with(suffix)) cases.push_back(name.substr(0, name.size() - suffix.size()));
    }
    // A directory is listed in no fixed order; sorting keeps the order of the tests the same
    // everywhere.
    std::sort(cases.begin(), cases.end());
    return cases;
}

// Splits at line feeds. The final one ends the last line and does not start another, so "a\nb\n"
// gives two lines, while an empty line in the middle is kept.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Runs once for each case name. The two checks build file names from that name, load the described
// table afresh and compare what the exchange functions give with the files beside it.
class Golden : public ::testing::TestWithParam<std::string> {
  protected:
    std::string File(const std::string& what) const { return GetParam() + "." + what; }

    // Gives nothing when the case has no reference file; both checks then pass a null pointer in
    // its place.
    std::optional<TLoaded> Reference() const {
        if (!GoldenExists(File("reference.txt"))) return std::nullopt;
        return std::make_optional<TLoaded>(File("reference.txt"));
    }

    void CheckExport(TExchangeFormat format, const std::string& expectedName) {
        const TLoaded file(File("gxt.txt"));
        const std::optional<TLoaded> reference = Reference();
        std::optional<exchange::TShownTable> shownReference;
        if (reference) shownReference.emplace(reference->Shown());
        const exchange::TExportResult exported =
            exchange::ExportTable(format, file.Shown(), file.described.FileName,
                                  shownReference ? &*shownReference : nullptr);
        // ASSERT leaves only this function, so the calling test still goes on to its other files.
        ASSERT_TRUE(exported.Ok()) << exported.Problem;
        EXPECT_EQ(exported.Bytes, ReadGolden(expectedName));

        // Imports the very bytes just exported into the table they came from. Any change or
        // addition here would mean that a translator who saves the file unedited alters the game's
        // texts.
        const exchange::TImportResult back =
            exchange::ImportTable(format, exported.Bytes, file.Shown());
        EXPECT_TRUE(back.Problems.empty()) << back.Problems.front().Message;
        EXPECT_TRUE(back.Changes.empty());
        EXPECT_TRUE(back.Additions.empty());
    }

    void CheckImport(TExchangeFormat format, const std::string& inputName) {
        // Not const, since an accepted import is applied to this table and its order further down.
        TLoaded file(File("gxt.txt"));
        const std::optional<TLoaded> reference = Reference();
        const exchange::TImportResult result =
            exchange::ImportTable(format, ReadGolden(inputName), file.Shown(),
                                  reference ? reference->table.get() : nullptr);
        // The messages file lists the notes first, then either the one summary line or the
        // problems, so the lines are joined in that order.
        std::vector<std::string> told = exchange::NoteLines(result, inputName);
        if (result.Problems.empty()) {
            told.push_back(exchange::ImportSummary(result, inputName));
        } else {
            const std::vector<std::string> problems = exchange::ProblemLines(result, inputName);
            told.insert(told.end(), problems.begin(), problems.end());
        }
        EXPECT_EQ(told, Lines(ReadGolden(File("import.messages"))));

        // The presence of imported.txt says what the case expects: without it the import must have
        // been refused, with it the import must go through.
        if (!GoldenExists(File("imported.txt"))) {
            EXPECT_FALSE(result.Problems.empty()) << "a taken import needs its imported.txt";
            return;
        }
        ASSERT_TRUE(result.Problems.empty());
        // ApplyImport also takes the order, unlike ApplyChanges, and the result is compared by
        // keys as well as texts. A wrong place or number of entries therefore fails the test, not
        // just a wrong text.
        exchange::ApplyImport(result, *file.table, *file.order);
        const TGoldenTable expected = ReadGoldenTable(File("imported.txt"));
        std::vector<std::string> keys, texts;
        for (int32_t n = 1; n <= file.table->Count; ++n) {
            keys.emplace_back(file.table->Data[n].Key.str());
            texts.emplace_back(file.table->Data[n].Text.str());
        }
        EXPECT_EQ(keys, expected.Keys);
        EXPECT_EQ(texts, expected.Texts);
    }
};

// Whether this build reads and writes PO files (through gettext's library).
#ifdef SKRIVOLT_PO_FILES
constexpr bool kPoFiles = true;
#else
// A constant rather than an #ifdef around the tests, so that the PO branches below are compiled in
// both kinds of build.
constexpr bool kPoFiles = false;
#endif

// A case may have any mix of exports and imports; whichever files exist are checked, and "checked"
// remembers that there was at least one.
TEST_P(Golden, GivesItsFilesByteForByte) {
    bool checked = false;
    for (const auto& [format, ending] :
         {std::pair{TExchangeFormat::Csv, "csv"}, std::pair{TExchangeFormat::Po, "po"}}) {
        if (format == TExchangeFormat::Po && !kPoFiles) continue;
        if (GoldenExists(File(ending))) {
            SCOPED_TRACE(File(ending));
            CheckExport(format, File(ending));
            checked = true;
        }
        const std::string input = File("import." + std::string(ending));
        if (GoldenExists(input)) {
            SCOPED_TRACE(input);
            CheckImport(format, input);
            checked = true;
        }
    }
    // Without PO support, a case that found nothing to check is skipped. In a build with PO the
    // same state fails on the next line, which catches a misnamed file.
    if (!checked && !kPoFiles) GTEST_SKIP() << "PO files only, which this build refuses";
    EXPECT_TRUE(checked) << GetParam() << " has nothing to compare with";
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden, ::testing::ValuesIn(GoldenCases()),
                         [](const auto& testCase) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so hyphens are replaced. Two cases must not differ only in
                             // "-" against "_", since the names have to be unique.
                             std::string name = testCase.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// With an empty list no Golden test would exist and nothing would fail, so a wrong folder has to
// be caught here.
TEST(GoldenCases, AreThere) {
    EXPECT_FALSE(GoldenCases().empty()) << SKRIVOLT_GOLDEN_DIR;
}

}  // namespace
}  // namespace skrivolt::test
