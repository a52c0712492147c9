#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "core/gxtdata.h"
#include "game/gamefolder.h"
#include "gxt/rules.h"

class QFrame;
class QSplitter;

namespace skrivolt {

class TGamePreview;

// The game view: the game folder read from the data directory, the rules and
// the places it gives each key, and the picture of a text as the game draws
// it, below the list. Without a game folder it keeps to the general rules and
// a note in place of the picture.
class TGameView : public QObject {
    Q_OBJECT
  public:
    // The picture goes into `panel`, the strip below the list, when it is
    // first needed; `splitter` parts the list from `panel`, which needs
    // `textHeight` for the rich text alone. Both must outlive the view.
    TGameView(QFrame& panel, QSplitter& splitter, int textHeight, QObject* parent = nullptr);
    ~TGameView() override;

    // Reads the game folder in `dataDirectory` anew, so that a changed folder
    // counts; none for the default directory or a folder without the game.
    void ReadFolder(const QString& dataDirectory);
    // The folder read last; null when none.
    const TGameFolder* Folder() const { return folder_.get(); }

    // The findings of `table` saved under `path`: by place with a game
    // folder, else the general ones.
    std::vector<TFinding> Problems(const TGXTFile& table, const std::string& path,
                                   const TReadDetails* read) const;
    // Where the game shows `key` ("Im Spiel: ..."), for its tooltip; empty
    // without a game folder or a place.
    QString PlacesNote(std::string_view key) const;

    // Draws `entry`, entry number `number` of a file of `language`; without
    // an entry the picture shows nothing. False when no picture was drawn
    // (then the rich text stands in).
    bool Show(const TGXTDataEntry* entry, int number, uint8_t language);

    // The level whose style draws in-game places ("wil", "ste", "bil"; empty
    // for the first one) and the height the user gave the picture (0 while
    // none), as remembered between runs.
    std::string LevelStyle() const { return levelStyle_; }
    int PreviewHeight() const { return previewHeight_; }
    void Restore(const std::string& levelStyle, int previewHeight);

    // The window has shown: the picture takes its room now if it waited for it.
    void WindowShown();

  signals:
    // The user chose another level: the findings and the picture change.
    void LevelStyleChanged();
    // The user chose another place: the picture changes.
    void PlaceChosen();

  private:
    TGamePreview& Preview();
    void ChooseLevelStyle(const QString& level);
    // The strip's height: that of the rich text's lines without a game
    // folder, the user's (or half the room) with one.
    void FitPanel();

    QFrame& panel_;
    QSplitter& splitter_;
    const int textHeight_;
    // Made when first shown: most starts show no row yet.
    TGamePreview* preview_ = nullptr;
    std::unique_ptr<TGameFolder> folder_;
    std::string levelStyle_;
    int previewHeight_ = 0;
    // The folder was read before the window showed: the picture takes its
    // room once it does.
    bool fitPending_ = false;
};

}  // namespace skrivolt
