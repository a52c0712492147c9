#include "ui/window/gameview.h"

#include <QBoxLayout>
#include <QFrame>
#include <QSplitter>
#include <algorithm>

#include "game/gamerules.h"
#include "game/places.h"
#include "ui/document/bytestrings.h"
#include "ui/widgets/gamepreview.h"
#include "ui/window/settings.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

TGameView::TGameView(QFrame& panel, QSplitter& splitter, int textHeight, QObject* parent)
    : QObject(parent), panel_(panel), splitter_(splitter), textHeight_(textHeight) {
    panel_.setFixedHeight(textHeight_);
    connect(&splitter_, &QSplitter::splitterMoved, this,
            [this] { previewHeight_ = panel_.height(); });
}

TGameView::~TGameView() = default;

TGamePreview& TGameView::Preview() {
    if (preview_) return *preview_;
    // Its three boxes and its picture are a good part of building the window.
    preview_ = new TGamePreview(&panel_);
    preview_->setObjectName(u"PvGame"_s);
    preview_->hide();
    panel_.layout()->addWidget(preview_);
    static_cast<QBoxLayout*>(panel_.layout())->setStretchFactor(preview_, 1);
    connect(preview_, &TGamePreview::ChoiceChanged, this, &TGameView::PlaceChosen);
    connect(preview_, &TGamePreview::LevelStyleChosen, this, &TGameView::ChooseLevelStyle);
    return *preview_;
}

void TGameView::ReadFolder(const QString& dataDirectory) {
    folder_.reset();
    // The default is the drive's root, a place to start browsing from, no game
    // folder: scanning it for scripts would read far and find strangers' files.
    if (dataDirectory.isEmpty() || dataDirectory == DefaultDataDirectory()) {
        FitPanel();
        return;
    }
    // The real folder is read in about 15 ms, so the load waits for it.
    auto folder = std::make_unique<TGameFolder>();
    const std::string wanted = levelStyle_.empty() ? std::string(kLevelStyles[0]) : levelStyle_;
    if (LoadGameFolder(NativeFromPath(dataDirectory), *folder, wanted)) {
        // The level chosen before may be missing here: the first the folder has draws.
        const auto& styles = folder->LevelStyles;
        if (std::find(styles.begin(), styles.end(), wanted) == styles.end() && !styles.empty())
            LoadLevelStyle(*folder, styles.front());
        folder_ = std::move(folder);
    }
    FitPanel();
}

void TGameView::FitPanel() {
    if (!folder_) {
        panel_.setFixedHeight(textHeight_);
        return;
    }
    if (panel_.maximumHeight() != textHeight_) return;
    // Before the window shows, the splitter has no room to share yet.
    fitPending_ = !panel_.window()->isVisible();
    if (fitPending_) return;
    panel_.setMinimumHeight(textHeight_);
    panel_.setMaximumHeight(QWIDGETSIZE_MAX);
    const int room = splitter_.height() - splitter_.handleWidth();
    const int wanted = previewHeight_ > 0 ? previewHeight_ : room / 2;
    splitter_.setSizes({std::max(room - wanted, 1), std::max(wanted, textHeight_)});
}

void TGameView::WindowShown() {
    if (fitPending_) FitPanel();
}

void TGameView::Restore(const std::string& levelStyle, int previewHeight) {
    levelStyle_ = levelStyle;
    previewHeight_ = previewHeight;
}

void TGameView::ChooseLevelStyle(const QString& level) {
    if (!folder_) return;
    levelStyle_ = level.toStdString();
    // A style that cannot be read leaves the in-game places undrawn, which the
    // preview says.
    LoadLevelStyle(*folder_, levelStyle_);
    // The glyphs a level's fonts have count for the findings too.
    emit LevelStyleChanged();
}

std::vector<TFinding> TGameView::Problems(const TGXTFile& table, const std::string& path,
                                          const TReadDetails* read) const {
    if (!folder_) return FindProblems(table, path, read);
    return FindGameProblems(table, path, read, *folder_);
}

QString TGameView::PlacesNote(std::string_view key) const {
    // Without the game's files the tooltips stay the findings alone.
    if (!folder_) return {};
    QString note;
    for (const TTextPlace place : PlacesOfKey(key, folder_.get())) {
        if (!note.isEmpty()) note += u", "_s;
        note += PlaceCaption(place);
    }
    return note.isEmpty() ? note : u"Im Spiel: "_s + note;
}

bool TGameView::Show(const TGXTDataEntry* entry, int number, uint8_t language) {
    if (!folder_) {
        if (!entry) {
            if (preview_) preview_->hide();
            return false;
        }
        Preview().ShowNote(
            u"Mit dem Datenordner des Spiels (GTA2-Data-Verzeichnis) zeigt die Vorschau den "
            u"Text mit den Schriften des Spiels, an seinem Ort."_s);
        preview_->show();
        return false;
    }
    Preview().show();
    if (!entry) {
        preview_->ShowNote(QString());
        return false;
    }
    const std::string_view text = entry->Text.str();
    const bool portrait = HasPortraitMark(text, number, nullptr);
    return preview_->Show(text, portrait, PlacesOfKey(entry->Key.str(), folder_.get()), language,
                          *folder_, entry->Key.str());
}

}  // namespace skrivolt
