/*
 * Lets the user edit a print layout in tabbed panels and see it at once on a small page. The
 * layout lives in m_d and the text of its controls in m_c; Carga fills both from Fichero, so
 * Fichero and Forma must be set before it runs. A user's edit goes through Cambio, which updates
 * m_c, then m_d, and redraws the preview with Nuevo_Dibuja. Dibujo_Activo is the shared switch
 * that silences those edits while the code itself fills controls or draws. The layout reaches the
 * file when Graba_Y_Sale runs.
 */
#include "documents/windows/frmConfImp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "dialogs/windows/frmConfSep.h"
#include "documents/windows/frmFuentes.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/windows/images.h"
#include "platform/windows/printer.h"

namespace {

// The one open designer. The QPointer turns null by itself when the window is destroyed, so
// callers don't have to clear it.
QPointer<frmConfImp>& instanciaConfImp()
{
    static QPointer<frmConfImp> w;
    return w;
}

// The position in this array is also the panel number, so both must keep the same order. The
// accents are why the texts are read as UTF-8.
const char* const kPestanasConfImp[] = {" Datos empresa", " Cabecera", " Líneas", " Final", " Datos técn.", "M. Obra"};

// A tab label: a click shows its panel.
class PestanaConfImp : public QLabel {
public:
    PestanaConfImp(const QString& texto, QWidget* parent, std::function<void()> alPulsar)
        : QLabel(texto, parent), m_alPulsar(std::move(alPulsar))
    {
    }

protected:
    // Reacts to the press of any button, without waiting for the release.
    void mousePressEvent(QMouseEvent*) override { m_alPulsar(); }

private:
    std::function<void()> m_alPulsar;
};

// The look of a preview element: background and text colours.
QString estiloVistaConfImp(const QString& nombre)
{
    // Built once, on the first call. The keys are the preview element names that Nuevo_Dibuja asks
    // for; a name not listed, such as Image1, gets a transparent background.
    static const QHash<QString, QString> estilos = {
        {QStringLiteral("Label12"), QStringLiteral("background-color: rgb(255,128,0); color: white;")},
        {QStringLiteral("lblPie"), QStringLiteral("background-color: palette(button);")},
        {QStringLiteral("lblTitulo"), QStringLiteral("background-color: white; color: rgb(128,128,128); font-weight: bold;")},
        {QStringLiteral("lblNumero"), QStringLiteral("background-color: rgb(255,192,128);")},
        {QStringLiteral("lblFecha"), QStringLiteral("background-color: rgb(255,255,128);")},
        {QStringLiteral("lblTelefono"), QStringLiteral("background-color: rgb(255,255,128); color: black;")},
        {QStringLiteral("lblNombre"), QStringLiteral("background-color: rgb(192,255,255);")},
        {QStringLiteral("lblDireccion"), QStringLiteral("background-color: rgb(0,255,255);")},
        {QStringLiteral("lblPoblacion"), QStringLiteral("background-color: rgb(192,192,255);")},
        {QStringLiteral("lblProvincia"), QStringLiteral("background-color: rgb(128,128,255); color: white;")},
        {QStringLiteral("lblCif"), QStringLiteral("background-color: rgb(0,192,0);")},
        {QStringLiteral("lblTipo"), QStringLiteral("background-color: rgb(128,64,64); color: white;")},
        {QStringLiteral("lblMarca"), QStringLiteral("background-color: rgb(192,192,0); color: white;")},
        {QStringLiteral("lblModelo"), QStringLiteral("background-color: rgb(0,192,0); color: white;")},
        {QStringLiteral("lblSerie"), QStringLiteral("background-color: rgb(0,128,0); color: white;")},
        {QStringLiteral("lblAveria"), QStringLiteral("background-color: rgb(128,128,0); color: white;")},
        {QStringLiteral("lblReparacion"), QStringLiteral("background-color: rgb(0,0,128); color: white;")},
        {QStringLiteral("lblConformidades"), QStringLiteral("background-color: rgb(128,0,128); color: white;")},
        {QStringLiteral("Picture6"), QStringLiteral("background-color: palette(base); border: 1px solid black;")},
        {QStringLiteral("lblFinal(1)"), QStringLiteral("background-color: rgb(192,0,0); color: white;")},
        {QStringLiteral("lblFinal(2)"), QStringLiteral("background-color: rgb(255,0,0);")},
        {QStringLiteral("lblFinal(3)"), QStringLiteral("background-color: rgb(255,128,128);")},
        {QStringLiteral("lblFinal(4)"), QStringLiteral("background-color: rgb(255,192,192);")},
        {QStringLiteral("lblFinal(5)"), QStringLiteral("background-color: palette(button);")},
        {QStringLiteral("lblFinal(6)"), QStringLiteral("background-color: rgb(255,0,0);")},
        {QStringLiteral("lblPago"), QStringLiteral("background-color: black; color: white;")},
        {QStringLiteral("lblObservaciones"), QStringLiteral("background-color: rgb(128,128,128); color: white;")},
    };
    return estilos.value(nombre, QStringLiteral("background: transparent;"));
}

// The printable area of the page in centimetres (A4 when no printer answers).
QSizeF areaConfImp()
{
    platform::Printer& p = platform::printer();
    // The printer object is shared, so its scale mode is saved, switched to centimetres for the
    // two readings and then put back for its other users.
    const platform::PrintScale antes = p.scaleMode();
    p.setScaleMode(platform::PrintScale::Centimeters);
    QSizeF s(p.scaleWidth(), p.scaleHeight());
    p.setScaleMode(antes);
    if (s.width() <= 0 || s.height() <= 0)
        s = QSizeF(21.0, 29.7);
    return s;
}

} // namespace

