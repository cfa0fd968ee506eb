/*
 * Shows, edits, saves and deletes one customer on a card with three tabs: general data, other data
 * with photos, and custom fields. The member codigo drives it: empty means a new customer, and
 * Muestra reloads the whole card from it. Most text boxes are paired with their column in m_cajas,
 * so loading and saving go through the same list. Photos live in two parallel lists shown through
 * a window of three slots. Graba_Cliente validates first, then builds the record and passes it on
 * together with m_leido, the customer as it was read.
 */
#include "masters/windows/frmClientes.h"

#include <cmath>
#include "platform/windows/images.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "dialogs/windows/frmCalendar.h"
#include "foundation/ConfGral_ajustes.h"
#include "foundation/conversiones.h"
#include "foundation/descuento_tecleado.h"
#include "foundation/numero_tecleado.h"
#include "foundation/rutas.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/Avisos_Fichas.h"
#include "masters/Clientes_datos.h"
#include "masters/ConfClientes.h"
#include "masters/Fidelizacion.h"
#include "masters/NivelPrec.h"
#include "masters/windows/frmAsistRec.h"
#include "masters/windows/frmLocClientes.h"
#include "platform/messages.h"
#include "platform/files.h"
#include "platform/processes.h"

namespace {

// The single open card. The QPointer turns null when the card is deleted on closing, and Entrar
// then creates a new one.
QPointer<frmClientes> g_fichaClientes;
// Handler that opens the "Aparatos" window. Construye looks at it once to show or hide the button,
// so it has to be set before the card is created.
std::function<void(const QString&)> g_aparatosClientes;

// Turns a typed date into its stored form: "5/3/2024" gives "20240305". Text that is not a real
// date, such as "31/2/2024", gives an empty string, which Valida_Fechas_Personalizadas uses as its
// test.
QString clientesFechaGuardada(const QString& texto)
{
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("d/M/yyyy"));
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString();
}

// Price levels: the first line of "NPrecios.ini", at least 1.
int clientesNivelesPrecios()
{
    return NivelPrec::Devuelve_Nivel_Precios();
}

// A field of the card counts when it is laid out, whichever tab shows.
bool clientesColocado(const QWidget* w)
{
    // isHidden tells whether the widget itself was hidden, while isVisible is also false when its
    // tab is not the current one. With isVisible, the checks and the custom fields of the other
    // tabs would be skipped on saving.
    return !w->isHidden();
}

// The way back from clientesFechaGuardada; an empty stored date stays an empty box.
QString clientesFechaMostrada(const QString& guardada)
{
    return guardada.isEmpty() ? QString() : Basico::Fecha_Texto(guardada);
}

} // namespace

// Opens the card or reuses the one already open, which is then reloaded with the new customer and
// drops unsaved changes. codigo has to be set before Muestra, which reads it; an empty code gives
// a blank card.
frmClientes* frmClientes::Entrar(const QString& codigo, QMdiArea* area)
{
    const bool nueva = !g_fichaClientes;
    if (nueva)
        g_fichaClientes = new frmClientes;
    g_fichaClientes->codigo = codigo;
    g_fichaClientes->Muestra();
    if (nueva)
        form_support::showForm(g_fichaClientes, area ? area : Basico::areaPrincipal());
    form_support::bringToFront(g_fichaClientes);
    return g_fichaClientes;
}

void frmClientes::Fija_Aparatos(std::function<void(const QString& nombre)> abre)
{
    g_aparatosClientes = std::move(abre);
}

bool frmClientes::Hay_Aparatos()
{
    return bool(g_aparatosClientes);
}

