/*
 * Runs the touch till: builds its widgets once, places them from a computed layout and turns
 * touches into calls on the Tactil functions. The ticket being sold is one process-wide
 * Tactil::Ticket, not the widgets; handlers change that ticket and then call Dibuja, which copies
 * it back to the screen. Entrar is the way in: it makes or reuses the single window, lays it out,
 * loads the panels and sets up the ticket. Text typed in the entry box reaches the ticket only
 * when a handler copies it to Visor. Payment, search, voucher and classic windows are reached
 * through hooks that may be unset.
 */
#include "pos/windows/frmTactil.h"
#include "platform/windows/images.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "dialogs/windows/frmCalendar.h"
#include "dialogs/windows/frmYesNoMem.h"
#include "foundation/ajustes_venta.h"
#include "foundation/bases.h"
#include "foundation/globales.h"
#include "foundation/modo_tactil.h"
#include "foundation/programas.h"
#include "foundation/rutas.h"
#include "masters/Arts_Unidad.h"
#include "masters/Series.h"
#include "platform/database.h"
#include "masters/Vendedores.h"
#include "platform/files.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/windows/twips.h"
#include "pos/ConfTicket.h"
#include "pos/Tactil_Ganchos.h"
#include "pos/windows/frmAlert.h"
#include "pos/windows/frmSelDepTactil.h"
#include "pos/windows/boton_nombre.h"
#include "pos/windows/frmTactil_etiqueta.h"
#include "pos/windows/ticket_grafico_tactil.h"
#include "dialogs/preguntas_recordadas.h"

namespace {

// A QPointer turns null by itself when the window is destroyed, which closing it brings about, so
// no stale address is left here.
QPointer<frmTactil> g_frmTactil;
// Screen size in twips that takes the place of the measured one. A default QSize counts as empty,
// and then Entrar measures the primary screen.
QSize g_frmTactilPantalla;

// Bound by reference: the text is not read while statics are being initialised, so the order in
// which the program's units start does not matter.
const QString& kTactilPantallaCompleta = Preguntas_Recordadas::Pantalla_Completa_Tactil;
const QString kTactilCerrar = QStringLiteral("¿Está seguro de cerrar esta ventana?");
const QString kTactilDescartar =
    QStringLiteral("El ticket actual tiene líneas sin grabar. ¿Desea descartarlo?");
// The same yellow as kTactilColorAmarillo, here as style text for fixed fields and there as a
// colour for the current row. Change both together.
const QString kTactilAmarillo = QStringLiteral("background-color: rgb(255, 255, 192);");
const QColor kTactilColorAmarillo(255, 255, 192);

// Sets position and visibility from the layout. For widgets that depend on the ticket or on the
// page shown, Dibuja and Llena_Panel change the visibility again afterwards, so this must run
// before them.
void tactilColoca(QWidget* w, const Tactil::Rect_Twips& r)
{
    platform::setGeometryTwips(w, r.Left, r.Top, r.Width, r.Height);
    w->setVisible(r.Visible);
}

// A plain child widget does not paint its own background unless autoFillBackground is on; without
// it the palette colour would not show.
void tactilFondo(QWidget* w, int r, int g, int b)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor(r, g, b));
    w->setPalette(p);
}

// A plain panel with its own background colour.
QWidget* tactilPanel(QWidget* padre, const QString& nombre, int r, int g, int b)
{
    auto* w = new QWidget(padre);
    w->setObjectName(nombre);
    tactilFondo(w, r, g, b);
    return w;
}

// The size is a double because the till uses fractional sizes such as 9.75 and 14.25, which
// setPointSize could not take.
QFont tactilFuente(const char* familia, double puntos, bool negrita = false)
{
    QFont f(QString::fromLatin1(familia));
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}

// SP_CustomBase stands for "no icon". With ajustaNombre the button is a BotonNombre, used for the
// family and article buttons, whose texts come from data and not from this code.
QPushButton* tactilBoton(QWidget* padre, const QString& nombre, const QString& texto,
                         QStyle::StandardPixmap icono = QStyle::SP_CustomBase, bool ajustaNombre = false)
{
    auto* b = ajustaNombre ? new BotonNombre(texto, padre) : new QPushButton(texto, padre);
    b->setObjectName(nombre);
    if (icono != QStyle::SP_CustomBase)
        b->setIcon(b->style()->standardIcon(icono));
    // Touching the button leaves the keyboard focus in the entry box.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setFont(tactilFuente("Calibri", 12, true));
    return b;
}

} // namespace

// Created at the first call and kept until the program ends, so it outlives any window. References
// to it stay valid inside callbacks even if the till is closed meanwhile.
Tactil::Ticket& frmTactil::Ticket_Tactil()
{
    static Tactil::Ticket t;
    return t;
}

// Null until Entrar has made a window, and null again once that window has been destroyed.
frmTactil* frmTactil::Abierto()
{
    return g_frmTactil;
}

// Only stores the size; a window already laid out keeps its geometry until Entrar lays it out
// again.
void frmTactil::Fija_Pantalla(const QSize& twips)
{
    g_frmTactilPantalla = twips;
}

void frmTactil::Abre_Nuevo()
{
    Entrar(-1, platform::Clock::today().year(), Series::Serie_Defecto());
}

// The touch opener is replaced without asking, but Abre_Tickets is set only when it is empty, so
// an opener installed earlier for it stays in force.
void frmTactil::Instala_Apertura()
{
    Basico::Aperturas().Abre_Tactil = Abre_Nuevo;
    if (!Basico::Aperturas().Abre_Tickets)
        Basico::Aperturas().Abre_Tickets = Abre_Nuevo;
}

frmTactil::~frmTactil()
{
    // The statements go before their connection.
    m_consultasCodigo.reset();
}

// Enters the typed or scanned code using queries kept between calls, so that a run of scans does
// not reopen the articles database. The kept queries are used at once while the generation is
// unchanged; otherwise the file is compared with the one opened before, and the connection is
// renewed if it is another file.
void frmTactil::Introduce_Codigo(Tactil::Ticket& t)
{
    // The file is looked at again only after this program changed a file or a database.
    const quint64 generacion = platform::heldGeneration();
    // A generation of zero is never taken as a match, so in that case the file is checked at each
    // call.
    if (m_consultasCodigo && generacion && generacion == m_generacionArticulos) {
        Tactil::Introduce_Codigo(*m_consultasCodigo, t);
        return;
    }
    // The number kept is the one read before the file is examined, so any later change of
    // generation sends the next call through the check again.
    m_generacionArticulos = generacion;
    const QString ruta = platform::resolveCase(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    const auto marca = platform::fileMark(ruta);
    // Device and inode identify the file itself, not its name: a database replaced by another
    // under the same path has a different inode and is reopened, while one edited in place keeps
    // its connection. If either mark is missing the files count as different.
    const bool mismoFichero = marca && m_marcaArticulos && ruta == m_rutaArticulos
        && marca->device == m_marcaArticulos->device && marca->inode == m_marcaArticulos->inode;
    if (!m_conexionArticulos || !mismoFichero) {
        // The queries were built on the old connection, so they must be gone before it is replaced
        // on the next line.
        m_consultasCodigo.reset();
        m_conexionArticulos = Arts::abreArticulos();
        m_rutaArticulos = ruta;
        m_marcaArticulos = marca;
        if (m_conexionArticulos)
            m_consultasCodigo = std::make_unique<Tactil::Consultas_Codigo>(*m_conexionArticulos);
    }
    // With no connection there are no prepared queries, and the overload that takes just the
    // ticket does the work.
    if (m_consultasCodigo)
        Tactil::Introduce_Codigo(*m_consultasCodigo, t);
    else
        Tactil::Introduce_Codigo(t);
}

frmTactil::frmTactil()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmTactil"));
    // Closing destroys the window, so code that opens another window and then comes back must
    // check a QPointer before using its members.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Venta táctil"));
    construye();
}

