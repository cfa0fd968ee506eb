/*
 * Builds and runs a fixed-size tabbed settings window. The constructor creates the controls, reads
 * the settings list and the closing flags through ConfGral and copies them into the controls,
 * where edits stay until the window is accepted. A setting is tied to its control by a tab number
 * and an element number, which Muestra_Conf_Gral uses for loading and Recoge_Conf_Gral for saving,
 * so the two must agree. The tab panels exist together and are switched by moving them. Accepting
 * writes the files one after another and closes the window only when no write failed.
 */
#include "foundation/windows/frmConfGral.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <cmath>

#include "foundation/ConfGral.h"
#include "foundation/ConfGral_ajustes.h"
#include "foundation/base_ventas.h"
#include "foundation/numero_tecleado.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/frmDir.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace {

// A QPointer turns null when the window is destroyed, so Instancia gives nullptr after a close and
// not a dangling pointer.
QPointer<frmConfGral> g_frmConfGral;

constexpr int Ancho = 540;
constexpr int Alto_Pestana = 22;          // 330 twips
constexpr int Alto_Contenedor = 250;
// This is 666 pixels, more than the 250 of the container, so a panel moved down this far is
// clipped away entirely.
constexpr int Fuera_De_Vista = 10000 / 15;   // 10000 twips down

// These texts are also the stored values: Recoge_Conf_Gral saves the combo text and
// Muestra_Conf_Gral compares it with Autonumerico. If one is reworded or translated, values stored
// earlier no longer match and show up as an extra entry.
const QString Autonumerico = QStringLiteral("Autonumérico");
const QString Libre = QStringLiteral("Libre");

QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto, int x, int y)
{
    auto* etiqueta = new QLabel(texto, padre);
    etiqueta->setObjectName(QLatin1String(nombre));
    // The label goes 3 pixels below the y it is given, so that its text lines up with a
    // 22-pixel-high box placed at the same y.
    etiqueta->move(x, y + 3);
    etiqueta->adjustSize();
    return etiqueta;
}

QCheckBox* Casilla(QWidget* padre, const QString& nombre, const QString& texto, int x, int y)
{
    auto* casilla = new QCheckBox(texto, padre);
    casilla->setObjectName(nombre);
    casilla->move(x, y);
    casilla->adjustSize();
    return casilla;
}

QLineEdit* Caja(QWidget* padre, const char* nombre, int x, int y, int ancho)
{
    auto* caja = new QLineEdit(padre);
    caja->setObjectName(QLatin1String(nombre));
    caja->setGeometry(x, y, ancho, 22);
    return caja;
}

QComboBox* Formato(QWidget* padre, const char* nombre, int x, int y)
{
    auto* combo = new QComboBox(padre);
    combo->setObjectName(QLatin1String(nombre));
    combo->addItems({Autonumerico, Libre});
    combo->setGeometry(x, y, 130, 22);
    return combo;
}

