// The form as the user meets it: captions, the order of the controls, the tab
// order and the focus, how the list follows the window's size, the size the
// window opens with, the system's font and the zoom, and what the settings
// file keeps of all that.

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "platform/inifile.h"
#include "tests/ui/windowtest.h"
#include "ui/dialogs/screenfit.h"
#include "ui/document/bytestrings.h"
#include "ui/widgets/columnwidths.h"
#include "ui/widgets/gxtlistview.h"
#include "ui/widgets/zoom.h"
#include "ui/window/settings.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt::test {
namespace {

using FormTest = WindowTest;

// `widget`'s rectangle in the coordinates of `window`.
QRect InWindow(const QWidget* widget, const QWidget& window) {
    // mapTo needs `window` to be an ancestor of the widget. The shared coordinates make controls
    // in different panels comparable.
    return QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
}

// Looks the action up by object name and prints that name on failure, so a renamed action is easy
// to find.
QAction* NamedAction(const QWidget& window, const char* name) {
    auto* action = window.findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(action, nullptr) << name;
    return action;
}

// `controls`, which make up one row, stand left to right in this order on
// overlapping heights, without covering each other.
void ExpectRow(const QWidget& window, const std::vector<QWidget*>& controls) {
    // Starts at 1 to compare each control with its left neighbour; the order of the whole row
    // follows from that.
    for (std::size_t i = 1; i < controls.size(); ++i) {
        const QRect left = InWindow(controls[i - 1], window);
        const QRect right = InWindow(controls[i], window);
        const std::string names = controls[i - 1]->objectName().toStdString() + " | " +
                                  controls[i]->objectName().toStdString();
        // QRect's right() is the last pixel inside, so controls that touch without a gap still
        // pass.
        EXPECT_LT(left.right(), right.left()) << names;
        // Together with the next check this says that the two heights overlap, which is all that a
        // row needs; controls of different height need not share a top edge.
        EXPECT_LT(left.top(), right.bottom()) << names;
        EXPECT_LT(right.top(), left.bottom()) << names;
    }
}

// Every control of `upper` is above every control of `lower`.
void ExpectAbove(const QWidget& window, const std::vector<QWidget*>& upper,
                 const std::vector<QWidget*>& lower) {
    for (const QWidget* above : upper) {
        for (const QWidget* below : lower) {
            EXPECT_LE(InWindow(above, window).bottom(), InWindow(below, window).top())
                << above->objectName().toStdString() << " / " << below->objectName().toStdString();
        }
    }
}

TEST_F(FormTest, IsAMainWindowWithItsMenuBarAndTheFormAsCentralWidget) {
    TFMain& w = Start();
    const TControls& c = Ctl(w);
    EXPECT_EQ(w.menuBar(), c.MbMain);
    EXPECT_EQ(w.centralWidget(), c.Client);
    QStringList menus;
    for (const QAction* menu : c.MbMain->actions()) menus.append(menu->text());
    EXPECT_EQ(menus, (QStringList{u"&Datei"_s, u"&Bearbeiten"_s, u"&Ansicht"_s, u"&Hilfe"_s}));
    // PaPreview is found by its object name, unlike the other two panels, which TControls holds.
    // The null check comes first, as the search may fail.
    for (QFrame* panel : {c.PaTop, c.PaBottom, w.findChild<QFrame*>(u"PaPreview"_s)}) {
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->frameShape(), QFrame::Panel);
        EXPECT_EQ(panel->frameShadow(), QFrame::Raised);
        EXPECT_TRUE(c.Client->isAncestorOf(panel));
    }
    EXPECT_FALSE(w.windowIcon().isNull());
}

TEST_F(FormTest, CaptionsAndChoices) {
    TFMain& w = Start();
    const TControls& c = Ctl(w);
    // A file has to be loaded and a row clicked first, because the count and the key's label are
    // among the captions compared.
    LoadThroughDialog(WriteGxt("e.gxt", {"A"}, {"a"}));
    ClickRow(0);
    const std::vector<std::pair<QString, QString>> captions = {
        {c.BtLoad->text(), u"Laden..."_s},
        {c.BtSave->text(), u"Speichern"_s},
        {c.BtSaveAs->text(), u"Speichern unter..."_s},
        {c.BtExit->text(), u"Beenden"_s},
        {c.BtInfo->text(), u"Info"_s},
        {c.LbGTADirCaption->text(), u"GTA2-Data-Verzeichnis:"_s},
        {c.LbLanguageCaption->text(), u"Datei laden:"_s},
        {c.LbCharTableCaption->text(), u"Zeichen:"_s},
        {c.LbItemsCount->text(), u"1 Schlüssel insgesamt"_s},
        {c.LbKeyName->text(), u"A"_s},
    };
    for (const auto& [shown, expected] : captions) EXPECT_EQ(shown, expected);
    EXPECT_FALSE(c.CbLanguage->isEditable());
    QStringList items;
    for (int i = 0; i < c.CbLanguage->count(); ++i) items.append(c.CbLanguage->itemText(i));
    // The order of the entries is checked along with their names.
    EXPECT_EQ(items, (QStringList{u"Englisch"_s, u"Deutsch"_s, u"Französisch"_s, u"Spanisch"_s,
                                  u"Italienisch"_s}));
}

