/*
 * Shows the closing of a date, for one series or without a series filter, in three grids, and
 * prints it as a ticket or on A4. Opening the window, choosing a date or a series and pressing
 * Enter in the date box lead to Cierre, which keeps the computed result in m_resultado and has
 * Muestra rebuild the grids and totals from it. The printing methods compute nothing again: the
 * ticket is made from m_resultado, the A4 page mostly from the grids and labels on screen. The
 * series list has to be filled before Cierre runs, because Cierre reads the choice from it.
 */
#include "cash/windows/frmCierre2.h"
#include "cash/windows/frmArqueo.h"
#include "cash/windows/frmMovimientos.h"
#include "cash/windows/frmRegulariza.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include "dialogs/Calendar.h"
#include "dialogs/windows/frmCalendar.h"
#include "foundation/impresion_ticket.h"
#include "foundation/valores_sql.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "foundation/windows/impresion_listado.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"

namespace {
// Turns null when the window deletes itself on closing, which is how Entrar knows it has to build
// another.
QPointer<frmCierre2> g_cierre2;

void cierre2Aviso(const QString& texto)
{
    platform::msgBox(texto, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
}
} // namespace

frmCierre2* frmCierre2::Entrar(QMdiArea* area)
{
    const bool nueva = !g_cierre2;
    if (nueva)
        g_cierre2 = new frmCierre2;
    g_cierre2->txtFecha->setText(platform::Clock::today().toString(QStringLiteral("dd/MM/yy")));
    // Empties the grids first, so no rows of the earlier day stay if Cierre below gets no result.
    g_cierre2->Formatea_Rejillas();
    // Has to come before Cierre: it puts the choice back on the first entry and settles whether
    // the series box counts at all.
    g_cierre2->Llena_Series();
    g_cierre2->Cierre();
    if (nueva)
        form_support::showForm(g_cierre2, area ? area : Basico::areaPrincipal());
    form_support::bringToFront(g_cierre2);
    return g_cierre2;
}

frmCierre2* frmCierre2::Abierta()
{
    return g_cierre2;
}

frmCierre2::frmCierre2(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmCierre2"));
    setWindowTitle(QStringLiteral("Cierre"));
    auto* r = new QGridLayout(this);
    auto* label1 = new QLabel(QStringLiteral("&Cierre día:"), this);
    txtFecha = new QLineEdit(this);
    txtFecha->setObjectName(QStringLiteral("txtFecha"));
    label1->setBuddy(txtFecha);
    auto* picture6 = Basico::botonImagen(this, QStringLiteral("Picture6"), QString(), int(QStyle::SP_FileDialogInfoView));
    picture6->setToolTip(QStringLiteral("Insertar Fecha"));
    Label10 = new QLabel(QStringLiteral("&Serie:"), this);
    Label10->setObjectName(QStringLiteral("Label10"));
    cmbSerie = new QComboBox(this);
    cmbSerie->setObjectName(QStringLiteral("cmbSerie"));
    Label10->setBuddy(cmbSerie);
    auto* label11 = new QLabel(QStringLiteral("Num. de cierre:"), this);
    txtnumcierre = new QLineEdit(this);
    txtnumcierre->setObjectName(QStringLiteral("txtnumcierre"));
    txtnumcierre->setReadOnly(true);
    Command3 = Basico::botonImagen(this, QStringLiteral("Command3"), QStringLiteral("Arqueo"), int(QStyle::SP_DialogYesButton));
    // Stays hidden until Muestra receives a result with Euro set.
    Command3->setVisible(false);
    auto* cabecera = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*> {label1, txtFecha, picture6, Label10, cmbSerie, label11, txtnumcierre})
        cabecera->addWidget(w);
    cabecera->addStretch();
    cabecera->addWidget(Command3);
    r->addLayout(cabecera, 0, 0, 1, 2);
    int fila = 1;
    // Takes the grid and label pointers by reference, so each call fills the members themselves. A
    // block uses three layout rows, the last shared by the caption and its total: starting at 1,
    // the blocks take rows 1 to 3, 4 to 6 and 7 to 9, and the buttons land on row 10.
    auto bloque = [&](const char* titulo, const char* rejilla, platform::Grid*& grid, const char* pie, const char* total,
                      QLabel*& lbl) {
        r->addWidget(new QLabel(QString::fromUtf8(titulo), this), fila++, 0, 1, 2);
        grid = new platform::Grid(this);
        grid->setObjectName(QLatin1String(rejilla));
        grid->setMinimumWidth(600);
        r->addWidget(grid, fila++, 0, 1, 2);
        r->addWidget(new QLabel(QString::fromUtf8(pie), this), fila, 0, Qt::AlignRight);
        lbl = new QLabel(this);
        lbl->setObjectName(QLatin1String(total));
        r->addWidget(lbl, fila++, 1);
    };
    bloque("Artículos vendidos", "Grid1", Grid1, "Total ventas:", "lblTotFact", lblTotFact);
    bloque("Movimientos caja y bancos:", "Grid2", Grid2, "Total movimientos:", "Label4", Label4);
    bloque("Saldos al cierre:", "Grid3", Grid3, "Total saldos:", "Label7", Label7);
    auto* command26 = Basico::botonImagen(this, QStringLiteral("Command26"), QStringLiteral("Imprimir"), int(QStyle::SP_FileIcon));
    auto* command5 = Basico::botonImagen(this, QStringLiteral("Command5"), QStringLiteral("Ticket"), int(QStyle::SP_FileIcon));
    auto* command1 = Basico::botonImagen(this, QStringLiteral("Command1"), QStringLiteral("Regularizar"),
                                         int(QStyle::SP_BrowserReload));
    auto* command2 = Basico::botonImagen(this, QStringLiteral("Command2"), QStringLiteral("Salida de caja"),
                                         int(QStyle::SP_ArrowRight));
    auto* command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    auto* pie = new QHBoxLayout;
    for (QPushButton* b : {command26, command5, command1, command2, command7})
        pie->addWidget(b);
    r->addLayout(pie, fila, 0, 1, 2);

