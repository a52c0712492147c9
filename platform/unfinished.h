#pragma once

#include <string>
#include <vector>

namespace skrivolt {

// Notes on in-place writes in progress. Before the staged copy is copied into
// the target, a note naming both goes into the user's state folder; it goes
// again once the copy is complete. A note that outlives its process (killed
// outright during the copy) tells the next start where the complete new data
// are, as long as the staged copy is still there.
//
// The folder: $XDG_STATE_HOME/skrivolt, else ~/.local/state/skrivolt; on
// Windows %LOCALAPPDATA%\Skrivolt.

// Writes a note; returns its path, or an empty string when no note
// could be written (the copy then goes ahead without one).
std::string WriteUnfinishedNote(const std::string& target, const std::string& staged);
// Removes a note written by WriteUnfinishedNote (an empty path is ignored).
void RemoveUnfinishedNote(const std::string& note) noexcept;

// One German message for each note whose staged copy still exists, naming the
// target and the copy; notes of other processes still running are passed
// over, as their copy may be going on. Notes whose copy is gone are removed.
// Never throws.
std::vector<std::string> UnfinishedSaveMessages();

}  // namespace skrivolt