// Attaches an action to a button's clicked signal or to a touch label's alPulsar. A control of
// another kind is ignored without notice.
void frmTactil::pulsa(QWidget* control, std::function<void()> accion)
{
    // Every touch gives the focus back to the entry box, where a scanner writes.
    auto envuelta = [this, accion = std::move(accion)] {
        // The action may open windows and end with this one destroyed, so the entry box is touched
        // only if the till still exists.
        QPointer<frmTactil> yo(this);
        accion();
        if (yo && yo->m_txtVisor)
            yo->m_txtVisor->setFocus();
    };
    if (auto* b = qobject_cast<QPushButton*>(control))
        connect(b, &QPushButton::clicked, this, envuelta);
    else if (auto* e = dynamic_cast<EtiquetaTactil*>(control))
        e->alPulsar = envuelta;
}

// Common path of the keypad. The order matters: the typed text goes into the ticket first, because
// the action reads it there and Dibuja then overwrites the entry box with the ticket's Visor.
// Without the first step the typed digits would be lost.
void frmTactil::tecla(std::function<void(Tactil::Ticket&)> accion)
{
    Tactil::Ticket& t = Ticket_Tactil();
    t.Visor = m_txtVisor->text();
    accion(t);
    Dibuja();
}

void frmTactil::mensaje(const QString& texto)
{
    platform::msgBox(texto, platform::MsgButtons::Ok, platform::MsgIcon::Information, QStringLiteral("Atención"));
}

