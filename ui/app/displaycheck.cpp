/*
 * Decides whether a graphical start is possible and words the failure when it is not. While Qt
 * opens the display, a temporary message handler queues what Qt reports in a list shared across
 * this code. Passing on puts the former handler back and replays the queue in its original order.
 * A fatal message cuts this short: one about the platform plugin ends the process with a single
 * sentence, any other releases the queue first and then goes to the former handler.
 */
#include "ui/app/displaycheck.h"

#include <QMessageLogger>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

namespace {

// Owns copies of the strings, because the context given to a handler holds bare pointers that may
// not outlive the call.
struct THeldMessage {
    QtMsgType type;
    std::string file;
    int line;
    std::string function;
    std::string category;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
std::vector<THeldMessage> heldMessages;

[[noreturn]] void EndWithUnusableDisplay() {
    const QString sentence = UnusableDisplaySentence(qEnvironmentVariable("DISPLAY"),
                                                     qEnvironmentVariable("WAYLAND_DISPLAY"),
                                                     qEnvironmentVariable("QT_QPA_PLATFORM"));
    std::fputs((sentence + u'\n').toUtf8().constData(), stderr);
    std::fflush(stderr);
    // Qt is half set up: no destructors, no atexit handlers.
    std::_Exit(1);
}

void HoldBack(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Must come before the general fatal branch, which would match this message too and print the
    // queue.
    if (type == QtFatalMsg && text.contains(u"platform plugin"_s)) EndWithUnusableDisplay();
    if (type == QtFatalMsg) {
        // Any other fatal message ends the program in Qt's own way, after what led up to it.
        PassOnDisplayMessages();
        previousHandler(type, context, text);
        return;
    }
    // A context pointer can be null, and building a std::string from null is undefined, so null
    // becomes an empty string.
    auto keep = [](const char* s) { return std::string(s ? s : ""); };
    heldMessages.push_back({type, keep(context.file), context.line, keep(context.function),
                            keep(context.category), text});
}

// Logs through Qt again, so the message reaches whichever handler is installed at that moment;
// with HoldBack still in place it would only be queued once more.
void Emit(const THeldMessage& message) {
    const QMessageLogger logger(message.file.c_str(), message.line, message.function.c_str(),
                                message.category.c_str());
    const QByteArray text = message.text.toUtf8();
    switch (message.type) {
        case QtDebugMsg:
            // The text goes in as an argument, so a percent sign in it is not read as a format
            // directive.
            logger.debug("%s", text.constData());
            break;
        case QtInfoMsg:
            logger.info("%s", text.constData());
            break;
        case QtWarningMsg:
            logger.warning("%s", text.constData());
            break;
        case QtCriticalMsg:
        case QtFatalMsg:  // never held back
            logger.critical("%s", text.constData());
            break;
    }
}

}  // namespace

bool DisplayMissing() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // A set QT_QPA_PLATFORM alone makes this false, since a platform such as offscreen needs
    // neither display variable.
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
           qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return false;
#endif
}

QString MissingDisplaySentence() {
    return u"Skrivolt braucht eine grafische Oberfläche, aber es ist keine Anzeige verfügbar "
           u"(DISPLAY und WAYLAND_DISPLAY sind leer)."_s;
}

QString UnusableDisplaySentence(const QString& display, const QString& waylandDisplay,
                                const QString& platform) {
    QStringList named;
    const std::pair<QString, const QString*> variables[] = {{u"DISPLAY"_s, &display},
                                                            {u"WAYLAND_DISPLAY"_s, &waylandDisplay},
                                                            {u"QT_QPA_PLATFORM"_s, &platform}};
    for (const auto& [name, value] : variables) {
        // With display ":5" and the other two empty, the sentence ends in " (DISPLAY=:5)."; with
        // all three empty the brackets are dropped.
        if (!value->isEmpty()) named.append(name + u'=' + *value);
    }
    QString sentence =
        u"Skrivolt braucht eine grafische Oberfläche, aber die Anzeige lässt sich "
        u"nicht öffnen"_s;
    if (!named.isEmpty()) sentence += u" ("_s + named.join(u", "_s) + u')';
    return sentence + u'.';
}

void HoldBackDisplayMessages() {
    previousHandler = qInstallMessageHandler(HoldBack);
}

void PassOnDisplayMessages() {
    // Has to precede the replay, because Emit uses the installed handler.
    qInstallMessageHandler(previousHandler);
    std::vector<THeldMessage> messages;
    // Empties the shared list before replaying, so a later call does not repeat these messages.
    messages.swap(heldMessages);
    for (const THeldMessage& message : messages) Emit(message);
}

}  // namespace skrivolt
