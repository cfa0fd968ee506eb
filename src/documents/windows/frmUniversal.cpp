/*
 * Builds and runs the one window in which sales, purchase and transfer documents are entered,
 * shown and browsed. The constructor creates the controls and loads their lists, and the first
 * show calls Muestra, which fills the window according to ID_Actual in the shared editor state: -1
 * is a new document, -2 one just converted, another value a stored number. Changing the number,
 * the series or a link alters that state and then runs Muestra again. Boxes that act when left
 * compare their text with what they held on entry. The document type must be in the state before
 * the window is created, because loading reads it.
 */
#include "documents/windows/frmUniversal.h"
#include "documents/windows/frmPasar.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include "dialogs/Monedas.h"
#include "dialogs/windows/frmCalendar.h"
#include "dialogs/windows/frmInput.h"
#include "dialogs/windows/frmYesNoMem.h"
#include "documents/ConfImp.h"
#include "documents/Partes.h"
#include "documents/windows/frmDatosClis.h"
#include "foundation/ConfGral_ajustes.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/impuestos_serie.h"
#include "foundation/modo_tactil.h"
#include "foundation/rutas.h"
#include "foundation/valores_sql.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/Contadores.h"
#include "masters/Impuestos.h"
#include "masters/NivelPrec.h"
#include "masters/Series.h"
#include "masters/windows/frmArts.h"
#include "masters/windows/frmLocArts.h"
#include "masters/windows/frmLocClientes.h"
#include "masters/windows/frmLocProveedores.h"
#include "platform/windows/lazy_text_edit.h"
#include "sales/Ventas_Dia.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/key_presses.h"
#include "platform/windows/twips.h"
#include "dialogs/preguntas_recordadas.h"

namespace {

// The editor now open, or null. Abre's loading step sets it and closeEvent clears it, so it is
// already null while the closed widget still waits to be deleted.
QPointer<frmUniversal> g_frmUniversal;

// Design size of the client area, in twips.
constexpr double kAnchoDiseno = 11025;
constexpr double kAltoDiseno = 6045;
const QColor kGrisFilaUniversal(224, 224, 224);
const QColor kGrisTasaUniversal(128, 128, 128);

// Shorthand for the editor state, which lives outside the window. Several methods hold a reference
// to it while calling others that change it, so a field read after such a call may differ from the
// one read before.
Universal::Estado_Editor& est()
{
    return Universal::Estado();
}

// Drops the two SQL LIKE wildcards from a typed code, so that "A%1_2" becomes "A12". The text is
// taken by value because remove() edits it in place, which leaves the caller's string alone.
QString sinComodines(QString texto)
{
    return texto.remove(u'%').remove(u'_');
}

} // namespace

// --- Opening -------------------------------------------------------------------------------

frmUniversal* frmUniversal::Instancia()
{
    return g_frmUniversal.data();
}

// True when no editor is left open: either there was none, or it accepted the close. A refused
// close leaves m_cerrado false. The local pointer is needed because closeEvent has cleared
// g_frmUniversal by the time closeForm returns, and reading it afterwards relies on Qt putting off
// the deletion of a delete-on-close widget until the event loop runs again.
bool frmUniversal::Descarga()
{
    frmUniversal* w = g_frmUniversal.data();
    if (!w)
        return true;
    form_support::closeForm(w);
    return w->m_cerrado;
}

// Supplies the three window steps, unload, load and show, to Universal::Abre_Documento, which
// decides when to run them and whose result is returned. The steps share nothing but
// g_frmUniversal, so the show step looks the window up again and does nothing if it has gone.
bool frmUniversal::Abre(const Universal::Apertura& apertura)
{
    Universal::Pasos_Apertura p;
    p.Descarga = [] { return Descarga(); };
    p.Carga = [](const std::optional<QString>& serie) {
        // The constructor has filled cmbSerie by the time Impon_Serie chooses in it. It must also
        // run before the window is shown: boActuaSerie is still false then, so the choice does not
        // reach Cambia_Serie, which would set ID_Actual to -1 and lose the document that was asked
        // for.
        auto* w = new frmUniversal;
        g_frmUniversal = w;
        if (serie)
            w->Impon_Serie(*serie);
    };
    p.Muestra = [](const QString& titulo) {
        frmUniversal* w = g_frmUniversal.data();
        if (!w)
            return;
        w->setWindowTitle(titulo);
        form_support::showForm(w, Basico::areaPrincipal());
        w->Enfoca();
    };
    return Universal::Abre_Documento(apertura, p);
}

void frmUniversal::Instala()
{
    // Makes Abre the opener used by the rest of the program and gives the shared openings table
    // its ticket entry, which opens with just the type set and the other Apertura fields at their
    // defaults.
    Universal::Abridor() = &frmUniversal::Abre;
    Registra_Avisos_Fichas();
    Basico::Aperturas().Abre_Tickets = [] {
        Universal::Apertura a;
        a.Nombre_Form = QStringLiteral("Ticket");
        Abre(a);
    };
}

// --- Building ------------------------------------------------------------------------------

frmUniversal::frmUniversal(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmUniversal"));
    // It lays its controls out again at any size: its frame fits the area, never scrolls.
    setProperty("Basico_Se_Ajusta", true);
    Construye();
    // Has to follow Construye, since it fills the controls created there. The document itself is
    // not loaded here but at the first show, which leaves the opener time to impose a series.
    Form_Load();
}

frmUniversal::~frmUniversal()
{
    frmArts::Olvida_Linea(this);
    // Deletion comes later than closing, so another editor may have been opened and stored in the
    // meantime. The test keeps the old window from clearing the pointer to the new one.
    if (g_frmUniversal == this)
        g_frmUniversal = nullptr;
}

