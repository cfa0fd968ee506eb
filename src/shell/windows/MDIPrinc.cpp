#include "shell/windows/MDIPrinc.h"

#include <QMdiArea>

MDIPrinc::MDIPrinc(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MDIPrinc"));
    setWindowTitle(QStringLiteral("Vendaro"));
    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_area);
    resize(1024, 768);
}