TEST_F(FormTest, EveryCaptionIsShownWhole) {
    TFMain& w = Start();
    const TControls& c = Ctl(w);
    LoadThroughDialog(WriteGxt("e.gxt", {"MISSION1"}, {"a"}));
    ClickRow(0);
    // Also in the smallest window the layout allows.
    for (const QSize size : {w.size(), QSize(100, 100)}) {
        w.resize(size);
        // The new sizes reach the controls with the pending layout events; without this the old
        // geometry would be measured.
        ProcessEvents();
        for (QLabel* label : {c.LbGTADirCaption, c.LbLanguageCaption, c.LbCharTableCaption,
                              c.LbItemsCount, c.LbKeyName}) {
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        }
        for (QPushButton* button : {c.BtLoad, c.BtSave, c.BtSaveAs, c.BtExit, c.BtInfo}) {
            EXPECT_GE(button->width(), button->minimumSizeHint().width())
                << button->text().toStdString();
        }
        // Direct children only, because geometry() is relative to the parent and can be compared
        // with PaTop's own contentsRect() just for them.
        for (QWidget* control : c.PaTop->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // A hidden control takes no part in the layout, so its geometry says nothing.
            if (control->isHidden()) continue;
            EXPECT_TRUE(c.PaTop->contentsRect().contains(control->geometry()))
                << control->objectName().toStdString();
        }
        EXPECT_GT(c.LvGXT->height(), 0);
    }
}

TEST_F(FormTest, ControlsKeepTheirOrder) {
    TFMain& w = Start();
    const TControls& c = Ctl(w);
    LoadThroughDialog(WriteGxt("e.gxt", {"A"}, {"a"}));
    ExpectRow(w, {c.LbGTADirCaption, c.EdGTADir, c.LbLanguageCaption, c.CbLanguage});
    ExpectRow(w, {c.BtLoad, c.BtSave, c.BtSaveAs, c.BtExit, c.BtInfo});
    ExpectRow(w, {c.LbItemsCount, c.LbCharTableCaption, c.CbCharTable});
    ExpectAbove(w, {c.EdGTADir, c.CbLanguage}, {c.BtLoad, c.BtInfo});
    ExpectAbove(w, {c.BtLoad, c.BtInfo}, {c.LbItemsCount, c.CbCharTable});
    // The captions on the right stand in one column beside their lists.
    EXPECT_EQ(InWindow(c.LbLanguageCaption, w).right(), InWindow(c.LbCharTableCaption, w).right());
    EXPECT_EQ(InWindow(c.CbLanguage, w).left(), InWindow(c.CbCharTable, w).left());
    ExpectRow(w, {c.LbKeyName, c.EdText});
    ExpectAbove(w, {c.PaTop}, {c.LvGXT});
    ExpectAbove(w, {c.LvGXT}, {c.PaBottom});
    ExpectAbove(w, {c.PaBottom}, {w.findChild<QFrame*>(u"PaPreview"_s)});
    ExpectAbove(w, {c.MbMain}, {c.PaTop});
}

TEST_F(FormTest, TheProgressStandsBesideTheCount) {
    const std::string reference = WriteGxt("e.gxt", {"A", "B"}, {"a", "b"});
    const std::string file = WriteGxt("d.gxt", {"A", "B"}, {"x", "b"});
    // Both files hold the same keys, with one text that differs from the reference's and one that
    // equals it, so there is some progress to show.
    TFMain& w = Start({"--reference", reference, file});
    const TControls& c = Ctl(w);
    auto* progress = w.findChild<QLabel*>(u"LbProgress"_s);
    ASSERT_NE(progress, nullptr);
    // In a test without a reference the label would have nothing to show; here it has to be there
    // before its place is measured.
    ASSERT_FALSE(progress->isHidden());
    ProcessEvents();
    ExpectRow(w, {c.LbItemsCount, progress, c.LbCharTableCaption});
    EXPECT_GE(progress->width(), progress->sizeHint().width());
    // A longer count pushes the progress along instead of covering it.
    c.EdSearch->setText(u"a"_s);
    ProcessEvents();
    ExpectRow(w, {c.LbItemsCount, progress, c.LbCharTableCaption});
}

TEST_F(FormTest, ListIsAReportOfKeysAndTexts) {
    TGXTListView* list = Ctl(Start()).LvGXT;
    EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(), u"Schlüssel"_s);
    EXPECT_EQ(list->model()->headerData(1, Qt::Horizontal).toString(), u"Text"_s);
    EXPECT_FALSE(list->header()->isHidden());
    // A header click sorts for viewing; the list opens in the file's order.
    EXPECT_TRUE(list->header()->sectionsClickable());
    // Clickable sections with the view's own sorting switched off: a click reaches the program,
    // but the view does not sort by itself, and the list keeps the file's order on opening.
    EXPECT_FALSE(list->isSortingEnabled());
    EXPECT_FALSE(list->header()->isSortIndicatorShown());
    // Several rows may be selected, to delete them at once.
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_FALSE(list->rootIsDecorated());
}

