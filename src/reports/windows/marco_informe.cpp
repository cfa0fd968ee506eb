#include "reports/windows/marco_informe.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "dialogs/windows/exporta_listado.h"
#include "dialogs/windows/frmCalendar.h"
#include "foundation/impuestos_serie.h"
#include "foundation/windows/impresion_listado.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/geometry.h"
#include "platform/messages.h"
#include "platform/query.h"
#include "platform/windows/Grid.h"

namespace Informes {

namespace {

// The printer of a report's job: the main window's choice first when the report takes it.
platform::Printer& impresoraInforme(bool elige)
{
    if (elige)
        platform::beforePrint();
    return platform::printer();
}

} // namespace

Fechas_Informe::Fechas_Informe(QWidget* ventana, Comprobacion tipo, const QString& Calendario_Fin_Nombre,
                               bool Fin_Desde_Inicio)
    : m_tipo(tipo)
{
    txtFechaIni = new QLineEdit(ventana);
    txtFechaIni->setObjectName(QStringLiteral("txtFechaIni"));
    txtFechaFin = new QLineEdit(ventana);
    txtFechaFin->setObjectName(QStringLiteral("txtFechaFin"));
    const auto calendario = [ventana](const QString& nombre) {
        auto* b = new QPushButton(QStringLiteral("..."), ventana);
        b->setObjectName(nombre);
        b->setToolTip(QStringLiteral("Insertar Fecha"));
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    Calendario_Inicio = calendario(QStringLiteral("Picture6"));
    Calendario_Fin = calendario(Calendario_Fin_Nombre);
    QObject::connect(Calendario_Inicio, &QPushButton::clicked, ventana,
                     [this] { txtFechaIni->setText(frmCalendar::Devuelve_Fecha(txtFechaIni->text())); });
    QObject::connect(Calendario_Fin, &QPushButton::clicked, ventana, [this, Fin_Desde_Inicio] {
        txtFechaFin->setText(frmCalendar::Devuelve_Fecha((Fin_Desde_Inicio ? txtFechaIni : txtFechaFin)->text()));
    });
}

void Fechas_Informe::Por_Defecto()
{
    txtFechaIni->setText(Inicio_Mes());
    txtFechaFin->setText(Hoy());
}

void Fechas_Informe::Este_Ano()
{
    txtFechaIni->clear();
    txtFechaFin->clear();
    Corrige();
}

void Fechas_Informe::Corrige()
{
    if (!Inicio().isValid())
        txtFechaIni->setText(QStringLiteral("01/01/") + QString::number(platform::Clock::today().year()));
    if (!Fin().isValid())
        txtFechaFin->setText(Hoy());
}

bool Fechas_Informe::Comprueba()
{
    const auto fallo = Comprueba_Fechas(m_tipo, txtFechaIni->text(), txtFechaFin->text());
    if (!fallo)
        return true;
    platform::msgBox(fallo->mensaje, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation,
                     QStringLiteral("Atención"));
    if (fallo->control == txtFechaIni->objectName())
        txtFechaIni->setFocus();
    else if (fallo->control == txtFechaFin->objectName())
        txtFechaFin->setFocus();
    return false;
}

QDate Fechas_Informe::Inicio() const
{
    return Lee_Fecha(txtFechaIni->text());
}

QDate Fechas_Informe::Fin() const
{
    return Lee_Fecha(txtFechaFin->text());
}

Trabajo_Informe::Trabajo_Informe(const QString& Titulo, const Modo_Impresion& modo)
    : m_impresora(impresoraInforme(modo.Elige_Impresora))
    , m_orientacion(m_impresora.orientation())
    , m_horizontal(modo.Horizontal)
    , m_cabecera(Informes::Cabecera(Titulo, modo.Con_Fecha))
{
    m_impresora.setScaleMode(platform::PrintScale::Twips);
    if (m_horizontal)
        m_impresora.setOrientation(platform::PrintOrientation::Landscape);
    m_impresora.setFont(modo.Fuente);
    Basico::Imprime_Cabecera_Pagina(modo.Primera_Cabecera.isEmpty() ? m_cabecera + QString::number(m_pagina)
                                                                    : modo.Primera_Cabecera);
}

Trabajo_Informe::~Trabajo_Informe()
{
    if (!m_terminado)
        Termina();
}

void Trabajo_Informe::Filtro(const QString& Etiqueta, const QString& Valor)
{
    const double y = m_impresora.currentY();
    m_impresora.setFontBold(true);
    m_impresora.setCurrentX(1000);
    m_impresora.printInline(Etiqueta);
    const double x = 1000 + m_impresora.textWidth(Etiqueta);
    m_impresora.setFontBold(false);
    m_impresora.setCurrentX(x);
    m_impresora.setCurrentY(y);
    m_impresora.print(Valor);
    m_impresora.setFontBold(true);
}

void Trabajo_Informe::Seccion(const QString& Texto)
{
    m_impresora.setFontBold(true);
    m_impresora.setCurrentX(1000);
    m_impresora.print(Texto);
    m_impresora.print();
}

void Trabajo_Informe::Grid(platform::Grid& Grid)
{
    Basico::Imprime_Grid(m_pagina, Grid, m_cabecera);
}

void Trabajo_Informe::Linea_Derecha(const QString& Texto)
{
    m_impresora.setFontBold(true);
    m_impresora.setCurrentX(m_impresora.scaleWidth() - 400 - m_impresora.textWidth(Texto));
    m_impresora.print(Texto);
}

void Trabajo_Informe::Cabecera_Pagina(const QString& Texto)
{
    Basico::Imprime_Cabecera_Pagina(Texto);
}

bool Trabajo_Informe::Termina()
{
    m_terminado = true;
    const bool ok = m_impresora.endDoc();
    if (m_horizontal)
        m_impresora.setOrientation(m_orientacion);
    return ok;
}

void Imprime_Fechas(Trabajo_Informe& trabajo, const Fechas_Informe& fechas, const QString& Inicio, const QString& Fin)
{
    if (!fechas.txtFechaIni->text().isEmpty())
        trabajo.Filtro(Inicio, fechas.txtFechaIni->text());
    if (!fechas.txtFechaFin->text().isEmpty())
        trabajo.Filtro(Fin, fechas.txtFechaFin->text());
    trabajo.impresora().print();
    trabajo.impresora().print();
}

void Exporta_Tabla(platform::Grid& Grid)
{
    Listados::Exporta(Grid);
}

void Exporta_Tablas(platform::Grid& Grid1, platform::Grid& Grid2)
{
    Listados::Exporta_Tablas(Grid1, Grid2);
}

double Valor_Celda(const platform::Grid& Grid, int fila, int columna)
{
    return Valor_Texto(Grid.textMatrix(fila, columna));
}

QPushButton* Boton(QWidget* ventana, const QString& nombre, const QString& texto)
{
    auto* b = new QPushButton(texto, ventana);
    b->setObjectName(nombre);
    return b;
}

QLabel* Etiqueta_De(QWidget* ventana, const QString& nombre, const QString& texto, QWidget* control)
{
    auto* l = new QLabel(texto, ventana);
    l->setObjectName(nombre);
    l->setBuddy(control);
    return l;
}

QLabel* Etiqueta_Total(QWidget* ventana, const QString& nombre)
{
    auto* l = new QLabel(ventana);
    l->setObjectName(nombre);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::Box);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::white);
    l->setPalette(p);
    l->setMinimumWidth(90);
    return l;
}