// Creates the controls at their design positions, in twips, and connects them. The local helpers
// give each kind of control its font, object name and geometry and return it for the member that
// keeps it. Some positions overlap on purpose, where two controls take turns in one place, and
// later layout calls move several of them.
void frmUniversal::Construye()
{
    using form_support::named;
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xFF));
    setPalette(fondo);
    setAutoFillBackground(true);
    const QFont verdana(QStringLiteral("Verdana"));
    const QFont tahoma(QStringLiteral("Tahoma"));
    const QFont courier(QStringLiteral("Courier New"));

    auto etiqueta = [&](QWidget* padre, const char* nombre, const QString& texto, double l, double t, double w,
                        double h) {
        auto* e = named<QLabel>(padre, QString::fromLatin1(nombre), texto);
        e->setFont(tahoma);
        platform::setGeometryTwips(e, l, t, w, h);
        return e;
    };
    auto caja = [&](QWidget* padre, const char* nombre, double l, double t, double w, double h = 360) {
        auto* c = named<QLineEdit>(padre, QString::fromLatin1(nombre));
        c->setFont(verdana);
        platform::setGeometryTwips(c, l, t, w, h);
        return c;
    };
    // The last parameter is never used as a value: its type tells the template which combo class
    // to create. The calls that omit it get a plain QComboBox, while cmbClientes passes a typed
    // null pointer to become a Combo_Al_Desplegar, which loads its entries when it opens.
    auto lista = [&]<class Combo = QComboBox>(QWidget* padre, const char* nombre, bool editable, double l, double t,
                                              double w, Combo* = nullptr) {
        auto* c = named<Combo>(padre, QString::fromLatin1(nombre));
        c->setEditable(editable);
        c->setFont(verdana);
        platform::setGeometryTwips(c, l, t, w, 360);
        return c;
    };
    auto boton = [&](QWidget* padre, const char* nombre, const QString& texto, double l, double t, double w,
                     double h) {
        auto* b = named<QPushButton>(padre, QString::fromLatin1(nombre), texto);
        // Tab reaches these buttons but a mouse click does not give them the focus. The box being
        // edited therefore keeps it on a click, and its work on being left does not run before the
        // button's own action.
        b->setFocusPolicy(Qt::TabFocus);
        platform::setGeometryTwips(b, l, t, w, h);
        return b;
    };
    auto grafico = [&](QWidget* padre, const char* nombre, const QString& texto, const QString& ayuda, double l,
                       double t, double w, double h) {
        auto* b = named<QToolButton>(padre, QString::fromLatin1(nombre));
        b->setText(texto);
        b->setToolTip(ayuda);
        platform::setGeometryTwips(b, l, t, w, h);
        return b;
    };

    // Header.
    Label1 = etiqueta(this, "Label1", QStringLiteral("&Número:"), 120, 90, 1065, 210);
    txtNumero = caja(this, "txtNumero", 1200, 60, 1215);
    Label1->setBuddy(txtNumero);
    Picture5 = grafico(this, "Picture5", QStringLiteral("▲"), QString(), 2400, 60, 240, 180);
    Picture4 = grafico(this, "Picture4", QStringLiteral("▼"), QString(), 2400, 240, 240, 180);
    cmbSerie = lista(this, "cmbSerie", false, 2640, 60, 1095);
    Label2 = etiqueta(this, "Label2", QStringLiteral("&Fecha:"), 3800, 90, 740, 210);
    txtFecha = caja(this, "txtFecha", 4560, 60, 1455);
    Label2->setBuddy(txtFecha);
    Picture6 = grafico(this, "Picture6", QStringLiteral("..."), QStringLiteral("Insertar Fecha"), 6000, 90, 300, 315);
    Command14 = boton(this, "Command14", QStringLiteral("Modo táctil"), 6240, 60, 1470, 810);
    Label27 = etiqueta(this, "Label27", QStringLiteral("&Dependiente:"), 9120, 120, 1230, 210);
    lblDependiente = lista(this, "lblDependiente", false, 8880, 60, 3135);
    Label27->setBuddy(lblDependiente);
    Label3 = etiqueta(this, "Label3", QStringLiteral("C&liente:"), 120, 520, 1065, 210);
    Command1 = boton(this, "Command1", QStringLiteral("Cliente"), 120, 450, 1095, 435);
    txtCodCli = caja(this, "txtCodCli", 1200, 490, 1335);
    cmbClientes = lista(this, "cmbClientes", true, 1200, 480, 4815, static_cast<Basico::Combo_Al_Desplegar*>(nullptr));
    Label3->setBuddy(cmbClientes);
    Command4 = grafico(this, "Command4", QStringLiteral("?"), QStringLiteral("Localizar Clientes"), 6000, 480, 375, 375);
    lblCProv = etiqueta(this, "lblCProv", QStringLiteral("&Número del proveedor:"), 6600, 520, 2100, 210);
    txtCProv = caja(this, "txtCProv", 8880, 480, 2175);
    txtCProv->setMaxLength(50);
    lblCProv->setBuddy(txtCProv);
    chIvaIncluido = named<QCheckBox>(this, QStringLiteral("chIvaIncluido"), QStringLiteral("Precios con Iva incluido"));
    platform::setGeometryTwips(chIvaIncluido, 7080, 600, 2895, 255);
    // The workshop's controls share the party row's right end (Coloca_Panel_Lineas).
    Command6 = boton(this, "Command6", QStringLiteral("Avería"), 9840, 480, 1200, 375);
    Command6->setToolTip(QStringLiteral("Datos avería Cliente"));
    Command3 = boton(this, "Command3", QStringLiteral("Mano Obra"), 6840, 480, 1530, 375);
    lblMObra = etiqueta(this, "lblMObra", QString(), 7800, 480, 1200, 375);
    lblMObra->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblMObra->setToolTip(QStringLiteral("Total mano de obra"));

    // Entry row.
    Label4 = etiqueta(this, "Label4", QStringLiteral("&Código"), 60, 1080, 2055, 255);
    cmbCodigo = lista(this, "cmbCodigo", true, 60, 1365, 2055);
    Label4->setBuddy(cmbCodigo);
    Label7 = etiqueta(this, "Label7", QStringLiteral("C&oncepto"), 2100, 1080, 3000, 255);
    cmbConcepto = lista(this, "cmbConcepto", true, 2100, 1365, 3975);
    Label7->setBuddy(cmbConcepto);
    lblExists = etiqueta(this, "lblExists", QStringLiteral("Stock"), 5835, 1080, 615, 285);
    lblExists->setToolTip(QStringLiteral("Existencias actuales"));
    Command5 = grafico(this, "Command5", QStringLiteral("?"), QStringLiteral("Localizar Artículos"), 6080, 1350, 375, 375);
    Label8 = etiqueta(this, "Label8", QStringLiteral("&Uds."), 6435, 1080, 615, 255);
    txtUds = caja(this, "txtUds", 6435, 1365, 615);
    txtUds->setText(QStringLiteral("1"));
    Label8->setBuddy(txtUds);
    Label9 = etiqueta(this, "Label9", QStringLiteral("&Prec. Unit."), 7035, 1080, 1050, 255);
    txtPrecio = caja(this, "txtPrecio", 7035, 1365, 1050);
    Label9->setBuddy(txtPrecio);
    Command11 = grafico(this, "Command11", QStringLiteral("+"),
                        QStringLiteral("Cambiar precio sin impuestos a precio con impuestos"), 8085, 1365, 375, 375);
    // Lies exactly over Command11, as the two conversions are alternatives. Whoever shows one must
    // hide the other; Muestra starts each document with this one visible.
    Command8 = grafico(this, "Command8", QStringLiteral("-"),
                       QStringLiteral("Cambiar precio con impuestos a precio sin impuestos"), 8085, 1365, 375, 375);
    Label11 = etiqueta(this, "Label11", QStringLiteral("%Dto"), 8460, 1080, 495, 255);
    txtDto = caja(this, "txtDto", 8460, 1365, 495);
    Label12 = etiqueta(this, "Label12", QStringLiteral("&Total"), 8940, 1080, 1215, 255);
    txtTotal_Linea = caja(this, "txtTotal_Linea", 8940, 1365, 1215);
    Label12->setBuddy(txtTotal_Linea);
    Label24 = etiqueta(this, "Label24", QStringLiteral("%Iva"), 10125, 1080, 645, 255);
    cmbTasa = lista(this, "cmbTasa", false, 10120, 1365, 645);
    Command12 = grafico(this, "Command12", QStringLiteral("▣"), QStringLiteral("Muestra imagen artículo"), 10600, 1080,
                        300, 300);
    Picture3 = grafico(this, "Picture3", QStringLiteral("▼"), QStringLiteral("Introducir la línea"), 10620, 1395, 255, 300);
    lblSerie = etiqueta(this, "lblSerie", QStringLiteral("&NºSerie:"), 60, 1745, 2000, 255);
    txtSerie = caja(this, "txtSerie", 2100, 1725, 4815);
    lblSerie->setBuddy(txtSerie);

    Grid = named<platform::Grid>(this, QStringLiteral("Grid"));
    Grid->setFixedRows(0);
    Grid->setFixedCols(0);
    Grid->setCols(9);
    // The grid keeps one blank row after the document's lines, so an empty document has one row
    // and a document of three lines has four. Filas_Grid and the filling in Muestra_Guardado count
    // on it.
    Grid->setRows(1);

    // Discount panel.
    Picture7 = named<QWidget>(this, QStringLiteral("Picture7"));
    platform::setGeometryTwips(Picture7, 1400, 2400, 9495, 855);
    Label25 = etiqueta(Picture7, "Label25", QStringLiteral("&Subtotal:"), 60, 60, 1000, 255);
    txtSubTotal = caja(Picture7, "txtSubTotal", 1100, 30, 1500);
    Label25->setBuddy(txtSubTotal);
    Label26 = etiqueta(Picture7, "Label26", QStringLiteral("&Descuento") + QString(39, u' ') + u':', 60, 480, 1500, 255);
    cmbTDescuento = lista(Picture7, "cmbTDescuento", true, 2700, 450, 3000);
    Label26->setBuddy(cmbTDescuento);
    txtDtoAbs = caja(Picture7, "txtDtoAbs", 5800, 450, 1500);

    // Totals panel.
    Picture2 = named<QWidget>(this, QStringLiteral("Picture2"));
    platform::setGeometryTwips(Picture2, 120, 3240, 10695, 2775);
    QWidget* p2 = Picture2;
    Label23 = etiqueta(p2, "Label23", QStringLiteral("Unidades totales:"), 60, 60, 1500, 255);
    lblUds = etiqueta(p2, "lblUds", QString(), 1600, 60, 900, 255);
    Label19 = etiqueta(p2, "Label19", QStringLiteral("&Base"), 60, 360, 600, 255);
    txtBase = caja(p2, "txtBase", 700, 330, 1500);
    Label19->setBuddy(txtBase);
    lstBase = named<QListWidget>(p2, QStringLiteral("lstBase"));
    platform::setGeometryTwips(lstBase, 700, 700, 1500, 700);
    lstBase->hide();
    Label18 = etiqueta(p2, "Label18", QStringLiteral("&I.V.A."), 2300, 360, 700, 255);
    Label21 = etiqueta(p2, "Label21", QStringLiteral("%"), 3000, 360, 150, 255);
    txtPorcIva = caja(p2, "txtPorcIva", 3150, 330, 600);
    Label18->setBuddy(txtPorcIva);
    Label20 = etiqueta(p2, "Label20", QStringLiteral("Importe"), 3800, 360, 700, 255);
    txtImpIva = caja(p2, "txtImpIva", 4500, 330, 1200);
    Label15 = etiqueta(p2, "Label15", QStringLiteral("&Rec. Eq."), 2300, 760, 700, 255);
    Label17 = etiqueta(p2, "Label17", QStringLiteral("%"), 3000, 760, 150, 255);
    txtPorcRec = caja(p2, "txtPorcRec", 3150, 730, 600);
    Label15->setBuddy(txtPorcRec);
    Label16 = etiqueta(p2, "Label16", QStringLiteral("Importe"), 3800, 760, 700, 255);
    txtImpRec = caja(p2, "txtImpRec", 4500, 730, 1200);
    Label10 = etiqueta(p2, "Label10", QStringLiteral("R&etención"), 2300, 1160, 700, 255);
    Label14 = etiqueta(p2, "Label14", QStringLiteral("%"), 3000, 1160, 150, 255);
    txtPorcRet = caja(p2, "txtPorcRet", 3150, 1130, 600);
    Label10->setBuddy(txtPorcRet);
    Label13 = etiqueta(p2, "Label13", QStringLiteral("Importe"), 3800, 1160, 700, 255);
    txtImpRet = caja(p2, "txtImpRet", 4500, 1130, 1200);
    Label22 = etiqueta(p2, "Label22", QStringLiteral("T O T A L"), 5900, 360, 1950, 255);
    Label22->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtTotal = caja(p2, "txtTotal", 7900, 330, 2000);
    txtTotal->setEnabled(false);
    for (QLineEdit* c : {txtBase, txtImpIva, txtImpRec, txtImpRet, txtTotal, txtPorcIva, txtPorcRec, txtPorcRet})
        c->setFont(courier);
    Label5 = etiqueta(p2, "Label5", QStringLiteral("O&bservaciones:"), 1380, 1300, 1460, 255);
    txtObservaciones = named<platform::LazyTextEdit>(p2, QStringLiteral("txtObservaciones"));
    txtObservaciones->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    platform::setGeometryTwips(txtObservaciones, 2850, 1300, 2200, 750);
    Label5->setBuddy(txtObservaciones);
    Label6 = etiqueta(p2, "Label6", QStringLiteral("&Forma de Pago:"), 1380, 2140, 1460, 255);
    txtFPago = lista(p2, "txtFPago", true, 2850, 2140, 2200);
    Label6->setBuddy(txtFPago);
    chCobro = named<QCheckBox>(p2, QStringLiteral("chCobro"), QStringLiteral("Cobrado"));
    platform::setGeometryTwips(chCobro, 7300, 2170, 1200, 255);
    lblPaso = etiqueta(p2, "lblPaso", QStringLiteral("Paso a ..."), 5140, 1300, 2000, 450);
    lblNumPaso = etiqueta(p2, "lblNumPaso", QString(), 7140, 1300, 1000, 255);
    lblPaso->hide();
    lblNumPaso->hide();
    cmdOrigen = boton(p2, "cmdOrigen", QString(), 5900, 1200, 2400, 300);
    cmdDestino = boton(p2, "cmdDestino", QString(), 8400, 1200, 2200, 300);
    cmdOrigen->hide();
    cmdDestino->hide();
    butRestaurar = boton(p2, "butRestaurar", QStringLiteral("Restaurar"), 4700, 2605, 960, 525);
    // Takes the same place as butRestaurar: a stored document offers deleting, a new one
    // restoring. Muestra_Guardado and Muestra_Restaurar each show one, raise it and hide the
    // other.
    butEliminar = boton(p2, "butEliminar", QStringLiteral("Borrar"), 4700, 2605, 960, 525);
    Command9 = boton(p2, "Command9", QStringLiteral("Etiquetas"), 5680, 2605, 960, 525);
    Command26 = boton(p2, "Command26", QStringLiteral("Imprimir"), 6660, 2605, 960, 525);
    Command2 = boton(p2, "Command2", QStringLiteral("Pasar a ...\n(Ctrl+P)"), 7640, 2605, 1350, 525);
    // Shares its place with Command2. Code that shows this button has to hide the other, as the
    // Prepara methods do for tickets.
    cmdEspera = boton(p2, "cmdEspera", QStringLiteral("Venta en\nespera"), 7640, 2605, 1350, 525);
    cmdOk = boton(p2, "cmdOk", QStringLiteral("Aceptar\n(F6)"), 9010, 2605, 830, 525);
    Command7 = boton(p2, "Command7", QStringLiteral("Salir\n(Esc)"), 9860, 2605, 830, 525);
    Command13 = boton(this, "Command13", QStringLiteral("Márgenes"), 0, 2400, 1380, 400);
    Command15 = boton(this, "Command15", QStringLiteral("Descuento total"), 0, 2850, 1380, 400);
    // The two buttons left of the discount panel take a smaller letter, so that their captions fit.
    for (QPushButton* b : {Command13, Command15}) {
        QFont letra = b->font();
        // A font set in pixels reports a point size of -1 and is left as it is by this test too. A
        // 9 point letter becomes 8, and one of 7 points or less is not reduced further.
        if (letra.pointSizeF() > 7) {
            letra.setPointSizeF(letra.pointSizeF() - 1);
            b->setFont(letra);
        }
    }

    // Hidden at load.
    for (QWidget* w : {static_cast<QWidget*>(lblCProv), static_cast<QWidget*>(txtCProv),
                       static_cast<QWidget*>(chIvaIncluido), static_cast<QWidget*>(Command6),
                       static_cast<QWidget*>(Command3), static_cast<QWidget*>(lblMObra),
                       static_cast<QWidget*>(Command11), static_cast<QWidget*>(lblSerie),
                       static_cast<QWidget*>(txtSerie)})
        w->hide();

    // Commands whose service comes with the saving, printing, conversion, labels, margins
    // and touch-till work: present and disabled until it is there.
    for (QWidget* w : {static_cast<QWidget*>(cmdOk), static_cast<QWidget*>(cmdEspera),
                       static_cast<QWidget*>(butEliminar), static_cast<QWidget*>(Command26),
                       static_cast<QWidget*>(Command9),
                       static_cast<QWidget*>(Command13), static_cast<QWidget*>(Command14)})
        w->setEnabled(false);
    Instala_Grabado();
    Instala_Taller();
    Instala_Impresion();

    // Focus order of the input controls.
    const QList<QWidget*> orden = {txtNumero, txtFecha, txtCodCli, cmbClientes, cmbCodigo, cmbConcepto, txtUds,
                                   txtPrecio, txtDto, txtTotal_Linea, txtSerie, Command4, Command5, chCobro,
                                   txtBase, txtPorcIva, txtPorcRec, txtPorcRet, txtObservaciones, butRestaurar,
                                   Command7};
    // setTabOrder links one pair at a time, so the chain is built from each control and the one
    // before it, starting at the second.
    for (int i = 1; i < orden.size(); ++i)
        setTabOrder(orden[i - 1], orden[i]);

    // Events.
    connect(Command7, &QPushButton::clicked, this, [this] { Salir(); });
    connect(Command2, &QPushButton::clicked, this, [this] { frmPasar::Entrar(*this); });
    connect(butRestaurar, &QPushButton::clicked, this, [this] { Restaurar(); });
    connect(Command1, &QPushButton::clicked, this, [this] {
        Abre_Datos_Cliente(true);
        cmbCodigo->setFocus();
    });
    connect(Command4, &QToolButton::clicked, this, [this] { Busca_Parte(); });
    connect(Command15, &QPushButton::clicked, this, [this] { Descuento_Total(); });
    connect(Command14, &QPushButton::clicked, this, [this] { Cambia_A_Tactil(); });
    connect(Command5, &QToolButton::clicked, this, [this] { Busca_Articulos(); });
    connect(Picture4, &QToolButton::clicked, this, [this] { Anterior(); });
    connect(Picture5, &QToolButton::clicked, this, [this] { Siguiente(); });
    connect(Picture6, &QToolButton::clicked, this,
            [this] { txtFecha->setText(frmCalendar::Devuelve_Fecha(txtFecha->text())); });
    // The caption is the only place that holds the target, so it is taken apart again. The first 8
    // characters are "Origen: "; with "Origen: Fact.12" the rest is "Fact.12", the point is at
    // index 4, and the type is "Fact" and the number "12". A caption without a point opens
    // nothing. Changing the caption in Busca_Documento_Origen means changing this too.
    connect(cmdOrigen, &QPushButton::clicked, this, [this] {
        const QString resto = cmdOrigen->text().mid(8);
        const int punto = resto.indexOf(u'.');
        if (punto < 0)
            return;
        Abre_Enlace(resto.left(punto), resto.mid(punto + 1), cmdOrigen->property("ano").toInt());
    });
    // The destination's caption is decoded with the help of the present document type, because the
    // link is written from its point of view. A year of 0, which is also what an unset property
    // gives, is passed as no year, and Abre_Enlace then keeps the current one.
    connect(cmdDestino, &QPushButton::clicked, this, [this] {
        const auto d = Universal::Tipo_Destino(cmdDestino->text(), est().Nombre_Form);
        const int ano = cmdDestino->property("ano").toInt();
        if (d)
            Abre_Enlace(d->Nombre_Form, d->Numero, ano > 0 ? std::optional<int>(ano) : std::nullopt);
    });
    // This signal also fires when code fills or sets the combo, not just for the user. The
    // boActuaSerie flag, tested first in cmbSerie_Click, is what tells the two apart.
    connect(cmbSerie, &QComboBox::currentIndexChanged, this, [this] { cmbSerie_Click(); });
    Conecta_Totales();

    Conecta_Lineas();

    // Window-level keys and the focus handling of the boxes that act when left.
    platform::watchKeyPresses();
    // The filter goes on the window and on the children that exist at this point, including the
    // line edits inside the editable combos, so a control created later needs its own
    // installation. A key that a child leaves unhandled travels up to its parent and can pass
    // through the filter more than once.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// --- Load, activation, size, keys, close -----------------------------------------------------

