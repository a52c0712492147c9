#pragma once

#include <string>

#include "exchange/entrystate.h"
#include "exchange/pofile.h"
#include "exchange/showntable.h"
#include "exchange/textimport.h"

namespace skrivolt::exchange {

// The table as a PO file for translators' tools: one entry per key with the key
// as msgctxt. Without a reference, msgid and msgstr are the file's text. With
// one, msgid is the reference's text and msgstr the file's, empty where the two
// are equal (not translated yet); a key the reference lacks has the file's text
// in both; a key only the reference has is added, at the place its key sorts to,
// with an empty msgstr. `name` goes into the header as the project, the header
// letter as the language where it is one of the game's. A key the file holds
// twice with the same text is a problem: the PO file could hold it only once.
// With a reference, `states` (where given) are the translator's records: a text
// the same as the reference's on purpose is a translation; one made from
// another source text than the reference's now is marked fuzzy, with that text
// as the previous msgid ("#|"), as gettext's update step does.
struct TPoExport {
    std::string Text;
    // Why there is no text, German; empty when there is one.
    std::string Problem;
};
TPoExport TableToPo(const TShownTable& file, const std::string& name, const TShownTable* reference,
                    const TEntryStates* states = nullptr);

// The text of every key whose PO entry has a msgstr, under the same rules and
// checks as ImportCsv; an empty msgstr keeps the file's text. A fuzzy entry is
// not used either, as gettext's own tools do, and gets a note; so does an
// obsolete entry ("#~"), which is passed over. Entries with plural forms and
// entries without msgctxt are problems.
// `newKeys` and `reference` say which keys the table lacks an entry may add
// (see TTextImport). Building a file (TNewKeys::Any) takes the msgid of an
// entry without msgstr or marked fuzzy, as gettext's programs show the source
// text for it, and says so of a fuzzy one in a note.
// Each taken row carries its msgid as the text it was translated from when the
// header names a source language ("X-Source-Language") other than the
// translation's: a file exported without reference has the file's own texts as
// msgid.
TImportResult ImportPo(const TPoFile& po, const TShownTable& file,
                       TNewKeys newKeys = TNewKeys::Refused, const TGXTFile* reference = nullptr);

}  // namespace skrivolt::exchange
