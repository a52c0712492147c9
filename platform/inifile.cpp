#include "platform/inifile.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/bytefile.h"
#include "platform/errors.h"
#include "platform/utf8path.h"

namespace skrivolt {

namespace {

std::string Trim(const std::string& text) {
    const char* blanks = " \t";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool SameName(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        return lower(x) == lower(y);
    });
}

// The section name of a "[name]" line.
std::optional<std::string> SectionName(const std::string& line) {
    std::string trimmed = Trim(line);
    if (trimmed.size() < 2 || trimmed.front() != '[') return std::nullopt;
    std::size_t close = trimmed.find(']');
    if (close == std::string::npos) return std::nullopt;
    return Trim(trimmed.substr(1, close - 1));
}

bool IsKeyLine(const std::string& line, const std::string& key, std::string* value) {
    std::size_t eq = line.find('=');
    if (eq == std::string::npos || !SameName(Trim(line.substr(0, eq)), key)) return false;
    if (value) *value = Trim(line.substr(eq + 1));
    return true;
}

struct IniText {
    std::vector<std::string> lines;
    bool crlf = false;
    // Why a file that is no regular file was not read; empty otherwise.
    std::string refusal;
};

// The whole file, opened without blocking: a FIFO or a device in the settings'
// place is refused rather than waited on.
std::string ReadWhole(const std::string& path, std::string& refusal) {
    ByteFile file;
    std::string bytes;
    // A folder is as an unreadable file: its write is then refused as any other.
    std::error_code statError;
    if (std::filesystem::is_directory(PathFromUtf8(path), statError)) return {};
    try {
        file.OpenRead(path);
        char buffer[16384];
        while (std::size_t count = file.BlockRead(buffer, sizeof buffer))
            bytes.append(buffer, count);
        file.Close();
    } catch (const IOError&) {
        // Missing or unreadable: as an empty file, which a write then creates or reports.
        return {};
    } catch (const Error& error) {
        refusal = error.what();
        return {};
    }
    return bytes;
}

IniText Load(const std::string& path) {
    IniText text;
    const std::string bytes = ReadWhole(path, text.refusal);
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::size_t stop = end;
        if (stop > start && bytes[stop - 1] == '\r') {
            --stop;
            text.crlf = true;
        }
        text.lines.emplace_back(bytes, start, stop - start);
        start = end + 1;
    }
    return text;
}

// Sets `key` in `section` among `lines`: in place where the key is, else after
// the section's last entry, else in a new section at the end.
void SetEntry(std::vector<std::string>& lines, const std::string& section, const std::string& key,
              const std::string& value) {
    const std::string entry = key + "=" + value;
    std::optional<std::size_t> insertAt;
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (auto name = SectionName(lines[i])) {
            inSection = SameName(*name, section);
            if (inSection) insertAt = i + 1;
        } else if (inSection) {
            if (IsKeyLine(lines[i], key, nullptr)) {
                lines[i] = entry;
                return;
            }
            if (!Trim(lines[i]).empty()) insertAt = i + 1;
        }
    }
    if (insertAt) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*insertAt), entry);
        return;
    }
    if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
    lines.push_back("[" + section + "]");
    lines.push_back(entry);
}

}  // namespace

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& fallback) const {
    // Read once for all the values a caller asks for in turn.
    if (!read_) read_ = Load(path_).lines;
    bool inSection = false;
    for (const std::string& line : *read_) {
        if (auto name = SectionName(line)) {
            inSection = SameName(*name, section);
        } else if (std::string value; inSection && IsKeyLine(line, key, &value)) {
            return value;
        }
    }
    return fallback;
}

void IniFile::WriteSections(const std::vector<TSectionEntries>& sections) {
    IniText text = Load(path_);
    // Never replace what could not be read: it may be no settings file at all.
    if (!text.refusal.empty()) {
        throw Error("nach " + path_ + " kann nicht geschrieben werden: " + text.refusal);
    }
    read_.reset();
    for (const TSectionEntries& group : sections) {
        for (const auto& [key, value] : group.entries)
            SetEntry(text.lines, group.section, key, value);
    }

    std::ostringstream out;
    const char* eol = text.crlf ? "\r\n" : "\n";
    for (const std::string& line : text.lines) out << line << eol;
    const std::string bytes = out.str();
    try {
        // Through a replacement file, so a failed write never leaves the settings cut short.
        ReplacementFile file(path_);
        if (file.File().BlockWrite(bytes.data(), bytes.size()) != bytes.size()) throw Error("");
        file.Commit();
    } catch (const Error&) {
        throw Error("nach " + path_ + " kann nicht geschrieben werden");
    }
}

}  // namespace skrivolt
