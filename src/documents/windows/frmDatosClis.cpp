/*
 * Shows and edits the customer data of one document, and can register a customer that is not on
 * file. Prepara has to run before Rellena, because it loads the invoice-to choices that Rellena
 * selects from. When a name is picked or its box is left, Sale_Nombre loads that customer's data,
 * using m_nombreDatos to tell a new name from the one already shown. Acepta_Datos_Cliente settles
 * the code, registers the name if needed and closes. An event filter on the dialog and its
 * children drives the keyboard.
 */
#include "documents/windows/frmDatosClis.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/windows/frmYesNoMem.h"
#include "documents/DatosClis.h"
#include "documents/Universal.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/Clientes_datos.h"
#include "platform/messages.h"
#include "platform/windows/twips.h"

namespace {

// Shown for a customer who is invoiced directly. It exists only on screen: Rellena turns an empty
// invoice-to name into it and Resultado turns it back into an empty one.
const QString kElMismo = QStringLiteral("él mismo");
constexpr double kAnchoNombreDatosClis = 4695;

} // namespace

frmDatosClis::frmDatosClis(QWidget* parent)
    : QDialog(parent)
{
    using form_support::named;
    setObjectName(QStringLiteral("frmDatosClis"));
    setWindowTitle(QStringLiteral("Datos del Cliente"));
    setModal(true);
    platform::resizeTwips(this, 6600, 4200);
    const QFont verdana(QStringLiteral("Verdana"));
    auto caja = [&](const char* nombre, int maximo, double top) {
        auto* c = named<QLineEdit>(this, QString::fromLatin1(nombre));
        c->setMaxLength(maximo);
        c->setFont(verdana);
        platform::setGeometryTwips(c, 1500, top, kAnchoNombreDatosClis, 330);
        return c;
    };
    // Gets no position here: Prepara places it, since its width depends on whether the code box is
    // shown.
    cmbClientes = named<QComboBox>(this, QStringLiteral("cmbClientes"));
    cmbClientes->setEditable(true);
    cmbClientes->setFont(verdana);
    txtCodCli = caja("txtCodCli", 50, 120);
    txtNif = caja("txtNif", 25, 520);
    txtCalle = caja("txtCalle", 100, 920);
    txtPoblacion = caja("txtPoblacion", 30, 1320);
    txtProvincia = caja("txtProvincia", 30, 1720);
    txtPostal = caja("txtPostal", 10, 2120);
    txtTfno = caja("txtTfno", 25, 2520);
    cmbFacturarA = named<QComboBox>(this, QStringLiteral("cmbFacturarA"));
    platform::setGeometryTwips(cmbFacturarA, 1500, 2920, kAnchoNombreDatosClis, 330);
    etiqueta(0, QStringLiteral("&Cliente:"))->setBuddy(cmbClientes);
    etiqueta(18, QStringLiteral("CIF/NIF:"))->setBuddy(txtNif);
    etiqueta(1, QStringLiteral("Ca&lle:"))->setBuddy(txtCalle);
    etiqueta(2, QStringLiteral("Poblac&ión:"))->setBuddy(txtPoblacion);
    etiqueta(3, QStringLiteral("P&rovincia:"))->setBuddy(txtProvincia);
    etiqueta(4, QStringLiteral("C&. Postal:"))->setBuddy(txtPostal);
    etiqueta(5, QStringLiteral("Teléfono:"))->setBuddy(txtTfno);
    etiqueta(6, QStringLiteral("&Facturar a:"))->setBuddy(cmbFacturarA);
    cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    Command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    Command6 = named<QPushButton>(this, QStringLiteral("Command6"), QStringLiteral("Restaurar"));
    platform::setGeometryTwips(Command6, 1500, 3400, 1200, 600);
    platform::setGeometryTwips(cmdOk, 3600, 3400, 1200, 600);
    platform::setGeometryTwips(Command7, 4900, 3400, 1200, 600);
    // A customer picked from the list brings its code and data at once.
    connect(cmbClientes, &QComboBox::activated, this, [this] { Sale_Nombre(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { Acepta_Datos_Cliente(); });
    connect(Command7, &QPushButton::clicked, this, [this] { reject(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Restaura(); });
    // The tab order follows the same chain of boxes as Enter in eventFilter; change both together.
    setTabOrder(cmbClientes, txtNif);
    setTabOrder(txtNif, txtCalle);
    setTabOrder(txtCalle, txtPoblacion);
    setTabOrder(txtPoblacion, txtProvincia);
    setTabOrder(txtProvincia, txtPostal);
    setTabOrder(txtPostal, txtTfno);
    Basico::resaltaCampos(this, false);
    // Installed once the controls exist, as a widget created later would not be watched.
    // findChildren also goes into the combo boxes, so the name box's inner line edit is included.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    Basico::Centra_Formulario(this);
}

// Creates the label of one row, 40 twips below the top of its box: index 18 gives 520 + 40 = 560.
// The index is also part of the object name, by which ponFacturarA finds label 6.
QLabel* frmDatosClis::etiqueta(int indice, const QString& texto)
{
    auto* e = form_support::named<QLabel>(this, QStringLiteral("lblLabels(%1)").arg(indice), texto);
    e->setFont(QFont(QStringLiteral("Tahoma")));
    static const QHash<int, double> filas = {{0, 120}, {18, 520}, {1, 920}, {2, 1320}, {3, 1720},
                                             {4, 2120}, {5, 2520}, {6, 2920}};
    platform::setGeometryTwips(e, 60, filas.value(indice) + 40, 1400, 255);
    return e;
}

void frmDatosClis::Prepara(const QString& nombreEditor, const QString& codigoEditor, bool codigoVisible)
{
    m_nombreEditor = nombreEditor;
    // The names are appended without clearing the list, so Prepara is to be called once per
    // dialog.
    cmbClientes->addItems(Clientes::Nombres_Clientes());
    ponFacturarA(nombreEditor, codigoEditor);
    txtCodCli->setText(codigoEditor);
    txtCodCli->setVisible(codigoVisible);
    const QRect codigo = platform::geometryTwips(txtCodCli);
    // Both layouts end at the same right edge: 1500 + 4695 = 6195 without the code box, 2800 +
    // 3395 = 6195 with it.
    if (codigoVisible) {
        platform::setGeometryTwips(txtCodCli, 1500, 120, 1300, 330);
        platform::setGeometryTwips(cmbClientes, 1500 + 1300, 120, kAnchoNombreDatosClis - 1300, 330);
    } else {
        platform::setGeometryTwips(cmbClientes, codigo.x(), 120, kAnchoNombreDatosClis, 330);
    }
}

// Rebuilds the list with one or two entries and keeps the offered party in m_facturar, from which
// Resultado later takes the code. An empty name is not looked up and counts as its own party, so
// the combo box and its label stay hidden.
void frmDatosClis::ponFacturarA(const QString& nombre, const QString& codigo)
{
    cmbFacturarA->clear();
    cmbFacturarA->addItem(kElMismo);
    m_facturar = nombre.isEmpty() ? Clientes::Facturar {nombre, codigo} : Partes::FacturarA(nombre, codigo);
    // (another customer of the same name is another party)
    const bool otro = m_facturar.nombre != nombre || m_facturar.codigo != codigo;
    if (otro) {
        cmbFacturarA->addItem(m_facturar.nombre);
        cmbFacturarA->setCurrentIndex(1);
    }
    cmbFacturarA->setVisible(otro);
    findChild<QLabel*>(QStringLiteral("lblLabels(6)"))->setVisible(otro);
}

// Recording the name marks the boxes as holding that customer's data, so leaving the name box
// unchanged does not load the card over the document's own values. Setting the text from code does
// not emit activated, so Sale_Nombre is not run here.
void frmDatosClis::Rellena(const Partes::Datos& d)
{
    m_nombreDatos = d.nombre;
    txtCodCli->setText(d.codigo);
    cmbClientes->setCurrentText(d.nombre);
    txtCalle->setText(d.calle);
    txtPoblacion->setText(d.poblacion);
    txtProvincia->setText(d.provincia);
    txtPostal->setText(d.cpostal);
    txtNif->setText(d.dni);
    // An invoice-to name that is not in the list is ignored, and the choice made by ponFacturarA
    // stays.
    const int i = cmbFacturarA->findText(d.facturarA.isEmpty() ? kElMismo : d.facturarA);
    if (i >= 0)
        cmbFacturarA->setCurrentIndex(i);
    txtTfno->setText(d.tfno);
}

Partes::Datos frmDatosClis::Resultado() const
{
    Partes::Datos d;
    d.codigo = txtCodCli->text();
    d.nombre = cmbClientes->currentText();
    d.calle = txtCalle->text();
    d.poblacion = txtPoblacion->text();
    d.provincia = txtProvincia->text();
    d.cpostal = txtPostal->text();
    d.dni = txtNif->text();
    d.facturarA = cmbFacturarA->currentText() == kElMismo ? QString() : cmbFacturarA->currentText();
    // The list holds at most one name besides the customer itself, the one in m_facturar, so
    // choosing it brings that party's code.
    d.codFacturarA = d.facturarA == m_facturar.nombre ? m_facturar.codigo : QString();
    d.tfno = txtTfno->text();
    return d;
}

// Ends in one of three ways: a name already shown is left alone, a customer on file fills the
// boxes from its card, and an unknown name gets a proposed code. An empty name is never looked up
// and never counts as already shown, so it clears the data boxes.
void frmDatosClis::Sale_Nombre()
{
    const QString nombre = cmbClientes->currentText();
    const bool mismo = !nombre.isEmpty() && nombre == m_nombreDatos;
    const auto c = nombre.isEmpty() ? std::nullopt : Partes::Lee_Cliente(nombre);
    // The boxes already hold this customer's data, maybe edited for this document.
    if (mismo && (c || nombre == Universal::Estado().Nombre))
        return;
    // The name is recorded here, so later calls see it as unchanged and keep the user's edits in
    // the boxes.
    if (!mismo) {
        m_nombreDatos = nombre;
        ponFacturarA(nombre, c ? c->codigo : QString());
    }
    if (c) {
        if (c->codigo.isEmpty()) {
            m_propuesto = DatosClis::Codigo_Propuesto();
            txtCodCli->setText(m_propuesto);
        } else {
            txtCodCli->setText(c->codigo);
        }
        txtCalle->setText(c->calle);
        txtPoblacion->setText(c->poblacion);
        txtProvincia->setText(c->provincia);
        txtPostal->setText(c->cpostal);
        txtNif->setText(c->dni);
        txtTfno->setText(c->tfno);
        return;
    }
    // A name not on file: a code of its own (once: one typed over it stays), and none of another
    // name's data (what was typed for this one stays).
    if (!mismo || m_propuesto.isEmpty()) {
        m_propuesto = DatosClis::Codigo_Propuesto();
        txtCodCli->setText(m_propuesto);
    }
    if (!mismo)
        for (QLineEdit* b : {txtCalle, txtPoblacion, txtProvincia, txtPostal, txtNif, txtTfno})
            b->clear();
}

// Runs from the accept button, F6 and Enter in the last box. Registration is a side step: lacking
// permission, declining the question or a failed insert does not keep the dialog open, and the
// typed data still go back through Resultado.
void frmDatosClis::Acepta_Datos_Cliente()
{
    const QString nombre = cmbClientes->currentText();
    // A name typed without leaving its box: its own data, none of the previous one's.
    if (!nombre.isEmpty() && nombre != m_nombreDatos)
        Sale_Nombre();
    // A stored customer goes with its own code: an empty one or another customer's brings its own.
    const QString codigo = txtCodCli->text().trimmed();
    // The second lookup tests name and code as a pair. If the pair is not on file, the name alone
    // is looked up and its stored code, if it has one, replaces the one in the box.
    if (!nombre.trimmed().isEmpty() && (codigo.isEmpty() || !Partes::Lee_Cliente(nombre, txtCodCli->text())))
        if (const auto c = Partes::Lee_Cliente(nombre); c && !c->codigo.isEmpty())
            txtCodCli->setText(c->codigo);
    // The shop's default customer is no one to register.
    if (!nombre.trimmed().isEmpty() && !Universal::Es_Cliente_Defecto(nombre) && !Partes::Lee_Cliente(nombre)) {
        if (!Partes::Permite_Alta_Clientes()) {
            platform::aviso(QStringLiteral("No tiene permiso para dar de alta clientes."));
        } else if (!boConfirmar
                   || frmYesNoMem::Pregunta(QStringLiteral("El cliente introducido no existe, ¿desea darlo de alta?"),
                                            QStringLiteral("Atención"), 1, 2)
                          == 1) {
            DatosClis::Nuevo_Cliente n;
            n.codigo = txtCodCli->text();
            n.nombre = nombre;
            n.calle = txtCalle->text();
            n.poblacion = txtPoblacion->text();
            n.provincia = txtProvincia->text();
            n.cpostal = txtPostal->text();
            n.dni = txtNif->text();
            n.tfno = txtTfno->text();
            // Tells Alta_Cliente whether the code was only suggested: true for a blank box or the
            // untouched proposal. With a proposal of "105", leaving "105" gives true and typing
            // "200" gives false.
            const bool propuesto = n.codigo.trimmed().isEmpty() || n.codigo == m_propuesto;
            QString error;
            // The code that comes back goes into the box, so Resultado hands the document the
            // registered one.
            if (const auto codigo = DatosClis::Alta_Cliente(n, propuesto, &error))
                txtCodCli->setText(*codigo);
            else
                platform::aviso(error);
        }
    }
    accept();
}

void frmDatosClis::Restaura()
{
    cmbClientes->setCurrentText(QString());
    for (QLineEdit* b : {txtCalle, txtNif, txtPoblacion, txtProvincia, txtPostal})
        b->clear();
}

bool frmDatosClis::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (k->key() == Qt::Key_F6) {
            Acepta_Datos_Cliente();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter walks this chain: in txtNif (position 1) it moves to txtCalle (position 2),
            // and in txtTfno, the last, it accepts. Returning true keeps QDialog from also
            // clicking its default button. On a widget outside the chain, such as a button, Enter
            // goes on to the base class.
            const QList<QWidget*> cadena = {cmbClientes, txtNif, txtCalle, txtPoblacion, txtProvincia, txtPostal, txtTfno};
            for (int i = 0; i < cadena.size(); ++i) {
                if (watched == cadena[i] || (i == 0 && watched == cmbClientes->lineEdit())) {
                    if (i + 1 < cadena.size())
                        cadena[i + 1]->setFocus();
                    else
                        Acepta_Datos_Cliente();
                    return true;
                }
            }
        }
    } else if (event->type() == QEvent::FocusOut && (watched == cmbClientes || watched == cmbClientes->lineEdit())) {
        // The combo box holds the focus for its line edit. A list or another window opening over
        // the box does not leave it.
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        // Without this test, opening the drop-down list would run Sale_Nombre on a half-typed name
        // and could replace the data.
        if (motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason)
            Sale_Nombre();
    }
    return QDialog::eventFilter(watched, event);
}
