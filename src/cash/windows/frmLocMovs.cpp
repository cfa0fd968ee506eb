/*
 * Searches cash and bank movements by date, series, bank, concept and sign, and lists them in a
 * grid with their total. Entrar prepares the filters and runs a first search; Busca_Movimientos
 * gathers the filters, asks LocMovs for the rows and fills the grid. It keeps the same rows in
 * m_filas, in grid order, so that Consulta_Movimiento can go from the selected line to its
 * movement. Printing and exporting work from the grid as it is displayed, without searching again.
 */
#include "cash/windows/frmLocMovs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "cash/Cierre2.h"
#include "cash/windows/frmMovimientos.h"
#include "dialogs/Calendar.h"
#include "dialogs/windows/exporta_listado.h"
#include "dialogs/windows/frmCalendar.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "foundation/windows/impresion_listado.h"
#include "masters/FPago.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"

namespace {
// Goes null by itself when the window is deleted on closing, which is how Entrar and Abierta know
// that none is open.
QPointer<frmLocMovs> g_locMovs;

void locAviso(const QString& texto)
{
    platform::msgBox(texto, platform::MsgButtons::Ok, platform::MsgIcon::Information, QStringLiteral("Atención"));
}
} // namespace

frmLocMovs* frmLocMovs::Entrar(QMdiArea* area)
{
    // Noted before the window is created, because g_locMovs is no longer null afterwards and
    // showForm is wanted just for a new window. An open one has its bank, series and start date
    // set again, while the end date, the concept and the option chosen stay as they were.
    const bool nueva = !g_locMovs;
    if (nueva)
        g_locMovs = new frmLocMovs;
    frmLocMovs* w = g_locMovs;
    w->cmbBanco->clear();
    w->cmbBanco->addItems(FPago::Bancos().value_or(QStringList {}));
    // Filling an empty combo selects its first entry; without this line that bank would become a
    // filter in the search below.
    w->cmbBanco->setEditText(QString());
    w->cmbSerie->clear();
    w->cmbSerie->addItems(Cierre2::Llena_Series());
    // The series box appears from three entries up. Entry 0 is not used as a filter, so with two
    // entries there would be just one series to choose.
    const bool ver = w->cmbSerie->count() >= 3;
    w->cmbSerie->setVisible(ver);
    w->Label8->setVisible(ver);
    // First day of the current month: on 15/03/2024 the box gets 01/03/2024.
    w->txtFechaIni->setText(QStringLiteral("01/") + platform::Clock::today().toString(QStringLiteral("MM/yyyy")));
    w->Prepara_Lista();
    if (nueva)
        form_support::showForm(w, area ? area : Basico::areaPrincipal());
    form_support::bringToFront(w);
    // Runs after showForm, so that the column widths are worked out again from the grid of a
    // window already shown.
    w->Busca_Movimientos();
    return w;
}

frmLocMovs* frmLocMovs::Abierta()
{
    return g_locMovs;
}