// Makes the fixed widgets and connects them; it runs once, from the constructor. Positions are
// left to aplica, except for the contents of the keypad, which are fixed here in twips. The cells
// of the line list and the family and article buttons are not made here, since their number
// depends on the layout.
void frmTactil::construye()
{
    m_pctMarco = new QWidget(this);
    m_pctMarco->setObjectName(QStringLiteral("pctMarco"));

    // Header bar.
    m_pctPropiedades = tactilPanel(m_pctMarco, QStringLiteral("pctPropiedades"), 255, 255, 255);
    m_cmdTicket[0] = tactilBoton(m_pctPropiedades, QStringLiteral("cmdTicket(0)"), QString(), QStyle::SP_MediaSeekBackward);
    m_cmdTicket[1] = tactilBoton(m_pctPropiedades, QStringLiteral("cmdTicket(1)"), QString(), QStyle::SP_MediaSeekForward);
    m_lblNumero = new EtiquetaTactil(QStringLiteral("Número"), m_pctPropiedades);
    m_lblNumero->setObjectName(QStringLiteral("lblNumero"));
    m_lblFecha = new EtiquetaTactil(m_pctPropiedades);
    m_lblFecha->setObjectName(QStringLiteral("lblFecha"));
    for (QLabel* l : {static_cast<QLabel*>(m_lblNumero), static_cast<QLabel*>(m_lblFecha)}) {
        l->setFont(tactilFuente("Calibri", 14.25, true));
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("color: blue; background-color: white;"));
    }
    m_cmbSerie = new QComboBox(m_pctPropiedades);
    m_cmbSerie->setObjectName(QStringLiteral("cmbSerie"));
    m_cmbSerie->setFont(tactilFuente("Calibri", 12, true));
    m_cmbSerie->setFocusPolicy(Qt::NoFocus);
    m_command5 = tactilBoton(m_pctPropiedades, QStringLiteral("Command5"), QStringLiteral("Fecha"), QStyle::SP_FileDialogDetailedView);
    m_command4 = tactilBoton(m_pctPropiedades, QStringLiteral("Command4"), QStringLiteral("Buscar"), QStyle::SP_FileDialogContentsView);

    // Line list.
    m_pctGrid = tactilPanel(m_pctMarco, QStringLiteral("pctGrid"), 192, 192, 255);
    m_label2 = tactilPanel(m_pctGrid, QStringLiteral("Label2"), 0, 0, 0);
    // Pairs of object name and caption, in the column order shared by the cells of the list and by
    // the values of Tactil::Fila. Column 1 is the concept, which gets its own treatment in aplica.
    const char* cabeceras[6][2] = {{"lblCodigo", "Código"}, {"lblConcepto", "Concepto"}, {"lblUds", "Uds."},
                                   {"lblPrecio", "Prec. Unit."}, {"lblDto", "Dto."}, {"lblTotal", "Total "}};
    for (int k = 0; k < 6; ++k) {
        auto* l = new EtiquetaTactil(QString::fromUtf8(cabeceras[k][1]), m_pctGrid);
        l->Encoge = true;
        l->setObjectName(QString::fromLatin1(cabeceras[k][0]));
        l->setFont(tactilFuente("Tahoma", 9.75, true));
        l->setFrameShape(QFrame::Box);
        // From column 2 on the columns hold figures, and their headings are aligned to the right
        // like the cells below them.
        l->setAlignment(k >= 2 ? (Qt::AlignRight | Qt::AlignVCenter) : Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("color: white; background-color: rgb(192, 192, 255);"));
        m_cabeceras[k] = l;
    }
    m_cmdFlecha[0] = tactilBoton(m_pctGrid, QStringLiteral("cmdFlecha(0)"), QString(), QStyle::SP_ArrowUp);
    m_cmdFlecha[1] = tactilBoton(m_pctGrid, QStringLiteral("cmdFlecha(1)"), QString(), QStyle::SP_ArrowDown);
    m_lblDetalles = new QLabel(m_pctGrid);
    m_lblDetalles->setObjectName(QStringLiteral("lblDetalles"));
    m_lblDetalles->setFrameShape(QFrame::Box);
    m_lblDetalles->setStyleSheet(QStringLiteral("background-color: rgb(224, 224, 224);"));

    // Keypad.
    m_pctCalculadora = tactilPanel(m_pctMarco, QStringLiteral("pctCalculadora"), 224, 224, 224);
    m_lblTotTotal = new QLabel(m_pctCalculadora);
    m_lblTotTotal->setObjectName(QStringLiteral("lblTotTotal"));
    m_lblTotTotal->setFont(tactilFuente("Tahoma", 27.75, true));
    m_lblTotTotal->setAlignment(Qt::AlignCenter);
    m_lblTotTotal->setStyleSheet(QStringLiteral("color: white; background-color: rgb(128, 128, 255);"));
    platform::setGeometryTwips(m_lblTotTotal, 0, 0, 3495, 740);
    m_txtVisor = new QLineEdit(m_pctCalculadora);
    m_txtVisor->setObjectName(QStringLiteral("txtVisor"));
    m_txtVisor->setFont(tactilFuente("Calibri", 18, true));
    m_txtVisor->setStyleSheet(QStringLiteral("color: blue; ") + kTactilAmarillo);
    platform::setGeometryTwips(m_txtVisor, 120, 960, 2415, 495);
    // The index is the key number given to Tecla_Numero: 0 to 9 are the digits, 10 the point and
    // 11 the C. The two tables below give the row and column of each index. Key 7 has row 0 and
    // column 0, so it goes to left 120, top 1560; key 0 has row 3 and column 0, so it goes to top
    // 3720.
    const char* teclas[12] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "C"};
    const int filas[12] = {3, 2, 2, 2, 1, 1, 1, 0, 0, 0, 3, 3};
    const int columnas[12] = {0, 0, 1, 2, 0, 1, 2, 0, 1, 2, 1, 2};
    const int lefts[3] = {120, 960, 1800};
    const int tops[4] = {1560, 2280, 3000, 3720};
    for (int i = 0; i < 12; ++i) {
        auto* b = tactilBoton(m_pctCalculadora, QStringLiteral("cmdNumero(%1)").arg(i), QString::fromLatin1(teclas[i]));
        b->setFont(tactilFuente("Calibri", 15.75, true));
        platform::setGeometryTwips(b, lefts[columnas[i]], tops[filas[i]], 735, 615);
        // The index is captured by value, because the loop variable is gone when the key is
        // touched.
        pulsa(b, [this, i] { tecla([i](Tactil::Ticket& t) { Tactil::Tecla_Numero(t, i); }); });
    }
    struct Funcion { const char* nombre; const char* texto; int top; std::function<void(Tactil::Ticket&)> accion; };
    // Each action runs through tecla, so it finds the typed text in Visor. "Cód" calls the member
    // function because that one holds the kept connection. The last four tops repeat the key rows
    // in `tops`, and the first one sits beside the entry box.
    const Funcion funciones[5] = {
        {"Command3", "Cód", 900, [this](Tactil::Ticket& t) { Introduce_Codigo(t); }},
        {"Command1", "Uds", 1560, Tactil::Tecla_Uds},
        {"Command2", "PVP", 2280, Tactil::Tecla_PVP},
        {"Command9", "Dto", 3000, Tactil::Tecla_Dto},
        {"Command7", "Dev", 3720, Tactil::Tecla_Dev},
    };
    for (const Funcion& f : funciones) {
        auto* b = tactilBoton(m_pctCalculadora, QString::fromLatin1(f.nombre), QString::fromUtf8(f.texto));
        b->setFont(tactilFuente("Calibri", 18));
        platform::setGeometryTwips(b, 2620, f.top, 800, 615);
        pulsa(b, [this, accion = f.accion] { tecla(accion); });
    }
    // Enter does the same as the "Cód" key, so a scanner that ends its codes with Enter needs no
    // touch.
    connect(m_txtVisor, &QLineEdit::returnPressed, this,
            [this] { tecla([this](Tactil::Ticket& t) { Introduce_Codigo(t); }); });

    // Command column.
    m_pctCommand = tactilPanel(m_pctMarco, QStringLiteral("pctCommand"), 192, 192, 255);
    m_label1 = new QLabel(m_pctCommand);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setFrameShape(QFrame::Box);
    m_cmdOk = tactilBoton(m_pctCommand, QStringLiteral("cmdOk"), QStringLiteral("Cobrar"), QStyle::SP_DialogApplyButton);
    m_cmdCliente = tactilBoton(m_pctCommand, QStringLiteral("cmdCliente"), QStringLiteral("Cliente"));
    m_lblCliente = new QLabel(m_pctCommand);
    m_lblCliente->setObjectName(QStringLiteral("lblCliente"));
    m_lblNoTactil = new EtiquetaTactil(QStringLiteral("No Táctil"), m_pctCommand);
    m_lblNoTactil->setObjectName(QStringLiteral("lblNoTactil"));
    QFont enlace = tactilFuente("Tahoma", 9.75);
    enlace.setUnderline(true);
    m_lblNoTactil->setFont(enlace);
    m_lblNoTactil->setAlignment(Qt::AlignCenter);
    m_lblNoTactil->setStyleSheet(QStringLiteral("color: blue;"));
    m_cmdEspera = tactilBoton(m_pctCommand, QStringLiteral("cmdEspera"), QStringLiteral("En espera"));
    m_cmdEmpleado = tactilBoton(m_pctCommand, QStringLiteral("cmdEmpleado"), QStringLiteral("Dependiente"));
    m_lblDependiente = new QLabel(m_pctCommand);
    m_lblDependiente->setObjectName(QStringLiteral("lblDependiente"));
    for (QLabel* l : {m_lblCliente, m_lblDependiente}) {
        l->setFont(tactilFuente("Verdana", 9.75));
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->setFrameShape(QFrame::Box);
        l->setStyleSheet(QStringLiteral("color: blue; ") + kTactilAmarillo);
    }
    m_command10 = tactilBoton(m_pctCommand, QStringLiteral("command10"), QStringLiteral("Abrir cajón"));
    m_cmdImprimir = tactilBoton(m_pctCommand, QStringLiteral("cmdImprimir"), QStringLiteral("Imprimir"));
    m_command6 = tactilBoton(m_pctCommand, QStringLiteral("Command6"), QStringLiteral("Teclado"));
    m_command11 = tactilBoton(m_pctCommand, QStringLiteral("Command11"), QStringLiteral("No táctil"));
    m_butRestaurar = tactilBoton(m_pctCommand, QStringLiteral("butRestaurar"), QStringLiteral("Nuevo"), QStyle::SP_FileIcon);
    m_butEliminar = tactilBoton(m_pctCommand, QStringLiteral("butEliminar"), QStringLiteral("Eliminar"), QStyle::SP_TrashIcon);
    m_cmdCancel = tactilBoton(m_pctCommand, QStringLiteral("cmdCancel"), QStringLiteral("Salir"), QStyle::SP_DialogCloseButton);
    // Kept hidden as a holder of the payment name: Dibuja writes it from the ticket and
    // cmdOk_Click reads it for the payment window. It is editable so that setEditText can put in a
    // name that is not in its list.
    m_cmbPago = new QComboBox(m_pctCommand);
    m_cmbPago->setObjectName(QStringLiteral("cmbPago"));
    m_cmbPago->setEditable(true);
    m_cmbPago->hide();

    // Family and article panels.
    const char* nombres[2][7] = {
        {"pctMarcoFamilias", "pctFamilias", "pctAvFamilias", "cmdAvFam(%1)", "lblfamilias", "lblTotFamilias", ""},
        {"pctMarcoArticulos", "pctArticulos", "pctAvArticulos", "cmdAvArticulos(%1)", "lblArticulos", "lblTotArticulos", ""}};
    for (int p = 0; p < 2; ++p) {
        m_marcos[p] = new QWidget(m_pctMarco);
        m_marcos[p]->setObjectName(QString::fromLatin1(nombres[p][0]));
        m_rejillas[p] = new QWidget(m_marcos[p]);
        m_rejillas[p]->setObjectName(QString::fromLatin1(nombres[p][1]));
        m_avances[p] = new QWidget(m_marcos[p]);
        m_avances[p]->setObjectName(QString::fromLatin1(nombres[p][2]));
        if (p == 0) {
            for (QWidget* w : {m_marcos[p], m_rejillas[p], m_avances[p]})
                tactilFondo(w, 180, 215, 71);
        } else {
            for (QWidget* w : {m_marcos[p], m_rejillas[p], m_avances[p]})
                tactilFondo(w, 255, 128, 0);
        }
        for (int i = 0; i < 2; ++i) {
            m_avFlechas[p][i] = tactilBoton(m_avances[p], QString::fromLatin1(nombres[p][3]).arg(i), QString(),
                                            i == 0 ? QStyle::SP_ArrowBack : QStyle::SP_ArrowForward);
        }
        m_rangos[p] = new QLabel(m_avances[p]);
        m_rangos[p]->setObjectName(QString::fromLatin1(nombres[p][4]));
        m_totales[p] = new QLabel(m_avances[p]);
        m_totales[p]->setObjectName(QString::fromLatin1(nombres[p][5]));
        for (QLabel* l : {m_rangos[p], m_totales[p]}) {
            l->setAlignment(Qt::AlignCenter);
            l->setFont(tactilFuente("Calibri", 12, true));
        }
    }

    // Handlers.
    for (int k : {0, 1})
        pulsa(m_cmdTicket[size_t(k)], [this, k] {
            // The ticket changes only if the current one may be left; after a "No" the same ticket
            // is drawn again.
            if (Deja_Ticket_En_Curso())
                Tactil::Cambia_Ticket(Ticket_Tactil(), k);
            Dibuja();
        });
    pulsa(m_cmdFlecha[0], [this] { Tactil::Pagina_Lineas(Ticket_Tactil(), 0); Dibuja(); });
    pulsa(m_cmdFlecha[1], [this] { Tactil::Pagina_Lineas(Ticket_Tactil(), 1); Dibuja(); });
    pulsa(m_lblNumero, [this] { Buscador_Tickets(); });
    pulsa(m_command4, [this] { Buscador_Tickets(); });
    pulsa(m_lblFecha, [this] { Cambia_Fecha(); });
    pulsa(m_command5, [this] { Cambia_Fecha(); });
    pulsa(m_cmdOk, [this] { cmdOk_Click(); });
    pulsa(m_cmdCliente, [this] { cmdCliente_Click(); });
    pulsa(m_cmdEmpleado, [this] { cmdEmpleado_Click(); });
    pulsa(m_cmdEspera, [this] { cmdEspera_Click(); });
    pulsa(m_cmdImprimir, [this] { cmdImprimir_Click(); });
    pulsa(m_butEliminar, [this] { butEliminar_Click(); });
    pulsa(m_butRestaurar, [this] { Tactil::Restaura(Ticket_Tactil()); Dibuja(); });
    pulsa(m_command10, [] {
        QString error;
        // A failure is shown only when it brings a text; one without it passes in silence.
        if (!ConfTicket::Abre_Cajon(Series::Serie_Defecto(), true, false, &error) && !error.isEmpty())
            platform::aviso(error);
    });
    pulsa(m_command6, [] { Basico::Abre_Teclado(); });
    pulsa(m_command11, [this] { Deja_Modo_Tactil(); });
    pulsa(m_lblNoTactil, [this] { Deja_Modo_Tactil(); });
    // Leaves the decision to closeEvent, which can refuse.
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { close(); });
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < 2; ++i)
            pulsa(m_avFlechas[p][i], [this, p, i] {
                if (p == 0) {
                    // The page stops at 1 going back. There is no upper limit here: Llena_Panel
                    // hides the forward arrow when the loaded page says that nothing follows.
                    m_paginaFamilias = std::max(1, m_paginaFamilias + (i == 0 ? -1 : 1));
                    Carga_Familias();
                } else {
                    m_paginaArticulos = std::max(1, m_paginaArticulos + (i == 0 ? -1 : 1));
                    Carga_Articulos();
                }
            });
    // The activated signal comes only from the user's choice, not from setCurrentIndex, so filling
    // or redrawing the list does not change the ticket's series.
    connect(m_cmbSerie, &QComboBox::activated, this, [this] {
        Tactil::Ticket& t = Ticket_Tactil();
        t.Serie = m_cmbSerie->currentText();
        Tactil::Cambia_Serie(t, true);
        Dibuja();
        m_txtVisor->setFocus();
    });
}

