/*
 * Runs the assistant window, a fixed panel of shortcuts for creating or locating documents and for
 * opening cash, master file and utility windows. Entrar is the normal way in: it reuses the single
 * instance held in g_frmAsistente, hides what the profile may not use, fills the document list and
 * then prepares the party list that depends on it. Crear_Documento and Localizar_Documento turn
 * the chosen entry into an internal code, check the seller's right and branch by document type.
 * The other buttons are built by atajo, which checks rights on each click, and the clickable
 * labels are served by eventFilter.
 */
#include "shell/windows/frmAsistente.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include "cash/windows/frmCierre2.h"
#include "cash/windows/frmLocMovs.h"
#include "cash/windows/frmLocRecs.h"
#include "cash/windows/frmMovimientos.h"
#include "cash/windows/frmRec.h"
#include "documents/Universal.h"
#include "documents/windows/frmLoc.h"
#include "documents/windows/frmUniversal.h"
#include "foundation/globales.h"
#include "foundation/modo_tactil.h"
#include "foundation/programas.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "foundation/windows/listas.h"
#include "masters/Series.h"
#include "masters/Vendedores.h"
#include "masters/windows/frmArts.h"
#include "masters/windows/frmClientes.h"
#include "masters/windows/frmLocArts.h"
#include "masters/windows/frmLocClientes.h"
#include "masters/windows/frmLocProveedores.h"
#include "masters/windows/frmProvs.h"
#include "platform/windows/colors.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/processes.h"
#include "platform/windows/twips.h"
#include "pos/ConfTicket.h"
#include "pos/windows/frmLocTactil.h"
#include "pos/windows/frmTactil.h"
#include "sales/Nombre_Interno.h"
#include "shell/Asistente_Inicio.h"
#include "shell/windows/escritorio.h"

