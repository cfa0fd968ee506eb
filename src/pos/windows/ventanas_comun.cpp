/*
 * Builds the controls, grid and first printed page that the till's search and list windows start
 * from. The control helpers return children of the given parent, so Qt deletes them with the
 * window. For a printed list, the caller takes the heading from Empieza_Lista_Impresa and adds
 * each later page's number to it.
 */
#include "pos/windows/ventanas_comun.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/windows/exporta_listado.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/impresion_listado.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"
#include "pos/LocTactil.h"

namespace VentanasPos {

QLineEdit* Caja_Texto(QWidget* padre, const char* nombre)
{
    return form_support::named<QLineEdit>(padre, QString::fromLatin1(nombre));
}

QLabel* Etiqueta(QWidget* padre, const QString& texto, QWidget* control)
{
    auto* etiqueta = new QLabel(texto, padre);
    etiqueta->setBuddy(control);
    return etiqueta;
}

QComboBox* Lista(QWidget* padre, const char* nombre, bool editable)
{
    auto* c = form_support::named<QComboBox>(padre, QString::fromLatin1(nombre));
    c->setEditable(editable);
    // With Qt's default policy, pressing Enter would add the typed text to the list as a new item.
    if (editable)
        c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QPushButton* Boton(QWidget* padre, const char* nombre, const char* texto)
{
    auto* b = form_support::named<QPushButton>(padre, QString::fromLatin1(nombre), QString::fromUtf8(texto));
    // Inside a QDialog a push button is auto-default, so Enter in a text box could press it.
    b->setAutoDefault(false);
    return b;
}

void Prepara_Rejilla(platform::Grid& Grid, int Filas, int Columnas)
{
    Grid.setRows(Filas);
    Grid.setCols(Columnas);
    // The heading row counts in Filas: 10 rows leave 9 for data.
    Grid.setFixedRows(1);
    Grid.setFixedCols(1);
    Grid.setBackColorSel(QColor(255, 255, 128));
    Grid.setForeColorSel(QColor(0, 0, 255));
}

QString Empieza_Lista_Impresa(const QString& Ventana)
{
    // A named local rather than a temporary, so it lives until the first heading is printed.
    const platform::PrintJobName trabajo(Ventana);
    platform::beforePrint();
    platform::Printer& impresora = platform::printer();
    impresora.setScaleMode(platform::PrintScale::Twips);
    impresora.setFont({QStringLiteral("Courier New"), 10, true, false, false});
    // Today's date is read once here, so pages headed with the returned text keep the same date
    // past midnight.
    const QString titulo = QStringLiteral("Vendaro - ") + Ventana + QStringLiteral(" - ")
        + platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - Pág. ");
    Basico::Imprime_Cabecera_Pagina(titulo + QString::number(1));
    return titulo;
}

void Exporta_Grid(platform::Grid& Grid)
{
    if (!LocTactil::Puede_Exportar()) {
        platform::msgBox(LocTactil::kMsgSinPermisoExportar);
        return;
    }
    Listados::Exporta(Grid);
}

} // namespace VentanasPos
