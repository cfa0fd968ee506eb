/*
 * Runs a modal card for one customer: Entrar builds the dialog on the stack, loads it through
 * Muestra and blocks in exec until it is accepted or rejected. One table of labels, lengths and
 * columns creates the boxes, and the box and column pairs kept from it drive both loading and
 * saving. Muestra keeps the record it read in m_leido, and Graba passes that back along with the
 * edited record, so Muestra has to run first for the same codigo.
 */
#include "masters/windows/frmClientesModal.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "foundation/ConfGral_ajustes.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/Clientes_datos.h"
#include "masters/windows/frmClientes.h"
#include "platform/messages.h"

bool frmClientesModal::Entrar(const QString& codigo, QString* nombre, QWidget* parent)
{
    frmClientesModal ficha(parent ? parent : Basico::ventanaPrincipal());
    // The code goes in before Muestra, which reads it to choose between a stored customer and a
    // new one.
    ficha.codigo = codigo;
    ficha.Muestra();
    Basico::Centra_En_Pantalla_Alto(&ficha);
    // A cancelled card returns here, leaving *nombre as the caller had it.
    if (ficha.exec() != QDialog::Accepted)
        return false;
    if (nombre)
        *nombre = ficha.nombreGrabado;
    return true;
}

frmClientesModal::frmClientesModal(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmClientesModal"));
    setWindowTitle(QStringLiteral("Clientes"));
    auto* r = new QGridLayout(this);
    struct Caja_Modal {
        const char* nombre;
        const char* etiqueta;
        int maximo;
        const char* columna;
    };
    // The first two rows must stay code and name: they are picked by index below, and hiding the
    // code also relies on its label being in grid row 0.
    static const Caja_Modal cajas[] = {
        {"txtCodigo", "&Código:", 100, "Codigo"},      {"txtNombre", "&Cliente:", 100, "Nombre"},
        {"txtNif", "&NIF / CIF:", 25, "Dni"},          {"txtCalle", "&Dirección:", 100, "Calle"},
        {"txtCPostal", "C&. Postal:", 10, "CPostal"},   {"txtPoblacion", "Poblac&ión:", 30, "Población"},
        {"txtProvincia", "P&rovincia:", 30, "Provincia"}, {"txtTfno1", "&Tfno. 1:", 15, "Tfno1"},
        {"txtMovil", "Mó&vil:", 15, "Movil"},           {"txtEMail", "E. &Mail:", 50, "EMail"},
    };
    int fila = 0;
    for (const Caja_Modal& c : cajas) {
        auto* l = new QLabel(QString::fromUtf8(c.etiqueta), this);
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(c.nombre));
        e->setMaxLength(c.maximo);
        l->setBuddy(e);
        r->addWidget(l, fila, 0);
        r->addWidget(e, fila++, 1);
        m_cajas.emplace_back(e, QString::fromUtf8(c.columna));
    }
    txtCodigo = m_cajas[0].first;
    txtNombre = m_cajas[1].first;
    // The hidden box stays in m_cajas, so its code is still loaded and saved with the others.
    if (!ConfGral::Usa_Codigo_Cliente()) {
        txtCodigo->hide();
        r->itemAtPosition(0, 0)->widget()->hide();
    }
    const auto pie = form_support::acceptExitRow(this, QStringLiteral("cmdOk"), QStringLiteral("Command7"));
    auto* cmdOk = pie.accept;
    auto* command7 = pie.exit;
    // The customer's repair devices, as the full card opens them.
    auto* command2 = Basico::botonImagen(this, QStringLiteral("Command2"), QStringLiteral("Aparatos"),
                                         int(QStyle::SP_ComputerIcon));
    command2->setVisible(frmClientes::Hay_Aparatos());
    pie.row->insertWidget(0, command2);
    connect(command2, &QPushButton::clicked, this, [this] { frmClientes::Abre_Aparatos(txtNombre->text()); });
    // After the ten boxes in rows 0 to 9, fila is 10, the first free row.
    r->addLayout(pie.row, fila, 0, 1, 2);
    // A failed save does not accept, so the card stays open with what was typed.
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        if (Graba())
            accept();
    });
    connect(command7, &QPushButton::clicked, this, &QDialog::reject);
    Basico::resaltaCampos(this);
}

// Loads the boxes from codigo. A code with no stored record is treated as a new customer: codigo
// is emptied, so Graba takes the new customer path too, and the next code is proposed.
void frmClientesModal::Muestra()
{
    for (auto& [caja, columna] : m_cajas)
        caja->clear();
    const auto cliente = codigo.isEmpty() ? std::nullopt : Clientes::Lee_Ficha(codigo);
    m_leido = cliente;
    if (!cliente) {
        codigo.clear();
        txtCodigo->setText(Clientes::Siguiente_Codigo());
        return;
    }
    for (auto& [caja, columna] : m_cajas)
        caja->setText(cliente->texto(columna));
}

// Lays the trimmed boxes over the record read again from storage, then passes it on with m_leido,
// the record as it was shown.
bool frmClientesModal::Graba()
{
    // A stored customer keeps the columns this card does not show.
    Clientes::Cliente c = codigo.isEmpty() ? Clientes::Cliente{} : Clientes::Lee_Cliente(codigo).value_or(Clientes::Cliente{});
    // With the code box hidden, the number proposed on opening is replaced by one asked for at
    // save time. isVisibleTo tests the box relative to this dialog, whether or not the dialog
    // itself is on screen.
    if (codigo.isEmpty() && !txtCodigo->isVisibleTo(this))
        txtCodigo->setText(Clientes::Siguiente_Codigo());
    for (auto& [caja, columna] : m_cajas)
        c.pon(columna, caja->text().trimmed());
    // (this card shows no photos or custom values: it leaves them as it read them)
    const auto fotos = m_leido && m_leido->fotos ? *m_leido->fotos : std::vector<std::pair<QString, QString>>{};
    const auto personalizados = m_leido && m_leido->personalizados ? *m_leido->personalizados : std::vector<std::pair<int, QString>>{};
    const auto fallo = Clientes::Graba_Cliente(c, codigo, ConfGral::boRepite_Clientes(), fotos, personalizados, m_leido);
    if (fallo) {
        platform::msgBox(fallo->mensaje, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
        // A hidden code box cannot take the focus, so an error on the code then goes to the name.
        if (fallo->columna == QStringLiteral("Codigo") && txtCodigo->isVisibleTo(this))
            txtCodigo->setFocus();
        else
            txtNombre->setFocus();
        return false;
    }
    nombreGrabado = txtNombre->text().trimmed();
    return true;
}
