/*
 * Converts the program's UTF-8 strings to and from standard library paths and, on Windows, to and
 * from UTF-16 and into the narrow code page. The Windows conversions ask the system twice, first
 * for the length and then for the text. NarrowPathFromUtf8 builds on the others: it widens the
 * path, tries to spell it in the code page and falls back to the short name.
 */
#include "platform/utf8path.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace skrivolt {

// The char8_t element type tells the path that the bytes are UTF-8. From a plain std::string,
// Windows would read them in its narrow code page and turn "ä" into two other characters.
std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

#ifdef _WIN32

bool WideFromUtf8(std::string_view utf8, std::wstring& wide) {
    wide.clear();
    // The system call fails for a length of 0, so the empty text is settled here as a success.
    if (utf8.empty()) return true;
    const int size = static_cast<int>(utf8.size());
    const int count =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    // MB_ERR_INVALID_CHARS makes malformed input end here, with `wide` left empty, instead of
    // yielding replacement characters.
    if (count <= 0) return false;
    wide.resize(static_cast<std::size_t>(count));
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(),
                               count) == count;
}

std::string Utf8FromWide(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    // With an explicit length no closing NUL is counted or written, so `count` is the exact size:
    // "ä" is one UTF-16 unit and gives 2 bytes.
    const int count =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(count > 0 ? count : 0), '\0');
    if (count > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), count, nullptr, nullptr);
    return utf8;
}

namespace {

// `wide` in the system's narrow code page; empty when a character has no
// exact counterpart there (no best fit: that would name another file).
std::string InCodePage(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    BOOL lossy = FALSE;
    const int count = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr,
                                          0, nullptr, &lossy);
    if (count <= 0 || lossy) return {};
    std::string narrow(static_cast<std::size_t>(count), '\0');
    if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, narrow.data(), count,
                            nullptr, &lossy) != count ||
        lossy)
        return {};
    return narrow;
}

}  // namespace

std::string NarrowPathFromUtf8(std::string_view utf8) {
    // A system whose code page is UTF-8 takes the path as it is (and refuses
    // the "lossy" flag of the conversion).
    if (GetACP() == CP_UTF8) return std::string(utf8);
    std::wstring wide;
    if (!WideFromUtf8(utf8, wide)) return {};
    if (std::string narrow = InCodePage(wide); !narrow.empty()) return narrow;
    // Without a buffer the result counts the closing NUL, with a large enough one it does not: a
    // short path of 10 characters gives `length` 11 and `written` 10. A `written` of `length` or
    // more means the path grew between the calls.
    const DWORD length = GetShortPathNameW(wide.c_str(), nullptr, 0);
    if (length == 0) return {};
    std::wstring shortPath(length, L'\0');
    const DWORD written = GetShortPathNameW(wide.c_str(), shortPath.data(), length);
    if (written == 0 || written >= length) return {};
    shortPath.resize(written);
    // A short name may itself hold characters outside the code page, so it goes through the same
    // exact conversion.
    return InCodePage(shortPath);
}

#endif

}  // namespace skrivolt
