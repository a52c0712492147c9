// The main window and a reference file: loading and closing it, remembering it
// per edited file, the state filter and the progress, the way from one open
// row to the next, and taking over the keys the file lacks.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QUndoStack>
#include <utility>

#include "gxt/keynames.h"
#include "gxt/reader.h"
#include "platform/errors.h"
#include "ui/dialogs/dialogs.h"
#include "ui/document/bytestrings.h"
#include "ui/document/referencecommands.h"
#include "ui/models/gxtfilter.h"
#include "ui/models/gxttablemodel.h"
#include "ui/models/referencemodel.h"
#include "ui/widgets/gxtlistview.h"
#include "ui/widgets/textfield.h"
#include "ui/window/entrystates.h"
#include "ui/window/mainwindow.h"
#include "ui/window/settings.h"
#include "ui/window/startarguments.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

namespace {

// The state filter's items: "Alle", then the states in TTranslationState's order.
QStringList StateItems() {
    QStringList items{u"Alle"_s};
    for (auto state : {TTranslationState::Translated, TTranslationState::Untranslated,
                       TTranslationState::OnlyHere, TTranslationState::MissingHere,
                       TTranslationState::SourceChanged}) {
        items << StateName(state);
    }
    return items;
}

// A row without a state, as when no reference is open, does not count as open. A changed source
// does, since its translation needs another look; Translated and OnlyHere leave nothing to do.
bool IsOpen(const QVariant& state) {
    if (!state.isValid()) return false;
    const auto shown = static_cast<TTranslationState>(state.toInt());
    return shown == TTranslationState::Untranslated || shown == TTranslationState::MissingHere ||
           shown == TTranslationState::SourceChanged;
}

QString TakeOverQuestion(std::size_t count) {
    return QString::number(count) +
           u" Schlüssel der Referenz fehlen in dieser Datei und werden hinzugefügt. Mit dem "
           u"Text der Referenz übernehmen? Bei „Nein“ bekommen sie einen leeren Text."_s;
}

}  // namespace

// MbMain, PaTop and reference_ must exist before this runs: the first two become parents of the
// controls, the third sends the signal connected at the end.
void TFMain::BuildReference() {
    AcLoadReference =
        NewAction("AcLoadReference", u"&Referenz laden..."_s, &TFMain::LoadReferenceClick);
    AcCloseReference =
        NewAction("AcCloseReference", u"Referenz s&chließen"_s, &TFMain::CloseReference);
    AcTakeOverKeys = NewAction("AcTakeOverKeys", u"Fehlende Schlüssel ü&bernehmen..."_s,
                               &TFMain::TakeOverMissingKeys);
    AcNextOpenRow =
        NewAction("AcNextOpenRow", u"&Nächste unübersetzte Zeile"_s, &TFMain::NextOpenRow);
    AcNextOpenRow->setShortcut(QKeySequence(Qt::Key_F8));
    AcPreviousOpenRow =
        NewAction("AcPreviousOpenRow", u"&Vorige unübersetzte Zeile"_s, &TFMain::PreviousOpenRow);
    AcPreviousOpenRow->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F8));
    for (QAction* action : {AcNextOpenRow, AcPreviousOpenRow}) {
        action->setStatusTip(u"Unübersetzte und hier fehlende Schlüssel der Reihe nach"_s);
    }

    CbState = new QComboBox(MbMain);
    CbState->setObjectName(u"CbState"_s);
    CbState->addItems(StateItems());
    CbState->setToolTip(u"Nur die Zeilen in diesem Zustand zeigen"_s);
    CbState->setFocusPolicy(Qt::ClickFocus);
    CbState->setEnabled(false);
    // Connected after the items are in: adding the first item to an empty box moves its index from
    // -1 to 0, which would run the filter while the window is still being built.
    connect(CbState, &QComboBox::currentIndexChanged, this,
            [this] { Guard(&TFMain::ApplyStateFilter); });

    LbProgress = new QLabel(PaTop);
    LbProgress->setObjectName(u"LbProgress"_s);
    LbProgress->setTextFormat(Qt::PlainText);
    // UpdateProgress also refreshes the commands, so one connection keeps label, menu entries and
    // state filter in step with the comparison.
    connect(reference_, &TReferenceModel::TranslationChanged, this,
            [this] { Guard(&TFMain::UpdateProgress); });
}