void frmUniversal::Form_Load()
{
    // Prepares a window that is not visible yet: resets the flags, sizes it, loads the lists and
    // clears the document area. It reads Nombre_Form throughout, and that decides the size file,
    // the print settings and the controls offered. Muestra is left to the first activation.
    Universal::Estado_Editor& e = est();
    e.Utilizando = true;
    if (Universal::Ganchos().Mensaje_Visor_Bienvenida)
        Universal::Ganchos().Mensaje_Visor_Bienvenida();
    e.boPreguntaCierre = true;
    m_totalAgrandado = false;
    e.boImpreso = false;
    Establece_Dimensiones();
    m_controlPulsado = false;
    // Must be off before Rellena_Series, further down, fills the combo. Otherwise the index change
    // would run Cambia_Serie and turn the document to be opened into a new one.
    e.boActuaSerie = false;
    e.Lista_Vendedores = Universal::Lee_Vendedores();
    m_yaActivado = false;
    e.Desglose = Basico::boDesglosa ? 1 : 0;
    // Construye left this button and the margins one disabled. Each is enabled when its hook holds
    // a function, so a program started without that service shows the button greyed.
    Command14->setEnabled(bool(Universal::Ganchos().Abre_Tactil));
    Command13->setEnabled(bool(Universal::Ganchos().Margenes));
    Habilita_Impresion();
    Rellena_Clientes();
    Rellena_Tasas();
    // Loads the kinds of document discount. When the database or the query fails the list simply
    // stays empty, and rows with a null name are skipped.
    if (auto db = Basico::abreVentas()) {
        if (auto rs = db->openRecordset(QStringLiteral("SELECT Nombre FROM TDescAbs ORDER BY Nombre")))
            for (; !rs->eof(); rs->moveNext())
                if (!rs->isNull(QStringLiteral("Nombre")))
                    cmbTDescuento->addItem(rs->text(QStringLiteral("Nombre")));
    }
    ConfImp::Lee_Configuraciones_Impresion(Universal::Fichero_Configuracion(e.Nombre_Form));
    Visualiza_Finales();
    Limpia_Documento();
    Prepara_Tipo();
    Rellena_Series();
    m_muestraEnCurso = false;
}

// Shows or hides the controls that depend on the document type. Purchases and transfers have no
// repair data, labour or customer button and return early; purchases add the supplier's own
// number, while transfers also lose the party search. Among the rest, tickets hide the repair
// controls and the conversion button, and the other types show the repair ones.
void frmUniversal::Prepara_Tipo()
{
    const QString& tipo = est().Nombre_Form;
    Label3->setText(Universal::Etiqueta_Parte(tipo));
    const bool compra = Universal::EsCompra(tipo);
    const bool traspaso = Universal::EsTraspaso(tipo);
    if (compra || traspaso) {
        Command6->hide();
        Command1->hide();
        Command3->hide();
        lblMObra->hide();
        if (compra) {
            Command4->setToolTip(QStringLiteral("Localización de Proveedores"));
            Command2->hide();
            lblCProv->show();
            txtCProv->show();
        } else {
            Command4->hide();
            lblCProv->hide();
            txtCProv->hide();
        }
        return;
    }
    if (tipo == QLatin1String("Ticket")) {
        for (QWidget* w : {static_cast<QWidget*>(Command6), static_cast<QWidget*>(Command3),
                           static_cast<QWidget*>(lblMObra), static_cast<QWidget*>(Command2),
                           static_cast<QWidget*>(lblCProv), static_cast<QWidget*>(txtCProv)})
            w->hide();
    } else {
        // Invoices, delivery notes, quotes and repair orders carry repair data and labour.
        for (QWidget* w : {static_cast<QWidget*>(Command6), static_cast<QWidget*>(Command3),
                           static_cast<QWidget*>(lblMObra)})
            w->show();
    }
    // Puts the seller list 50 twips under its label and keeps its own left edge. With the label
    // where Construye put it, at 120 and 210 high, the list goes to 120 + 210 + 50 = 380.
    // Purchases and transfers have returned before this.
    const QRect l = platform::geometryTwips(Label27);
    const QRect d = platform::geometryTwips(lblDependiente);
    platform::moveTwips(lblDependiente, d.x(), l.y() + l.height() + 50);
}

// The room available for the window, in twips at 15 per pixel: a viewport 1000 pixels wide gives
// 15000. Without a main area the screen is used, and without a screen the design size, 11025 by
// 6045 twips, which is 735 by 403 pixels.
QRect frmUniversal::Area_Cliente() const
{
    QSize px;
    if (QMdiArea* area = Basico::areaPrincipal())
        px = area->viewport()->size();
    else if (QScreen* s = QGuiApplication::primaryScreen())
        px = s->availableSize();
    else
        px = QSize(int(kAnchoDiseno / 15), int(kAltoDiseno / 15));
    return QRect(0, 0, px.width() * 15, px.height() * 15);
}

// Restores the size kept for this document type, or fills the area when its file cannot be read.
// The first line of the file is the width and the second the height, the order in which
// Graba_Dimensiones writes them.
void frmUniversal::Establece_Dimensiones()
{
    const QRect area = Area_Cliente();
    const auto lineas = platform::readLines(Basico::Ruta_Fichero(Universal::Fichero_Dimensiones(est().Nombre_Form)));
    if (!lineas) {
        platform::resizeTwips(this, area.width(), area.height());
        return;
    }
    // value() yields an empty text for a line the file does not have, so a short file does not
    // break the reading.
    const double w = Universal::Valor(lineas->value(0).trimmed());
    const double h = Universal::Valor(lineas->value(1).trimmed());
    // Each measure is judged on its own, and one under 200 twips or larger than the area is
    // replaced by the area's. In an area 15000 wide, a stored 12000 is kept and a stored 18000
    // becomes 15000, so a size saved on a larger screen still fits.
    const double ancho = (w >= 200 && w <= area.width()) ? w : area.width();
    const double alto = (h >= 200 && h <= area.height()) ? h : area.height();
    platform::resizeTwips(this, ancho, alto);
}

