// The main window and the user's game folder: the rules by place, each key's
// places in its tooltip, and the selected text drawn as the game draws it.

#include <QBoxLayout>
#include <QFrame>
#include <QLineEdit>

#include "game/gamerules.h"
#include "game/places.h"
#include "gxt/rules.h"
#include "ui/document/bytestrings.h"
#include "ui/models/gxttablemodel.h"
#include "ui/widgets/gamepreview.h"
#include "ui/widgets/textpreview.h"
#include "ui/window/UMain.h"
#include "ui/window/settings.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

namespace {

QString PlaceCaption(TTextPlace place) {
    const std::string_view name = PlaceName(place);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

void TFMain::BuildGamePreview() {
    PvGame = new TGamePreview(PaPreview);
    PvGame->setObjectName(u"PvGame"_s);
    PvGame->hide();
    PaPreview->layout()->addWidget(PvGame);
    static_cast<QBoxLayout*>(PaPreview->layout())->setStretchFactor(PvGame, 1);
    connect(PvGame, &TGamePreview::ChoiceChanged, this, [this] { Guard(&TFMain::UpdatePreview); });
    model_->SetKeyNote([this](int row) { return KeyPlacesNote(row); });
}

void TFMain::ReadGameFolder() {
    const QString dir = EdGTADir->text();
    game_.reset();
    // The default is the drive's root, a place to start browsing from, no game
    // folder: scanning it for scripts would read far and find strangers' files.
    if (dir.isEmpty() || dir == DefaultDataDirectory()) return;
    // Read anew at each load, so a changed folder counts; the real folder is
    // read in about 15 ms, so the load waits for it.
    auto folder = std::make_unique<TGameFolder>();
    if (LoadGameFolder(NativeFromPath(dir), *folder)) game_ = std::move(folder);
}

std::vector<TFinding> TFMain::TableProblems(const std::string& path,
                                            const TReadDetails* read) const {
    if (!game_) return FindProblems(document_->Table(), path, read);
    return FindGameProblems(document_->Table(), path, read, *game_);
}

QString TFMain::KeyPlacesNote(int row) const {
    // Without the game's files the tooltips stay the findings alone.
    if (!game_) return {};
    QString note;
    for (const TTextPlace place : PlacesOfKey(model_->Entry(row).Key.str(), game_.get())) {
        if (!note.isEmpty()) note += u", "_s;
        note += PlaceCaption(place);
    }
    return note.isEmpty() ? note : u"Im Spiel: "_s + note;
}

bool TFMain::UpdateGamePreview() {
    if (!game_) {
        PvGame->ShowNote(
            u"Mit dem Datenordner des Spiels (GTA2-Data-Verzeichnis) zeigt die Vorschau den "
            u"Text mit den Schriften des Spiels, an seinem Ort."_s);
        PvGame->setVisible(editRow_.isValid());
        return false;
    }
    PvGame->show();
    if (!editRow_.isValid()) {
        PvGame->ShowNote(QString());
        return false;
    }
    const int row = editRow_.row();
    const std::string_view text = model_->Entry(row).Text.str();
    const bool portrait = HasPortraitMark(text, row + 1, nullptr);
    return PvGame->Show(text, portrait, PlacesOfKey(model_->Entry(row).Key.str(), game_.get()),
                        document_->Table().Language, *game_);
}

}  // namespace skrivolt
