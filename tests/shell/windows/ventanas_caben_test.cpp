#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTextDocument>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

#include "common/child_process.h"
#include "common/fixtures.h"
#include "common/pty.h"
#include "common/window_driver.h"
#include "common/window_keyboard.h"
#include "documents/Universal.h"
#include "documents/Pasar.h"
#include "documents/windows/frmUniversal.h"
#include "masters/Arts_Graba.h"
#include "masters/Clientes_datos.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"
#include "foundation/modo_tactil.h"
#include "foundation/windows/formularios.h"
#include "platform/messages.h"
#include "principal_fixture.h"
#include "shell/Bienv.h"
#include "shell/Diseno.h"
#include "shell/Menus.h"
#include "shell/windows/ComandosPrincipal.h"
#include "shell/windows/MDIPrinc.h"
#include "shell/windows/EnlacesPrincipal.h"
#include "shell/windows/enlaces_ventas.h"
#include "shell/windows/programa.h"
#include "pos/windows/ticket_escritorio.h"
#include "arranque_fixture.h"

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

// Windows laid out to lie whole in the area of a 1024 x 768 screen, never scrolled in their frame.
bool enterasEnElArea(const QString& nombre)
{
    return nombre == QLatin1String("mnuContadores");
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


namespace {

// The variable that tells the child test which design the first start takes.
const char* const kDiseno = "VENDARO_PRUEBA_DISENO";

// Runs the child test `prueba` on an offscreen screen of 1024 x 768 pixels, once per design.
void enPantallaDe1024x768(const QString& prueba, const QStringList& disenos)
{
    QTemporaryDir carpeta;
    const QString pantalla = carpeta.filePath(QStringLiteral("pantalla.json"));
    testing_support::writeFile(pantalla, R"({"screens": [{"name": "P", "x": 0, "y": 0, "width": 1024, "height": 768,
        "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    for (const QString& diseno : disenos) {
        SCOPED_TRACE(diseno.toStdString());
        QProcess hijo;
        hijo.setProcessChannelMode(QProcess::MergedChannels);
        testing_support::startChildTest(hijo, QStringLiteral("VentanasCaben.") + prueba,
                                        {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + pantalla},
                                         {QString::fromLatin1(kDiseno), diseno}});
        ASSERT_TRUE(hijo.waitForFinished(900000));
        EXPECT_TRUE(testing_support::childPassed(hijo));
    }
}

// A new shop's first start through the program's own start, every proposal accepted (the
// design proposed, or the classic one when `clasico`), the shop's name typed. The main window.
MDIPrinc* arrancaTiendaNueva(const QString& carpeta, bool clasico)
{
    qputenv("VENDARO_DATOS", carpeta.toLocal8Bit());
    // The program's start shows its messages in its own boxes; the strict messages of the tests
    // come back when this script ends.
    platform::MessageScript mensajes;
    // Each window of the start as it comes, by its name; a message gets its default button.
    QStringList vistas;
    QPointer<QWidget> ultima;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == ultima || !w->isVisible() || w->findChild<QProgressBar*>(QStringLiteral("barAvance")))
            return;
        ultima = w;
        const QString nombre = w->objectName();
        vistas << nombre;
        auto pulsa = [w](const char* boton) { testing_support::click(testing_support::control(w, QString::fromLatin1(boton))); };
        if (nombre == QLatin1String("frmDiseno")) {
            if (clasico)
                testing_support::control<QRadioButton>(w, QStringLiteral("Option1(1)"))->setChecked(true);
            pulsa("cmdOk");
        } else if (nombre == QLatin1String("frmLicencia") || nombre == QLatin1String("frmAsistImpu")) {
            pulsa("cmdOk");
        } else if (nombre == QLatin1String("frmEmpresa")) {
            testing_support::control<QLineEdit>(w, QStringLiteral("txtNombre"))->setText(QStringLiteral("Ferretería Núñez"));
            pulsa("cmdAceptar");
        } else if (nombre == QLatin1String("frmMonedas")) {
            pulsa("Command1");
        } else if (auto* caja = qobject_cast<QMessageBox*>(w)) {
            vistas.last() = caja->text().left(20);
            ASSERT_TRUE(caja->defaultButton());
            caja->defaultButton()->click();
        } else if (nombre == QLatin1String("frmCursor")) {
            pulsa("Command2");
        } else if (nombre == QLatin1String("frmYesNoMem")) {
            pulsa("Command2");   // the side bar's question: Yes, as proposed
        } else {
            ADD_FAILURE() << "unexpected window at start: " << nombre.toStdString();
            static_cast<QDialog*>(w)->reject();
        }
    });
    reloj.start(5);
    QApplication& app = *qApp;
    EXPECT_EQ(Principal::Arranca_Programa(app), std::nullopt);
    shell_testing::esperaPrimeraActivacion();
    EXPECT_FALSE(Principal::Primera_Activacion);
    QStringList esperadas = {"frmDiseno", "frmLicencia", "A continuación se pr", "frmEmpresa",
                             "¿Desea iniciar autom", "frmCursor", "frmMonedas", "frmAsistImpu", "Recuerde: tan sólo s"};
    if (clasico)
        esperadas << QStringLiteral("frmYesNoMem");
    // The sales window the start opens asks which.
    esperadas << QStringLiteral("¿Desea trabajar en m");
    EXPECT_EQ(vistas.join(u'|').toStdString(), esperadas.join(u'|').toStdString());
    return Principal::Ventana_Principal();
}

