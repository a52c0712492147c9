#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace skrivolt {

// Paths are UTF-8 strings throughout the program. These turn them into the
// standard library's paths and back without passing through the system's
// narrow code page, which on Windows is not UTF-8.
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string Utf8FromPath(const std::filesystem::path& path);

#ifdef _WIN32
// UTF-8 <-> the UTF-16 of the Win32 calls. Malformed UTF-8 gives nothing: no
// file can have that name.
bool WideFromUtf8(std::string_view utf8, std::wstring& wide);
std::string Utf8FromWide(std::wstring_view wide);

// The UTF-8 path of an existing file as Windows' narrow C library calls
// (fopen) take it, for libraries that know no other: in the system's code
// page where that can spell it, else its short (8.3) form. Empty when neither
// names the file.
std::string NarrowPathFromUtf8(std::string_view utf8);
#endif

}  // namespace skrivolt
