// The main window and the user's game folder: the rules by place, each key's
// places in its tooltip, and the selected text drawn as the game draws it.

#include <QBoxLayout>
#include <QFrame>
#include <QLineEdit>
#include <QSplitter>
#include <algorithm>

#include "game/gamefolder.h"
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

void TFMain::BuildGamePreview() {
    model_->SetKeyNote([this](int row) { return KeyPlacesNote(row); });
}

TGamePreview& TFMain::GamePreview() {
    // Made when first shown: most starts show no row yet, and its three boxes
    // and its picture are a good part of building the window.
    if (PvGame) return *PvGame;
    PvGame = new TGamePreview(PaPreview);
    PvGame->setObjectName(u"PvGame"_s);
    PvGame->hide();
    PaPreview->layout()->addWidget(PvGame);
    static_cast<QBoxLayout*>(PaPreview->layout())->setStretchFactor(PvGame, 1);
    connect(PvGame, &TGamePreview::ChoiceChanged, this, [this] { Guard(&TFMain::UpdatePreview); });
    connect(PvGame, &TGamePreview::LevelStyleChosen, this,
            [this](const QString& level) { ChooseLevelStyle(level); });
    return *PvGame;
}

void TFMain::ReadGameFolder() {
    const QString dir = EdGTADir->text();
    game_.reset();
    // The default is the drive's root, a place to start browsing from, no game
    // folder: scanning it for scripts would read far and find strangers' files.
    if (dir.isEmpty() || dir == DefaultDataDirectory()) {
        FitPreviewPanel();
        return;
    }
    // Read anew at each load, so a changed folder counts; the real folder is
    // read in about 15 ms, so the load waits for it.
    auto folder = std::make_unique<TGameFolder>();
    const std::string wanted = levelStyle_.empty() ? std::string(kLevelStyles[0]) : levelStyle_;
    if (LoadGameFolder(NativeFromPath(dir), *folder, wanted)) {
        // The level chosen before may be missing here: the first the folder has draws.
        const auto& styles = folder->LevelStyles;
        if (std::find(styles.begin(), styles.end(), wanted) == styles.end() && !styles.empty())
            LoadLevelStyle(*folder, styles.front());
        game_ = std::move(folder);
    }
    FitPreviewPanel();
}

void TFMain::FitPreviewPanel() {
    if (!game_) {
        PaPreview->setFixedHeight(textPreviewHeight_);
        return;
    }
    if (PaPreview->maximumHeight() != textPreviewHeight_) return;
    // Before the window shows, the splitter has no room to share yet.
    previewFitPending_ = !isVisible();
    if (previewFitPending_) return;
    PaPreview->setMinimumHeight(textPreviewHeight_);
    PaPreview->setMaximumHeight(QWIDGETSIZE_MAX);
    const int room = SpPreview->height() - SpPreview->handleWidth();
    const int wanted = previewHeight_ > 0 ? previewHeight_ : room / 2;
    SpPreview->setSizes({std::max(room - wanted, 1), std::max(wanted, textPreviewHeight_)});
}

void TFMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (previewFitPending_) FitPreviewPanel();
}

void TFMain::ChooseLevelStyle(const QString& level) {
    if (!game_) return;
    levelStyle_ = level.toStdString();
    // A style that cannot be read leaves the in-game places undrawn, which the
    // preview says.
    LoadLevelStyle(*game_, levelStyle_);
    // The glyphs a level's fonts have count for the findings too.
    Guard(&TFMain::UpdateFindings);
    Guard(&TFMain::UpdatePreview);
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
        if (!editRow_.isValid()) {
            if (PvGame) PvGame->hide();
            return false;
        }
        GamePreview().ShowNote(
            u"Mit dem Datenordner des Spiels (GTA2-Data-Verzeichnis) zeigt die Vorschau den "
            u"Text mit den Schriften des Spiels, an seinem Ort."_s);
        PvGame->show();
        return false;
    }
    GamePreview().show();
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
