#include "shell/windows/MDIPrinc.h"

#include "shell/windows/copia_fondo.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "dialogs/Monedas.h"
#include "dialogs/windows/frmInput.h"
#include "dialogs/windows/frmMonedas.h"
#include "dialogs/windows/frmYesNoMem.h"
#include "foundation/ajustes_venta.h"
#include "foundation/descuento_tecleado.h"
#include "foundation/numero_tecleado.h"
#include "masters/windows/frmAsistImpu.h"
#include "masters/windows/frmEmpresa.h"
#include "platform/windows/colors.h"
#include "platform/geometry.h"
#include "platform/messages.h"
#include "platform/windows/twips.h"
#include "shell/Acceso.h"
#include "shell/Activacion.h"
#include "shell/Impresion.h"
#include "shell/Inicio.h"
#include "shell/Menus.h"
#include "shell/Pantalla.h"
#include "shell/Salida.h"
#include "shell/windows/ComandosPrincipal.h"
#include "shell/windows/FijaImpresora.h"
#include "shell/windows/escritorio.h"
#include "shell/windows/frmCon.h"
#include "shell/windows/frmLicencia.h"
#include "shell/windows/frmLogo.h"
#include "shell/windows/frmPidePassword.h"

namespace {

constexpr int kBoton = 360;             // tool-bar button, twips
constexpr int kAltoBarra = 420;
constexpr int kLeftDestino = 10200;     // print-target panel
constexpr int kAnchoLateral = 2655;
constexpr int kAltoLateral = 615;

struct Cabecera {
    const char* caption;
    int top;
    QRgb color;
};
const Cabecera kCabeceras[] = {
    {"-------- Ventas --------", 280, 0xC0C0FF},
    {"------- Compras -------", 3600, 0xFF8000},
    {"---- Caja y Bancos ----", 5760, 0xC0FFC0},
    {"---- F. Generales ----", 7920, 0xFFFFC0},
};
// By button index; the repair orders (13) close the sales group.
const int kTopsLaterales[] = {600, 1200, 1800, 2400, 3915, 4515, 5115, 6075, 6675, 7275, 8235, 8835, 9435, 3000};

} // namespace

MDIPrinc::MDIPrinc(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MDIPrinc"));
    setWindowTitle(QStringLiteral("Vendaro"));
    setWindowIcon(Principal::Icono_Vendaro());
    Principal::Restablece_Opciones();

    auto* contenido = new QWidget(this);
    contenido->setObjectName(QStringLiteral("contPrincipal"));
    auto* columna = new QVBoxLayout(contenido);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    auto* fila = new QHBoxLayout;
    fila->setSpacing(0);
    m_area = new QMdiArea(contenido);
    m_area->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(contenido);

    creaMenus();
    creaTira(contenido);
    creaBarra(contenido);
    creaBarraLateral();
    columna->addWidget(m_contMenus);
    columna->addWidget(m_controles.value(QStringLiteral("Picture1")));
    columna->addLayout(fila, 1);
    fila->addWidget(m_controles.value(QStringLiteral("Picture2")));
    fila->addWidget(m_area, 1);

    Principal::Ganchos().Construye_Menu_Botones = [this] {
        // The classic design never shows the strip: its pictures and labels are not made.
        if (m_disenoElegido && !m_disenoModerno)
            return;
        Construye_Menu_Botones();
        Muestra_Menu(1);
    };
    Principal::Al_Cambiar_Destino([this] { refrescaDestinos(); });
    refrescaDestinos();
    resize(1024, 768);
}

MDIPrinc::~MDIPrinc()
{
    Principal::Detiene_Copia_En_Fondo();
    Principal::Al_Cambiar_Destino(nullptr);
    Principal::Ganchos().Construye_Menu_Botones = nullptr;
}

int MDIPrinc::anchoPantalla()
{
    if (Principal::Entorno().anchoPantalla)
        return Principal::Entorno().anchoPantalla();
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    return pantalla ? pantalla->geometry().width() : 0;
}