// Warns when there is no customer name, and does nothing more when no handler is set.
void frmClientes::Abre_Aparatos(const QString& nombre)
{
    if (nombre.isEmpty()) {
        platform::msgBox(QStringLiteral("Ha de seleccionar un cliente."), platform::MsgButtons::Ok,
                         platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
        return;
    }
    if (g_aparatosClientes)
        g_aparatosClientes(nombre);
}

frmClientes* frmClientes::Abierta()
{
    return g_fichaClientes;
}

// The order counts: Construye creates the widgets, the next steps hide those the settings do not
// use, and Muestra comes last because it picks the first box to focus by what is visible.
frmClientes::frmClientes(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmClientes"));
    setWindowTitle(QStringLiteral("Clientes"));
    Construye();
    Coloca_Campos_Personalizados();
    // A hidden points box is still filled by Muestra and written by Graba_Cliente; only its checks
    // are skipped.
    const bool fidelizacion = Fidelizacion::Fidelizacion_Activa();
    Label5->setVisible(fidelizacion);
    txtFidelizacion->setVisible(fidelizacion);
    if (!ConfGral::Usa_Codigo_Cliente()) {
        txtCodigo->hide();
        // Found by object name, which caja builds as "lbl" plus the name of the box.
        findChild<QLabel*>(QStringLiteral("lbltxtCodigo"))->hide();
    }
    m_teclas = new form_support::FormKeys(this);
    m_teclas->onRelease(Qt::Key_F6, [this] { Graba_Cliente(); });
    m_teclas->onRelease(Qt::Key_Escape, [this] { form_support::closeForm(this); });
    // Highlight on focus: the boxes of the first tab and "Facturar a" also lose their quotes on
    // leaving; discount, dates and annotations keep their text; loyalty and custom boxes have none.
    for (auto& [caja, columna] : m_cajas)
        Basico::resaltaAlEnfocar(caja);
    Basico::resaltaAlEnfocar(txtObservaciones);
    for (QWidget* w : std::initializer_list<QWidget*>{txtDto, txtFAlta, txtFNac, txtAnotacion[0], txtAnotacion[1], txtAnotacion[2]})
        Basico::resaltaAlEnfocar(w, false);
    Muestra();
}

frmClientes::~frmClientes() = default;

// Adds a label and its box in two neighbouring cells and links them, so the label's shortcut key
// reaches the box. A maximo of 0 or less leaves Qt's default length. The panel owns both widgets.
QLineEdit* frmClientes::caja(QWidget* panel, QGridLayout* rejilla, const char* nombre, const QString& etiqueta, int maximo,
                             int fila, int col)
{
    auto* l = new QLabel(etiqueta, panel);
    l->setObjectName(QStringLiteral("lbl") + QLatin1String(nombre));
    auto* c = new QLineEdit(panel);
    c->setObjectName(QLatin1String(nombre));
    if (maximo > 0)
        c->setMaxLength(maximo);
    l->setBuddy(c);
    rejilla->addWidget(l, fila, col);
    rejilla->addWidget(c, fila, col + 1);
    return c;
}

// Builds the three tabs and the row of buttons below them. All the widgets are created whatever
// the settings say and the unused ones are hidden, so the rest of the class can use the pointers
// without null checks.
void frmClientes::Construye()
{
    auto* principal = new QVBoxLayout(this);
    auto* pestanas = new QHBoxLayout;
    const char* const titulos[] = {"Datos generales", "Otros datos y fotografías", "Datos personalizados"};
    for (int i = 0; i < 3; ++i) {
        lblPestana[i] = new QPushButton(QString::fromUtf8(titulos[i]), this);
        lblPestana[i]->setObjectName(QStringLiteral("lblPestana(%1)").arg(i));
        lblPestana[i]->setFlat(true);
        lblPestana[i]->setCheckable(true);
        lblPestana[i]->setAutoDefault(false);
        pestanas->addWidget(lblPestana[i]);
        connect(lblPestana[i], &QPushButton::clicked, this, [this, i] {
            Muestra_Pestana(i);
            if (i == 2)
                txtPersonalizable[0]->setFocus();
        });
        pctSel[i] = new QWidget(this);
        pctSel[i]->setObjectName(QStringLiteral("pctSel(%1)").arg(i));
    }
    pestanas->addStretch();
    principal->addLayout(pestanas);

    // Tab 0: the general data.
    struct Caja_Ficha {
        const char* nombre;
        const char* etiqueta;
        int maximo;
        const char* columna;
    };
    // One row per box: object name, label, maximum length and the column it is loaded from and
    // saved to. The first two rows must stay the code and the name, because txtCodigo and
    // txtNombre are taken by position below.
    static const Caja_Ficha generales[] = {
        {"txtCodigo", "&Código:", 100, "Codigo"},       {"txtNombre", "&Cliente:", 100, "Nombre"},
        {"txtNif", "&NIF / CIF:", 25, "Dni"},           {"txtCalle", "&Dirección:", 100, "Calle"},
        {"txtCPostal", "C&. Postal:", 10, "CPostal"},    {"txtPoblacion", "Poblac&ión:", 30, "Población"},
        {"txtProvincia", "P&rovincia:", 30, "Provincia"}, {"txtTfno1", "&Tfno. 1:", 15, "Tfno1"},
        {"txtTfno2", "T&fno. 2:", 15, "Tfno2"},          {"txtMovil", "Mó&vil:", 15, "Movil"},
        {"txtFax", "Fa&x:", 15, "Fax"},                  {"txtEMail", "E. &Mail:", 50, "EMail"},
        {"txtFPago", "&Forma de Pago:", 255, "Datos Bancarios"}, {"txtCta", " &Cta. bancaria:", 40, "CCC"},
    };
    auto* r0 = new QGridLayout(pctSel[0]);
    int n = 0;
    for (const Caja_Ficha& c : generales) {
        // Two boxes per grid row, each taking a label cell and a box cell: n = 5 lands in row 2,
        // column 2. The fourteen boxes fill rows 0 to 6, so what follows starts at row 7.
        QLineEdit* e = caja(pctSel[0], r0, c.nombre, QString::fromUtf8(c.etiqueta), c.maximo, n / 2, (n % 2) * 2);
        m_cajas.emplace_back(e, QString::fromUtf8(c.columna));
        ++n;
    }
    txtCodigo = m_cajas[0].first;
    txtNombre = m_cajas[1].first;
    // Removes % and _, the wildcards of SQL's LIKE, from the code. The text is set again only when
    // something was removed.
    connect(txtCodigo, &QLineEdit::editingFinished, this, [this] {
        QString t = txtCodigo->text();
        t.remove(u'%');
        t.remove(u'_');
        if (t != txtCodigo->text())
            txtCodigo->setText(t);
    });
    // Enter moves along the boxes of the first tab.
    for (size_t i = 0; i + 1 < m_cajas.size(); ++i) {
        QLineEdit* siguiente = m_cajas[i + 1].first;
        connect(m_cajas[i].first, &QLineEdit::returnPressed, this, [siguiente] { siguiente->setFocus(); });
    }
    connect(findChild<QLineEdit*>(QStringLiteral("txtCPostal")), &QLineEdit::editingFinished, this, [this] { Busca_CPostal(); });
    int fila = (n + 1) / 2;
    auto* lObs = new QLabel(QStringLiteral("Obser&vaciones:"), pctSel[0]);
    txtObservaciones = new QPlainTextEdit(pctSel[0]);
    txtObservaciones->setObjectName(QStringLiteral("txtObservaciones"));
    lObs->setBuddy(txtObservaciones);
    r0->addWidget(lObs, fila, 0);
    r0->addWidget(txtObservaciones, fila++, 1, 1, 3);
    Label1 = new QLabel(pctSel[0]);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtDto = new QLineEdit(pctSel[0]);
    txtDto->setObjectName(QStringLiteral("txtDto"));
    txtDto->setMaxLength(15);
    cmbNivelP = new QComboBox(pctSel[0]);
    cmbNivelP->setObjectName(QStringLiteral("cmbNivelP"));
    // Both the discount box and the level list are created, and the number of levels decides which
    // one shows. The hidden one keeps its value, and Graba_Cliente still reads it.
    const int niveles = clientesNivelesPrecios();
    for (int i = 1; i <= niveles; ++i)
        cmbNivelP->addItem(QString::number(i));
    // One level: a discount; several: the customer's price level.
    Label1->setText(niveles <= 1 ? QStringLiteral("&Descuento (%):") : QStringLiteral("Nivel de precios:"));
    Label1->setBuddy(niveles <= 1 ? static_cast<QWidget*>(txtDto) : cmbNivelP);
    txtDto->setVisible(niveles <= 1);
    cmbNivelP->setVisible(niveles > 1);
    lblNivelP = new QLabel(pctSel[0]);
    lblNivelP->setObjectName(QStringLiteral("lblNivelP"));
    lblNivelP->hide();
    // Choosing a level in the list replaces a stored one it cannot show.
    connect(cmbNivelP, &QComboBox::activated, this, [this] {
        m_nivelGuardado = 0;
        lblNivelP->hide();
    });
    auto* celda = new QHBoxLayout;
    celda->addWidget(txtDto);
    celda->addWidget(cmbNivelP);
    celda->addWidget(lblNivelP);
    r0->addWidget(Label1, fila, 0);
    r0->addLayout(celda, fila, 1);
    // Must stay ahead of the line that adds "Facturar a" to m_cajas, since back() is still the
    // bank account box here.
    connect(m_cajas.back().first, &QLineEdit::returnPressed, this, [this] { txtObservaciones->setFocus(); });
    connect(txtDto, &QLineEdit::returnPressed, this, [this] { txtObservaciones->setFocus(); });
    chRecargo = new QCheckBox(QStringLiteral("Rec.equivalencia"), pctSel[0]);
    chRecargo->setObjectName(QStringLiteral("chRecargo"));
    chIva = new QCheckBox(QStringLiteral("Facturar con Iva incluido"), pctSel[0]);
    chIva->setObjectName(QStringLiteral("chIva"));
    r0->addWidget(chRecargo, fila, 2);
    r0->addWidget(chIva, fila, 3);
    // Ticked, also by showing a customer: the surcharge print assistant for sales.
    connect(chRecargo, &QCheckBox::toggled, this, [this](bool marcado) {
        if (marcado)
            frmAsistRec::Entrar(true, this);
    });

    // Tab 1: other data and the photos.
    auto* r1 = new QGridLayout(pctSel[1]);
    Label5 = new QLabel(QStringLiteral("Puntos Fidelización:"), pctSel[1]);
    Label5->setObjectName(QStringLiteral("Label5"));
    txtFidelizacion = new QLineEdit(pctSel[1]);
    txtFidelizacion->setObjectName(QStringLiteral("txtFidelizacion"));
    // A typed comma becomes a point. setText does not send textEdited, so the handler does not
    // call itself; it does move the cursor, which is why the position is put back.
    connect(txtFidelizacion, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t.contains(u',')) {
            const int pos = txtFidelizacion->cursorPosition();
            txtFidelizacion->setText(QString(t).replace(u',', u'.'));
            txtFidelizacion->setCursorPosition(pos);
        }
    });
    r1->addWidget(Label5, 0, 0);
    r1->addWidget(txtFidelizacion, 0, 1);
    txtFAlta = caja(pctSel[1], r1, "txtFAlta(0)", QStringLiteral("Fecha alta:"), 30, 1, 0);
    txtFNac = caja(pctSel[1], r1, "txtFNac(0)", QStringLiteral("F. nacimiento:"), 30, 2, 0);
    txtFacturarA = caja(pctSel[1], r1, "txtFacturarA(0)", QStringLiteral("Facturar a:"), 255, 3, 0);
    // Joining m_cajas here is enough for Muestra to load it and Graba_Cliente to save it with the
    // rest.
    m_cajas.emplace_back(txtFacturarA, QStringLiteral("FacturarA"));
    auto fechaBoton = [this](const char* nombre, QLineEdit* destino) {
        auto* b = Basico::botonImagen(this, QLatin1String(nombre), QString(), int(QStyle::SP_FileDialogInfoView));
        b->setToolTip(QStringLiteral("Insertar Fecha"));
        connect(b, &QPushButton::clicked, this, [destino] { frmCalendar::Fija_Fecha(destino); });
        return b;
    };
    r1->addWidget(fechaBoton("Picture6", txtFAlta), 1, 2);
    r1->addWidget(fechaBoton("Picture1", txtFNac), 2, 2);
    auto* command4 = Basico::botonImagen(pctSel[1], QStringLiteral("Command4"), QString(),
                                         int(QStyle::SP_FileDialogContentsView));
    command4->setToolTip(QStringLiteral("Localizar Clientes"));
    r1->addWidget(command4, 3, 2);
    connect(command4, &QPushButton::clicked, this, [this] {
        // The search may outlive the card, so the callback holds a guarded pointer and does
        // nothing once the card is gone. Setting the name from code does not send textEdited, so
        // the handler below does not wipe the chosen code.
        QPointer<frmClientes> ficha(this);
        frmLocClientes::Abre(7, QStringLiteral("Nombre"), [ficha](const QString& codigo, const QString& nombre) {
            if (!ficha)
                return;
            ficha->txtFacturarA->setText(nombre);
            ficha->m_codFacturarA = codigo;
            ficha->txtFacturarA->setFocus();
        });
    });
    // A name typed is no longer the customer chosen.
    connect(txtFacturarA, &QLineEdit::textEdited, this, [this] { m_codFacturarA.clear(); });
    auto* fotos = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        pctFoto[i] = new QWidget(pctSel[1]);
        pctFoto[i]->setObjectName(QStringLiteral("pctFoto(%1)").arg(i));
        auto* v = new QVBoxLayout(pctFoto[i]);
        Image1[i] = new QLabel(pctFoto[i]);
        Image1[i]->setObjectName(QStringLiteral("Image1(%1)").arg(i));
        Image1[i]->setToolTip(QStringLiteral("Doble click sobre la imagen para agrandarla"));
        Image1[i]->setFixedSize(120, 120);
        Image1[i]->setScaledContents(true);
        txtAnotacion[i] = new QLineEdit(pctFoto[i]);
        txtAnotacion[i]->setObjectName(QStringLiteral("txtAnotacion(%1)").arg(i));
        txtAnotacion[i]->setMaxLength(255);
        connect(txtAnotacion[i], &QLineEdit::editingFinished, this, [this] { Guarda_Anotaciones(); });
        v->addWidget(Image1[i]);
        v->addWidget(txtAnotacion[i]);
        fotos->addWidget(pctFoto[i]);
        Image1[i]->installEventFilter(this);
    }
    r1->addLayout(fotos, 4, 0, 1, 3);
    auto* botonesFotos = new QHBoxLayout;
    cmdFlecha[0] = Basico::botonImagen(pctSel[1], QStringLiteral("cmdFlecha(0)"), QStringLiteral("<"), -1);
    cmdFlecha[0]->setToolTip(QStringLiteral("Retroceder ticket"));
    cmdFlecha[1] = Basico::botonImagen(pctSel[1], QStringLiteral("cmdFlecha(1)"), QStringLiteral(">"), -1);
    cmdFlecha[1]->setToolTip(QStringLiteral("Avanzar ticket"));
    connect(cmdFlecha[0], &QPushButton::clicked, this, [this] { Pasa_Fotos(false); });
    connect(cmdFlecha[1], &QPushButton::clicked, this, [this] { Pasa_Fotos(true); });
    Label2 = new QLabel(pctSel[1]);
    Label2->setObjectName(QStringLiteral("Label2(0)"));
    auto* command9 = new QPushButton(QStringLiteral("Añadir fotografía"), pctSel[1]);
    command9->setObjectName(QStringLiteral("Command9(0)"));
    Command5 = new QPushButton(QStringLiteral("Modificar fotografía"), pctSel[1]);
    Command5->setObjectName(QStringLiteral("Command5(0)"));
    Command1 = new QPushButton(QStringLiteral("Eliminar fotografía"), pctSel[1]);
    Command1->setObjectName(QStringLiteral("Command1(0)"));
    for (QWidget* w : std::initializer_list<QWidget*>{cmdFlecha[0], Label2, cmdFlecha[1], command9, Command5, Command1})
        botonesFotos->addWidget(w);
    r1->addLayout(botonesFotos, 5, 0, 1, 3);
    auto* label3 = new QLabel(QStringLiteral("(Seleccione la imagen para modificarla o eliminarla. Haga doble click para "
                                             "agrandarla o editarla)"),
                              pctSel[1]);
    label3->setObjectName(QStringLiteral("Label3"));
    label3->setWordWrap(true);
    r1->addWidget(label3, 6, 0, 1, 3);
    // m_seleccionada counts from 1, hence the -1. With no photo selected the current path is
    // empty.
    const auto eligeFoto = [this] {
        const QString actual = m_seleccionada > 0 ? m_rutas[m_seleccionada - 1] : QString();
        frmFoto::Elige(this, actual, QStringLiteral("*.bmp;*.jpg;*.jpeg"));
    };
    // Clears the selection first: Gestiona_Foto replaces the selected photo and appends when there
    // is none.
    connect(command9, &QPushButton::clicked, this, [this, eligeFoto] {
        Deselecciona_Foto();
        eligeFoto();
    });
    connect(Command5, &QPushButton::clicked, this, eligeFoto);
    connect(Command1, &QPushButton::clicked, this, [this] { Quita_Foto(); });

    // Tab 2: the custom fields.
    auto* r2 = new QGridLayout(pctSel[2]);
    // The index i is the custom field's position and ties together its label, box, date button,
    // settings entry and stored value.
    for (int i = 0; i < 10; ++i) {
        Label4[i] = new QLabel(pctSel[2]);
        Label4[i]->setObjectName(QStringLiteral("Label4(%1)").arg(i));
        txtPersonalizable[i] = new QLineEdit(pctSel[2]);
        txtPersonalizable[i]->setObjectName(QStringLiteral("txtPersonalizable(%1)").arg(i));
        Picture5[i] = Basico::botonImagen(pctSel[2], QStringLiteral("Picture5(%1)").arg(i), QString(),
                                          int(QStyle::SP_FileDialogInfoView));
        Picture5[i]->setToolTip(QStringLiteral("Insertar Fecha"));
        QLineEdit* destino = txtPersonalizable[i];
        connect(Picture5[i], &QPushButton::clicked, this, [destino] { frmCalendar::Fija_Fecha(destino); });
        r2->addWidget(Label4[i], i, 0);
        r2->addWidget(txtPersonalizable[i], i, 1);
        r2->addWidget(Picture5[i], i, 2);
    }
    for (QWidget* p : pctSel)
        principal->addWidget(p);

    // Outside the tabs.
    auto* pie = new QHBoxLayout;
    lblSaldo = new QLabel(this);
    lblSaldo->setObjectName(QStringLiteral("lblSaldo"));
    cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    Command6 = Basico::botonImagen(this, QStringLiteral("Command6"), QStringLiteral("Nuevo"), int(QStyle::SP_FileIcon));
    Command3 = Basico::botonImagen(this, QStringLiteral("Command3"), QStringLiteral("Eliminar"), int(QStyle::SP_TrashIcon));
    auto* command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    auto* command2 = Basico::botonImagen(this, QStringLiteral("Command2"), QStringLiteral("Aparatos"),
                                         int(QStyle::SP_ComputerIcon));
    // Decided once, when the card is built.
    command2->setVisible(bool(g_aparatosClientes));
    connect(command2, &QPushButton::clicked, this, [this] { Abre_Aparatos(txtNombre->text()); });
    pie->addWidget(lblSaldo);
    pie->addStretch();
    for (QPushButton* b : {cmdOk, Command6, Command3, command2, command7})
        pie->addWidget(b);
    principal->addLayout(pie);
    connect(cmdOk, &QPushButton::clicked, this, [this] { Graba_Cliente(); });
    // Emptying codigo is what makes Muestra show a blank card for a new customer.
    connect(Command6, &QPushButton::clicked, this, [this] {
        codigo.clear();
        Muestra();
    });
    connect(Command3, &QPushButton::clicked, this, [this] { Elimina_Cliente(); });
    connect(command7, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
}

