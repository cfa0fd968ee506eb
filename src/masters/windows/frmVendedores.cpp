/*
 * Shows and edits the card of one sales assistant: personal data, permissions, password and hidden
 * amounts in pesetas and euros. The record m_ficha reaches the widgets through Muestra_Ficha and
 * is read back by Lee_Ficha, while Vendedores:: does the loading, saving and deleting. The
 * captions of two hidden buttons hold the mode; Estado_Nuevo and Estado_Modificar set them
 * together, and Lee_Ficha and Restaurar_O_Borrar read them. Two flags govern the currency
 * conversion: m_cargando silences it while code fills the boxes, and m_guarda keeps a pair of
 * boxes from converting each other back and forth.
 */
#include "masters/windows/frmVendedores.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <cmath>

#include "foundation/globales.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/windows/twips.h"

using namespace Vendedores;

namespace {

QPointer<frmVendedores> g_fichaVendedores;

// These captions are state as well as text: Lee_Ficha compares cmdAdd with kVendModificar, and
// Restaurar_O_Borrar compares Command1 with kVendRestaurar. Set the buttons from these constants
// only, or the mode is misread.
const QString kVendNuevo = QStringLiteral("&Aceptar");
const QString kVendModificar = QStringLiteral("&Modificar");
const QString kVendRestaurar = QStringLiteral("&Restaurar");
const QString kVendBorrar = QStringLiteral("&Borrar");

// One labelled box: indice is both its slot in m_campos and the number in its object name.
struct Caja_Vendedor {
    int indice;
    const char* etiqueta;
    int longitud;   // 0: no limit
};

// The order here is the order on screen, three boxes to a row; it does not affect which field a
// box belongs to.
const Caja_Vendedor kVendVisibles[] = {
    {Campo::Nombre, "&Nombre:", 100}, {Campo::Dni, "NIF / CIF:", 25}, {Campo::Calle, "&Calle:", 100},
    {Campo::CPostal, "C&. Postal:", 10}, {Campo::Poblacion, "Poblac&ión:", 30}, {Campo::Provincia, "P&rovincia:", 30},
    {Campo::Tfno1, "&Tfno. 1:", 15}, {Campo::Tfno2, "T&fno. 2:", 15}, {Campo::Movil, "Mó&vil:", 15},
    {Campo::Fax, "Fa&x:", 15}, {Campo::EMail, "E. &Mail:", 50},
};

// These boxes are built like the visible ones but inside a hidden container, so that Muestra_Ficha
// and Lee_Ficha treat them all alike.
const Caja_Vendedor kVendOcultas[] = {
    {Campo::Codigo, "Códi&go:", 25}, {Campo::UCPtas, "P&tas.:", 0}, {Campo::UCEuros, "&Euros:", 0},
    {Campo::UCFecha, "Fec&ha:", 15}, {Campo::DeudaPtas, "Ptas&.:", 0}, {Campo::DeudaEuros, "Euro&s:", 0},
    {Campo::DeudaFecha, "Fecha&:", 15},
};

// The position of a text is the index of its permission in the record, so reordering the texts
// would attach them to other permissions.
const char* const kVendPermisos[Num_Permisos] = {
    "Ventas", "Compras", "Abrir cajón", "Movimientos y bancos", "Gestión de artículos", "Gestión de clientes",
    "Listados y estadísticas", "Administrar", "Utilidades", "Modificar/eliminar documentos guardados",
    "Modificar stock desde la ficha de artículos",
};

// Together with marcaEstado this carries the three states both ways without loss; the greyed mark
// corresponds to a partially checked box.
Qt::CheckState estadoMarca(Vendedores::Marca m)
{
    return m == Vendedores::Marcado ? Qt::Checked : m == Vendedores::Atenuado ? Qt::PartiallyChecked : Qt::Unchecked;
}

Vendedores::Marca marcaEstado(Qt::CheckState e)
{
    return e == Qt::Checked ? Vendedores::Marcado : e == Qt::PartiallyChecked ? Vendedores::Atenuado : Vendedores::Desmarcado;
}

QString nombreCaja(int i)
{
    return QStringLiteral("txtFields(%1)").arg(i);
}

} // namespace

frmVendedores* frmVendedores::Abierta()
{
    return g_fichaVendedores.data();
}

