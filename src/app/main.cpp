#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle("Baseball Korvane Version 5.08 ");
    w.resize(900, 650);
    w.show();
    return app.exec();
}
