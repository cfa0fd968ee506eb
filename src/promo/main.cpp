#include <QApplication>

#include "platform/windows/qtmessages.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ruzadurov"));
    platform::installQtMessages();
    return 0;
}
