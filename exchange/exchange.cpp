/*
 * Leads the exchange of text tables through one door: it picks CSV or PO by the file's name, hands
 * the work to that format's functions, and words the outcome in German. ExportTable turns
 * exceptions into a Problem in its result, while ImportTable and BuildTable let them pass. The
 * results of both imports feed ProblemLines, NoteLines and ImportSummary.
 */
#include "exchange/exchange.h"

#include <cctype>
#include <exception>
#include <filesystem>

#include "exchange/pofile.h"
#include "exchange/tablecsv.h"
#include "exchange/tablepo.h"
#include "platform/errors.h"
#include "platform/utf8path.h"

namespace skrivolt::exchange {

namespace {

std::string Texts(int32_t count) {
    // Only 1 takes the singular; 0 gives "0 Texte".
    return std::to_string(count) + (count == 1 ? " Text" : " Texte");
}

std::string Kept(int32_t count) {
    // Empty for zero, and otherwise with its own leading comma, so ImportSummary can append it
    // without a test.
    if (count == 0) return {};
    return ", " + std::to_string(count) +
           (count == 1 ? " unsichere Übersetzung (fuzzy) nicht übernommen"
                       : " unsichere Übersetzungen (fuzzy) nicht übernommen");
}

std::string Added(std::size_t count) {
    if (count == 0) return {};
    // "Schlüssel" is the same in singular and plural, so 1 needs no case of its own.
    return ", " + std::to_string(count) + " Schlüssel hinzugefügt";
}

std::string AtLine(std::string_view source, const TImportProblem& problem,
                   std::string_view prefix) {
    std::string line(source);
    if (problem.Line != 0) line += ", Zeile " + std::to_string(problem.Line);
    line += ": ";
    line += prefix;
    line += problem.Message;
    return line;
}

std::string MoreProblems(int64_t more) {
    return "... und " + std::to_string(more) +
           (more == 1 ? " weiterer Fehler" : " weitere Fehler") + ", nicht einzeln aufgeführt";
}

}  // namespace

std::string FileNameOf(const std::string& path) {
    return Utf8FromPath(PathFromUtf8(path).filename());
}

TExchangeFormat FormatForName(std::string_view path) {
    std::string extension = Utf8FromPath(PathFromUtf8(path).extension());
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes outside ASCII have where char is signed.
    for (char& ch : extension) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // Everything but ".po" is CSV, including a name without an extension; "A.PO" is PO.
    return extension == ".po" ? TExchangeFormat::Po : TExchangeFormat::Csv;
}

TExportResult ExportTable(TExchangeFormat format, const TShownTable& file, const std::string& name,
                          const TShownTable* reference, bool byteOrderMark,
                          const TEntryStates* states) {
    TExportResult result;
    try {
        if (format == TExchangeFormat::Csv) {
            // CSV holds the table alone: name, reference and records are not used for it.
            result.Bytes = TableToCsv(file, byteOrderMark);
            return result;
        }
        TPoExport exported = TableToPo(file, name, reference, states);
        result.Bytes = std::move(exported.Text);
        result.Problem = std::move(exported.Problem);
        // Tells a problem that TableToPo reported from an exception caught below. The bytes are
        // handed on even then, so callers have to look at Problem.
        result.ProblemInTable = !result.Problem.empty();
    } catch (const std::exception& error) {
        result.Bytes.clear();
        result.Problem = ErrorMessage(error);
    }
    return result;
}

TImportResult ImportTable(TExchangeFormat format, std::string_view bytes, const TShownTable& file,
                          const TGXTFile* reference) {
    // A new key can only be admitted by a reference that has it, so without a reference new keys
    // are refused.
    const TNewKeys newKeys = reference ? TNewKeys::FromReference : TNewKeys::Refused;
    if (format == TExchangeFormat::Po) return ImportPo(ReadPo(bytes), file, newKeys, reference);
    return ImportCsv(bytes, file, newKeys, reference);
}

// Starts from an empty table, so any key is accepted and there is no reference to check against.
TImportResult BuildTable(TExchangeFormat format, std::string_view bytes, const TShownTable& empty) {
    if (format == TExchangeFormat::Po) return ImportPo(ReadPo(bytes), empty, TNewKeys::Any);
    return ImportCsv(bytes, empty, TNewKeys::Any);
}

std::vector<std::string> ProblemLines(const TImportResult& result, std::string_view source) {
    std::vector<std::string> lines;
    for (const TImportProblem& problem : result.Problems)
        lines.push_back(AtLine(source, problem, ""));
    // One closing line stands for the problems that were counted but not listed.
    if (result.MoreProblems > 0) {
        lines.push_back(std::string(source) + ": " + MoreProblems(result.MoreProblems));
    }
    return lines;
}

std::vector<std::string> NoteLines(const TImportResult& result, std::string_view source) {
    std::vector<std::string> lines;
    for (const TImportProblem& note : result.Notes)
        lines.push_back(AtLine(source, note, "Hinweis: "));
    return lines;
}

std::string ImportSummary(const TImportResult& result, std::string_view source) {
    // For example "3 Texte aus a.po übernommen, davon 2 geändert, 1 Schlüssel hinzugefügt"; the
    // last two parts vanish when their count is zero.
    return Texts(result.RowsApplied) + " aus " + std::string(source) + " übernommen, davon " +
           std::to_string(result.Changes.size()) + " geändert" + Added(result.Additions.size()) +
           Kept(result.FuzzyKept);
}

}  // namespace skrivolt::exchange
