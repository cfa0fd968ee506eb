/*
 * Lets the user tick the columns of a list and prints the rows of a grid with them. SelImp
 * describes each list (titles, check boxes, marks file), so frmSelImp does the work and the three
 * derived classes only choose the list and the object name. Their Entrar methods go through
 * muestra, which lends the grid to the window while exec runs. Printing saves the marks, fills the
 * shared Basico::..._Listado lists with columns and then with one page of rows at a time, and
 * calls Imprime_Listado for each page.
 */
#include "dialogs/windows/frmSelImp.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "foundation/listado.h"
#include "foundation/rutas.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "foundation/windows/impresion_listado.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"

namespace {

constexpr double kReservaPieListado = 2250;   // kept free at the bottom of a page
constexpr double kAltoFilaListado = 1.4;      // a list line, in heights of "A"

// Stored marks follow 0 unchecked, 1 checked, 2 greyed; any other number shows as unchecked and is
// therefore saved as 0 the next time.
Qt::CheckState estadoCasillaSelImp(int valor)
{
    return valor == 1 ? Qt::Checked : valor == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
}

// The inverse of estadoCasillaSelImp for 0, 1 and 2; change both together, or marks will alter on
// each load and save.
int valorCasillaSelImp(Qt::CheckState estado)
{
    return estado == Qt::Checked ? 1 : estado == Qt::PartiallyChecked ? 2 : 0;
}

// A page's heading room at the top: 300 twips and three empty lines.
void cabezaPaginaListado(platform::Printer& impresora)
{
    impresora.setCurrentY(300);
    for (int i = 0; i < 3; ++i)
        impresora.print();
}

} // namespace

frmSelImp::frmSelImp(SelImp::Lista lista, const QString& nombre, QWidget* parent)
    : QDialog(parent)
    , m_descripcion(SelImp::Descripcion_Lista(lista))
{
    setObjectName(nombre);
    setWindowTitle(m_descripcion.Titulo_Ventana);
    setModal(true);

    Label1 = new QLabel(m_descripcion.Etiqueta, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(Label1);
    for (int k = 0; k < SelImp::kCasillas; ++k) {
        auto* casilla = new QCheckBox(m_descripcion.Casillas[k].Titulo, this);
        casilla->setObjectName(QStringLiteral("ch(%1)").arg(k));
        // A greyed box becomes an ordinary one once the user clicks it.
        connect(casilla, &QCheckBox::clicked, casilla, [casilla] { casilla->setTristate(false); });
        ch.push_back(casilla);
        todo->addWidget(casilla);
    }
    const QIcon impresora = QIcon::fromTheme(QStringLiteral("document-print"),
                                             style()->standardIcon(QStyle::SP_DialogSaveButton));
    Command6 = Basico::botonImagen(this, QStringLiteral("Command6"), QStringLiteral("Imprimir"), impresora);
    Command5 = form_support::exitButton(this, QStringLiteral("Command5"));
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(Command6);
    botones->addWidget(Command5);
    todo->addLayout(botones);

    connect(Command6, &QPushButton::clicked, this, &frmSelImp::Command6_Click);
    connect(Command5, &QPushButton::clicked, this, &QDialog::reject);
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_Escape, [this] { reject(); });

    // Needs m_descripcion and the complete ch vector, so it runs at the end of the constructor.
    Form_Load();
}

QString frmSelImp::fichero() const
{
    return Basico::Ruta_Fichero(m_descripcion.Fichero);
}

void frmSelImp::Form_Load()
{
    const SelImp::Marcas leidas = SelImp::Lee_Marcas(fichero());
    for (int k = 0; k < SelImp::kCasillas; ++k)
        ch[k]->setCheckState(estadoCasillaSelImp(leidas[k]));
    // For these lists the last box starts clear whatever the file holds, and that clear mark is
    // what gets saved unless the user ticks it.
    if (m_descripcion.EMail_Limpio)
        ch[SelImp::kCasillas - 1]->setCheckState(Qt::Unchecked);
    Basico::Centra_Formulario(this);
}

SelImp::Marcas frmSelImp::marcas() const
{
    SelImp::Marcas valores{};
    for (int k = 0; k < SelImp::kCasillas; ++k)
        valores[k] = valorCasillaSelImp(ch[k]->checkState());
    return valores;
}

// The marks are saved before printing, so the choice is kept even when the grid has no rows to
// print.
void frmSelImp::Command6_Click()
{
    SelImp::Graba_Marcas(fichero(), marcas());   // not remembered when it cannot be written
    Imprime_Seleccion();
    accept();
}

