#pragma once

#include <gettext-po.h>

#include <string>

namespace skrivolt::exchange {

// The functions of GNU gettext's PO library that the PO files use. The header
// maps some names onto versioned ones (po_file_read onto po_file_read_v3), and
// both the members and their lookup go through the same names.
#define SKRIVOLT_GETTEXTPO_FUNCTIONS(X)  \
    X(po_file_create)                    \
    X(po_file_read)                      \
    X(po_file_write)                     \
    X(po_file_free)                      \
    X(po_file_domains)                   \
    X(po_header_field)                   \
    X(po_message_iterator)               \
    X(po_message_iterator_free)          \
    X(po_next_message)                   \
    X(po_message_insert)                 \
    X(po_message_create)                 \
    X(po_message_msgctxt)                \
    X(po_message_set_msgctxt)            \
    X(po_message_msgid)                  \
    X(po_message_set_msgid)              \
    X(po_message_msgid_plural)           \
    X(po_message_msgstr)                 \
    X(po_message_set_msgstr)             \
    X(po_message_set_extracted_comments) \
    X(po_message_filepos)                \
    X(po_message_add_filepos)            \
    X(po_message_set_prev_msgid)         \
    X(po_message_is_obsolete)            \
    X(po_message_is_fuzzy)               \
    X(po_message_set_fuzzy)              \
    X(po_message_set_format)             \
    X(po_filepos_file)                   \
    X(po_filepos_start_line)

struct TGettextPo {
#define SKRIVOLT_GETTEXTPO_MEMBER(name) decltype(&::name) name = nullptr;
    SKRIVOLT_GETTEXTPO_FUNCTIONS(SKRIVOLT_GETTEXTPO_MEMBER)
#undef SKRIVOLT_GETTEXTPO_MEMBER
};

// The library's functions, or nullptr with `why` set (German) when it cannot be
// had. On Linux the library is loaded at the first PO file rather than with the
// program: it and the Unicode library it needs cost a start that reads no PO
// file as much again as a fiftieth of the editor's whole start. Builds that link
// it in (Windows) take its functions directly.
const TGettextPo* GettextPo(std::string& why);

#ifndef _WIN32
// Loads the library of that file name and looks every function up: the
// functions, or a German reason in `failure`.
struct TLoadedGettextPo {
    TGettextPo functions;
    std::string failure;  // empty when every function was found
};
TLoadedGettextPo LoadGettextPo(const char* libraryName);
#endif

}  // namespace skrivolt::exchange
