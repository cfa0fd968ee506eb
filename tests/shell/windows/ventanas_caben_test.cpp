#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "common/window_driver.h"
#include "documents/Universal.h"
#include "documents/windows/frmUniversal.h"
#include "foundation/modo_tactil.h"
#include "foundation/windows/formularios.h"
#include "platform/messages.h"
#include "principal_fixture.h"
#include "shell/Bienv.h"
#include "shell/Menus.h"
#include "shell/windows/ComandosPrincipal.h"
#include "shell/windows/MDIPrinc.h"
#include "shell/windows/enlaces_ventas.h"

using namespace shell_testing;

namespace {

// Closes every modal dialog a command opens (file and folder choosers, questions of its own),
// as Esc would, and remembers which.
class CierraModales {
public:
    CierraModales()
    {
        QObject::connect(&m_reloj, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
                vistos << modal->objectName();
                modal->close();
            }
        });
        m_reloj.start(20);
    }
    QStringList vistos;

private:
    QTimer m_reloj;
};

// A window's control that accepts or closes it: a button or a picture label whose caption
// begins so ("Aceptar\n(F6)").
bool esAceptarOSalir(const QWidget* w)
{
    QString t;
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        t = b->text();
    else if (auto* l = qobject_cast<const QLabel*>(w))
        t = l->text();
    t = t.remove(u'&').trimmed();
    for (const char* inicio : {"Aceptar", "Salir", "Cerrar"})
        if (t.startsWith(QLatin1String(inicio)))
            return true;
    return false;
}

// Entries that leave the program, start another one, or change the data without a window.
bool sinVentanaHija(const QString& nombre)
{
    static const QStringList fuera = {"mnuSalir", "mnuRorozuz", "mnuCont", "mnuSinc", "mnuBloc", "mnuCalc",
                                      "mnuCopSeg", "mnuRestaura", "mnuCompacta", "mnuOpenCajon", "mnuBarLateral",
                                      "mnuEuro", "mnuIvas", "mnuLicencia", "mnuAcercaDe", "mnuProgSQL",
                                      "mnuConfIni", "mnuConfCur", "mnuDescuento", "mnuConfDef", "mnuPantalla",
                                      "mnuConfEnvio", "mnuDescAbs", "mnuBancos", "mnuGestMarc"};
    return fuera.contains(nombre);
}

// Windows closed only by their close box: no accept or exit button to find.
bool sinBotonSalir(const QString& nombre)
{
    return nombre == QLatin1String("mnuAsistente");
}

} // namespace

// At 1024 x 768 every window a menu entry opens inside the main window lies whole in its
// working area, its accept and exit buttons in sight (scrolled to when its layout is larger).
TEST(VentanasCaben, EveryChildWindowFitsTheWorkingAreaAt1024x768)
{
    testing_support::TempDataFolder folder;
    ASSERT_TRUE(Bienv::Prepara_Bases([] { return false; }));
    Perfil perfil(QString(11, u'1'));
    Lanzamientos lanzados;
    ASSERT_TRUE(Basico::Graba_Modo_Tactil(false));
    Universal::Ganchos() = Universal::Servicios();
    Universal::Estado() = Universal::Estado_Editor();
    frmUniversal::Instala();
    Principal::Instala_Enlaces_Ventas();

    // What the entries ask or tell on an empty shop is not this test's matter: notices pass,
    // questions get the answer that commits to nothing.
    platform::MessageScript mensajes;
    mensajes.acceptNotices();
    const auto estricto = platform::MessageScript::setSurpriseHandler([](const QString&) {});

    MDIPrinc w;
    w.resize(1024, 768);
    w.show();
    QCoreApplication::processEvents();
    QMdiArea* area = w.mdiArea();
    ASSERT_GT(area->viewport()->width(), 600);
    ASSERT_GT(area->viewport()->height(), 400);
    const QRect zona(QPoint(0, 0), area->viewport()->size());

    int abiertas = 0;
    for (const Principal::Opcion_Menu& o : Principal::Menu_Clasico()) {
        if (o.submenu || o.separador || sinVentanaHija(o.nombre) || !Principal::Comando_Disponible(o.nombre))
            continue;
        SCOPED_TRACE(o.nombre.toStdString());
        CierraModales modales;
        w.Ejecuta_Comando(o.nombre);
        QCoreApplication::processEvents();
        for (QMdiSubWindow* sub : area->subWindowList()) {
            if (!sub->isVisible())
                continue;
            ++abiertas;
            // The window itself, inside its scrolling frame when it has one.
            QWidget* ventana = sub->widget();
            if (auto* marco = qobject_cast<QScrollArea*>(ventana); marco && marco->objectName() == "marcoDesplazable")
                ventana = marco->widget();
            SCOPED_TRACE(ventana ? ventana->objectName().toStdString() : std::string("(vacía)"));
            EXPECT_TRUE(zona.contains(sub->geometry())) << "frame " << sub->geometry().x() << "," << sub->geometry().y()
                                                        << " " << sub->width() << "x" << sub->height() << " in "
                                                        << zona.width() << "x" << zona.height();
            // Not collapsed to its title bar.
            ASSERT_TRUE(ventana);
            EXPECT_GT(ventana->height(), 40) << ventana->sizeHint().height();
            int botones = 0;
            for (QWidget* b : sub->findChildren<QWidget*>()) {
                if (!esAceptarOSalir(b) || !b->isVisibleTo(sub))
                    continue;
                // A button placed below the window on purpose acts by its access key only.
                if (!ventana->rect().intersects(QRect(b->mapTo(ventana, QPoint(0, 0)), b->size())))
                    continue;
                ++botones;
                Basico::Muestra_Control(b);
                const QRect r(b->mapTo(area->viewport(), QPoint(0, 0)), b->size());
                EXPECT_TRUE(zona.contains(r)) << b->objectName().toStdString() << " at " << r.x() << "," << r.y()
                                              << " " << r.width() << "x" << r.height() << " frame " << sub->width()
                                              << "x" << sub->height() << " "
                                              << (ventana ? ventana->metaObject()->className() : "");
                EXPECT_FALSE(b->visibleRegion().isEmpty()) << b->objectName().toStdString();
            }
            if (!sinBotonSalir(o.nombre))
                EXPECT_GT(botones, 0);
        }
        area->closeAllSubWindows();
        for (QMdiSubWindow* sub : area->subWindowList())
            delete sub;
        testing_support::flushDeletes();
    }
    platform::MessageScript::setSurpriseHandler(estricto);
    EXPECT_GT(abiertas, 20);
    w.hide();
    Universal::Estado().boPreguntaCierre = false;
    frmUniversal::Descarga();
    Universal::Abridor() = nullptr;
    Basico::Aperturas() = {};
    testing_support::flushDeletes();
}