// Applies a computed layout to the whole window. The list cells and the panel buttons are
// destroyed and made again, so pointers to them must not be kept across this call, and they stay
// blank until Carga_Familias, Carga_Articulos and Dibuja fill them.
void frmTactil::aplica(const Tactil::Disposicion& d)
{
    platform::setGeometryTwips(this, 0, 0, d.Ancho, d.Alto);
    platform::setGeometryTwips(m_pctMarco, 0, 0, d.Ancho, d.Alto);
    tactilColoca(m_pctCommand, d.pctCommand);
    tactilColoca(m_pctCalculadora, d.pctCalculadora);
    tactilColoca(m_pctPropiedades, d.pctPropiedades);
    tactilColoca(m_pctGrid, d.pctGrid);
    tactilColoca(m_lblDetalles, d.lblDetalles);

    tactilColoca(m_cmdOk, d.cmdOk);
    tactilColoca(m_cmdCliente, d.cmdCliente);
    tactilColoca(m_lblCliente, d.lblCliente);
    tactilColoca(m_lblNoTactil, d.lblNoTactil);
    tactilColoca(m_cmdEspera, d.cmdEspera);
    tactilColoca(m_cmdEmpleado, d.cmdEmpleado);
    tactilColoca(m_lblDependiente, d.lblDependiente);
    tactilColoca(m_command10, d.command10);
    tactilColoca(m_cmdImprimir, d.cmdImprimir);
    tactilColoca(m_command6, d.Command6);
    tactilColoca(m_command11, d.Command11);
    tactilColoca(m_butRestaurar, d.butRestaurar);
    tactilColoca(m_butEliminar, d.butEliminar);
    tactilColoca(m_cmdCancel, d.cmdCancel);
    tactilColoca(m_label1, d.Label1);
    // Sent behind its siblings so that its frame does not cover the buttons of the column.
    m_label1->lower();

    tactilColoca(m_cmdTicket[0], d.cmdTicket[0]);
    tactilColoca(m_cmdTicket[1], d.cmdTicket[1]);
    tactilColoca(m_lblNumero, d.lblNumero);
    tactilColoca(m_cmbSerie, d.cmbSerie);
    tactilColoca(m_lblFecha, d.lblFecha);
    tactilColoca(m_command5, d.Command5);
    tactilColoca(m_command4, d.Command4);
    m_lblNumero->raise();

    for (int k = 0; k < 6; ++k)
        tactilColoca(m_cabeceras[k], d.Cabeceras[k]);
    // qDeleteAll frees the cells but leaves their addresses in the vector, so it has to be cleared
    // before the new cells are added.
    qDeleteAll(m_grid);
    m_grid.clear();
    for (const auto& fila : d.Lista.Filas)
        for (int k = 0; k < 6; ++k) {
            auto* c = new EtiquetaTactil(m_pctGrid);
            // Cells are numbered row by row, six to a row: row 2, column 1 is cell 13. Grid_Click
            // and Dibuja rely on this order to go from cell to row and back.
            const int indice = int(m_grid.size());
            c->setObjectName(QStringLiteral("Grid(%1)").arg(indice));
            c->setFont(tactilFuente("Verdana", 9.75));
            c->setFrameShape(QFrame::Box);
            c->setAlignment(k == 1 ? (Qt::AlignLeft | Qt::AlignVCenter) : (Qt::AlignRight | Qt::AlignVCenter));
            // The concept is cut at the right as it always was; a code or a number shrinks.
            c->Encoge = k != 1;
            // Colours by palette: the current row's colour changes at every line.
            tactilFondo(c, 255, 255, 255);
            QPalette p = c->palette();
            p.setColor(QPalette::WindowText, QColor(64, 64, 64));
            c->setPalette(p);
            tactilColoca(c, fila[k]);
            pulsa(c, [this, indice] { Grid_Click(indice); });
            m_grid.push_back(c);
        }
    // The paging functions receive only the ticket, so it has to know how many lines this layout
    // shows.
    Ticket_Tactil().Filas_Visibles = d.Lista.Lineas_Por_Pagina;
    tactilColoca(m_label2, d.Lista.Marco);
    m_label2->lower();
    tactilColoca(m_cmdFlecha[0], d.Lista.Flechas[0]);
    tactilColoca(m_cmdFlecha[1], d.Lista.Flechas[1]);

    Crea_Botones_Familias(d.Familias);
    Crea_Botones_Articulos(d.Articulos);
}