frmVendedores* frmVendedores::Nuevo(QMdiArea* area)
{
    return form_support::showSingle(g_fichaVendedores, area, [](frmVendedores* f) {
        Nueva_Ficha(f->m_ficha);
        f->Muestra_Ficha();
        f->Estado_Nuevo();
    });
}

// Opens a fresh window on the record with this code, or a blank new card when the code is not
// found.
frmVendedores* frmVendedores::Modificar(const QString& codigo, QMdiArea* area)
{
    // What was typed in an open card and not saved is dropped.
    if (g_fichaVendedores)
        delete g_fichaVendedores.data();
    // The old window was deleted outright, which clears the QPointer at once, so a new one is
    // built here. The lambda holds codigo by reference and must therefore run before this call
    // returns.
    return form_support::showSingle(g_fichaVendedores, area, [&codigo](frmVendedores* f) {
        // Loaded into a copy, which replaces the card's record only when the search succeeds.
        Ficha ficha = f->m_ficha;
        if (Vendedores::Muestra(codigo, ficha)) {
            ficha.Estado = Modo::Modificar;
            f->m_ficha = ficha;
            f->Muestra_Ficha();
            f->Estado_Modificar();
        } else {
            Nueva_Ficha(f->m_ficha);
            f->Muestra_Ficha();
            f->Estado_Nuevo();
        }
    });
}

frmVendedores::frmVendedores(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmVendedores"));
    setWindowTitle(QStringLiteral("Dependientes"));
    Construye();
    platform::resizeTwips(this, 9270, 5895);
    Basico::resaltaCampos(this, true, Basico::Campos::CajasDeTexto);
    m_teclas = new form_support::FormKeys(this);
    m_teclas->onRelease(Qt::Key_F6, [this] { Aceptar(); });
    m_teclas->onPress(Qt::Key_Escape, [this] { form_support::closeForm(this); });
}

frmVendedores::~frmVendedores() = default;

// Gives null for an index out of range and for a field that has no line edit, so callers have to
// check the result.
QLineEdit* frmVendedores::txtFields(int i) const
{
    return i >= 0 && i < Num_Campos ? m_campos[size_t(i)] : nullptr;
}

