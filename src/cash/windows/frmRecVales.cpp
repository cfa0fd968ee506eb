/*
 * Searches the vouchers still pending and hands the chosen one back to the caller. Each search
 * fills the grid and m_filas from the same result, which is how a selected row finds its voucher
 * again. Taking a row fills m_elegido and accepts the dialog; closing it any other way leaves
 * m_elegido empty, so the caller gets no value.
 */
#include "cash/windows/frmRecVales.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include "cash/windows/lista_vales.h"
#include "dialogs/Monedas.h"
#include "foundation/globales.h"
#include "platform/files.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/windows/frmLocClientes.h"
#include "platform/windows/Grid.h"

// Searches once before showing, so the dialog opens with a filled list. The result is copied out
// before the local dialog is destroyed.
std::optional<Vales::Vale_Elegido> frmRecVales::Entrar(QWidget* parent)
{
    frmRecVales ventana(parent);
    ventana.Busca_Vales();
    Basico::Centra_Formulario(&ventana);
    ventana.exec();
    return ventana.m_elegido;
}

frmRecVales::frmRecVales(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRecVales"));
    setWindowTitle(QStringLiteral("Recupera vales"));
    auto* r = new QGridLayout(this);
    txtFechaIni = ListaVales::Caja_Fecha(this, r, "txtFechaIni", "Picture6", QStringLiteral("Fecha Inicial:"), 0, 0);
    txtFechaFin = ListaVales::Caja_Fecha(this, r, "txtFechaFin", "Picture1", QStringLiteral("Fecha Final:"), 0, 3);
    const ListaVales::Controles c = ListaVales::Construye(this, r, 1);
    cmbCliente = c.cmbCliente;
    Grid = c.Grid;
    lblUnidades = c.lblUnidades;
    lblTotal = c.lblTotal;
    auto* Command4 = c.Command4;
    auto* Command1 = Basico::botonImagen(this, QStringLiteral("Command1"), QStringLiteral("Informe"), int(QStyle::SP_FileDialogDetailedView));
    auto* Command2 = Basico::botonImagen(this, QStringLiteral("Command2"), QStringLiteral("Recuperar"), int(QStyle::SP_DialogApplyButton));
    auto* Command3 = form_support::exitButton(this, QStringLiteral("Command3"));
    for (QPushButton* b : {Command1, Command2, Command3}) {
        // In a dialog, Enter presses an auto-default button; here Enter must be left to the key
        // handler below, which searches.
        b->setAutoDefault(false);
        c.pie->addWidget(b);
    }
    ListaVales::Prepara_Grid(*Grid, QStringLiteral("Fecha Dev."));

    connect(Command4, &QPushButton::clicked, this, [this] {
        // The locator keeps this callback, so the guarded pointer covers the case of an answer
        // that arrives after the dialog is gone.
        QPointer<frmRecVales> ventana(this);
        frmLocClientes::Abre_Sobre(this, 5, [ventana](const QString&, const QString& nombre) {
            if (!ventana)
                return;
            ventana->cmbCliente->setEditText(nombre);
            ventana->cmbCliente->setFocus();
        });
    });
    connect(Command1, &QPushButton::clicked, this, [this] { Busca_Vales(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Recupera_Vale(); });
    connect(Command3, &QPushButton::clicked, this, [this] { reject(); });
    connect(Grid, &QAbstractItemView::doubleClicked, this, [this] { Recupera_Vale(); });
    m_teclas = new form_support::FormKeys(this);
    m_teclas->onRelease(Qt::Key_Escape, [this] { reject(); });
    m_teclas->onRelease(Qt::Key_F6, [this] { Recupera_Vale(); });
    m_teclas->onRelease(Qt::Key_Return, [this] { Busca_Vales(); });
    m_teclas->onRelease(Qt::Key_Enter, [this] { Busca_Vales(); });
    Basico::resaltaCampos(this);
}

frmRecVales::~frmRecVales() = default;

// Fechas_Defecto gets the date boxes first, and the filter then reads whatever they hold after it.
void frmRecVales::Busca_Vales()
{
    ListaVales::Fechas_Defecto(txtFechaIni, txtFechaFin);
    Vales::Filtro f;
    f.Desde = ListaVales::Fecha(txtFechaIni);
    f.Hasta = ListaVales::Fecha(txtFechaFin);
    f.Cliente = cmbCliente->currentText();
    f.Solo_Pendientes = true;
    const Vales::Lista lista = Vales::Busca_Vales(f);
    // Replaced together with the grid: a row number is only meaningful against the result being
    // shown.
    m_filas = lista.filas;
    ListaVales::Muestra(*Grid, lista, lblUnidades, lblTotal);
}

// Row 0 is the heading and row 3 is m_filas[2]. Anything outside the list, such as no row
// selected, returns without closing the dialog.
void frmRecVales::Recupera_Vale()
{
    const int fila = Grid->row();
    if (fila < 1 || fila > int(m_filas.size()))
        return;
    const Vales::Fila& f = m_filas[size_t(fila - 1)];
    // The amount as the list shows it.
    const double importe = platform::textValue(Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, f.vale.Importe));
    m_elegido = Vales::Vale_Elegido {f.vale.ID, f.Ano, f.vale.Numero, importe};
    accept();
}