void frmTactil::Crea_Botones_Familias(const Tactil::Panel_Botones& pb)
{
    Crea_Botones_Panel(0, pb);
}

void frmTactil::Crea_Botones_Articulos(const Tactil::Panel_Botones& pb)
{
    Crea_Botones_Panel(1, pb);
}

// The buttons of a panel (0 families, 1 articles) made again for its layout.
void frmTactil::Crea_Botones_Panel(int p, const Tactil::Panel_Botones& pb)
{
    // Selects the button list by panel number, so that both panels share the code below.
    std::vector<QPushButton*>* botones[2] = {&m_familias, &m_articulos};
    tactilColoca(m_marcos[p], pb.Marco);
    tactilColoca(m_rejillas[p], pb.Rejilla);
    tactilColoca(m_avances[p], pb.Avance);
    tactilColoca(m_avFlechas[p][0], pb.Flechas[0]);
    tactilColoca(m_avFlechas[p][1], pb.Flechas[1]);
    tactilColoca(m_rangos[p], pb.Etiqueta);
    tactilColoca(m_totales[p], pb.Total);
    qDeleteAll(*botones[p]);
    botones[p]->clear();
    for (const Tactil::Rect_Twips& r : pb.Botones) {
        // Buttons are numbered from 1, while the vector starts at 0; Selecciona_Familia and the
        // article position both expect the number from 1.
        const int i = int(botones[p]->size()) + 1;
        auto* b = tactilBoton(m_rejillas[p], QStringLiteral("%1(%2)").arg(p == 0 ? "cmdFamilia" : "cmdArticulo").arg(i),
                              QString(), QStyle::SP_CustomBase, true);
        b->setToolTip(p == 0 ? QStringLiteral("Seleccionar familia") : QStringLiteral("Seleccionar producto"));
        b->setFont(tactilFuente("Calibri", 9.75, true));
        b->setIconSize(QSize(platform::twipsToPixels(r.Width) - 8, platform::twipsToPixels(r.Height) - 24));
        tactilColoca(b, r);
        if (p == 0)
            pulsa(b, [this, i] { Selecciona_Familia(i); });
        else
            pulsa(b, [this, i] {
                // As in tecla, the typed text has to be in the ticket before the article goes in,
                // because Dibuja will overwrite the entry box.
                Tactil::Ticket& t = Ticket_Tactil();
                t.Visor = m_txtVisor->text();
                Tactil::Muestra_Linea_Actual(t);
                // Turns the button into a position in the whole list of the family, counted from
                // 1. With 20 buttons, button 5 on page 3 gives (3 - 1) * 20 + 5 = 45. The page
                // size must be the one used by Carga_Articulos, which is also the number of
                // buttons.
                const int posicion = (m_paginaArticulos - 1) * int(m_articulos.size()) + i;
                // The question is passed as a function, so the Tactil code can ask the cashier
                // without knowing the dialog class.
                Tactil::Introduce_Articulo_Boton(t, posicion, [](const QString& m, const QString& e, int d) {
                    return frmYesNoMem::Pregunta(m, e, d);
                });
                Dibuja();
            });
        botones[p]->push_back(b);
    }
}

void frmTactil::Carga_Lista_Series(const Tactil::Lista_Series& l)
{
    const QSignalBlocker bloqueo(m_cmbSerie);
    m_cmbSerie->clear();
    m_cmbSerie->addItems(l.Series);
    m_cmbSerie->setCurrentIndex(l.Seleccion);
}

// Loads as many families as there are buttons. The chosen one is marked only on the page where it
// was chosen: family 3 chosen on page 1 gives index 2 there, and -1, meaning none, on page 2.
void frmTactil::Carga_Familias()
{
    const Tactil::Pagina_Panel p = Tactil::Carga_Familias(int(m_familias.size()), m_paginaFamilias);
    Llena_Panel(0, m_familias, p, m_paginaFamiliaSeleccionada == m_paginaFamilias ? m_familiaSeleccionada - 1 : -1);
}

// Depends on m_familia, so the family must be settled first. Articles are never shown as chosen,
// hence the -1.
void frmTactil::Carga_Articulos()
{
    const Tactil::Pagina_Panel p =
        Tactil::Carga_Articulos(Ticket_Tactil(), m_familia, int(m_articulos.size()), m_paginaArticulos);
    Llena_Panel(1, m_articulos, p, -1);
}

