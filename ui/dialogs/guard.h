#pragma once

#include <functional>

class QWidget;

namespace skrivolt {

class TDialogs;

// Runs an event handler so that no exception crosses into Qt: whatever escapes
// is shown in the default error report over `parent`, and the program goes on.
void RunGuarded(TDialogs& dialogs, QWidget* parent, const std::function<void()>& handler) noexcept;

}  // namespace skrivolt