namespace {

// The QPointer turns null by itself when the window is destroyed, so the tests on it stay valid
// after the user closes the assistant.
QPointer<frmAsistente> g_frmAsistente;

QMdiArea* area()
{
    return Basico::areaPrincipal();
}

// The rights a document type needs: sales or purchases.
bool derechoDocumento(const QString& codigo)
{
    // The same supplier test that picks the party list picks the right: codes listed with
    // suppliers need Compras, the others Ventas.
    return Vendedores::Comprueba_Derecho(Asistente::Lista_Proveedores(codigo) ? Vendedores::Compras : Vendedores::Ventas);
}

void atencion(const QString& texto)
{
    platform::msgBox(texto, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
}

} // namespace

frmAsistente::frmAsistente(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAsistente"));
    setWindowTitle(QStringLiteral("Asistente"));
    // Closing deletes the object instead of hiding it, so the next Entrar builds a fresh window.
    // The destructor then clears Utilizando.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    platform::resizeTwips(this, 11340, 4155);
    // All children are placed at absolute positions with no layout, so the size is frozen.
    // Measures are in twips, 1440 to the inch: a width of 11340 is 7.875 inches.
    setFixedSize(size());
    Utilizando = true;
    using form_support::named;
    using V = Vendedores::Derecho;

    m_frame1 = named<QGroupBox>(this, QStringLiteral("Frame1"), QStringLiteral("Nuevo documento:"));
    platform::setGeometryTwips(m_frame1, 120, 0, 5415, 2025);
    auto* label1 = named<QLabel>(m_frame1, QStringLiteral("Label1"), QStringLiteral("&Documento:"));
    platform::setGeometryTwips(label1, 240, 360, 1200, 300);
    m_cmbDocumento = named<QComboBox>(m_frame1, QStringLiteral("cmbDocumento"));
    platform::setGeometryTwips(m_cmbDocumento, 1440, 360, 3855, 360);
    label1->setBuddy(m_cmbDocumento);
    // Lets eventFilter see the focus leave this box, which is the moment the party list is matched
    // to the chosen document.
    m_cmbDocumento->installEventFilter(this);
    m_label2 = named<QLabel>(m_frame1, QStringLiteral("Label2"), QStringLiteral("&Cliente:"));
    platform::setGeometryTwips(m_label2, 240, 840, 1200, 300);
    m_cmbClientes = named<Basico::Combo_Al_Desplegar>(m_frame1, QStringLiteral("cmbClientes"));
    m_cmbClientes->setEditable(true);
    // The user may type a name that is not in the list; NoInsert stops Enter from adding that text
    // as a new entry.
    m_cmbClientes->setInsertPolicy(QComboBox::NoInsert);
    platform::setGeometryTwips(m_cmbClientes, 1440, 840, 3855, 360);
    m_label2->setBuddy(m_cmbClientes);
    auto* command10 = Basico::botonImagen(m_frame1, QStringLiteral("Command10"), QStringLiteral("Localizar"),
                                          QStyle::SP_FileDialogContentsView);
    command10->setToolTip(QStringLiteral("Localizar documento"));
    platform::setGeometryTwips(command10, 1680, 1320, 1740, 615);
    connect(command10, &QPushButton::clicked, this, &frmAsistente::Localizar_Documento);
    auto* command1 = Basico::botonImagen(m_frame1, QStringLiteral("Command1"), QStringLiteral("Crear"),
                                         QStyle::SP_FileIcon);
    command1->setToolTip(QStringLiteral("Crear documento"));
    platform::setGeometryTwips(command1, 3560, 1320, 1740, 600);
    connect(command1, &QPushButton::clicked, this, &frmAsistente::Crear_Documento);

    m_frame2 = named<QGroupBox>(this, QStringLiteral("Frame2"), QStringLiteral("Caja y bancos:"));
    platform::setGeometryTwips(m_frame2, 120, 2160, 5415, 1215);
    // The right in braces is tested when the button is clicked, before the action runs.
    atajo(m_frame2, QStringLiteral("Command2"), QStringLiteral("Movimiento"), QStringLiteral("Alta de movimientos"),
          QStyle::SP_FileIcon, 240, 360, {V::MovimientosBancos},
          [] { frmMovimientos::Entrar(-1, platform::Clock::today().year(), area()); });
    atajo(m_frame2, QStringLiteral("Command3"), QStringLiteral("Localizar"), QStringLiteral("Localización de movimientos"),
          QStyle::SP_FileDialogContentsView, 2040, 360, {V::MovimientosBancos}, [] { frmLocMovs::Entrar(area()); });
    atajo(m_frame2, QStringLiteral("Command4"), QStringLiteral("Cierre"), QStringLiteral("Cierre de caja"),
          QStyle::SP_DialogSaveButton, 3720, 360, {V::MovimientosBancos}, [] { frmCierre2::Entrar(area()); });

    m_frame4 = named<QGroupBox>(this, QStringLiteral("Frame4"), QStringLiteral("Ficheros generales:"));
    platform::setGeometryTwips(m_frame4, 5640, 0, 3615, 3375);
    // Both rights listed are needed: a seller with GestionArticulos but without MovimientosBancos
    // is still turned back.
    atajo(m_frame4, QStringLiteral("Command8"), QStringLiteral("Artículos"), QStringLiteral("Alta de artículos"),
          QStyle::SP_FileIcon, 240, 480, {V::MovimientosBancos, V::GestionArticulos}, [] {
              QApplication::setOverrideCursor(Qt::WaitCursor);
              frmArts* f = frmArts::Entrar(area());
              QApplication::restoreOverrideCursor();
              // The pointer is tested because Entrar may give no window, and by then the wait
              // cursor has already been restored.
              if (f)
                  f->setFocus();
          });
    atajo(m_frame4, QStringLiteral("Command9"), QStringLiteral("Artículos"), QStringLiteral("Localiación de artículos"),
          QStyle::SP_FileDialogContentsView, 1920, 480, {V::MovimientosBancos, V::GestionArticulos},
          [] { frmLocArts::Entrar(QStringLiteral("Concepto"), 0, nullptr, area()); });
    atajo(m_frame4, QStringLiteral("Command6"), QStringLiteral("Clientes"), QStringLiteral("Alta de clientes"),
          QStyle::SP_FileIcon, 240, 1520, {V::MovimientosBancos, V::GestionClientes},
          [] { frmClientes::Entrar(QString(), area()); });
    atajo(m_frame4, QStringLiteral("Command11"), QStringLiteral("Clientes"), QStringLiteral("Localización de clientes"),
          QStyle::SP_FileDialogContentsView, 1920, 1520, {V::MovimientosBancos, V::GestionClientes},
          [] { frmLocClientes::Abre(0, QStringLiteral("Nombre"), {}, area()); });
    atajo(m_frame4, QStringLiteral("Command12"), QStringLiteral("Proveedores"), QStringLiteral("Alta de proveedores"),
          QStyle::SP_FileIcon, 240, 2520, {V::MovimientosBancos}, [] {
              QApplication::setOverrideCursor(Qt::WaitCursor);
              frmProvs::Nuevo(area());
              QApplication::restoreOverrideCursor();
          });
    atajo(m_frame4, QStringLiteral("Command13"), QStringLiteral("Proveedores"), QStringLiteral("Localización de proveedores"),
          QStyle::SP_FileDialogContentsView, 1920, 2520, {V::MovimientosBancos},
          [] { frmLocProveedores::Entrar(QStringLiteral("Proveedor"), 0, area()); });

    m_frame3 = named<QGroupBox>(this, QStringLiteral("Frame3"), QStringLiteral("Utilidades"));
    platform::setGeometryTwips(m_frame3, 9360, 0, 1935, 2535);
    atajo(m_frame3, QStringLiteral("Command7"), QStringLiteral("Bloc de notas"), QStringLiteral("Bloc de notas"),
          QStyle::SP_FileDialogDetailedView, 240, 240, {V::Utilidades}, [] { Basico::Abre_Bloc_Notas(); });
    atajo(m_frame3, QStringLiteral("Command5"), QStringLiteral("Calculadora"), QStringLiteral("Calculadora"),
          QStyle::SP_ComputerIcon, 240, 1020, {V::Utilidades}, [] { Basico::Abre_Calculadora(); });
    QPushButton* teclado = atajo(m_frame3, QStringLiteral("Command14"), QStringLiteral("Teclado"),
                                 QStringLiteral("Teclado en pantalla"), QStyle::SP_DesktopIcon, 240, 1800,
                                 {V::Utilidades}, [] { Basico::Abre_Teclado(); });
    // Makes this button shorter than the 735 that atajo sets. From top 1800 it ends at 2415,
    // inside the frame height of 2535, where 735 would end exactly on the frame's lower edge.
    platform::resizeTwips(teclado, 1500, 615);

    m_image1 = named<QLabel>(this, QStringLiteral("Image1"));
    platform::setGeometryTwips(m_image1, 9405, 2595, 1815, 855);
    m_image1->setScaledContents(true);
    m_image1->setPixmap(Principal::Icono_Vendaro().pixmap(m_image1->size()));
    m_image1->setToolTip(QStringLiteral("Web de Quenlar"));
    m_image1->setCursor(Qt::PointingHandCursor);
    m_image1->installEventFilter(this);
    m_label11 = named<QLabel>(this, QStringLiteral("Label11"),
                              QStringLiteral("¿ Tiene alguna sugerencia, duda o problema ? Pinche aquí para contactarnos."));
    platform::setGeometryTwips(m_label11, 120, 3480, 9135, 255);
    m_label11->setCursor(Qt::PointingHandCursor);
    m_label11->installEventFilter(this);
    m_label4 = named<QLabel>(this, QStringLiteral("Label4"), QStringLiteral("Web de Quenlar"));
    QFont enlace = font();
    enlace.setUnderline(true);
    m_label4->setFont(enlace);
    platform::setForeColor(m_label4, QColor(0, 0, 255));
    m_label4->setToolTip(m_label4->text());
    platform::setGeometryTwips(m_label4, 9360, 3480, 1935, 375);
    m_label4->setCursor(Qt::PointingHandCursor);
    m_label4->installEventFilter(this);
    m_check1 = named<QCheckBox>(this, QStringLiteral("Check1"), QStringLiteral("Mostrar el asistente al iniciar Vendaro"));
    platform::setGeometryTwips(m_check1, 3720, 3840, 4335, 255);
    // The toggled signal also fires when code changes the box, so ticking it in Muestra_Al_Inicio
    // stores the setting too. It does not fire when the state stays the same.
    connect(m_check1, &QCheckBox::toggled, this, [](bool marcado) { Asistente::Graba_Muestra_Al_Inicio(marcado); });

    // The reseller's logo and name replace the maker's.
    if (platform::fileExists(platform::programFile(QStringLiteral("logoD.bmp")))) {
        // logoD.bmp only decides whether the logo is replaced; the picture itself is read from
        // logoD2.bmp. If that one does not load, the icon set above remains.
        const QPixmap logo(platform::programFile(QStringLiteral("logoD2.bmp")));
        if (!logo.isNull())
            m_image1->setPixmap(logo);
    }
    // The label's tooltip was copied from its text earlier, so it keeps the first wording when a
    // reseller name is put here.
    if (const auto distribuidor = Asistente::Distribuidor())
        m_label4->setText(QStringLiteral("Web de ") + *distribuidor);
}

frmAsistente::~frmAsistente()
{
    Utilizando = false;
}

// Builds one shortcut button and ties its action to a list of rights. Position is in twips
// relative to the group, and the size is the same for each button unless the caller changes it
// through the returned pointer.
QPushButton* frmAsistente::atajo(QGroupBox* grupo, const QString& nombre, const QString& texto, const QString& tip,
                                 int icono, int left, int top, std::initializer_list<int> lista,
                                 std::function<void()> accion)
{
    QPushButton* boton = Basico::botonImagen(grupo, nombre, texto, icono);
    boton->setToolTip(tip);
    platform::setGeometryTwips(boton, left, top, 1500, 735);
    // The list is copied into a vector because an initializer_list does not own its elements, and
    // they would be gone by the time the button is clicked. The lambda then keeps its own copy.
    const std::vector<int> necesarios(lista);
    // Rights are checked in the order given and the first one refused ends the click, so later
    // ones are not asked about. An empty list would run the action directly.
    connect(boton, &QPushButton::clicked, this, [necesarios, accion] {
        for (const int n : necesarios)
            if (!Vendedores::Comprueba_Derecho(n))
                return;
        accion();
    });
    return boton;
}

frmAsistente* frmAsistente::Abierta()
{
    return g_frmAsistente;
}

// More than a query: when the setting is on, this also creates the window, still hidden, and ticks
// its box. When it is off, it returns before touching any window.
bool frmAsistente::Muestra_Al_Inicio()
{
    if (!Asistente::Muestra_Al_Inicio())
        return false;
    if (!g_frmAsistente)
        g_frmAsistente = new frmAsistente;
    g_frmAsistente->m_check1->setChecked(true);
    return true;
}

frmAsistente* frmAsistente::Entrar(bool boFuerza, QMdiArea* area)
{
    // Muestra_Al_Inicio stands first so that it runs even when the window is forced. With the
    // setting off and boFuerza true, the window is created further down and its box is left
    // unticked.
    if (!Muestra_Al_Inicio() && !boFuerza)
        return nullptr;
    // Visibility is tested as well as existence, because Muestra_Al_Inicio may just have created a
    // window that was not shown yet. That one must still go through showForm.
    const bool nueva = !g_frmAsistente || !g_frmAsistente->isVisible();
    if (!g_frmAsistente)
        g_frmAsistente = new frmAsistente;
    frmAsistente* f = g_frmAsistente;
    // The order matters: Rellena_Clientes reads the current document, so the document list must be
    // filled before it. These three run on every call, so an assistant that is already open is
    // refreshed as well, and its document choice returns to the default.
    f->Aplica_Permisos();
    f->Rellena_Documentos();
    f->Rellena_Clientes();
    // A window already on screen is not placed again, only raised. The parameter hides the file's
    // own area() function here, which is why the main area is asked for by its full name.
    if (nueva)
        form_support::showForm(f, area ? area : Basico::areaPrincipal());
    form_support::bringToFront(f);
    f->setFocus();
    return f;
}

void frmAsistente::Aplica_Permisos()
{
    // The flags come from the current profile and only shape what is seen. The buttons still check
    // the seller's rights when clicked.
    const Asistente::Permisos p = Asistente::Aplica_Permisos(Basico::Perfil_Actual);
    // Only hides: nothing hidden comes back while the window stays.
    auto oculta = [](QWidget* w, bool visible) {
        if (!visible)
            w->hide();
    };
    oculta(m_frame1, p.nuevoDocumento);
    oculta(m_frame2, p.cajaYFicheros);
    oculta(m_frame4, p.cajaYFicheros);
    // These buttons have no member variable, so they are found by object name. findChild searches
    // nested children, which reaches them inside Frame4, and the names must match those given in
    // the constructor.
    for (const char* n : {"Command8", "Command9"})
        oculta(findChild<QWidget*>(QString::fromLatin1(n)), p.articulos);
    for (const char* n : {"Command6", "Command11"})
        oculta(findChild<QWidget*>(QString::fromLatin1(n)), p.clientes);
    oculta(m_frame3, p.utilidades);
}

void frmAsistente::Rellena_Documentos()
{
    const Asistente::Lista_Documentos l = Asistente::Documentos(Basico::Perfil_Actual);
    // Cleared first because addItems appends; a second Entrar would otherwise list each document
    // twice.
    m_cmbDocumento->clear();
    m_cmbDocumento->addItems(l.textos);
    m_cmbDocumento->setCurrentIndex(l.seleccionado);
}

void frmAsistente::Rellena_Clientes()
{
    // The internal code is derived from the visible text of the document box, not from its index.
    const QString codigo = Asistente::Devuelve_Nombre_Interno(m_cmbDocumento->currentText());
    // The caption follows the document: a supplier document shows "Proveedor", the rest "Cliente".
    // The names offered below use the same code, which is captured by value because the function
    // is called later.
    m_label2->setText(Asistente::Lista_Proveedores(codigo) ? QStringLiteral("&Proveedor:") : QStringLiteral("&Cliente:"));
    // Every customer's name is read only when the list opens.
    m_cmbClientes->Fija_Entradas([codigo] { return Asistente::Nombres_Partes(codigo); });
}

// Creates the chosen document and hands it the name typed or picked in the party box. Tickets and
// receipts have their own branches and return early; the rest open in the universal editor.
void frmAsistente::Crear_Documento()
{
    const QString entrada = m_cmbDocumento->currentText();
    const QString codigo = Asistente::Devuelve_Nombre_Interno(entrada);
    const QString parte = m_cmbClientes->currentText();
    // An empty code means that the box holds no known document, so the user is told before any
    // right is checked.
    if (codigo.isEmpty()) {
        atencion(QStringLiteral("Seleccione el documento a crear."));
        return;
    }
    if (!derechoDocumento(codigo))
        return;
    if (codigo == QLatin1String("Ticket")) {
        // A typed name wins. With the box empty, the default customer of the default series is
        // used, or an empty name if there is none.
        const QString cliente = parte.isEmpty()
                                    ? ConfTicket::Devuelve_Cliente_Defecto(Series::Serie_Defecto()).value_or(QString())
                                    : parte;
        if (Basico::Modo_Clasico()) {
            // The open editor asks its close question; No leaves it as it is.
            Universal::Apertura a;
            a.Nombre_Form = codigo;
            if (!Universal::Abre(a))
                return;
            // The editor is looked up again after opening, since Abre only reports success, and
            // the customer is set on whatever instance is found.
            if (frmUniversal* editor = frmUniversal::Instancia())
                editor->Pon_Cliente(cliente);
        } else {
            Basico::Abre_Tactil();
            if (frmTactil* tactil = frmTactil::Abierto()) {
                // The customer is written to the shared touch ticket first and the window is
                // redrawn after, because the change to the data does not itself call Dibuja.
                frmTactil::Ticket_Tactil().Cliente = cliente;
                tactil->Dibuja();
            }
        }
        return;
    }
    // Receipts use their own form, where the party is the payer. If no form comes back, nothing
    // more is done.
    if (codigo == QLatin1String("Rec")) {
        if (frmRec* recibo = frmRec::Abre(area()))
            recibo->Pon_Pagador(parte);
        return;
    }
    Universal::Apertura a;
    a.Nombre_Form = codigo;
    // The corrector and the visible entry, used as title, travel with the request. The classic
    // ticket branch sets only the form name.
    a.Corrector = Asistente::Corrector(codigo);
    a.Titulo = entrada;
    if (!Universal::Abre(a))
        return;
    if (frmUniversal* editor = frmUniversal::Instancia())
        editor->Pon_Cliente(parte);
}

// Mirrors Crear_Documento with the same code lookup and right check, but opens the search window
// for the document type.
void frmAsistente::Localizar_Documento()
{
    const QString entrada = m_cmbDocumento->currentText();
    const QString codigo = Asistente::Devuelve_Nombre_Interno(entrada);
    const QString parte = m_cmbClientes->currentText();
    if (codigo.isEmpty()) {
        atencion(QStringLiteral("Seleccione el documento a localizar."));
        return;
    }
    if (!derechoDocumento(codigo))
        return;
    if (codigo == QLatin1String("Ticket")) {
        // The touch search is used only outside classic mode and when a touch opening is
        // available; otherwise tickets go to the general search. The party name is not passed on
        // in either case.
        if (Basico::Modo_Clasico() || !frmLocTactil::Hay_Apertura_Tactil())
            frmLoc::Entrar(codigo, 1, QStringLiteral("Tickets"), QStringLiteral("Localización de Tickets"), area());
        else
            frmLocTactil::Entra_Localiza_Tickets();
        return;
    }
    if (codigo == QLatin1String("Rec")) {
        frmLocRecs::Entrar(area());
        return;
    }
    frmLoc* loc = frmLoc::Entrar(codigo, Asistente::Corrector(codigo), entrada,
                                 QStringLiteral("Localización de ") + entrada, area());
    if (!loc)
        return;
    // The name is put in the search window before Localizar runs, so that the search can use it.
    // With no name the window opens without searching, leaving the user to set the conditions.
    loc->Pon_Cliente(parte);
    if (!parte.isEmpty())
        loc->Localizar();
}

void frmAsistente::Enlaza_Web_Distribuidor()
{
    const QString pagina = Asistente::Pagina_Distribuidor();
    // An empty address opens nothing.
    if (!pagina.isEmpty())
        platform::openDocument(pagina);
}

bool frmAsistente::eventFilter(QObject* objeto, QEvent* evento)
{
    // The party list is refreshed when focus leaves the document box, not on each change of
    // selection. The event is not consumed, so the combo box still handles its own loss of focus.
    if (objeto == m_cmbDocumento && evento->type() == QEvent::FocusOut)
        Rellena_Clientes();
    // The type is tested before the cast, since only mouse events may be treated as QMouseEvent.
    // Releases of other buttons fall through to the default handling.
    if (evento->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        if (objeto == m_image1 || objeto == m_label4) {
            Enlaza_Web_Distribuidor();
            return true;
        }
        if (objeto == m_label11) {
            platform::openDocument(Asistente::Pagina_Contacto());
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}