// Shows a stored value; a value that is not one of the entries is added, so that it is kept.
void Muestra_En_Combo(QComboBox* combo, const QString& valor)
{
    // The match is exact, case included: a stored "libre" does not select "Libre" but becomes a
    // third entry, and an empty value becomes an empty entry.
    int indice = combo->findText(valor, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (indice < 0) {
        combo->addItem(valor);
        indice = combo->count() - 1;
    }
    combo->setCurrentIndex(indice);
}

int Valor_Casilla(const QString& valor)
{
    // Rounds to the nearest whole number, halves going to the even one: 1.4 gives 1, 0.6 gives 1,
    // 0.5 gives 0 and 1.5 gives 2. The callers tick a box only when the result is 1.
    return int(std::rint(Basico::Numero_Tecleado(valor)));
}

QString Texto_Casilla(const QCheckBox* casilla)
{
    return casilla->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

// Bank names as captions: a '&' is shown, not taken as a shortcut.
QString Titulo(const QString& nombre)
{
    QString titulo = nombre;
    return titulo.replace(u'&', QLatin1String("&&"));
}

} // namespace

frmConfGral* frmConfGral::Mostrar(QMdiArea* area)
{
    return form_support::showSingle(g_frmConfGral, area);
}

frmConfGral* frmConfGral::Instancia()
{
    return g_frmConfGral;
}

frmConfGral::Pestana_Instalada& frmConfGral::Pestana_Empresa()
{
    // One shared record, created empty on the first call. It must be filled before a window is
    // built, because Construye decides there whether the tab exists, and it must stay filled while
    // that window is open, because accepting calls `graba` through it again.
    static Pestana_Instalada pestana;
    return pestana;
}

frmConfGral::frmConfGral(QWidget* parent)
    : QWidget(parent)
{
    // The window registers itself, so Instancia also finds one that was constructed directly.
    g_frmConfGral = this;
    // Closing destroys the window, so its edits go with it and a later window loads the files
    // afresh.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmConfGral"));
    setWindowTitle(QStringLiteral("Configuraciones Generales"));
    // The controls must exist before anything is loaded, since the loading methods write straight
    // into them.
    Construye();

    ConfGral::Lee_Conf_Gral();
    Carga_Bancos();
    m_pestana = 1;
    Muestra_Conf_Gral();
    Muestra_Pestana();

    m_teclas = new form_support::FormKeys(this);
    m_teclas->onPress(Qt::Key_Escape, [this] { Cierra_Sin_Grabar(); });
    m_teclas->onPress(Qt::Key_Return, [this] { Acepta_Conf_Gral(); });
    m_teclas->onRelease(Qt::Key_F6, [this] { Acepta_Conf_Gral(); });
    Basico::resaltaCampos(this, false, Basico::Campos::CajasDeTexto);
}

frmConfGral::~frmConfGral() = default;

// The tab number is the index into m_panel, so it must lie between 0 and 7. New panels all start
// at the same place, one over another, until Muestra_Pestana moves the inactive ones away.
QFrame* frmConfGral::Nuevo_Panel(int pestana)
{
    auto* panel = new QFrame(m_contenedor);
    panel->setObjectName(QStringLiteral("Panel(%1)").arg(pestana));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    panel->setGeometry(0, 0, Ancho, Alto_Contenedor);
    m_panel[pestana] = panel;
    return panel;
}

// Builds the layout shared by customers and suppliers. The names are taken by position: the
// "repeat" box, the "ask" box, then the five code controls from left to right. Tab 2 fills
// Check[2] and Check[4], tab 3 fills Check[3] and Check[5].
std::vector<QWidget*> frmConfGral::Panel_Codigos(int pestana, const std::array<const char*, 7>& nombres,
                                                 const QString& repite, const QString& pide)
{
    QFrame* p = Nuevo_Panel(pestana);
    const int repetir = pestana;       // Check2 / Check3
    const int pedir = pestana + 2;     // Check4 / Check5
    Check[repetir] = Casilla(p, QLatin1String(nombres[0]), repite, 16, 20);
    Check[pedir] = Casilla(p, QLatin1String(nombres[1]), pide, 16, 60);
    // The order is part of the result: Construye takes the combo from position 1 and the digits
    // box from position 3.
    std::vector<QWidget*> codigos = {
        Etiqueta(p, nombres[2], QStringLiteral("Formato Código:"), 36, 95),
        Formato(p, nombres[3], 150, 95),
        Etiqueta(p, nombres[4], QStringLiteral("con:"), 290, 95),
        Caja(p, nombres[5], 325, 95, 40),
        Etiqueta(p, nombres[6], QStringLiteral("dígitos."), 372, 95),
    };
    // The vector is captured by copy because the local one is gone when a click arrives. The
    // clicked signal comes from the user and not from setChecked, so Muestra_Conf_Gral has to
    // enable or disable these controls itself.
    connect(Check[pedir], &QCheckBox::clicked, this, [this, codigos, pedir] {
        Habilita_Codigos(codigos, Check[pedir]->isChecked());
    });
    return codigos;
}

void frmConfGral::Construye()
{
    setFixedSize(Ancho, Alto_Pestana + Alto_Contenedor + 50);

    struct Titulo_Pestana {
        int pestana;
        QString titulo;
    };
    // The numbers are panel indexes, not positions in the bar, which is why they may skip 4.
    std::vector<Titulo_Pestana> pestanas = {{1, QStringLiteral("&Artículos")}, {2, QStringLiteral("&Clientes")},
                                            {3, QStringLiteral("&Proveedores")}, {5, QStringLiteral("Ca&ja y bancos")},
                                            {6, QStringLiteral("Documentos")}};
    const Pestana_Instalada& empresa = Pestana_Empresa();
    // The extra tab needs both functions: one to build its panel and one to store it on accepting.
    const bool conEmpresa = empresa.crea && empresa.graba;
    if (conEmpresa)
        pestanas.push_back({7, empresa.titulo});
    // Whole-number division: five tabs get 108 pixels each, and six get 90.
    const int anchoPestana = Ancho / int(pestanas.size());
    int x = 0;
    for (const auto& p : pestanas) {
        auto* boton = new QPushButton(p.titulo, this);
        boton->setObjectName(QStringLiteral("Pestana(%1)").arg(p.pestana));
        boton->setFlat(true);
        // A flat button normally paints no background, so it has to be filled for the colours set
        // in Muestra_Pestana to show.
        boton->setAutoFillBackground(true);
        // Without focus on the tab buttons, clicking one does not take the focus from the field
        // being edited.
        boton->setFocusPolicy(Qt::NoFocus);
        boton->setGeometry(x, 0, anchoPestana, Alto_Pestana);
        const int indice = p.pestana;
        connect(boton, &QPushButton::clicked, this, [this, indice] { Pestana_Click(indice); });
        m_pestanaBoton[p.pestana] = boton;
        x += anchoPestana;
    }

    m_contenedor = new QWidget(this);
    m_contenedor->setObjectName(QStringLiteral("Contenedor"));
    m_contenedor->setGeometry(0, Alto_Pestana, Ancho, Alto_Contenedor);

    // 1: articles.
    QFrame* p = Nuevo_Panel(1);
    Etiqueta(p, "Label3", QStringLiteral("Formato Código:"), 16, 20);
    Combo1 = Formato(p, "Combo1", 130, 20);
    Label4 = Etiqueta(p, "Label4", QStringLiteral("con:"), 270, 20);
    Text1 = Caja(p, "Text1", 305, 20, 40);
    Label5 = Etiqueta(p, "Label5", QStringLiteral("dígitos."), 352, 20);
    Check[1] = Casilla(p, QStringLiteral("Check1"), QStringLiteral("Impedir la repetición de Conceptos."), 16, 60);

    // 2 and 3: customers and suppliers.
    const auto clientes = Panel_Codigos(2, {"Check2", "Check4", "Label7", "Combo2", "Label6", "Text2", "Label1"},
                                        QStringLiteral("Impedir la repetición de Clientes con el mismo Nombre."),
                                        QStringLiteral("Pedir Códigos de Clientes:"));
    const auto proveedores = Panel_Codigos(3, {"Check3", "Check5", "Label9", "Combo3", "Label10", "Text3", "Label11"},
                                           QStringLiteral("Impedir la repetición de Proveedores con el mismo Nombre."),
                                           QStringLiteral("Pedir Códigos de proveedores:"));
    // These casts are unchecked and rely on the order of the vector that Panel_Codigos returns.
    Combo2 = static_cast<QComboBox*>(clientes[1]);
    Text2 = static_cast<QLineEdit*>(clientes[3]);
    Combo3 = static_cast<QComboBox*>(proveedores[1]);
    Text3 = static_cast<QLineEdit*>(proveedores[3]);
    m_codigosClientes = clientes;
    m_codigosProveedores = proveedores;
    // textChanged is also emitted when loading changes the text, so the handler runs then too. It
    // uses Command3 and Label2, which are created just below; nothing may write to Text2 before
    // they exist.
    connect(Text2, &QLineEdit::textChanged, this, [this] { Text2_Change(); });

    // 4: server folder (no tab button shows it).
    p = Nuevo_Panel(4);
    Command3 = new QPushButton(QStringLiteral("Ruta Servidor"), p);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setGeometry(16, 20, 120, 26);
    // This label is the holder of the server folder, not just a display: it is filled on loading,
    // replaced by Command3_Click and read back on accepting.
    Label2 = Etiqueta(p, "Label2", QString(), 16, 60);
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });

    // 5: cash and banks; the banks scroll when they do not fit.
    p = Nuevo_Panel(5);
    Etiqueta(p, "Label8", QStringLiteral("Inicializar a cero en el cierre los saldos de los bancos:"), 16, 8);
    auto* desplazable = new QScrollArea(p);
    desplazable->setObjectName(QStringLiteral("Bancos"));
    desplazable->setGeometry(16, 34, Ancho - 32, 140);
    desplazable->setFrameShape(QFrame::NoFrame);
    // Created without a parent because setWidget hands it over to the scroll area, which then
    // deletes it.
    m_listaBancos = new QWidget;
    desplazable->setWidget(m_listaBancos);
    // Stays hidden and serves as the model for the position and least width of the bank boxes.
    // Since it takes element 0, the banks are numbered from 1.
    auto* plantilla = Casilla(m_listaBancos, QStringLiteral("chBanco(0)"), QString(), 8, 4);
    plantilla->hide();
    chBanco.push_back(plantilla);
    chArtsAlb = Casilla(p, QStringLiteral("chArtsAlb"),
                        QStringLiteral("&No contabilizar en los cierres de caja los artículos de albaranes"), 16, 185);
    chCobroTotal = Casilla(p, QStringLiteral("chCobroTotal"),
                           QStringLiteral("&Mostrar pantalla de cobro también en facturas y albaranes."), 16, 212);

    // 6: documents.
    p = Nuevo_Panel(6);
    Check[6] = Casilla(p, QStringLiteral("Check6"), QStringLiteral("Forzar grabación de documentos al imprimir"), 16, 20);
    Check[7] = Casilla(p, QStringLiteral("Check7"), QStringLiteral("Agrupar líneas con el mismo concepto"), 16, 50);
    Check[8] = Casilla(p, QStringLiteral("Check8"),
                       QStringLiteral("Imprimir importes de descuento en vez de porcentaje"), 16, 80);
    auto* label12 = Etiqueta(p, "Label12", QStringLiteral("&Reseña a mostrar:"), 16, 115);
    txtResenaDto = Caja(p, "txtResenaDto", 150, 115, 200);
    label12->setBuddy(txtResenaDto);

    // 7: the installed tab.
    if (conEmpresa) {
        p = Nuevo_Panel(7);
        // `crea` must return a widget, because its geometry is set at once. A non-null m_empresa
        // later tells Acepta_Conf_Gral that there is a tab to store.
        m_empresa = empresa.crea(p);
        m_empresa->setGeometry(8, 8, Ancho - 16, Alto_Contenedor - 16);
    }

    auto* aceptar = form_support::acceptButton(this, QStringLiteral("Command1"));
    aceptar->setGeometry(10, Alto_Pestana + Alto_Contenedor + 10, 110, 32);
    connect(aceptar, &QPushButton::clicked, this, [this] { Acepta_Conf_Gral(); });
    auto* salir = form_support::exitButton(this, QStringLiteral("Command2"));
    salir->setGeometry(Ancho - 120, Alto_Pestana + Alto_Contenedor + 10, 110, 32);
    connect(salir, &QPushButton::clicked, this, [this] { Cierra_Sin_Grabar(); });
}

