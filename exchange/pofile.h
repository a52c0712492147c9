#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skrivolt::exchange {

// gettext PO files through GNU libgettextpo, which does all the parsing and
// writing; this module only turns its messages and errors into ours. Texts are
// UTF-8.

struct TPoMessage {
    // The line its entry starts on ("msgctxt", else "msgid"), from 1; 0 when unknown.
    int Line = 0;
    std::optional<std::string> Context;  // msgctxt
    std::string Id;                      // msgid
    std::string Text;                    // msgstr; empty: not translated
    bool Fuzzy = false;
    bool Obsolete = false;  // kept after "#~" only
    bool Plural = false;    // has msgid_plural and msgstr[n]
    // The "#:" reference without a line number; read only where it is the
    // entry's one reference.
    std::string Reference;
    // Written only: the "#." notes for the translator and the "c-format" flag.
    std::string Notes;
    bool CFormat = false;
    // Written only: the source text the translation was made from, where it is
    // not msgid any more ("#| msgid", as gettext's update step keeps it).
    std::optional<std::string> PreviousId;
};

struct TPoProblem {
    int Line = 0;         // 0 when the library names none
    std::string Message;  // German
};

struct TPoFile {
    // The header entry's text (msgid ""), empty when there is none.
    std::string Header;
    // Every other entry in the order of the file.
    std::vector<TPoMessage> Messages;
    // What the library found wrong; the messages are then incomplete.
    std::vector<TPoProblem> Problems;
};

// Reads a PO file whose bytes are `content`. The library reads only files, so
// they go through a temporary file; the entries' lines come from `content`
// itself, as the library does not tell them. A file in another character set
// than UTF-8 is a problem.
TPoFile ReadPo(std::string_view content);

// The text of a PO file with the header entry `header` and `messages` (their
// Context, Id, Text, Fuzzy, Reference, Notes, CFormat and PreviousId). Throws Error with a German
// message when the library fails.
std::string WritePo(const std::string& header, const std::vector<TPoMessage>& messages);

}  // namespace skrivolt::exchange
