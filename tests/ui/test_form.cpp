// The form as laid out: controls, places, texts, tab order and how the
// controls follow the window's size.

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "tests/ui/windowtest.h"
#include "ui/widgets/columnwidths.h"
#include "ui/widgets/gxtlistview.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt::test {
namespace {

using FormTest = WindowTest;

struct Placement {
    const char* name;
    QWidget* widget;
    QWidget* parent;
    QRect geometry;
};

TEST_F(FormTest, ControlsSitWhereTheFormPutsThem) {
    TFMain& w = Start();
    const TControls c(w);
    // The form's client area, between the menu bar and the preview strip by
    // which the window grows.
    const QFrame* preview = w.findChild<QFrame*>(u"PaPreview"_s);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(c.Client->size(), QSize(632, 433));
    EXPECT_EQ(c.Client->pos(), QPoint(0, c.MbMain->height()));
    EXPECT_EQ(preview->geometry(), QRect(0, c.MbMain->height() + 433, 632, preview->height()));
    EXPECT_GE(preview->height(), 40);
    EXPECT_EQ(w.size(), QSize(632, 433 + c.MbMain->height() + preview->height()));
    const std::vector<Placement> placements = {
        {"PaTop", c.PaTop, c.Client, {0, 0, 632, 97}},
        {"EdGTADir", c.EdGTADir, c.PaTop, {136, 16, 289, 21}},
        {"BtLoad", c.BtLoad, c.PaTop, {16, 48, 97, 25}},
        {"BtSave", c.BtSave, c.PaTop, {120, 48, 89, 25}},
        {"BtSaveAs", c.BtSaveAs, c.PaTop, {216, 48, 121, 25}},
        {"BtExit", c.BtExit, c.PaTop, {344, 48, 81, 25}},
        {"CbLanguage", c.CbLanguage, c.PaTop, {496, 16, 121, 21}},
        {"BtInfo", c.BtInfo, c.PaTop, {432, 48, 81, 25}},
        {"CbCharTable", c.CbCharTable, c.PaTop, {400, 76, 217, 19}},
        {"LvGXT", c.LvGXT, c.Client, {0, 97, 632, 301}},
        {"PaBottom", c.PaBottom, c.Client, {0, 398, 632, 35}},
        {"EdText", c.EdText, c.PaBottom, {88, 8, 536, 21}},
    };
    for (const Placement& p : placements) {
        EXPECT_EQ(p.widget->parentWidget(), p.parent) << p.name;
        EXPECT_EQ(p.widget->geometry(), p.geometry) << p.name;
    }
}

TEST_F(FormTest, LabelsKeepTheirPlaceAndFitTheirText) {
    TFMain& w = Start();
    const TControls c(w);
    LoadThroughDialog(WriteGxt("e.gxt", {"A"}, {"a"}));
    ClickRow(0);
    const std::vector<std::tuple<QLabel*, QWidget*, QPoint, QString>> labels = {
        {c.LbGTADirCaption, c.PaTop, {16, 20}, u"GTA2-Data-Verzeichnis:"_s},
        {c.LbLanguageCaption, c.PaTop, {432, 24}, u"Datei laden:"_s},
        {c.LbCharTableCaption, c.PaTop, {344, 80}, u"Zeichen:"_s},
        {c.LbItemsCount, c.PaTop, {16, 80}, u"1 Schlüssel insgesamt"_s},
        {c.LbKeyName, c.PaBottom, {8, 12}, u"A"_s},
    };
    for (const auto& [label, parent, position, text] : labels) {
        EXPECT_EQ(label->parentWidget(), parent) << text.toStdString();
        EXPECT_EQ(label->pos(), position) << text.toStdString();
        EXPECT_EQ(label->text(), text);
        EXPECT_GE(label->width(), label->sizeHint().width()) << text.toStdString();
    }
}

TEST_F(FormTest, TextsFontsAndChoices) {
    TFMain& w = Start();
    const TControls c(w);
    EXPECT_EQ(c.BtLoad->text(), u"Laden..."_s);
    EXPECT_EQ(c.BtSave->text(), u"Speichern"_s);
    EXPECT_EQ(c.BtSaveAs->text(), u"Speichern unter..."_s);
    EXPECT_EQ(c.BtExit->text(), u"Beenden"_s);
    EXPECT_EQ(c.BtInfo->text(), u"Info"_s);
    EXPECT_EQ(w.font().family(), u"MS Sans Serif"_s);
    EXPECT_EQ(w.font().pixelSize(), 11);
    EXPECT_TRUE(c.LbKeyName->font().bold());
    EXPECT_EQ(c.LbKeyName->font().pixelSize(), 11);
    EXPECT_FALSE(c.CbLanguage->isEditable());
    QStringList items;
    for (int i = 0; i < c.CbLanguage->count(); ++i) items.append(c.CbLanguage->itemText(i));
    EXPECT_EQ(items, (QStringList{u"Englisch"_s, u"Deutsch"_s, u"Französisch"_s, u"Spanisch"_s,
                                  u"Italienisch"_s}));
    // The drop-down list draws each item 13 pixels high.
    for (int i = 0; i < c.CbLanguage->count(); ++i) {
        const QModelIndex item = c.CbLanguage->model()->index(i, 0);
        EXPECT_EQ(c.CbLanguage->view()->sizeHintForIndex(item).height(), 13) << "item " << i;
    }
    for (QFrame* panel : {c.PaTop, c.PaBottom}) {
        EXPECT_EQ(panel->frameShape(), QFrame::Panel);
        EXPECT_EQ(panel->frameShadow(), QFrame::Raised);
    }
    EXPECT_FALSE(w.windowIcon().isNull());
}

TEST_F(FormTest, ListIsAReportOfKeysAndTexts) {
    TGXTListView* list = Ctl(Start()).LvGXT;
    EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(), u"Schlüssel"_s);
    EXPECT_EQ(list->model()->headerData(1, Qt::Horizontal).toString(), u"Text"_s);
    EXPECT_FALSE(list->header()->isHidden());
    EXPECT_FALSE(list->header()->sectionsClickable());
    EXPECT_FALSE(list->isSortingEnabled());
    // Several rows may be selected, to delete them at once.
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_FALSE(list->rootIsDecorated());
}

