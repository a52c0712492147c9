/*
 * Runs a handler and turns whatever it throws into an error report. Both functions are noexcept,
 * so an escaping exception would end the program; Report therefore also swallows a failure of the
 * report itself.
 */
#include "ui/dialogs/guard.h"

#include <QString>
#include <exception>

#include "ui/dialogs/dialogs.h"
#include "ui/document/bytestrings.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

namespace {

void Report(TDialogs& dialogs, QWidget* parent, const QString& message) noexcept {
    try {
        dialogs.ShowErrorReport(parent, message);
    } catch (...) {
        // Nothing is left to report with; the window must stay alive.
    }
}

}  // namespace

void RunGuarded(TDialogs& dialogs, QWidget* parent, const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (const std::exception& error) {
        Report(dialogs, parent, MessageFromUtf8(error.what()));
    } catch (...) {
        // A thrown value outside std::exception has no what() to show.
        Report(dialogs, parent, u"Unbekannter Fehler"_s);
    }
}

}  // namespace skrivolt
