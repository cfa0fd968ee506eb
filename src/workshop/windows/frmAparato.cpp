/*
 * Edits the record of one appliance in a dialog: customer, serial number, family, brand and model.
 * The constructor fills the lists and chains the boxes with Enter, and each way of saving leads to
 * Graba. Graba changes the existing record when Fila holds one and adds a new one otherwise,
 * refreshes an open search window and closes the dialog, while a rejected record leaves it open.
 */
#include "workshop/windows/frmAparato.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/Arts_Listas.h"
#include "masters/Clientes_datos.h"
#include "platform/messages.h"
#include "platform/windows/twips.h"
#include "workshop/Aparatos.h"
#include "workshop/windows/frmLocAparatos.h"

frmAparato::frmAparato(QWidget* parent)
    : QDialog(parent)
{
    // The dialog is deleted once closed, by saving or by leaving, so a caller must not use a plain
    // pointer to it afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmAparato"));
    setWindowTitle(QStringLiteral("Aparatos"));
    // Builds an editable box that offers a list but accepts other text, without adding it to the
    // entries. It starts blank, because filling a box would otherwise leave the first name
    // selected and ready to be saved by mistake.
    auto combo = [this](const char* nombre, const QStringList& lista) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nombre));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->addItems(lista);
        c->setEditText(QString());
        return c;
    };
    txtMarca = combo("txtMarca", Arts::ActualizaMarcas());
    txtTipo = combo("txtTipo", Arts::ActualizaFamilias());
    cmbClientes = combo("cmbClientes", Clientes::Nombres_Clientes());
    txtNSerie = new QLineEdit(this);
    txtNSerie->setObjectName(QStringLiteral("txtNSerie"));
    txtNSerie->setMaxLength(50);
    txtModelo = new QLineEdit(this);
    txtModelo->setObjectName(QStringLiteral("txtModelo"));
    txtModelo->setMaxLength(50);

    auto* marco = new QGroupBox(QStringLiteral("Aparato"), this);
    auto* rejilla = new QGridLayout(marco);
    const std::pair<const char*, QWidget*> filas[] = {{"C&liente:", cmbClientes}, {"Nº Serie&:", txtNSerie},
                                                      {"&Familia:", txtTipo},     {"&Marca:", txtMarca},
                                                      {"M&odelo:", txtModelo}};
    int n = 0;
    for (const auto& [rotulo, caja] : filas) {
        auto* l = new QLabel(QString::fromUtf8(rotulo), marco);
        l->setBuddy(caja);
        // The boxes were created as children of the dialog and pass to the group here, next to
        // their labels. The order of the table is the order of the rows.
        caja->setParent(marco);
        rejilla->addWidget(l, n, 0);
        rejilla->addWidget(caja, n, 1);
        ++n;
    }
    auto* cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    auto* Command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    auto* principal = new QGridLayout(this);
    principal->addWidget(marco, 0, 0);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdOk);
    botones->addWidget(Command7);
    principal->addLayout(botones, 1, 0);
    platform::resizeTwips(this, 6000, 3600);

    Basico::resaltaCampos(this, false);
    // Enter moves along the boxes; in the model it saves.
    const auto siguiente = [this](QLineEdit* desde, QWidget* hacia) {
        connect(desde, &QLineEdit::returnPressed, this, [hacia] { hacia->setFocus(); });
    };
    // The combos are chained through their inner line edit, which exists because they are
    // editable.
    siguiente(cmbClientes->lineEdit(), txtNSerie);
    siguiente(txtNSerie, txtTipo);
    siguiente(txtTipo->lineEdit(), txtMarca);
    siguiente(txtMarca->lineEdit(), txtModelo);
    connect(txtModelo, &QLineEdit::returnPressed, this, [this] { Graba(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { Graba(); });
    connect(Command7, &QPushButton::clicked, this, &QDialog::reject);
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_F6, [this] { Graba(); });
    teclas->onPress(Qt::Key_Escape, [this] { reject(); });
    Basico::Centra_Formulario(this);
    // Enter belongs to the boxes, never to a default button.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
}

// Blanks the five boxes but leaves Fila as it is, so a later Graba still changes the same record
// if there was one.
void frmAparato::Restaura()
{
    for (QComboBox* c : {cmbClientes, txtTipo, txtMarca})
        c->setEditText(QString());
    txtNSerie->clear();
    txtModelo->clear();
}

bool frmAparato::Graba()
{
    const Aparatos::Aparato a {0, cmbClientes->currentText(), txtNSerie->text(), txtTipo->currentText(),
                               txtMarca->currentText(), txtModelo->text()};
    // Fila decides between the two operations and is dereferenced only when it holds a value.
    const Aparatos::Resultado r = Fila ? Aparatos::Modifica(*Fila, a) : Aparatos::Da_De_Alta(a);
    if (!r.ok) {
        platform::aviso(r.mensaje);
        // The dialog stays open with everything typed still in place, and the false result tells
        // the caller that nothing was accepted.
        cmbClientes->setFocus();
        return false;
    }
    // Only a search that is already open is repeated, so that its list takes in the saved record;
    // none is opened for this.
    if (frmLocAparatos* busqueda = frmLocAparatos::Abierta())
        busqueda->Localizar_Silencioso();
    accept();
    return true;
}