// Puts one page of texts and pictures on the buttons and hides the ones left over: with 20 buttons
// and 13 texts, buttons 0 to 12 are filled and 13 to 19 hidden. Imagenes is read with the index of
// Textos, so it needs an entry for each text, empty when there is no picture.
void frmTactil::Llena_Panel(int Panel, const std::vector<QPushButton*>& Botones, const Tactil::Pagina_Panel& p,
                            int Elegido)
{
    for (int i = 0; i < int(Botones.size()); ++i) {
        QPushButton* b = Botones[i];
        const bool lleno = i < p.Textos.size();
        b->setVisible(lleno);
        if (!lleno)
            continue;
        b->setText(p.Textos[i]);
        b->setIcon(p.Imagenes[i].isEmpty() ? QIcon() : QIcon(platform::pixmapFromFile(p.Imagenes[i])));
        const bool elegido = i == Elegido;
        // The chosen button is disabled, so touching it again does not reload its articles.
        b->setEnabled(!elegido);
        b->setStyleSheet(elegido ? QStringLiteral("background-color: rgb(180, 215, 71);")
                                 : QStringLiteral("background-color: white;"));
    }
    m_avFlechas[Panel][0]->setVisible(p.Anterior);
    m_avFlechas[Panel][1]->setVisible(p.Siguiente);
    m_rangos[Panel]->setText(p.Rango);
    m_totales[Panel]->setText(p.Total);
}

// Marks a family by its button number, from 1, and shows the first page of its articles. A number
// outside the buttons is ignored, which also covers a layout with no family buttons.
void frmTactil::Selecciona_Familia(int Indice)
{
    if (Indice < 1 || Indice > int(m_familias.size()))
        return;
    // The old number may belong to another page. The button now in that place is then already
    // white and enabled, so resetting it changes nothing visible. After Entrar the number is 0 and
    // this is skipped.
    if (m_familiaSeleccionada >= 1 && m_familiaSeleccionada <= int(m_familias.size())) {
        m_familias[m_familiaSeleccionada - 1]->setEnabled(true);
        m_familias[m_familiaSeleccionada - 1]->setStyleSheet(QStringLiteral("background-color: white;"));
    }
    QPushButton* b = m_familias[Indice - 1];
    b->setEnabled(false);
    b->setStyleSheet(QStringLiteral("background-color: rgb(180, 215, 71);"));
    m_familiaSeleccionada = Indice;
    m_paginaFamiliaSeleccionada = m_paginaFamilias;
    m_paginaArticulos = 1;
    // isHidden looks only at the button's own state. isVisible would be false for all of them
    // while Entrar prepares a window not yet shown, and the family would come out empty. A button
    // hidden for lack of a family gives an empty name.
    m_familia = b->isHidden() ? QString() : b->text();
    Carga_Articulos();
}

// Selects the line touched and offers to delete it. The division gives the row on screen: cell 13
// belongs to row 2. When Selecciona_Linea returns false there is nothing to ask and the list is
// just drawn again.
void frmTactil::Grid_Click(int Index)
{
    Tactil::Ticket& t = Ticket_Tactil();
    if (!Tactil::Selecciona_Linea(t, Index / 6)) {
        Dibuja();
        return;
    }
    // Drawn before the question, so the cashier sees the touched row in yellow while answering.
    Dibuja();
    if (frmAlert::Alert(QStringLiteral("¿Desea eliminar la fila seleccionada?"), true) == 6)
        Tactil::Borra_Linea_Actual(t);
    Dibuja();
}

// Copies the ticket to the widgets, never the other way round. Handlers call it after changing the
// ticket; whatever is in the entry box and not yet in Visor is replaced.
void frmTactil::Dibuja()
{
    Tactil::Ticket& t = Ticket_Tactil();
    // An ID of -1 marks a ticket not stored. It decides which buttons show: "Nuevo" for a ticket
    // not stored, "Eliminar" and the forward arrow for a stored one.
    const bool guardado = t.ID != -1;
    m_lblNumero->setText(QString::number(t.Numero_Ticket));
    m_lblFecha->setText(t.Fecha_Ticket);
    m_lblCliente->setText(t.Cliente);
    m_lblDependiente->setText(t.Dependiente);
    m_lblTotTotal->setText(t.Total_Texto);
    m_lblDetalles->setText(t.Detalles);
    m_cmbPago->setEditText(t.FPago.isEmpty() ? QStringLiteral("Efectivo") : t.FPago);
    {
        const QSignalBlocker bloqueo(m_cmbSerie);
        const int i = m_cmbSerie->findText(t.Serie);
        // A series missing from the list leaves the selection as it was, instead of emptying the
        // box with index -1.
        if (i >= 0)
            m_cmbSerie->setCurrentIndex(i);
    }
    m_cmdTicket[1]->setVisible(guardado);
    m_butEliminar->setVisible(guardado);
    m_butRestaurar->setVisible(!guardado);
    // A stored ticket can be put on hold only while its three payment amounts are zero; one not
    // stored can always show the button.
    m_cmdEspera->setVisible(!guardado || (t.Cobro.IPago1 == 0 && t.Cobro.IPago2 == 0 && t.Cobro.IPago3 == 0));
    // The number of rows comes from the cells made by aplica: 24 cells give rows 0 to 3.
    for (int fila = 0; fila * 6 < int(m_grid.size()); ++fila) {
        const Tactil::Fila f = Tactil::Fila_En_Pantalla(t, fila);
        const bool actual = Tactil::Devuelve_Linea_De_Fila(t, fila) == t.Linea_Actual;
        for (int k = 0; k < 6; ++k) {
            EtiquetaTactil* c = m_grid[size_t(fila * 6 + k)];
            c->setText(f[k]);
            const QColor fondo = actual ? kTactilColorAmarillo : QColor(Qt::white);
            // The palette is set only when the colour really changes, which spares work on the
            // many cells that keep theirs at each key touched.
            if (c->palette().color(QPalette::Window) != fondo) {
                QPalette p = c->palette();
                p.setColor(QPalette::Window, fondo);
                c->setPalette(p);
            }
        }
    }
    m_cmdFlecha[0]->setVisible(Tactil::Flecha_Visible(t, 0));
    m_cmdFlecha[1]->setVisible(Tactil::Flecha_Visible(t, 1));
    const QSignalBlocker bloqueo(m_txtVisor);
    m_txtVisor->setText(t.Visor);
}

void frmTactil::Muestra_Ticket()
{
    Tactil::Ticket& t = Ticket_Tactil();
    Tactil::Muestra_Ticket(t);
    Dibuja();
    m_txtVisor->setFocus();
}