// The main window's controls that overlap another visible one of the same parent, or are cut by
// the right edge of their parent; the captions of labels cut by their width.
QStringList tapados(QWidget* padre)
{
    QStringList hallados;
    QList<QWidget*> hijos;
    for (QObject* o : padre->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w->isVisibleTo(padre))
            hijos << w;
    // A tab shows only above the panels; its label runs down behind them.
    auto sitio = [padre](QWidget* w) {
        QRect r = w->geometry();
        if (w->objectName().startsWith(QLatin1String("lblMenu(")))
            if (QWidget* panel = padre->findChild<QWidget*>(QStringLiteral("pctMenu(1)")))
                r.setBottom(panel->y() - 1);
        return r;
    };
    for (qsizetype i = 0; i < hijos.size(); ++i) {
        QWidget* a = hijos[i];
        if (a->geometry().right() > padre->width())
            hallados << QStringLiteral("%1 sale por la derecha").arg(a->objectName());
        if (auto* l = qobject_cast<QLabel*>(a); l && l->pixmap().isNull() && !l->text().isEmpty()) {
            const QString texto = l->text().section(u'\n', 0, 0).trimmed();
            if (!l->wordWrap() && l->fontMetrics().horizontalAdvance(texto) > l->contentsRect().width())
                hallados << QStringLiteral("%1 \"%2\" cortado").arg(l->objectName(), texto);
        }
        for (qsizetype j = i + 1; j < hijos.size(); ++j) {
            QWidget* b = hijos[j];
            // A frame's caption and its background lie under its buttons by design.
            const auto fondo = [](QWidget* w) {
                return w->objectName().startsWith(QLatin1String("lblFondo")) || w->objectName().startsWith(QLatin1String("pctMenu"));
            };
            if (fondo(a) || fondo(b))
                continue;
            if (sitio(a).intersects(sitio(b)))
                hallados << QStringLiteral("%1 y %2 se tapan").arg(a->objectName(), b->objectName());
        }
    }
    return hallados;
}

} // namespace

// A new shop's first start at 1024 x 768, in the design it proposes and in the classic one:
// the main window and every window a menu entry opens lie on the screen, their buttons in sight.
TEST(VentanasCaben, EveryWindowFitsA1024x768ScreenInEitherDesign)
{
    enPantallaDe1024x768(QStringLiteral("DISABLED_EveryWindowFits"), {QStringLiteral("propuesto"), QStringLiteral("clasico")});
}

// The child of the test above: every window a menu entry opens inside the main window lies whole
// in its working area, its accept and exit buttons in sight (scrolled to when its layout is
// larger); a modal window lies whole on the screen, its buttons inside it. No caption shows an "&".
TEST(VentanasCaben, DISABLED_EveryWindowFits)
{
    const bool clasico = qEnvironmentVariable(kDiseno) == QLatin1String("clasico");
    QScreen* pantallaQt = QGuiApplication::primaryScreen();
    ASSERT_EQ(pantallaQt->geometry(), QRect(0, 0, 1024, 768));
    testing_support::TempDataFolder folder;
    Lanzamientos lanzados;
    MDIPrinc* principal = arrancaTiendaNueva(folder.path(), clasico);
    ASSERT_TRUE(principal);
    MDIPrinc& w = *principal;
    Lanzamientos lanzadosDespues;   // the start installs the desktop's opener
    const QRect pantalla = pantallaQt->availableGeometry();
    EXPECT_TRUE(pantalla.contains(w.frameGeometry())) << w.frameGeometry().width() << "x" << w.frameGeometry().height();

    // One of the large-button strip and the side bar.
    EXPECT_EQ(w.disenoModerno(), !clasico);
    EXPECT_EQ(w.control(QStringLiteral("contMenus"))->isVisible(), !clasico);
    EXPECT_EQ(w.control(QStringLiteral("Picture2"))->isVisible(), clasico);
    EXPECT_EQ(w.menuBar()->isVisible(), clasico);
    if (!clasico) {
        // Each tab of the strip: its controls whole, none over another.
        QWidget* tira = w.control(QStringLiteral("contMenus"));
        for (int i = 1; w.control(QStringLiteral("lblMenu(%1)").arg(i)); ++i) {
            if (w.control(QStringLiteral("lblMenu(%1)").arg(i))->isHidden())
                continue;
            SCOPED_TRACE(i);
            w.Muestra_Menu(i);
            EXPECT_EQ(tapados(tira).join(u'\n').toStdString(), "");
        }
        w.Muestra_Menu(1);
    }
    {
        // The side bar's X hides it; in the large-button design its entry says why none shows.
        platform::MessageScript script;
        script.answer(platform::MsgResult::Ok);
        if (clasico) {
            testing_support::click(w.control(QStringLiteral("Picture3")));
            EXPECT_EQ(script.texts().value(0).left(30), QStringLiteral("Podrá restaurar más tarde la b"));
        } else {
            EXPECT_TRUE(w.Ejecuta_Comando(QStringLiteral("mnuBarLateral")));
            EXPECT_TRUE(script.texts().value(0).startsWith(QStringLiteral("Con el nuevo diseño de menús la barra lateral")));
        }
        EXPECT_FALSE(w.control(QStringLiteral("Picture2"))->isVisible());
        // The other design chosen says when it takes effect; the same one says nothing.
        script.answer(platform::MsgResult::Ok);
        for (const bool otro : {true, false}) {
            testing_support::ModalAction eleccion([&](QWidget* d) {
                const bool moderno = otro ? clasico : !clasico;
                testing_support::control<QRadioButton>(d, moderno ? QStringLiteral("Option1(0)") : QStringLiteral("Option1(1)"))
                    ->setChecked(true);
                testing_support::click(testing_support::control(d, QStringLiteral("cmdOk")));
            });
            EXPECT_TRUE(w.Ejecuta_Comando(QStringLiteral("mnuDisMen")));
            EXPECT_TRUE(eleccion.ran());
        }
        EXPECT_EQ(script.texts().value(1), Diseno::Aviso_Cambio_Diseno(clasico, 15360));
        EXPECT_EQ(script.texts().size(), 2);
        EXPECT_EQ(Diseno::Lee_Diseno(), clasico ? 0 : 1);
    }

    QMdiArea* area = w.mdiArea();
    area->closeAllSubWindows();
    for (QMdiSubWindow* sub : area->subWindowList())
        delete sub;
    testing_support::flushDeletes();
    ASSERT_GT(area->viewport()->width(), 600);
    ASSERT_GT(area->viewport()->height(), 400);
    const QRect zona(QPoint(0, 0), area->viewport()->size());

    // What the entries ask or tell on an empty shop is not this test's matter: notices pass,
    // questions get the answer that commits to nothing.
    platform::MessageScript mensajes;
    mensajes.acceptNotices();
    const auto estricto = platform::MessageScript::setSurpriseHandler([](const QString&) {});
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
            // What the window cannot do without, with its frame, lies within the screen: a window
            // scrolled inside its frame is larger than the area, never than the screen.
            if (ventana != sub->widget()) {
                EXPECT_FALSE(enterasEnElArea(o.nombre)) << "scrolled in its frame";
                const QSize pide = (ventana->layout() ? ventana->minimumSizeHint() : ventana->size())
                                       .expandedTo(ventana->minimumSize())
                    + (sub->size() - sub->widget()->size());
                EXPECT_TRUE(pide.width() <= 1024 && pide.height() <= 768)
                    << ventana->objectName().toStdString() << " needs " << pide.width() << "x" << pide.height();
            }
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
    Universal::Estado().boPreguntaCierre = false;
    frmUniversal::Descarga();
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    delete principal;
    testing_support::flushDeletes();
}

