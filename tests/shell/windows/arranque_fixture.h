#pragma once
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "foundation/globales.h"
#include "masters/Arts_Graba.h"
#include "platform/clock.h"
#include "shell/Acceso.h"
#include "shell/Inicio.h"
#include "shell/windows/EnlacesPrincipal.h"
#include "shell/windows/MDIPrinc.h"
#include "shell/windows/frmAcceso.h"
#include "shell/windows/frmBienv.h"

// The program's own start, driven from a test: the welcome window, the login, the main window
// and its first activation, with the modal windows they show answered in turn.
namespace shell_testing {

// Lets the main window's first activation run (it follows the window's activation).
inline void esperaPrimeraActivacion()
{
    QElapsedTimer reloj;
    reloj.start();
    while (Principal::Primera_Activacion && reloj.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The start-up as the program wires it, on 3 March 2016 with a 1280-pixel screen and no other
// instance running; the end of the program is counted instead of leaving the event loop.
class Arranque {
public:
    Arranque()
        : m_previos(Acceso::Enlaces())
    {
        platform::Clock::set(QDateTime(QDate(2016, 3, 3), QTime(9, 5, 40)));
        Acceso::Reinicia_Programa();
        Principal::Conecta_Enlaces();
        Acceso::Enlaces().Termina = [this] { ++terminado; };
        Principal::Entorno().anchoPantalla = [] { return 1280; };
        Principal::Entorno().otraInstancia = [] { return false; };
    }
    ~Arranque()
    {
        if (MDIPrinc* w = principal()) {
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            delete w;
        }
        if (frmAcceso* l = login()) {
            l->setAttribute(Qt::WA_DeleteOnClose, false);
            delete l;
        }
        Acceso::Enlaces() = m_previos;
        Acceso::Reinicia_Programa();
        Principal::Entorno() = {};
        Principal::Primera_Activacion = false;
        Principal::Mostrar_Fondo = false;
        platform::Clock::reset();
        Basico::Vendedor_Actual.clear();
        Basico::Perfil_Actual.clear();
    }
    MDIPrinc* principal() const { return Principal::Ventana_Principal(); }
    static frmAcceso* login()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* a = qobject_cast<frmAcceso*>(w); a && a->isVisible())
                return a;
        return nullptr;
    }
    bool principalVisible() const { return principal() && principal()->isVisible(); }
    // Goes in through the welcome window and, once the main window shows, lets its first
    // activation run; whether the main window shows.
    bool abrePrincipal()
    {
        frmBienv::Abre_Acceso();
        if (!principalVisible())
            return false;
        esperaPrimeraActivacion();
        return true;
    }

    int terminado = 0;

private:
    Acceso::Enlaces_Principal m_previos;
};

// Runs one action on each modal window as it comes, in order, from inside its event loop.
// Windows still expected at the end, or a window that comes with no action left, fail.
class VentanasModalesArranque {
public:
    explicit VentanasModalesArranque(std::vector<std::function<void(QWidget*)>> acciones)
        : m_acciones(std::move(acciones))
    {
        QObject::connect(&m_reloj, &QTimer::timeout, [this] { mira(); });
        m_reloj.start(5);
    }
    ~VentanasModalesArranque()
    {
        EXPECT_EQ(m_siguiente, m_acciones.size()) << "modal windows seen: " << vistas.join(u' ').toStdString();
    }
    QStringList vistas;

private:
    void mira()
    {
        QWidget* modal = QApplication::activeModalWidget();
        // The progress bars of the start are not answered.
        if (!modal || modal == m_ultima || !modal->isVisible()
            || modal->findChild<QProgressBar*>(QStringLiteral("barAvance")))
            return;
        m_ultima = modal;
        vistas << modal->objectName();
        if (m_siguiente >= m_acciones.size()) {
            ADD_FAILURE() << "unexpected modal window " << modal->objectName().toStdString();
            static_cast<QDialog*>(modal)->reject();
            return;
        }
        m_acciones[m_siguiente++](modal);
    }

    std::vector<std::function<void(QWidget*)>> m_acciones;
    size_t m_siguiente = 0;
    QPointer<QWidget> m_ultima;
    QTimer m_reloj;
};

// The article "8412345678905" "Martillo" at 12.10 (10 without VAT), saved as its card saves it.
inline void altaMartillo()
{
    Arts::Ficha ficha;
    ficha.codigo = QStringLiteral("8412345678905");
    ficha.concepto = QStringLiteral("Martillo");
    ficha.precios.Selecciona_Nivel(1);
    ficha.precios.Pon_Nivel(1, QStringLiteral("10"), QStringLiteral("12.10"));
    QString error;
    ASSERT_TRUE(Arts::alta(ficha, &error)) << error.toStdString();
}

} // namespace shell_testing