TEST_F(FormTest, TheHeaderIsAsHighAsQtsOwnAndItsSectionsFitTheirCaptions) {
    TGXTListView* list = Ctl(Start()).LvGXT;
    // A plain Qt header with the same model and font serves as the yardstick, so the expected
    // sizes follow the style and the font of the machine instead of fixed numbers.
    QHeaderView own(Qt::Horizontal);
    own.setModel(list->model());
    own.setFont(list->header()->font());
    EXPECT_EQ(list->header()->sizeHint().height(), own.sizeHint().height());
    // Once without and once with the sort arrow, as the arrow takes width of its own.
    for (int shown : {0, 1}) {
        list->header()->setSortIndicatorShown(shown == 1);
        own.setSortIndicatorShown(shown == 1);
        for (int section = 0; section < list->model()->columnCount(); ++section) {
            const QString caption = list->model()->headerData(section, Qt::Horizontal).toString();
            const int width = list->header()->sectionSizeHint(section);
            EXPECT_GT(width, list->header()->fontMetrics().horizontalAdvance(caption)) << section;
            // Qt measures in bold, which is wider, never narrower.
            EXPECT_LE(width, own.sectionSizeHint(section)) << section;
            // A lower bound of three quarters: where Qt asks for 100 pixels, anything from 75 to
            // 100 passes. It keeps the margins and the arrow from being dropped along with the
            // bold type.
            EXPECT_GE(width, own.sectionSizeHint(section) * 3 / 4) << section;
        }
    }
    EXPECT_EQ(list->header()->defaultAlignment(), Qt::AlignLeft | Qt::AlignVCenter);
}

TEST_F(FormTest, TabOrderRunsThroughTheTopPanelTheListAndTheEditField) {
    TFMain& w = Start();
    const TControls& c = Ctl(w);
    // The order expected differs from the reading order on screen: the language list stands in the
    // row above the buttons but comes after four of them.
    const std::vector<QWidget*> expected = {c.EdGTADir, c.BtLoad,     c.BtSave, c.BtSaveAs,
                                            c.BtExit,   c.CbLanguage, c.BtInfo, c.CbCharTable,
                                            c.LvGXT,    c.EdText};
    std::vector<QWidget*> order;
    QWidget* widget = c.EdGTADir;
    // The focus chain is a ring that starts and ends at the same widget, so the condition has to
    // be tested after the first step; a plain while loop would stop at once.
    do {
        // The chain also holds widgets that Tab does not stop at, such as labels and panels. The
        // single & binds more tightly than &&, so the bit is tested first and then whether the
        // widget belongs to this window.
        if (widget->focusPolicy() & Qt::TabFocus && w.isAncestorOf(widget)) order.push_back(widget);
        widget = widget->nextInFocusChain();
    } while (widget != c.EdGTADir);
    EXPECT_EQ(order, expected);
}

TEST_F(FormTest, TheFocusStartsInTheDataDirectoryAndTabMovesOn) {
    TFMain& w = Start();
    const TControls& c = Ctl(w);
    w.activateWindow();
    // focusWidget() gives null as long as none of the program's windows is active, so the test has
    // to wait for the window system here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(QApplication::focusWidget(), c.EdGTADir);
    QTest::keyClick(c.EdGTADir, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), c.BtLoad);
    QTest::keyClick(c.BtLoad, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), c.EdGTADir);
}

TEST_F(FormTest, TheListTakesAllTheSpaceTheWindowGains) {
    TFMain& w = Start();
    const TControls& c = Ctl(w);
    const QSize window = w.size();
    const QSize list = c.LvGXT->size();
    const int top = c.PaTop->height();
    const int bottom = c.PaBottom->height();
    const QSize button = c.BtLoad->size();
    // A gain in both directions, one mostly in height, and a single pixel, where a layout that
    // shared out the space by stretch factors would show its rounding.
    for (const QSize gain : {QSize(250, 180), QSize(40, 300), QSize(0, 1)}) {
        // Each gain is added to the size at the start, not to the last one, so the rounds do not
        // depend on each other.
        w.resize(window + gain);
        ProcessEvents();
        EXPECT_EQ(c.LvGXT->size(), list + gain) << gain.width() << "x" << gain.height();
        EXPECT_EQ(c.PaTop->height(), top);
        EXPECT_EQ(c.PaBottom->height(), bottom);
        // The buttons and the heights of the panels stay fixed, so the list is the only part that
        // grows in height.
        EXPECT_EQ(c.BtLoad->size(), button);
        // The fields grow with the width.
        EXPECT_EQ(c.PaTop->width(), w.width());
    }
    // Shrinking back has to give the old size again; a minimum picked up on the way would show
    // here.
    w.resize(window);
    ProcessEvents();
    EXPECT_EQ(c.LvGXT->size(), list);
}

TEST_F(FormTest, TheFieldsGrowWithTheWidth) {
    TFMain& w = Start();
    const TControls& c = Ctl(w);
    const int directory = c.EdGTADir->width();
    const int text = c.EdText->width();
    w.resize(w.width() + 200, w.height());
    ProcessEvents();
    // Both fields take the full 200 pixels, so none of the gain goes to the captions or lists
    // beside them.
    EXPECT_EQ(c.EdGTADir->width(), directory + 200);
    EXPECT_EQ(c.EdText->width(), text + 200);
}

