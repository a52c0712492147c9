#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace skrivolt {

// An INI file with the semantics of the Windows profile functions: section and
// key names match case-insensitively, a value is the rest of the line after "="
// without surrounding blanks, and backslashes are plain characters. An object
// reads the file at its first read and answers later reads from that, until
// it writes: make one for each group of reads that belong together.
class IniFile {
  public:
    explicit IniFile(std::string path) : path_(std::move(path)) {}

    // The value, or `fallback` when the file, the section or the key is missing,
    // or the file can't be read. Anything but a regular file (a FIFO, a device)
    // is not read, so a read never waits.
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& fallback) const;

    // Sets the values of the sections, in their order, keeping every other line;
    // creates a missing file, section or key. The file is replaced whole, so a
    // failed write leaves it as it was. Throws Error("nach <path> kann nicht
    // geschrieben werden") when it can't write, and also, with the reason
    // added, when the path names no regular file.
    using TEntry = std::pair<std::string, std::string>;
    struct TSectionEntries {
        std::string section;
        std::vector<TEntry> entries;
    };
    void WriteSections(const std::vector<TSectionEntries>& sections);

    const std::string& Path() const { return path_; }

  private:
    std::string path_;
    mutable std::optional<std::vector<std::string>> read_;
};

}  // namespace skrivolt