void frmConfGral::Carga_Bancos()
{
    // Without "Ventas.mdb" (another till may be compacting it) the tab shows no banks.
    m_bancosLeidos = false;
    // Read before the database is tried, because the two boxes at the end of the method need these
    // flags even when no bank can be listed.
    const auto marcas = ConfGral::Lee_Cierres();
    auto base = Basico::abreVentas();
    auto bancos = base ? base->openRecordset(QStringLiteral("SELECT Nombre FROM Bancos")) : nullptr;
    if (bancos) {
        QCheckBox* plantilla = chBanco.front();
        int y = plantilla->y();
        int ancho = plantilla->width();
        for (; !bancos->eof(); bancos->moveNext()) {
            // A row without a name gets no box; `continue` still runs moveNext in the loop header.
            if (bancos->isNull(QStringLiteral("Nombre")))
                continue;
            const QString banco = bancos->text(QStringLiteral("Nombre"));
            auto* casilla = Casilla(m_listaBancos, QStringLiteral("chBanco(%1)").arg(chBanco.size()),
                                    Titulo(banco), plantilla->x(), y);
            // The plain name is kept beside the caption, where each '&' is doubled. Graba_Cierres
            // stores this one, so a bank called "A & B" is not saved as "A && B".
            casilla->setProperty("banco", banco);
            casilla->setChecked(ConfGral::Inicializa_Cierre(marcas, banco));
            casilla->show();
            // Leaves a gap as tall as the box: with boxes 20 pixels high, the first is at y 4 and
            // the next at 44.
            y += 2 * casilla->height();
            ancho = std::max(ancho, casilla->width());
            chBanco.push_back(casilla);
        }
        // The scroll area does not resize its content, so the list must be given its full size
        // here; otherwise boxes beyond the old size would be cut off and could not be scrolled to.
        m_listaBancos->resize(plantilla->x() + ancho, y);
        // Set even when the table has no rows. That lets Graba_Cierres tell an empty list of
        // banks, which it stores as such, from one that could not be read.
        m_bancosLeidos = true;
    }
    // These two flags are kept among those of the banks, under names of their own.
    chCobroTotal->setChecked(ConfGral::Inicializa_Cierre(marcas, QString::fromUtf8(ConfGral::Nombre_Cobro_Total)));
    chArtsAlb->setChecked(ConfGral::Inicializa_Cierre(marcas, QString::fromUtf8(ConfGral::Nombre_Cierre_Albaranes)));
}