TEST_F(FormTest, TheFirstSizeFitsTheScreen) {
    TFMain& w = Start();
    const QRect available = w.screen()->availableGeometry();
    // frameGeometry() includes the title bar and borders, which have to be on the screen too.
    EXPECT_TRUE(available.contains(w.frameGeometry()))
        << ::testing::PrintToString(w.frameGeometry());
    EXPECT_GE(w.width(), w.minimumSizeHint().width());
    EXPECT_GE(w.height(), w.minimumSizeHint().height());
    EXPECT_EQ(w.size(), FirstWindowSize(w.minimumSizeHint(), available));
    // Centred: the same room is left on either side, give or take the frame
    // that the window system adds once the window is shown.
    const QRect frame = w.frameGeometry();
    // The two margins may differ by the width of the frame, which widens the window after it was
    // placed, and by one pixel from halving an odd number.
    EXPECT_LE(std::abs((frame.left() - available.left()) - (available.right() - frame.right())),
              frame.width() - w.width() + 1);
    EXPECT_LE(std::abs((frame.top() - available.top()) - (available.bottom() - frame.bottom())),
              frame.height() - w.height() + 1);
    // The logical size of a screen of 1366 x 768 shown at twice the scale
    // still holds the whole form.
    EXPECT_LE(w.minimumSizeHint().width(), 1366 / 2);
    EXPECT_LE(w.minimumSizeHint().height(), 768 / 2 - 40);
}

struct FirstSizeCase {
    QSize minimum;
    QRect available;
    QSize expected;
};

class FirstSizeTest : public ::testing::TestWithParam<FirstSizeCase> {};

// A pure calculation without a window, so screens of any size can be tried on one machine.
TEST_P(FirstSizeTest, AShareOfTheScreenWithinItsBounds) {
    EXPECT_EQ(FirstWindowSize(GetParam().minimum, GetParam().available), GetParam().expected);
}

// Three fifths of 1366 is 819, but three quarters of 728 is only 546, so 600 applies. On 1024 x
// 600 the shares are 614 and 450; the bounds raise them to 800 and 600, and the frame's room then
// cuts the height to 552. That room is 16 by 48, as 683 x 364 leaves 667 x 316. A minimum width of
// 675 goes beyond 667 and wins, while 800 x 500 is cut to the screen itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstSizeTest,
    ::testing::Values(
        // Three fifths of the width and three quarters of the height of a large screen.
        FirstSizeCase{{600, 300}, {0, 0, 1920, 1040}, {1152, 780}},
        // At least 800 x 600 where the screen has room for it and the frame.
        FirstSizeCase{{600, 300}, {0, 0, 1366, 728}, {819, 600}},
        FirstSizeCase{{300, 200}, {0, 0, 1024, 600}, {800, 552}},
        // A small screen: all of it but the frame's room.
        FirstSizeCase{{600, 300}, {0, 0, 683, 364}, {667, 316}},
        // The layout's minimum goes before the frame's room, the screen before both.
        FirstSizeCase{{675, 200}, {100, 0, 683, 364}, {675, 316}},
        FirstSizeCase{{800, 500}, {0, 0, 683, 364}, {683, 364}}));

TEST_F(FormTest, TheFormUsesTheSystemsFont) {
    TFMain& w = Start();
    const TControls& c = Ctl(w);
    const QFont system = QApplication::font();
    // Family and size are compared instead of whole fonts, so a control may still differ in
    // weight.
    for (const QWidget* widget : std::initializer_list<const QWidget*>{
             &w, c.BtLoad, c.EdGTADir, c.LbItemsCount, c.LvGXT, c.EdText, c.CbLanguage}) {
        EXPECT_EQ(widget->font().family(), system.family()) << widget->objectName().toStdString();
        EXPECT_EQ(widget->font().pointSizeF(), system.pointSizeF())
            << widget->objectName().toStdString();
    }
    // The key's label turns bold with the first key it shows.
    EXPECT_EQ(c.LbKeyName->font().family(), system.family());
    EXPECT_EQ(c.LbKeyName->font().pointSizeF(), system.pointSizeF());
}

TEST_F(FormTest, ColumnWidthsFollowTheWindowWidth) {
    TFMain& w = Start();
    const TControls& c = Ctl(w);
    for (int width : {632, 1000, 400, 180}) {
        w.resize(width, w.height());
        ProcessEvents();
        // The width asked for may be below the window's minimum, and the frame and a scroll bar
        // take their part, so the expected widths are computed from the viewport as it turned out.
        const int client = c.LvGXT->viewport()->width();
        const std::vector<int> expected = AutoColumnWidths(client, c.LvGXT->ColumnBounds());
        EXPECT_EQ(c.LvGXT->columnWidth(0), expected[0]) << width;
        EXPECT_EQ(c.LvGXT->columnWidth(1), expected[1]) << width;
    }
    // The program's own resizing must not be taken for the user's; otherwise the first layout
    // would freeze the widths.
    EXPECT_TRUE(c.LvGXT->UserColumnWidths().empty());
}

TEST_F(FormTest, TheColumnBoundsGrowWithTheFont) {
    TGXTListView* list = Ctl(Start()).LvGXT;
    const std::vector<TColumnBounds> before = list->ColumnBounds();
    // Without a reference there are two columns, key and text, and the checks below index both.
    ASSERT_EQ(before.size(), 2u);
    QFont larger = list->font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    list->setFont(larger);
    const std::vector<TColumnBounds> after = list->ColumnBounds();
    // The maximum is checked for the key column only; the text column is the one that fills the
    // remaining width.
    EXPECT_GT(after[0].max, before[0].max);
    EXPECT_GT(after[0].min, before[0].min);
    EXPECT_GT(after[1].min, before[1].min);
    // And the widths follow at once.
    EXPECT_EQ(list->columnWidth(0), AutoColumnWidths(list->viewport()->width(), after).front());
}

