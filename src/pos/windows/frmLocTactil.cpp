/*
 * Finds tickets of one series by number, dates, customer, assistant and concept, and hands the
 * chosen one to its caller. The filter boxes feed Localizar, which asks LocTactil for the rows and
 * sums and rebuilds the grid; Busca puts the checks in front of it. A tap on a row stores number,
 * year and series in m_elegido and accepts the dialog, and the two static entries read that after
 * exec() returns. The print and export methods work from what the grid holds at that moment, not
 * from a new query.
 */
#include "pos/windows/frmLocTactil.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/windows/frmCalendar.h"
#include "foundation/ConfGral_ajustes.h"
#include "foundation/programas.h"
#include "foundation/valores_sql.h"
#include "foundation/windows/completador.h"
#include "foundation/windows/formularios.h"
#include "foundation/windows/impresion_listado.h"
#include "platform/clock.h"
#include "platform/geometry.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"
#include "platform/windows/twips.h"
#include "masters/Series.h"
#include "pos/ConfTicket.h"
#include "pos/LocTactil.h"
#include "pos/Tactil_Ganchos.h"
#include "pos/windows/impresion_texto.h"
#include "pos/windows/ventanas_comun.h"

namespace {

// A function-local static is built on first use, so the opener can be set at any point of
// start-up. Returning a reference lets the same function serve for reading, testing and replacing
// it.
frmLocTactil::Apertura_Tactil& g_locTactilApertura()
{
    static frmLocTactil::Apertura_Tactil apertura;
    return apertura;
}

// Turns cents into the text the grid shows: 1250 becomes 12.5 and then goes through Importe_SQL.
// An amount that is not set gives an empty cell instead of a zero.
QString locTactilImporte(const std::optional<qint64>& c)
{
    return c ? Basico::Importe_SQL(double(*c) / 100.0) : QString();
}

} // namespace

void frmLocTactil::Fija_Apertura_Tactil(Apertura_Tactil apertura)
{
    g_locTactilApertura() = std::move(apertura);
}

// An empty std::function converts to false, so this is false until a callable has been set.
bool frmLocTactil::Hay_Apertura_Tactil()
{
    return bool(g_locTactilApertura());
}

// Runs the finder modally and copies the choice into the caller's ticket. When the window closes
// without a choice, t is left untouched and the result is false.
bool frmLocTactil::Entrar(Tactil::Ticket& t, QWidget* parent)
{
    frmLocTactil w(true, parent);
    w.exec();
    if (!w.Elegido())
        return false;
    t.Numero_Ticket = w.Elegido()->Numero;
    t.Ano = w.Elegido()->Ano;
    t.Serie = w.Elegido()->Serie;
    t.Total_Texto.clear();
    return true;
}

// The choice goes to the opener set through Fija_Apertura_Tactil. Without an opener the call does
// nothing more, since invoking an empty std::function would throw.
void frmLocTactil::Entra_Localiza_Tickets(QWidget* parent)
{
    frmLocTactil w(false, parent);
    w.exec();
    if (w.Elegido() && g_locTactilApertura())
        g_locTactilApertura()(w.Elegido()->Numero, w.Elegido()->Ano, w.Elegido()->Serie);
}

void frmLocTactil::Instala()
{
    // The lambda captures nothing, so the hook can outlive whoever installed it. The parent is
    // looked up at each call, because the active window may be a different one every time.
    Tactil::Ganchos().Abre_Buscador_Tickets = [](Tactil::Ticket& t) {
        return frmLocTactil::Entrar(t, QApplication::activeWindow());
    };
}

