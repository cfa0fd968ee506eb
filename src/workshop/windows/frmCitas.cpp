/*
 * Runs the one window that creates, changes and deletes an appointment. The Entrar functions all
 * go through Prepara, which creates or reuses the window, fills its lists and loads the
 * appointment; they then write their own values over it. Start, duration and end are kept
 * consistent by recalculating one from the other two, and the client name and phone exist on both
 * pages and mirror each other. boPermitirEventos guards both mechanisms, so a change made by code
 * does not set off another. Saving and deleting go through Citas, by the number and year held in
 * m_idCita and m_anoCita.
 */
#include "workshop/windows/frmCitas.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyle>
#include <QVBoxLayout>

#include "dialogs/windows/frmCalendar.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/messages.h"
#include "platform/windows/colors.h"
#include "workshop/Agenda.h"
#include "workshop/windows/frmAgenda.h"

namespace {

// The window deletes itself on close, and QPointer then turns null by itself; that is how Prepara
// knows whether to create a new one.
QPointer<frmCitas> g_frmCitas;

// Colours of the tabs: the page in front, the one behind.
constexpr int kCitasPestanaDelante = 0xFF8080;
constexpr int kCitasPestanaDetras = 0xE0E0E0;

// Sets both the Button and the Window colour because it serves push buttons as well as plain
// widgets. Without autoFillBackground a plain child widget would not paint its own background.
void citasFondo(QWidget* w, int color)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Button, platform::vbColor(color));
    p.setColor(QPalette::Window, platform::vbColor(color));
    w->setPalette(p);
}

} // namespace

// An open window is pointed at the new appointment, and what was typed in it is replaced. The
// lists are filled before Muestra because Elige can only select hours and durations already
// listed. boPermitirEventos has to be true by then, since both the end hour and the mirrored boxes
// depend on it.
frmCitas* frmCitas::Prepara(qint32 ID_Entrada, int Ano_Entrada, bool boRefrescaAgendaEntrada)
{
    // Taken before the window is created, as g_frmCitas is no longer null afterwards and the
    // choice between showing and bringing to front would be lost.
    const bool nueva = !g_frmCitas;
    if (nueva)
        g_frmCitas = new frmCitas;
    frmCitas* w = g_frmCitas;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    w->m_idCita = ID_Entrada;
    w->m_anoCita = Ano_Entrada;
    w->boRefrescaAgenda = boRefrescaAgendaEntrada;
    w->boPermitirEventos = true;
    w->Rellena_Clientes();
    w->Rellena_Tecnicos();
    w->Rellena_Horas();
    w->Muestra();
    QApplication::restoreOverrideCursor();
    if (nueva)
        form_support::showForm(w, Basico::areaPrincipal());
    else
        form_support::bringToFront(w);
    return w;
}

// Opens with the loaded appointment as it is. The focus is set after Prepara, once the window has
// been shown or raised.
frmCitas* frmCitas::Entrar(qint32 ID_Entrada, int Ano_Entrada, bool boRefrescaAgendaEntrada)
{
    frmCitas* w = Prepara(ID_Entrada, Ano_Entrada, boRefrescaAgendaEntrada);
    w->cmbHoraIni->setFocus();
    return w;
}

frmCitas* frmCitas::Entrar2(qint32 ID_Entrada, int Ano_Entrada, const QString& Nombre, const QString& Telefono,
                            const QString& EMail, bool boRefrescaAgendaEntrada)
{
    Q_UNUSED(EMail)
    frmCitas* w = Prepara(ID_Entrada, Ano_Entrada, boRefrescaAgendaEntrada);
    // Written after Prepara, which would otherwise overwrite it with the loaded appointment. The
    // mirror copies the name and the phone to the client page.
    w->cmbClientesB->setEditText(Nombre);
    w->txtTelefonoB->setText(Telefono);
    w->cmbHoraIni->setFocus();
    return w;
}

// Opens on a given date and responsible person; both replace what Prepara loaded, while the hours
// stay as loaded or at their defaults.
frmCitas* frmCitas::Entrar3(qint32 ID_Entrada, int Ano_Entrada, const QString& Fecha, const QString& Doctor,
                            bool boRefrescaAgendaEntrada)
{
    frmCitas* w = Prepara(ID_Entrada, Ano_Entrada, boRefrescaAgendaEntrada);
    w->txtFecha->setText(Fecha);
    w->cmbTecnico->setEditText(Doctor);
    w->cmbHoraIni->setFocus();
    return w;
}

