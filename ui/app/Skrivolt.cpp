// Program start: the application object, then the editor until its window closes.

#include <QApplication>
#include <cstdio>

#include "ui/app/displaycheck.h"
#include "ui/app/startup.h"

int main(int argc, char* argv[]) {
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
