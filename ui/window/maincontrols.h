#pragma once

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QSplitter;
class QToolButton;
class QWidget;

namespace skrivolt {

class TGXTListView;
class TTextField;
class TTextPreview;

// The main window's controls and commands, declared once: the window builds
// them, each with its name as objectName (by which the commands are found),
// and tests reach them through TFMain::Controls().
struct TMainControls {
    // The form's panels, the list and the preview sit in Client, the central
    // widget below the menu bar.
    QWidget* Client = nullptr;
    QFrame* PaTop = nullptr;
    QLineEdit* EdGTADir = nullptr;
    QPushButton* BtLoad = nullptr;
    QPushButton* BtSave = nullptr;
    QPushButton* BtSaveAs = nullptr;
    QPushButton* BtExit = nullptr;
    QLabel* LbGTADirCaption = nullptr;
    TGXTListView* LvGXT = nullptr;
    QFrame* PaBottom = nullptr;
    TTextField* EdText = nullptr;
    QComboBox* CbLanguage = nullptr;
    QLabel* LbItemsCount = nullptr;
    QLabel* LbKeyName = nullptr;
    QPushButton* BtInfo = nullptr;
    QLabel* LbLanguageCaption = nullptr;
    QLabel* LbCharTableCaption = nullptr;
    QComboBox* CbCharTable = nullptr;
    QMenuBar* MbMain = nullptr;
    QLineEdit* EdSearch = nullptr;
    QToolButton* BtRegularExpression = nullptr;
    // Below the form: the count of findings and the preview of the selected text.
    QFrame* PaPreview = nullptr;
    QToolButton* BtFindings = nullptr;
    TTextPreview* PvText = nullptr;
    // Parts the list and the text field from the preview; movable while the
    // game's picture shows.
    QSplitter* SpPreview = nullptr;

    // The commands, named Ac... for tests.
    QAction* AcLoad = nullptr;
    QAction* AcSave = nullptr;
    QAction* AcSaveAs = nullptr;
    QAction* AcExport = nullptr;
    QAction* AcImport = nullptr;
    QAction* AcExit = nullptr;
    QAction* AcUndo = nullptr;
    QAction* AcRedo = nullptr;
    QAction* AcFind = nullptr;
    QAction* AcRegularExpression = nullptr;
    QAction* AcReplace = nullptr;
    QAction* AcAddKey = nullptr;
    QAction* AcRenameKey = nullptr;
    QAction* AcDeleteKeys = nullptr;
    QAction* AcSortKeys = nullptr;
    QAction* AcInfo = nullptr;
    QAction* AcFindings = nullptr;
    QAction* AcLoadReference = nullptr;
    QAction* AcCloseReference = nullptr;
    QAction* AcTakeOverKeys = nullptr;
    QAction* AcNextOpenRow = nullptr;
    QAction* AcPreviousOpenRow = nullptr;
    QComboBox* CbState = nullptr;
    QLabel* LbProgress = nullptr;
};

}  // namespace skrivolt