void frmUniversal::Graba_Dimensiones()
{
    // A frame filling the inner area is kept as the area's size, so that the next opening fills
    // it too (the window inside is smaller by the frame's borders).
    double ancho = m_ultimoAncho;
    double alto = m_ultimoAlto;
    if (const QMdiSubWindow* sub = Basico::Subventana(this); sub && sub->mdiArea()
        && (sub->isMaximized() || sub->geometry() == QRect(QPoint(0, 0), sub->mdiArea()->viewport()->size()))) {
        const QRect area = Area_Cliente();
        ancho = area.width();
        alto = area.height();
    }
    // The size is kept per document type and comes from the last resizeEvent, unless the frame was
    // filling the area. The type is read now, so after following a link to another type the size
    // is saved under that one.
    platform::writeLines(Basico::Ruta_Fichero(Universal::Fichero_Dimensiones(est().Nombre_Form)),
                         {platform::settingsNumber(ancho, 7), platform::settingsNumber(alto, 7)});
}

void frmUniversal::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show goes on. Later ones, after a minimise for instance, must neither connect
    // to the area a second time nor load the document again over what is being typed.
    if (m_yaActivado)
        return;
    if (auto* sub = Basico::Subventana(this))
        if (QMdiArea* area = sub->mdiArea())
            connect(area, &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* activa) {
                if (activa == sub && m_yaActivado) {
                    // The tax rates are global and belong to whichever series was loaded last, so
                    // another window may have changed them while this one was behind. They are
                    // reloaded on coming to the front, before the totals area is laid out with
                    // them.
                    Basico::Carga_Impuestos_Serie(Serie(), est().Corrector);
                    Visualiza_Finales(false);
                }
            });
    Activa();
}

// On the first call loads the sellers and then the document. The sellers must come first, because
// Muestra selects the document's seller by looking for the name in that list. The taxes are
// reloaded on every call.
void frmUniversal::Activa()
{
    if (!m_yaActivado) {
        m_yaActivado = true;
        Rellena_Dependientes();
        Muestra();
        est().boActuaSerie = true;
    }
    Basico::Carga_Impuestos_Serie(Serie(), est().Corrector);
    Visualiza_Finales(false);
}

// Lays the lower panels out for the new size and notes the size in twips, which Graba_Dimensiones
// writes when the window closes.
void frmUniversal::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Visualiza_Finales(false);
    m_ultimoAncho = width() * 15.0;
    m_ultimoAlto = height() * 15.0;
}