QHBoxLayout* Fila_Fecha(QLineEdit* fecha, QPushButton* calendario)
{
    auto* fila = new QHBoxLayout;
    fila->setSpacing(2);
    fila->addWidget(fecha);
    fila->addWidget(calendario);
    calendario->setFixedWidth(platform::twipsToPixels(300) + 6);
    return fila;
}

QHBoxLayout* Fila_Botones(std::initializer_list<QPushButton*> botones)
{
    auto* fila = new QHBoxLayout;
    fila->addStretch();
    for (QPushButton* b : botones)
        fila->addWidget(b);
    return fila;
}

void Prepara_Grid(platform::Grid& Grid, const QStringList& Titulos, const std::vector<int>& Anchos)
{
    Grid.setRows(1);
    Titulos_Grid(Grid, Titulos, Anchos);
}

void Titulos_Grid(platform::Grid& Grid, const QStringList& Titulos, const std::vector<int>& Anchos)
{
    Grid.setCols(int(Titulos.size()));
    Grid.setFixedRows(1);
    Grid.setFixedCols(1);
    for (int c = 0; c < Titulos.size(); ++c) {
        Grid.setColWidth(c, c < int(Anchos.size()) ? Anchos[std::size_t(c)] : 1200);
        Grid.setTextMatrix(0, c, Titulos.at(c));
    }
}

void Avisa_No_Leidos(const QList<int>& No_Leidos)
{
    if (!No_Leidos.isEmpty())
        platform::aviso(Aviso_No_Leidos(No_Leidos));
}

void Rellena_Series(platform::Database& db, QComboBox* cmbSerie, QLabel* Etiqueta)
{
    int defecto = -1;
    Lee_Filas(db, QStringLiteral("SELECT Serie, Defecto FROM Series ORDER BY Serie"), {}, [&](const platform::Query& q) {
        cmbSerie->addItem(q.text(0));
        if (q.integer(1) == 1)
            defecto = cmbSerie->count() - 1;
    });
    cmbSerie->setCurrentIndex(defecto);
    const bool varias = cmbSerie->count() >= 2;
    cmbSerie->setVisible(varias);
    Etiqueta->setVisible(varias);
    Basico::Carga_Impuestos_Serie(db, cmbSerie->currentText(), 1);
}

} // namespace Informes