TEST_F(FormTest, TabOrderRunsThroughTheTopPanelTheListAndTheEditField) {
    TFMain& w = Start();
    const TControls c(w);
    const std::vector<QWidget*> expected = {c.EdGTADir, c.BtLoad,     c.BtSave, c.BtSaveAs,
                                            c.BtExit,   c.CbLanguage, c.BtInfo, c.CbCharTable,
                                            c.LvGXT,    c.EdText};
    std::vector<QWidget*> order;
    QWidget* widget = c.EdGTADir;
    do {
        if (widget->focusPolicy() & Qt::TabFocus && w.isAncestorOf(widget)) order.push_back(widget);
        widget = widget->nextInFocusChain();
    } while (widget != c.EdGTADir);
    EXPECT_EQ(order, expected);
}

TEST_F(FormTest, ResizingChangesOnlyTheListHeightAndTheWidths) {
    TFMain& w = Start();
    const TControls c(w);
    const QRect loadButton = c.BtLoad->geometry();
    const int previewHeight = w.findChild<QFrame*>(u"PaPreview"_s)->height();
    w.resize(900, 600 + c.MbMain->height() + previewHeight);
    EXPECT_EQ(c.Client->size(), QSize(900, 600));
    EXPECT_EQ(c.PaTop->geometry(), QRect(0, 0, 900, 97));
    EXPECT_EQ(c.LvGXT->geometry(), QRect(0, 97, 900, 468));
    EXPECT_EQ(c.PaBottom->geometry(), QRect(0, 565, 900, 35));
    EXPECT_EQ(c.EdText->geometry(), QRect(88, 8, 804, 21));
    EXPECT_EQ(c.BtLoad->geometry(), loadButton);
    EXPECT_EQ(c.CbLanguage->geometry(), QRect(496, 16, 121, 21));
}

TEST_F(FormTest, ColumnWidthsFollowTheWindowWidth) {
    TFMain& w = Start();
    const TControls c(w);
    for (int width : {632, 1000, 400, 180}) {
        w.resize(width, 433);
        const int client = c.LvGXT->viewport()->width();
        const std::vector<int> expected = AutoColumnWidths(client, {{70, 100}, {100, 0}});
        EXPECT_EQ(c.LvGXT->columnWidth(0), expected[0]) << width;
        EXPECT_EQ(c.LvGXT->columnWidth(1), expected[1]) << width;
    }
    w.resize(632, 433);
    EXPECT_EQ(c.LvGXT->columnWidth(0), 100);
    EXPECT_EQ(c.LvGXT->columnWidth(1), c.LvGXT->viewport()->width() - 100);
}

TEST_F(FormTest, TheWindowCannotShrinkUntilButtonsAreCutOff) {
    TFMain& w = Start();
    const TControls c(w);
    w.resize(200, 100);
    EXPECT_EQ(w.width(), 632);
    EXPECT_GE(c.LvGXT->height(), 80);
    for (QWidget* control : std::initializer_list<QWidget*>{c.CbLanguage, c.BtInfo, c.BtExit}) {
        EXPECT_LE(control->geometry().right(), c.PaTop->contentsRect().right())
            << control->objectName().toStdString();
    }
    EXPECT_GE(c.PaBottom->geometry().top(), c.PaTop->geometry().bottom());
}

struct WidthCase {
    int client;
    std::vector<TColumnBounds> bounds;
    std::vector<int> expected;
};

class ColumnWidthTest : public ::testing::TestWithParam<WidthCase> {};

TEST_P(ColumnWidthTest, SharesWithinBounds) {
    EXPECT_EQ(AutoColumnWidths(GetParam().client, GetParam().bounds), GetParam().expected);
}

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