bool MDIPrinc::MDIForm_Load()
{
    const int ancho = anchoPantalla();

    Principal::Pasos_Ventana pasos;
    pasos.Disposicion_Menus = [this](bool botonesGrandes) { Disposicion_Menus(botonesGrandes); };
    pasos.Pide_Password = [] { return frmPidePassword::Entrar(); };
    pasos.Carga_Impresoras = [this] { Carga_Impresoras(); };
    pasos.Muestra_Opciones = [this] { Muestra_Opciones(); };
    switch (Principal::Carga_Principal(ancho, pasos)) {
    case Principal::Resultado_Carga::Cargada:
        return true;
    case Principal::Resultado_Carga::Actualizacion_Pendiente:
        Acceso::Termina_Programa();
        return false;
    case Principal::Resultado_Carga::Password_Rechazado:
        // The close question is asked, but the program ends whatever the answer.
        if (MDIForm_QueryUnload())
            MDIForm_Unload();
        else
            Acceso::Termina_Programa();
        return false;
    }
    return false;
}

// The large-button strip takes the place of the classic menu bar and tool bar.
void MDIPrinc::Disposicion_Menus(bool botonesGrandes)
{
    m_disenoModerno = botonesGrandes;
    m_disenoElegido = true;
    menuBar()->setVisible(!botonesGrandes);
    m_controles.value(QStringLiteral("Picture1"))->setVisible(!botonesGrandes);
    if (botonesGrandes)
        colorTira();
    m_contMenus->setVisible(botonesGrandes);
    // The strip offers what the side bar would: one of them, not both (both do not fit 768 pixels).
    if (botonesGrandes)
        control(QStringLiteral("Picture2"))->hide();
}

bool MDIPrinc::event(QEvent* evento)
{
    // The first activation runs once the window is shown or activated (a desktop without a
    // window manager never activates it), out of the event that told it.
    const bool aviso = evento->type() == QEvent::WindowActivate || evento->type() == QEvent::Show;
    if (aviso && Principal::Primera_Activacion)
        QTimer::singleShot(0, this, [this] { MDIForm_Activate(); });
    return QMainWindow::event(evento);
}

void MDIPrinc::MDIForm_Activate()
{
    Principal::Pasos_Activacion pasos;
    pasos.Muestra_Licencia = [this] { frmLicencia::Entrar(this); };
    pasos.Configura_Empresa = [this] { frmEmpresa::Pregunta(this); };
    pasos.Configura_Monedas = [this] { Configura_Monedas(); };
    pasos.Configura_Impuestos = [this] { Configura_Impuestos(); };
    // The large-button strip already offers what the side bar would: one of them, not both.
    pasos.Muestra_Barra = [this] {
        if (!m_disenoModerno)
            control(QStringLiteral("Picture2"))->show();
    };
    pasos.Muestra_Fondo = [this](const QString& ruta) { frmLogo::Muestra(*this, ruta); };
    pasos.Muestra_Consejos = [this] { frmCon::Entrar(m_area); };
    pasos.Ajusta_Barra = [this] { Ajusta_Barra(); };
    pasos.Muestra_Barra_Lateral = [this] { Muestra_Barra_Lateral(); };
    Principal::Activa_Principal(pasos);
    Principal::Devuelve_Memoria_En_Reposo();
}

// A window too narrow for the print-target panel loses the utilities group, and then, when
// still too narrow, the cash-and-banks group, the master-files and purchases groups moving left.
void MDIPrinc::Ajusta_Barra()
{
    QWidget* picture5 = control(QStringLiteral("Picture5"));
    QWidget* utils = control(QStringLiteral("pctUtils"));
    QWidget* bancos = control(QStringLiteral("pctBancos"));
    const int ancho = platform::pixelsToTwips(width());
    auto derecha = [&] { return platform::pixelsToTwips(picture5->mapTo(this, QPoint(picture5->width(), 0)).x()); };
    if (derecha() <= ancho)
        return;
    utils->hide();
    picture5->move(picture5->x() - utils->width(), picture5->y());
    if (derecha() <= ancho || bancos->isHidden())
        return;
    bancos->hide();
    for (const char* nombre : {"pctFGen", "pctOtros"}) {
        QWidget* c = control(QString::fromLatin1(nombre));
        c->move(c->x() - bancos->width(), c->y());
        if (m_izquierda.contains(c->objectName()))
            m_izquierda[c->objectName()] -= platform::pixelsToTwips(bancos->width());
    }
}

void MDIPrinc::closeEvent(QCloseEvent* evento)
{
    if (!m_descargada) {
        if (!MDIForm_QueryUnload() || !Cierra_Ventanas()) {
            evento->ignore();
            return;
        }
        MDIForm_Unload();
    }
    QMainWindow::closeEvent(evento);
}

