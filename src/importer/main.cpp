#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rorozuz"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Rorozuz"));
    window.show();
    return app.exec();
}