void frmConfGral::Muestra_Conf_Gral()
{
    for (const auto& e : ConfGral::Elementos_Conf_Gral()) {
        // Joins both numbers into one key for the switch: tab 2, element 4 gives 204. It stays
        // unique while element numbers are below 100. Elements without a case are passed over, and
        // a control whose element is missing keeps its initial state.
        const int clave = e.Num_Pestana * 100 + e.Num_Elemento;
        switch (clave) {
        case 101: {
            Muestra_En_Combo(Combo1, e.Valor);
            // Looks at the combo after the value has been shown. The digits controls of this tab
            // are visible only for the automatic format.
            const bool automatico = Combo1->currentText() == Autonumerico;
            Label4->setVisible(automatico);
            Text1->setVisible(automatico);
            Label5->setVisible(automatico);
            break;
        }
        case 102: Text1->setText(e.Valor); break;
        case 204: Text2->setText(e.Valor); break;
        case 304: Text3->setText(e.Valor); break;
        case 604: txtResenaDto->setText(e.Valor); break;
        case 203: Muestra_En_Combo(Combo2, e.Valor); break;
        case 303: Muestra_En_Combo(Combo3, e.Valor); break;
        case 103: Check[1]->setChecked(Valor_Casilla(e.Valor) == 1); break;
        case 201: Check[2]->setChecked(Valor_Casilla(e.Valor) == 1); break;
        case 301: Check[3]->setChecked(Valor_Casilla(e.Valor) == 1); break;
        case 601: Check[6]->setChecked(Valor_Casilla(e.Valor) == 1); break;
        case 602: Check[7]->setChecked(Valor_Casilla(e.Valor) == 1); break;
        case 603: Check[8]->setChecked(Valor_Casilla(e.Valor) == 1); break;
        case 202:
            Check[4]->setChecked(Valor_Casilla(e.Valor) == 1);
            // Needed because setChecked does not emit the clicked signal that normally drives
            // this.
            Habilita_Codigos(m_codigosClientes, Basico::Numero_Tecleado(e.Valor) == 1);
            break;
        case 302:
            Check[5]->setChecked(Valor_Casilla(e.Valor) == 1);
            Habilita_Codigos(m_codigosProveedores, Basico::Numero_Tecleado(e.Valor) == 1);
            break;
        default: break;
        }
    }
    // The folder does not come from the settings list. The label was sized for an empty text, so
    // it must be resized to show the path.
    Label2->setText(ConfGral::Ruta_Servidor());
    Label2->adjustSize();
}

