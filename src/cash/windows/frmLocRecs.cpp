/*
 * Finds stored receipts by payer and issue dates, and lets the user open, delete or print them
 * from a grid. The constructor sets the current month up to today and searches at once; later
 * searches from the button or the Enter key pass through Comprueba_Fechas first. Localiza_Recibos
 * fills the grid and m_filas in the same order, and both Consulta_Seleccionado and
 * Elimina_Seleccionado use the selected row to find the receipt there. After a deletion the list
 * is searched again.
 */
#include "cash/windows/frmLocRecs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include "cash/windows/frmRec.h"
#include "dialogs/windows/frmCalendar.h"
#include "foundation/valores_sql.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "foundation/windows/impresion_listado.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"

namespace {

// Null again once the window has been deleted on closing, so Entrar can trust the test below.
QPointer<frmLocRecs> g_frmLocRecs;

// Reads day and month with one or two digits, so 5/3/2024 and 05/03/2024 are the same date. Blank
// or unreadable text gives an invalid QDate, which Comprueba_Fechas tests for.
QDate locRecsFecha(const QLineEdit* caja)
{
    return QDate::fromString(caja->text().trimmed(), QStringLiteral("d/M/yyyy"));
}

void locRecsAviso(const QString& texto)
{
    platform::msgBox(texto, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
}

} // namespace

frmLocRecs* frmLocRecs::Entrar(QMdiArea* area)
{
    // An open window is just raised: its filters and its list stay as the user left them.
    if (g_frmLocRecs) {
        form_support::bringToFront(g_frmLocRecs);
        return g_frmLocRecs;
    }
    g_frmLocRecs = new frmLocRecs;
    form_support::showForm(g_frmLocRecs, area ? area : Basico::areaPrincipal());
    return g_frmLocRecs;
}

frmLocRecs::frmLocRecs(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmLocRecs"));
    setWindowTitle(QStringLiteral("Localización de Recibos"));
    auto* r = new QGridLayout(this);
    cmbClientes = new QComboBox(this);
    cmbClientes->setObjectName(QStringLiteral("cmbClientes"));
    cmbClientes->setEditable(true);
    cmbClientes->setInsertPolicy(QComboBox::NoInsert);
    auto* l1 = new QLabel(QStringLiteral("&Cliente:"), this);
    l1->setBuddy(cmbClientes);
    r->addWidget(l1, 0, 0);
    r->addWidget(cmbClientes, 0, 1, 1, 3);
    auto* Frame2 = new QGroupBox(QStringLiteral("Período de Emisión"), this);
    auto* f = new QGridLayout(Frame2);
    // Builds a label, a date box and a calendar button in three consecutive columns, hence the
    // starting columns 0 and 3 in the calls. The click handler captures `caja` by value because
    // that local pointer is gone when the button is pressed.
    const auto fecha = [this, f, Frame2](const char* nombre, const char* calendario, const QString& etiqueta, int col) {
        auto* caja = new QLineEdit(Frame2);
        caja->setObjectName(QString::fromLatin1(nombre));
        auto* l = new QLabel(etiqueta, Frame2);
        l->setBuddy(caja);
        auto* boton = Basico::botonImagen(Frame2, QString::fromLatin1(calendario), QString(), int(QStyle::SP_FileDialogInfoView));
        boton->setToolTip(QStringLiteral("Insertar Fecha"));
        f->addWidget(l, 0, col);
        f->addWidget(caja, 0, col + 1);
        f->addWidget(boton, 0, col + 2);
        connect(boton, &QPushButton::clicked, this, [caja] { frmCalendar::Fija_Fecha(caja); });
        return caja;
    };
    txtFecha_Inicio = fecha("txtFecha_Inicio", "Picture6", QStringLiteral("Fecha &Inicio:"), 0);
    txtFecha_Fin = fecha("txtFecha_Fin", "Picture1", QStringLiteral("Fecha &Fin:"), 3);
    r->addWidget(Frame2, 1, 0, 1, 4);
    Grid = new platform::Grid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    r->addWidget(Grid, 2, 0, 1, 4);
    auto* botones = new QHBoxLayout;
    auto* Command1 = Basico::botonImagen(this, QStringLiteral("Command1"), QStringLiteral("Localizar"), int(QStyle::SP_FileDialogContentsView));
    auto* Command2 = Basico::botonImagen(this, QStringLiteral("Command2"), QStringLiteral("Borrar"), int(QStyle::SP_TrashIcon));
    auto* Command6 = Basico::botonImagen(this, QStringLiteral("Command6"), QStringLiteral("Imprimir"), int(QStyle::SP_FileIcon));
    auto* Command3 = Basico::botonImagen(this, QStringLiteral("Command3"), QStringLiteral("Consultar"), int(QStyle::SP_FileDialogDetailedView));
    auto* Command5 = form_support::exitButton(this, QStringLiteral("Command5"));
    for (QPushButton* b : {Command1, Command2, Command6, Command3, Command5})
        botones->addWidget(b);
    r->addLayout(botones, 3, 0, 1, 4);

    const QDate hoy = platform::Clock::today();
    txtFecha_Inicio->setText(QStringLiteral("01/") + hoy.toString(QStringLiteral("MM/yyyy")));
    txtFecha_Fin->setText(hoy.toString(QStringLiteral("dd/MM/yyyy")));
    // Runs with the customer box still empty, so the first list has no payer to filter by. The
    // grid and both dates must already be set at this point.
    Localiza_Recibos();
    cmbClientes->addItems(Recibos::Nombres_Clientes());
    // Adding names to an empty combo selects the first one; clearing the text keeps it from
    // filtering the next search.
    cmbClientes->setEditText(QString());

    connect(Command1, &QPushButton::clicked, this, [this] {
        if (Comprueba_Fechas())
            Localiza_Recibos();
    });
    connect(Command2, &QPushButton::clicked, this, [this] { Elimina_Seleccionado(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Imprime_Lista_Recibos(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Consulta_Seleccionado(); });
    connect(Command5, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    connect(Grid, &QAbstractItemView::doubleClicked, this, [this] { Consulta_Seleccionado(); });
    connect(cmbClientes->lineEdit(), &QLineEdit::returnPressed, this, [this] { txtFecha_Inicio->setFocus(); });
    connect(txtFecha_Inicio, &QLineEdit::returnPressed, this, [this] { txtFecha_Fin->setFocus(); });
    // Enter in the end date searches; dates that are no dates are told as the button tells them.
    connect(txtFecha_Fin, &QLineEdit::returnPressed, this, [this] {
        if (Comprueba_Fechas())
            Localiza_Recibos();
    });
    m_teclas = new form_support::FormKeys(this);
    m_teclas->onRelease(Qt::Key_Escape, [this] { form_support::closeForm(this); });
    // The payer is searched as stored: its quotes are kept (the search binds it).
    Basico::resaltaCampos(this, false);
}

frmLocRecs::~frmLocRecs() = default;

// Tells the first problem found, puts the cursor in the box concerned and returns false. Both
// boxes are checked for being blank before either is checked as a date, so a blank end date is
// told ahead of a wrong start date.
bool frmLocRecs::Comprueba_Fechas()
{
    const auto falla = [](const QString& mensaje, QLineEdit* caja) {
        locRecsAviso(mensaje);
        caja->setFocus();
        return false;
    };
    if (txtFecha_Inicio->text().trimmed().isEmpty())
        return falla(QStringLiteral("La Fecha Inicial es obligatoria."), txtFecha_Inicio);
    if (txtFecha_Fin->text().trimmed().isEmpty())
        return falla(QStringLiteral("La Fecha Final es obligatoria."), txtFecha_Fin);
    if (!locRecsFecha(txtFecha_Inicio).isValid())
        return falla(QStringLiteral("La Fecha Inicial es incorrecta."), txtFecha_Inicio);
    if (!locRecsFecha(txtFecha_Fin).isValid())
        return falla(QStringLiteral("La Fecha Final es incorrecta."), txtFecha_Fin);
    return true;
}

// Rebuilds the grid from nothing with the filters now in the window. It doesn't check the dates
// itself; the button and the Enter key do so before calling it.
void frmLocRecs::Localiza_Recibos()
{
    Grid->clear();
    Grid->setRows(1);
    Grid->setCols(6);
    Grid->setFixedRows(1);
    Grid->setFixedCols(1);
    // Column 0 is the fixed margin, and column 5 has width 0 and holds no text.
    const int anchos[] = {300, 900, 3600, 1300, 1000, 0};
    for (int c = 0; c < 6; ++c)
        Grid->setColWidth(c, anchos[c]);
    Grid->setRowTexts(0, {QString(), QStringLiteral("Num."), QStringLiteral("Pagador"), QStringLiteral("F. Exp."),
                          QStringLiteral("Importe"), QString()});
    const Recibos::Lista_Recibos lista =
        Recibos::Busca_Recibos(locRecsFecha(txtFecha_Inicio), locRecsFecha(txtFecha_Fin), cmbClientes->currentText());
    // Stored in the order in which the rows are added below, so that grid row n stays m_filas[n -
    // 1].
    m_filas = lista.filas;
    // Amounts with every digit up to the money range (999999.99, not "1000000").
    for (const auto& f : m_filas) {
        Grid->addRow({QString(), QString::number(f.Numero), f.Pagador, f.Expedicion.toString(QStringLiteral("dd/MM/yyyy")),
                      QString::number(f.Importe, 'g', 15), QString()});
        // m_franja changes sign after each row, which alternates white (1) and grey. Its value
        // carries over from one search to the next.
        Grid->setRowBackColor(Grid->rows() - 1, 1, 5, m_franja == 1 ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xE0, 0xE0, 0xE0));
        m_franja = -m_franja;
    }
    // Selects the last receipt. With no receipts this is row 0, the header, which the methods that
    // open and delete reject as no selection.
    Grid->setRow(Grid->rows() - 1);
    Grid->setCol(5);
    // Receipts that could not be read don't stop the list: the others are already in the grid when
    // this message names the ones left out.
    if (!lista.No_Leidos.isEmpty())
        locRecsAviso(QStringLiteral("No se pudieron leer los recibos de ") + lista.No_Leidos.join(QStringLiteral(", "))
                     + QStringLiteral(". Se muestran los demás."));
}

void frmLocRecs::Consulta_Seleccionado()
{
    const int fila = Grid->row();
    // Row 0 is the header, so with three receipts the valid rows are 1 to 3, which give indexes 0
    // to 2.
    if (fila < 1 || fila > int(m_filas.size())) {
        locRecsAviso(QStringLiteral("Ha de seleccionar el recibo a consultar o modificar."));
        cmbClientes->setFocus();
        return;
    }
    const auto& f = m_filas[size_t(fila - 1)];
    // Number first and then year; Recibos::Eliminar takes them the other way round.
    frmRec::Abre_Recibo(f.Numero, f.Ano);
}

void frmLocRecs::Elimina_Seleccionado()
{
    const int fila = Grid->row();
    if (fila < 1 || fila > int(m_filas.size())) {
        locRecsAviso(QStringLiteral("Ha de seleccionar el recibo a eliminar."));
        return;
    }
    const bool si = platform::pregunta(QStringLiteral("¿Está seguro de eliminar el recibo seleccionado?"));
    // Done before the answer is looked at, so the focus goes back to the customer box whether or
    // not the user confirms.
    cmbClientes->setFocus();
    if (!si)
        return;
    const auto f = m_filas[size_t(fila - 1)];
    // Year first, then number. On failure its error is shown and the list is left untouched.
    const Recibos::Resultado r = Recibos::Eliminar(f.Ano, f.Numero);
    if (!r.ok) {
        locRecsAviso(r.error);
        return;
    }
    // Searching again, rather than removing one grid row, keeps the grid and m_filas matched.
    Localiza_Recibos();
}

void frmLocRecs::Imprime_Lista_Recibos()
{
    // Remembered so that the user's selection can be put back once Imprime_Grid has gone through
    // the grid.
    const int fila = Grid->row();
    int pagina = 1;
    const platform::PrintJobName trabajo(windowTitle());
    platform::beforePrint();
    platform::Printer& p = platform::printer();
    p.setScaleMode(platform::PrintScale::Twips);
    p.setFont({QStringLiteral("Courier New"), 10, true});
    const QString titulo = QStringLiteral("Vendaro - ") + windowTitle() + QStringLiteral(" - ")
                           + platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - Pág. ");
    Basico::Imprime_Cabecera_Pagina(titulo + QString::number(pagina));
    // Prints a bold label at `x` with its value in normal type right after it. The label is
    // measured while bold is still on, and the height is set back to the one at the start so both
    // share a line: a label 3000 wide at 1000 puts its value at 4000.
    const auto filtro = [&p](double x, const QString& rotulo, const QString& valor) {
        const double y = p.currentY();
        p.setFontBold(true);
        p.setCurrentX(x);
        p.printInline(rotulo);
        const double ancho = p.textWidth(rotulo);
        p.setFontBold(false);
        p.setCurrentX(x + ancho);
        p.setCurrentY(y);
        p.print(valor);
    };
    if (!cmbClientes->currentText().isEmpty())
        filtro(1000, QStringLiteral("Cliente: "), cmbClientes->currentText());
    // Height shared by the two dates. The start date moves it one line down and prints at 1000;
    // the end date returns to it and prints at 6000, on the same line. With no start date, the end
    // date goes on the current line.
    double y = p.currentY();
    if (!txtFecha_Inicio->text().isEmpty()) {
        p.print();
        y = p.currentY();
        filtro(1000, QStringLiteral("Fecha Inicio de Emisión: "), txtFecha_Inicio->text());
    }
    if (!txtFecha_Fin->text().isEmpty()) {
        p.setCurrentY(y);
        filtro(6000, QStringLiteral("Fecha Final de Emisión: "), txtFecha_Fin->text());
        p.print();
    }
    p.print();
    p.print();
    Basico::Imprime_Grid(pagina, *Grid, titulo);
    // Puts the selection back before the result of the print is known, so it is kept even if
    // endDoc fails.
    Grid->setRow(fila);
    if (!p.endDoc())
        locRecsAviso(QStringLiteral("No se pudo imprimir la lista en ") + p.deviceName() + u'.');
}
