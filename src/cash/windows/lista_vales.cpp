#include "cash/windows/lista_vales.h"

#include <QLabel>
#include <QLineEdit>

#include "dialogs/Monedas.h"
#include "foundation/conversiones.h"
#include "foundation/globales.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"

namespace ListaVales {

void Prepara_Grid(platform::Grid& Grid, const QString& Rec)
{
    Grid.clear();
    Grid.setRows(1);
    Grid.setCols(7);
    Grid.setFixedRows(1);
    Grid.setFixedCols(1);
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
    Grid.setRows(1);
    for (const Vales::Fila& f : lista.filas) {
        const Vales::Vale& v = f.vale;
        Grid.addRow({QString(), QString::number(v.Numero), Basico::Fecha_Texto(v.Fecha), v.Cliente,
                     Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, v.Importe),
                     v.FEfecto.size() == 8 ? Basico::Fecha_Texto(v.FEfecto) : QString(), QString::number(v.ID)});
    }
    if (Grid.rows() > 1) {
        Grid.setRow(Grid.rows() - 1);
        Grid.setCol(6);
    }
    Unidades->setText(QString::number(lista.filas.size()));
    Total->setText(Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, lista.Total));
    if (!lista.No_Leidos.isEmpty())
        platform::aviso(QStringLiteral("No se pudieron leer los vales de ") + lista.No_Leidos.join(QStringLiteral(", "))
                        + QStringLiteral(". Se muestran los demás."));
}

} // namespace ListaVales