// Opens the till on a ticket and returns without waiting for it to close. The steps depend on each
// other: the layout fixes how many buttons exist, the number of buttons fixes the page size, and
// the ticket can be loaded only once its number, year and series are set.
frmTactil* frmTactil::Entrar(qint32 Numero_Entrada, int Ano_Entrada, const QString& Serie_Entrada)
{
    ConfTicket::Mensaje_Visor_Bienvenida();
    if (!g_frmTactil)
        g_frmTactil = new frmTactil;
    frmTactil* w = g_frmTactil;
    Tactil::Ticket& t = Ticket_Tactil();
    // The till open on a ticket in progress comes to the front with it unless the cashier drops it.
    if (w->isVisible() && !w->Deja_Ticket_En_Curso()) {
        w->raise();
        w->activateWindow();
        w->m_txtVisor->setFocus();
        return w;
    }
    t.Visor.clear();
    const auto& g = Tactil::Ganchos();

    QSize pantalla = g_frmTactilPantalla;
    if (pantalla.isEmpty()) {
        const QScreen* s = QGuiApplication::primaryScreen();
        // Without a screen, 800 by 600 pixels are assumed. The layout works in twips, so the size
        // is converted.
        const QRect r = s ? s->geometry() : QRect(0, 0, 800, 600);
        pantalla = QSize(platform::pixelsToTwips(r.width()), platform::pixelsToTwips(r.height()));
    }
    const bool completa = frmYesNoMem::Pregunta(kTactilPantallaCompleta, QStringLiteral("Atención"), 1) == 1;
    // Loaded before the layout, because the number of series is one of its inputs; the same list
    // fills the box further down.
    const Tactil::Lista_Series series = Tactil::Carga_Lista_Series();
    w->aplica(Tactil::Dispone_Ventana(pantalla.width(), pantalla.height(), completa, int(series.Series.size())));

    // Panels and sellers.
    w->m_paginaFamilias = 1;
    w->m_paginaArticulos = 1;
    // The buttons have just been made again, so the choice of an earlier use no longer applies.
    // Zero means no family chosen.
    w->m_familiaSeleccionada = 0;
    w->m_paginaFamiliaSeleccionada = 0;
    // Has to come before Selecciona_Familia(1), which takes the family's name from the text of the
    // first button.
    w->Carga_Familias();
    w->m_dependientes = Tactil::Lista_Nombres(QStringLiteral("Vendedores"), QString());
    w->Selecciona_Familia(1);
    // With no family buttons Selecciona_Familia returns before loading anything, so the article
    // panel is filled from here.
    if (w->m_familias.empty() || w->m_familias.front()->isHidden())
        w->Carga_Articulos();

    // Windows of later work: their buttons wait for them.
    w->m_cmdOk->setEnabled(bool(g.Abre_Cobro));
    w->m_command4->setEnabled(bool(g.Abre_Buscador_Tickets));
    w->m_lblNumero->setEnabled(bool(g.Abre_Buscador_Tickets));
    w->m_cmdCliente->setEnabled(bool(g.Abre_Buscador_Clientes));
    w->m_command11->setEnabled(bool(g.Abre_Clasico));
    w->m_lblNoTactil->setEnabled(bool(g.Abre_Clasico));

    t.Linea_Actual = 1;
    t.Primera_Linea_Visible = 1;
    t.Numero_Ticket = Numero_Entrada;
    t.Ano = Ano_Entrada;
    Basico::Crea_Base_Ano(Ano_Entrada);
    t.Desglose = Basico::boDesglosa ? 1 : 0;
    w->Carga_Lista_Series(series);
    // A series that is not in the list leaves the one preselected by Carga_Lista_Series. The
    // ticket then takes its series from the box, so both agree whatever was asked for.
    if (const int i = w->m_cmbSerie->findText(Serie_Entrada); i >= 0)
        w->m_cmbSerie->setCurrentIndex(i);
    t.Serie = w->m_cmbSerie->currentText();
    t.Cambio_Serie_Activo = true;
    // A stored ticket is looked up by its number; -1 asks for a new one.
    t.ID = -1;
    // Comes after the number, year and series are in place, since it works from the ticket alone.
    Tactil::Cambia_Serie(t, false);
    w->Dibuja();
    w->show();
    w->raise();
    w->activateWindow();
    w->m_txtVisor->setFocus();
    return w;
}

void frmTactil::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    m_txtVisor->setFocus();
}

// Answer 7 keeps the window open. With m_sinPregunta set neither the check nor the question is
// made, because Deja_Modo_Tactil has already asked.
void frmTactil::closeEvent(QCloseEvent* e)
{
    if (!m_sinPregunta && Tactil::Pregunta_Cierre(Ticket_Tactil()) && frmAlert::Alert(kTactilCerrar, true, this) == 7) {
        e->ignore();
        return;
    }
    // The flag serves for one close only.
    m_sinPregunta = false;
    e->accept();
    ConfTicket::Mensaje_Visor_Bienvenida();
}

void frmTactil::Buscador_Tickets()
{
    const auto& buscador = Tactil::Ganchos().Abre_Buscador_Tickets;
    if (!buscador)
        return;
    Tactil::Ticket& t = Ticket_Tactil();
    // A full copy, because the search writes its choice into the shared ticket itself. If the
    // cashier then prefers to keep the ticket in progress, the copy puts it back.
    const Tactil::Ticket antes = t;
    if (!buscador(t))
        return;
    // Asked after the search, so leaving the search without a choice asks nothing.
    if (!Deja_Ticket_En_Curso()) {
        t = antes;
        Dibuja();
        return;
    }
    Muestra_Ticket();
}

// Tells whether the ticket may be left: true when there is nothing to ask about or the cashier
// answers Yes. It does not clear the ticket; the caller replaces it.
bool frmTactil::Deja_Ticket_En_Curso()
{
    if (!Tactil::Pregunta_Cierre(Ticket_Tactil()))
        return true;
    return platform::msgBox(kTactilDescartar, platform::MsgButtons::YesNo, platform::MsgIcon::Question,
                            QStringLiteral("Atención"), 1)
           == platform::MsgResult::Yes;
}

void frmTactil::Cambia_Fecha()
{
    Tactil::Ticket& t = Ticket_Tactil();
    t.Fecha_Ticket = frmCalendar::Devuelve_Fecha(t.Fecha_Ticket);
    Dibuja();
}

void frmTactil::cmdCliente_Click()
{
    const auto& buscador = Tactil::Ganchos().Abre_Buscador_Clientes;
    if (!buscador)
        return;
    Tactil::Ticket& t = Ticket_Tactil();
    const auto elegido = buscador();
    // When the search is closed without a choice the present customer and code are passed again,
    // so Fija_Cliente runs in both cases.
    Tactil::Fija_Cliente(t, elegido ? elegido->first : t.Cliente, elegido ? elegido->second : t.CodCli);
    Dibuja();
}

void frmTactil::cmdEmpleado_Click()
{
    Tactil::Ticket& t = Ticket_Tactil();
    // A ticket with no seller does not open the picker.
    if (t.Dependiente.isEmpty())
        return;
    // Closing the picker without a name leaves the seller as it was.
    if (const auto nombre = frmSelDepTactil::Entrar(QStringLiteral("Vendedores"), t.Serie))
        t.Dependiente = *nombre;
    Dibuja();
}