frmConfImp::frmConfImp(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmConfImp"));
    setWindowTitle(QStringLiteral("Configuración Impresiones"));
    // Closing the window also deletes it, so no member may be used once the close has been
    // processed.
    setAttribute(Qt::WA_DeleteOnClose);
    Crea_Controles();
    // Both keys call the same methods as the accept and exit buttons, so saving and leaving have
    // one path each.
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_F6, [this] { Graba_Y_Sale(); });
    teclas->onRelease(Qt::Key_Escape, [this] { Sale_Sin_Grabar(); });
}

// Builds the panels from the field table and then adds the controls that need special handling.
// Each control that takes a value is entered in m_controles under its name, which is how
// Fija_Control finds it later.
void frmConfImp::Crea_Controles()
{
    using form_support::named;
    auto* raiz = new QHBoxLayout(this);
    auto* izquierda = new QVBoxLayout;
    raiz->addLayout(izquierda, 1);

    // Tabs and panels.
    auto* pestanas = new QHBoxLayout;
    m_paneles = named<QStackedWidget>(this, QStringLiteral("Picture3"));
    for (int i = 0; i < 6; ++i) {
        auto* t = new PestanaConfImp(QString::fromUtf8(kPestanasConfImp[i]), this, [this, i] { Muestra(i); });
        t->setObjectName(QStringLiteral("Label2(%1)").arg(i));
        m_pestanas << t;
        pestanas->addWidget(t);
        auto* panel = named<QWidget>(m_paneles, QStringLiteral("Picture2(%1)").arg(i));
        panel->setAutoFillBackground(true);
        // The selector names the panel itself, so its children don't inherit the background. The
        // parentheses in the object name have to be escaped in a style sheet.
        panel->setStyleSheet(QStringLiteral("#Picture2\\(%1\\) { background-color: rgb(255, 255, 192); }").arg(i));
        // The grid must exist now, because celda casts the panel's layout to QGridLayout without
        // checking it.
        new QGridLayout(panel);
        m_paneles->addWidget(panel);
    }
    izquierda->addLayout(pestanas);
    izquierda->addWidget(m_paneles, 1);

    // Returns the panel's grid and how many items it already holds; that count decides where the
    // next field goes.
    auto celda = [this](int panel) {
        auto* g = static_cast<QGridLayout*>(m_paneles->widget(panel)->layout());
        const int n = g->count();
        return std::pair<QGridLayout*, int>(g, n);
    };
    for (const ConfImp::Campo& f : ConfImp::Campos()) {
        // Fields with a negative panel have no control here, and the labour option is built
        // further down as a pair of radio buttons.
        if (f.Panel < 0 || f.Control == QLatin1String("optMostrarMObra"))
            continue;
        auto [g, n] = celda(f.Panel);
        // Each field adds two items, a caption and a control, and two fields share a row. With 6
        // items present the next field is the fourth: row 6 / 4 = 1, column (6 / 2) % 2 * 2 = 2,
        // and its control goes in column 3.
        const int fila = n / 4, columna = (n / 2) % 2 * 2;
        QWidget* w = nullptr;
        if (f.Control.startsWith(QLatin1String("ch"))) {
            auto* c = named<QCheckBox>(m_paneles->widget(f.Panel), f.Control, f.Titulo);
            // The clicked signal comes from the user and not from setChecked, so loading a layout
            // doesn't report a change here.
            connect(c, &QCheckBox::clicked, this,
                    [this, c](bool b) { Cambio(c->objectName(), b ? QStringLiteral("1") : QStringLiteral("0")); });
            // The check box carries its own title. The empty label keeps the count at two items
            // per field, without which the cells after it would shift.
            g->addWidget(new QLabel(m_paneles->widget(f.Panel)), fila, columna);
            w = c;
        } else if (f.Tipo == ConfImp::Forma::Multilinea || f.Control == QLatin1String("txtPie")) {
            auto* t = named<QPlainTextEdit>(m_paneles->widget(f.Panel), f.Control);
            t->setMaximumHeight(70);
            // Unlike clicked, textChanged also fires when the code sets the text; Cambio ignores
            // those calls while Dibujo_Activo is false.
            connect(t, &QPlainTextEdit::textChanged, this, [this, t] { Cambio(t->objectName(), t->toPlainText()); });
            g->addWidget(new QLabel(f.Titulo, m_paneles->widget(f.Panel)), fila, columna);
            w = t;
        } else if (f.Control == QLatin1String("lblRuta")) {
            auto* b = named<QPushButton>(m_paneles->widget(f.Panel), QStringLiteral("Command1"), f.Titulo);
            // The button opens the picture chooser with this window as its destination, and the
            // chosen path comes back through Recibe_Ruta. The label beside it just shows the path.
            connect(b, &QPushButton::clicked, this, [this] {
                frmFoto::Elige(this, m_c.value(QStringLiteral("lblRuta")), QStringLiteral("*.bmp;*.jpg;*.jpeg;"), true);
            });
            g->addWidget(b, fila, columna);
            w = named<QLabel>(m_paneles->widget(f.Panel), f.Control);
        } else {
            auto* e = named<QLineEdit>(m_paneles->widget(f.Panel), f.Control);
            connect(e, &QLineEdit::textChanged, this, [this, e](const QString& t) { Cambio(e->objectName(), t); });
            g->addWidget(new QLabel(f.Titulo, m_paneles->widget(f.Panel)), fila, columna);
            w = e;
        }
        g->addWidget(w, fila, columna + 1);
        m_controles.insert(f.Control, w);
    }
    // Panel 2: the prices flag and the number format; panel 5: the place of the labour lines.
    auto* lineas = static_cast<QGridLayout*>(m_paneles->widget(2)->layout());
    auto* precios = named<QCheckBox>(m_paneles->widget(2), QStringLiteral("chPrecios"), QStringLiteral("NO MOSTRAR PRECIOS"));
    // Written straight into m_c, without Cambio: the flag is not put into m_d and needs no redraw.
    // Graba_Y_Sale passes it to the save as a separate argument.
    connect(precios, &QCheckBox::clicked, this,
            [this](bool b) { m_c[QStringLiteral("chPrecios")] = b ? QStringLiteral("1") : QStringLiteral("0"); });
    m_controles.insert(QStringLiteral("chPrecios"), precios);
    auto* formato = named<QPushButton>(m_paneles->widget(2), QStringLiteral("Command5"), QStringLiteral("Formato de moneda"));
    connect(formato, &QPushButton::clicked, this, [this] { frmConfSep::Entrar(this); });
    // Taken after the field loop, so this is the first row below the fields and the extra widgets
    // can't disturb the cell count.
    const int filaPrecios = lineas->rowCount();
    lineas->addWidget(precios, filaPrecios, 1);
    lineas->addWidget(formato, filaPrecios, 3);
    auto* obra = static_cast<QGridLayout*>(m_paneles->widget(5)->layout());
    const int filaObra = obra->rowCount();
    for (int i = 0; i < 2; ++i) {
        auto* o = named<QRadioButton>(m_paneles->widget(5), QStringLiteral("optMostrarMObra(%1)").arg(i),
                                      i == 0 ? QStringLiteral("Mostrar al Inicio") : QStringLiteral("Mostrar al Final"));
        // Both buttons report under the single name optMostrarMObra, with 0 for the start and 1
        // for the end, while m_controles holds them under their numbered names.
        connect(o, &QRadioButton::clicked, this, [this, i] { Cambio(QStringLiteral("optMostrarMObra"), QString::number(i)); });
        obra->addWidget(o, filaObra, 1 + 2 * i);
        m_controles.insert(QStringLiteral("optMostrarMObra(%1)").arg(i), o);
    }

    // Box style, buttons and the restore link.
    auto* estilo = new QHBoxLayout;
    auto* label72 = named<QLabel>(this, QStringLiteral("Label72"), QStringLiteral("&Tipo de Impresión:"));
    auto* combo = named<QComboBox>(this, QStringLiteral("Combo1"));
    combo->addItems({QStringLiteral("Recuadros Sombreados"), QStringLiteral("Recuadros Sin Sombra"),
                     QStringLiteral("Recuadros Suavizados"), QStringLiteral("Pre-Impreso")});
    label72->setBuddy(combo);
    // The activated signal is raised by a user's choice and not by setCurrentIndex. The stored
    // value is the position in the list, so reordering the items would change the meaning of saved
    // layouts.
    connect(combo, &QComboBox::activated, this, [this](int i) { Cambio(QStringLiteral("Combo1"), QString::number(i)); });
    m_controles.insert(QStringLiteral("Combo1"), combo);
    estilo->addWidget(label72);
    estilo->addWidget(combo);
    auto* fuentes = named<QPushButton>(this, QStringLiteral("Command6"), QStringLiteral("Configurar colores y tipos de letra"));
    connect(fuentes, &QPushButton::clicked, this, [this] { frmFuentes::Entrar(Fichero, this); });
    estilo->addWidget(fuentes);
    izquierda->addLayout(estilo);
    auto* restaura = named<QLabel>(this, QStringLiteral("Label10"),
                                   QStringLiteral("<a href=\"#\">Restaurar configuración de impresión inicial</a>"));
    connect(restaura, &QLabel::linkActivated, this, [this] { Restaura_Configuracion_Inicial(); });
    const auto fila = form_support::acceptExitRow(this, QStringLiteral("Command2"), QStringLiteral("Command3"));
    connect(fila.accept, &QPushButton::clicked, this, [this] { Graba_Y_Sale(); });
    connect(fila.exit, &QPushButton::clicked, this, [this] { Sale_Sin_Grabar(); });
    fila.row->insertWidget(0, restaura);
    izquierda->addLayout(fila.row);

    // The page preview: a picture of 4200 x 5960 twips.
    m_pagina = named<QWidget>(this, QStringLiteral("Picture1"));
    // At 15 twips per pixel, 4200 / 15 = 280 and 5960 / 15 = 397.
    m_pagina->setFixedSize(280, 397);
    m_pagina->setAutoFillBackground(true);
    m_pagina->setStyleSheet(QStringLiteral("#Picture1 { background-color: white; }"));
    raiz->addWidget(m_pagina, 0, Qt::AlignTop);

    // The cover panel of the print mode.
    m_cubierta = named<QWidget>(this, QStringLiteral("Picture13"));
    m_cubierta->setAutoFillBackground(true);
    auto* cubierta = new QVBoxLayout(m_cubierta);
    cubierta->addWidget(named<QLabel>(m_cubierta, QStringLiteral("Label30"), QStringLiteral("Imprimiendo, espere por favor ...")),
                        0, Qt::AlignCenter);
    m_cubierta->hide();
    Muestra(0);
}

