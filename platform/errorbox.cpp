/*
 * Passes error messages to one process-wide handler, which writes to standard error until another
 * is set.
 */
#include "platform/errorbox.h"

#include <iostream>
#include <utility>

namespace skrivolt {

namespace {

void PrintToStderr(const std::string& message) {
    std::cerr << message << '\n';
}

ErrorBoxHandler& CurrentHandler() {
    static ErrorBoxHandler handler = PrintToStderr;
    return handler;
}

}  // namespace

ErrorBoxHandler SetErrorBoxHandler(ErrorBoxHandler handler) {
    // Calling an empty std::function throws, so the default takes its place before the swap.
    if (!handler) handler = PrintToStderr;
    return std::exchange(CurrentHandler(), std::move(handler));
}

void ShowErrorBox(const std::string& message) {
    CurrentHandler()(message);
}

}  // namespace skrivolt