bool MDIPrinc::MDIForm_QueryUnload()
{
    return Principal::Confirma_Salida(windowTitle());
}

bool MDIPrinc::Cierra_Ventanas()
{
    QList<QPointer<QWidget>> ventanas;
    const QList<QMdiSubWindow*> dentro = m_area->subWindowList(QMdiArea::StackingOrder);
    for (auto i = dentro.crbegin(); i != dentro.crend(); ++i)
        ventanas << *i;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType tipo = w->windowType();
        if (w != this && w->isVisible() && (tipo == Qt::Window || tipo == Qt::Dialog) && !w->isModal())
            ventanas << w;
    }
    for (const QPointer<QWidget>& w : ventanas)
        if (w && w->isVisible() && !w->close())
            return false;
    return true;
}

void MDIPrinc::MDIForm_Unload()
{
    m_descargada = true;
    // The background copy ends first (its temporary files removed), never cut by the exit.
    Principal::Detiene_Copia_En_Fondo();
    Principal::Descarga_Principal();
    Acceso::Termina_Programa();
}

// Every entry's action is made at once, with its name, shortcut and state. Its menu takes it the
// first time that menu opens, save the entries with a shortcut and the submenus, taken at once;
// the window itself holds the entries with a shortcut, so that their keys work in either design.
void MDIPrinc::creaMenus()
{
    QHash<QString, QMenu*> menus;
    for (const Principal::Opcion_Menu& o : Principal::Menu_Clasico()) {
        QMenu* padre = menus.value(o.padre);
        QAction* accion = nullptr;
        if (o.submenu) {
            QMenu* menu = padre ? padre->addMenu(o.caption) : menuBar()->addMenu(o.caption);
            menu->setObjectName(o.nombre);
            menus.insert(o.nombre, menu);
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { llenaMenu(menu); }, Qt::SingleShotConnection);
            accion = menu->menuAction();
        } else if (o.separador) {
            accion = new QAction(padre);
            accion->setSeparator(true);
        } else {
            accion = padre ? new QAction(o.caption, padre) : menuBar()->addAction(o.caption);
            if (!o.atajo.isEmpty()) {
                accion->setShortcut(QKeySequence(o.atajo));
                if (padre)
                    padre->addAction(accion);
                // The window holds it too: its key works while the menu bar is hidden.
                addAction(accion);
            }
            accion->setEnabled(Principal::Comando_Disponible(o.nombre));
            const QString nombre = o.nombre;
            connect(accion, &QAction::triggered, this, [this, nombre] { Ejecuta_Comando(nombre); });
        }
        if (padre)
            m_porLlenar[padre].append(accion);
        accion->setObjectName(o.nombre);
        accion->setVisible(!o.oculta);
        m_opciones.insert(o.nombre, accion);
    }
}

// Puts the menu's entries in it, in their order, around those it already holds.
void MDIPrinc::llenaMenu(QMenu* menu)
{
    const QList<QAction*> entradas = m_porLlenar.take(menu);
    QList<QAction*> puestas = menu->actions();
    qsizetype sitio = 0;
    for (QAction* accion : entradas) {
        const qsizetype ya = puestas.indexOf(accion);
        if (ya >= 0) {
            sitio = ya + 1;
            continue;
        }
        menu->insertAction(puestas.value(sitio), accion);
        puestas.insert(sitio++, accion);
    }
}

