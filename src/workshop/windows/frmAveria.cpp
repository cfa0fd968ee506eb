/*
 * Builds the dialog that edits the repair data and runs it from a single static entry. Entrar
 * fills the boxes through Pon_Datos, runs the dialog modally and reads the boxes back through
 * Datos, so the caller's data is never written here. Leaving the serial box, or accepting with a
 * serial not yet looked up, runs Busca_Aparato. That lookup shares two values with the rest:
 * m_buscada, the last serial searched, and Cliente_Prov, the owner that goes out with the result.
 * Whatever replaces or empties the serial box must reset both, as Pon_Datos and Limpia do.
 */
#include "workshop/windows/frmAveria.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/Arts_Listas.h"
#include "platform/windows/twips.h"
#include "workshop/Aparatos.h"

namespace {

// An editable combo whose list is only a help: any text may be typed, and NoInsert keeps Enter
// from adding that text to the list.
QComboBox* averiaCombo(QWidget* padre, const char* nombre, const QStringList& lista)
{
    auto* c = new QComboBox(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(lista);
    // Adding items to an empty combo selects the first one, so the text is emptied afterwards;
    // otherwise an untouched box would hand back the first entry as if chosen.
    c->setEditText(QString());
    return c;
}

QPlainTextEdit* averiaTexto(QWidget* padre, const char* nombre)
{
    auto* t = new QPlainTextEdit(padre);
    t->setObjectName(QString::fromLatin1(nombre));
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab goes to the next box instead of putting a tab character in the text.
    t->setTabChangesFocus(true);
    // At most 255 characters, as the header column keeps.
    QObject::connect(t, &QPlainTextEdit::textChanged, t, [t] {
        // setPlainText fires textChanged again from inside this handler; the size test ends that
        // second round. A paste giving 300 characters is cut to 255, and the nested call finds 255
        // and does nothing.
        if (t->toPlainText().size() > 255)
            t->setPlainText(t->toPlainText().left(255));
    });
    return t;
}

} // namespace

// The dialog lives on the stack and exec blocks, so the result is copied out before it is
// destroyed. Escape, the exit button and closing the window all give nullopt, and any edits are
// dropped.
std::optional<Universal::Reparacion_Aceptada> frmAveria::Entrar(const Universal::Datos_Reparacion& datos,
                                                                const QStringList& tecnicos, QWidget* parent)
{
    frmAveria dialogo(tecnicos, parent);
    dialogo.Pon_Datos(datos);
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return Universal::Reparacion_Aceptada {dialogo.Datos(), dialogo.Cliente_Prov};
}

frmAveria::frmAveria(const QStringList& tecnicos, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAveria"));
    setWindowTitle(QStringLiteral("Datos Avería"));
    auto* aparato = new QGroupBox(QStringLiteral("Aparato"), this);
    txtNSerie = new QLineEdit(aparato);
    txtNSerie->setObjectName(QStringLiteral("txtNSerie"));
    txtNSerie->setMaxLength(50);
    txtTipo = averiaCombo(aparato, "txtTipo", Arts::ActualizaFamilias());
    txtMarca = averiaCombo(aparato, "txtMarca", Arts::ActualizaMarcas());
    txtModelo = new QLineEdit(aparato);
    txtModelo->setObjectName(QStringLiteral("txtModelo"));
    txtModelo->setMaxLength(50);
    auto* rejilla = new QGridLayout(aparato);
    const std::pair<const char*, QWidget*> cajas[] = {
        {"Nº Serie&:", txtNSerie}, {"&Familia:", txtTipo}, {"&Marca:", txtMarca}, {"M&odelo:", txtModelo}};
    // Two label and box pairs per row: n / 2 is the row and (n % 2) * 2 the label's column, with
    // the box one column to the right. The fourth pair, n = 3, gets row 1, label in column 2 and
    // box in column 3.
    int n = 0;
    for (const auto& [rotulo, caja] : cajas) {
        auto* l = new QLabel(QString::fromUtf8(rotulo), aparato);
        l->setBuddy(caja);
        rejilla->addWidget(l, n / 2, (n % 2) * 2);
        rejilla->addWidget(caja, n / 2, (n % 2) * 2 + 1);
        ++n;
    }
    auto* averia = new QGroupBox(QStringLiteral("Avería:"), this);
    txtDescripcion = averiaTexto(averia, "txtDescripcion");
    txtReparacion = averiaTexto(averia, "txtReparacion");
    auto* textos = new QGridLayout(averia);
    auto* l1 = new QLabel(QStringLiteral("Descri&pción Avería:"), averia);
    l1->setBuddy(txtDescripcion);
    auto* l2 = new QLabel(QStringLiteral("Reparación a E&fectuar:"), averia);
    l2->setBuddy(txtReparacion);
    textos->addWidget(l1, 0, 0);
    textos->addWidget(txtDescripcion, 1, 0);
    textos->addWidget(l2, 0, 1);
    textos->addWidget(txtReparacion, 1, 1);

    cmbTecnico = averiaCombo(this, "cmbTecnico", tecnicos);
    auto* Command6 = Basico::botonImagen(this, QStringLiteral("Command6"), QStringLiteral("Limpiar"),
                                         int(QStyle::SP_DialogResetButton));
    auto* cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    auto* Command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    auto* principal = new QGridLayout(this);
    principal->addWidget(aparato, 0, 0);
    principal->addWidget(averia, 1, 0);
    auto* pie = new QHBoxLayout;
    pie->addWidget(new QLabel(QStringLiteral("Técnico:"), this));
    pie->addWidget(cmbTecnico, 1);
    for (QPushButton* b : {Command6, cmdOk, Command7})
        pie->addWidget(b);
    principal->addLayout(pie, 2, 0);
    // Each call places the second widget right after the first, so the calls have to follow the
    // chain from start to end. The technician comes last, after the buttons, although it is drawn
    // before them.
    setTabOrder(txtNSerie, txtTipo);
    setTabOrder(txtTipo, txtMarca);
    setTabOrder(txtMarca, txtModelo);
    setTabOrder(txtModelo, txtDescripcion);
    setTabOrder(txtDescripcion, txtReparacion);
    setTabOrder(txtReparacion, Command6);
    setTabOrder(Command6, cmdOk);
    setTabOrder(cmdOk, Command7);
    setTabOrder(Command7, cmbTecnico);
    platform::resizeTwips(this, 7500, 5000);

    Basico::resaltaCampos(this, false);
    txtNSerie->installEventFilter(this);
    for (QPlainTextEdit* t : {txtDescripcion, txtReparacion})
        t->installEventFilter(this);
    // Enter walks through the single-line boxes here; the two multi-line texts have no
    // returnPressed signal, so eventFilter handles their step. In the technician, the last stop,
    // Enter accepts the dialog.
    connect(txtNSerie, &QLineEdit::returnPressed, this, [this] { txtTipo->setFocus(); });
    connect(txtTipo->lineEdit(), &QLineEdit::returnPressed, this, [this] { txtMarca->setFocus(); });
    connect(txtMarca->lineEdit(), &QLineEdit::returnPressed, this, [this] { txtModelo->setFocus(); });
    connect(txtModelo, &QLineEdit::returnPressed, this, [this] { txtDescripcion->setFocus(); });
    connect(cmbTecnico->lineEdit(), &QLineEdit::returnPressed, this, [this] { Acepta_Datos(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Limpia(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { Acepta_Datos(); });
    connect(Command7, &QPushButton::clicked, this, &QDialog::reject);
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_F6, [this] { Acepta_Datos(); });
    teclas->onPress(Qt::Key_Escape, [this] { reject(); });
    Basico::Centra_Formulario(this);
    // Enter belongs to the boxes, never to a default button.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
    txtNSerie->setFocus();
}

bool frmAveria::eventFilter(QObject* watched, QEvent* event)
{
    // The lookup runs on each exit from the box, and the event is still passed on below so that
    // the line edit finishes its own focus handling.
    if (watched == txtNSerie && event->type() == QEvent::FocusOut)
        Busca_Aparato();
    // Enter in the fault moves to the repair, in the repair to the technician.
    if (event->type() == QEvent::KeyPress
        && (watched == txtDescripcion || watched == txtReparacion)) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        // Both the main Enter and the keypad one count. Returning true swallows the key, so typing
        // cannot put a line break in these texts. The cast gives the two branches of the
        // conditional a common pointer type.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            (watched == txtDescripcion ? static_cast<QWidget*>(txtReparacion) : cmbTecnico)->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Clears the owner too, so one found for an earlier serial cannot be returned with the new data.
void frmAveria::Pon_Datos(const Universal::Datos_Reparacion& d)
{
    Cliente_Prov.clear();
    txtNSerie->setText(d.NSerie);
    txtMarca->setEditText(d.marca);
    txtModelo->setText(d.Modelo);
    txtTipo->setEditText(d.Tipo);
    txtDescripcion->setPlainText(d.Descripcion);
    txtReparacion->setPlainText(d.Reparacion);
    cmbTecnico->setEditText(d.Tecnico);
    // The serial shown was not looked up yet: leaving its box looks it up.
    m_buscada = QString();
}

// The values are given by position, so their order must match the members of Datos_Reparacion:
// serial, type, brand, model, fault, repair, technician.
Universal::Datos_Reparacion frmAveria::Datos() const
{
    return {txtNSerie->text(),        txtTipo->currentText(),          txtMarca->currentText(),
            txtModelo->text(),        txtDescripcion->toPlainText(), txtReparacion->toPlainText(),
            cmbTecnico->currentText()};
}

// Notes the serial before searching, so that a serial that finds nothing also counts as looked up
// and Acepta_Datos does not search for it again.
void frmAveria::Busca_Aparato()
{
    const QString serie = txtNSerie->text();
    m_buscada = serie;
    // The noted owner is that of the serial in the box, or nobody.
    const auto a = Aparatos::Busca_Por_Serie(serie);
    if (!a) {
        Cliente_Prov.clear();
        return;
    }
    // Only the fields the stored device has filled in replace the boxes; a device stored without a
    // brand leaves the typed brand alone.
    if (!a->Tipo.isEmpty())
        txtTipo->setEditText(a->Tipo);
    if (!a->Marca.isEmpty())
        txtMarca->setEditText(a->Marca);
    if (!a->Modelo.isEmpty())
        txtModelo->setText(a->Modelo);
    Cliente_Prov = a->Cliente;
}

// The technician is left as it was. Emptying m_buscada keeps it equal to the emptied serial box,
// so accepting straight afterwards runs no lookup.
void frmAveria::Limpia()
{
    for (QLineEdit* c : {txtNSerie, txtModelo})
        c->clear();
    for (QComboBox* c : {txtTipo, txtMarca})
        c->setEditText(QString());
    txtDescripcion->clear();
    txtReparacion->clear();
    Cliente_Prov.clear();
    m_buscada.clear();
}

// F6 can arrive while the cursor is still in the serial box, with no FocusOut to start the lookup,
// hence the comparison with m_buscada. It also makes the returned owner match the returned serial.
void frmAveria::Acepta_Datos()
{
    // A serial typed and not yet looked up is looked up first.
    if (txtNSerie->text() != m_buscada)
        Busca_Aparato();
    accept();
}
