// The floor of the editor's start: a Qt Widgets main window with one line of
// text (so that the fonts are loaded, as any window with text must), shown,
// its first events handled, then quit, as bench_start does with the editor.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Skrivolt"), &window));
    window.resize(800, 600);
    window.show();
    QTimer::singleShot(0, &application, &QCoreApplication::quit);
    return application.exec();
}