frmConfImp* frmConfImp::Abre(QMdiArea* area, const QString& NombreF, const QString& Serie, const QString& Titulo)
{
    if (QPointer<frmConfImp>& abierta = instanciaConfImp())
        form_support::closeForm(abierta);
    auto* w = new frmConfImp;
    // The new window replaces the old one in the pointer, so the old one's destruction, even if it
    // comes later, can't clear it.
    instanciaConfImp() = w;
    // Mode and file name must be in place before Carga, which reads both.
    w->Forma = 0;
    w->Fichero = ConfImp::Nombre_Serie(NombreF, Serie);
    w->Carga();
    w->setWindowTitle(Titulo);
    form_support::showForm(w, area);
    return w;
}

frmConfImp* frmConfImp::Instancia()
{
    return instanciaConfImp();
}

void frmConfImp::Carga()
{
    // When no layout can be read the designer starts from a default-constructed one.
    m_d = ConfImp::Lee_Disposicion(Fichero).value_or(ConfImp::Disposicion{});
    m_cubierta->setVisible(Forma == 1);
    if (Forma == 1) {
        m_cubierta->setGeometry(rect());
        m_cubierta->raise();
    }
    // Filling a text field fires textChanged. With the switch off, Cambio returns at once;
    // otherwise it would write to m_c during the loop over it and redraw for each field.
    Dibujo_Activo = false;
    m_c = ConfImp::Carga_Controles(m_d, ConfImp::Muestra_Precios(Fichero));
    for (auto it = m_c.begin(); it != m_c.end(); ++it)
        Fija_Control(it.key(), it.value());
    Dibujo_Activo = true;
    // One redraw for the whole load, possible only after the switch is back on.
    Nuevo_Dibuja();
}