// Qt's own entry for a key the window system delivers: the shortcuts of the window see it first.
bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                  const QString& text, bool autorep, ushort count);

namespace {

// A key as the keyboard gives it to `destino`: the modifier keys pressed around it, the
// window's shortcuts before the control.
void teclaEn(QWidget* destino, int codigo, Qt::KeyboardModifiers modificadores = Qt::NoModifier,
             const QString& texto = QString())
{
    ASSERT_NE(destino, nullptr);
    QPointer<QWidget> w(destino);
    const bool control = modificadores & Qt::ControlModifier;
    const bool alt = modificadores & Qt::AltModifier;
    auto envia = [&w](QEvent::Type tipo, int k, Qt::KeyboardModifiers m, const QString& t) {
        if (!w)
            return;
        if (tipo == QEvent::KeyPress && qt_sendShortcutOverrideEvent(w, 0, k, m, t, false, 1))
            return;
        QKeyEvent evento(tipo, k, m, t);
        QApplication::sendEvent(w, &evento);
    };
    if (control)
        envia(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, QString());
    if (alt)
        envia(QEvent::KeyPress, Qt::Key_Alt, modificadores & Qt::AltModifier, QString());
    envia(QEvent::KeyPress, codigo, modificadores, texto);
    envia(QEvent::KeyRelease, codigo, modificadores, texto);
    if (alt)
        envia(QEvent::KeyRelease, Qt::Key_Alt, modificadores & ~Qt::AltModifier, QString());
    if (control)
        envia(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier, QString());
    QCoreApplication::processEvents();
}

// A key to the control that has the focus.
void tecla(int codigo, Qt::KeyboardModifiers modificadores = Qt::NoModifier, const QString& texto = QString())
{
    teclaEn(QApplication::focusWidget(), codigo, modificadores, texto);
}

// Text typed key by key into the control that has the focus.
void escribe(const QString& texto)
{
    for (QChar c : texto)
        tecla(c.toUpper().unicode(), Qt::NoModifier, QString(c));
}

// A modal window gone, the window system gives the main window back its activation and the
// focus where it was.
void activa(QWidget& w)
{
    w.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
}

QString leeAno(const QString& consulta)
{
    auto db = platform::Database::open(QDir(platform::dataFolder()).filePath(QString::number(platform::Clock::today().year()) + QStringLiteral(".mdb")));
    return db ? db->scalar(consulta).toString() : QString();
}

} // namespace

// In the design the first start proposes, the menus' keys work with the menu bar hidden, and a
// quote goes to a delivery note and on to an invoice by keys alone.
TEST(VentanasCaben, KeysWorkInTheProposedDesign)
{
    enPantallaDe1024x768(QStringLiteral("DISABLED_Keys"), {QStringLiteral("propuesto")});
}