void frmVendedores::Construye()
{
    auto* principal = new QGridLayout(this);
    // Creates a label and its box side by side and registers the box in m_campos. The code further
    // down that indexes m_campos depends on these calls having been made.
    auto nuevaCaja = [this](const Caja_Vendedor& c, QWidget* padre, QGridLayout* rejilla, int fila, int columna) {
        auto* etiqueta = new QLabel(QString::fromUtf8(c.etiqueta), padre);
        auto* caja = new QLineEdit(padre);
        caja->setObjectName(nombreCaja(c.indice));
        if (c.longitud)
            caja->setMaxLength(c.longitud);
        etiqueta->setBuddy(caja);
        rejilla->addWidget(etiqueta, fila, columna);
        rejilla->addWidget(caja, fila, columna + 1);
        caja->installEventFilter(this);
        m_campos[size_t(c.indice)] = caja;
        // The handler outlives this call, so it keeps the index by value.
        const int i = c.indice;
        connect(caja, &QLineEdit::returnPressed, this, [this, i] { Enter_En(i); });
    };

    auto* datos = new QGridLayout;
    int n = 0;
    for (const Caja_Vendedor& c : kVendVisibles) {
        // Label and box take two grid columns. Poblacion, with n = 4, gets row 1 and column 2, its
        // box column 3. The eleven boxes end in row 3, which leaves row 4 to the notes.
        nuevaCaja(c, this, datos, n / 3, (n % 3) * 2);
        ++n;
    }
    auto* lblNotas = new QLabel(QStringLiteral("Obser&vaciones:"), this);
    m_notas = new QPlainTextEdit(this);
    // The notes carry the name of the Datos_Bancarios field but are not in m_campos, so that field
    // is copied separately wherever the card is filled or read.
    m_notas->setObjectName(nombreCaja(Campo::Datos_Bancarios));
    m_notas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_notas->installEventFilter(this);
    lblNotas->setBuddy(m_notas);
    datos->addWidget(lblNotas, 4, 0);
    datos->addWidget(m_notas, 4, 1, 1, 5);
    principal->addLayout(datos, 0, 0, 1, 2);
    // The notes keep at most 255 characters.
    connect(m_notas, &QPlainTextEdit::textChanged, this, [this] {
        // Cutting the text fires textChanged again; the nested call then finds exactly 255
        // characters and stops.
        const QString t = m_notas->toPlainText();
        if (t.size() > 255)
            m_notas->setPlainText(t.left(255));
    });
    // editingFinished comes from Enter or from leaving the box, not from setText, so filling the
    // card by code starts no lookup.
    connect(m_campos[Campo::CPostal], &QLineEdit::editingFinished, this, [this] { Localiza_Codigo(); });

    auto* marco = new QGroupBox(QStringLiteral("Permisos:"), this);
    auto* rejillaPermisos = new QGridLayout(marco);
    for (int i = 0; i < Num_Permisos; ++i) {
        auto* ch = new QCheckBox(QString::fromUtf8(kVendPermisos[i]), marco);
        ch->setObjectName(QStringLiteral("chPermisos(%1)").arg(i));
        // Lets the user choose the greyed state too, which the record can store.
        ch->setTristate(true);
        ch->setCheckState(Qt::Checked);
        rejillaPermisos->addWidget(ch, i / 2, i % 2);
        m_permisos[size_t(i)] = ch;
    }
    principal->addWidget(marco, 1, 0);

    auto* claves = new QGridLayout;
    auto nuevaClave = [this, claves](const char* nombre, const char* etiqueta, int fila) {
        auto* l = new QLabel(QString::fromUtf8(etiqueta), this);
        auto* caja = new QLineEdit(this);
        caja->setObjectName(QLatin1String(nombre));
        caja->setEchoMode(QLineEdit::Password);
        caja->setMaxLength(6);
        l->setBuddy(caja);
        claves->addWidget(l, fila, 0);
        claves->addWidget(caja, fila, 1);
        return caja;
    };
    txtPassword = nuevaClave("txtPassword", "Password acceso:", 0);
    txtRePassword = nuevaClave("txtRePassword", "Reintroducción Password:", 1);
    claves->setRowStretch(2, 1);
    principal->addLayout(claves, 1, 1);

    auto* botones = new QHBoxLayout;
    Command6 = Basico::botonImagen(this, QStringLiteral("Command6"), QStringLiteral("Restaurar"), int(QStyle::SP_BrowserReload));
    Command3 = Basico::botonImagen(this, QStringLiteral("Command3"), QStringLiteral("Borrar"), int(QStyle::SP_TrashIcon));
    auto* cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    auto* command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    botones->addWidget(Command6);
    botones->addWidget(Command3);
    botones->addStretch();
    botones->addWidget(cmdOk);
    botones->addWidget(command7);
    principal->addLayout(botones, 2, 0, 1, 2);
    connect(Command6, &QPushButton::clicked, this, [this] { Restaurar_O_Borrar(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Restaurar_O_Borrar(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { Aceptar(); });
    connect(command7, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });

    // Kept out of sight: the code box, the last purchase and debt boxes and the state buttons.
    auto* ocultos = new QWidget(this);
    ocultos->setObjectName(QStringLiteral("Ocultos"));
    auto* rejillaOcultos = new QGridLayout(ocultos);
    int f = 0;
    for (const Caja_Vendedor& c : kVendOcultas)
        nuevaCaja(c, ocultos, rejillaOcultos, f++, 0);
    Command1 = new QPushButton(kVendRestaurar, ocultos);
    Command1->setObjectName(QStringLiteral("Command1"));
    cmdAdd = new QPushButton(kVendNuevo, ocultos);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdClose = new QPushButton(QStringLiteral("&Cancelar"), ocultos);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdUpdate = new QPushButton(QStringLiteral("Pagar De&uda"), ocultos);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdUpdate->setEnabled(false);
    for (QPushButton* b : {Command1, cmdAdd, cmdClose, cmdUpdate})
        rejillaOcultos->addWidget(b, f++, 0);
    ocultos->hide();
    connect(Command1, &QPushButton::clicked, this, [this] { Restaurar_O_Borrar(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { Aceptar(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });

    const std::pair<int, int> pares[] = {{Campo::UCPtas, Campo::UCEuros}, {Campo::DeudaPtas, Campo::DeudaEuros}};
    // p and e are plain copies because lambdas cannot capture structured bindings before C++20.
    // Each box of a pair converts into the other, and Convierte breaks the resulting loop.
    for (const auto& [ptas, euros] : pares) {
        const int p = ptas;
        const int e = euros;
        connect(m_campos[size_t(p)], &QLineEdit::textChanged, this, [this, p, e] { Convierte(p, e, true); });
        connect(m_campos[size_t(e)], &QLineEdit::textChanged, this, [this, p, e] { Convierte(e, p, false); });
    }
}

// Undoes everything Estado_Modificar changes. The boxes are enabled before focus goes to the name,
// since a disabled widget does not take focus.
void frmVendedores::Estado_Nuevo()
{
    for (QLineEdit* caja : m_campos)
        if (caja)
            caja->setEnabled(true);
    m_notas->setEnabled(true);
    cmdAdd->setText(kVendNuevo);
    cmdClose->setText(QStringLiteral("&Salir"));
    Command1->setText(kVendRestaurar);
    Command6->show();
    Command3->hide();
    cmdUpdate->setEnabled(false);
    txtPassword->setPlaceholderText(QString());
    txtRePassword->setPlaceholderText(QString());
    m_campos[Campo::Nombre]->setFocus();
}

// Code and name are locked while a stored card is modified, so focus starts at the next field,
// Dni. m_ficha must already hold the loaded record, because the password hint depends on it.
void frmVendedores::Estado_Modificar()
{
    m_campos[Campo::Codigo]->setEnabled(false);
    m_campos[Campo::Nombre]->setEnabled(false);
    cmdAdd->setText(kVendModificar);
    Command1->setText(kVendBorrar);
    Command6->hide();
    Command3->show();
    cmdUpdate->setEnabled(true);
    // A stored password is never shown; empty boxes keep it.
    const QString aviso = m_ficha.Tiene_Password ? QStringLiteral("(sin cambios)") : QString();
    txtPassword->setPlaceholderText(aviso);
    txtRePassword->setPlaceholderText(aviso);
    m_campos[Campo::Dni]->setFocus();
}

// Copies the whole record to the widgets but leaves the mode alone; callers that change the mode
// call one of the Estado methods afterwards.
void frmVendedores::Muestra_Ficha()
{
    // Filling the boxes converts no amount: the card shows what is stored.
    m_cargando = true;
    for (int i = 0; i < Num_Campos; ++i)
        if (m_campos[size_t(i)])
            m_campos[size_t(i)]->setText(m_ficha.Campos[size_t(i)]);
    m_notas->setPlainText(m_ficha.Campos[Campo::Datos_Bancarios]);
    for (int i = 0; i < Num_Permisos; ++i)
        m_permisos[size_t(i)]->setCheckState(estadoMarca(m_ficha.Permisos[size_t(i)]));
    txtPassword->setText(m_ficha.Password);
    txtRePassword->setText(m_ficha.RePassword);
    m_cargando = false;
}

// Starts from a copy of m_ficha, so whatever has no widget, such as Tiene_Password, keeps its
// value.
Ficha frmVendedores::Lee_Ficha() const
{
    Ficha f = m_ficha;
    for (int i = 0; i < Num_Campos; ++i)
        if (m_campos[size_t(i)])
            f.Campos[size_t(i)] = m_campos[size_t(i)]->text();
    f.Campos[Campo::Datos_Bancarios] = m_notas->toPlainText();
    for (int i = 0; i < Num_Permisos; ++i)
        f.Permisos[size_t(i)] = marcaEstado(m_permisos[size_t(i)]->checkState());
    f.Password = txtPassword->text();
    f.RePassword = txtRePassword->text();
    // The mode is taken from the button caption and replaces the Estado copied from m_ficha.
    f.Estado = cmdAdd->text() == kVendModificar ? Modo::Modificar : Modo::Nuevo;
    return f;
}

// Saves the card and shows the record again as Vendedores::Aceptar left it.
void frmVendedores::Aceptar()
{
    m_ficha = Lee_Ficha();
    // Noted before the call, which receives m_ficha itself and could change its Estado.
    const bool modificaba = m_ficha.Estado == Modo::Modificar;
    const bool grabado = Vendedores::Aceptar(m_ficha);
    Muestra_Ficha();
    // Only a failed modification stays in the modify state, with focus on Dni. A new card that was
    // not saved also passes through Estado_Nuevo, which keeps it new and returns focus to the
    // name.
    if (grabado || !modificaba)
        Estado_Nuevo();
    else
        m_campos[Campo::Dni]->setFocus();
}

// Command6, Command3 and the hidden Command1 all come here, and the caption of Command1 decides
// the action whichever was pressed.
void frmVendedores::Restaurar_O_Borrar()
{
    if (Command1->text() == kVendRestaurar) {
        const QString codigo = m_campos[Campo::Codigo]->text();
        // Restoring empties the text boxes and the notes but keeps the code, the permissions and
        // the passwords. The flag prevents the emptied amounts from being converted, and m_ficha
        // itself is not touched.
        m_cargando = true;
        for (QLineEdit* caja : m_campos)
            if (caja)
                caja->clear();
        m_notas->clear();
        m_campos[Campo::Codigo]->setText(codigo);
        m_cargando = false;
        return;
    }
    if (!platform::pregunta(QStringLiteral("¿ Está seguro de eliminar el presente dependiente ?")))
        return;
    // Deletes by the record held in m_ficha, not by what is typed in the boxes. If it is not
    // deleted, the card stays as it is.
    if (!Vendedores::Borrar(m_ficha))
        return;
    Muestra_Ficha();
    Estado_Nuevo();
}

// Works on a copy of the card and brings back only town and province, so m_ficha does not change
// until the card is accepted.
void frmVendedores::Localiza_Codigo()
{
    Ficha f = Lee_Ficha();
    Vendedores::Localiza_Codigo(f);
    m_campos[Campo::Poblacion]->setText(f.Campos[Campo::Poblacion]);
    m_campos[Campo::Provincia]->setText(f.Campos[Campo::Provincia]);
}

// Enter follows the order of the Campo numbers: from Calle up to the field before EMail it goes to
// index i + 1, so those fields must stay consecutive. EMail is tested earlier because it leads to
// the notes, which are not in m_campos.
void frmVendedores::Enter_En(int i)
{
    QWidget* destino = nullptr;
    if (i == Campo::Nombre || i == Campo::Codigo)
        destino = m_campos[Campo::Dni];
    else if (i == Campo::Dni)
        destino = m_campos[Campo::Calle];
    else if (i == Campo::EMail)
        destino = m_notas;
    else if (i >= Campo::Calle && i < Campo::EMail)
        destino = m_campos[size_t(i + 1)];
    // Boxes in the hidden container count as not visible to this window and never receive the
    // focus.
    if (destino && destino->isEnabled() && destino->isVisibleTo(this))
        destino->setFocus();
}

// Recalculates one box of a peseta and euro pair from the other; aSegunda means from pesetas to
// euros. With a rate of 166.386, 1000 pesetas become 6,01 euros, while 6,01 euros give 999.97 and
// are cut down to 999 pesetas.
void frmVendedores::Convierte(int desde, int hacia, bool aSegunda)
{
    // Returns before touching m_guarda, so filling the card does not upset the alternation below.
    if (m_cargando)
        return;
    // False here means that this change is the echo of the setText at the end of the other
    // conversion. The echo only sets the flag again and stops; without it the rounded result would
    // be converted back over the original amount.
    if (!m_guarda) {
        m_guarda = true;
        return;
    }
    m_guarda = false;
    QString texto = m_campos[size_t(desde)]->text();
    // The decimal comma is turned into a point for parsing; euro results get the comma back.
    const double valor = platform::textValue(texto.replace(u',', u'.'));
    const double cambio = Basico::Cambio_Monedas;
    QString resultado;
    // A rate of zero leaves the euro box empty instead of dividing by it.
    if (aSegunda)
        resultado = cambio != 0 ? QString::number(valor / cambio, 'f', 2).replace(u'.', u',') : QString();
    else
        resultado = QString::number(std::floor(valor * cambio), 'f', 0);
    m_campos[size_t(hacia)]->setText(resultado);
}

bool frmVendedores::eventFilter(QObject* watched, QEvent* event)
{
    // The data boxes refuse the two quote characters.
    if (event->type() == QEvent::KeyPress) {
        // Compares the character produced, not the key pressed, so the test does not depend on the
        // keyboard layout. Returning true keeps the key from reaching the box.
        const QString t = static_cast<QKeyEvent*>(event)->text();
        if (t == QLatin1String("'") || t == QLatin1String("\""))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Showing or activating the window sets m_guarda again, so the next change in an amount box counts
// as an entry and not as an echo.
bool frmVendedores::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)
        m_guarda = true;
    return QWidget::event(e);
}
