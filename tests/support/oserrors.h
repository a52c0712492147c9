#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

namespace skrivolt::test {

// The system's error codes for the failures the tests inject, by what they mean
// to the file layer, so that one test serves both systems.
#ifdef _WIN32
inline constexpr int kDiskFull = ERROR_DISK_FULL;
inline constexpr int kAccessDenied = ERROR_ACCESS_DENIED;
inline constexpr int kTooManyFiles = ERROR_TOO_MANY_OPEN_FILES;
// A failure without a message of its own: it shows as "E/A-Fehler <code>".
inline constexpr int kDeviceError = ERROR_IO_DEVICE;
#else
inline constexpr int kDiskFull = ENOSPC;
inline constexpr int kAccessDenied = EACCES;
inline constexpr int kTooManyFiles = EMFILE;
inline constexpr int kDeviceError = EIO;
#endif

}  // namespace skrivolt::test
