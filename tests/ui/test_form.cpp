// The form as laid out: controls, places, texts, tab order and how the
// controls follow the window's size.

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tests/ui/windowtest.h"
#include "ui/columnwidths.h"
#include "ui/gxtlistview.h"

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
    EXPECT_EQ(w.size(), QSize(632, 433));
    const std::vector<Placement> placements = {
        {"PaTop", w.PaTop, &w, {0, 0, 632, 97}},
        {"EdGTADir", w.EdGTADir, w.PaTop, {136, 16, 289, 21}},
        {"BtLoad", w.BtLoad, w.PaTop, {16, 48, 97, 25}},
        {"BtSave", w.BtSave, w.PaTop, {120, 48, 89, 25}},
        {"BtSaveAs", w.BtSaveAs, w.PaTop, {216, 48, 121, 25}},
        {"BtExit", w.BtExit, w.PaTop, {344, 48, 81, 25}},
        {"CbLanguage", w.CbLanguage, w.PaTop, {496, 16, 121, 21}},
        {"BtInfo", w.BtInfo, w.PaTop, {432, 48, 81, 25}},
        {"LvGXT", w.LvGXT, &w, {0, 97, 632, 301}},
        {"PaBottom", w.PaBottom, &w, {0, 398, 632, 35}},
        {"EdText", w.EdText, w.PaBottom, {88, 8, 536, 21}},
    };
    for (const Placement& p : placements) {
        EXPECT_EQ(p.widget->parentWidget(), p.parent) << p.name;
        EXPECT_EQ(p.widget->geometry(), p.geometry) << p.name;
    }
}

TEST_F(FormTest, LabelsKeepTheirPlaceAndFitTheirText) {
    TFMain& w = Start();
    LoadThroughDialog(WriteGxt("e.gxt", {"A"}, {"a"}));
    ClickRow(0);
    const std::vector<std::tuple<QLabel*, QWidget*, QPoint, QString>> labels = {
        {w.LbGTADirCaption, w.PaTop, {16, 20}, u"GTA2-Data-Verzeichnis:"_s},
        {w.Label1, w.PaTop, {432, 24}, u"Datei laden:"_s},
        {w.LbItemsCount, w.PaTop, {16, 80}, u"1 Schlüssel insgesamt"_s},
        {w.LbKeyName, w.PaBottom, {8, 12}, u"A"_s},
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
    EXPECT_EQ(w.BtLoad->text(), u"Laden..."_s);
    EXPECT_EQ(w.BtSave->text(), u"Speichern"_s);
    EXPECT_EQ(w.BtSaveAs->text(), u"Speichern unter..."_s);
    EXPECT_EQ(w.BtExit->text(), u"Beenden"_s);
    EXPECT_EQ(w.BtInfo->text(), u"Info"_s);
    EXPECT_EQ(w.font().family(), u"MS Sans Serif"_s);
    EXPECT_EQ(w.font().pixelSize(), 11);
    EXPECT_TRUE(w.LbKeyName->font().bold());
    EXPECT_EQ(w.LbKeyName->font().pixelSize(), 11);
    EXPECT_FALSE(w.CbLanguage->isEditable());
    QStringList items;
    for (int i = 0; i < w.CbLanguage->count(); ++i) items.append(w.CbLanguage->itemText(i));
    EXPECT_EQ(items, (QStringList{u"Englisch"_s, u"Deutsch"_s, u"Französisch"_s, u"Spanisch"_s,
                                  u"Italienisch"_s}));
    // The drop-down list draws each item 13 pixels high.
    for (int i = 0; i < w.CbLanguage->count(); ++i) {
        const QModelIndex item = w.CbLanguage->model()->index(i, 0);
        EXPECT_EQ(w.CbLanguage->view()->sizeHintForIndex(item).height(), 13) << "item " << i;
    }
    for (QFrame* panel : {w.PaTop, w.PaBottom}) {
        EXPECT_EQ(panel->frameShape(), QFrame::Panel);
        EXPECT_EQ(panel->frameShadow(), QFrame::Raised);
    }
    EXPECT_FALSE(w.windowIcon().isNull());
}

TEST_F(FormTest, ListIsAReportOfKeysAndTexts) {
    TGXTListView* list = Start().LvGXT;
    EXPECT_EQ(list->headerItem()->text(0), u"Schlüssel"_s);
    EXPECT_EQ(list->headerItem()->text(1), u"Text"_s);
    EXPECT_FALSE(list->header()->isHidden());
    EXPECT_FALSE(list->header()->sectionsClickable());
    EXPECT_FALSE(list->isSortingEnabled());
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_FALSE(list->rootIsDecorated());
}

TEST_F(FormTest, TabOrderRunsThroughTheTopPanelTheListAndTheEditField) {
    TFMain& w = Start();
    const std::vector<QWidget*> expected = {w.EdGTADir,   w.BtLoad, w.BtSave, w.BtSaveAs, w.BtExit,
                                            w.CbLanguage, w.BtInfo, w.LvGXT,  w.EdText};
    std::vector<QWidget*> order;
    QWidget* widget = w.EdGTADir;
    do {
        if (widget->focusPolicy() & Qt::TabFocus && w.isAncestorOf(widget)) order.push_back(widget);
        widget = widget->nextInFocusChain();
    } while (widget != w.EdGTADir);
    EXPECT_EQ(order, expected);
}

TEST_F(FormTest, ResizingChangesOnlyTheListHeightAndTheWidths) {
    TFMain& w = Start();
    const QRect loadButton = w.BtLoad->geometry();
    w.resize(900, 600);
    EXPECT_EQ(w.PaTop->geometry(), QRect(0, 0, 900, 97));
    EXPECT_EQ(w.LvGXT->geometry(), QRect(0, 97, 900, 468));
    EXPECT_EQ(w.PaBottom->geometry(), QRect(0, 565, 900, 35));
    EXPECT_EQ(w.EdText->geometry(), QRect(88, 8, 804, 21));
    EXPECT_EQ(w.BtLoad->geometry(), loadButton);
    EXPECT_EQ(w.CbLanguage->geometry(), QRect(496, 16, 121, 21));
}

TEST_F(FormTest, ColumnWidthsFollowTheWindowWidth) {
    TFMain& w = Start();
    for (int width : {632, 1000, 400, 180}) {
        w.resize(width, 433);
        const int client = w.LvGXT->viewport()->width();
        const std::vector<int> expected = AutoColumnWidths(client, {{70, 100}, {100, 0}});
        EXPECT_EQ(w.LvGXT->columnWidth(0), expected[0]) << width;
        EXPECT_EQ(w.LvGXT->columnWidth(1), expected[1]) << width;
    }
    w.resize(632, 433);
    EXPECT_EQ(w.LvGXT->columnWidth(0), 100);
    EXPECT_EQ(w.LvGXT->columnWidth(1), w.LvGXT->viewport()->width() - 100);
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