TEST_F(FormTest, AColumnTheUserWidenedKeepsItsWidthAndTheLastFillsTheRest) {
    TFMain& w = Start();
    TGXTListView* list = Ctl(w).LvGXT;
    // Resizing the section from outside has the same effect as dragging its edge: the width counts
    // as the user's from then on.
    list->header()->resizeSection(0, 150);
    // One width for two columns: the last one is not kept, since it follows from the viewport, as
    // the next line checks.
    EXPECT_EQ(list->UserColumnWidths(), std::vector<int>{150});
    EXPECT_EQ(list->columnWidth(1), list->viewport()->width() - 150);
    w.resize(w.width() + 120, w.height());
    ProcessEvents();
    EXPECT_EQ(list->columnWidth(0), 150);
    EXPECT_EQ(list->columnWidth(1), list->viewport()->width() - 150);
}

TEST_F(FormTest, OpeningAReferenceLeavesTheWidthsAutomatic) {
    const std::string reference = WriteGxt("e.gxt", {"A"}, {"a"});
    TFMain& w = Start({"--reference", reference, WriteGxt("d.gxt", {"A"}, {"x"})});
    TGXTListView* list = Ctl(w).LvGXT;
    ASSERT_EQ(list->model()->columnCount(), 3);
    // The reference adds a column, and the sections change their size as it comes. None of that
    // may count as a choice of the user.
    EXPECT_TRUE(list->UserColumnWidths().empty());
    const std::vector<int> expected =
        AutoColumnWidths(list->viewport()->width(), list->ColumnBounds());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(list->columnWidth(i), expected[i]) << i;
}

