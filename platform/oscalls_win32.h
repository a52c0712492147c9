#pragma once

#include <windows.h>

#include <functional>

namespace skrivolt {

// The Win32 calls the byte file makes, in one place so that tests can make any
// of them fail. Each returns what its Win32 namesake returns and leaves its
// error code for GetLastError(); paths are the wide strings of the W calls.
struct OsCalls {
    // CreateFileW with no security attributes, template or special flags.
    std::function<HANDLE(const wchar_t* path, DWORD access, DWORD share, DWORD disposition)>
        createFile;
    std::function<BOOL(HANDLE file, void* buf, DWORD count, DWORD* done)> readFile;
    std::function<BOOL(HANDLE file, const void* buf, DWORD count, DWORD* done)> writeFile;
    std::function<BOOL(HANDLE file, LONGLONG distance, LONGLONG* position, DWORD method)>
        setFilePointer;
    std::function<BOOL(HANDLE file, LONGLONG* size)> getFileSize;
    std::function<BOOL(HANDLE file)> flushFileBuffers;
    // Cuts the file off at the current position.
    std::function<BOOL(HANDLE file)> setEndOfFile;
    std::function<BOOL(HANDLE file)> closeHandle;
    // ReplaceFileW without a backup file.
    std::function<BOOL(const wchar_t* replaced, const wchar_t* replacement, DWORD flags)>
        replaceFile;
    std::function<BOOL(const wchar_t* from, const wchar_t* to, DWORD flags)> moveFile;
    std::function<BOOL(const wchar_t* path)> deleteFile;
};

// The calls of the real operating system.
OsCalls RealOsCalls();

// The calls in use. Tests assign to it and restore RealOsCalls() afterwards.
OsCalls& Os();

}  // namespace skrivolt