// Index must be the number of a panel that exists; with any other, all panels are moved away and
// the container stays blank.
void frmConfGral::Pestana_Click(int Index)
{
    m_pestana = Index;
    Muestra_Pestana();
}

// Puts the current panel at the top of the container and parks the others below its visible area,
// without hiding them. Panel and button are checked separately: panel 7 may be absent, and panel 4
// has no button.
void frmConfGral::Muestra_Pestana()
{
    for (int i = 1; i <= 7; ++i) {
        if (!m_panel[i])
            continue;
        const bool actual = i == m_pestana;
        m_panel[i]->move(0, actual ? 0 : Fuera_De_Vista);
        if (actual) {
            m_panel[i]->raise();
            m_panel[i]->setVisible(true);
        }
        if (QPushButton* boton = m_pestanaBoton[i]) {
            // The palette is changed on a copy and set back. The current tab gets black on light
            // grey, the others white on dark grey.
            QPalette paleta = boton->palette();
            const QColor fondo = actual ? QColor(0xC0, 0xC0, 0xC0) : QColor(0x80, 0x80, 0x80);
            const QColor letra = actual ? QColor(Qt::black) : QColor(Qt::white);
            paleta.setColor(QPalette::Window, fondo);
            paleta.setColor(QPalette::Button, fondo);
            paleta.setColor(QPalette::WindowText, letra);
            paleta.setColor(QPalette::ButtonText, letra);
            boton->setPalette(paleta);
        }
    }
}

