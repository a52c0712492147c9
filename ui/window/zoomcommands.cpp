/*
 * Scales the fonts of two widgets together through three window-wide actions. Each action computes
 * a new percentage from the current one and passes it to a single method, which bounds it, sets
 * both fonts and updates which actions are enabled.
 */
#include "ui/window/zoomcommands.h"

#include <QAction>
#include <QWidget>

#include "ui/widgets/zoom.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

namespace {

QAction* NewZoomAction(QWidget& window, const QString& name, const QString& text,
                       const QKeySequence& keys) {
    auto* action = new QAction(text, &window);
    action->setObjectName(name);
    action->setShortcut(keys);
    // The shortcut works only once the action belongs to a widget, even if no menu shows it.
    window.addAction(action);
    return action;
}

}  // namespace

TZoomCommands::TZoomCommands(QWidget& window, QWidget& list, QWidget& field)
    : QObject(&window),
      list_(list),
      field_(field),
      listFont_(list.font()),
      fieldFont_(field.font()),
      zoomIn_(NewZoomAction(window, u"AcZoomIn"_s, u"Ver&größern"_s,
                            QKeySequence(Qt::CTRL | Qt::Key_Plus))),
      zoomOut_(NewZoomAction(window, u"AcZoomOut"_s, u"Ver&kleinern"_s,
                             QKeySequence(Qt::CTRL | Qt::Key_Minus))),
      reset_(NewZoomAction(window, u"AcZoomReset"_s, u"&Originalgröße"_s,
                           QKeySequence(Qt::CTRL | Qt::Key_0))) {
    connect(zoomIn_, &QAction::triggered, this, [this] { Apply(ZoomedIn(percent_)); });
    connect(zoomOut_, &QAction::triggered, this, [this] { Apply(ZoomedOut(percent_)); });
    connect(reset_, &QAction::triggered, this, [this] { Apply(kNoZoom); });
}

void TZoomCommands::Apply(int percent) {
    percent_ = BoundedZoom(percent);
    // Scales from the fonts saved at construction, not the current ones, so repeated steps never
    // compound.
    list_.setFont(ZoomedFont(listFont_, percent_));
    field_.setFont(ZoomedFont(fieldFont_, percent_));
    // At a limit the matching action is disabled, and its shortcut with it.
    zoomIn_->setEnabled(percent_ < kLargestZoom);
    zoomOut_->setEnabled(percent_ > kSmallestZoom);
}

}  // namespace skrivolt
