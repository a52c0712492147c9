/*
 * Tells whether a file on disk differs from what the user was last told of, by comparing stamps of
 * its existence, size and modification time, and words the German questions and notices about such
 * changes. IsNew compares and remembers in one call, so a second call on an unchanged file answers
 * false.
 */
#include "ui/document/outsidechange.h"

#include <filesystem>

#include "platform/fingerprint.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

TDiskStamp DiskStampOf(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // A missing file and one whose status cannot be read give the same default stamp, so a removal
    // that lasts is told once.
    if (error || !std::filesystem::exists(status)) return {};
    TDiskStamp stamp{true, 0, ModificationTimeNs(path)};
    // Only a regular file has a dependable size; for others, or when the query fails, it stays 0
    // and the modification time has to show the change.
    if (std::filesystem::is_regular_file(status)) {
        const auto size = std::filesystem::file_size(path, error);
        if (!error) stamp.size = static_cast<int64_t>(size);
    }
    return stamp;
}

bool TOutsideChangeNotice::IsNew(const std::string& path) {
    const TDiskStamp now = DiskStampOf(path);
    if (told_ && *told_ == now) return false;
    // A missing file is remembered too. That differs from an empty `told_`, with which the next
    // call answers true whatever the disk holds. Since asking uses the change up, a caller that
    // gets true should tell the user.
    told_ = now;
    return true;
}

// The text names the choices „Überschreiben“ and „Speichern unter...“, so the buttons shown with
// it need the same labels.
QString OutsideChangeBeforeSaveQuestion(const QString& path) {
    return u"Die Datei "_s + path +
           u" wurde seit dem Laden von einem anderen Programm geändert. Mit „Überschreiben“ "
           u"gehen diese Änderungen verloren, mit „Speichern unter...“ sichern Sie Ihre "
           u"Bearbeitung unter einem anderen Namen."_s;
}

QString OutsideChangeReloadQuestion(const QString& path) {
    return u"Die Datei "_s + path +
           u" wurde von einem anderen Programm geändert. Jetzt neu laden?"_s;
}

QString OutsideChangeEditsKeptNotice(const QString& path) {
    return u"Die Datei "_s + path +
           u" wurde von einem anderen Programm geändert. Ihre ungespeicherten Änderungen "
           u"bleiben erhalten; vor dem Speichern werden Sie gefragt, ob die Datei "
           u"überschrieben werden soll."_s;
}

QString OutsideRemovalNotice(const QString& path) {
    return u"Die Datei "_s + path +
           u" existiert nicht mehr. „Speichern“ legt sie mit dem Inhalt der Liste neu an."_s;
}

QString StateFileChangedBeforeSaveQuestion(const QString& statePath) {
    return u"Die Zustandsdatei "_s + statePath +
           u" wurde seit dem Laden von einem anderen Programm angelegt, geändert oder entfernt "
           u"(etwa von „skrivolt-gxt import“, einem anderen Fenster oder einer "
           u"Versionsverwaltung). Mit „Überschreiben“ ersetzen die Zustände dieses Fensters die "
           u"dort festgehaltenen, die dabei verloren gehen; mit „Speichern unter...“ sichern Sie "
           u"Ihre Bearbeitung unter einem anderen Namen, und die Zustandsdatei bleibt, wie sie "
           u"ist."_s;
}

// The sentence says that nothing was saved, so it fits only a save that stopped before writing.
std::string StateFileChangedMessage(const std::string& statePath) {
    return "Die Zustandsdatei " + statePath +
           " wurde seit dem Laden von einem anderen Programm geändert; nichts gespeichert, "
           "damit ihre Zustände nicht verloren gehen.";
}

}  // namespace skrivolt
