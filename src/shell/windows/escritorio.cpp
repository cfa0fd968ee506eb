#include "shell/windows/escritorio.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>

namespace Principal {

QIcon Icono_Vendaro()
{
    // Read once and shared by every window; kept to the end (it outlives the application object).
    static const QIcon* icono = new QIcon(QStringLiteral(":/vendaro/vendaro.png"));
    return *icono;
}

bool Prepara_Escritorio(QApplication& aplicacion)
{
    QApplication::setWindowIcon(Icono_Vendaro());
    auto* traductor = new QTranslator(&aplicacion);
    const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!traductor->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                         carpeta)) {
        delete traductor;
        return false;
    }
    aplicacion.installTranslator(traductor);
    return true;
}

void Muestra_Maximizada(QWidget* ventana)
{
    QScreen* pantalla = ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen();
    if (pantalla)
        ventana->setGeometry(pantalla->availableGeometry());
    ventana->showMaximized();
}

} // namespace Principal