// Builds the controls, wires them and runs a first search, so the list is already filled when the
// window appears. Nombre_Form still has its default "Ticket" here; a caller that changes it sees
// the effect at the next Localizar, which prepares the grid again.
frmLocTactil::frmLocTactil(bool desdeTactil, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLocTactil"));
    setWindowTitle(desdeTactil ? QStringLiteral("Localización de Tickets o Facturas Simplificadas")
                               : QStringLiteral("Localización de Tickets o Facturas simplificadas"));
    setModal(true);
    auto* caja = new QGridLayout(this);
    cmbSerie = new QComboBox(this);
    cmbSerie->setObjectName(QStringLiteral("cmbSerie"));
    txtNumero = VentanasPos::Caja_Texto(this, "txtNumero");
    txtFechaIni = VentanasPos::Caja_Texto(this, "txtFechaIni");
    txtFechaFin = VentanasPos::Caja_Texto(this, "txtFechaFin");
    txtCProv = VentanasPos::Caja_Texto(this, "txtCProv");
    cmbClientes = VentanasPos::Lista(this, "cmbClientes");
    cmbDependientes = VentanasPos::Lista(this, "cmbDependientes");
    cmbConcepto = VentanasPos::Lista(this, "cmbConcepto");
    Label5 = new QLabel(QStringLiteral("Cliente: "), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    auto* Picture6 = VentanasPos::Boton(this, "Picture6", "...");
    Picture6->setToolTip(QStringLiteral("Insertar Fecha"));
    auto* Picture1 = VentanasPos::Boton(this, "Picture1", "...");
    Picture1->setToolTip(QStringLiteral("Insertar Fecha"));
    auto* Command1 = VentanasPos::Boton(this, "Command1", "Buscar");
    caja->addWidget(cmbSerie, 0, 0);
    caja->addWidget(VentanasPos::Etiqueta(this, QStringLiteral("&Número:"), txtNumero), 0, 1);
    caja->addWidget(txtNumero, 0, 2);
    caja->addWidget(new QLabel(QStringLiteral("Fecha Inicial:"), this), 1, 0);
    caja->addWidget(txtFechaIni, 1, 1);
    caja->addWidget(Picture6, 1, 2);
    caja->addWidget(new QLabel(QStringLiteral("Fecha Final:"), this), 1, 3);
    caja->addWidget(txtFechaFin, 1, 4);
    caja->addWidget(Picture1, 1, 5);
    caja->addWidget(Label5, 2, 0);
    caja->addWidget(txtCProv, 2, 1);
    caja->addWidget(cmbClientes, 2, 2, 1, 4);
    caja->addWidget(VentanasPos::Etiqueta(this, QStringLiteral("&Dependiente:"), cmbDependientes), 3, 0);
    caja->addWidget(cmbDependientes, 3, 1, 1, 2);
    caja->addWidget(VentanasPos::Etiqueta(this, QStringLiteral("&Concepto:"), cmbConcepto), 3, 3);
    caja->addWidget(cmbConcepto, 3, 4, 1, 2);
    caja->addWidget(Command1, 0, 5);
    Grid = new platform::Grid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    caja->addWidget(Grid, 4, 0, 1, 6);
    auto* abajo = new QHBoxLayout;
    auto* Command2 = VentanasPos::Boton(this, "Command2", "Mostrar");
    auto* Command5 = VentanasPos::Boton(this, "Command5", "Imprimir ticket");
    auto* Command26 = VentanasPos::Boton(this, "Command26", "Imprimir");
    auto* Command4 = VentanasPos::Boton(this, "Command4", "Exportar");
    auto* Command6 = VentanasPos::Boton(this, "Command6", "Teclado");
    auto* Command3 = VentanasPos::Boton(this, "Command3", "Salir");
    for (QPushButton* b : {Command2, Command5, Command26, Command4, Command6, Command3})
        abajo->addWidget(b);
    // Adds a caption and an empty value label to the bottom row and returns the value label, which
    // Localizar fills later.
    auto total = [this, abajo](const char* rotulo, const char* nombre) {
        abajo->addWidget(new QLabel(QString::fromUtf8(rotulo), this));
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(nombre));
        abajo->addWidget(l);
        return l;
    };
    lblTotBase = total("Total Base:", "lblTotBase");
    lblTotImp = total("Total Impuestos:", "lblTotImp");
    lblTotal = total("Total:", "lblTotal");
    caja->addLayout(abajo, 5, 0, 1, 6);
    platform::resizeTwips(this, 12000, 8000);

    connect(Command1, &QPushButton::clicked, this, [this] { Busca(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Carga_Ticket_Elegido(); });
    connect(Command3, &QPushButton::clicked, this, [this] { reject(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Exporta_Lista(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Imprime_Lista_Ticket(); });
    connect(Command26, &QPushButton::clicked, this, [this] { Imprime_Lista_Impresora(); });
    connect(Command6, &QPushButton::clicked, this, [] { Basico::Abre_Teclado(); });
    connect(Picture6, &QPushButton::clicked, this, [this] { Pide_Fecha(txtFechaIni); });
    connect(Picture1, &QPushButton::clicked, this, [this] { Pide_Fecha(txtFechaFin); });
    // One tap on a row is enough to choose it; the Mostrar button runs the same method on the
    // current row.
    connect(Grid, &QAbstractItemView::clicked, this, [this] { Carga_Ticket_Elegido(); });
    // The selection takes over the text colour of the current cell, so a ticket shown in red stays
    // red while it is highlighted.
    connect(Grid, &platform::Grid::rowColChange, this, [this] {
        Grid->setForeColorSel(Grid->cellForeColor() == QColor(255, 0, 0) ? QColor(255, 0, 0) : QColor(0, 0, 255));
    });

    // Load: grid, lists, the last month, the first search.
    Prepara_Grid();
    // Has to come before the first Localizar, which reads the series, customer, assistant and
    // concept from these lists.
    Carga_Listas();
    // The default range runs from the same day of the previous month to today. QDate::addMonths
    // falls back to the last valid day, so 31/03/2023 gives 28/02/2023.
    const QDate hoy = platform::Clock::today();
    txtFechaIni->setText(hoy.addMonths(-1).toString(QStringLiteral("dd/MM/yyyy")));
    txtFechaFin->setText(hoy.toString(QStringLiteral("dd/MM/yyyy")));
    if (!ConfGral::Usa_Codigo_Cliente())
        txtCProv->hide();
    Basico::Centra_Formulario(this);
    // The filter goes on the dialog and on every descendant, because a key press reaches the
    // focused widget first. This must stay after the controls are created: a widget added later
    // would not be covered.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // Calls Localizar directly, without the checks of Busca, since the dates have just been
    // written in the expected format.
    Localizar();
}

// Puts the cursor in the initial date each time the window is shown.
void frmLocTactil::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    txtFechaIni->setFocus();
}

// Returning true consumes the key, so Enter on a focused button searches instead of pressing that
// button.
bool frmLocTactil::eventFilter(QObject* watched, QEvent* event)
{
    // Enter searches and Esc closes wherever the focus is.
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            Busca();
            return true;
        }
        if (tecla == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Empties the grid and sets widths and headings again. Localizar calls it before each fill, so it
// also picks up a changed Nombre_Form or grid width.
void frmLocTactil::Prepara_Grid()
{
    Grid->clear();
    VentanasPos::Prepara_Rejilla(*Grid, 2, 7);
    const bool ticket = Nombre_Form == QLatin1String("Ticket");
    const int ancho = platform::pixelsToTwips(Grid->width());
    // Widths are in twips, and the customer column takes what the others leave. For tickets the
    // fixed columns add up to 4680 and 300 more are kept free, hence 4980; with base and tax shown
    // they add up to 7800, hence 8100. A grid of 12000 gives the customer 7020 or 3900, and never
    // less than 1000. For tickets the base and tax columns get width 0 but still receive their
    // texts, so column numbers are the same in both cases.
    const int anchos[] = {360, 1200, 1560, qMax(1000, ancho - (ticket ? 4980 : 8100)), ticket ? 0 : 1560, ticket ? 0 : 1560, 1560};
    const char* titulos[] = {"", "Número", "Fecha", "Cliente", "Base", "Impuestos", "Total"};
    Grid->setRow(0);
    for (int c = 0; c < 7; ++c) {
        Grid->setColWidth(c, anchos[c]);
        Grid->setTextMatrix(0, c, QString::fromUtf8(titulos[c]));
        if (c > 0) {
            Grid->setCol(c);
            Grid->setCellFontBold(true);
        }
    }
    Grid->setRow(1);
    Grid->setCol(1);
}

void frmLocTactil::Carga_Listas()
{
    const LocTactil::Listas l = LocTactil::Carga_Listas();
    cmbClientes->addItems(l.Clientes);
    cmbDependientes->addItems(l.Dependientes);
    Basico::Completa_Conceptos_Articulos(cmbConcepto);
    // Qt selects the first item when items are added to an empty combo box. Clearing the text
    // afterwards keeps that first name from acting as a filter in the first search.
    for (QComboBox* c : {cmbClientes, cmbDependientes, cmbConcepto})
        c->setEditText(QString());
    cmbSerie->addItems(l.Series);
    cmbSerie->setCurrentIndex(l.Serie_Defecto);
    // With fewer than two series there is nothing to pick, so the list is hidden; its current text
    // is still read by the search and by the choice.
    cmbSerie->setVisible(l.Series.size() >= 2);
}

// The calendar receives the date already in the box, and its answer replaces that text.
void frmLocTactil::Pide_Fecha(QLineEdit* caja)
{
    caja->setText(frmCalendar::Devuelve_Fecha(caja->text()));
}

// Shared by the Buscar button and the Enter key. When a check fails the search does not run, so
// the grid keeps its earlier rows.
bool frmLocTactil::Busca()
{
    const auto fallo = LocTactil::Comprueba_Filtros(txtFechaIni->text(), txtFechaFin->text(), txtNumero->text());
    if (fallo) {
        platform::aviso(fallo->mensaje);
        // The failed check names its control, which is found by object name. Renaming an object
        // here without changing LocTactil would lose the focus jump, though the message would
        // still appear.
        if (auto* w = findChild<QWidget*>(fallo->control))
            w->setFocus();
        return false;
    }
    Localizar();
    return true;
}

// Collects the filters, clears the grid, and writes one row per ticket found plus the totals.
void frmLocTactil::Localizar()
{
    LocTactil::Filtros f;
    f.Nombre_Form = Nombre_Form;
    f.Serie = cmbSerie->currentText();
    f.Numero = txtNumero->text();
    f.Cliente = cmbClientes->currentText();
    f.Vendedor = cmbDependientes->currentText();
    f.Concepto = cmbConcepto->currentText();
    f.Inicio = LocTactil::Lee_Fecha(txtFechaIni->text());
    f.Fin = LocTactil::Lee_Fecha(txtFechaFin->text());
    Prepara_Grid();
    const LocTactil::Resultado r = LocTactil::Localizar(f);
    // Repainting is held back during the fill and turned on again after the loop.
    Grid->setRedraw(false);
    int color = 1;
    for (const LocTactil::Fila& fila : r.filas) {
        // The last row is always blank: each ticket is written into it and a new blank one is
        // added below. Starting from two rows, the first ticket goes to row 1 and the grid grows
        // to three; after three tickets there are five rows, with row 4 blank. Code that walks the
        // rows has to allow for that one.
        const int n = Grid->rows() - 1;
        Grid->setRows(n + 2);
        // The test on Base decides both columns: when it is false, base and tax each show a
        // formatted zero whatever Impuestos holds.
        Grid->setRowTexts(n, {QString::number(fila.Numero), fila.Fecha.toString(QStringLiteral("dd/MM/yyyy")), fila.Cliente,
                              fila.Base ? locTactilImporte(fila.Base) : Basico::Importe_SQL(0),
                              fila.Base ? locTactilImporte(fila.Impuestos) : Basico::Importe_SQL(0), locTactilImporte(fila.Total)},
                          1);
        Grid->setRowData(n, fila.Fecha.year());
        Grid->setRowHeight(n, 400);
        Grid->setRow(n);
        for (int c = 1; c <= 6; ++c) {
            Grid->setCol(c);
            // color flips between 1 and -1, so odd rows are white and even rows grey.
            Grid->setCellBackColor(color == 1 ? QColor(255, 255, 255) : QColor(224, 224, 224));
            // Red marks a ticket with Sin_Pago set; the rowColChange handler compares against this
            // exact red, so both must change together.
            Grid->setCellForeColor(fila.Sin_Pago ? QColor(255, 0, 0) : QColor(0, 0, 255));
        }
        color = -color;
    }
    Grid->setRedraw(true);
    if (r.Algun_Ano) {
        // The sums come in cents, like the row amounts: 123456 is formatted as 1234.56.
        lblTotal->setText(Basico::Importe_SQL(double(r.Total) / 100.0));
        lblTotBase->setText(Basico::Importe_SQL(double(r.Base) / 100.0));
        lblTotImp->setText(Basico::Importe_SQL(double(r.Impuestos) / 100.0));
    }
    // Current cell in column 6 and selection end in column 1 mark the whole first row. With no
    // tickets found this is the blank row.
    Grid->setRow(1);
    Grid->setCol(6);
    Grid->setColSel(1);
}

// Takes number and year from the current row, stores the choice and closes the window. The heading
// and the blank last row have no number that toInt accepts, so they lead to the message and the
// window stays open.
void frmLocTactil::Carga_Ticket_Elegido()
{
    Grid->setCol(1);
    const int fila = Grid->row();
    bool ok = false;
    const qint32 numero = Grid->textMatrix(fila, 1).toInt(&ok);
    if (fila < 1 || !ok) {
        platform::aviso(QStringLiteral("Ha de seleccionar una factura para mostrar"));
        Grid->setRow(1);
        txtFechaIni->setFocus();
        Grid->setCol(6);
        Grid->setColSel(1);
        return;
    }
    Eleccion e;
    e.Numero = numero;
    // The year is read from the date shown, so 31/12/2023 gives 2023. It is part of the choice
    // because the search can span several years.
    e.Ano = LocTactil::Lee_Fecha(Grid->textMatrix(fila, 2)).year();
    e.Serie = cmbSerie->currentText();
    m_elegido = e;
    accept();
}

// Builds a narrow text list of number, date and total from the grid rows, skipping the blank one,
// with the filter texts handed over for its heading.
void frmLocTactil::Imprime_Lista_Ticket()
{
    std::vector<LocTactil::Linea_Lista> filas;
    for (int f = 1; f < Grid->rows(); ++f)
        if (!Grid->textMatrix(f, 1).isEmpty())
            filas.push_back({Grid->textMatrix(f, 1), Grid->textMatrix(f, 2), Grid->textMatrix(f, 6)});
    // The line width in characters comes from the ticket settings of the default series, not from
    // the series being searched.
    const int W = int(ConfTicket::Devuelve_Caracteres_Ticket(Series::Serie_Defecto()));
    const QString texto = LocTactil::Texto_Lista_Ticket(txtNumero->text(), txtFechaIni->text(), txtFechaFin->text(),
                                                        cmbClientes->currentText(), filas, W);
    QString error;
    if (!LocTactil::Imprime_Texto_Lista(texto, Universal::Imprime_Printer_Windows, &error))
        platform::aviso(error);
}

// Prints the filters, the grid and the three totals, in that order, as one document that endDoc
// closes.
void frmLocTactil::Imprime_Lista_Impresora()
{
    // The current row is noted here and selected again after Imprime_Grid, which works on the live
    // grid and may move it.
    const int fila = Grid->row();
    const QString titulo = VentanasPos::Empieza_Lista_Impresa(windowTitle());
    platform::Printer& impresora = platform::printer();
    int pagina = 1;
    // The filter block: captions bold, values regular on the same line.
    const auto par = [&impresora](double x, const QString& rotulo, const QString& valor) {
        impresora.setCurrentX(x);
        impresora.setFontBold(true);
        impresora.printInline(rotulo);
        impresora.setFontBold(false);
        impresora.printInline(valor);
    };
    if (!txtNumero->text().isEmpty()) {
        par(1000, QStringLiteral("Número: "), txtNumero->text());
        impresora.print();
    }
    impresora.print();
    // Both dates share a line: each call sets its own horizontal position, and the line ends only
    // with the print() that follows.
    par(1000, QStringLiteral("Fecha Inicial: "), txtFechaIni->text());
    par(6000, QStringLiteral("Fecha Final: "), txtFechaFin->text());
    impresora.print();
    impresora.print();
    if (!cmbClientes->currentText().isEmpty()) {
        par(1000, Label5->text(), QStringLiteral(" ") + cmbClientes->currentText());
        impresora.print();
    }
    impresora.print();
    impresora.print();
    Basico::Imprime_Grid(pagina, *Grid, titulo);
    Grid->setRow(fila);
    Grid->setCol(6);
    Grid->setColSel(1);
    impresora.print();
    impresora.setFontBold(true);
    for (const auto& [rotulo, etiqueta] : {std::pair {QStringLiteral("Total Base: "), lblTotBase},
                                          std::pair {QStringLiteral("Total Impuestos: "), lblTotImp},
                                          std::pair {QStringLiteral("Total: "), lblTotal}}) {
        const QString texto = rotulo + etiqueta->text();
        // Aligns each total to the right, 400 units from the edge: with a width of 11000 and a
        // text of 1500 it starts at 9100. Bold is set before measuring, because the width depends
        // on the font.
        impresora.setCurrentX(impresora.scaleWidth() - 400 - impresora.textWidth(texto));
        impresora.print(texto);
    }
    if (!impresora.endDoc())
        platform::aviso(QStringLiteral("No se pudo imprimir la lista de tickets."));
}

void frmLocTactil::Exporta_Lista()
{
    VentanasPos::Exporta_Grid(*Grid);
}