// Disabling only blocks input: Recoge_Conf_Gral still reads and saves what the disabled controls
// hold.
void frmConfGral::Habilita_Codigos(const std::vector<QWidget*>& controles, bool si)
{
    for (QWidget* w : controles)
        w->setEnabled(si);
}

void frmConfGral::Text2_Change()
{
    // Typing "12" hides both controls at "1" and shows them again at "12". Hiding does not clear
    // the folder, which is saved from Label2 either way.
    const bool visible = !(Text2->text().isEmpty() || Text2->text() == QLatin1String("1"));
    Command3->setVisible(visible);
    Label2->setVisible(visible);
}

void frmConfGral::Command3_Click()
{
    // A cancelled choice leaves the folder shown as it was.
    if (const auto ruta = frmDir::Selecciona_Ruta(this)) {
        // Only the label changes here; the folder is written when the window is accepted.
        Label2->setText(*ruta);
        Label2->adjustSize();
    }
}

// Copies the controls into the shared settings list, which Graba_Conf_Gral writes afterwards, so
// it has to run first. The server folder is the exception and is written to its own file here.
bool frmConfGral::Recoge_Conf_Gral()
{
    auto& lista = ConfGral::Elementos_Conf_Gral();
    auto guarda = [&lista](int pestana, int elemento, const QString& valor) {
        // The position found counts from 1, so 3 means lista[2]. When the element is not found its
        // value is dropped, not added to the list.
        const int indice = ConfGral::Busca_Elemento(pestana, elemento);
        if (indice > 0)
            lista[size_t(indice - 1)].Valor = valor;
    };
    guarda(1, 1, Combo1->currentText());
    guarda(1, 2, Text1->text());
    guarda(1, 3, Texto_Casilla(Check[1]));
    guarda(2, 1, Texto_Casilla(Check[2]));
    guarda(2, 2, Texto_Casilla(Check[4]));
    guarda(2, 3, Combo2->currentText());
    guarda(2, 4, Text2->text());
    guarda(3, 1, Texto_Casilla(Check[3]));
    guarda(3, 2, Texto_Casilla(Check[5]));
    guarda(3, 3, Combo3->currentText());
    guarda(3, 4, Text3->text());
    // The result is held until the end, so that a failed write does not keep the remaining
    // settings from being gathered.
    const bool red = ConfGral::Graba_Conf_Red(Label2->text());
    ConfGral::RutaDef = Label2->text();
    guarda(6, 1, Texto_Casilla(Check[6]));
    guarda(6, 2, Texto_Casilla(Check[7]));
    guarda(6, 3, Texto_Casilla(Check[8]));
    guarda(6, 4, txtResenaDto->text());
    return red;
}

