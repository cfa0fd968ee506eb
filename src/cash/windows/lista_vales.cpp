/*
 * Builds the voucher list inside a layout owned by the calling window, then fills it. Prepara_Grid
 * must run before Muestra, which adds rows of seven texts in the column order set there.
 * Fechas_Defecto judges the date boxes through Fecha, so a date counts as missing exactly when
 * Fecha cannot read it. Nothing is kept here between calls; the widgets belong to the window.
 */
#include "cash/windows/lista_vales.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "dialogs/Monedas.h"
#include "dialogs/windows/frmCalendar.h"
#include "foundation/windows/formularios.h"
#include "foundation/conversiones.h"
#include "foundation/globales.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"

namespace ListaVales {

// Takes three columns of the row, `col` to `col + 2`: label, box and calendar button.
QLineEdit* Caja_Fecha(QWidget* ventana, QGridLayout* r, const char* nombre, const char* calendario, const QString& etiqueta,
                      int fila, int col)
{
    auto* caja = new QLineEdit(ventana);
    caja->setObjectName(QString::fromLatin1(nombre));
    auto* l = new QLabel(etiqueta, ventana);
    l->setBuddy(caja);
    r->addWidget(l, fila, col);
    r->addWidget(caja, fila, col + 1);
    auto* boton = Basico::botonImagen(ventana, QString::fromLatin1(calendario), QString(), int(QStyle::SP_FileDialogInfoView));
    boton->setToolTip(QStringLiteral("Insertar Fecha"));
    r->addWidget(boton, fila, col + 2);
    // The box is also the context of the connection, so the connection ends with it and the lambda
    // cannot run on a deleted box.
    QObject::connect(boton, &QPushButton::clicked, caja, [caja] { frmCalendar::Fija_Fecha(caja); });
    return caja;
}

// Takes three rows from `fila` and six columns; the window must place its own widgets outside
// them.
Controles Construye(QWidget* ventana, QGridLayout* r, int fila)
{
    Controles c;
    c.cmbCliente = new QComboBox(ventana);
    c.cmbCliente->setObjectName(QStringLiteral("cmbCliente"));
    c.cmbCliente->setEditable(true);
    // Keeps text typed by the user from being added to the list as a customer.
    c.cmbCliente->setInsertPolicy(QComboBox::NoInsert);
    auto* l5 = new QLabel(QStringLiteral("&Cliente:"), ventana);
    l5->setBuddy(c.cmbCliente);
    r->addWidget(l5, fila, 0);
    r->addWidget(c.cmbCliente, fila, 1, 1, 4);
    c.Command4 = Basico::botonImagen(ventana, QStringLiteral("Command4"), QString(), int(QStyle::SP_FileDialogContentsView));
    c.Command4->setToolTip(QStringLiteral("Localizar Clientes"));
    r->addWidget(c.Command4, fila, 5);
    c.Grid = new platform::Grid(ventana);
    c.Grid->setObjectName(QStringLiteral("Grid"));
    r->addWidget(c.Grid, fila + 1, 0, 1, 6);
    // Created without a parent; addLayout below hands it to `r`.
    c.pie = new QHBoxLayout;
    c.lblUnidades = new QLabel(ventana);
    c.lblUnidades->setObjectName(QStringLiteral("lblUnidades"));
    c.lblTotal = new QLabel(ventana);
    c.lblTotal->setObjectName(QStringLiteral("lblTotal"));
    c.pie->addWidget(new QLabel(QStringLiteral("Vales emitidos:"), ventana));
    c.pie->addWidget(c.lblUnidades);
    c.pie->addWidget(new QLabel(QStringLiteral("Total vales:"), ventana));
    c.pie->addWidget(c.lblTotal);
    // Buttons the window adds later come after this stretch and so sit at the right edge.
    c.pie->addStretch();
    r->addLayout(c.pie, fila + 2, 0, 1, 6);
    return c;
}

void Prepara_Grid(platform::Grid& Grid, const QString& Rec)
{
    Grid.clear();
    Grid.setRows(1);
    Grid.setCols(7);
    Grid.setFixedRows(1);
    Grid.setFixedCols(1);
    // The last column has width 0: it holds the voucher's ID out of sight, for finding the voucher
    // of a row.
    const int anchos[] = {300, 1200, 1500, 6000, 1200, 1500, 0};
    for (int c = 0; c < 7; ++c)
        Grid.setColWidth(c, anchos[c]);
    Grid.setRowTexts(0, {QString(), QStringLiteral("Número"), QStringLiteral("Fecha"), QStringLiteral("Cliente"),
                         QStringLiteral("Importe"), Rec, QString()});
}

QDate Fecha(const QLineEdit* caja)
{
    return QDate::fromString(caja->text().trimmed(), QStringLiteral("d/M/yyyy"));
}

// A valid date is left alone, while an unreadable text is replaced just like an empty box. On
// 17/05/2024 the defaults are 01/05/2024 and 17/05/2024.
void Fechas_Defecto(QLineEdit* Inicio, QLineEdit* Fin)
{
    const QDate hoy = platform::Clock::today();
    if (!Fecha(Inicio).isValid())
        Inicio->setText(QStringLiteral("01/") + hoy.toString(QStringLiteral("MM/yyyy")));
    if (!Fecha(Fin).isValid())
        Fin->setText(hoy.toString(QStringLiteral("dd/MM/yyyy")));
}

void Muestra(platform::Grid& Grid, const Vales::Lista& lista, QLabel* Unidades, QLabel* Total)
{
    // Cuts the grid back to its header, dropping the rows of an earlier list.
    Grid.setRows(1);
    for (const Vales::Fila& f : lista.filas) {
        const Vales::Vale& v = f.vale;
        // The redemption date is shown only when `FEfecto` has eight characters; otherwise its
        // cell stays blank. The ID goes in the hidden column 6.
        Grid.addRow({QString(), QString::number(v.Numero), Basico::Fecha_Texto(v.Fecha), v.Cliente,
                     Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, v.Importe),
                     v.FEfecto.size() == 8 ? Basico::Fecha_Texto(v.FEfecto) : QString(), QString::number(v.ID)});
    }
    // Puts the cursor on the last voucher; with only the header there is no row to select.
    if (Grid.rows() > 1) {
        Grid.setRow(Grid.rows() - 1);
        Grid.setCol(6);
    }
    Unidades->setText(QString::number(lista.filas.size()));
    Total->setText(Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, lista.Total));
    // Told last, when the grid and the labels already show what could be read.
    if (!lista.No_Leidos.isEmpty())
        platform::aviso(QStringLiteral("No se pudieron leer los vales de ") + lista.No_Leidos.join(QStringLiteral(", "))
                        + QStringLiteral(". Se muestran los demás."));
}

} // namespace ListaVales