frmLocMovs::frmLocMovs(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmLocMovs"));
    setWindowTitle(QStringLiteral("Localización de movimientos"));
    auto* r = new QGridLayout(this);
    // Puts a label at `col` and its field at `col + 1`, tied as buddies so the label's Alt key
    // reaches the field. The label is returned because Label8 has to be hidden together with
    // cmbSerie.
    auto par = [this, r](const QString& texto, QWidget* w, int fila, int col) {
        auto* l = new QLabel(texto, this);
        l->setBuddy(w);
        r->addWidget(l, fila, col);
        r->addWidget(w, fila, col + 1);
        return l;
    };
    txtFechaIni = new QLineEdit(this);
    txtFechaIni->setObjectName(QStringLiteral("txtFechaIni"));
    txtFechaFin = new QLineEdit(this);
    txtFechaFin->setObjectName(QStringLiteral("txtFechaFin"));
    par(QStringLiteral("&Fecha Inicio:"), txtFechaIni, 0, 0);
    par(QStringLiteral("&Fecha Fin:"), txtFechaFin, 0, 3);
    auto* picture6 = Basico::botonImagen(this, QStringLiteral("Picture6"), QString(), int(QStyle::SP_FileDialogInfoView));
    auto* picture1 = Basico::botonImagen(this, QStringLiteral("Picture1"), QString(), int(QStyle::SP_FileDialogInfoView));
    picture6->setToolTip(QStringLiteral("Insertar Fecha"));
    picture1->setToolTip(QStringLiteral("Insertar Fecha"));
    r->addWidget(picture6, 0, 2);
    r->addWidget(picture1, 0, 5);
    txtConcepto = new QLineEdit(this);
    txtConcepto->setObjectName(QStringLiteral("txtConcepto"));
    par(QStringLiteral("&Concepto:"), txtConcepto, 1, 0);
    cmbBanco = new QComboBox(this);
    cmbBanco->setObjectName(QStringLiteral("cmbBanco"));
    cmbBanco->setEditable(true);
    cmbBanco->setInsertPolicy(QComboBox::NoInsert);
    par(QStringLiteral("&Bancos:"), cmbBanco, 1, 3);
    cmbSerie = new QComboBox(this);
    cmbSerie->setObjectName(QStringLiteral("cmbSerie"));
    Label8 = par(QStringLiteral("&Serie:"), cmbSerie, 2, 0);
    // The position of each option matters: Busca_Movimientos turns it into the filter type (0
    // both, 1 entries, 2 withdrawals), and Imprime_Movimientos relies on the same order.
    const char* opciones[] = {"Mostrar &tanto Entradas como Salidas", "Mostrar sólo &Entradas", "Mostrar sólo Salidas"};
    for (int i = 0; i < 3; ++i) {
        Option1[i] = new QRadioButton(QString::fromUtf8(opciones[i]), this);
        Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        r->addWidget(Option1[i], 3 + i, 0, 1, 4);
    }
    Option1[0]->setChecked(true);
    Grid = new platform::Grid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setMinimumWidth(600);
    r->addWidget(Grid, 6, 0, 1, 6);
    lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    par(QStringLiteral("TOTAL:"), lblTotal, 7, 3);
    auto* command1 = Basico::botonImagen(this, QStringLiteral("Command1"), QStringLiteral("Localizar"),
                                         int(QStyle::SP_FileDialogContentsView));
    auto* command3 = Basico::botonImagen(this, QStringLiteral("Command3"), QStringLiteral("Consultar"), int(QStyle::SP_FileIcon));
    auto* command6 = Basico::botonImagen(this, QStringLiteral("Command6"), QStringLiteral("Imprimir"), int(QStyle::SP_FileIcon));
    auto* picture2 = Basico::botonImagen(this, QStringLiteral("Picture2"), QStringLiteral("Exportar"),
                                         int(QStyle::SP_DialogSaveButton));
    auto* command5 = form_support::exitButton(this, QStringLiteral("Command5"));
    auto* pie = new QHBoxLayout;
    for (QPushButton* b : {command1, command3, command6, picture2, command5})
        pie->addWidget(b);
    r->addLayout(pie, 8, 0, 1, 6);

    connect(picture6, &QPushButton::clicked, this, [this] { txtFechaIni->setText(frmCalendar::Devuelve_Fecha(txtFechaIni->text())); });
    connect(picture1, &QPushButton::clicked, this, [this] { txtFechaFin->setText(frmCalendar::Devuelve_Fecha(txtFechaFin->text())); });
    connect(command1, &QPushButton::clicked, this, [this] { Busca_Movimientos(); });
    connect(command3, &QPushButton::clicked, this, [this] { Consulta_Movimiento(); });
    connect(Grid, &QAbstractItemView::doubleClicked, this, [this] { Consulta_Movimiento(); });
    connect(command6, &QPushButton::clicked, this, [this] { Imprime_Movimientos(); });
    connect(picture2, &QPushButton::clicked, this, [this] { Listados::Exporta(*Grid); });
    connect(command5, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    m_teclas = new form_support::FormKeys(this);
    m_teclas->onPress(Qt::Key_Escape, [this] { form_support::closeForm(this); });
}

frmLocMovs::~frmLocMovs() = default;

// Leaves the grid with its header row alone and empties m_filas with it, since grid row n must
// match m_filas[n - 1].
void frmLocMovs::Prepara_Lista()
{
    Grid->setRedraw(false);
    Grid->setCols(7);
    Grid->setRows(1);
    const std::pair<const char*, int> columnas[] = {{"", 300},      {"Número", 1200},   {"Fecha", 1500}, {"Banco", 2000},
                                                    {"Concepto", -6800}, {"Importe", 1500}, {"", 0}};
    for (int c = 0; c < 7; ++c) {
        Grid->setTextMatrix(0, c, QString::fromUtf8(columnas[c].first));
        // A negative width marks the column that takes the space left over, counting 15 units to a
        // pixel. With a grid 600 pixels wide, Concepto gets 9000 - 6800 = 2200; at 500 pixels 700
        // would be left, so the minimum of 1500 applies.
        Grid->setColWidth(c, columnas[c].second < 0 ? std::max(1500, Grid->width() * 15 + columnas[c].second) : columnas[c].second);
    }
    Grid->setRedraw(true);
    m_filas.clear();
}

// A missing or wrong start date stops the search before the grid is touched, so the previous list
// stays on screen.
void frmLocMovs::Busca_Movimientos()
{
    if (txtFechaIni->text().trimmed().isEmpty()) {
        locAviso(QStringLiteral("La fecha inicial es obligatoria."));
        return;
    }
    const auto desde = Calendar::Lee_Fecha(txtFechaIni->text());
    if (!desde) {
        locAviso(QStringLiteral("La fecha inicial no es válida."));
        return;
    }
    // The end date is optional: when it can't be read, today is used and written in the box, so
    // that the window and the printed heading show the range really searched.
    auto hasta = Calendar::Lee_Fecha(txtFechaFin->text());
    if (!hasta) {
        hasta = platform::Clock::today();
        txtFechaFin->setText(hasta->toString(QStringLiteral("dd/MM/yyyy")));
    }
    LocMovs::Filtros f;
    f.Desde = *desde;
    f.Hasta = *hasta;
    // isHidden looks at the box's own hidden state, not at whether the window is on screen. A
    // hidden box or entry 0 leaves f.Serie as it was built.
    if (!cmbSerie->isHidden() && cmbSerie->currentIndex() > 0)
        f.Serie = cmbSerie->currentText();
    f.Banco = cmbBanco->currentText();
    f.Concepto = txtConcepto->text();
    f.Tipo = Option1[1]->isChecked() ? 1 : Option1[2]->isChecked() ? 2 : 0;
    LocMovs::Resultado r = LocMovs::Busca_Movimientos(f);
    Prepara_Lista();
    Grid->setRedraw(false);
    for (const LocMovs::Fila& fila : r.Filas) {
        // The seven cells follow the header order. The last one carries the ID in a column of
        // width 0.
        Grid->addRow({QString(), fila.Numero, fila.Fecha.toString(QStringLiteral("dd/MM/yyyy")), fila.Banco, fila.Concepto,
                      Cierre2::Texto_Importe(fila.Importe), QString::number(fila.ID)});
        // The colour goes to the current cell, so the row just added and the Importe column must
        // be selected first. Negative amounts are red; zero and positive ones are blue.
        Grid->setRow(Grid->rows() - 1);
        Grid->setCol(5);
        Grid->setCellForeColor(fila.Importe < 0 ? QColor(255, 0, 0) : QColor(0, 0, 255));
    }
    Grid->setRedraw(true);
    // The rows are moved once the grid has been filled from them. Total and No_Leidos are separate
    // members of the result and can still be read below.
    m_filas = std::move(r.Filas);
    lblTotal->setText(Cierre2::Texto_Importe(r.Total));
    const QString aviso = Cierre2::Aviso_No_Leidos(r.No_Leidos);
    if (!aviso.isEmpty())
        locAviso(aviso);
}

void frmLocMovs::Consulta_Movimiento()
{
    const int fila = Grid->row();
    // Row 0 is the header, so row 1 is m_filas[0] and the last valid row equals the size of
    // m_filas. With an empty list no row passes.
    if (fila < 1 || fila > int(m_filas.size())) {
        locAviso(QStringLiteral("Ha de seleccionar el movimiento a consultar."));
        return;
    }
    const LocMovs::Fila& m = m_filas[size_t(fila - 1)];
    frmMovimientos::Entrar(m.ID, m.Ano);
}

void frmLocMovs::Imprime_Movimientos()
{
    // Ends in "Pág. " so that a page number can be appended; Imprime_Grid gets the same text,
    // together with the page counter.
    const QString titulo = QStringLiteral("Vendaro - ") + windowTitle() + QStringLiteral(" - ")
                           + platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - Pág. ");
    // A named local, so it lives until the method returns, past endDoc.
    const platform::PrintJobName trabajo(windowTitle());
    platform::beforePrint();
    auto& p = platform::printer();
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontSize(10);
    p.setFontBold(true);
    int pagina = 1;
    Basico::Imprime_Cabecera_Pagina(titulo + u'1');
    // printInline keeps the bold label and its value on one line; print then ends that line.
    const auto filtro = [&](const QString& etiqueta, const QString& valor) {
        p.setCurrentX(1000);
        p.setFontBold(true);
        p.printInline(etiqueta);
        p.setFontBold(false);
        p.print(valor);
    };
    filtro(QStringLiteral("Fecha Inicio: "), txtFechaIni->text());
    filtro(QStringLiteral("Fecha Fin: "), txtFechaFin->text());
    if (!txtConcepto->text().isEmpty())
        filtro(QStringLiteral("Concepto: "), txtConcepto->text());
    p.setCurrentX(1000);
    p.setFontBold(true);
    p.print(Option1[1]->isChecked()   ? QStringLiteral("Mostrar sólo Entradas")
            : Option1[2]->isChecked() ? QStringLiteral("Mostrar sólo Salidas")
                                      : QStringLiteral("Mostrar tanto Entradas como Salidas"));
    p.setFontBold(false);
    p.print();
    p.print();
    Basico::Imprime_Grid(pagina, *Grid, titulo);
    p.print();
    p.setFontBold(true);
    const QString total = QStringLiteral("Total: ") + lblTotal->text();
    // Right-aligns the total 400 units from the edge: on a width of 11000, a text 2000 wide starts
    // at 8600. It is measured with bold already on, since bold may change the width.
    p.setCurrentX(p.scaleWidth() - p.textWidth(total) - 400);
    p.print(total);
    if (!p.endDoc())
        locAviso(QStringLiteral("No se ha podido imprimir la lista."));
}
