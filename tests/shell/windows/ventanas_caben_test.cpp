#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTextDocument>
#include <QTimer>
#include <functional>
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
// as Esc would, and remembers which; `mira` looks at each one first.
class CierraModales {
public:
    explicit CierraModales(std::function<void(QWidget*)> mira = {})
        : m_mira(std::move(mira))
    {
        QObject::connect(&m_reloj, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
                vistos << modal->objectName();
                if (m_mira)
                    m_mira(modal);
                modal->close();
            }
        });
        m_reloj.start(20);
    }
    QStringList vistos;

private:
    std::function<void(QWidget*)> m_mira;
    QTimer m_reloj;
};

// The captions of a window that show an "&" as it is: a label with no control to reach (an
// access key shows only with one), and the window's title.
QStringList ampersandsLiterales(QWidget* ventana)
{
    auto literal = [](QString texto) { return texto.remove(QLatin1String("&&")).contains(u'&'); };
    QStringList hallados;
    if (literal(ventana->windowTitle()))
        hallados << QStringLiteral("título \"%1\"").arg(ventana->windowTitle());
    for (QLabel* l : ventana->findChildren<QLabel*>()) {
        const bool html = l->textFormat() == Qt::RichText
            || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
        if (!html && !l->buddy() && literal(l->text()))
            hallados << QStringLiteral("%1 \"%2\"").arg(l->objectName(), l->text());
    }
    return hallados;
}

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

// Of those, the entries whose window is a modal dialog of its own: looked at as the others.
bool conVentanaModal(const QString& nombre)
{
    static const QStringList modales = {"mnuEuro", "mnuIvas", "mnuLicencia", "mnuAcercaDe", "mnuProgSQL",
                                        "mnuConfCur", "mnuDescuento", "mnuConfDef", "mnuPantalla", "mnuConfEnvio",
                                        "mnuDescAbs", "mnuBancos", "mnuGestMarc"};
    return modales.contains(nombre);
}

// Windows closed only by their close box: no accept or exit button to find.
bool sinBotonSalir(const QString& nombre)
{
    return nombre == QLatin1String("mnuAsistente");
}

// The captions of a window cut by their control's size: a label or push button narrower or lower
// than its text (access keys aside).
QStringList titulosCortados(QWidget* ventana)
{
    QStringList cortados;
    for (QWidget* c : ventana->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(ventana))
            continue;
        QString texto;
        QSize sitio;
        if (auto* l = qobject_cast<QLabel*>(c); l && !l->wordWrap() && l->pixmap().isNull()) {
            texto = l->text();
            sitio = l->contentsRect().size();
        } else if (auto* b = qobject_cast<QPushButton*>(c); b && b->icon().isNull()) {
            texto = b->text();
            sitio = b->size() - QSize(4, 4);
        }
        if (texto.trimmed().isEmpty())
            continue;
        const QSize pide = c->fontMetrics().size(Qt::TextShowMnemonic, texto);
        if (sitio.width() < pide.width() || sitio.height() < pide.height())
            cortados << QStringLiteral("%1 \"%2\" %3x%4 < %5x%6")
                            .arg(c->objectName(), texto)
                            .arg(sitio.width())
                            .arg(sitio.height())
                            .arg(pide.width())
                            .arg(pide.height());
    }
    return cortados;
}

} // namespace

// At 1024 x 768 every window a menu entry opens inside the main window lies whole in its
// working area, its accept and exit buttons in sight (scrolled to when its layout is larger);
// a modal window lies whole on the screen, its buttons inside it. No caption shows an "&".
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

    const QRect pantalla(w.geometry().topLeft(), QSize(1024, 768));
    int abiertas = 0;
    int modalesVistas = 0;
    for (const Principal::Opcion_Menu& o : Principal::Menu_Clasico()) {
        if (o.submenu || o.separador || !Principal::Comando_Disponible(o.nombre))
            continue;
        if (sinVentanaHija(o.nombre) && !conVentanaModal(o.nombre))
            continue;
        SCOPED_TRACE(o.nombre.toStdString());
        CierraModales modales([&](QWidget* modal) {
            ++modalesVistas;
            SCOPED_TRACE(modal->objectName().toStdString());
            EXPECT_TRUE(pantalla.contains(modal->frameGeometry()))
                << modal->frameGeometry().x() << "," << modal->frameGeometry().y() << " " << modal->width() << "x"
                << modal->height();
            for (QWidget* b : modal->findChildren<QWidget*>()) {
                if (esAceptarOSalir(b) && b->isVisibleTo(modal))
                    EXPECT_TRUE(modal->rect().contains(QRect(b->mapTo(modal, QPoint(0, 0)), b->size())))
                        << b->objectName().toStdString();
            }
            EXPECT_EQ(ampersandsLiterales(modal).join(u'|').toStdString(), "");
        });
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
            EXPECT_EQ(ampersandsLiterales(ventana).join(u'|').toStdString(), "");
            // The document editors' captions whole.
            if (ventana->objectName() == QLatin1String("frmUniversal"))
                EXPECT_EQ(titulosCortados(ventana).join(u'|').toStdString(), "");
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
    EXPECT_GT(modalesVistas, 5);
    w.hide();
    Universal::Estado().boPreguntaCierre = false;
    frmUniversal::Descarga();
    Universal::Abridor() = nullptr;
    Basico::Aperturas() = {};
    testing_support::flushDeletes();
}