// Ends the sale in one of three ways: a message when it has no lines or no permission, a voucher
// for a return, or the payment window. The windows opened here may outlast the till, so it is
// drawn again only if it still exists.
void frmTactil::cmdOk_Click()
{
    const auto& g = Tactil::Ganchos();
    if (!g.Abre_Cobro)
        return;
    Tactil::Ticket& t = Ticket_Tactil();
    switch (Tactil::Comprueba_Cobro(t, Principal::Usa_Vales())) {
    case Tactil::Cobro::Sin_Lineas: mensaje(Tactil::kMsgSinArticulos); return;
    case Tactil::Cobro::Sin_Permiso: mensaje(Tactil::kMsgSinPermiso); return;
    case Tactil::Cobro::Vale:
        if (g.Abre_Vale) {
            m_cmbPago->setEditText(QStringLiteral("Vale"));
            QPointer<frmTactil> yo(this);
            // Called by the voucher window to store the ticket with the voucher's data. An empty
            // result tells it that nothing was stored, after the reason has been shown here;
            // otherwise it gets the stored voucher and the till starts a new ticket.
            const auto graba = [this, &t](const Vales::Vale_Nuevo& v) -> std::optional<Vales::Vale_Grabado> {
                t.Cobro.Vale_Emitido = v;
                const Tactil::Resultado r = Tactil::Graba_Ticket(t, QString(), 0);
                // Cleared whether or not the save worked, so a later save of this same ticket does
                // not carry the voucher with it.
                t.Cobro.Vale_Emitido.reset();
                if (!r.ok) {
                    mensaje(r.error);
                    return std::nullopt;
                }
                Tactil::Restaura(t);
                return r.Vale;
            };
            // The voucher of the default customer is nobody's, as at the desk.
            const bool defecto = t.Cliente == ConfTicket::Devuelve_Cliente_Defecto(t.Serie).value_or(QString());
            g.Abre_Vale(Tactil::Importe_Devolucion(t), defecto ? QString() : t.Cliente, graba);
            if (yo)
                Dibuja();
            return;
        }
        break;   // without vouchers the return goes to payment
    case Tactil::Cobro::Ventana_Cobro: break;
    }
    Tactil::Revisa_Numero(t);
    // Shows the number left by Revisa_Numero before the payment window opens.
    Dibuja();
    Tactil::Datos_Cobro datos;
    datos.Total = t.Total_Texto;
    // The sellers come from the list read by Entrar, so names added while the till is open appear
    // only after entering again.
    datos.Dependientes = std::vector<QString>(m_dependientes.begin(), m_dependientes.end());
    datos.Dependiente = t.Dependiente;
    datos.FPago = m_cmbPago->currentText();
    QPointer<frmTactil> yo(this);
    g.Abre_Cobro(t, datos);
    if (yo)
        Dibuja();
}

void frmTactil::cmdImprimir_Click()
{
    Tactil::Ticket& t = Ticket_Tactil();
    // Stored tickets are asked too; one never stored, or changed since shown, is not printed unsaved.
    const frmYesNoMem::Antes_Imprimir antes =
        frmYesNoMem::Grabar_Antes_Imprimir(true, Tactil::Cambiado_Desde_Grabado(t), t.ID == -1);
    // Of the possible answers, Nada stops here, Grabar stores the ticket before printing, and the
    // remaining one prints without storing.
    if (antes == frmYesNoMem::Antes_Imprimir::Nada)
        return;
    const bool graba = antes == frmYesNoMem::Antes_Imprimir::Grabar;
    if (graba) {
        const Tactil::Resultado r = Tactil::Graba_Para_Imprimir(t);
        Dibuja();
        // A ticket that could not be stored is not printed.
        if (!r.ok) {
            mensaje(r.error);
            return;
        }
    }
    Tactil::Imprimir_Ticket(t, 0, true);
    QString error;
    if (!ConfTicket::Corta_Papel(QString(), &error) && !error.isEmpty())
        platform::aviso(error);
    Dibuja();
}

// Puts the ticket on hold. An empty ticket is refused first, and then one that the present user
// may not change.
void frmTactil::cmdEspera_Click()
{
    Tactil::Ticket& t = Ticket_Tactil();
    if (t.Num_Lineas < 1) {
        frmAlert::Alert(Tactil::kMsgSinArticulos, false);
        return;
    }
    if (!Tactil::Puede_Variar(t)) {
        mensaje(Tactil::kMsgSinPermiso);
        return;
    }
    Termina(Tactil::Deja_En_Espera(t));
}

void frmTactil::butEliminar_Click()
{
    Tactil::Ticket& t = Ticket_Tactil();
    // The permission is needed only for stored tickets; one not stored can be dropped by anyone.
    // It is checked before the question, so nobody confirms something that will be refused.
    if (t.ID != -1 && !Vendedores::Tiene_Permiso(Basico::Perfil_Actual, 10)) {
        mensaje(Tactil::kMsgSinPermiso);
        return;
    }
    if (frmAlert::Alert(QStringLiteral("¿Desea eliminar el ticket actual?"), true) != 6)
        return;
    Termina(Tactil::Elimina_Ticket(t));
}

// Common end of the hold and delete buttons. It draws after a failure too, so the screen matches
// whatever state the ticket was left in.
void frmTactil::Termina(const Tactil::Resultado& r)
{
    if (!r.ok)
        mensaje(r.error);
    Dibuja();
}

// Moves the ticket to the classic window. It goes ahead only after the close question and a
// successful save, so up to that point the till can stay open with its ticket.
void frmTactil::Deja_Modo_Tactil()
{
    // Taken by value, so the call at the end uses the hook found here even if it is changed while
    // the window closes.
    const auto clasico = Tactil::Ganchos().Abre_Clasico;
    if (!clasico)
        return;
    Tactil::Ticket& t = Ticket_Tactil();
    // The close question comes first, as at the close, for a ticket not saved: "No" leaves
    // everything as it was.
    if (Tactil::Pregunta_Cierre(t) && frmAlert::Alert(kTactilCerrar, true, this) == 7)
        return;
    const Tactil::Resultado r = Tactil::Graba_Para_Clasico(t);
    if (!r.ok) {
        mensaje(r.error);
        Dibuja();
        return;
    }
    // Failing to store the mode is only reported; the change to the classic window goes on.
    if (!Basico::Graba_Modo_Tactil(false))
        platform::aviso(platform::lastWriteError().isEmpty() ? QStringLiteral("No se pudo guardar el modo de trabajo.")
                                                             : platform::lastWriteError());
    // Copied before closing, so the classic window gets the ticket just saved whatever happens to
    // the shared one meanwhile.
    const qint32 numero = t.Numero_Ticket;
    const int ano = t.Ano;
    const QString serie = t.Serie;
    // The question was already asked above; without this closeEvent could ask it a second time and
    // refuse the close.
    m_sinPregunta = true;
    close();
    // Uses local values only, so it needs nothing from the window that has just been closed.
    clasico(numero, ano, serie);
}
