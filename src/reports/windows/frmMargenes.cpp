/*
 * Works out and shows the margin of each line of a document in a modal dialog. Entrar copies the
 * needed cells out of the caller's grid, builds the dialog, fills it through Calcula_Margenes and
 * only then runs it, so it appears complete. Margenes does the arithmetic and decides what is red;
 * the dialog places the texts and colours. Printing reuses the grid and the total labels without
 * computing again.
 */
#include "reports/windows/frmMargenes.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "foundation/base_ventas.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/database.h"
#include "platform/geometry.h"
#include "platform/windows/Grid.h"
#include "reports/windows/marco_informe.h"

namespace {

const QColor kRojoMargen(255, 0, 0);
const QColor kAzulMargen(0, 0, 255);

void colorTexto(QLabel* l, const QColor& color)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
}

} // namespace

void frmMargenes::Entrar(const platform::Grid& Lineas, const QString& Tipo, const Margenes::Precios& Precios, QWidget* parent)
{
    std::vector<Margenes::Linea> lineas;
    // The last row is the editor's empty entry row: with 5 rows, 0 to 3 are read, and with one row
    // none. The cells fill Margenes::Linea by position, so their order here must follow its
    // fields.
    for (int i = 0; i <= Lineas.rows() - 2; ++i)
        lineas.push_back({Lineas.textMatrix(i, 1), Lineas.textMatrix(i, 2), Lineas.textMatrix(i, 3), Lineas.textMatrix(i, 6),
                          Lineas.textMatrix(i, 8)});
    // Lives on the stack: exec blocks until the dialog closes, and the dialog is destroyed on
    // return.
    frmMargenes ventana(parent ? parent : Basico::ventanaPrincipal());
    ventana.Calcula_Margenes(lineas, Tipo, Precios);
    Basico::Centra_Formulario(&ventana);
    ventana.exec();
}

frmMargenes::frmMargenes(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMargenes"));
    setWindowTitle(QStringLiteral("Márgenes"));
    using form_support::named;
    Grid = named<platform::Grid>(this, QStringLiteral("Grid"));
    const auto total = [this](const char* nombre) {
        auto* l = Informes::Etiqueta_Total(this, QString::fromLatin1(nombre));
        colorTexto(l, kAzulMargen);
        return l;
    };
    lblTotVentas = total("lblTotVentas");
    lblTotCompras = total("lblTotCompras");
    lblTotBeneficios = total("lblTotBeneficios");
    auto* caja = new QGridLayout(this);
    caja->addWidget(Grid, 0, 0, 1, 3);
    caja->addWidget(named<QLabel>(this, QStringLiteral("Label9"), QStringLiteral("Total ventas:")), 1, 1, Qt::AlignRight);
    caja->addWidget(lblTotVentas, 1, 2);
    caja->addWidget(named<QLabel>(this, QStringLiteral("Label7"), QStringLiteral("Total compra:")), 2, 1, Qt::AlignRight);
    caja->addWidget(lblTotCompras, 2, 2);
    caja->addWidget(named<QLabel>(this, QStringLiteral("Label6"), QStringLiteral("Total beneficios:")), 3, 1,
                    Qt::AlignRight);
    caja->addWidget(lblTotBeneficios, 3, 2);
    auto* command26 = Informes::Boton(this, QStringLiteral("Command26"), QStringLiteral("Imprimir"));
    auto* command7 = Informes::Boton(this, QStringLiteral("Command7"), QStringLiteral("Salir"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would press one
    // of them. Here Enter must only close the window, through the key handlers below.
    command26->setAutoDefault(false);
    command7->setAutoDefault(false);
    caja->addLayout(Informes::Fila_Botones({command26, command7}), 4, 0, 1, 3);
    caja->setColumnStretch(0, 1);
    resize(platform::twipsToPixels(10170), platform::twipsToPixels(7095));
    Prepara_Grid_Margenes();

    connect(command26, &QPushButton::clicked, this, [this] { Imprime_Margenes(); });
    connect(command7, &QPushButton::clicked, this, &QDialog::reject);
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_Return, [this] { reject(); });
    teclas->onRelease(Qt::Key_Enter, [this] { reject(); });
}

void frmMargenes::Prepara_Grid_Margenes()
{
    const int ancho = platform::pixelsToTwips(Grid->width());
    // The concept column takes what the others leave. They add up to 4500 twips and 4800 is
    // subtracted, so 300 stay spare: a grid of 12000 gives 7200, and one of 9915 or less gives
    // 5115. The code column has width 0, so it holds its value unseen.
    Informes::Prepara_Grid(*Grid,
                           {QString(), QString(), QStringLiteral("Concepto"), QStringLiteral("Uds."),
                            QStringLiteral("Tot.Venta"), QStringLiteral("Tot.Coste"), QStringLiteral("Margen")},
                           {300, 0, std::max(2000, std::max(ancho, 9915) - 4800), 600, 1200, 1200, 1200});
    Grid->setColAlignment(2, Qt::AlignLeft | Qt::AlignVCenter);
}

void frmMargenes::Calcula_Margenes(const std::vector<Margenes::Linea>& lineas, const QString& Tipo, const Margenes::Precios& Precios)
{
    Margenes::Resultado r;
    if (auto db = Basico::abreVentas())
        r = Margenes::Calcula_Margenes(*db, lineas, Tipo, Precios);
    // Keeps just the heading, dropping the rows of an earlier computation. If the database did not
    // open, the rows and totals come from a default result.
    Grid->setRows(1);
    for (const Margenes::Fila& f : r.filas) {
        Grid->addRow({QString(), f.Codigo, f.Concepto, f.Unidades, f.Venta, f.Coste, f.Margen});
        if (!f.Rojo)
            continue;
        // The colour is set on the current cell, so the cursor has to visit each column of the
        // row; it goes back to column 1 after the loop.
        Grid->setRow(Grid->rows() - 1);
        for (int c = 1; c <= 6; ++c) {
            Grid->setCol(c);
            Grid->setCellForeColor(kRojoMargen);
        }
    }
    Grid->setCol(1);
    lblTotVentas->setText(r.Total_Ventas);
    lblTotCompras->setText(r.Total_Compras);
    lblTotBeneficios->setText(r.Total_Beneficios);
    // Set in both cases, since the label would otherwise keep the colour of an earlier
    // computation.
    colorTexto(lblTotBeneficios, r.Beneficio_Rojo ? kRojoMargen : kAzulMargen);
}

void frmMargenes::Imprime_Margenes()
{
    Informes::Modo_Impresion modo {true, false, false};
    // The heading and font must be in place before the print job is built from this mode.
    modo.Primera_Cabecera = QStringLiteral("Vendaro - ") + windowTitle();
    modo.Fuente = {QStringLiteral("Arial"), 10, false, false, false};
    Informes::Trabajo_Informe trabajo(windowTitle(), modo);
    trabajo.Grid(*Grid);
    Grid->setCol(1);
    trabajo.impresora().print();
    const QString espacios(5, u' ');
    trabajo.Linea_Derecha(QStringLiteral("Total ventas: ") + lblTotVentas->text() + espacios);
    trabajo.Linea_Derecha(QStringLiteral("Total compras: ") + lblTotCompras->text() + espacios);
    trabajo.Linea_Derecha(QStringLiteral("Total beneficios: ") + lblTotBeneficios->text() + espacios);
    trabajo.Termina();
}