// A custom field exists when its name is set in the settings; otherwise its label, box and button
// are hidden. The date button shows only for date fields, and the checks and the saving later take
// its presence as the sign that the box holds a date. With no field named, the whole tab
// disappears.
void frmClientes::Coloca_Campos_Personalizados()
{
    const auto campos = ConfClientes::Lee_Campos();
    bool alguno = false;
    for (int i = 0; i < 10; ++i) {
        const bool hay = !campos[i].nombre.isEmpty();
        alguno = alguno || hay;
        Label4[i]->setText(hay ? campos[i].nombre + u':' : QString());
        Label4[i]->setVisible(hay);
        txtPersonalizable[i]->setVisible(hay);
        Picture5[i]->setVisible(hay && campos[i].fecha);
    }
    lblPestana[2]->setVisible(alguno);
}

// Empties everything and then loads the customer in codigo, so nothing from the previous one
// remains. A code that is not found is treated like an empty one: the card becomes a new customer
// with the next code proposed.
void frmClientes::Muestra()
{
    for (auto& [c, columna] : m_cajas)
        c->clear();
    txtObservaciones->clear();
    txtDto->clear();
    txtFidelizacion->clear();
    txtFAlta->clear();
    txtFNac->clear();
    chRecargo->setChecked(false);
    chIva->setChecked(false);
    cmbNivelP->setCurrentIndex(0);
    m_nivelGuardado = 0;
    lblNivelP->hide();
    lblSaldo->clear();
    for (QLineEdit* p : txtPersonalizable)
        p->clear();
    m_rutas.clear();
    m_anotaciones.clear();
    const auto cliente = codigo.isEmpty() ? std::nullopt : Clientes::Lee_Ficha(codigo);
    // Kept as it was read: Graba_Cliente passes it on and takes from it the custom values that
    // have no box.
    m_leido = cliente;
    m_codFacturarA = cliente ? cliente->texto(QStringLiteral("CodFacturarA")) : QString();
    if (!cliente) {
        codigo.clear();
        txtCodigo->setText(Clientes::Siguiente_Codigo());
        // A new customer shows the "Nuevo" button and hides "Eliminar"; an existing one does the
        // opposite.
        Command6->show();
        Command3->hide();
    } else {
        for (auto& [c, columna] : m_cajas)
            c->setText(cliente->texto(columna));
        txtObservaciones->setPlainText(cliente->texto(QStringLiteral("Observaciones")));
        txtDto->setText(QString::number(cliente->numero(QStringLiteral("Descuento"))));
        txtFidelizacion->setText(QString::number(cliente->numero(QStringLiteral("Fidelizacion"))));
        txtFAlta->setText(clientesFechaMostrada(cliente->texto(QStringLiteral("FAlta"))));
        txtFNac->setText(clientesFechaMostrada(cliente->texto(QStringLiteral("FNac"))));
        chRecargo->setChecked(cliente->numero(QStringLiteral("REq")) != 0);
        chIva->setChecked(cliente->numero(QStringLiteral("Iva_Incluido")) != 0);
        const QVariant guardado = cliente->valores.value(QStringLiteral("NivelPrec"));
        const double nivel = guardado.toDouble();
        // The level must be a whole number within the list. With three levels configured, a stored
        // 2 selects index 1, while 5 or 2.5 selects index 0.
        const bool enLista = nivel >= 1 && nivel <= cmbNivelP->count() && nivel == std::trunc(nivel);
        cmbNivelP->setCurrentIndex(enLista ? int(nivel) - 1 : 0);
        // A level the list cannot show (fewer levels configured now) is kept and said.
        if (!enLista && !guardado.isNull() && guardado.isValid() && nivel >= 1 && nivel <= 1000 && nivel == std::trunc(nivel)) {
            // With three levels and a stored 5, the 5 is kept here and Graba_Cliente writes it
            // back instead of the list's 1, until the user picks a level.
            m_nivelGuardado = int(nivel);
            lblNivelP->setText(QStringLiteral("Nivel de precios guardado: %1 (hay %2 configurados); se conserva.")
                                   .arg(m_nivelGuardado)
                                   .arg(cmbNivelP->count()));
            lblNivelP->show();
        }
        lblSaldo->setText(QStringLiteral("Saldo: ") + QString::number(cliente->numero(QStringLiteral("Saldo"))));
        for (const auto& [ruta, anotacion] : *cliente->fotos) {
            m_rutas.push_back(ruta);
            m_anotaciones.push_back(anotacion);
        }
        // Positions outside the ten boxes are ignored. Dates are turned from their stored form
        // into readable text.
        for (const auto& [indice, valor] : *cliente->personalizados)
            if (indice >= 0 && indice < 10)
                txtPersonalizable[indice]->setText(ConfClientes::EsCampoFecha(indice) ? Basico::Fecha_Texto(valor) : valor);
        Command6->hide();
        Command3->show();
    }
    (txtCodigo->isVisibleTo(this) ? txtCodigo : txtNombre)->setFocus();
    // The first slot and the selection are reset before the photos are drawn, because
    // Muestra_Fotos works from m_primera and a selection left over would refer to another
    // customer's list.
    m_primera = 1;
    Deselecciona_Foto();
    Muestra_Fotos();
    Muestra_Pestana(0);
}

