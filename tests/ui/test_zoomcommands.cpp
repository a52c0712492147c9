// The zoom commands on their own: steps from the system's font, held at both
// ends, the commands that cannot go further disabled, and the original size.

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QWidget>
#include <vector>

#include "ui/widgets/zoom.h"
#include "ui/window/zoomcommands.h"

namespace skrivolt::test {
namespace {

// Uses two bare line edits in place of the window's list and text field, since the commands need
// only widgets whose fonts they can scale.
class ZoomCommandsTest : public ::testing::Test {
  protected:
    // The sizes differ so that scaling both widgets from one shared base would show up. They are
    // set before the first call of Zoom(), which creates the commands.
    ZoomCommandsTest() {
        QFont font = list->font();
        font.setPointSizeF(10);
        list->setFont(font);
        font.setPointSizeF(12);
        field->setFont(font);
    }

    // Declared before its children, which are built with it as parent and deleted by it.
    QWidget window;
    QLineEdit* list = new QLineEdit(&window);
    QLineEdit* field = new QLineEdit(&window);
    TZoomCommands* zoom = nullptr;

    TZoomCommands& Zoom() {
        if (!zoom) zoom = new TZoomCommands(window, *list, *field);
        return *zoom;
    }
};

// The expected sizes follow from the percentage reached, not from a fixed step: at 110 percent
// they would be 11 and 13.2 points.
TEST_F(ZoomCommandsTest, EachStepScalesBothFontsFromTheirOwnSize) {
    Zoom().ZoomIn()->trigger();
    const int percent = Zoom().Percent();
    EXPECT_EQ(percent, ZoomedIn(kNoZoom));
    EXPECT_NEAR(list->font().pointSizeF(), 10.0 * percent / 100, 0.01);
    EXPECT_NEAR(field->font().pointSizeF(), 12.0 * percent / 100, 0.01);
    Zoom().Reset()->trigger();
    EXPECT_EQ(Zoom().Percent(), kNoZoom);
    EXPECT_NEAR(list->font().pointSizeF(), 10.0, 0.01);
    EXPECT_NEAR(field->font().pointSizeF(), 12.0, 0.01);
}

TEST_F(ZoomCommandsTest, AtEitherEndTheCommandThatWouldGoFurtherIsOff) {
    // Both values lie far outside the range and must be held at its ends, not refused.
    Zoom().Apply(1000);
    EXPECT_EQ(Zoom().Percent(), kLargestZoom);
    EXPECT_FALSE(Zoom().ZoomIn()->isEnabled());
    EXPECT_TRUE(Zoom().ZoomOut()->isEnabled());
    Zoom().Apply(-5);
    EXPECT_EQ(Zoom().Percent(), kSmallestZoom);
    // Leaving the upper end has to switch this command on again.
    EXPECT_TRUE(Zoom().ZoomIn()->isEnabled());
    EXPECT_FALSE(Zoom().ZoomOut()->isEnabled());
    // A disabled command triggered from code must not get past the end either.
    Zoom().ZoomOut()->trigger();
    EXPECT_EQ(Zoom().Percent(), kSmallestZoom);
}

// A shortcut works in the window only if its action was added there. The object name in the
// message tells which command failed.
TEST_F(ZoomCommandsTest, TheCommandsAreTheWindowsWithTheirKeys) {
    const std::vector<QAction*> commands = {Zoom().ZoomIn(), Zoom().ZoomOut(), Zoom().Reset()};
    const QList<QAction*> actions = window.actions();
    for (QAction* command : commands) {
        EXPECT_TRUE(actions.contains(command)) << command->objectName().toStdString();
        EXPECT_FALSE(command->shortcut().isEmpty()) << command->objectName().toStdString();
    }
    EXPECT_EQ(Zoom().Reset()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
}

}  // namespace
}  // namespace skrivolt::test
