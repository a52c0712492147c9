#include "exchange/pofile.h"
#include "platform/errors.h"

namespace skrivolt::exchange {

// Builds without GNU libgettextpo (a Windows build without the one
// scripts/windows-gettextpo.sh makes) refuse PO files with this instead of
// misreading them.
namespace {

const char* const kNoPo =
    "PO-Dateien liest und schreibt diese Ausgabe von skrivolt-gxt nicht: sie ist ohne GNU "
    "gettext (libgettextpo) gebaut";

}  // namespace

TPoFile ReadPo(std::string_view /*content*/) {
    TPoFile file;
    file.Problems.push_back({0, kNoPo});
    return file;
}

std::string WritePo(const std::string& /*header*/, const std::vector<TPoMessage>& /*messages*/) {
    throw Error(kNoPo);
}

}  // namespace skrivolt::exchange
