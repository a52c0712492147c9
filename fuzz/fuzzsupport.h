#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/gxtdata.h"
#include "gxt/result.h"

namespace skrivolt::fuzz {

// A path for `name` in a folder of this process's own, on a memory file system
// where there is one, so that each input costs no disk traffic.
std::string ScratchPath(const std::string& name);

std::vector<uint8_t> ReadFile(const std::string& path);

// Aborts with `what` unless `holds`, so that libFuzzer keeps the input as a crash.
void Require(bool holds, const std::string& what);

// Checks what the reader promises for one input: a refusal carries one of its
// own messages; an accepted file fills elements 1..`textCount` of `order` with
// distinct entry numbers of the table and leaves the rest 0.
void CheckReadOutcome(const TFileResult& result, const TGXTFile& table, const TTextOrder& order,
                      int32_t textCount);

}  // namespace skrivolt::fuzz