// Shows a value in the control of that name, choosing the setter by the widget's real type. A name
// without a control matches no cast and is skipped.
void frmConfImp::Fija_Control(const QString& nombre, const QString& valor)
{
    if (nombre == QLatin1String("optMostrarMObra")) {
        if (auto* o = qobject_cast<QRadioButton*>(m_controles.value(QStringLiteral("optMostrarMObra(%1)").arg(valor))))
            o->setChecked(true);
        return;
    }
    QWidget* w = m_controles.value(nombre);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(valor);
    else if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        t->setPlainText(valor);
    else if (auto* c = qobject_cast<QCheckBox*>(w))
        c->setChecked(valor == QLatin1String("1"));
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(valor);
    else if (auto* b = qobject_cast<QComboBox*>(w))
        b->setCurrentIndex(valor.toInt());
}

// Takes one edit into the layout. m_c is updated first because Escribe_Control receives it, along
// with the name, to write the value into m_d.
void frmConfImp::Cambio(const QString& nombre, const QString& valor)
{
    if (!Dibujo_Activo)
        return;
    m_c[nombre] = valor;
    ConfImp::Escribe_Control(m_d, m_c, nombre);
    Nuevo_Dibuja();
}

// Redraws the preview from m_d. The labels are made on first use, kept in m_vista by element name
// and reused, so a redraw just changes their content, place and visibility.
void frmConfImp::Nuevo_Dibuja()
{
    if (!Dibujo_Activo)
        return;
    // Also keeps a nested call from starting a second redraw while this one runs.
    Dibujo_Activo = false;
    const QSizeF area = areaConfImp();
    // The page has a fixed size in pixels, so the scale depends on the printable area: 21 cm
    // across gives 280 / 21 = 13.33 pixels per centimetre. It is worked out on each redraw, which
    // picks up a change of printer.
    m_escalaX = m_pagina->width() / area.width();
    m_escalaY = m_pagina->height() / area.height();
    for (const ConfImp::Elemento_Vista& e : ConfImp::Vista_Previa(m_d)) {
        // A reference into the hash: a new name starts as a null pointer, and the label created
        // below is stored through it.
        QLabel*& l = m_vista[e.Nombre];
        if (!l) {
            l = new QLabel(m_pagina);
            l->setObjectName(e.Nombre);
            l->setAutoFillBackground(true);
            l->setStyleSheet(estiloVistaConfImp(e.Nombre));
            l->setFont(QFont(QStringLiteral("Arial"), 6));
        }
        if (e.Nombre == QLatin1String("Image1")) {
            const QString ruta = m_c.value(QStringLiteral("lblRuta"));
            const QString fichero = ConfImp::Ruta_Logotipo(ruta);
            const QPixmap logo = fichero.isEmpty() ? QPixmap() : platform::pixmapFromFile(fichero);
            if (!logo.isNull())
                l->setPixmap(logo);
            // Stretches the logo to the size the layout gives it.
            l->setScaledContents(true);
        } else {
            // Picture6 is drawn as an empty bordered box, so its text is left out.
            l->setText(e.Nombre == QLatin1String("Picture6") ? QString() : e.Texto);
        }
        l->adjustSize();
        // A width or height of 0 or less means the label's natural size, which adjustSize has just
        // set. Otherwise centimetres are scaled and cut to whole pixels: 5 cm at 13.33 gives 66.
        // The result is kept at 1 pixel or more.
        const int ancho = e.Ancho > 0 ? int(e.Ancho * m_escalaX) : l->width();
        const int alto = e.Alto > 0 ? int(e.Alto * m_escalaY) : l->height();
        l->setGeometry(int(e.X * m_escalaX), int(e.Y * m_escalaY), std::max(ancho, 1), std::max(alto, 1));
        // Needed for new labels too, since a child added to a window already on screen stays
        // hidden until it is shown.
        l->setVisible(e.Visible);
    }
    Dibujo_Activo = true;
}

