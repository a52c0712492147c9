#include "platform/oscalls.h"

namespace skrivolt {

OsCalls RealOsCalls() {
    OsCalls calls;
    calls.createFile = [](const wchar_t* path, DWORD access, DWORD share, DWORD disposition) {
        return CreateFileW(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    };
    calls.readFile = [](HANDLE file, void* buf, DWORD count, DWORD* done) {
        return ReadFile(file, buf, count, done, nullptr);
    };
    calls.writeFile = [](HANDLE file, const void* buf, DWORD count, DWORD* done) {
        return WriteFile(file, buf, count, done, nullptr);
    };
    calls.setFilePointer = [](HANDLE file, LONGLONG distance, LONGLONG* position, DWORD method) {
        LARGE_INTEGER to{};
        to.QuadPart = distance;
        LARGE_INTEGER now{};
        BOOL ok = SetFilePointerEx(file, to, &now, method);
        if (ok && position) *position = now.QuadPart;
        return ok;
    };
    calls.getFileSize = [](HANDLE file, LONGLONG* size) {
        LARGE_INTEGER value{};
        BOOL ok = GetFileSizeEx(file, &value);
        if (ok) *size = value.QuadPart;
        return ok;
    };
    calls.flushFileBuffers = [](HANDLE file) { return FlushFileBuffers(file); };
    calls.setEndOfFile = [](HANDLE file) { return SetEndOfFile(file); };
    calls.closeHandle = [](HANDLE file) { return CloseHandle(file); };
    calls.replaceFile = [](const wchar_t* replaced, const wchar_t* replacement, DWORD flags) {
        return ReplaceFileW(replaced, replacement, nullptr, flags, nullptr, nullptr);
    };
    calls.moveFile = [](const wchar_t* from, const wchar_t* to, DWORD flags) {
        return MoveFileExW(from, to, flags);
    };
    calls.deleteFile = [](const wchar_t* path) { return DeleteFileW(path); };
    return calls;
}

OsCalls& Os() {
    static OsCalls calls = RealOsCalls();
    return calls;
}

}  // namespace skrivolt