// Passes the bank flags and the two special ones together. The banks come from the boxes when the
// list was read, and otherwise from the stored flags.
bool frmConfGral::Graba_Cierres()
{
    std::vector<ConfGral::Marca_Cierre> bancos;
    if (m_bancosLeidos) {
        // Starts at 1 to leave out the hidden template.
        for (size_t i = 1; i < chBanco.size(); ++i)
            bancos.push_back({chBanco[i]->property("banco").toString(), chBanco[i]->isChecked()});
    } else if (const auto guardadas = ConfGral::Lee_Cierres()) {
        // The bank list could not be read: the banks keep the flags they had.
        for (const auto& m : *guardadas) {
            // The two special flags are left out of the banks because they are passed separately,
            // with the current state of their boxes.
            if (m.Nombre != QLatin1String(ConfGral::Nombre_Cobro_Total)
                && m.Nombre != QLatin1String(ConfGral::Nombre_Cierre_Albaranes))
                bancos.push_back(m);
        }
    }
    return ConfGral::Graba_Cierres(bancos, chCobroTotal->isChecked(), chArtsAlb->isChecked());
}

void frmConfGral::Acepta_Conf_Gral()
{
    // Each file is written; the cause told is that of the first one that failed.
    QString causa;
    bool grabado = true;
    // The write has already run when its result arrives here, so one failure does not skip the
    // writes after it. If the second and third fail, the cause is read right after the second and
    // the third leaves it alone.
    auto anota = [&](bool bien) {
        if (!bien && grabado)
            causa = platform::lastWriteError();
        grabado = grabado && bien;
    };
    anota(Recoge_Conf_Gral());
    anota(ConfGral::Graba_Conf_Gral());
    anota(Graba_Cierres());
    if (m_empresa)
        anota(Pestana_Empresa().graba(m_empresa));
    // What could not be written stays in the window, to be accepted again.
    if (!grabado) {
        platform::aviso(causa.isEmpty() ? QStringLiteral("No se ha podido grabar la configuración.")
                                        : QStringLiteral("No se ha podido grabar la configuración: ") + causa + u'.');
        // Files already written are not undone; accepting again writes all of them once more.
        return;
    }
    form_support::closeForm(this);
}

// Closes without calling Recoge_Conf_Gral, so edits not yet accepted do not reach the settings
// list.
void frmConfGral::Cierra_Sin_Grabar()
{
    form_support::closeForm(this);
}