// Brings one panel to the front; an index outside 0 to 5 changes nothing. The chosen tab takes the
// panel's own background and loses its border, so the two look joined.
void frmConfImp::Muestra(int index)
{
    if (index < 0 || index > 5)
        return;
    for (int i = 0; i < m_pestanas.size(); ++i)
        m_pestanas[i]->setStyleSheet(i == index ? QStringLiteral("color: blue; background-color: rgb(255, 255, 192);")
                                                : QStringLiteral("color: blue; background-color: rgb(255, 224, 192); "
                                                                 "border: 1px solid black;"));
    m_paneles->setCurrentIndex(index);
}

bool frmConfImp::Graba_Y_Sale()
{
    // Prepared in a separate copy, so a failed save leaves m_d as the user had it and editing can
    // go on.
    const ConfImp::Disposicion d = ConfImp::Prepara_Grabacion(m_d, m_c);
    QString error;
    if (!ConfImp::Graba_Configuraciones_Impresion(Fichero, d, m_c.value(QStringLiteral("chPrecios")) == QLatin1String("1"),
                                                  &error)) {
        platform::aviso(error);
        return false;
    }
    m_d = d;
    // Closing comes last because it leads to the window's deletion; after it no member is touched.
    form_support::closeForm(this);
    return true;
}