void TFMain::UpdateReferenceCommands() {
    const bool open = reference_->HasReference();
    AcLoadReference->setEnabled(model_->HasTable());
    AcCloseReference->setEnabled(open);
    // The list of missing keys is looked at only with a reference open. Once each key has been
    // taken over, the command goes grey although the reference stays.
    AcTakeOverKeys->setEnabled(open && !reference_->Translation().Missing.empty());
    AcNextOpenRow->setEnabled(open);
    AcPreviousOpenRow->setEnabled(open);
    CbState->setEnabled(open);
    states_->Update();
}

void TFMain::OpenStartFiles() {
    const TStartFiles files = ParseStartFiles(options_.arguments);
    // A faulty argument is reported but does not end the start; a file that was still recognised
    // is opened below.
    if (!files.error.empty())
        dialogs_.ShowErrorBox(this, u"Fehler: "_s + MessageFromUtf8(files.error));
    if (files.file.empty()) return;
    // Set before the load, because the loading code asks for it: RememberedReferencePath then
    // yields nothing, and ShowReferenceOfLoadedFile opens this one instead.
    startReference_ = files.reference;
    LoadGXTFile(files.file);
    // After a failed load the name would still be set and would attach itself to whatever file is
    // opened next.
    startReference_.clear();
}

void TFMain::LoadReferenceClick() {
    const std::optional<QString> chosen = dialogs_.RunOpenDialog(this, DialogStartFolder());
    if (!chosen) return;
    OpenReference(NativeFromPath(*chosen), true);
}

bool TFMain::OpenReference(const std::string& path, bool remember) {
    CommitPendingEdits();
    // Read into a document of its own and handed over only once that worked, so a failure leaves
    // the open reference untouched.
    auto reference = std::make_unique<TGXTDocument>();
    const TFileResult result = LoadGXTDocument(*reference, path);
    if (!result) {
        ShowFileError(result);
        return false;
    }
    document_->SetReference(std::move(reference));
    if (remember) {
        // Stored under the edited file's name, so each file has its own reference.
        WriteReferenceFile(options_.settingsPath, PathFromNative(document_->FileName()), path);
    }
    return true;
}

void TFMain::CloseReference() {
    CommitPendingEdits();
    document_->SetReference(nullptr);
    // Closing by hand overwrites the remembered path with an empty one, unlike a reference that
    // merely could not be read, whose path is kept.
    WriteReferenceFile(options_.settingsPath, PathFromNative(document_->FileName()), {});
}

void TFMain::ReferenceChanged() {
    // Without a reference the box is disabled, so a state still chosen there could no longer be
    // lifted by the user. Going back to "Alle" runs ApplyStateFilter if the index really changes.
    if (!reference_->HasReference()) CbState->setCurrentIndex(0);
    // A key missing here that the field showed may be gone with the reference.
    if (!editRow_.isValid() && !missingRow_.isValid()) ClearEditRow();
    LvGXT->FitColumns();
    UpdateCount();
    UpdateFindings();
    UpdateCommands();
}

void TFMain::ShowReferenceOfLoadedFile(const std::string& referencePath,
                                       const TFileResult& referenceFailure) {
    ReferenceChanged();
    // The file itself is opened all the same; the reference stays remembered,
    // a folder that is back later brings it back.
    if (!referencePath.empty() && !document_->Reference()) {
        dialogs_.ShowWarning(this, u"Die Referenz "_s + PathFromNative(referencePath) +
                                       u" kann nicht mehr gelesen werden ("_s +
                                       MessageFromUtf8(referenceFailure.Message) +
                                       u"). Die Datei ist ohne Referenz geöffnet."_s);
    }
    // Taken out and emptied in one step, so the command line's reference serves one load only. It
    // is then opened with remembering on and replaces the one stored for this file.
    const std::string fromCommandLine = std::exchange(startReference_, {});
    if (!fromCommandLine.empty()) OpenReference(fromCommandLine, true);
}