    connect(picture6, &QPushButton::clicked, this, [this] { Elige_Fecha(); });
    // A typed date is computed only on Enter, not at each keystroke.
    connect(txtFecha, &QLineEdit::returnPressed, this, [this] { Cierre(); });
    // activated fires only when the user picks an entry, so the refilling in Llena_Series doesn't
    // start a calculation of its own.
    connect(cmbSerie, &QComboBox::activated, this, [this] { Cierre(); });
    connect(command26, &QPushButton::clicked, this, [this] { Imprime_Cierre_A4(); });
    connect(command5, &QPushButton::clicked, this, [this] { Imprime_Cierre_Ticket(); });
    // m_resultado is read at the moment of the click, so the count is made against the closing
    // last computed. The same goes for the bank balances handed over below.
    connect(Command3, &QPushButton::clicked, this, [this] { frmArqueo::Entrar(m_resultado.Total_Caja, this); });
    connect(command1, &QPushButton::clicked, this, [this] { frmRegulariza::Entrar(m_resultado.Bancos, this); });
    connect(command2, &QPushButton::clicked, this, [this] { frmMovimientos::Entrar_Al_Cierre(-1, txtFecha->text()); });
    connect(command7, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    m_teclas = new form_support::FormKeys(this);
    m_teclas->onPress(Qt::Key_Escape, [this] { form_support::closeForm(this); });
}

frmCierre2::~frmCierre2() = default;

void frmCierre2::Formatea_Rejillas()
{
    struct Columna {
        const char* titulo;
        int ancho;   // < 0: the grid's width less that
    };
    // Rebuilds one grid from its list of titles, leaving only the title row. Redrawing is off
    // meanwhile, so the half-built state isn't painted.
    const auto prepara = [](platform::Grid* g, std::initializer_list<Columna> cols) {
        g->setRedraw(false);
        // Two columns more than titles: a narrow one at 0 and a last one of no width. Four titles
        // make six columns, with the titles in 1 to 4.
        g->setCols(int(cols.size()) + 2);
        g->setRows(1);
        g->setColWidth(0, 300);
        int c = 1;
        for (const Columna& col : cols) {
            g->setTextMatrix(0, c, QString::fromUtf8(col.titulo));
            // Column widths are in twips, taken here as 15 to a pixel. In Grid1 at 600 pixels,
            // -3900 gives 600 * 15 - 3900 = 5100; a narrow grid stops at 1500.
            g->setColWidth(c, col.ancho < 0 ? std::max(1500, g->width() * 15 + col.ancho) : col.ancho);
            ++c;
        }
        g->setColWidth(c, 0);
        g->setRedraw(true);
    };
    // Each negative width covers the other columns plus 300 to spare: in Grid1 300 + 600 + 1500 +
    // 1200 = 3600, hence -3900. Widening a fixed column means raising this figure by as much.
    prepara(Grid1, {{"Cantidad", 600}, {"Código", 1500}, {"Concepto", -3900}, {"Total", 1200}});
    prepara(Grid2, {{"Número", 1200}, {"Concepto", -5000}, {"Banco", 2000}, {"Importe", 1200}});
    prepara(Grid3, {{"Banco", -6600}, {"Saldo al inicio", 1500}, {"Total día", 1500}, {"Comisiones", 1500},
                    {"Saldo al cierre", 1500}});
}

void frmCierre2::Llena_Series()
{
    cmbSerie->clear();
    cmbSerie->addItems(Cierre2::Llena_Series());
    cmbSerie->setCurrentIndex(0);
    // The first entry stands for no single series, so the box is offered only with at least two
    // more to choose from; with fewer, Cierre ignores it.
    const bool ver = cmbSerie->count() >= 3;
    cmbSerie->setVisible(ver);
    Label10->setVisible(ver);
}

void frmCierre2::Elige_Fecha()
{
    txtFecha->setText(frmCalendar::Devuelve_Fecha(txtFecha->text()));
    const auto fecha = Calendar::Lee_Fecha(txtFecha->text());
    // A later day is refused and the box goes back to today. A date that can't be read passes this
    // test and is reported by Cierre.
    if (fecha && *fecha > platform::Clock::today()) {
        txtFecha->setText(platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
        platform::msgBox(QStringLiteral("El cierre no se puede adelantar."), platform::MsgButtons::Ok,
                         platform::MsgIcon::None, QString());
        return;
    }
    Cierre();
}

void frmCierre2::Cierre()
{
    const auto fecha = Calendar::Lee_Fecha(txtFecha->text());
    if (!fecha) {
        cierre2Aviso(QStringLiteral("La fecha no es válida."));
        txtFecha->setFocus();
        return;
    }
    // isHidden tells what Llena_Series set on the box itself. isVisible would be false on the
    // first call from Entrar, which comes before the window is shown.
    const bool unaSerie = !cmbSerie->isHidden() && cmbSerie->currentIndex() > 0;
    Cierre2::Resultado r = Cierre2::Cierre(*fecha, unaSerie ? std::optional<QString>(cmbSerie->currentText()) : std::nullopt);
    // m_resultado is replaced only by a good result, so after a failure the last one stays for
    // printing and for the dialogs.
    if (!r.ok) {
        cierre2Aviso(r.mensaje);
        return;
    }
    // Muestra reads the member, so the result has to be stored before the call.
    m_resultado = std::move(r);
    Muestra();
    // Comes after Muestra, so the figures are already in place when the warning about what was not
    // read appears.
    const QString aviso = Cierre2::Aviso_No_Leidos(m_resultado.No_Leidos);
    if (!aviso.isEmpty())
        cierre2Aviso(aviso);
}

void frmCierre2::Muestra()
{
    const Cierre2::Resultado& r = m_resultado;
    // Every showing starts from empty grids; otherwise the rows would be added below those of the
    // last closing.
    Formatea_Rejillas();
    for (const auto& a : r.Articulos)
        Grid1->addRow({QString(), Basico::Numero_SQL(a.Cantidad), a.Codigo, a.Concepto, Cierre2::Texto_Importe_Articulo(a.Centimos)});
    lblTotFact->setText(Cierre2::Texto_Importe_Articulo(r.Total_Ventas));
    for (const auto& m : r.Movimientos) {
        Grid2->addRow({QString(), m.Numero, m.Concepto, m.Banco, Cierre2::Texto_Importe(m.Centimos)});
        // The colour goes to the current cell, so the row just added and column 4, the amount, are
        // selected first. Zero keeps the normal colour.
        if (m.Centimos < 0) {
            Grid2->setRow(Grid2->rows() - 1);
            Grid2->setCol(4);
            Grid2->setCellForeColor(QColor(255, 0, 0));
        }
    }
    Label4->setText(Cierre2::Texto_Importe(r.Total_Movimientos));
    // A commission of 0 is left blank, while the other amounts are written even when 0.
    for (const auto& b : r.Bancos)
        Grid3->addRow({QString(), b.Banco, Cierre2::Texto_Importe(b.Inicio), Cierre2::Texto_Importe(b.Dia),
                       b.Comision == 0 ? QString() : Cierre2::Texto_Importe(b.Comision), Cierre2::Texto_Importe(b.Cierre)});
    Label7->setText(Cierre2::Texto_Importe(r.Total_Saldos));
    txtnumcierre->setText(r.Numero_Cierre);
    if (r.Euro)
        Command3->setVisible(true);
}

bool frmCierre2::Imprime_Cierre_Ticket()
{
    // The day goes on the ticket as the text in the date box, while the figures come from
    // m_resultado.
    Cierre2::Cabecera_Ticket c {Basico::Nombre_Empresa_Ticket(), Basico::Datos_Empresa_Ticket(), Basico::Caracteres_Ticket(),
                                txtFecha->text()};
    QString error;
    if (Basico::Imprime_Texto_Ticket(Cierre2::Texto_Cierre_Ticket(m_resultado, c), &error))
        return true;
    cierre2Aviso(error);
    return false;
}

bool frmCierre2::Imprime_Cierre_A4()
{
    const Cierre2::Resultado& r = m_resultado;
    // A "?" in the number box means there is no number to print, so the heading leaves that part
    // out.
    const QString numero = txtnumcierre->text() == QLatin1String("?")
                               ? QString()
                               : QStringLiteral(" Número de cierre:  ") + txtnumcierre->text() + QStringLiteral("   ");
    const QString empresa = Basico::Nombre_Empresa_Ticket();
    // The hour is added only when the closing was stamped on its own day: stamped at 21:30 that
    // day, the date is followed by "; 21:30"; stamped the next day, the date stands alone.
    const QString dia = r.Hora_Cierre.date() == r.Fecha
                            ? r.Hora_Cierre.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("; ")
                                  + r.Hora_Cierre.toString(QStringLiteral("hh:mm"))
                            : r.Fecha.toString(QStringLiteral("dd/MM/yyyy"));
    const platform::PrintJobName trabajo(QStringLiteral("Cierre ") + r.Fecha.toString(QStringLiteral("dd/MM/yyyy")));
    platform::beforePrint();
    auto& p = platform::printer();
    // In twips, whatever scale the printer's last job left.
    p.setScaleMode(platform::PrintScale::Twips);
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontSize(10);
    p.setFontBold(true);
    // Starts at 1 because the heading of the first page is printed right here, with its number
    // written out. The headings handed to Imprime_Grid end before the number, and pagina goes with
    // them.
    int pagina = 1;
    Basico::Imprime_Cabecera_Pagina(numero + QStringLiteral("Vendaro - ") + empresa + QStringLiteral(" - Cierre día: ") + dia
                                    + QStringLiteral(" - Pág. 1"));
    const QString sigue = QStringLiteral("Vendaro - Cierre día: ") + dia + QStringLiteral(" - Pág. ");
    // The blocks in printing order. Their totals are taken from the labels, so the paper carries
    // the same text as the screen.
    const struct {
        const char* titulo;
        platform::Grid* grid;
        QString cabecera;
        QString total;
    } bloques[] = {
        {"Tickets emitidos", Grid1, QStringLiteral("Vendaro - ") + empresa + QStringLiteral(" - Cierre día: ") + dia + QStringLiteral(" - Pág. "),
         lblTotFact->text()},
        {"Movimientos caja y bancos", Grid2, sigue, Label4->text()},
        {"Saldos al cierre", Grid3, sigue, Label7->text()},
    };
    int n = 0;
    for (const auto& b : bloques) {
        p.setCurrentX(1000);
        p.setFontBold(true);
        p.print(QString::fromUtf8(b.titulo));
        p.print(QString());
        p.setFontBold(false);
        Basico::Imprime_Grid(pagina, *b.grid, b.cabecera);
        p.setFontBold(true);
        p.print(QString());
        const QString linea = QStringLiteral("Total.....: ") + b.total;
        // Sets the line against the right side, 800 short of the edge: on a width of 11000, a text
        // of 2400 starts at 7800. Bold is switched on before measuring, so the width is that of
        // the face printed.
        p.setCurrentX(p.scaleWidth() - p.textWidth(linea) - 800);
        p.print(linea);
        // Blank lines separate the blocks but don't follow the last one. The 3 has to match the
        // number of entries in bloques.
        if (++n < 3) {
            p.print(QString());
            p.print(QString());
        }
    }
    // The result of the whole job is known only here, and the caller gets it as the return value.
    if (p.endDoc())
        return true;
    cierre2Aviso(QStringLiteral("No se ha podido imprimir el cierre."));
    return false;
}