void frmSelImp::Imprime_Seleccion()
{
    const platform::PrintJobName trabajo(windowTitle());
    platform::beforePrint();
    platform::Printer& impresora = platform::printer();
    impresora.setScaleMode(platform::PrintScale::Twips);
    const platform::PrintOrientation orientacion = impresora.orientation();
    impresora.setOrientation(platform::PrintOrientation::Landscape);
    // Row 0 is not a data row, so a grid of one row has nothing to print. The orientation was
    // already changed and must be put back on this way out too.
    if (!oGrid || oGrid->rows() <= 1) {
        impresora.setOrientation(orientacion);
        return;
    }

    const std::vector<SelImp::Columna> columnas = SelImp::Columnas_Elegidas(m_descripcion, marcas());
    Basico::Vacia_Listado();
    // Titles and widths are added in pairs, so that index i means the same column in both lists.
    for (const SelImp::Columna& c : columnas) {
        Basico::Titulos_Columnas_Listado << c.Titulo;
        Basico::Anchos_Columnas_Listado.push_back(c.Ancho);
    }
    SelImp::Registros registros(m_descripcion);
    // Measures with whatever font the printer has at the time of the call, which is why bold is
    // turned off before the rows are measured.
    const Maquetacion::Medida medida = [&impresora](const QString& t) { return impresora.textWidth(t); };

    impresora.setFont({QStringLiteral("Courier New"), 10, true, false, false});
    impresora.setCurrentY(300);
    for (int i = 0; i < 3; ++i)
        impresora.print();
    Imprime_Parametros();

    int fila = 1;
    for (int pagina = 1; fila < oGrid->rows(); ++pagina) {
        if (pagina > 1)
            cabezaPaginaListado(impresora);
        // Read after the heading lines, and on page 1 after the parameters too, so a page with
        // many parameters holds fewer rows.
        const double tope = impresora.currentY();
        // Rows are measured as the list prints them: not bold.
        impresora.setFontBold(false);
        const double h = impresora.textHeight(QStringLiteral("A"));
        const double limite = impresora.scaleHeight() - kReservaPieListado;
        // The count starts one list line below tope. With tope 1500, h 200 and limite 9650 it
        // starts at 1780; one-line rows add 280 each, so 28 rows reach 9620, a 29th still goes in,
        // and the page closes at 9900, inside the reserve.
        double alto = tope + kAltoFilaListado * h;
        Basico::Filas_Listado.clear();
        // A page takes one grid row at least, however little room it has.
        for (bool primera = true; fila < oGrid->rows() && (primera || alto < limite); ++fila) {
            // Cleared before the record is looked up, so a missing record uses up the free pass as
            // well. The loop still moves to the next row, so printing cannot stall.
            primera = false;
            const auto celdas = registros.Celdas(oGrid->textMatrix(fila, 1), columnas);
            if (!celdas)
                continue;   // no such record: left out
            Basico::Fila_Listado f{*celdas, SelImp::Lineas_Fila(*celdas, columnas, medida)};
            // A wrapped row counts once per line: with h 200, a row of 2 lines takes 560.
            alto += kAltoFilaListado * h * f.Lineas;
            Basico::Filas_Listado.push_back(std::move(f));
        }
        // Printing starts from the same height that the row count was based on.
        impresora.setCurrentY(tope);
        Basico::Imprime_Listado(Basico::Titulo_Pagina_Listado(Cabecera, pagina));
    }
    impresora.endDoc();
    // The printer object is shared, so the orientation found at the start is restored after the
    // job ends.
    impresora.setOrientation(orientacion);
}

void frmSelImp::Imprime_Parametros()
{
    platform::Printer& impresora = platform::printer();
    // The smallest of the three counts keeps the index inside both lists: 3 parameters with 2
    // titles and 2 values print 2 lines.
    const int filtros = qMin<qsizetype>(Num_Parametros, qMin(Basico::Titulos_Parametros_Listado.size(),
                                                              Basico::Valores_Parametros_Listado.size()));
    for (int i = 0; i < filtros; ++i) {
        // print moves down a line, so the height is kept to put the value beside its title.
        const double y = impresora.currentY();
        const QString& titulo = Basico::Titulos_Parametros_Listado[i];
        impresora.setFontBold(true);
        impresora.setCurrentX(1000);
        impresora.print(titulo);
        // The width is taken while the font is still bold, as the title was printed: a title 1800
        // wide puts the value at 2800.
        impresora.setCurrentX(1000 + impresora.textWidth(titulo));
        impresora.setCurrentY(y);
        impresora.setFontBold(false);
        impresora.print(Basico::Valores_Parametros_Listado[i]);
    }
    impresora.print();
    impresora.print();
}

void frmSelImp::muestra(frmSelImp& ventana, platform::Grid& Grid, const QString& Cabecera, int Num_Parametros)
{
    ventana.oGrid = &Grid;
    ventana.Cabecera = Cabecera;
    ventana.Num_Parametros = Num_Parametros;
    ventana.exec();
    // The grid belongs to the caller, so the pointer is dropped once the dialog ends;
    // Imprime_Seleccion treats null as nothing to print.
    ventana.oGrid = nullptr;
}

frmSelImpArts::frmSelImpArts(QWidget* parent, SelImp::Lista lista)
    : frmSelImp(lista, QStringLiteral("frmSelImpArts"), parent)
{
}

void frmSelImpArts::Entrar(platform::Grid& Grid, const QString& Cabecera, int Num_Parametros, SelImp::Lista lista)
{
    frmSelImpArts ventana(Basico::ventanaPrincipal(), lista);
    muestra(ventana, Grid, Cabecera, Num_Parametros);
}

frmSelImpProvs::frmSelImpProvs(QWidget* parent)
    : frmSelImp(SelImp::Lista::Proveedores, QStringLiteral("frmSelImpProvs"), parent)
{
}

void frmSelImpProvs::Entrar(platform::Grid& Grid, const QString& Cabecera, int Num_Parametros)
{
    frmSelImpProvs ventana(Basico::ventanaPrincipal());
    muestra(ventana, Grid, Cabecera, Num_Parametros);
}

// Sellers and customers share this window and its object name; the flag only selects the list
// description, and with it the titles, boxes and marks file.
frmSelImpClis::frmSelImpClis(QWidget* parent, bool Vendedores)
    : frmSelImp(Vendedores ? SelImp::Lista::Vendedores : SelImp::Lista::Clientes, QStringLiteral("frmSelImpClis"), parent)
{
}

void frmSelImpClis::Entrar(platform::Grid& Grid, const QString& Cabecera, int Num_Parametros, bool Vendedores)
{
    frmSelImpClis ventana(Basico::ventanaPrincipal(), Vendedores);
    muestra(ventana, Grid, Cabecera, Num_Parametros);
}