// The edits exist only in m_d and m_c, so closing without a save drops them.
void frmConfImp::Sale_Sin_Grabar()
{
    form_support::closeForm(this);
}

void frmConfImp::Restaura_Configuracion_Inicial()
{
    if (platform::msgBox(QStringLiteral("¿Desea restaurar las configuraciones de impresiones iniciales de este documento?"
                                        "\r\n(Se perderán las configuraciones actuales)"),
                         platform::MsgButtons::YesNo, platform::MsgIcon::None)
        != platform::MsgResult::Yes)
        return;
    QString error;
    // The restore acts on the file, not on the layout held in memory. That is why the window
    // closes afterwards: it would still show the old values, and saving them would undo the
    // restore.
    if (!ConfImp::Restaura_Configuracion_Inicial(Fichero, &error)) {
        platform::aviso(error);
        return;
    }
    platform::msgBox(QStringLiteral("Se restauraron las configuraciones iniciales de este documento."),
                     platform::MsgButtons::Ok, platform::MsgIcon::None);
    form_support::closeForm(this);
}

// Gives the position just after the last separator, counted from 0, or 0 when there is none,
// because lastIndexOf then returns -1. For "C:\logos\a.bmp" the last one is at 8 and the result is
// 9.
int frmConfImp::PosBarra(const QString& Cadena)
{
    return int(std::max(Cadena.lastIndexOf(u'\\'), Cadena.lastIndexOf(u'/'))) + 1;
}

// Gives "a.bmp" for "C:\logos\a.bmp". A bare name without a separator gives an empty string, not
// the name itself.
QString frmConfImp::SoloArchivo(const QString& Cadena)
{
    const int p = PosBarra(Cadena);
    return p == 0 ? QString() : Cadena.mid(p);
}

// Leaves out the final separator: "C:\logos\a.bmp" gives "C:\logos", and "C:\a.bmp" gives "C:".
QString frmConfImp::SoloDirectorio(const QString& Cadena)
{
    const int p = PosBarra(Cadena);
    return p == 0 ? QString() : Cadena.left(p - 1);
}

void frmConfImp::Recibe_Ruta(const QString& ruta)
{
    ConfImp::Recuerda_Logotipo(ruta);
    Fija_Control(QStringLiteral("lblRuta"), ruta);
    // The path is shown in a QLabel, which sends no change signal, so the edit has to be reported
    // by hand to reach m_d and the preview.
    Cambio(QStringLiteral("lblRuta"), ruta);
}

void frmConfImp::Al_Cerrar()
{
    // Draws again from the current layout, without reading the file or changing any value.
    Nuevo_Dibuja();
}