TEST(VentanasCaben, DISABLED_Keys)
{
    testing_support::TempDataFolder folder;
    Lanzamientos lanzados;
    MDIPrinc* principal = arrancaTiendaNueva(folder.path(), false);
    ASSERT_TRUE(principal);
    MDIPrinc& w = *principal;
    ASSERT_FALSE(w.menuBar()->isVisible());
    QMdiArea* area = w.mdiArea();
    area->closeAllSubWindows();
    testing_support::flushDeletes();
    w.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &w);
    platform::MessageScript mensajes;

    // An article as its card saves it.
    ASSERT_NO_FATAL_FAILURE(shell_testing::altaMartillo());

    // F9: a new invoice.
    teclaEn(&w, Qt::Key_F9);
    QCoreApplication::processEvents();
    ASSERT_TRUE(frmUniversal::Instancia());
    EXPECT_TRUE(frmUniversal::Instancia()->isVisible());
    EXPECT_EQ(Universal::Estado().Nombre_Form, QStringLiteral("Fact"));
    EXPECT_EQ(Universal::Estado().ID_Actual, -1);
    tecla(Qt::Key_Escape);
    testing_support::flushDeletes();
    EXPECT_TRUE(area->subWindowList().isEmpty());

    // F11: a new quote; its line by the article's code; F6 saves it, its print refused with N.
    teclaEn(&w, Qt::Key_F11);
    QCoreApplication::processEvents();
    ASSERT_TRUE(frmUniversal::Instancia());
    ASSERT_EQ(Universal::Estado().Nombre_Form, QStringLiteral("Pres"));
    frmUniversal* editor = frmUniversal::Instancia();
    testing_support::control(editor, QStringLiteral("cmbCodigo"))->setFocus();
    escribe(QStringLiteral("8412345678905"));
    for (int i = 0; i < 5 && editor->Lineas().empty(); ++i)
        tecla(Qt::Key_Return);
    ASSERT_EQ(editor->Lineas().size(), 1u);
    {
        testing_support::ModalAction imprimir([](QWidget* d) {
            EXPECT_EQ(d->objectName(), QStringLiteral("frmYesNoMem"));
            teclaEn(d->focusWidget() ? d->focusWidget() : d, Qt::Key_N, Qt::NoModifier, QStringLiteral("n"));
        });
        tecla(Qt::Key_F6);
        EXPECT_TRUE(imprimir.ran());
    }
    EXPECT_EQ(leeAno(QStringLiteral("SELECT COUNT(*) FROM GralPres")), QStringLiteral("1"));
    activa(w);

    // Alt+N to the number, 1 and Enter show the quote; Ctrl+P passes it, the arrow choosing the
    // delivery note.
    tecla(Qt::Key_N, Qt::AltModifier);
    escribe(QStringLiteral("1"));
    tecla(Qt::Key_Return);
    ASSERT_EQ(Universal::Estado().ID_Actual, 1);
    const auto pasaAAlbaran = [&] {
        mensajes.answer(platform::MsgResult::Ok);
        testing_support::ModalAction pasar([](QWidget* d) {
            EXPECT_EQ(d->objectName(), QStringLiteral("frmPasar"));
            auto* tipos = testing_support::control<QComboBox>(d, QStringLiteral("cmbPasar"));
            ASSERT_TRUE(tipos->isAncestorOf(d->focusWidget()) || d->focusWidget() == tipos);
            teclaEn(d->focusWidget(), Qt::Key_Up);
            EXPECT_EQ(tipos->currentText(), QStringLiteral("Albarán"));
            teclaEn(d->focusWidget(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        });
        tecla(Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(pasar.ran());
        QCoreApplication::processEvents();
        testing_support::flushDeletes();
    };
    // The quote names no customer, and a delivery note not collected is owed by one: refused,
    // naming why; nothing is made.
    const QString rehusado = QStringLiteral("Para dejar una parte «Pendiente» elija el cliente que la debe. No se ha guardado nada.");
    pasaAAlbaran();
    EXPECT_EQ(mensajes.texts(), QStringList {rehusado}) << mensajes.texts().join(u'|').toStdString();
    EXPECT_EQ(leeAno(QStringLiteral("SELECT COUNT(*) FROM GralAlb")), QStringLiteral("0"));
    EXPECT_EQ(Universal::Estado().Nombre_Form, QStringLiteral("Pres"));
    activa(w);
    // A customer saved by the card, typed in the quote's customer box (Alt+L), the quote saved
    // again with F6 and shown again: now it passes.
    {
        Clientes::Cliente cliente;
        cliente.pon(QStringLiteral("Codigo"), Clientes::Siguiente_Codigo());
        cliente.pon(QStringLiteral("Nombre"), QStringLiteral("Bar Centro"));
        ASSERT_FALSE(Clientes::Graba_Cliente(cliente, QString()));
    }
    tecla(Qt::Key_L, Qt::AltModifier);
    ASSERT_TRUE(testing_support::control(editor, QStringLiteral("cmbClientes"))->isAncestorOf(QApplication::focusWidget()));
    tecla(Qt::Key_A, Qt::ControlModifier);
    escribe(QStringLiteral("Bar Centro"));
    tecla(Qt::Key_Return);
    tecla(Qt::Key_F6);
    activa(w);
    EXPECT_EQ(leeAno(QStringLiteral("SELECT Cliente FROM GralPres WHERE Numero = 1")), QStringLiteral("Bar Centro"));
    tecla(Qt::Key_N, Qt::AltModifier);
    escribe(QStringLiteral("1"));
    tecla(Qt::Key_Return);
    ASSERT_EQ(Universal::Estado().ID_Actual, 1);
    pasaAAlbaran();
    EXPECT_EQ(Universal::Estado().Nombre_Form, QStringLiteral("Alb"));
    EXPECT_EQ(Universal::Estado().ID_Actual, 1);
    activa(w);

    // Ctrl+P again: Enter takes the invoice proposed.
    mensajes.answer(platform::MsgResult::Ok);
    {
        testing_support::ModalAction pasar([](QWidget* d) {
            EXPECT_EQ(testing_support::control<QComboBox>(d, QStringLiteral("cmbPasar"))->currentText(), QStringLiteral("Factura"));
            teclaEn(d->focusWidget(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        });
        tecla(Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(pasar.ran());
    }
    QCoreApplication::processEvents();
    testing_support::flushDeletes();
    EXPECT_EQ(Universal::Estado().Nombre_Form, QStringLiteral("Fact"));
    const QString ano = QString::number(platform::Clock::today().year());
    EXPECT_EQ(leeAno(QStringLiteral("SELECT Envio FROM GralPres WHERE Numero = 1")), QStringLiteral("Alb-1-/%1/").arg(ano));
    EXPECT_EQ(leeAno(QStringLiteral("SELECT Envio FROM GralAlb WHERE Numero = 1")), QStringLiteral("Fact-1-/%1/").arg(ano));
    EXPECT_EQ(leeAno(QStringLiteral("SELECT COUNT(*) FROM GralFact")), QStringLiteral("1"));
    EXPECT_EQ(mensajes.texts(), QStringList({rehusado, Universal::kMsgPasoHecho, Universal::kMsgPasoHecho}))
        << mensajes.texts().join(u'|').toStdString();

    // The invoice just made is on screen as its file holds it: Escape closes it, asking nothing.
    activa(w);
    tecla(Qt::Key_Escape);
    testing_support::flushDeletes();
    EXPECT_EQ(frmUniversal::Instancia(), nullptr);
    EXPECT_EQ(mensajes.texts().size(), 3);

    Universal::Estado().boPreguntaCierre = false;
    frmUniversal::Descarga();
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    delete principal;
    testing_support::flushDeletes();
}

namespace {

// The shared data folder of a first start and the later start that follows it.
const char* const kCarpetaArranques = "VENDARO_PRUEBA_CARPETA";

// Runs the child tests `pruebas` one after the other on a 1024 x 768 screen, in the design given,
// all on one data folder.
void arranquesEnPantallaDe1024x768(const QStringList& pruebas, const QString& diseno)
{
    QTemporaryDir carpeta;
    const QString pantalla = carpeta.filePath(QStringLiteral("pantalla.json"));
    testing_support::writeFile(pantalla, R"({"screens": [{"name": "P", "x": 0, "y": 0, "width": 1024, "height": 768,
        "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    const QString datos = carpeta.filePath(QStringLiteral("datos"));
    ASSERT_TRUE(QDir().mkpath(datos));
    for (const QString& prueba : pruebas) {
        SCOPED_TRACE((diseno + u' ' + prueba).toStdString());
        QProcess hijo;
        hijo.setProcessChannelMode(QProcess::MergedChannels);
        testing_support::startChildTest(hijo, QStringLiteral("VentanasCaben.") + prueba,
                                        {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + pantalla},
                                         {QString::fromLatin1(kDiseno), diseno},
                                         {QString::fromLatin1(kCarpetaArranques), datos}});
        ASSERT_TRUE(hijo.waitForFinished(900000));
        EXPECT_TRUE(testing_support::childPassed(hijo));
    }
}

// The open windows of the main window's area, by the name of the window each frame holds.
QStringList ventanasAbiertas(QMdiArea* area)
{
    QStringList nombres;
    for (QMdiSubWindow* sub : area->subWindowList()) {
        QWidget* ventana = sub->widget();
        if (auto* marco = qobject_cast<QScrollArea*>(ventana); marco && marco->objectName() == "marcoDesplazable")
            ventana = marco->widget();
        if (sub->isVisible() && ventana)
            nombres << ventana->objectName();
    }
    return nombres;
}

// The ticket window the start opened: its frame fills the area (maximised), the window lies
// whole inside it and every visible control of its own lies whole inside the window.
void ventanaTicketLlenaElArea(QMdiArea* area)
{
    frmUniversal* editor = frmUniversal::Instancia();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(Universal::Estado().Nombre_Form, QStringLiteral("Ticket"));
    QMdiSubWindow* sub = Basico::Subventana(editor);
    ASSERT_TRUE(sub);
    const QRect zona(QPoint(0, 0), area->viewport()->size());
    EXPECT_TRUE(sub->isMaximized() || sub->geometry() == zona)
        << sub->x() << "," << sub->y() << " " << sub->width() << "x" << sub->height() << " in " << zona.width() << "x"
        << zona.height();
    const QRect editorEnZona(editor->mapTo(area->viewport(), QPoint(0, 0)), editor->size());
    EXPECT_TRUE(zona.contains(editorEnZona)) << editorEnZona.x() << "," << editorEnZona.y() << " " << editorEnZona.width()
                                             << "x" << editorEnZona.height();
    for (QPushButton* b : editor->findChildren<QPushButton*>()) {
        if (!b->isVisibleTo(editor))
            continue;
        const QRect r(b->mapTo(editor, QPoint(0, 0)), b->size());
        EXPECT_TRUE(editor->rect().contains(r)) << b->objectName().toStdString() << " at " << r.x() << "," << r.y() << " "
                                                << r.width() << "x" << r.height() << " in " << editor->width() << "x"
                                                << editor->height();
    }
}

} // namespace

// A new shop's first start opens the ticket window maximised and no appointment book; the book,
// opened from its button and closed, stays closed at the later starts, where the ticket window is
// maximised again with its buttons whole: six more starts, ended by closing the ticket window
// first or by leaving the program at once. In both designs, at 1024 x 768.
TEST(VentanasCaben, TheBookOpensOnlyWhenAskedAndTheTicketWindowIsMaximisedAtEveryStart)
{
    QStringList arranques {QStringLiteral("DISABLED_PrimerArranqueConAgenda")};
    for (int i = 0; i < 3; ++i)
        arranques << QStringLiteral("DISABLED_ArranqueSiguiente") << QStringLiteral("DISABLED_ArranqueSiguienteYSalida");
    for (const QString diseno : {QStringLiteral("propuesto"), QStringLiteral("clasico")})
        arranquesEnPantallaDe1024x768(arranques, diseno);
}

TEST(VentanasCaben, DISABLED_PrimerArranqueConAgenda)
{
    const bool clasico = qEnvironmentVariable(kDiseno) == QLatin1String("clasico");
    const QString datos = qEnvironmentVariable(kCarpetaArranques);
    ASSERT_FALSE(datos.isEmpty());
    qputenv("VENDARO_DATOS", datos.toLocal8Bit());
    const QString previa = platform::dataFolder();
    platform::setDataFolder(datos);
    Lanzamientos lanzados;
    MDIPrinc* principal = arrancaTiendaNueva(datos, clasico);
    ASSERT_TRUE(principal);
    MDIPrinc& w = *principal;
    QMdiArea* area = w.mdiArea();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ventanasAbiertas(area).contains(QStringLiteral("frmAgenda")));
    ventanaTicketLlenaElArea(area);

    // The book from its button: it lies whole in the area, its box unticked; Salir closes it.
    EXPECT_TRUE(w.Ejecuta_Comando(QStringLiteral("pctMenuP(29)")));
    QCoreApplication::processEvents();
    QWidget* agenda = nullptr;
    for (QMdiSubWindow* sub : area->subWindowList())
        if (sub->findChild<QWidget*>(QStringLiteral("frmAgenda")))
            agenda = sub;
    ASSERT_TRUE(agenda);
    const QRect zona(QPoint(0, 0), area->viewport()->size());
    EXPECT_TRUE(zona.contains(agenda->geometry())) << agenda->x() << "," << agenda->y() << " " << agenda->width() << "x"
                                                   << agenda->height() << " in " << zona.width() << "x" << zona.height();
    EXPECT_LE(agenda->frameGeometry().width(), 1024);
    QWidget* libro = agenda->findChild<QWidget*>(QStringLiteral("frmAgenda"));
    EXPECT_FALSE(testing_support::control<QCheckBox>(libro, QStringLiteral("chMostrar"))->isChecked());
    for (const char* boton : {"Command7", "Command2", "Command1", "Command8"}) {
        QWidget* b = testing_support::control(libro, QString::fromLatin1(boton));
        const QRect r(b->mapTo(area->viewport(), QPoint(0, 0)), b->size());
        EXPECT_TRUE(zona.contains(r)) << boton << " at " << r.x() << "," << r.y();
    }
    testing_support::click(testing_support::control(libro, QStringLiteral("Command7")));
    testing_support::flushDeletes();
    EXPECT_FALSE(ventanasAbiertas(area).contains(QStringLiteral("frmAgenda")));

    // The program ends as the user ends it: its question answered Yes.
    platform::MessageScript salida;
    salida.answer(platform::MsgResult::Yes);
    w.close();
    testing_support::flushDeletes();
    EXPECT_EQ(salida.texts().size(), 1);
    platform::setDataFolder(previa);
}

namespace {

// A later start on the shared folder: no message, no book, the ticket window filling the area.
// With `salida` the program is left as the user leaves it (its question answered Yes); else the
// ticket window is closed first.
void arranqueSiguiente(bool salida)
{
    const QString datos = qEnvironmentVariable(kCarpetaArranques);
    ASSERT_FALSE(datos.isEmpty());
    qputenv("VENDARO_DATOS", datos.toLocal8Bit());
    const QString previa = platform::dataFolder();
    platform::setDataFolder(datos);
    Lanzamientos lanzados;
    {
        platform::MessageScript mensajes;
        EXPECT_EQ(Principal::Arranca_Programa(*qApp), std::nullopt);
        shell_testing::esperaPrimeraActivacion();
        QCoreApplication::processEvents();
        EXPECT_TRUE(mensajes.texts().isEmpty()) << mensajes.texts().join(u'\n').toStdString();
    }
    MDIPrinc* principal = Principal::Ventana_Principal();
    ASSERT_TRUE(principal);
    EXPECT_FALSE(ventanasAbiertas(principal->mdiArea()).contains(QStringLiteral("frmAgenda")));
    EXPECT_TRUE(ventanasAbiertas(principal->mdiArea()).contains(QStringLiteral("frmUniversal")));
    ventanaTicketLlenaElArea(principal->mdiArea());
    if (salida) {
        platform::MessageScript pregunta;
        pregunta.answer(platform::MsgResult::Yes);
        principal->close();
        testing_support::flushDeletes();
        EXPECT_EQ(pregunta.texts().size(), 1);
    } else {
        Universal::Estado().boPreguntaCierre = false;
        frmUniversal::Descarga();
        principal->setAttribute(Qt::WA_DeleteOnClose, false);
        delete principal;
        testing_support::flushDeletes();
    }
    platform::setDataFolder(previa);
}

} // namespace

TEST(VentanasCaben, DISABLED_ArranqueSiguiente)
{
    arranqueSiguiente(false);
}

TEST(VentanasCaben, DISABLED_ArranqueSiguienteYSalida)
{
    arranqueSiguiente(true);
}

namespace {

// A key as the keyboard gives it: the press to the control with the focus (the open list's
// when one is open), the release to the one that has it when the key comes up (another
// window's, when the press closed one).
void pulsaYSuelta(int codigo)
{
    QWidget* foco = QApplication::focusWidget();
    if (QWidget* popup = QApplication::activePopupWidget())
        foco = popup->focusWidget() ? popup->focusWidget() : popup;
    ASSERT_NE(foco, nullptr);
    if (!qt_sendShortcutOverrideEvent(foco, 0, codigo, Qt::NoModifier, QString(), false, 1)) {
        QKeyEvent pulsa(QEvent::KeyPress, codigo, Qt::NoModifier);
        QApplication::sendEvent(foco, &pulsa);
    }
    QCoreApplication::processEvents();
    QWidget* ahora = QApplication::focusWidget();
    if (QWidget* popup = QApplication::activePopupWidget())
        ahora = popup->focusWidget() ? popup->focusWidget() : popup;
    if (ahora) {
        QKeyEvent suelta(QEvent::KeyRelease, codigo, Qt::NoModifier);
        QApplication::sendEvent(ahora, &suelta);
    }
    QCoreApplication::processEvents();
}

} // namespace

// Esc closes only what is open innermost: the payment window with its change, then the party
// list opened over the editor; the ticket window behind them stays, its line kept. In both designs.
TEST(VentanasCaben, EscapeClosesOnlyTheInnermostThing)
{
    enPantallaDe1024x768(QStringLiteral("DISABLED_Escape"), {QStringLiteral("propuesto"), QStringLiteral("clasico")});
}

TEST(VentanasCaben, DISABLED_Escape)
{
    testing_support::TempDataFolder folder;
    Lanzamientos lanzados;
    MDIPrinc* principal = arrancaTiendaNueva(folder.path(), qEnvironmentVariable(kDiseno) == QLatin1String("clasico"));
    ASSERT_TRUE(principal);
    MDIPrinc& w = *principal;
    frmUniversal* editor = frmUniversal::Instancia();
    ASSERT_TRUE(editor);
    ASSERT_EQ(Universal::Estado().Nombre_Form, QStringLiteral("Ticket"));
    activa(w);
    platform::MessageScript mensajes;
    ASSERT_NO_FATAL_FAILURE(shell_testing::altaMartillo());
    // Two customers for the party list.
    for (const char* nombre : {"Ana Pérez", "Luis Gómez"}) {
        auto db = platform::Database::open(QDir(folder.path()).filePath(QStringLiteral("Ventas.mdb")));
        ASSERT_TRUE(db && db->execute(QStringLiteral("INSERT INTO Clientes (Codigo, Nombre) VALUES (?, ?)"),
                                      {QString::fromUtf8(nombre).left(3), QString::fromUtf8(nombre)}));
    }

    // A line by the article's code.
    testing_support::control(editor, QStringLiteral("cmbCodigo"))->setFocus();
    escribe(QStringLiteral("8412345678905"));
    for (int i = 0; i < 5 && editor->Lineas().empty(); ++i)
        tecla(Qt::Key_Return);
    ASSERT_EQ(editor->Lineas().size(), 1u);

    // F6: the payment window; 100 handed over shows the change; Esc closes it alone.
    {
        QString cambio;
        testing_support::ModalAction pago([&](QWidget* d) {
            EXPECT_EQ(d->objectName(), QStringLiteral("frmTicket"));
            escribe(QStringLiteral("100"));
            cambio = testing_support::control<QLabel>(d, QStringLiteral("lblCambio"))->text();
            pulsaYSuelta(Qt::Key_Escape);
        });
        tecla(Qt::Key_F6);
        EXPECT_TRUE(pago.ran());
        EXPECT_FALSE(cambio.isEmpty());
    }
    QCoreApplication::processEvents();
    testing_support::flushDeletes();
    ASSERT_EQ(frmUniversal::Instancia(), editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->Lineas().size(), 1u);
    EXPECT_EQ(leeAno(QStringLiteral("SELECT COUNT(*) FROM GralTicket")), QStringLiteral("0"));
    EXPECT_TRUE(mensajes.texts().isEmpty()) << mensajes.texts().join(u'\n').toStdString();

    // The party list opened with F4 and closed with Esc: the editor stays.
    activa(w);
    auto* clientes = testing_support::control<QComboBox>(editor, QStringLiteral("cmbClientes"));
    clientes->setFocus();
    QCoreApplication::processEvents();
    pulsaYSuelta(Qt::Key_F4);
    ASSERT_TRUE(clientes->view()->isVisible());
    EXPECT_EQ(clientes->count(), 2 + (clientes->findText(QString()) >= 0 ? 1 : 0));
    pulsaYSuelta(Qt::Key_Escape);
    EXPECT_FALSE(clientes->view()->isVisible());
    testing_support::flushDeletes();
    ASSERT_EQ(frmUniversal::Instancia(), editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->Lineas().size(), 1u);
    EXPECT_TRUE(mensajes.texts().isEmpty()) << mensajes.texts().join(u'\n').toStdString();

    // Esc on the editor itself asks before closing it with its line.
    mensajes.answer(platform::MsgResult::Yes);
    testing_support::control(editor, QStringLiteral("cmbCodigo"))->setFocus();
    pulsaYSuelta(Qt::Key_Escape);
    testing_support::flushDeletes();
    EXPECT_EQ(frmUniversal::Instancia(), nullptr);
    EXPECT_EQ(mensajes.texts(), QStringList {QStringLiteral("¿Está seguro de cerrar esta ventana?")});

    w.setAttribute(Qt::WA_DeleteOnClose, false);
    delete principal;
    testing_support::flushDeletes();
}

namespace {

using testing_support::keyboardKey;

void escribeReal(const QString& texto)
{
    for (QChar c : texto)
        keyboardKey(c.toUpper().unicode(), QString(c));
}

} // namespace

// Fifty times after a desk sale, Esc on the change shown closes the payment window alone: the
// ticket window stays with its line, and nothing is stored but the sales. Each sale's change
// stays shown until a key of the cashier's closes it, and only it.
TEST(VentanasCaben, EscapeOnTheChangeClosesOnlyIt)
{
    enPantallaDe1024x768(QStringLiteral("DISABLED_EscapeCincuenta"), {QStringLiteral("propuesto")});
}

TEST(VentanasCaben, DISABLED_EscapeCincuenta)
{
    testing_support::TempDataFolder folder;
    // The sales' tickets go to the new shop's port, a file here.
    testing_support::EnvOverride lpt1("VENDARO_PORT_LPT1", folder.file(QStringLiteral("lpt1.prn")));
    Universal::Fija_Espera_Corte(0);
    Lanzamientos lanzados;
    MDIPrinc* principal = arrancaTiendaNueva(folder.path(), false);
    ASSERT_TRUE(principal);
    MDIPrinc& w = *principal;
    frmUniversal* editor = frmUniversal::Instancia();
    ASSERT_TRUE(editor);
    activa(w);
    platform::MessageScript mensajes;
    ASSERT_NO_FATAL_FAILURE(shell_testing::altaMartillo());
    const auto linea = [&] {
        testing_support::control(editor, QStringLiteral("cmbCodigo"))->setFocus();
        escribeReal(QStringLiteral("8412345678905"));
        for (int i = 0; i < 5 && editor->Lineas().empty(); ++i)
            keyboardKey(Qt::Key_Return);
        ASSERT_EQ(editor->Lineas().size(), 1u);
    };
    for (int vez = 1; vez <= 50; ++vez) {
        SCOPED_TRACE(vez);
        ASSERT_NO_FATAL_FAILURE(linea());
        // F6, 100 handed over: the change shows; Esc closes the payment window alone.
        QString cambio;
        bool conFoco = false;
        {
            testing_support::ModalAction pago([&](QWidget* d) {
                // The window manager gives the payment window the keyboard.
                d->activateWindow();
                QCoreApplication::processEvents();
                conFoco = QGuiApplication::focusWindow() == d->windowHandle();
                escribeReal(QStringLiteral("100"));
                cambio = testing_support::control<QLabel>(d, QStringLiteral("lblCambio"))->text();
                keyboardKey(Qt::Key_Escape);
            });
            keyboardKey(Qt::Key_F6);
            ASSERT_TRUE(pago.ran());
        }
        testing_support::flushDeletes();
        ASSERT_NO_FATAL_FAILURE(activa(w));
        EXPECT_TRUE(conFoco);
        EXPECT_EQ(cambio, QStringLiteral("87.90"));
        ASSERT_EQ(frmUniversal::Instancia(), editor);
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->Lineas().size(), 1u);
        EXPECT_EQ(leeAno(QStringLiteral("SELECT COUNT(*) FROM GralTicket")), QString::number(vez - 1));
        // The sale: F6, 20 handed over, Enter: the sale is saved and its change stays shown
        // until a key of the cashier's (Escape, Space or a letter in turn) closes it alone; the
        // editor starts a new ticket.
        {
            bool seguia = false;
            QString cambioFinal, guardados;
            testing_support::ModalAction venta([&](QWidget* d) {
                d->activateWindow();
                QCoreApplication::processEvents();
                escribeReal(QStringLiteral("20"));
                keyboardKey(Qt::Key_Return);
                QCoreApplication::processEvents();
                seguia = d->isVisible();
                cambioFinal = testing_support::control<QLabel>(d, QStringLiteral("lblCambio"))->text();
                guardados = leeAno(QStringLiteral("SELECT COUNT(*) FROM GralTicket"));
                const int teclas[] = {Qt::Key_Escape, Qt::Key_Space, Qt::Key_A};
                const int k = teclas[vez % 3];
                keyboardKey(k, k == Qt::Key_Space ? QStringLiteral(" ") : k == Qt::Key_A ? QStringLiteral("a") : QString());
            });
            keyboardKey(Qt::Key_F6);
            ASSERT_TRUE(venta.ran());
            EXPECT_TRUE(seguia) << "the change closed by itself";
            EXPECT_EQ(cambioFinal, QStringLiteral("7.90"));
            EXPECT_EQ(guardados, QString::number(vez));
        }
        testing_support::flushDeletes();
        ASSERT_NO_FATAL_FAILURE(activa(w));
        ASSERT_EQ(frmUniversal::Instancia(), editor);
        EXPECT_TRUE(editor->Lineas().empty());
        EXPECT_EQ(leeAno(QStringLiteral("SELECT COUNT(*) FROM GralTicket")), QString::number(vez));
    }
    EXPECT_TRUE(mensajes.texts().isEmpty()) << mensajes.texts().join(u'\n').toStdString();
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    delete principal;
    testing_support::flushDeletes();
}

namespace {

// The visible windows of their own besides the main one (modal or not), by name.
QStringList ventanasSueltas(const QWidget* principal)
{
    QStringList nombres;
    for (QWidget* v : QApplication::topLevelWidgets())
        if (v != principal && v->isVisible() && v->windowType() != Qt::Popup && v->windowType() != Qt::ToolTip)
            nombres << v->objectName();
    nombres.sort();
    return nombres;
}

// Escape as the keyboard gives it to every modal window that shows while it lives, each once it
// has the keyboard; `cerradas` and `abiertas` name those it closed and those it left open
// (closed then, so that the test goes on).
class EscapaModales {
public:
    EscapaModales()
    {
        QObject::connect(&m_reloj, &QTimer::timeout, [this] {
            QPointer<QWidget> modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || m_dentro)
                return;
            m_dentro = true;
            modal->activateWindow();
            QCoreApplication::processEvents();
            const QString nombre = modal->objectName();
            // The keyboard's window: the modal one, when the window system gave it no focus yet.
            for (const QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QWindow* ventana = QGuiApplication::focusWindow();
                if (!ventana && modal)
                    ventana = modal->window()->windowHandle();
                if (ventana)
                    testing_support::windowKeyEvent(ventana, tipo, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::processEvents();
            }
            if (modal && modal->isVisible()) {
                abiertas << nombre;
                if (auto* d = qobject_cast<QDialog*>(modal.data()))
                    d->reject();
                else
                    modal->close();
            } else {
                cerradas << nombre;
            }
            m_dentro = false;
        });
        m_reloj.start(20);
    }
    QStringList cerradas, abiertas;

private:
    QTimer m_reloj;
    bool m_dentro = false;
};

} // namespace

// Every window the menus open closes with Escape, and nothing else does: a window of the main
// window's area opened over another closes alone, a modal window closes alone, and neither asks
// anything on the way. At 1024 x 768, in the design the first start proposes.
TEST(VentanasCaben, EscapeClosesEveryWindowTheMenusOpen)
{
    enPantallaDe1024x768(QStringLiteral("DISABLED_EscapeMenus"), {QStringLiteral("propuesto")});
}

TEST(VentanasCaben, DISABLED_EscapeMenus)
{
    testing_support::TempDataFolder folder;
    Lanzamientos lanzados;
    MDIPrinc* principal = arrancaTiendaNueva(folder.path(), false);
    ASSERT_TRUE(principal);
    MDIPrinc& w = *principal;
    Lanzamientos lanzadosDespues;   // the start installs the desktop's opener
    QMdiArea* area = w.mdiArea();
    const auto cierraTodo = [&] {
        Universal::Estado().boPreguntaCierre = false;
        area->closeAllSubWindows();
        for (QMdiSubWindow* sub : area->subWindowList())
            delete sub;
        testing_support::flushDeletes();
    };
    cierraTodo();

    // What the entries ask or tell on an empty shop is not this test's matter: notices pass,
    // questions get the answer that commits to nothing. Escape asks nothing.
    platform::MessageScript mensajes;
    mensajes.acceptNotices();
    const auto estricto = platform::MessageScript::setSurpriseHandler([](const QString&) {});
    // The window left under each one: the notes.
    const QString debajo = QStringLiteral("mnuNotas");
    int enArea = 0, modales = 0;
    for (const Principal::Opcion_Menu& o : Principal::Menu_Clasico()) {
        if (o.submenu || o.separador || !Principal::Comando_Disponible(o.nombre))
            continue;
        if (sinVentanaHija(o.nombre) && !conVentanaModal(o.nombre))
            continue;
        SCOPED_TRACE(o.nombre.toStdString());
        cierraTodo();
        if (o.nombre != debajo)
            ASSERT_TRUE(w.Ejecuta_Comando(debajo));
        QCoreApplication::processEvents();
        const QStringList base = ventanasAbiertas(area);
        const QStringList sueltasAntes = ventanasSueltas(&w);
        w.activateWindow();
        QCoreApplication::processEvents();

        EscapaModales escape;
        w.Ejecuta_Comando(o.nombre);
        QCoreApplication::processEvents();
        testing_support::flushDeletes();
        modales += int(escape.cerradas.size());
        EXPECT_EQ(escape.abiertas.join(u'|').toStdString(), "") << "modal windows Escape left open";
        const qsizetype avisos = mensajes.texts().size();

        // A window of its own the entry left open (not modal): Escape closes it alone.
        QStringList sueltas = ventanasSueltas(&w);
        for (const QString& s : sueltasAntes)
            sueltas.removeOne(s);
        for (const QString& nombre : sueltas) {
            SCOPED_TRACE(nombre.toStdString());
            QWidget* ventana = nullptr;
            for (QWidget* v : QApplication::topLevelWidgets())
                if (v->objectName() == nombre && v->isVisible())
                    ventana = v;
            ASSERT_TRUE(ventana);
            ventana->activateWindow();
            QCoreApplication::processEvents();
            keyboardKey(Qt::Key_Escape);
            testing_support::flushDeletes();
            EXPECT_FALSE(ventanasSueltas(&w).contains(nombre)) << "still open";
        }

        // A window of the area opened over the notes: the active one; Escape closes it alone.
        const QStringList abiertas = ventanasAbiertas(area);
        if (abiertas.size() > base.size()) {
            ++enArea;
            QMdiSubWindow* activa = area->activeSubWindow();
            ASSERT_TRUE(activa);
            EXPECT_EQ(activa, area->subWindowList(QMdiArea::CreationOrder).last());
            w.activateWindow();
            QCoreApplication::processEvents();
            ASSERT_EQ(QGuiApplication::focusWindow(), w.windowHandle());
            // Its title whole in its title bar.
            EXPECT_GE(activa->width(), Basico::Ancho_Titulo_Entero(activa)) << activa->windowTitle().toStdString();
            keyboardKey(Qt::Key_Escape);
            testing_support::flushDeletes();
            EXPECT_EQ(ventanasAbiertas(area).join(u'|').toStdString(), base.join(u'|').toStdString())
                << "open before: " << abiertas.join(u'|').toStdString();
            // No frame left empty on the screen.
            for (QMdiSubWindow* sub : area->subWindowList()) {
                if (!sub->isVisible())
                    continue;
                QWidget* dentro = sub->widget();
                if (auto* marco = qobject_cast<QScrollArea*>(dentro); marco && marco->objectName() == "marcoDesplazable")
                    dentro = marco->widget();
                EXPECT_TRUE(dentro && !dentro->isHidden()) << "empty frame " << sub->windowTitle().toStdString();
            }
        }
        EXPECT_EQ(mensajes.texts().mid(avisos).join(u'|').toStdString(), "") << "asked on Escape";
        // The window under it is still there.
        if (o.nombre != debajo)
            EXPECT_EQ(ventanasAbiertas(area).count(QStringLiteral("frmLibreta")), 1);
    }
    cierraTodo();
    platform::MessageScript::setSurpriseHandler(estricto);
    EXPECT_GT(enArea, 40);
    EXPECT_GT(modales, 5);
    frmUniversal::Descarga();
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    delete principal;
    testing_support::flushDeletes();
}
