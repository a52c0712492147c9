// Program start: the application object, then the editor until its window closes.

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ui/app/displaycheck.h"
#include "ui/app/startup.h"
#include "ui/window/startarguments.h"

int main(int argc, char* argv[]) {
    // Help and version are answered like any command-line program's: on standard
    // output, without a window and so without a display.
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    switch (skrivolt::StartRequest(arguments)) {
        case skrivolt::TStartRequest::Help:
            std::fputs(skrivolt::StartHelpText().c_str(), stdout);
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        case skrivolt::TStartRequest::Version:
            std::fputs(skrivolt::VersionLine().c_str(), stdout);
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        case skrivolt::TStartRequest::Edit:
            break;
    }
    // Without a display Qt would abort with a text of its own and a backtrace.
    if (skrivolt::DisplayMissing()) {
        std::fputs((skrivolt::MissingDisplaySentence() + u'\n').toUtf8().constData(), stderr);
        return 1;
    }
    skrivolt::HoldBackDisplayMessages();
    QApplication application(argc, argv);
    skrivolt::PassOnDisplayMessages();
    return skrivolt::RunEditor(argc, argv);
}