std::string TFMain::RememberedReferencePath(const std::string& path) const {
    // The remembered reference would be replaced at once, so it is not even looked up.
    if (!startReference_.empty()) return {};
    return ReadReferenceFile(options_.settingsPath, PathFromNative(path));
}

void TFMain::ApplyStateFilter() {
    const int chosen = CbState->currentIndex();
    // Item 0 lifts the filter. Any other item is one above its state's value: item 2,
    // Untranslated, gives 1. StateItems and the enumeration must therefore keep the same order,
    // counted from 0.
    filter_->SetState(chosen > 0 ? std::optional(static_cast<TTranslationState>(chosen - 1))
                                 : std::nullopt);
    ApplyFilter();
}

void TFMain::UpdateProgress() {
    // Emptied rather than hidden: showing a hidden label lays out the whole
    // window at once, in the middle of the load, and again when it ends.
    LbProgress->setText(reference_->HasReference()
                            ? MessageFromUtf8(DescribeProgress(reference_->Translation()))
                            : QString());
    UpdateReferenceCommands();
}

void TFMain::NextOpenRow() {
    GoToOpenRow(1);
}

void TFMain::PreviousOpenRow() {
    GoToOpenRow(-1);
}

// Walks the rows the filter shows, so a hidden open row is passed over. The starting row is tried
// last: from row 2 of 5 going down, the order is 3, 4, 0, 1, 2. If no row is open, selection and
// focus stay as they are.
void TFMain::GoToOpenRow(int step) {
    CommitPendingEdits();
    const int rows = filter_->rowCount();
    if (!reference_->HasReference() || rows == 0) return;
    // From the selected row; with none, from the top or the bottom.
    const QModelIndex current = LvGXT->currentIndex();
    // The current index can stay valid after its row was deselected, so both are checked.
    const bool from = current.isValid() && LvGXT->selectionModel()->isSelected(current);
    // The start lies one step outside the list, so that the first step lands on row 0 going down
    // or on the last row going up.
    int row = from ? current.row() : (step > 0 ? -1 : rows);
    for (int tried = 0; tried < rows; ++tried) {
        // Adding rows keeps the sum from going negative, where % would give a negative result:
        // from row 0 of 5 going up, (0 - 1 + 5) % 5 is 4.
        row = (row + step + rows) % rows;
        const QModelIndex shown = filter_->index(row, 0);
        if (!IsOpen(shown.data(TReferenceModel::StateRole))) continue;
        LvGXT->selectionModel()->setCurrentIndex(
            shown, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        LvGXT->scrollTo(shown);
        // Ready for the translation: typing replaces what the field shows.
        EdText->setFocus();
        EdText->selectAll();
        return;
    }
}

void TFMain::ShowMissingRow(const QModelIndex& shown) {
    // Kept as an index of reference_, not of the filter, and persistent, so that it follows the
    // row when rows move and turns invalid when the row goes.
    missingRow_ = filter_->mapToSource(shown.siblingAtColumn(0));
    const int32_t entry = reference_->ReferenceEntry(missingRow_.row());
    const std::string& key = document_->Reference()->GXTFile.Data[entry].Key.str();
    // The key comes from the reference, but the character table is this file's, because the text
    // typed here will be stored in it.
    EdText->ShowText(QString(), TableForKey(document_->CharTable(), key));
    // ClearEditRow leaves the field read-only, and here the first character typed has to get
    // through.
    EdText->setReadOnly(false);
    ShowKeyName(reference_->ReferenceKey(entry));
    UpdatePreview();
}

void TFMain::AddTypedKey() {
    // Showing the empty field is no text yet.
    if (EdText->text().isEmpty()) return;
    const TGXTDataEntry& source =
        document_->Reference()->GXTFile.Data[reference_->ReferenceEntry(missingRow_.row())];
    const TCharTable charTable = TableForKey(document_->CharTable(), source.Key.str());
    const TGXTFile& table = document_->Table();
    if (table.Count >= kMaxEntries) {
        // The typed character is taken back, as no key was added that could hold it.
        EdText->ShowText(QString(), charTable);
        dialogs_.ShowWarning(this, MessageFromUtf8(TooManyEntriesMessage()));
        return;
    }
    std::optional<std::string> stored = EdText->StoredText();
    // Thrown before anything is pushed, so the table and the undo steps are unchanged.
    if (!stored) throw Error("Der Text passt nicht zu seiner Zeichentabelle.");
    TGXTDataEntry added;
    added.Key = source.Key;
    added.Text = TText(std::move(*stored));
    // The place is worked out on the table as it is before the key goes in; the command takes a
    // row one lower than the number GamePlace returns.
    const int row = GamePlace(table, source.Key.str()) - 1;
    // The new row stays in view, whatever the filter says of its state.
    filter_->KeepShownRow(missingRow_);
    // Pushing runs the command at once, so on return the table already holds the key and the
    // models have followed. missingRow_ may have moved or become invalid by then, hence the check
    // below.
    document_->UndoStack().push(
        new TAddTypedKeyCommand(*document_, RowSelector(), row, std::move(added)));
    // The selected row now stands for the key added; the next keystrokes edit it.
    if (missingRow_.isValid()) {
        editRow_ = reference_->mapToSource(missingRow_);
        missingRow_ = QPersistentModelIndex();
    }
    UpdateCommands();
}

void TFMain::TakeOverMissingKeys() {
    CommitPendingEdits();
    if (!document_->Reference()) return;
    const TTranslation& translation = reference_->Translation();
    const TGXTFile& table = document_->Table();
    const TGXTFile& reference = document_->Reference()->GXTFile;
    if (translation.Missing.empty()) return;
    // All missing keys must fit or none is added. The sum is formed in size_t, so it cannot
    // overflow an int.
    if (static_cast<std::size_t>(table.Count) + translation.Missing.size() >
        static_cast<std::size_t>(kMaxEntries)) {
        dialogs_.ShowWarning(this, MessageFromUtf8(TooManyEntriesMessage()));
        return;
    }
    // Either answer adds the keys; it only decides whether they bring their texts along.
    const bool withText = dialogs_.AskYesNo(this, TakeOverQuestion(translation.Missing.size()));
    const TCharTable referenceTable = document_->ReferenceCharTable();
    std::vector<TGXTDataEntry> entries;
    int unfit = 0;
    for (const TTranslationRow& missing : translation.Missing) {
        const TGXTDataEntry& source = reference.Data[missing.ReferenceEntry];
        // The entry is made before its text is known, so a key whose text does not fit is still
        // added, with an empty text, and entries stays in step with translation.Missing.
        TGXTDataEntry& added = entries.emplace_back();
        added.Key = source.Key;
        if (!withText) continue;
        const std::string& key = source.Key.str();
        // Both tables are chosen by key, since some keys use a table other than the one set for
        // their file. The bytes are converted from the reference's table to this file's, and no
        // value means that a character has no place there.
        std::optional<std::string> text =
            StoredForTable(source.Text.str(), TableForKey(referenceTable, key),
                           TableForKey(document_->CharTable(), key));
        if (text) {
            added.Text = TText(std::move(*text));
        } else {
            ++unfit;
        }
    }
    // Computed before the push, while table and translation still describe the state without the
    // new keys; both are references to live data that the command changes.
    std::vector<int32_t> order = OrderWithMissing(table, reference, translation);
    // One command for all keys, so a single undo takes the whole takeover back.
    document_->UndoStack().push(
        new TTakeOverCommand(*document_, RowSelector(), std::move(entries), std::move(order)));
    if (unfit > 0) {
        dialogs_.ShowWarning(
            this, QString::number(unfit) +
                      u" Texte der Referenz enthalten Zeichen, die diese Datei nicht fassen "
                      u"kann; diese Schlüssel haben einen leeren Text bekommen."_s);
    }
}

}  // namespace skrivolt
