#pragma once

#include <functional>
#include <string>

namespace skrivolt {

// How the file layer reports a failure to the user. The editor shows a modal
// message box, tests record the message, a command-line tool prints it.
using ErrorBoxHandler = std::function<void(const std::string& message)>;

// Replaces the handler and returns the previous one. An empty handler restores
// the default, which writes the message to standard error.
ErrorBoxHandler SetErrorBoxHandler(ErrorBoxHandler handler);

// Reports `message` through the current handler.
void ShowErrorBox(const std::string& message);

}  // namespace skrivolt