// The classic tool bar: a strip of the window's width whose groups keep their design places;
// a narrow window cuts off what does not fit (the first activation makes room for the print
// target), so that the window never asks for more than the screen.
void MDIPrinc::creaBarra(QWidget* contenido)
{
    auto* picture1 = new QWidget(contenido);
    picture1->setObjectName(QStringLiteral("Picture1"));
    picture1->setFixedHeight(platform::twipsToPixels(kAltoBarra));
    picture1->setMinimumWidth(0);
    picture1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_controles.insert(picture1->objectName(), picture1);

    QHash<QString, int> enGrupo;
    for (const Principal::Grupo_Barra& g : Principal::Grupos_Barra()) {
        auto* grupo = new QWidget(picture1);
        grupo->setObjectName(g.nombre);
        platform::setGeometryTwips(grupo, g.left, 0, g.width, kAltoBarra);
        m_controles.insert(g.nombre, grupo);
        m_izquierda.insert(g.nombre, g.left);
    }
    for (const Principal::Boton_Principal& b : Principal::Botones_Barra()) {
        QToolButton* boton = creaBoton(m_controles.value(b.grupo), b.nombre, b.texto, b.tip);
        boton->setAutoRaise(true);
        platform::setGeometryTwips(boton, enGrupo[b.grupo]++ * kBoton, 30, kBoton, kBoton);
    }

    auto* picture5 = new QWidget(picture1);
    picture5->setObjectName(QStringLiteral("Picture5"));
    platform::setGeometryTwips(picture5, kLeftDestino, 0, 4200, kAltoBarra);
    auto* etiqueta = new QLabel(QStringLiteral("Imprimir por:"), picture5);
    etiqueta->setObjectName(QStringLiteral("Label1"));
    // The caption keeps its whole text where the installed fonts are wider than the original's.
    const int anchoEtiqueta = std::max(1050, platform::pixelsToTwips(etiqueta->sizeHint().width()));
    platform::setGeometryTwips(etiqueta, 0, 60, anchoEtiqueta, 300);
    m_cmbImpresora = new QComboBox(picture5);
    m_cmbImpresora->setObjectName(QStringLiteral("cmbImpresora"));
    platform::setGeometryTwips(m_cmbImpresora, anchoEtiqueta + 30, 30, 3060, 360);
    picture5->resize(platform::twipsToPixels(anchoEtiqueta + 30 + 3060 + 60), picture5->height());
    connect(m_cmbImpresora, &QComboBox::currentIndexChanged, this,
            [](int indice) { Principal::Selecciona_Destino(indice); });
    m_controles.insert(picture5->objectName(), picture5);
}

void MDIPrinc::creaBarraLateral()
{
    auto* picture2 = new QWidget(this);
    picture2->setObjectName(QStringLiteral("Picture2"));
    picture2->setFixedWidth(platform::twipsToPixels(kAnchoLateral + 60));
    picture2->setMinimumHeight(platform::twipsToPixels(kTopsLaterales[12] + kAltoLateral + 60));
    m_controles.insert(picture2->objectName(), picture2);

    QFont negrita(QStringLiteral("Verdana"));
    negrita.setPointSizeF(9.75);
    negrita.setBold(true);
    for (int i = 0; i < 4; ++i) {
        auto* cabecera = new QLabel(QString::fromUtf8(kCabeceras[i].caption), picture2);
        cabecera->setObjectName(QStringLiteral("lblGrupo(%1)").arg(i));
        cabecera->setAlignment(Qt::AlignCenter);
        cabecera->setFont(negrita);
        platform::setBackColor(cabecera, QColor(kCabeceras[i].color));
        platform::setForeColor(cabecera, QColor(0, 0, 255));
        platform::setGeometryTwips(cabecera, 0, kCabeceras[i].top, kAnchoLateral, 375);
    }
    for (const Principal::Boton_Principal& b : Principal::Botones_Laterales()) {
        QToolButton* boton = creaBoton(picture2, b.nombre, b.texto, b.tip);
        platform::setBackColor(boton, QColor(kCabeceras[b.grupo.toInt()].color));
        platform::setGeometryTwips(boton, 0, kTopsLaterales[b.indice], kAnchoLateral, kAltoLateral);
    }
    // The close cross of the bar.
    QToolButton* cierra = creaBoton(picture2, QStringLiteral("Picture3"), QStringLiteral("X"), QString());
    platform::setGeometryTwips(cierra, 2000, 0, 650, 320);
}

// A button that runs the command of its name; disabled while that command does not exist.
QToolButton* MDIPrinc::creaBoton(QWidget* padre, const QString& nombre, const QString& texto,
                                 const QString& tip)
{
    auto* boton = new QToolButton(padre);
    boton->setObjectName(nombre);
    boton->setText(texto);
    boton->setToolTip(tip);
    boton->setEnabled(Principal::Comando_Disponible(nombre));
    connect(boton, &QToolButton::clicked, this, [this, nombre] { Ejecuta_Comando(nombre); });
    m_controles.insert(nombre, boton);
    return boton;
}

void MDIPrinc::refrescaDestinos()
{
    const QSignalBlocker bloqueo(m_cmbImpresora);
    const QStringList destinos = Principal::Destinos_Impresion();
    QStringList actuales;
    for (int i = 0; i < m_cmbImpresora->count(); ++i)
        actuales << m_cmbImpresora->itemText(i);
    if (actuales != destinos) {
        m_cmbImpresora->clear();
        m_cmbImpresora->addItems(destinos);
    }
    m_cmbImpresora->setCurrentIndex(destinos.isEmpty() ? -1 : Principal::Destino_Seleccionado());
    if (auto* impresora = qobject_cast<QLabel*>(control(QStringLiteral("lblImpresora"))))
        impresora->setText(Principal::Destino_Actual());
}

