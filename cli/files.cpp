#include "cli/files.h"

#include <filesystem>
#include <ostream>

#include "exchange/quote.h"
#include "gxt/writer.h"
#include "platform/bytefile.h"
#include "platform/errors.h"
#include "platform/utf8path.h"
#include "platform/wholefile.h"

namespace skrivolt::cli {

namespace {

void PrintFailure(std::ostream& err, const std::string& path, const std::string& message) {
    err << exchange::EscapeControls(path) << ": Fehler: " << exchange::EscapeControls(message)
        << '\n';
}

}  // namespace

std::optional<TCharTable> CharTableNamed(std::string_view name) {
    if (name == "game") return TCharTable::Game;
    if (name == "windows-1252") return TCharTable::Windows1252;
    if (name == "legacy") return TCharTable::Legacy;
    return std::nullopt;
}

TCharTable CharTableOf(const std::optional<std::string>& charset, std::string_view path,
                       uint8_t language) {
    if (charset) {
        if (std::optional<TCharTable> named = CharTableNamed(*charset)) return *named;
    }
    return TableForFile(path, language);
}

bool LoadGxt(const std::string& path, TLoadedGxt& loaded, std::ostream& err) {
    const TFileResult result = ReadGXTFile(path, *loaded.Table, *loaded.Order, &loaded.Details);
    if (!result) PrintFailure(err, path, result.Message);
    return result.Ok;
}

bool LoadReference(const std::string& path, TLoadedGxt& loaded, std::ostream& err) {
    const TFileResult result = ReadGXTFile(path, *loaded.Table, *loaded.Order, &loaded.Details);
    if (!result) PrintFailure(err, path, "die Referenz lässt sich nicht laden: " + result.Message);
    return result.Ok;
}

bool SaveGxt(const std::string& path, const TLoadedGxt& loaded, std::ostream& err) {
    const TFileResult result = WriteGXTFile(path, *loaded.Table, *loaded.Order);
    if (!result) PrintFailure(err, path, result.Message);
    return result.Ok;
}

bool ReadWholeFile(const std::string& path, std::string& content, std::ostream& err) {
    try {
        content = skrivolt::ReadWholeFile(path);
        return true;
    } catch (const std::exception& error) {
        PrintFailure(err, path, ErrorMessage(error));
        return false;
    }
}

bool SameFile(const std::string& input, const std::string& output) {
    // The writer replaces the file a link finally names, so compare those files.
    const std::filesystem::path resolvedInput = PathFromUtf8(ResolveSymlinks(input));
    const std::filesystem::path resolvedOutput = PathFromUtf8(ResolveSymlinks(output));
    std::error_code error;
    if (!std::filesystem::exists(resolvedInput, error) ||
        !std::filesystem::exists(resolvedOutput, error)) {
        return false;
    }
    return std::filesystem::equivalent(resolvedInput, resolvedOutput, error);
}

void PrintOutputIsInput(std::ostream& err, const std::string& output) {
    err << exchange::EscapeControls(output)
        << ": Fehler: die Ausgabedatei ist zugleich eine Eingabedatei; nichts geschrieben\n";
}

bool WriteWholeFile(const std::string& path, std::string_view content, std::ostream& err) {
    try {
        skrivolt::WriteWholeFile(path, content);
        return true;
    } catch (const std::exception& error) {
        PrintFailure(err, path, ErrorMessage(error));
        return false;
    }
}

}  // namespace skrivolt::cli
