// The bound for the editor's start: a bare main window with one text label, so that Qt, the
// platform plugin and a font are loaded as they are for any window that shows text.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Materialdata")));
    window.show();
    return app.exec();
}