TEST_F(FormTest, ZoomShortcutsScaleTheListAndTheFieldAndCtrl0RestoresThem) {
    TFMain& w = Start();
    const TControls& c = Ctl(w);
    const double list = c.LvGXT->font().pointSizeF();
    const double field = c.EdText->font().pointSizeF();
    const double menu = c.MbMain->font().pointSizeF();
    const QFont top = c.BtLoad->font();
    // The first step is taken with the focus in the list and the second with it in the text field,
    // so the shortcut is shown to work from both.
    c.LvGXT->setFocus();
    QTest::keyClick(c.LvGXT, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(w.Zoom(), 110);
    EXPECT_DOUBLE_EQ(c.LvGXT->font().pointSizeF(), list * 1.1);
    EXPECT_DOUBLE_EQ(c.EdText->font().pointSizeF(), field * 1.1);
    c.EdText->setFocus();
    QTest::keyClick(c.EdText, Qt::Key_Plus, Qt::ControlModifier);
    // The second step is 125 percent of the size at the start, not of the size after the first
    // step: the steps go from 100 to 110 to 125, so rounding cannot add up.
    EXPECT_DOUBLE_EQ(c.LvGXT->font().pointSizeF(), list * 1.25);
    EXPECT_DOUBLE_EQ(c.EdText->font().pointSizeF(), field * 1.25);
    // The rest of the window keeps the system's size.
    EXPECT_EQ(c.BtLoad->font(), top);
    EXPECT_DOUBLE_EQ(c.MbMain->font().pointSizeF(), menu);
    QTest::keyClick(c.EdText, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(w.Zoom(), 100);
    EXPECT_DOUBLE_EQ(c.LvGXT->font().pointSizeF(), list);
    EXPECT_DOUBLE_EQ(c.EdText->font().pointSizeF(), field);
    // Two steps down from 100 lead over 90 to 80.
    QTest::keyClick(c.EdText, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(c.EdText, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(w.Zoom(), 80);
    EXPECT_DOUBLE_EQ(c.LvGXT->font().pointSizeF(), list * 0.8);
    EXPECT_DOUBLE_EQ(c.EdText->font().pointSizeF(), field * 0.8);
}

TEST_F(FormTest, ZoomCommandsAreInTheViewMenu) {
    TFMain& w = Start();
    auto* view = w.findChild<QMenu*>(u"MnView"_s);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->title(), u"&Ansicht"_s);
    QStringList texts;
    for (const QAction* action : view->actions()) {
        // Separators are actions as well, with no caption to compare.
        if (!action->isSeparator()) texts.append(action->text());
    }
    EXPECT_EQ(texts, (QStringList{u"Ver&größern"_s, u"Ver&kleinern"_s, u"&Originalgröße"_s,
                                  u"In der &Reihenfolge der Datei"_s}));
    EXPECT_EQ(NamedAction(w, "AcZoomIn")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Plus));
    EXPECT_EQ(NamedAction(w, "AcZoomOut")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Minus));
    EXPECT_EQ(NamedAction(w, "AcZoomReset")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
    // At the largest zoom there is no larger one to offer.
    for (int i = 0; i < 20; ++i) NamedAction(w, "AcZoomIn")->trigger();
    EXPECT_EQ(w.Zoom(), kLargestZoom);
    EXPECT_FALSE(NamedAction(w, "AcZoomIn")->isEnabled());
    EXPECT_TRUE(NamedAction(w, "AcZoomOut")->isEnabled());
}

TEST_F(FormTest, GeometryColumnsAndZoomAreRememberedAndRestored) {
    TFMain& first = Start();
    const QRect available = first.screen()->availableGeometry();
    // Set off from the corner so that it cannot be mistaken for a default place, and small enough
    // to lie within the screen, since a window that does not fit is not restored.
    const QRect placed(available.left() + 20, available.top() + 30, 700, 440);
    first.setGeometry(placed);
    Ctl(first).LvGXT->header()->resizeSection(0, 140);
    NamedAction(first, "AcZoomIn")->trigger();
    NamedAction(first, "AcZoomIn")->trigger();
    // Closing writes the settings file, so it has to come before the file is read.
    Close();
    const IniFile ini(settingsPath);
    EXPECT_EQ(ini.ReadString("Window", "Left", ""), std::to_string(placed.left()));
    EXPECT_EQ(ini.ReadString("Window", "Top", ""), std::to_string(placed.top()));
    EXPECT_EQ(ini.ReadString("Window", "Width", ""), "700");
    EXPECT_EQ(ini.ReadString("Window", "Height", ""), "440");
    // Only the key column's width is written; the text column fills the rest of the list.
    EXPECT_EQ(ini.ReadString("Window", "Columns", ""), "140");
    // Two steps up from 100: 110, then 125.
    EXPECT_EQ(ini.ReadString("Window", "Zoom", ""), "125");
    EXPECT_EQ(ini.ReadString("Window", "Maximized", ""), "0");

    // Reads the file the first window wrote. `first` refers to the closed window and is not used
    // from here on.
    TFMain& second = Start();
    EXPECT_EQ(second.geometry(), placed);
    EXPECT_EQ(Ctl(second).LvGXT->columnWidth(0), 140);
    EXPECT_EQ(second.Zoom(), 125);
    // Measured from the system's font, which shows that the remembered zoom is applied exactly
    // once.
    EXPECT_DOUBLE_EQ(Ctl(second).LvGXT->font().pointSizeF(),
                     QApplication::font().pointSizeF() * 1.25);
    EXPECT_DOUBLE_EQ(Ctl(second).EdText->font().pointSizeF(),
                     QApplication::font().pointSizeF() * 1.25);
}

TEST_F(FormTest, AWindowThatNoLongerFitsTheScreenOpensAtItsFirstSize) {
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // One lies wholly to the right of the screen, one is a single pixel too wide, and one sticks
    // out 50 pixels on the left with most of it still in view. All three count as not fitting: the
    // whole window has to be on the screen.
    const std::vector<QRect> unfit = {
        {available.right() + 100, available.top(), 500, 400},
        {available.left(), available.top(), available.width() + 1, 400},
        {available.left() - 50, available.top(), 500, 400},
    };
    for (const QRect& remembered : unfit) {
        WriteSettings("[Window]\nLeft=" + std::to_string(remembered.left()) +
                      "\nTop=" + std::to_string(remembered.top()) +
                      "\nWidth=" + std::to_string(remembered.width()) +
                      "\nHeight=" + std::to_string(remembered.height()) + "\nZoom=90\n");
        TFMain& w = Start();
        EXPECT_TRUE(available.contains(w.frameGeometry())) << ::testing::PrintToString(remembered);
        EXPECT_EQ(w.size(), FirstWindowSize(w.minimumSizeHint(), available))
            << ::testing::PrintToString(remembered);
        // What still fits is taken all the same.
        EXPECT_EQ(w.Zoom(), 90);
        // Closing writes the settings again, so it must happen before the next round puts its own
        // content in the file.
        Close();
    }
}

struct WindowSettingsCase {
    const char* name;
    const char* content;
    // Empty unless all four numbers are there and usable; a place without a size, or half a size,
    // is of no use.
    std::optional<QRect> geometry;
    bool maximized;
    std::vector<int> columns;
    int zoom;
};

class WindowSettingsReadTest : public WindowTest,
                               public ::testing::WithParamInterface<WindowSettingsCase> {};

TEST_P(WindowSettingsReadTest, ReadsWhatIsThereAndDefaultsTheRest) {
    WriteSettings(GetParam().content);
    // Calls the reader directly, without a window, so what is checked is the file's content before
    // it is fitted to a screen.
    const TWindowSettings settings = ReadWindowSettings(PathFromNative(settingsPath));
    EXPECT_EQ(settings.geometry, GetParam().geometry);
    EXPECT_EQ(settings.maximized, GetParam().maximized);
    EXPECT_EQ(settings.columnWidths, GetParam().columns);
    EXPECT_EQ(settings.zoom, GetParam().zoom);
}

// A left edge of -8 is taken, as a window may start beyond the edge, but a width of 0 drops the
// whole rectangle. Section and key names ignore case, and blanks around the numbers do no harm.
// One bad column, as in "120,-5,90", drops the good ones too, because the widths belong to columns
// by position.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowSettingsReadTest,
    ::testing::Values(
        WindowSettingsCase{"NoFile", "", std::nullopt, false, {}, 100},
        WindowSettingsCase{"All",
                           "[Window]\nLeft=-8\nTop=12\nWidth=800\nHeight=500\nMaximized=1\n"
                           "Columns=120,300\nZoom=150\n",
                           QRect(-8, 12, 800, 500),
                           true,
                           {120, 300},
                           150},
        WindowSettingsCase{"BlanksAndCase",
                           "[window]\nleft = 1\nTOP=2\nWidth= 3 \nHeight=4\n",
                           QRect(1, 2, 3, 4),
                           false,
                           {},
                           100},
        WindowSettingsCase{
            "APartMissing", "[Window]\nLeft=1\nTop=2\nWidth=300\n", std::nullopt, false, {}, 100},
        WindowSettingsCase{"NoSize",
                           "[Window]\nLeft=1\nTop=2\nWidth=0\nHeight=300\n",
                           std::nullopt,
                           false,
                           {},
                           100},
        WindowSettingsCase{"NoNumbers",
                           "[Window]\nLeft=a\nTop=2\nWidth=3\nHeight=4\nZoom=x\n",
                           std::nullopt,
                           false,
                           {},
                           100},
        WindowSettingsCase{"ABadColumnDropsThemAll",
                           "[Window]\nColumns=120,-5,90\n",
                           std::nullopt,
                           false,
                           {},
                           100},
        WindowSettingsCase{
            "ColumnsWithoutNumber", "[Window]\nColumns=120,abc\n", std::nullopt, false, {}, 100}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Both values are numbers but out of range, so they are moved to the nearest bound; a zoom that is
// no number at all gives the default of 100 instead.
TEST_F(FormTest, AZoomOutsideItsBoundsIsHeldWithinThem) {
    WriteSettings("[Window]\nZoom=5000\n");
    EXPECT_EQ(Start().Zoom(), kLargestZoom);
    // The first window has to be closed before the next content is written, or its own closing
    // settings would replace that content.
    Close();
    WriteSettings("[Window]\nZoom=-3\n");
    EXPECT_EQ(Start().Zoom(), kSmallestZoom);
}

TEST_F(FormTest, WindowSettingsWrittenAreReadBack) {
    const QString path = PathFromNative(settingsPath);
    WriteSettings("[Paths]\nGTA2Data=C:\\Spiele\\\n");
    // The values are given by position, so the order of the struct's members matters: rectangle,
    // maximized, column widths, zoom, level style, preview height.
    const TWindowSettings written{QRect(-4, 7, 900, 650), true, {110, 260}, 175, "bil", 333};
    // The data directory is written along with the rest, so it is read from the file first and
    // handed back unchanged.
    WriteClosingSettings(path, {ReadDataDirectory(path), written, {}});
    const TWindowSettings read = ReadWindowSettings(path);
    EXPECT_EQ(read.geometry, written.geometry);
    EXPECT_EQ(read.maximized, written.maximized);
    EXPECT_EQ(read.columnWidths, written.columnWidths);
    EXPECT_EQ(read.zoom, written.zoom);
    EXPECT_EQ(read.levelStyle, "bil");
    EXPECT_EQ(read.previewHeight, 333);
    // Backslashes and the other sections stay as they were.
    EXPECT_EQ(ReadDataDirectory(path), u"C:\\Spiele\\"_s);
    // No column widths of the user: automatic ones again.
    WriteClosingSettings(
        path,
        {ReadDataDirectory(path), TWindowSettings{QRect(1, 2, 3, 4), false, {}, 100, {}, 0}, {}});
    EXPECT_TRUE(ReadWindowSettings(path).columnWidths.empty());
    // Nothing chosen since leaves the choice remembered before.
    EXPECT_EQ(ReadWindowSettings(path).levelStyle, "bil");
    EXPECT_EQ(ReadWindowSettings(path).previewHeight, 333);
}

TEST_F(FormTest, TheClosingSettingsReplaceTheirOwnLinesAndKeepTheRest) {
    const QString path = PathFromNative(settingsPath);
    // A comment line, a foreign key inside a section that is written to, and a whole foreign
    // section: the three kinds of content that a rewrite could lose.
    const std::string before =
        "; mine\n[Paths]\nGTA2Data=/old\nOther=x\n[Recent]\nFile1=/a.gxt\n[Own]\nKey=1\n";
    const TWindowSettings window{QRect(3, 4, 700, 500), false, {120}, 110, "ste", 0};
    const QStringList recent = {u"/b.gxt"_s, u"/a.gxt"_s};
    // Reads the raw bytes, because the INI reader would not show comments, order or doubled
    // sections.
    const auto fileText = [this] {
        const test::Bytes bytes = test::ReadBytes(settingsPath);
        return std::string(bytes.begin(), bytes.end());
    };
    for (const bool withRecent : {true, false}) {
        // Each round starts from the same content, so the second does not see the recent files the
        // first one wrote.
        WriteSettings(before);
        // Without a list of recent files the argument is nullopt, which is not the same as an
        // empty list: it leaves the section alone.
        WriteClosingSettings(
            path, {u"/spiel/data"_s, window, withRecent ? std::optional(recent) : std::nullopt});
        const std::string after = fileText();
        EXPECT_TRUE(after.starts_with("; mine\n[Paths]\n")) << after;
        for (const char* kept : {"Other=x\n", "[Own]\nKey=1\n"}) {
            EXPECT_NE(after.find(kept), std::string::npos) << kept << " in " << after;
        }
        for (const char* section : {"[Paths]", "[Window]", "[Recent]"}) {
            // The first and the last place found are the same, so no section was appended a second
            // time instead of being updated.
            EXPECT_EQ(after.find(section), after.rfind(section)) << section << " in " << after;
        }
        EXPECT_EQ(ReadDataDirectory(path), u"/spiel/data"_s);
        const TWindowSettings read = ReadWindowSettings(path);
        EXPECT_EQ(read.geometry, window.geometry);
        EXPECT_EQ(read.columnWidths, window.columnWidths);
        EXPECT_EQ(read.zoom, window.zoom);
        EXPECT_EQ(read.levelStyle, window.levelStyle);
        // With a list, the new one replaces the old and /b.gxt comes first; without one, /a.gxt
        // from the file remains.
        EXPECT_EQ(ReadRecentFiles(path), withRecent ? recent : QStringList{u"/a.gxt"_s});
    }
}

TEST_F(FormTest, ALevelStyleOrPreviewHeightThatIsNoneOfTheKnownIsNotTaken) {
    const QString path = PathFromNative(settingsPath);
    // The level style has to match in case as well, so "STE" is refused where "ste" is taken.
    // Preview heights that are negative or no number are dropped.
    const std::pair<std::string, std::string> cases[] = {
        {"[Window]\nLevelStyle=ste\nGamePreview=250\n", "ste"},
        {"[Window]\nLevelStyle=xyz\nGamePreview=-4\n", ""},
        {"[Window]\nLevelStyle=STE\nGamePreview=x\n", ""},
    };
    for (const auto& [content, level] : cases) {
        WriteSettings(content);
        const TWindowSettings read = ReadWindowSettings(path);
        EXPECT_EQ(read.levelStyle, level) << content;
        // Style and height are good or bad together in these cases, so an empty style also tells
        // that the height should be 0.
        EXPECT_EQ(read.previewHeight, level.empty() ? 0 : 250) << content;
    }
    // A file of an earlier version has neither line.
    WriteSettings("[Window]\nZoom=90\n");
    EXPECT_EQ(ReadWindowSettings(path).levelStyle, "");
    EXPECT_EQ(ReadWindowSettings(path).previewHeight, 0);
}

struct ZoomCase {
    int from;
    int in;
    int out;
};

class ZoomStepTest : public ::testing::TestWithParam<ZoomCase> {};

// Both directions are tried from the same start, so a step in and a step out of a value between
// two steps cannot share a wrong rounding.
TEST_P(ZoomStepTest, NextStepEitherWay) {
    EXPECT_EQ(ZoomedIn(GetParam().from), GetParam().in);
    EXPECT_EQ(ZoomedOut(GetParam().from), GetParam().out);
}

// From 115 the way in leads to 125 and the way out to 110, so a value that is no step itself is
// not first moved to the nearest one. 300 and 50 are the ends, where one direction returns the
// value it was given.
INSTANTIATE_TEST_SUITE_P(Cases, ZoomStepTest,
                         ::testing::Values(ZoomCase{100, 110, 90}, ZoomCase{110, 125, 100},
                                           ZoomCase{90, 100, 80},
                                           // Between two steps: the next one either way.
                                           ZoomCase{115, 125, 110},
                                           // At either end it stays.
                                           ZoomCase{300, 300, 250}, ZoomCase{50, 67, 50}));

// A QFont has its size either in points or in pixels, and the other getter gives -1. Zooming has
// to scale the one that is set.
TEST(ZoomFontTest, ScalesPointAndPixelSizes) {
    QFont points(u"Sans"_s);
    points.setPointSizeF(10);
    EXPECT_DOUBLE_EQ(ZoomedFont(points, 150).pointSizeF(), 15.0);
    EXPECT_DOUBLE_EQ(ZoomedFont(points, 100).pointSizeF(), 10.0);
    EXPECT_EQ(ZoomedFont(points, 150).family(), points.family());
    QFont pixels(u"Sans"_s);
    pixels.setPixelSize(12);
    EXPECT_EQ(ZoomedFont(pixels, 125).pixelSize(), 15);
    // 67 percent of 12 pixels is 8.04, and pixel sizes are whole numbers, so 8 remains.
    EXPECT_EQ(ZoomedFont(pixels, 67).pixelSize(), 8);
    // Beyond the bounds the font stops growing.
    EXPECT_EQ(ZoomedFont(pixels, 1000).pixelSize(), 36);
}

struct WidthCase {
    int client;
    // A minimum and a maximum for each column; a maximum of 0 means that there is none, not a
    // width of nothing.
    std::vector<TColumnBounds> bounds;
    std::vector<int> expected;
};

class ColumnWidthTest : public ::testing::TestWithParam<WidthCase> {};

TEST_P(ColumnWidthTest, SharesWithinBounds) {
    EXPECT_EQ(AutoColumnWidths(GetParam().client, GetParam().bounds), GetParam().expected);
}

// At 628 an equal share is 314, so the key column stops at 100 and the text gets 528. At 180 the
// share is 90, below the text's minimum of 100, which leaves 80 for the key. At 150 both stand at
// their minimum, and their sum of 170 exceeds the list. In the last case the first column stops at
// 50, and the other 250 give 125 each, above the minimum of 120; fixing that minimum first would
// have given 120 and 130.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnWidthTest,
    ::testing::Values(
        // The form's two columns: the key column is held at its maximum, then
        // shares equally, then is held at its minimum beside a text column at its own.
        WidthCase{628, {{70, 100}, {100, 0}}, {100, 528}},
        WidthCase{200, {{70, 100}, {100, 0}}, {100, 100}},
        WidthCase{180, {{70, 100}, {100, 0}}, {80, 100}},
        WidthCase{171, {{70, 100}, {100, 0}}, {71, 100}},
        WidthCase{150, {{70, 100}, {100, 0}}, {70, 100}},
        WidthCase{0, {{70, 100}, {100, 0}}, {70, 100}},
        // Equal shares, the odd pixel going to the last column.
        WidthCase{301, {{0, 0}, {0, 0}}, {150, 151}},
        WidthCase{300, {{10, 0}, {10, 0}, {10, 0}}, {100, 100, 100}},
        // A maximum frees width that can lift another column over its minimum.
        WidthCase{300, {{0, 50}, {120, 0}, {0, 0}}, {50, 125, 125}}));

}  // namespace
}  // namespace skrivolt::test