void MDIPrinc::Muestra_Opciones()
{
    const Principal::Opciones_Perfil opciones = Principal::Muestra_Opciones();
    for (const QString& nombre : opciones.ocultas)
        oculta(nombre);
    if (QAction* descuentos = opcion(QStringLiteral("mnuDescsTots")))
        descuentos->setVisible(opciones.descuentosFinales);
}

// Hides one entry or button. A tool-bar group that goes moves the groups after it left by its
// width, except the utilities group, which keeps its place.
void MDIPrinc::oculta(const QString& nombre)
{
    if (QAction* accion = m_opciones.value(nombre)) {
        accion->setVisible(false);
        return;
    }
    QWidget* control = m_controles.value(nombre);
    if (!control || control->isHidden())
        return;
    control->hide();
    const auto& grupos = Principal::Grupos_Barra();
    const auto it = std::find_if(grupos.begin(), grupos.end(),
                                 [&](const Principal::Grupo_Barra& g) { return g.nombre == nombre; });
    if (it == grupos.end())
        return;
    const int ancho = it->width;
    for (auto siguiente = it + 1; siguiente != grupos.end(); ++siguiente) {
        if (!siguiente->seDesplaza)
            continue;
        const int left = m_izquierda.value(siguiente->nombre) - ancho;
        m_izquierda.insert(siguiente->nombre, left);
        QWidget* grupo = m_controles.value(siguiente->nombre);
        platform::moveTwips(grupo, left, 0);
    }
}

void MDIPrinc::Carga_Impresoras()
{
    Principal::Carga_Impresoras();
}

void MDIPrinc::Fija_Impresora()
{
    Principal::Fija_Impresora();
}

void MDIPrinc::Configura_Monedas()
{
    frmMonedas ventana(this);
    // The running program takes the saved currency at once, not only at the next start.
    if (ventana.exec() == QDialog::Accepted)
        Monedas::Establece_Valores();
}

void MDIPrinc::Configura_Impuestos()
{
    frmAsistImpu::Entrar(m_area, this);
}

void MDIPrinc::Establece_Descuento_Defecto()
{
    const QString texto = frmInput::Entrar(QStringLiteral("Introduzca el descuento por defecto(%):"),
                                           QStringLiteral("Descuento por defecto"),
                                           Principal::Texto_Descuento_Defecto());
    if (!Basico::Descuento_Valido(Basico::Numero_Tecleado(texto))) {
        platform::aviso(Basico::Texto_Descuento_No_Valido(QStringLiteral("Descuento por defecto")));
        return;
    }
    Principal::Graba_Descuento_Defecto(texto);
}

void MDIPrinc::Configura_Cursor()
{
    if (Principal::Ganchos().Configura_Cursor)
        Principal::Ganchos().Configura_Cursor();
}

void MDIPrinc::Muestra_Barra_Lateral()
{
    if (m_disenoModerno) {
        control(QStringLiteral("Picture2"))->hide();
        return;
    }
    int respuesta = Principal::Barra_Lateral_Recordada();
    if (respuesta == 0) {
        respuesta = frmYesNoMem::Pregunta(Principal::Pregunta_Barra_Lateral(), Principal::Titulo_Barra_Lateral(), 1);
        // Remembered whether or not its box was ticked (the dialog keeps it itself when ticked).
        Principal::Recuerda_Barra_Lateral(respuesta);
    }
    control(QStringLiteral("Picture2"))->setVisible(respuesta == 1);
}

bool MDIPrinc::Ejecuta_Comando(const QString& nombre)
{
    const Principal::Comando* comando = Principal::Comando_De(nombre);
    if (!comando || !Principal::Comando_Disponible(nombre))
        return false;
    if (!Principal::Comprueba_Opcion(nombre))
        return false;
    (*comando)(*this);
    return true;
}

QAction* MDIPrinc::opcion(const QString& nombre) const
{
    return m_opciones.value(nombre);
}

QWidget* MDIPrinc::control(const QString& nombre) const
{
    return m_controles.value(nombre);
}