// Checks the custom boxes that are laid out, filled in and of date type. It goes through all ten
// and gives one message for each wrong date rather than stopping at the first.
bool frmClientes::Valida_Fechas_Personalizadas()
{
    bool bien = true;
    for (int i = 0; i < 10; ++i) {
        if (!clientesColocado(txtPersonalizable[i]) || txtPersonalizable[i]->text().isEmpty()
            || !clientesColocado(Picture5[i]))
            continue;
        if (clientesFechaGuardada(txtPersonalizable[i]->text()).isEmpty()) {
            // The label ends in the colon added by Coloca_Campos_Personalizados; chopped(1) takes
            // it off for the message.
            platform::msgBox(QStringLiteral("El campo ") + Label4[i]->text().chopped(1) + QStringLiteral(" no es una fecha válida."),
                             platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
            bien = false;
        }
    }
    return bien;
}

// Checks, builds the record, saves it, and then closes the card of an existing customer or empties
// it for the next new one. The accept button is disabled throughout, so each early return has to
// enable it again.
void frmClientes::Graba_Cliente()
{
    cmdOk->setEnabled(false);
    // The key F6 can save while an annotation box still has the focus, before its editingFinished
    // has stored the text.
    Guarda_Anotaciones();
    // The custom dates are checked first: nothing is written while one is wrong.
    if (!Valida_Fechas_Personalizadas()) {
        cmdOk->setEnabled(true);
        return;
    }
    const std::pair<QLineEdit*, const char*> numeros[] = {{txtDto, "Descuento"}, {txtFidelizacion, "Puntos Fidelización"}};
    // An empty box is accepted and counts as no number typed; only text that cannot be read as a
    // number stops the save. Hidden boxes are not checked.
    for (const auto& [caja, rotulo] : numeros)
        if (clientesColocado(caja) && !caja->text().trimmed().isEmpty() && !Basico::Lee_Numero_Tecleado(caja->text())) {
            Basico::Avisa_No_Numero(QString::fromUtf8(rotulo));
            cmdOk->setEnabled(true);
            return;
        }
    if (clientesColocado(txtDto) && !Basico::Descuento_Valido(Basico::Numero_Tecleado(txtDto->text()))) {
        platform::aviso(Basico::Texto_Descuento_No_Valido(QStringLiteral("Descuento")));
        cmdOk->setEnabled(true);
        return;
    }
    // A balance of points is never below zero.
    if (clientesColocado(txtFidelizacion) && !Basico::Importe_Valido(Basico::Numero_Tecleado(txtFidelizacion->text()), true)) {
        platform::aviso(Basico::Texto_Fuera_De_Rango(QStringLiteral("Puntos Fidelización"), true));
        cmdOk->setEnabled(true);
        return;
    }
    // Remembered now, because codigo is cleared after saving and the ending depends on it.
    const bool nuevo = codigo.isEmpty();
    // When the code box is hidden the user cannot correct the code, so the next one is asked for
    // again at the moment of saving instead of using the one proposed when the card opened.
    if (!clientesColocado(txtCodigo) && nuevo)
        txtCodigo->setText(Clientes::Siguiente_Codigo());
    Clientes::Cliente c;
    for (auto& [caja, columna] : m_cajas)
        c.pon(columna, caja->text().trimmed());
    c.pon(QStringLiteral("Observaciones"), txtObservaciones->toPlainText());
    c.pon(QStringLiteral("Descuento"), Basico::Numero_Tecleado(txtDto->text()));
    c.pon(QStringLiteral("Fidelizacion"), Basico::Numero_Tecleado(txtFidelizacion->text()));
    c.pon(QStringLiteral("FAlta"), clientesFechaGuardada(txtFAlta->text()));
    c.pon(QStringLiteral("FNac"), clientesFechaGuardada(txtFNac->text()));
    c.pon(QStringLiteral("REq"), chRecargo->isChecked() ? 1 : 0);
    c.pon(QStringLiteral("Iva_Incluido"), chIva->isChecked() ? 1 : 0);
    // A stored level that the list cannot show takes precedence; otherwise index 0 is level 1.
    c.pon(QStringLiteral("NivelPrec"), m_nivelGuardado > 0 ? m_nivelGuardado : cmbNivelP->currentIndex() + 1);
    c.pon(QStringLiteral("CodFacturarA"), m_codFacturarA);
    std::vector<std::pair<QString, QString>> fotos;
    // Both lists are read with the same index, so they must have the same length; Gestiona_Foto
    // and Quita_Foto change them together.
    for (size_t i = 0; i < m_rutas.size(); ++i)
        fotos.emplace_back(m_rutas[i], m_anotaciones[i]);
    std::vector<std::pair<int, QString>> personalizados;
    for (int i = 0; i < 10; ++i) {
        // A position without a box (its field's name emptied) keeps the value stored there.
        if (!clientesColocado(txtPersonalizable[i])) {
            if (m_leido && m_leido->personalizados)
                for (const auto& [indice, valor] : *m_leido->personalizados)
                    if (indice == i)
                        personalizados.emplace_back(i, valor);
            continue;
        }
        // An empty box adds no entry for its position.
        if (txtPersonalizable[i]->text().isEmpty())
            continue;
        const QString t = txtPersonalizable[i]->text();
        // Dates have already passed Valida_Fechas_Personalizadas, so they convert to the stored
        // form. In other fields an apostrophe becomes a backtick.
        personalizados.emplace_back(i, clientesColocado(Picture5[i]) ? clientesFechaGuardada(t) : QString(t).replace(u'\'', u'`'));
    }
    const auto fallo = Clientes::Graba_Cliente(c, codigo, ConfGral::boRepite_Clientes(), fotos, personalizados, m_leido);
    // On failure the card stays open with everything typed. The focus goes to the code if that is
    // the column at fault and its box is shown, or to the name for another named column.
    if (fallo) {
        platform::msgBox(fallo->mensaje, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
        if (fallo->columna == QStringLiteral("Codigo") && clientesColocado(txtCodigo))
            txtCodigo->setFocus();
        else if (!fallo->columna.isEmpty())
            txtNombre->setFocus();
        cmdOk->setEnabled(true);
        return;
    }
    // Done only once the customer has been saved, and only when a postal code was typed, with the
    // town and province from the record.
    const QString cpostal = findChild<QLineEdit*>(QStringLiteral("txtCPostal"))->text().trimmed();
    if (!cpostal.isEmpty())
        Clientes::Graba_CPostal(cpostal, c.texto(QStringLiteral("Población")), c.texto(QStringLiteral("Provincia")));
    Clientes::Avisa_Grabacion();
    codigo.clear();
    // An existing customer's card closes, so the accept button is not enabled again on this path.
    // The list of customers is refreshed in both cases.
    if (!nuevo) {
        form_support::closeForm(this);
        frmLocClientes::Refresca();
        return;
    }
    Muestra();
    frmLocClientes::Refresca();
    cmdOk->setEnabled(true);
}

// Does nothing on a new customer. If the user declines or the deletion fails, the card stays open
// with its code, so the action can be tried again.
void frmClientes::Elimina_Cliente()
{
    if (codigo.isEmpty())
        return;
    if (!platform::pregunta(QStringLiteral("¿ Está seguro de eliminar el presente cliente ?"), QStringLiteral("Atención"),
                            platform::MsgIcon::Exclamation)) {
        (txtCodigo->isVisibleTo(this) ? txtCodigo : txtNombre)->setFocus();
        return;
    }
    QString error;
    if (!Clientes::Borra_Cliente(codigo, &error)) {
        platform::aviso(error);
        return;
    }
    codigo.clear();
    form_support::closeForm(this);
    frmLocClientes::Refresca();
}

// Fills in the town and province known for the typed postal code. An empty half of the result does
// not overwrite what is in its box, and an unknown code changes nothing.
void frmClientes::Busca_CPostal()
{
    const auto hallado = Clientes::Busca_CPostal(findChild<QLineEdit*>(QStringLiteral("txtCPostal"))->text());
    if (!hallado)
        return;
    if (!hallado->first.isEmpty())
        findChild<QLineEdit*>(QStringLiteral("txtPoblacion"))->setText(hallado->first);
    if (!hallado->second.isEmpty())
        findChild<QLineEdit*>(QStringLiteral("txtProvincia"))->setText(hallado->second);
}

// Each button's checked state is set explicitly because a checkable button flips on every click:
// clicking the current tab would otherwise leave it unmarked while its panel shows.
void frmClientes::Muestra_Pestana(int indice)
{
    for (int i = 0; i < 3; ++i) {
        pctSel[i]->setVisible(i == indice);
        lblPestana[i]->setChecked(i == indice);
    }
}

// Puts a picture into the selected photo, or into a new one at the end when none is selected. The
// annotation is reset to the default text in both cases.
void frmClientes::Gestiona_Foto(const QString& ruta)
{
    // The texts on screen are stored first, because Muestra_Fotos rewrites the boxes from the
    // list.
    Guarda_Anotaciones();
    int foto = m_seleccionada;
    if (foto < 1 || foto > int(m_rutas.size())) {
        m_rutas.push_back(QString());
        m_anotaciones.push_back(QString());
        foto = int(m_rutas.size());
    }
    m_rutas[foto - 1] = ruta;
    m_anotaciones[foto - 1] = QStringLiteral("Anotación de imagen %1").arg(foto);
    const int n = int(m_rutas.size());
    // Scrolls so that a photo at the end is in view: with 5 photos the first slot becomes 3 and
    // the slots show 3, 4 and 5.
    if (foto == n && n > 3)
        m_primera = n - 2;
    Muestra_Fotos();
}

// Removes the selected photo from both lists; the stored customer changes only when the card is
// saved.
void frmClientes::Quita_Foto()
{
    if (m_seleccionada < 1 || m_seleccionada > int(m_rutas.size()))
        return;
    m_rutas.erase(m_rutas.begin() + (m_seleccionada - 1));
    m_anotaciones.erase(m_anotaciones.begin() + (m_seleccionada - 1));
    // Keeps the slots filled where possible. With 5 photos and the first slot at 3, removing one
    // leaves 4, and min(3, 2) moves the first slot to 2. With three or fewer left it becomes 1.
    m_primera = std::max(1, std::min(m_primera, int(m_rutas.size()) - 2));
    Deselecciona_Foto();
    Muestra_Fotos();
}

void frmClientes::Deselecciona_Foto()
{
    // -1 means no photo is selected, and the buttons that need one are hidden with it.
    m_seleccionada = -1;
    Command5->hide();
    Command1->hide();
}

// Turns a slot, 0 to 2, into a photo number counted from 1: with the first slot at 3, slot 1 is
// photo 4, found at index 3 of the lists. A slot past the last photo is ignored.
void frmClientes::Selecciona_Foto(int slot)
{
    const int foto = m_primera + slot;
    if (foto > int(m_rutas.size()))
        return;
    m_seleccionada = foto;
    Command5->show();
    Command1->show();
}

void frmClientes::Abre_Foto(int slot)
{
    const int foto = m_primera + slot;
    if (foto > int(m_rutas.size()))
        return;
    // Only a picture file is handed to the desktop.
    const QString ruta = Basico::Ruta_Fichero(m_rutas[foto - 1]);
    if (QFileInfo::exists(ruta) && Clientes::Es_Imagen(ruta))
        platform::openDocument(ruta);
}

// The images are plain labels without a click signal, so their mouse events are caught here. A
// double click begins with a press, so the photo is selected before it is opened. The events are
// passed on afterwards.
bool frmClientes::eventFilter(QObject* objeto, QEvent* evento)
{
    for (int slot = 0; slot < 3; ++slot) {
        if (objeto != Image1[slot])
            continue;
        if (evento->type() == QEvent::MouseButtonPress)
            Selecciona_Foto(slot);
        else if (evento->type() == QEvent::MouseButtonDblClick)
            Abre_Foto(slot);
    }
    return QWidget::eventFilter(objeto, evento);
}

// Moves the three slots by one photo. The annotations are stored first, while the boxes still
// match m_primera. Only the lower end is limited here; at the upper end Muestra_Fotos hides the
// forward arrow. The selection is a photo number, so it stays on the same photo.
void frmClientes::Pasa_Fotos(bool adelante)
{
    Guarda_Anotaciones();
    m_primera = std::max(1, m_primera + (adelante ? 1 : -1));
    Muestra_Fotos();
}

// Copies the three boxes into the list at the positions they show. It is correct only while the
// boxes match m_primera and the list, so it has to run before either changes, as Pasa_Fotos and
// Gestiona_Foto do.
void frmClientes::Guarda_Anotaciones()
{
    for (int slot = 0; slot < 3; ++slot) {
        const int foto = m_primera + slot;
        if (foto <= int(m_anotaciones.size()))
            m_anotaciones[foto - 1] = txtAnotacion[slot]->text();
    }
}

// Redraws the slots, the arrows and the counter from the lists and m_primera, overwriting the
// annotation boxes.
void frmClientes::Muestra_Fotos()
{
    const int n = int(m_rutas.size());
    for (int slot = 0; slot < 3; ++slot) {
        const int foto = m_primera + slot;
        const bool hay = foto <= n;
        Image1[slot]->setVisible(hay);
        txtAnotacion[slot]->setVisible(hay);
        if (hay) {
            Image1[slot]->setPixmap(platform::pixmapFromFile(Basico::Ruta_Fichero(m_rutas[foto - 1])));
            txtAnotacion[slot]->setText(m_anotaciones[foto - 1]);
        }
    }
    cmdFlecha[0]->setVisible(m_primera >= 2);
    // With fewer than four photos everything fits and there is no forward arrow. With 5 photos and
    // the first slot at 2, the text is "2 a 4 de 5" and the arrow shows; at 3 it is "3 a 5 de 5"
    // and the arrow goes.
    if (n < 4) {
        cmdFlecha[1]->hide();
        Label2->setText(QStringLiteral("1 a %1 de %1 imágenes.").arg(n));
    } else if (m_primera + 2 < n) {
        cmdFlecha[1]->show();
        Label2->setText(QStringLiteral("%1 a %2 de %3 imágenes.").arg(m_primera).arg(m_primera + 2).arg(n));
    } else {
        cmdFlecha[1]->hide();
        Label2->setText(QStringLiteral("%1 a %2 de %2 imágenes.").arg(m_primera).arg(n));
    }
    Label2->setVisible(n > 0);
}