// Sees the events of the window and its controls before they do; returning true swallows them. The
// order of the tests matters: completion lists first, then the entry line's own handling, then
// open drop-down lists, and only after those the window's keys and the boxes that act on entering
// or leaving.
bool frmUniversal::eventFilter(QObject* watched, QEvent* event)
{
    // A completion list takes only Enter from the window; its other keys stay its own.
    if (Caja_De_Lista(watched))
        return Filtro_Lineas(watched, event);
    if (Filtro_Lineas(watched, event))
        return true;
    // An open drop-down list keeps its keys: Esc closes the list, not the window.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window()->windowType() == Qt::Popup)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->isAutoRepeat())
            break;
        // Remembers that Control went down, for the release of the letter that follows. Each
        // release clears it, so in Ctrl+P the P has to be released first: if Control is let go
        // before it, the release of P finds the flag off and does nothing.
        if (k->key() == Qt::Key_Control)
            m_controlPulsado = true;
        // Esc and F6 act on the release of their own press: a key whose press closed a window
        // over this one (the customer's data, a message, the payment window) does nothing here.
        if (k->key() == Qt::Key_Escape)
            return true;
        if (k->key() == Qt::Key_F6)
            return true;
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            && (watched == cmbClientes || watched == cmbClientes->lineEdit())) {
            // Moving the focus is enough: it makes the customer box lose it, and the FocusOut
            // branch below looks the customer up if the text has changed.
            cmbCodigo->setFocus();
            return true;
        }
        // Enter in the number shows that document, as leaving the box does.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && watched == txtNumero) {
            // Called directly so that the document is on screen before the focus moves. When
            // Foco_Parte then takes the focus away, the FocusOut branch calls it again, but by
            // then the remembered number equals the text and it returns at once.
            txtNumero_LostFocus();
            Foco_Parte();
            return true;
        }
        break;
    }
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->isAutoRepeat())
            break;
        const bool control = m_controlPulsado;
        const int tecla = k->key();
        const bool propia = platform::ownKeyRelease(k, this);
        m_controlPulsado = false;
        if (tecla == Qt::Key_Escape) {
            if (propia)
                Salir();
            return true;
        }
        // F6 works alone, while the letters count as commands only with Control. Others fall
        // through to the control that has the focus.
        if (tecla == Qt::Key_F6 || (control && (tecla == Qt::Key_R || tecla == Qt::Key_I || tecla == Qt::Key_O
                                                 || tecla == Qt::Key_L || tecla == Qt::Key_P))) {
            if (propia)
                Tecla_Soltada(tecla);
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        if (watched == txtNumero) {
            // The number on entry is kept as a property of the box, since code that sets the
            // number itself has to update it too; otherwise leaving the box would be taken for a
            // change by the user.
            txtNumero->setProperty("alEntrar", txtNumero->text());
        } else if (watched == cmbClientes || watched == cmbClientes->lineEdit()) {
            m_textoAlEntrar = cmbClientes->currentText();
        } else if (watched == txtCodCli) {
            m_textoAlEntrar = sinComodines(txtCodCli->text());
        }
        break;
    case QEvent::FocusOut:
        if (watched == txtNumero) {
            txtNumero_LostFocus();
        } else if (watched == cmbClientes->lineEdit()
                   || (watched == cmbClientes && !cmbClientes->isAncestorOf(QApplication::focusWidget()))) {
            // The combo and its inner line edit both report losing the focus, and moving between
            // them does not count as leaving. The new text is noted before the lookup, because
            // that may open a window and cause another FocusOut, which then finds nothing changed.
            if (cmbClientes->currentText() != m_textoAlEntrar && !est().Mostrando) {
                m_textoAlEntrar = cmbClientes->currentText();
                Fija_Datos_Cliente();
            }
        } else if (watched == txtCodCli) {
            // Cleaned before comparing, as the text kept on entry was cleaned too. For a new code
            // the name is set first, since the check of prices with tax included falls back on the
            // name when there is no code to go by.
            txtCodCli->setText(sinComodines(txtCodCli->text()));
            if (txtCodCli->text() != m_textoAlEntrar) {
                m_textoAlEntrar = txtCodCli->text();
                Fija_Nombre_Por_Codigo();
                Revisa_Iva_Incluido();
                Asigna_Forma_Pago_Por_Codigo_Cliente();
            }
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Carries out a command key once its own release has been recognised. Ctrl+R reloads without the
// question that the restore button asks, and F6 and Ctrl+O both accept the document.
void frmUniversal::Tecla_Soltada(int tecla)
{
    switch (tecla) {
    case Qt::Key_R:
        Muestra();
        break;
    case Qt::Key_L:
        Busca_Articulos();
        break;
    case Qt::Key_F6:
    case Qt::Key_O:
        // Accepting with the keys is a normal sale, so a mark left by an earlier attempt to put it
        // on hold is removed before the checks begin.
        m_espera = false;
        Comprueba_Y_Acepta();
        break;
    case Qt::Key_I:
        Imprime_Sin_Grabar();
        break;
    case Qt::Key_P:
        // As its button: only where the button is offered.
        if (Command2->isVisibleTo(this) && Command2->isEnabled())
            Command2->click();
        break;
    default:
        break;
    }
}

void frmUniversal::Salir()
{
    form_support::closeForm(this);
}

// When the close is refused the event is ignored and nothing else changes, m_cerrado included,
// which is how Descarga learns of it. When it goes ahead, the general taxes replace those of the
// series, the size is saved while the frame still exists, and the global pointer is cleared so
// that Instancia no longer returns a window about to be deleted.
void frmUniversal::closeEvent(QCloseEvent* event)
{
    if (!Basico::Confirma_Cierre(*this)) {
        event->ignore();
        return;
    }
    est().Utilizando = false;
    if (Universal::Ganchos().Mensaje_Visor_Bienvenida)
        Universal::Ganchos().Mensaje_Visor_Bienvenida();
    Basico::Carga_Impuestos();
    Graba_Dimensiones();
    m_cerrado = true;
    if (g_frmUniversal == this)
        g_frmUniversal = nullptr;
    event->accept();
}

// A hook that has not been installed counts as no serial printing open; calling it without the
// first test would throw.
bool frmUniversal::Impresion_En_Serie_Abierta() const
{
    return Universal::Ganchos().Impresion_En_Serie_Abierta && Universal::Ganchos().Impresion_En_Serie_Abierta();
}

// New documents ask whenever boPreguntaCierre is on; a stored one asks only if it has been changed
// since. Turning the flag off silences both cases.
bool frmUniversal::Pregunta_Cierre() const
{
    // A stored document shown as its file holds it (one a conversion just made included) has
    // nothing to lose.
    return est().boPreguntaCierre && (est().ID_Actual == -1 || Cambiado_Desde_Grabado());
}

// The grid's blank row is included, so 1 means an empty document and callers test for more than 1.
// Two article lines and one labour line give 3 + 1 = 4.
int frmUniversal::Filas_Grid() const
{
    // Labour lines count as lines: a repair with labour only is not closed unasked either.
    return Grid->rows() + int(est().Lineas_Obra.size());
}

QString frmUniversal::Titulo() const
{
    return windowTitle();
}

void frmUniversal::Enfoca()
{
    if (auto* sub = Basico::Subventana(this)) {
        if (QMdiArea* area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    } else {
        activateWindow();
    }
}

// --- Commands ------------------------------------------------------------------------------

void frmUniversal::Restaurar()
{
    if (platform::msgBox(QStringLiteral("¿Realmente desea restaurar el formulario actual?"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Question, windowTitle())
        != platform::MsgResult::Yes)
        return;
    // Loads again according to ID_Actual: a stored document is read from its file once more, while
    // a new one is blanked and keeps the number in its box.
    Muestra();
}

void frmUniversal::Busca_Parte()
{
    QMdiArea* area = Basico::areaPrincipal();
    if (Universal::EsCompra(est().Nombre_Form)) {
        // The search window can outlive this editor, as it stays open beside it. The guarded
        // pointer turns null when the editor is deleted, and the callback then does nothing. The
        // customer search below does the same.
        QPointer<frmUniversal> yo(this);
        frmLocProveedores* w = frmLocProveedores::Entrar(QStringLiteral("Proveedor"), 1, area,
                                                         [yo](const QString&, const QString& nombre) {
                                                             if (!yo)
                                                                 return;
                                                             yo->cmbClientes->setCurrentText(nombre);
                                                             yo->cmbClientes->setFocus();
                                                             yo->Enfoca();
                                                         });
        if (w)
            w->setFocus();
        return;
    }
    QPointer<frmUniversal> yo(this);
    frmLocClientes* w = frmLocClientes::Abre(1, QStringLiteral("Nombre"), [yo](const QString& codigo, const QString& nombre) {
        if (!yo)
            return;
        yo->txtCodCli->setText(codigo);
        // Picking from the list sets the name by code, so the work normally done on leaving the
        // box is done here, step by step: first the party's data into the shared state, then the
        // price level and payment, and last the discount and surcharge.
        yo->cmbClientes->setCurrentText(nombre);
        Universal::Estado_Editor& e = est();
        e.Nombre = nombre;
        if (const auto d = Partes::Lee_Cliente(nombre, codigo)) {
            e.Calle = d->calle;
            e.DNI = d->dni;
            e.Poblacion = d->poblacion;
            e.Provincia = d->provincia;
            e.CPostal = d->cpostal;
            e.Tfno = d->tfno;
            e.FacturarA = d->facturarA;
            e.CodFacturarA = d->codFacturarA;
        }
        if (const auto p = Partes::Busca(e.Nombre_Form, nombre, codigo)) {
            if (p->nivelPrec)
                e.NivelPrec = *p->nivelPrec;
            if (e.Nombre_Form != QLatin1String("Ticket") && p->datosBancarios)
                yo->txtFPago->setCurrentText(*p->datosBancarios);
        }
        yo->Asigna_Forma_Pago_Por_Codigo_Cliente();
        yo->Revisa_Iva_Incluido();
        // Comes last because it reads the name and code just placed in the boxes, and may stop to
        // ask whether the customer's discount applies to the whole sale.
        yo->Establece_Comunes_Clientes();
    }, area);
    if (w)
        w->setFocus();
}

void frmUniversal::Busca_Articulos()
{
    if (frmLocArts* w = frmLocArts::Entrar(QStringLiteral("Concepto"), 1, this, Basico::areaPrincipal()))
        w->setFocus();
}

void frmUniversal::Recibe_Articulo(const Arts::Articulo_Elegido& articulo, bool)
{
    // Mostrando stays on while the boxes are filled. Giving the focus to txtUds can take it from
    // the customer box, whose FocusOut handling skips its lookup while the flag is set. The
    // article is then looked up explicitly, and the flag must be cleared at the end or customer
    // changes would go unnoticed.
    est().Mostrando = true;
    const QString codigo = Arts::Codigo_Elegido(articulo);
    cmbConcepto->setCurrentText(articulo.concepto);
    cmbCodigo->setCurrentText(codigo);
    txtUds->setFocus();
    m_codigoAlEntrar = codigo;
    Localiza_Articulo_Codigo();
    est().Mostrando = false;
}

// Refills the list of payment methods without losing the choice. Clearing the combo can also
// change its text, so that is saved first and put back for a document that is not new; a new one
// gets its default, cash for tickets and blank for the rest. If the methods cannot be read, the
// old list stays.
void frmUniversal::Rellena_Formas_Pago()
{
    const QString texto = txtFPago->currentText();
    const bool ticket = est().Nombre_Form == QLatin1String("Ticket");
    const auto formas = Partes::Formas_Pago(ticket);
    if (!formas)
        return;
    txtFPago->clear();
    txtFPago->addItems(*formas);
    if (est().ID_Actual != -1)
        txtFPago->setCurrentText(texto);
    else
        txtFPago->setCurrentText(ticket ? QStringLiteral("Efectivo") : QString());
}

void frmUniversal::Descuento_Total()
{
    // The typed answer has three outcomes: a valid percentage is applied to the lines, no answer
    // ends quietly, and anything else gets the warning and returns to the code box.
    const auto r = Universal::Descuento_Total(
        frmInput::Entrar(QStringLiteral("Introduzca el descuento total(%):"), QStringLiteral("Descuento total"), QString()));
    if (r.tipo == Universal::Respuesta_Descuento::Aplica) {
        Aplica_Descuento_Lineas(r.valor);
        return;
    }
    if (r.tipo == Universal::Respuesta_Descuento::Nada)
        return;
    platform::msgBox(QStringLiteral("Descuento no válido."), platform::MsgButtons::Ok, platform::MsgIcon::Exclamation,
                     QStringLiteral("Atención"));
    cmbCodigo->setFocus();
}

// Edits the party's data for this document. The starting values depend on the name: an empty one
// gives a blank form, the name the document already holds gives the document's own data, another
// known name gives its card, and an unknown one gives just the name. Cancelling leaves both the
// state and the boxes as they were.
void frmUniversal::Abre_Datos_Cliente(bool boConfirmar)
{
    Universal::Estado_Editor& e = est();
    frmDatosClis dialogo(this);
    dialogo.boConfirmar = boConfirmar;
    dialogo.Prepara(cmbClientes->currentText(), txtCodCli->text(), !txtCodCli->isHidden());
    const QString nombre = cmbClientes->currentText();
    Partes::Datos d;
    if (nombre.isEmpty()) {
        d.facturarA = QString();
    } else if (nombre == e.Nombre) {
        // Filled by position, so this list has to follow the order of the fields in Partes::Datos.
        // If two text fields there changed places, the compiler would not notice and the data
        // would land in the wrong boxes.
        d = {txtCodCli->text(), e.Nombre, e.DNI, e.FacturarA, e.Calle, e.Poblacion, e.Provincia, e.CPostal, e.Tfno,
             e.CodFacturarA};
    } else if (const auto c = Partes::Lee_Cliente(nombre, txtCodCli->text())) {
        d = *c;
        d.nombre = nombre;
    } else {
        d.nombre = nombre;
    }
    d.codigo = txtCodCli->text();
    dialogo.Rellena(d);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    const Partes::Datos r = dialogo.Resultado();
    e.Nombre = r.nombre;
    e.Calle = r.calle;
    e.Poblacion = r.poblacion;
    e.Provincia = r.provincia;
    e.CPostal = r.cpostal;
    e.DNI = r.dni;
    e.FacturarA = r.facturarA;
    e.CodFacturarA = r.codFacturarA;
    cmbClientes->setCurrentText(r.nombre);
    // The name has been dealt with here, so it becomes the entry text; otherwise leaving the box
    // would look the customer up again.
    m_textoAlEntrar = r.nombre;
    txtCodCli->setText(r.codigo);
    e.Tfno = r.tfno;
}

// Empties the party data, the lines, the discount and the repair data held in the state. The
// number, date, series, payment and tax boxes are not touched, so callers have to set them.
void frmUniversal::Limpia_Documento()
{
    // Recalculation is held off while the boxes are emptied one by one, since each change would
    // work out totals from a half cleared document. It must be turned on again before leaving, as
    // the last line does.
    m_recalculoActivo = false;
    m_filaEditada = -1;
    m_boPulsadoGrid = false;
    Universal::Estado_Editor& e = est();
    e.Nombre.clear();
    e.DNI.clear();
    e.FacturarA.clear();
    e.CodFacturarA.clear();
    e.Calle.clear();
    e.Poblacion.clear();
    e.Provincia.clear();
    e.CPostal.clear();
    e.Tfno.clear();
    Prepara_Entrada_Linea();
    // Cutting the grid to one row does not blank that row, so its cells are emptied next. It is
    // then the blank row that follows the lines.
    Grid->setRows(1);
    for (int c = 0; c < Grid->cols(); ++c)
        Grid->setTextMatrix(0, c, QString());
    m_articulos.clear();
    Grid->setCol(Grid->cols() - 1);
    Grid->setColSel(1);
    txtSubTotal->clear();
    txtDtoAbs->clear();
    m_dtoAbsCargado.clear();
    cmbTDescuento->setCurrentText(QString());
    e.NSerie.clear();
    e.Tipo.clear();
    e.marca.clear();
    e.Modelo.clear();
    e.Descripcion.clear();
    m_recalculoActivo = true;
}

// --- Series and sellers --------------------------------------------------------------------

QString frmUniversal::Serie() const
{
    return cmbSerie->currentText();
}

void frmUniversal::Rellena_Series()
{
    const Series::Lista_Combo l = Series::Rellena_Series();
    cmbSerie->clear();
    for (int i = 0; i < l.series.size(); ++i) {
        cmbSerie->addItem(l.series.at(i));
        if (i == l.defecto)
            cmbSerie->setCurrentIndex(i);
    }
    // A QComboBox selects its first entry by itself when that is added, so having no default
    // series needs an explicit -1. Without it the first series would be taken.
    if (l.defecto < 0)
        cmbSerie->setCurrentIndex(-1);
    // A single series leaves nothing to choose. The hidden combo still holds it, and Serie() goes
    // on returning it.
    if (cmbSerie->count() < 2)
        cmbSerie->hide();
    Basico::Carga_Impuestos_Serie(Serie(), est().Corrector);
    Visualiza_Finales();
}

void frmUniversal::Rellena_Dependientes()
{
    m_dependientes = Universal::Lee_Vendedores();
    lblDependiente->clear();
    lblDependiente->addItems(m_dependientes);
    // Undoes the automatic choice of the first seller, so that none is assumed before Muestra
    // selects the document's own or, for a new document, the current one.
    lblDependiente->setCurrentIndex(-1);
    lblDependiente->setVisible(!m_dependientes.isEmpty());
    Label27->setVisible(!m_dependientes.isEmpty());
}

// Selects the series with that name. One not in the list leaves the present choice as it is, with
// no message.
void frmUniversal::Impon_Serie(const QString& Serie)
{
    int elegido = -1;
    for (int i = 0; i < cmbSerie->count(); ++i)
        if (cmbSerie->itemText(i) == Serie)
            elegido = i;
    if (elegido >= 0)
        cmbSerie->setCurrentIndex(elegido);
}

void frmUniversal::cmbSerie_Click()
{
    // Changes made while loading stop here. Past this point the user has chosen a series, and the
    // window moves to a new document in it.
    if (!est().boActuaSerie)
        return;
    Cambia_Serie();
    Basico::Carga_Impuestos_Serie(Serie(), est().Corrector);
    // The boxes take the rates of the series just loaded. One that is hidden gets 0 instead of its
    // rate, so that a tax not shown is not charged.
    txtPorcIva->setText(txtPorcIva->isHidden() ? QStringLiteral("0") : Basico::Numero_SQL(Basico::Tasas_Impuestos[1]));
    txtPorcRec->setText(txtPorcRec->isHidden() ? QStringLiteral("0") : Basico::Numero_SQL(Basico::Tasas_Impuestos[2]));
    txtPorcRet->setText(txtPorcRet->isHidden() ? QStringLiteral("0") : Basico::Numero_SQL(Basico::Retencion_Impuestos));
    Visualiza_Finales();
    Muestra();
}

// Turns the window to a new document of the chosen series: proposes its next number, marks the
// state as new and reads that series' print settings. The caller must still run Muestra to refresh
// the screen.
void frmUniversal::Cambia_Serie()
{
    Universal::Estado_Editor& e = est();
    txtNumero->setText(QString::number(Universal::Numero_Propuesto(e.Nombre_Form, Serie())));
    // The proposed number also becomes the entry value, so leaving the box does not treat it as
    // typed and look it up.
    txtNumero->setProperty("alEntrar", txtNumero->text());
    e.ID_Actual = -1;
    // The file must be picked for the series before the next line, which reads whichever file is
    // current.
    ConfImp::Fichero_Serie(Universal::Fichero_Configuracion(e.Nombre_Form), Serie());
    ConfImp::Lee_Configuraciones_Impresion(ConfImp::Fichero());
}

void frmUniversal::Refresca_Numero()
{
    const Universal::Estado_Editor& e = est();
    const qint32 n = Universal::Entero(txtNumero->text());
    const qint32 nuevo = Universal::Refresca_Numero(e.Nombre_Form, n, Serie(), e.Ano_Actual, e.ID_Actual);
    if (nuevo != n)
        txtNumero->setText(QString::number(nuevo));
}

// --- Display -------------------------------------------------------------------------------

void frmUniversal::Muestra()
{
    // Puts on screen the document that ID_Actual names, and is where opening, navigation, series
    // changes and restoring all end up. It prepares or reads the document and then works out
    // whether money is still owed on it.
    Universal::Estado_Editor& e = est();
    Universal::Vacia_Pagos();
    if (e.ID_Actual != -1)
        e.Origenes.clear();
    Label4->setText(Universal::EsCompra(e.Nombre_Form) ? QStringLiteral("&Código/Referencia") : QStringLiteral("&Código"));
    // Filling the boxes moves the focus and can open questions, which may lead back here. A nested
    // call skips the loading, so that the outer one is not overwritten halfway, and just repeats
    // the closing steps.
    if (!m_muestraEnCurso) {
        // Paired with the restore at the end of the block, as Qt stacks override cursors. A return
        // added in between would leave the wait cursor on and the running flag set, and no later
        // call would load anything.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_ivaFijado = -1;
        m_reqFijado = -1;
        m_muestraEnCurso = true;
        if (Universal::Ganchos().Mensaje_Visor_Bienvenida)
            Universal::Ganchos().Mensaje_Visor_Bienvenida();
        Command8->show();
        Command11->hide();
        Command26->hide();
        cmdOk->hide();
        Pon_Cobro_Visible();
        // The value -2 lasts for just one call: Prepara_Convertido changes it to -1, so the
        // converted document behaves from then on as a new one.
        if (e.ID_Actual == -2)
            Prepara_Convertido();
        else if (e.ID_Actual == -1)
            Prepara_Nuevo();
        else
            Muestra_Guardado();
        Prepara_Entrada_Linea();
        e.Proveedor_A_Refrescar = cmbClientes->currentText();
        e.boActuaSerie = true;
        m_muestraEnCurso = false;
        QApplication::restoreOverrideCursor();
    }
    Toma_Huella_Grabada();
    txtNumero->setProperty("alEntrar", txtNumero->text());
    Command26->show();
    cmdOk->show();
    // The payable of the lines shown (after the document discount), not the total box, against
    // what was paid.
    const double a_pagar =
        Universal::Calcula_Totales(Universal::Datos_Documento(Lineas(), e.Lineas_Obra, Cabecera_Actual())).A_Pagar;
    const double pagado = e.IPago[0] + e.IPago[1] + e.IPago[2];
    // Compared in whole cents because sums of doubles carry tiny remainders: a payable added up as
    // 0.1 + 0.2 is greater than a paid 0.3 as doubles, yet both are 30 cents and nothing is owed.
    // If either amount has no value in cents, the doubles are compared directly.
    const auto aPagarCts = Ventas_Dia::Centimos(a_pagar);
    const auto pagadoCts = Ventas_Dia::Centimos(pagado);
    m_pendienteCobro = aPagarCts && pagadoCts ? *aPagarCts > *pagadoCts : a_pagar > pagado;
}

// The paid mark is offered only outside tickets and when Corrector is 1. Muestra_Guardado sets it
// by its own rule when the document has been passed on to another.
void frmUniversal::Pon_Cobro_Visible()
{
    chCobro->setVisible(est().Nombre_Form != QLatin1String("Ticket") && est().Corrector == 1);
}

void frmUniversal::Muestra_Restaurar()
{
    // The height is taken from cmdOk, which the layout may have moved, so the button stays level
    // with the row.
    platform::moveTwips(butRestaurar, platform::geometryTwips(butRestaurar).x(), platform::geometryTwips(cmdOk).y());
    butRestaurar->show();
    butRestaurar->raise();
    butEliminar->hide();
    lblPaso->hide();
    Pon_Cobro_Visible();
}

// The focus goes first on purpose. Entering the box records its old text, so the name set
// afterwards counts as a change and the customer is looked up on leaving. The other way round, the
// new name would be the entry text and no lookup would follow.
void frmUniversal::Pon_Cliente(const QString& nombre)
{
    cmbClientes->setFocus();
    if (!nombre.isEmpty())
        cmbClientes->setCurrentText(nombre);
}

void frmUniversal::Foco_Parte()
{
    if (est().Nombre_Form == QLatin1String("Ticket"))
        cmbCodigo->setFocus();
    else if (txtCodCli->isHidden())
        cmbClientes->setFocus();
    else
        txtCodCli->setFocus();
}

void frmUniversal::Muestra_Guardado()
{
    // Reads the stored document and spreads it over the boxes, the state and the grid. Everything
    // is cleared first, so a field missing from the file does not keep the previous document's
    // value. Several boxes are written after calls that also set them, so the order of the blocks
    // matters.
    Universal::Estado_Editor& e = est();
    const bool ticket = e.Nombre_Form == QLatin1String("Ticket");
    m_ivaFijado = -1;
    m_reqFijado = -1;
    e.boImpreso = true;
    m_serieCargada = Serie();
    butRestaurar->hide();
    platform::moveTwips(butEliminar, platform::geometryTwips(butEliminar).x(), platform::geometryTwips(cmdOk).y());
    butEliminar->show();
    butEliminar->raise();
    Limpia_Documento();
    const auto d = Universal::Lee_Documento(e.Nombre_Form, e.ID_Actual, Serie(), e.Ano_Actual, Basico::Moneda_Activa);
    e.NivelPrec = NivelPrec::Devuelve_Nivel_Defecto();
    // A stored level below 1 is the article's own price, level 1.
    if (d && d->NivelPrec)
        e.NivelPrec = std::max(1, *d->NivelPrec);
    e.Sello_Leido = d ? d->Sello : Universal::kSinSello;
    // The number was not found or could not be read: the window is left as for a new document and
    // none of the fields below is touched.
    if (!d) {
        Prepara_No_Encontrado();
        Foco_Parte();
        return;
    }
    txtNumero->setText(QString::number(d->Numero));
    if (d->CProv)
        txtCProv->setText(*d->CProv);
    if (d->Fecha)
        txtFecha->setText(d->Fecha->toString(QStringLiteral("dd/MM/yyyy")));
    if (d->Cliente) {
        e.Nombre = *d->Cliente;
        // Set before Establece_Comunes_Clientes runs. That method leaves the lines alone when the
        // card's discount equals this value, so opening an old document neither asks about the
        // discount nor applies it to lines already stored.
        m_descuentoCliente = Partes::Descuento(e.Nombre_Form, e.Nombre, d->CodCli.value_or(QString()));
        if (d->CodCli)
            txtCodCli->setText(*d->CodCli);
        cmbClientes->setCurrentText(*d->Cliente);
    } else {
        e.Nombre.clear();
        cmbClientes->setCurrentText(QString());
        m_descuentoCliente = 0;
    }
    m_textoAlEntrar = cmbClientes->currentText();
    Establece_Comunes_Clientes();
    // A stored document keeps the surcharge it was stored with: the card's, as it is now, applies
    // to new documents and to a party chosen anew.
    m_recargoCliente = d->Con_Recargo();
    e.Calle = d->Calle;
    e.Poblacion = d->Poblacion;
    e.Provincia = d->Provincia;
    e.CPostal = d->CPostal;
    e.Tfno = d->Tfno;
    e.DNI = d->DNI;
    e.FacturarA = d->FacturarA;
    e.CodFacturarA = d->CodFacturarA;
    // (a seller no longer on file stays the document's)
    if (!d->Vendedor.isEmpty() && lblDependiente->findText(d->Vendedor) < 0)
        lblDependiente->addItem(d->Vendedor);
    lblDependiente->setCurrentIndex(lblDependiente->findText(d->Vendedor));
    Prepara_Entrada_Linea();
    if (d->Pago) {
        txtFPago->setCurrentText(d->Forma_Pago());
        chCobro->setChecked(d->Cobrado());
    } else {
        txtFPago->setCurrentText(ticket ? QStringLiteral("Efectivo") : QString());
        chCobro->setChecked(false);
    }
    txtObservaciones->setPlainText(d->Observaciones);
    e.Tipo = d->Tipo;
    e.marca = d->Marca;
    e.Modelo = d->Modelo;
    e.NSerie = d->NSerie;
    e.Reparacion = d->Reparacion;
    e.Descripcion = d->Averia;
    e.Tecnico = d->Tecnico;
    if (d->Iva)
        txtPorcIva->setText(*d->Iva);
    if (d->Desglose)
        e.Desglose = *d->Desglose;
    // A document stored without a time takes the present one.
    e.Hora = d->Hora && !d->Hora->trimmed().isEmpty() ? *d->Hora
                                                      : platform::Clock::now().toString(QStringLiteral("hh:mm"));
    e.FPago = d->FPago;
    e.IPago = d->IPago;
    // A ticket with none of its three payments above zero is a sale on hold, so it offers the hold
    // button in place of converting. A single positive payment is enough to make it a paid one.
    if (ticket && e.IPago[0] <= 0 && e.IPago[1] <= 0 && e.IPago[2] <= 0) {
        cmdEspera->show();
        Command2->hide();
    } else {
        cmdEspera->hide();
    }
    if (d->IvaFijado)
        m_ivaFijado = *d->IvaFijado;
    if (d->REqFijado)
        m_reqFijado = *d->REqFijado;
    // A rate fixed for the whole document goes before the stored one, and -1 means none is fixed.
    // The same holds for the surcharge just below.
    if (m_ivaFijado != -1)
        txtPorcIva->setText(Basico::Numero_SQL(m_ivaFijado));
    else if (d->Iva)
        txtPorcIva->setText(*d->Iva);
    if (m_reqFijado != -1)
        txtPorcRec->setText(Basico::Numero_SQL(m_reqFijado));
    else if (d->RecEq)
        txtPorcRec->setText(*d->RecEq);
    if (d->Retencion)
        txtPorcRet->setText(*d->Retencion);
    else if (ticket)
        txtPorcRet->setText(QStringLiteral("0"));
    if (d->ImpTDescAbs) {
        const QString t = Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, *d->ImpTDescAbs);
        // A zero discount is shown as an empty box. The text as loaded is kept in m_dtoAbsCargado
        // right after, to have something to compare a later change with.
        txtDtoAbs->setText(Universal::Valor(t) == 0 ? QString() : t);
    } else {
        txtDtoAbs->clear();
    }
    m_dtoAbsCargado = txtDtoAbs->text();
    // A stored discount keeps its kind even when the kind has left the list since: the panel
    // shows it (and the totals take it) with the list empty too.
    if ((d->ImpTDescAbs.value_or(0) != 0 || !d->TDescAbs.isEmpty()) && cmbTDescuento->findText(d->TDescAbs) < 0) {
        const bool oculto = Picture7->isHidden();
        cmbTDescuento->addItem(d->TDescAbs);
        if (oculto)
            Visualiza_Finales();
    }
    cmbTDescuento->setCurrentText(d->TDescAbs);

    // The link to the document made from this one.
    const Universal::Enlace_Destino enlace = Universal::Decodifica_Envio(d->Envio, e.Nombre_Form);
    // The decoded link says which captions it has, and the ones it lacks keep their present text.
    // The year travels as a property of the button, where the click handler picks it up. Without a
    // link the related controls are hidden.
    if (enlace.hay) {
        if (enlace.fija_paso)
            lblPaso->setText(enlace.paso);
        if (enlace.fija_destino)
            cmdDestino->setText(enlace.destino);
        if (enlace.fija_tooltip)
            cmdDestino->setToolTip(enlace.tooltip);
        cmdDestino->setProperty("ano", enlace.ano);
        if (enlace.destino_visible)
            cmdDestino->setVisible(*enlace.destino_visible);
        lblPaso->show();
        chCobro->setVisible(e.Nombre_Form == QLatin1String("Fact") || ticket);
        Command2->setVisible(enlace.pasable);
    } else {
        lblPaso->hide();
        // Command2 and cmdEspera share one place, so converting is offered unless this is a ticket
        // whose hold button is showing.
        Command2->setVisible(!(ticket && !cmdEspera->isHidden()));
        Pon_Cobro_Visible();
        lblNumPaso->hide();
        cmdDestino->hide();
    }
    Busca_Documento_Origen();
    if (d->Iva_Incluido)
        chIvaIncluido->setChecked(*d->Iva_Incluido == 1);
    Coloca_Panel_Lineas();

    if (d->Obra_Leida)
        e.Lineas_Obra = d->Obra;
    else
        e.Lineas_Obra.clear();
    Muestra_Mano_Obra();

    Anota_Articulos(d->Lineas);
    Grid->setRows(1);
    for (const Universal::Linea& l : d->Lineas) {
        // Adds a row and writes to the one before the last, so the blank row stays at the end. For
        // the first line the grid grows from 1 row to 2 and the line goes to 2 - 2 = 0; the second
        // goes to row 1.
        Grid->setRows(Grid->rows() + 1);
        const int fila = Grid->rows() - 2;
        for (int c = 0; c < 9; ++c)
            Grid->setTextMatrix(fila, c, l[size_t(c)]);
        Grid->setRow(fila);
        Grid->setCol(8);
        // Colours apply to the current cell, hence the row and column moves around them. Column 8
        // has grey letters, and from column 1 on the background alternates: row 0 white, row 1
        // grey, row 2 white.
        Grid->setCellForeColor(kGrisTasaUniversal);
        for (int c = 1; c < Grid->cols(); ++c) {
            Grid->setCol(c);
            Grid->setCellBackColor(fila % 2 == 0 ? QColor(Qt::white) : kGrisFilaUniversal);
        }
    }
    // Leaves the grid on the blank last row, past the lines just loaded.
    Grid->setRow(Grid->rows() - 1);
    Actualiza_Final();
    Foco_Parte();
}

void frmUniversal::Prepara_Nuevo()
{
    // Sets the window up for a new document: today's date, the present time, the current seller
    // and, for tickets, the default customer and cash. The fixed rates and the customer's discount
    // are reset again near the end, after steps that may have changed them.
    Universal::Estado_Editor& e = est();
    const bool ticket = e.Nombre_Form == QLatin1String("Ticket");
    e.boImpreso = false;
    m_recargoCliente = false;
    e.NivelPrec = NivelPrec::Devuelve_Nivel_Defecto();
    Limpia_Documento();
    // A number already in the box stays. That is the case of a typed number that has no document:
    // the user gets a blank one under it instead of the proposed number.
    if (txtNumero->text().isEmpty())
        txtNumero->setText(QString::number(Universal::Numero_Propuesto(e.Nombre_Form, Serie())));
    txtCProv->clear();
    txtFecha->setText(platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    if (ticket) {
        const QString defecto = Universal::Cliente_Defecto();
        cmbClientes->setCurrentText(defecto);
        if (!defecto.isEmpty())
            Fija_Datos_Cliente();
    } else {
        cmbClientes->setCurrentText(QString());
    }
    m_textoAlEntrar = cmbClientes->currentText();
    txtCodCli->clear();
    Prepara_Entrada_Linea();
    Coloca_Panel_Lineas();
    txtFPago->setCurrentText(ticket ? QStringLiteral("Efectivo") : QString());
    txtObservaciones->clear();
    for (QString* s : {&e.Nombre, &e.Calle, &e.Poblacion, &e.Provincia, &e.CPostal, &e.Tfno, &e.DNI, &e.FacturarA, &e.CodFacturarA,
                       &e.Tipo, &e.marca, &e.Modelo, &e.NSerie, &e.Reparacion, &e.Descripcion, &e.Tecnico})
        s->clear();
    lblDependiente->setCurrentIndex(lblDependiente->findText(Basico::Vendedor_Actual));
    chCobro->setChecked(false);
    e.Hora = platform::Clock::now().toString(QStringLiteral("hh:mm"));
    // A hidden box gets 0 and a visible one is left empty.
    for (QLineEdit* c : {txtPorcRec, txtPorcRet})
        c->setText(c->isHidden() ? QStringLiteral("0") : QString());
    // A new document is taxed at the default sales rate until a line or the user says otherwise.
    txtPorcIva->setText(txtPorcIva->isHidden() ? QStringLiteral("0")
                                               : Basico::Numero_SQL(Impuestos::Devuelve_Tasa_Defecto()));
    m_cajaTecleada = nullptr;
    m_ivaFijado = -1;
    m_reqFijado = -1;
    e.Lineas_Obra.clear();
    Muestra_Mano_Obra();
    Actualiza_Final();
    Muestra_Restaurar();
    chIvaIncluido->setChecked(false);
    Command2->hide();
    Foco_Parte();
    if (ticket) {
        cmdEspera->show();
        Command2->hide();
    } else {
        cmdEspera->hide();
    }
    m_descuentoCliente = 0;
    m_ivaFijado = -1;
    m_reqFijado = -1;
    for (QWidget* w : {static_cast<QWidget*>(lblPaso), static_cast<QWidget*>(lblNumPaso),
                       static_cast<QWidget*>(cmdDestino), static_cast<QWidget*>(cmdOrigen)})
        w->hide();
}

void frmUniversal::Prepara_Convertido()
{
    // The conversion has already put the party and the lines in place, so unlike the other Prepara
    // methods this one does not call Limpia_Documento. It gives the document its own number and
    // time and clears what belonged to the source: the supplier's number, the fixed rates and the
    // links.
    Universal::Estado_Editor& e = est();
    e.boImpreso = false;
    m_recargoCliente = false;
    e.NivelPrec = NivelPrec::Devuelve_Nivel_Defecto();
    txtNumero->setText(QString::number(Universal::Numero_Propuesto(e.Nombre_Form, Serie())));
    txtCProv->clear();
    Muestra_Restaurar();
    chIvaIncluido->setChecked(false);
    Command2->hide();
    e.Hora = platform::Clock::now().toString(QStringLiteral("hh:mm"));
    e.ID_Actual = -1;
    m_descuentoCliente = 0;
    m_ivaFijado = -1;
    m_reqFijado = -1;
    if (e.Nombre_Form == QLatin1String("Ticket")) {
        cmdEspera->show();
        Command2->hide();
    } else {
        cmdEspera->hide();
    }
    for (QWidget* w : {static_cast<QWidget*>(lblPaso), static_cast<QWidget*>(lblNumPaso),
                       static_cast<QWidget*>(cmdDestino), static_cast<QWidget*>(cmdOrigen)})
        w->hide();
}

void frmUniversal::Prepara_No_Encontrado()
{
    // Leaves a blank document after a failed read. It differs from Prepara_Nuevo in that the
    // number is proposed even when the box has one, no default customer is filled in, and the tax
    // boxes start from the rates of the loaded series.
    Universal::Estado_Editor& e = est();
    const bool ticket = e.Nombre_Form == QLatin1String("Ticket");
    e.NivelPrec = NivelPrec::Devuelve_Nivel_Defecto();
    e.boImpreso = false;
    Limpia_Documento();
    txtNumero->setText(QString::number(Universal::Numero_Propuesto(e.Nombre_Form, Serie())));
    txtCProv->clear();
    txtFecha->setText(platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    cmbClientes->setCurrentText(QString());
    m_textoAlEntrar.clear();
    Prepara_Entrada_Linea();
    Coloca_Panel_Lineas();
    txtFPago->setCurrentText(ticket ? QStringLiteral("Efectivo") : QString());
    txtObservaciones->clear();
    for (QString* s : {&e.Nombre, &e.Calle, &e.Poblacion, &e.Provincia, &e.CPostal, &e.Tfno, &e.DNI, &e.FacturarA, &e.CodFacturarA,
                       &e.Tipo, &e.marca, &e.Modelo, &e.NSerie, &e.Reparacion, &e.Descripcion, &e.Tecnico})
        s->clear();
    chCobro->setChecked(false);
    m_descuentoCliente = 0;
    e.Hora = platform::Clock::now().toString(QStringLiteral("hh:mm"));
    txtPorcIva->setText(txtPorcIva->isHidden() ? QStringLiteral("0") : Basico::Numero_SQL(Basico::Tasas_Impuestos[1]));
    txtPorcRec->setText(txtPorcRec->isHidden() ? QStringLiteral("0") : Basico::Numero_SQL(Basico::Tasas_Impuestos[2]));
    txtPorcRet->setText(txtPorcRet->isHidden() ? QStringLiteral("0") : Basico::Numero_SQL(Basico::Retencion_Impuestos));
    e.Lineas_Obra.clear();
    Muestra_Mano_Obra();
    Actualiza_Final();
    Muestra_Restaurar();
    if (ticket) {
        cmdEspera->show();
        Command2->hide();
    } else {
        cmdEspera->hide();
    }
    lblPaso->hide();
    lblNumPaso->hide();
    cmdDestino->hide();
}

// --- Party block ---------------------------------------------------------------------------

void frmUniversal::Rellena_Clientes()
{
    // Read when the list opens: an editor left open holds no list of every customer.
    cmbClientes->Fija_Entradas([tipo = est().Nombre_Form] { return Partes::Nombres(tipo); });
}

void frmUniversal::Fija_Datos_Cliente(bool Elegido)
{
    // Looks up the party named in the box and brings in its code, payment method, price level,
    // discount and tax settings. Elegido tells that the name was picked from the list and not just
    // typed. An empty name clears the code on sales, and the totals are recalculated in all cases.
    Universal::Estado_Editor& e = est();
    const QString nombre = cmbClientes->currentText();
    const bool compra = Universal::EsCompra(e.Nombre_Form);
    const bool ticket = e.Nombre_Form == QLatin1String("Ticket");
    if (!nombre.isEmpty()) {
        std::optional<Partes::Encontrada> p;
        if (compra) {
            m_descuentoCliente = 0;
            // Suppliers are searched by name alone. When several share it and the setting allows
            // repeated names, the search window opens with them so that the user can pick the
            // right one.
            p = Partes::Busca(e.Nombre_Form, nombre);
            if (p) {
                txtCodCli->setText(p->codigo);
                if (p->repetida && ConfGral::boRepite_Clientes()) {
                    if (frmLocProveedores* w = frmLocProveedores::Entrar(QStringLiteral("Proveedor"), 1,
                                                                         Basico::areaPrincipal()))
                        w->Varios_Con_Nombre(nombre);
                }
            }
        } else {
            // (of customers of one name, the data of the one whose code is held)
            p = Partes::Busca(e.Nombre_Form, nombre, txtCodCli->text());
            if (!p) {
                // A name no customer has keeps no code of the customer chosen before.
                txtCodCli->clear();
                if (!Universal::Es_Cliente_Defecto(nombre)
                    && frmYesNoMem::Pregunta(Preguntas_Recordadas::Alta_Cliente, QStringLiteral("Atención"), 1, 2) == 1)
                    Abre_Datos_Cliente(false);
            } else {
                // The code of the customer chosen stays while it bears this name (one of two of a name).
                const bool conservado =
                    !txtCodCli->text().trimmed().isEmpty() && Partes::Lee_Cliente(nombre, txtCodCli->text().trimmed());
                if (!conservado)
                    txtCodCli->setText(p->codigo);
                // Of customers with the same name, one picked from the list whose code is still
                // held is already decided. Otherwise the first match is used for now and the
                // search window opens with the ones that share the name.
                if (p->repetida && ConfGral::boRepite_Clientes() && !(Elegido && conservado)) {
                    if (frmLocClientes* w = frmLocClientes::Abre(1, QStringLiteral("Nombre"), {}, Basico::areaPrincipal())) {
                        w->Pon_Nombre(nombre);
                        w->Avisa_Nombre_Repetido(true);
                        w->Localizar();
                    }
                }
                if (p->nivelPrec)
                    e.NivelPrec = *p->nivelPrec;
            }
        }
        if (p && p->datosBancarios && !p->datosBancarios->isEmpty() && !ticket)
            txtFPago->setCurrentText(*p->datosBancarios);
        if (!cmbClientes->currentText().isEmpty())
            Establece_Comunes_Clientes();
    } else if (!compra) {
        txtCodCli->clear();
    }
    Actualiza_Final();
    if (compra)
        e.Proveedor_A_Refrescar = nombre;
    Revisa_Iva_Incluido();
}

void frmUniversal::Establece_Comunes_Clientes()
{
    // Applies what the party's card says for the whole document: payment method, surcharge and
    // discount. Purchases keep their payment text when the card has none, while sales fall back to
    // the default. With no card found, only the surcharge is turned off.
    Universal::Estado_Editor& e = est();
    const bool ticket = e.Nombre_Form == QLatin1String("Ticket");
    const bool compra = Universal::EsCompra(e.Nombre_Form);
    const auto c = Partes::Lee_Comunes(e.Nombre_Form, cmbClientes->currentText(), txtCodCli->text());
    if (!c) {
        m_recargoCliente = false;
        return;
    }
    if (c->datosBancarios && !c->datosBancarios->isEmpty() && !ticket)
        txtFPago->setCurrentText(*c->datosBancarios);
    else if (!compra)
        txtFPago->setCurrentText(ticket ? QStringLiteral("Efectivo") : QString());
    m_recargoCliente = c->recargo && (compra || !txtPorcRec->isHidden());
    // Compares the card's discount with the one in force. Going from 0 to a card with 5 asks, and
    // on yes sets 5 on the lines; on no, 0 stays in force and a later call asks again. An equal
    // value does nothing, and going from 5 to a card with 0 removes the discount from the lines
    // unasked. A card with no value leaves the lines alone.
    if (!c->descuento) {
        m_descuentoCliente = 0;
    } else if (*c->descuento == m_descuentoCliente) {
    } else if (*c->descuento > 0) {
        const QString texto = QStringLiteral("El presente cliente tiene asignado un descuento del: ")
                              + Basico::Numero_SQL(*c->descuento) + QStringLiteral("%.\r\n")
                              + QStringLiteral("¿Desea asignar este descuento a toda la venta?");
        if (platform::msgBox(texto, platform::MsgButtons::YesNo, platform::MsgIcon::Question, QStringLiteral("Atención"))
            == platform::MsgResult::Yes) {
            m_descuentoCliente = *c->descuento;
            txtDto->setText(Basico::Numero_SQL(m_descuentoCliente));
            Aplica_Descuento_Lineas(m_descuentoCliente);
        }
    } else {
        m_descuentoCliente = 0;
        txtDto->clear();
        Aplica_Descuento_Lineas(0);
    }
}

void frmUniversal::Revisa_Iva_Incluido()
{
    // Sets the mark for prices with tax included from the customer's card, only for new documents
    // other than purchases and tickets, so a stored one keeps the mark it was saved with. The code
    // decides when there is one; the name is used otherwise.
    const Universal::Estado_Editor& e = est();
    if (Universal::EsCompra(e.Nombre_Form) || e.Nombre_Form == QLatin1String("Ticket") || e.ID_Actual != -1)
        return;
    if (!txtCodCli->isHidden() && !txtCodCli->text().isEmpty())
        chIvaIncluido->setChecked(Partes::Es_Iva_Incluido_Por_Codigo(txtCodCli->text()));
    else if (!cmbClientes->currentText().isEmpty())
        chIvaIncluido->setChecked(Partes::Es_Iva_Incluido_Por_Nombre(cmbClientes->currentText()));
}

void frmUniversal::Asigna_Forma_Pago_Por_Codigo_Cliente()
{
    if (const auto f = Partes::Forma_Pago_Por_Codigo(est().Nombre_Form, txtCodCli->text()))
        txtFPago->setCurrentText(*f);
}

void frmUniversal::Fija_Nombre_Por_Codigo()
{
    // A code nobody has leaves the name as it is. The name found becomes the entry text of its
    // box, so the customer is not looked up a second time when the focus passes through it.
    if (const auto n = Partes::Nombre_Por_Codigo(est().Nombre_Form, txtCodCli->text())) {
        cmbClientes->setCurrentText(*n);
        m_textoAlEntrar = *n;
    }
    // The discount is taken without asking and goes to the entry line's box, not to lines already
    // entered. As it is now in force, Establece_Comunes_Clientes will find it equal and put no
    // question.
    m_descuentoCliente = Partes::Descuento(est().Nombre_Form, cmbClientes->currentText(), txtCodCli->text());
    txtDto->setText(Basico::Numero_SQL(m_descuentoCliente));
}

// --- Navigation and links ------------------------------------------------------------------

void frmUniversal::txtNumero_LostFocus()
{
    // Only a number changed since the box got the focus is looked up: leaving it unchanged keeps
    // the document on screen, lines and all.
    if (txtNumero->text() == txtNumero->property("alEntrar").toString())
        return;
    // Another number leaves the lines on screen: asked first.
    if (Filas_Grid() > 1 && txtNumero->property("alEntrar").isValid()
        && platform::msgBox(QStringLiteral("Las líneas del documento en pantalla se perderán. ¿Desea continuar?"),
                            platform::MsgButtons::YesNo, platform::MsgIcon::Question, windowTitle())
               != platform::MsgResult::Yes) {
        // Putting the old number back makes box and document agree again, and the next time the
        // box is left nothing happens.
        txtNumero->setText(txtNumero->property("alEntrar").toString());
        return;
    }
    // Noted before Muestra, which moves the focus: the FocusOut that causes would otherwise run
    // this method again inside itself.
    txtNumero->setProperty("alEntrar", txtNumero->text());
    Universal::Estado_Editor& e = est();
    const qint32 n = Universal::Entero(txtNumero->text());
    // A number with a document in this series and year opens it. One without, or an empty box,
    // starts a new document, and a typed number stays in the box as its number.
    if (!txtNumero->text().isEmpty() && Universal::Existe_Documento(e.Nombre_Form, n, Serie(), e.Ano_Actual))
        e.ID_Actual = n;
    else
        e.ID_Actual = -1;
    Muestra();
}

void frmUniversal::Mueve_Foco_Tras_Numero()
{
    if (cmbClientes->isHidden())
        return;
    // An unset property makes the lookup run even if the number is the same, as after moving to
    // another year, and skips the question about losing the lines.
    txtNumero->setProperty("alEntrar", QVariant());
    txtNumero_LostFocus();
    Foco_Parte();
}

void frmUniversal::Anterior()
{
    Universal::Estado_Editor& e = est();
    // The focus moves before the number changes, so the box being left finishes its own work while
    // its document is still on screen.
    if (!txtNumero->isHidden())
        txtNumero->setFocus();
    const Universal::Posicion p = Universal::Anterior(e.Nombre_Form, Universal::Entero(txtNumero->text()), e.Ano_Actual);
    txtNumero->setText(QString::number(p.Numero));
    // Going back may end in an earlier year. It has to be stored before the lookup, which searches
    // by number and year together. Going forward stays within the year.
    e.Ano_Actual = p.Ano;
    Mueve_Foco_Tras_Numero();
}

void frmUniversal::Siguiente()
{
    Universal::Estado_Editor& e = est();
    if (!txtNumero->isHidden())
        txtNumero->setFocus();
    const Universal::Posicion p = Universal::Siguiente(Universal::Entero(txtNumero->text()), e.Ano_Actual);
    txtNumero->setText(QString::number(p.Numero));
    Mueve_Foco_Tras_Numero();
}

void frmUniversal::Busca_Documento_Origen()
{
    const Universal::Estado_Editor& e = est();
    const auto o = Universal::Busca_Documento_Origen(e.Nombre_Form, e.ID_Actual, Serie(), e.Ano_Actual);
    // No origin, so a button left from the previous document must not stay visible.
    if (!o) {
        cmdOrigen->hide();
        return;
    }
    // The click handler cuts this caption apart by its length and its point, so the prefix has to
    // stay as it is, with the final space. The year goes in a property because the caption does
    // not carry it.
    cmdOrigen->setText(QStringLiteral("Origen: ") + o->Texto());
    cmdOrigen->setToolTip(QStringLiteral("Ver documento origen: ") + o->Texto());
    cmdOrigen->setProperty("ano", o->Ano);
    cmdOrigen->show();
}

void frmUniversal::Abre_Enlace(const QString& tipo, const QString& numero, std::optional<int> ano)
{
    // Shows a linked document in this same window, changing its type if needed. The type, the year
    // and the Corrector are set before the number is looked up, because the lookup reads them from
    // the state. A year that is absent or not positive keeps the current one.
    Universal::Estado_Editor& e = est();
    e.Nombre_Form = tipo;
    if (ano && *ano > 0)
        e.Ano_Actual = *ano;
    if (Universal::Busca_Tipo(tipo))
        e.Corrector = Universal::Corrector_Tipo(tipo);
    cmdOrigen->hide();
    cmdDestino->hide();
    setWindowTitle(Universal::Devuelve_Nombre_Plural(tipo));
    txtNumero->setFocus();
    txtNumero->setText(numero);
    // Must follow setFocus, which records the number of the document being left as the entry
    // value. Unset, it forces the lookup even when both documents have the same number, and no
    // question is asked about the lines.
    txtNumero->setProperty("alEntrar", QVariant());
    txtNumero_LostFocus();
    cmbCodigo->setFocus();
    // The rates are loaded again for the type just opened, as its Corrector may differ, and the
    // totals area is then laid out to suit them.
    Basico::Carga_Impuestos_Serie(Serie(), e.Corrector);
    Visualiza_Finales();
}