frmCitas* frmCitas::Entrar4(qint32 ID_Entrada, int Ano_Entrada, const QString& Fecha, const QString& Tecnico,
                            const QString& Cliente, const QString& Hora, bool boRefrescaAgendaEntrada)
{
    frmCitas* w = Prepara(ID_Entrada, Ano_Entrada, boRefrescaAgendaEntrada);
    w->txtFecha->setText(Fecha);
    w->cmbTecnico->setEditText(Tecnico);
    w->cmbClientesB->setEditText(Cliente);
    // An hour that is not in the list leaves the selection made by Prepara.
    Elige(w->cmbHoraIni, Hora);
    // Has to be called by hand: the combos are connected through activated, which fires when the
    // user picks an entry and not when code selects one.
    w->Calcula_Hora_Fin();
    // The page must be in front before the focus is given, since a box on the hidden page cannot
    // take it.
    w->Cambia_Pestana(0);
    w->cmbClientesB->setFocus();
    return w;
}

// Null when no window is open. The window can be closed at any moment, so callers should ask again
// instead of keeping the pointer.
frmCitas* frmCitas::Abierta()
{
    return g_frmCitas;
}

frmCitas::frmCitas(QWidget* parent)
    : QWidget(parent)
{
    using form_support::named;
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmCitas"));
    setWindowTitle(QStringLiteral("Gestión de Citas"));
    citasFondo(this, 0xFFC0C0);
    auto* principal = new QVBoxLayout(this);
    // Ties each label to its box, so that the letter after & in the text becomes a shortcut to
    // that box. With a null parent the label belongs to the window itself.
    const auto etiqueta = [this](const QString& texto, QWidget* caja, QWidget* padre) {
        auto* l = new QLabel(texto, padre ? padre : this);
        l->setBuddy(caja);
        return l;
    };

    auto* cabecera = new QHBoxLayout;
    txtFecha = named<QLineEdit>(this, QStringLiteral("txtFecha"));
    auto* Picture6 = Basico::botonImagen(this, QStringLiteral("Picture6"), QString(), int(QStyle::SP_FileDialogInfoView));
    Picture6->setToolTip(QStringLiteral("Insertar Fecha"));
    cmbHoraIni = named<QComboBox>(this, QStringLiteral("cmbHoraIni"));
    cmbDuracion = named<QComboBox>(this, QStringLiteral("cmbDuracion"));
    cmbHoraFin = named<QComboBox>(this, QStringLiteral("cmbHoraFin"));
    cabecera->addWidget(etiqueta(QStringLiteral("Fecha:"), txtFecha, nullptr));
    cabecera->addWidget(txtFecha);
    cabecera->addWidget(Picture6);
    cabecera->addWidget(etiqueta(QStringLiteral("Hora inicio:"), cmbHoraIni, nullptr));
    cabecera->addWidget(cmbHoraIni);
    cabecera->addWidget(etiqueta(QStringLiteral("Duración:"), cmbDuracion, nullptr));
    cabecera->addWidget(cmbDuracion);
    cabecera->addWidget(etiqueta(QStringLiteral("Hora fin:"), cmbHoraFin, nullptr));
    cabecera->addWidget(cmbHoraFin);
    principal->addLayout(cabecera);

    auto* segunda = new QHBoxLayout;
    Pestana[0] = named<QPushButton>(this, QStringLiteral("Pestana(0)"), QStringLiteral("Datos básicos"));
    Pestana[1] = named<QPushButton>(this, QStringLiteral("Pestana(1)"), QStringLiteral("Datos cliente"));
    cmbTecnico = named<QComboBox>(this, QStringLiteral("cmbTecnico"));
    cmbTecnico->setEditable(true);
    cmbTecnico->setInsertPolicy(QComboBox::NoInsert);
    segunda->addWidget(Pestana[0]);
    segunda->addWidget(Pestana[1]);
    segunda->addStretch();
    segunda->addWidget(etiqueta(QStringLiteral("&Responsable:"), cmbTecnico, nullptr));
    segunda->addWidget(cmbTecnico, 1);
    principal->addLayout(segunda);

    auto* Picture1 = named<QWidget>(this, QStringLiteral("Picture1"));
    // Both pages exist all the time and only one is shown, so the boxes of the hidden page keep
    // their values and can be read and written as usual.
    m_paginas = new QStackedLayout(Picture1);
    for (int i = 0; i < 2; ++i) {
        pctFrame[i] = named<QWidget>(Picture1, QStringLiteral("pctFrame(%1)").arg(i));
        citasFondo(pctFrame[i], kCitasPestanaDelante);
        m_paginas->addWidget(pctFrame[i]);
    }
    // Editable, so a client who is not in the list can be typed; NoInsert keeps such a name out of
    // the list.
    const auto nombre = [](QWidget* padre, const char* n) {
        auto* c = named<QComboBox>(padre, QString::fromLatin1(n));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    };
    auto* basicos = new QGridLayout(pctFrame[0]);
    cmbClientesB = nombre(pctFrame[0], "cmbClientesB");
    txtTelefonoB = named<QLineEdit>(pctFrame[0], QStringLiteral("txtTelefonoB"));
    txtMotivo = named<QLineEdit>(pctFrame[0], QStringLiteral("txtMotivo"));
    txtMotivo->setMaxLength(100);
    basicos->addWidget(etiqueta(QStringLiteral("&Cliente:"), cmbClientesB, pctFrame[0]), 0, 0);
    basicos->addWidget(cmbClientesB, 0, 1);
    basicos->addWidget(etiqueta(QStringLiteral("Teléfono/s:"), txtTelefonoB, pctFrame[0]), 1, 0);
    basicos->addWidget(txtTelefonoB, 1, 1);
    basicos->addWidget(etiqueta(QStringLiteral("M&otivo cita:"), txtMotivo, pctFrame[0]), 2, 0);
    basicos->addWidget(txtMotivo, 2, 1);
    auto* cliente = new QGridLayout(pctFrame[1]);
    cmbClientes = nombre(pctFrame[1], "cmbClientes");
    txtNif = named<QLineEdit>(pctFrame[1], QStringLiteral("txtNif"));
    txtCalle = named<QLineEdit>(pctFrame[1], QStringLiteral("txtCalle"));
    txtPoblacion = named<QLineEdit>(pctFrame[1], QStringLiteral("txtPoblacion"));
    txtProvincia = named<QLineEdit>(pctFrame[1], QStringLiteral("txtProvincia"));
    txtCPostal = named<QLineEdit>(pctFrame[1], QStringLiteral("txtCPostal"));
    txtTfno = named<QLineEdit>(pctFrame[1], QStringLiteral("txtTfno"));
    cliente->addWidget(etiqueta(QStringLiteral("&Nombre:"), cmbClientes, pctFrame[1]), 0, 0);
    cliente->addWidget(cmbClientes, 0, 1, 1, 3);
    cliente->addWidget(etiqueta(QStringLiteral("CIF/NIF:"), txtNif, pctFrame[1]), 0, 4);
    cliente->addWidget(txtNif, 0, 5);
    cliente->addWidget(etiqueta(QStringLiteral("&Dirección:"), txtCalle, pctFrame[1]), 1, 0);
    cliente->addWidget(txtCalle, 1, 1, 1, 5);
    cliente->addWidget(etiqueta(QStringLiteral("Poblac&ión:"), txtPoblacion, pctFrame[1]), 2, 0);
    cliente->addWidget(txtPoblacion, 2, 1);
    cliente->addWidget(etiqueta(QStringLiteral("P&rovincia:"), txtProvincia, pctFrame[1]), 2, 2);
    cliente->addWidget(txtProvincia, 2, 3);
    cliente->addWidget(etiqueta(QStringLiteral("C&. Postal:"), txtCPostal, pctFrame[1]), 2, 4);
    cliente->addWidget(txtCPostal, 2, 5);
    cliente->addWidget(etiqueta(QStringLiteral("Teléfono:"), txtTfno, pctFrame[1]), 3, 0);
    cliente->addWidget(txtTfno, 3, 1);
    principal->addWidget(Picture1, 1);

    auto* botones = new QHBoxLayout;
    Command2 = Basico::botonImagen(this, QStringLiteral("Command2"), QStringLiteral("Eliminar"), int(QStyle::SP_TrashIcon));
    cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    Command5 = form_support::exitButton(this, QStringLiteral("Command5"));
    botones->addStretch();
    botones->addWidget(Command2);
    botones->addWidget(cmdOk);
    botones->addWidget(Command5);
    principal->addLayout(botones);
    Cambia_Pestana(0);

    // The chain runs through both pages, but Tab skips hidden boxes: from txtMotivo, with the
    // first page in front, it passes over the client page and lands on cmbTecnico. The date comes
    // late because the chain starts at the start hour.
    setTabOrder(cmbHoraIni, cmbDuracion);
    setTabOrder(cmbDuracion, cmbHoraFin);
    setTabOrder(cmbHoraFin, cmbClientesB);
    setTabOrder(cmbClientesB, txtTelefonoB);
    setTabOrder(txtTelefonoB, txtMotivo);
    setTabOrder(txtMotivo, cmbClientes);
    setTabOrder(cmbClientes, txtNif);
    setTabOrder(txtNif, txtCalle);
    setTabOrder(txtCalle, txtPoblacion);
    setTabOrder(txtPoblacion, txtProvincia);
    setTabOrder(txtProvincia, txtCPostal);
    setTabOrder(txtCPostal, txtTfno);
    setTabOrder(txtTfno, cmbTecnico);
    setTabOrder(cmbTecnico, Picture6);
    setTabOrder(Picture6, txtFecha);
    setTabOrder(txtFecha, cmdOk);
    setTabOrder(cmdOk, Command5);
    setTabOrder(Command5, Command2);

    for (int i = 0; i < 2; ++i)
        connect(Pestana[i], &QPushButton::clicked, this, [this, i] { Cambia_Pestana(i); });
    // activated reports only the user's choice, so the selections that the calculations make
    // through Elige do not come back here.
    connect(cmbHoraIni, &QComboBox::activated, this, [this] { Calcula_Hora_Fin(); });
    connect(cmbDuracion, &QComboBox::activated, this, [this] { Calcula_Hora_Fin(); });
    connect(cmbHoraFin, &QComboBox::activated, this, [this] { Fin_Elegido(); });
    // These signals also fire when code changes the text, and Pon_Cajas relies on that: it writes
    // only the boxes of the first page for name and phone, and the mirror fills the second.
    connect(cmbClientes, &QComboBox::editTextChanged, this, [this] { Espejo(cmbClientes); });
    connect(cmbClientesB, &QComboBox::editTextChanged, this, [this] { Espejo(cmbClientesB); });
    connect(txtTfno, &QLineEdit::textChanged, this, [this] { Espejo(txtTfno); });
    connect(txtTelefonoB, &QLineEdit::textChanged, this, [this] { Espejo(txtTelefonoB); });
    connect(Picture6, &QPushButton::clicked, this, [this] { txtFecha->setText(frmCalendar::Devuelve_Fecha(txtFecha->text())); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { Graba_Cita(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Elimina_Cita(); });
    connect(Command5, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    // The focus events of an editable combo may reach the combo or the line edit inside it, so
    // both are watched.
    for (QObject* o : {static_cast<QObject*>(cmbClientesB), static_cast<QObject*>(cmbClientesB->lineEdit()),
                       static_cast<QObject*>(cmbClientes), static_cast<QObject*>(cmbClientes->lineEdit()),
                       static_cast<QObject*>(txtTelefonoB), static_cast<QObject*>(txtTfno)})
        o->installEventFilter(this);
    m_teclas = new form_support::FormKeys(this);
    m_teclas->onRelease(Qt::Key_Escape, [this] { form_support::closeForm(this); });
    m_teclas->onPress(Qt::Key_F6, [this] { Graba_Cita(); });
    // Qt reports the main Enter key and the keypad one as different keys; both take the same path.
    m_teclas->onPress(Qt::Key_Return, [this] { Enter(); });
    m_teclas->onPress(Qt::Key_Enter, [this] { Enter(); });
    Basico::resaltaCampos(this);
}

frmCitas::~frmCitas() = default;

// Selects the entry with exactly this text. When there is none it returns false and the current
// selection stays, so a value missing from the list never blanks the box.
bool frmCitas::Elige(QComboBox* lista, const QString& texto)
{
    const int i = lista->findText(texto, Qt::MatchExactly);
    if (i < 0)
        return false;
    lista->setCurrentIndex(i);
    return true;
}

// If the names cannot be had the list is simply empty, and a name can still be typed.
void frmCitas::Rellena_Tecnicos()
{
    cmbTecnico->clear();
    cmbTecnico->addItems(Agenda::Nombres_Tecnicos().value_or(QStringList()));
}

// Filling a combo shows its first name until the text is emptied; with the events off that name is
// not mirrored into the other box. The flag is put back to its earlier value instead of true, so a
// caller that had turned it off keeps it off.
void frmCitas::Rellena_Clientes()
{
    const bool permitir = boPermitirEventos;
    boPermitirEventos = false;
    const QStringList nombres = Agenda::Nombres_Clientes().value_or(QStringList());
    for (QComboBox* c : {cmbClientesB, cmbClientes}) {
        c->clear();
        c->addItems(nombres);
        c->setEditText(QString());
    }
    boPermitirEventos = permitir;
}

// Leaves 12:00 and 1h chosen where the lists have them. Those are the values that remain when the
// loaded appointment brings no listed hour or duration. The end is worked out last, once both are
// selected.
void frmCitas::Rellena_Horas()
{
    const QStringList horas = Citas::Horas_Lista();
    cmbHoraIni->clear();
    cmbHoraIni->addItems(horas);
    cmbHoraFin->clear();
    cmbHoraFin->addItems(horas);
    Elige(cmbHoraIni, QStringLiteral("12:00"));
    cmbDuracion->clear();
    cmbDuracion->addItems(Citas::Duraciones_Lista());
    Elige(cmbDuracion, QStringLiteral("1h"));
    Calcula_Hora_Fin();
}

// Changes the page and the two tab colours but not the focus; callers that want a box give it the
// focus afterwards. n must be 0 or 1, as it indexes the two pages.
void frmCitas::Cambia_Pestana(int n)
{
    m_paginas->setCurrentIndex(n);
    for (int i = 0; i < 2; ++i)
        citasFondo(Pestana[i], i == n ? kCitasPestanaDelante : kCitasPestanaDetras);
}

// cmbClientes and txtTfno are not set here: the mirror copies them from the first page, so this
// must run with boPermitirEventos true.
void frmCitas::Pon_Cajas(const Citas::Cita& c)
{
    cmbTecnico->setEditText(c.Tecnico);
    cmbClientesB->setEditText(c.Nombre);
    txtTelefonoB->setText(c.Telefono);
    txtMotivo->setText(c.Motivo);
    txtFecha->setText(c.Fecha);
    Elige(cmbHoraIni, c.Hora);
    Elige(cmbDuracion, c.Duracion);
    // An appointment carries start and duration but no end, so the end shown is derived from
    // whatever the two combos now hold.
    Calcula_Hora_Fin();
    txtNif->setText(c.Cif);
    txtCalle->setText(c.Direccion);
    txtPoblacion->setText(c.Poblacion);
    txtProvincia->setText(c.Provincia);
    txtCPostal->setText(c.CPostal);
}

// Takes name and phone from the first page only, which is enough because the mirror keeps the
// second equal. The end hour is left out, as start and duration determine it.
Citas::Cita frmCitas::Cajas() const
{
    Citas::Cita c;
    c.Nombre = cmbClientesB->currentText();
    c.Tecnico = cmbTecnico->currentText();
    c.Telefono = txtTelefonoB->text();
    c.Motivo = txtMotivo->text();
    c.Fecha = txtFecha->text();
    c.Hora = cmbHoraIni->currentText();
    c.Duracion = cmbDuracion->currentText();
    c.Cif = txtNif->text();
    c.Direccion = txtCalle->text();
    c.Poblacion = txtPoblacion->text();
    c.Provincia = txtProvincia->text();
    c.CPostal = txtCPostal->text();
    return c;
}

// Fills the boxes from the result whatever its state. Unless the appointment was really read, the
// number becomes -1, and that is what validation, saving and deleting receive from then on.
void frmCitas::Muestra()
{
    const Citas::Lectura l = Citas::Muestra(m_idCita, m_anoCita);
    Pon_Cajas(l.cita);
    if (l.estado != Citas::Lectura::Leida)
        m_idCita = -1;
    // A number not found still shows the delete button (it deletes nothing).
    Command2->setVisible(l.estado != Citas::Lectura::Nueva);
}

// Runs only with the events on and turns them off while it selects. If Citas gives no result, or
// one that is not in the list, the end hour stays as it was.
void frmCitas::Calcula_Hora_Fin()
{
    if (!boPermitirEventos)
        return;
    boPermitirEventos = false;
    if (const auto fin = Citas::Calcula_Hora_Fin(cmbHoraIni->currentText(), cmbDuracion->currentText()))
        Elige(cmbHoraFin, *fin);
    boPermitirEventos = true;
}

// The reverse of Calcula_Hora_Fin: keeps end and duration and moves the start, under the same
// guard.
void frmCitas::Calcula_Hora_Inicio()
{
    if (!boPermitirEventos)
        return;
    boPermitirEventos = false;
    if (const auto inicio = Citas::Calcula_Hora_Inicio(cmbHoraFin->currentText(), cmbDuracion->currentText()))
        Elige(cmbHoraIni, *inicio);
    boPermitirEventos = true;
}

// Keeps start and end and selects the duration between them. A gap with no entry in the duration
// list leaves the old duration selected.
void frmCitas::Calcula_Duracion()
{
    if (!boPermitirEventos)
        return;
    boPermitirEventos = false;
    if (const auto duracion = Citas::Calcula_Duracion(cmbHoraIni->currentText(), cmbHoraFin->currentText()))
        Elige(cmbDuracion, *duracion);
    boPermitirEventos = true;
}

// With start 12:00, picking 13:30 recalculates the duration, while picking 11:00, or 12:00 itself,
// keeps the duration and moves the start. The texts are compared as strings, which orders them as
// times only while hours have two digits: "9:00" would sort after "12:00".
void frmCitas::Fin_Elegido()
{
    if (cmbHoraFin->currentText() > cmbHoraIni->currentText())
        Calcula_Duracion();
    else
        Calcula_Hora_Inicio();
}

// Copies the changed box to its twin on the other page. The write fires the twin's own signal,
// which calls this again; with the flag off that second call returns at once instead of copying
// back.
void frmCitas::Espejo(QWidget* origen)
{
    if (!boPermitirEventos)
        return;
    boPermitirEventos = false;
    if (origen == cmbClientes)
        cmbClientesB->setEditText(cmbClientes->currentText());
    else if (origen == cmbClientesB)
        cmbClientes->setEditText(cmbClientesB->currentText());
    else if (origen == txtTfno)
        txtTelefonoB->setText(txtTfno->text());
    else if (origen == txtTelefonoB)
        txtTfno->setText(txtTelefonoB->text());
    boPermitirEventos = true;
}

// Searches only for a name that differs from the one noted when the box got the focus, so passing
// through the box leaves the address alone. The name searched is noted in turn, so leaving again
// without a change does not search twice.
void frmCitas::Busca_Cliente_Nombre(QComboBox* caja)
{
    const QString nombre = caja->currentText();
    if (nombre.isEmpty() || nombre == Nombre_Al_Entrar)
        return;
    Nombre_Al_Entrar = nombre;
    const auto d = Citas::Busca_Cliente_Nombre(nombre);
    // A name that finds no client gives empty data, which empties the address, the tax number and
    // the phone. The phone written to txtTfno reaches the first page through the mirror.
    const Citas::Datos_Cliente datos = d.value_or(Citas::Datos_Cliente());
    txtCalle->setText(datos.Calle);
    txtPoblacion->setText(datos.Poblacion);
    txtProvincia->setText(datos.Provincia);
    txtCPostal->setText(datos.CPostal);
    txtNif->setText(datos.Dni);
    txtTfno->setText(datos.Telefono);
}

// Reads txtTfno whichever phone box was left, since both hold the same text. A match replaces the
// name on both pages; no match leaves it alone. The address boxes are not touched here.
void frmCitas::Busca_Cliente_Telefono()
{
    if (const auto nombre = Citas::Busca_Cliente_Telefono(txtTfno->text()))
        cmbClientes->setEditText(*nombre);
}

bool frmCitas::eventFilter(QObject* watched, QEvent* event)
{
    const auto caja = [watched](QComboBox* c) { return watched == c || watched == c->lineEdit(); };
    // Entering a client box brings its page to the front and notes the name it holds, which
    // Busca_Cliente_Nombre later compares with the one left there.
    if (event->type() == QEvent::FocusIn) {
        if (caja(cmbClientesB)) {
            Cambia_Pestana(0);
            Nombre_Al_Entrar = cmbClientesB->currentText();
        } else if (caja(cmbClientes)) {
            Cambia_Pestana(1);
            Nombre_Al_Entrar = cmbClientes->currentText();
        }
    } else if (event->type() == QEvent::FocusOut) {
        // The widget that has the focus now tells a real exit from a move between the combo and
        // its inner line edit; only a real exit looks the client up.
        QWidget* ahora = QApplication::focusWidget();
        if (caja(cmbClientesB) && !cmbClientesB->isAncestorOf(ahora) && ahora != cmbClientesB)
            Busca_Cliente_Nombre(cmbClientesB);
        else if (caja(cmbClientes) && !cmbClientes->isAncestorOf(ahora) && ahora != cmbClientes)
            Busca_Cliente_Nombre(cmbClientes);
        else if (watched == txtTfno || watched == txtTelefonoB)
            Busca_Cliente_Telefono();
    }
    return QWidget::eventFilter(watched, event);
}

// Enter moves along the boxes in a fixed order, and the last box of each page, txtMotivo or
// txtTfno, saves. In a box not named here, such as the date or the responsible person, it does
// nothing.
void frmCitas::Enter()
{
    QWidget* f = QApplication::focusWidget();
    // The focus may be on the combo or on a widget inside it, so both count. With no focus widget
    // nothing matches.
    const auto en = [f](QWidget* w) { return f == w || (w && w->isAncestorOf(f)); };
    if (en(cmbHoraIni))
        cmbDuracion->setFocus();
    else if (en(cmbDuracion))
        cmbHoraFin->setFocus();
    else if (en(cmbHoraFin))
        cmbClientesB->setFocus();
    else if (en(cmbClientesB))
        txtTelefonoB->setFocus();
    else if (en(txtTelefonoB))
        txtMotivo->setFocus();
    else if (en(txtMotivo) || en(txtTfno))
        Graba_Cita();
    else if (en(cmbClientes))
        txtNif->setFocus();
    else if (en(txtNif))
        txtCalle->setFocus();
    else if (en(txtCalle))
        txtPoblacion->setFocus();
    else if (en(txtPoblacion))
        txtProvincia->setFocus();
    else if (en(txtProvincia))
        txtCPostal->setFocus();
    else if (en(txtCPostal))
        txtTfno->setFocus();
}

// Validates and saves the same copy of the boxes. A failed validation or save keeps the window
// open with everything typed; only a stored appointment closes it.
void frmCitas::Graba_Cita()
{
    const Citas::Cita c = Cajas();
    const Citas::Validacion v = Citas::Valida_Cita(c, m_idCita, m_anoCita);
    if (!v.ok) {
        // The client box may be on the hidden page, so its page comes forward before the focus is
        // set. The date lies outside the pages and needs no such step.
        if (v.foco == Citas::Foco::Cliente) {
            Cambia_Pestana(0);
            cmbClientesB->setFocus();
        } else if (v.foco == Citas::Foco::Fecha) {
            txtFecha->setFocus();
        }
        return;
    }
    const Citas::Resultado r = Citas::Graba_Cita(m_idCita, m_anoCita, c);
    if (!r.ok) {
        platform::aviso(r.error);
        return;
    }
    if (boRefrescaAgenda)
        frmAgenda::Refresca();
    // Comes last because closing also deletes the window, so no member should be used after it.
    form_support::closeForm(this);
}

// The name in the box only decides whether the question is asked and how it reads. What gets
// deleted is set by m_idCita and m_anoCita, so retyping the name does not change the target.
void frmCitas::Elimina_Cita()
{
    const QString nombre = cmbClientesB->currentText();
    if (nombre.isEmpty()) {
        platform::aviso(QStringLiteral("Ha de seleccionar el elemento a eliminar."));
        return;
    }
    if (platform::pregunta(QStringLiteral("¿Está seguro de eliminar la cita con ") + nombre + u'?')) {
        const Citas::Resultado r = Citas::Borra_Cita(m_idCita, m_anoCita);
        // When the deletion fails the error is shown and the window stays open with its data.
        if (!r.ok) {
            platform::aviso(r.error);
            return;
        }
    }
    frmAgenda::Refresca();
    form_support::closeForm(this);
}
