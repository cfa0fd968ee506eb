/*
 * Builds and runs a modal dialog that edits one article label layout beside a scaled preview. The
 * constructor derives the layout's file names, creates the widgets and then fills them from the
 * files. Loading, drawing and saving find the widgets by field name through shared hashes, so one
 * spelling must serve all three. Edits that affect the drawing trigger a redraw, which takes its
 * values from the widgets and not from the files, except for the logos, read again from their own
 * files each time. Accepting gathers the fields and writes them.
 */
#include "labels/windows/frmConfEts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/rutas.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/windows/images.h"
#include "platform/windows/twips.h"

namespace {

// The preview's area in twips.
constexpr double kAnchoVista = 3735, kAltoVista = 3015;

// One area of a face: its caption and fields (name, caption); a tick caption "Imprimir".
struct Grupo_ConfEts {
    const char* titulo;
    // The name is the key of the field in ConfEts::Campos, in the widget hashes and as the object
    // name, so a change of spelling here cuts the field off from its stored value. The order is
    // the order of the rows on screen.
    std::vector<std::pair<const char*, const char*>> campos;
};

// Both lists are built once and returned by reference; a `cara` other than 2 gives the first face.
// Nothing marks a field as tick or box, because ConfEts::Es_Marca decides that from its name.
const std::vector<Grupo_ConfEts>& gruposCara(int cara)
{
    static const std::vector<Grupo_ConfEts> uno = {
        {"Dimensiones Código de Barras:",
         {{"Check1", "Imprimir"}, {"h_cbarras", "Inicio &Horizontal:"}, {"v_cbarras", "Inicio &Vertical:"},
          {"ancho_cbarras", "A&ncho (mm):"}, {"alto_cbarras", "A&lto (mm):"}}},
        {"Posición PVP:",
         {{"Check2", "Imprimir"}, {"h_PVP", "Inicio &Horizontal:"}, {"v_PVP", "Inicio &Vertical:"},
          {"t_pvp", "&Tamaño letra:"}, {"n_pvp", "Negrita"}}},
        {"Posición Concepto:",
         {{"Check3", "Imprimir"}, {"h_concepto", "Inicio &Horizontal:"}, {"v_concepto", "Inicio &Vertical:"},
          {"t_concepto", "&Tamaño letra:"}, {"n_concepto", "Negrita"}}},
        {"Posición referencia proveedor:",
         {{"Check5", "Imprimir"}, {"h_ref", "Inicio &Horizontal:"}, {"v_ref", "Inicio &Vertical:"},
          {"t_ref", "&Tamaño letra:"}, {"n_ref", "Negrita"}}},
        {"Texto libre:",
         {{"texto", "&Texto:"}, {"h_Texto", "Inicio &Horizontal:"}, {"v_Texto", "Inicio &Vertical:"},
          {"t_Texto", "&Tamaño letra:"}, {"n_Texto", "Negrita"}}},
    };
    static const std::vector<Grupo_ConfEts> dos = {
        {"Dimensiones Código de Barras:",
         {{"Check8", "Imprimir"}, {"h_cbarras2", "Inicio &Horizontal:"}, {"v_cbarras2", "Inicio &Vertical:"},
          {"ancho_cbarras2", "A&ncho(mm):"}, {"alto_cbarras2", "A&lto (mm):"}}},
        {"Posición PVP:",
         {{"Check12", "Imprimir"}, {"h_PVP2", "Inicio &Horizontal:"}, {"v_PVP2", "Inicio &Vertical:"},
          {"t_PVP2", "&Tamaño letra:"}, {"n_PVP2", "Negrita"}}},
        {"Posición Concepto:",
         {{"Check10", "Imprimir"}, {"h_concepto2", "Inicio &Horizontal:"}, {"v_concepto2", "Inicio &Vertical:"},
          {"t_concepto2", "&Tamaño letra:"}, {"n_concepto2", "Negrita"}}},
        {"Posición referencia proveedor:",
         {{"Check6", "Imprimir"}, {"h_ref2", "Inicio &Horizontal:"}, {"v_ref2", "Inicio &Vertical:"},
          {"t_ref2", "&Tamaño letra:"}, {"n_ref2", "Negrita"}}},
        {"Texto libre:",
         {{"texto2", "&Texto:"}, {"h_texto2", "Inicio &Horizontal:"}, {"v_texto2", "Inicio &Vertical:"},
          {"t_texto2", "&Tamaño letra:"}, {"n_texto2", "Negrita"}}},
    };
    return cara == 2 ? dos : uno;
}

// Fields whose change redraws the preview.
const QStringList& camposQueRedibujan()
{
    // Font sizes, bold ticks and the sheet's rows, columns and margins are absent because the
    // preview does not use them. Check13 is absent too: it has its own connection, which also
    // resizes the window.
    static const QStringList c = {
        QStringLiteral("ancho_etiqueta"), QStringLiteral("alto_etiqueta"), QStringLiteral("h_cbarras"),
        QStringLiteral("v_cbarras"), QStringLiteral("ancho_cbarras"), QStringLiteral("alto_cbarras"),
        QStringLiteral("h_PVP"), QStringLiteral("v_PVP"), QStringLiteral("h_concepto"), QStringLiteral("v_concepto"),
        QStringLiteral("h_ref"), QStringLiteral("v_ref"), QStringLiteral("h_Texto"), QStringLiteral("v_Texto"),
        QStringLiteral("h_cbarras2"), QStringLiteral("v_cbarras2"), QStringLiteral("ancho_cbarras2"),
        QStringLiteral("alto_cbarras2"), QStringLiteral("h_PVP2"), QStringLiteral("v_PVP2"),
        QStringLiteral("h_concepto2"), QStringLiteral("v_concepto2"), QStringLiteral("h_ref2"),
        QStringLiteral("v_ref2"), QStringLiteral("h_texto2"), QStringLiteral("v_texto2"), QStringLiteral("texto2"),
        QStringLiteral("Check1"), QStringLiteral("Check2"), QStringLiteral("Check3"), QStringLiteral("Check5"),
        QStringLiteral("Check6"), QStringLiteral("Check8"), QStringLiteral("Check10"), QStringLiteral("Check12")};
    return c;
}

} // namespace

// Returns a reference to one shared function, so the program installs the logo dialog by assigning
// to the result. It is empty until then, and callers must test it before calling it.
std::function<void(const QString&, QWidget*)>& frmConfEts::Dialogo_Logotipo()
{
    static std::function<void(const QString&, QWidget*)> dialogo;
    return dialogo;
}

QString frmConfEts::Pagina_Ayuda_EAN()
{
    return platform::programFile(QStringLiteral("ayuda_ean.html"));
}

void frmConfEts::Entrar(const QString& FEntrada, QWidget* parent)
{
    frmConfEts ventana(FEntrada, parent);
    // The constructor leaves the preview undrawn, since redraws are held back while the fields
    // load. This call draws it for the first time and hides the second face of a single label.
    ventana.Etiquetas_Dobles();
    ventana.exec();
}

// The order matters: the file names are needed for loading, and Carga_Etiqueta can only fill
// widgets that Construye has already registered.
frmConfEts::frmConfEts(const QString& FEntrada, QWidget* parent)
    : QDialog(parent)
    , m_ficheros(ConfEts::Nombres_Ficheros(FEntrada))
{
    setObjectName(QStringLiteral("frmConfEts"));
    Construye();
    Carga_Etiqueta();
}

// Creates the widgets first and connects them last, because the connections look the fields up by
// name and the slots use both faces and the preview.
void frmConfEts::Construye()
{
    setWindowTitle(QStringLiteral("Configuración de Etiquetas"));
    using form_support::named;
    // Makes one field and registers it under its name, as a tick or a text box. A widget left out
    // of both hashes would be neither loaded nor handed over for saving.
    auto nuevoCampo = [this](QWidget* padre, QFormLayout* forma, const char* nombre, const char* titulo) {
        const QString n = QString::fromLatin1(nombre);
        if (ConfEts::Es_Marca(n)) {
            auto* c = named<QCheckBox>(padre, n, QString::fromUtf8(titulo));
            m_marcas.insert(n, c);
            forma->addRow(c);
        } else {
            auto* t = named<QLineEdit>(padre, n);
            m_cajas.insert(n, t);
            forma->addRow(QString::fromUtf8(titulo), t);
        }
    };
    auto* principal = new QHBoxLayout(this);
    auto* izquierda = new QGridLayout;
    principal->addLayout(izquierda);

    auto* dimensiones = named<QGroupBox>(this, QStringLiteral("Frame1"), QStringLiteral("Dimensiones de la Etiqueta:"));
    auto* fDim = new QFormLayout(dimensiones);
    nuevoCampo(dimensiones, fDim, "ancho_etiqueta", "A&ncho de Etiqueta:");
    nuevoCampo(dimensiones, fDim, "alto_etiqueta", "A&lto de Etiqueta:");
    izquierda->addWidget(dimensiones, 0, 0);
    auto* papel = named<QGroupBox>(this, QStringLiteral("Frame2"), QStringLiteral("Configuración papel:"));
    auto* fPapel = new QFormLayout(papel);
    fPapel->addRow(new QLabel(QStringLiteral("Nº etiquetas por hoja de papel:"), papel));
    nuevoCampo(papel, fPapel, "filas", "&Nº filas:");
    nuevoCampo(papel, fPapel, "columnas", "Nº c&olumnas:");
    fPapel->addRow(new QLabel(QStringLiteral("Márgenes hoja de papel:"), papel));
    nuevoCampo(papel, fPapel, "sup_margen", "&Superior:");
    nuevoCampo(papel, fPapel, "lat_margen", "&Lateral:");
    izquierda->addWidget(papel, 1, 0);

    int fila = 0;
    for (const Grupo_ConfEts& g : gruposCara(1)) {
        auto* caja = new QGroupBox(QString::fromUtf8(g.titulo), this);
        auto* forma = new QFormLayout(caja);
        for (const auto& [nombre, titulo] : g.campos)
            nuevoCampo(caja, forma, nombre, titulo);
        // The five groups fill column 1 from top to bottom and then column 2: the fourth (fila 3)
        // goes to row 0, column 2, and the fifth to row 1. That leaves row 2, column 2 for the
        // logo button.
        izquierda->addWidget(caja, fila % 3, 1 + fila / 3);
        ++fila;
    }
    auto* command16 = named<QPushButton>(this, QStringLiteral("Command16"), QStringLiteral("Insertar logotipo"));
    izquierda->addWidget(command16, 2, 2);

    // Preview of the label.
    Picture1 = named<QWidget>(this, QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    QPalette blanco = Picture1->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    Picture1->setPalette(blanco);
    auto* marco = new QWidget(this);
    platform::resizeTwips(marco, int(kAnchoVista), int(kAltoVista));
    marco->setMinimumSize(marco->size());
    // As a child of the fixed-size frame the preview can be resized to the label's proportions
    // without disturbing the grid, and is clipped at the frame's edge.
    Picture1->setParent(marco);
    izquierda->addWidget(marco, 3, 0, 1, 2);
    const std::pair<const char*, const char*> marcadores[] = {
        {"PVP", "P.V.P.:"}, {"concepto", "Concepto:"}, {"Referencia", "Referencia:"}, {"TextoL", "Texto libre:"},
        {"cbarras", "|||||||||||"}, {"Image1", ""}, {"PVP2", "P.V.P.:"}, {"concepto2", "Concepto:"},
        {"Referencia2", "Referencia:"}, {"TextoL2", "Texto libre:"}, {"cbarras2", "|||||||||||"}, {"Image2", ""}};
    for (const auto& [nombre, texto] : marcadores) {
        auto* l = named<QLabel>(Picture1, QString::fromLatin1(nombre), QString::fromUtf8(texto));
        if (QByteArray(nombre).startsWith("cbarras")) {
            l->setStyleSheet(QStringLiteral("background: black;"));
        }
        // Lets a logo stretch to the size given in its file instead of showing at the picture's
        // own size.
        l->setScaledContents(true);
        m_marcadores.insert(QString::fromLatin1(nombre), l);
    }

    auto* abajo = new QVBoxLayout;
    auto* check13 = named<QCheckBox>(this, QStringLiteral("Check13"), QStringLiteral("&Etiqueta doble"));
    auto* chEAN = named<QCheckBox>(this, QStringLiteral("chEAN"), QStringLiteral("&Formato EAN13-EAN8"));
    // These two ticks are not made by nuevoCampo, so they must be registered by hand to be loaded
    // and saved with the rest.
    m_marcas.insert(QStringLiteral("Check13"), check13);
    m_marcas.insert(QStringLiteral("chEAN"), chEAN);
    // The "#" is only there to make the text clickable; the page to open is chosen in the
    // linkActivated connection.
    auto* label76 = named<QLabel>(
        this, QStringLiteral("Label76"),
        QStringLiteral("<a href=\"#\">Pinche aquí para informarse sobre cómo imprimir códigos de barra en formato EAN</a>"));
    abajo->addWidget(check13);
    abajo->addWidget(chEAN);
    abajo->addWidget(label76);
    auto botones = form_support::acceptExitRow(this, QStringLiteral("Command1"), QStringLiteral("Command2"));
    botones.accept->setText(QStringLiteral("Ok (F6)"));
    botones.exit->setText(QStringLiteral("Cancelar"));
    abajo->addLayout(botones.row);
    izquierda->addLayout(abajo, 3, 2);

    // Second face.
    Picture2 = named<QWidget>(this, QStringLiteral("Picture2"));
    auto* derecha = new QVBoxLayout(Picture2);
    derecha->addWidget(new QLabel(QStringLiteral("LA OTRA CARA DE LA ETIQUETA"), Picture2));
    // Object names matched by position with the groups of the second face: five names for five
    // groups, so a new group needs a name here too.
    const char* marcos[] = {"Frame10", "Frame12", "Frame11", "Frame9", "Frame8"};
    int i = 0;
    for (const Grupo_ConfEts& g : gruposCara(2)) {
        auto* caja = named<QGroupBox>(Picture2, QString::fromLatin1(marcos[i++]), QString::fromUtf8(g.titulo));
        auto* forma = new QFormLayout(caja);
        for (const auto& [nombre, titulo] : g.campos)
            nuevoCampo(caja, forma, nombre, titulo);
        derecha->addWidget(caja);
    }
    auto* command3 = named<QPushButton>(Picture2, QStringLiteral("Command3"), QStringLiteral("Insertar logotipo"));
    derecha->addWidget(command3);
    principal->addWidget(Picture2);

    Basico::resaltaCampos(this);
    // Each name is in just one of the two hashes and the other lookup gives nullptr, so a single
    // connection is made per field.
    for (const QString& n : camposQueRedibujan()) {
        if (QLineEdit* t = caja(n))
            connect(t, &QLineEdit::textChanged, this, [this] { Redibuja_Etiqueta(); });
        if (QCheckBox* c = marca(n))
            connect(c, &QCheckBox::toggled, this, [this] { Redibuja_Etiqueta(); });
    }
    connect(check13, &QCheckBox::toggled, this, [this] { Etiquetas_Dobles(); });
    auto logo = [this](const QString& fichero) {
        if (Dialogo_Logotipo())
            Dialogo_Logotipo()(fichero, this);
        // The dialog may have changed the logo file, which no field signal would report, so the
        // preview is drawn again.
        Redibuja_Etiqueta();
    };
    // Checked once, while the window is built: a logo dialog installed later enables the buttons
    // only in windows opened after that.
    command16->setEnabled(bool(Dialogo_Logotipo()));
    command3->setEnabled(bool(Dialogo_Logotipo()));
    connect(command16, &QPushButton::clicked, this, [this, logo] { logo(m_ficheros.FicheroLogo); });
    connect(command3, &QPushButton::clicked, this, [this, logo] { logo(m_ficheros.FicheroLogo2); });
    connect(label76, &QLabel::linkActivated, this, [] { platform::openDocument(Pagina_Ayuda_EAN()); });
    connect(botones.accept, &QPushButton::clicked, this, [this] { Aceptar(); });
    connect(botones.exit, &QPushButton::clicked, this, [this] { reject(); });
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_F6, [this] { Aceptar(); });
    teclas->onRelease(Qt::Key_Escape, [this] { reject(); });
}

void frmConfEts::Carga_Etiqueta()
{
    // Each setText or setChecked that changes a widget emits its signal; without this flag the
    // preview would be redrawn again and again from half-loaded fields.
    m_cargando = true;
    const ConfEts::Campos campos = ConfEts::Carga_Etiqueta(m_ficheros);
    // A stored field without a widget is skipped, and a widget without a stored field keeps its
    // initial state, empty or unticked.
    for (auto it = campos.begin(); it != campos.end(); ++it) {
        if (QLineEdit* t = caja(it.key()))
            t->setText(it.value());
        else if (QCheckBox* c = marca(it.key()))
            c->setChecked(it.value() == QStringLiteral("1"));
    }
    m_cargando = false;
}

// Gathers the registered fields as they stand, texts unchecked. Those of the second face are
// included even while it is hidden, so unticking Check13 does not drop them from what is passed on
// for saving.
ConfEts::Campos frmConfEts::Campos() const
{
    ConfEts::Campos c;
    for (auto it = m_cajas.begin(); it != m_cajas.end(); ++it)
        c.insert(it.key(), it.value()->text());
    for (auto it = m_marcas.begin(); it != m_marcas.end(); ++it)
        c.insert(it.key(), it.value()->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    return c;
}

double frmConfEts::valor(const QString& nombre) const
{
    const QLineEdit* t = caja(nombre);
    return t ? ConfEts::Valor_Linea(t->text()) : 0.0;
}

// The second face is shown or hidden before adjustSize so that the window takes the size of what
// is visible, and centring comes last because it depends on that size.
void frmConfEts::Etiquetas_Dobles()
{
    const bool doble = marca(QStringLiteral("Check13"))->isChecked();
    Picture2->setVisible(doble);
    adjustSize();
    Redibuja_Etiqueta();
    Basico::Centra_Formulario(this);
}

void frmConfEts::Coloca(QWidget* marcador, const QString& h, const QString& v, double s)
{
    const double k = kAltoVista / kAnchoVista;
    platform::moveTwips(marcador, int(valor(h) * s), int(valor(v) * s * k));
}

// Draws one logo from its file, whose lines are the picture, the horizontal start, the width, the
// vertical start and the height. Without that file the label is hidden; a numeric line missing
// from a short file counts as 0.
void frmConfEts::Dibuja_Logotipo(QLabel* imagen, const QString& fichero, double s)
{
    if (!ConfEts::Existe(fichero)) {
        imagen->hide();
        return;
    }
    const QStringList l = ConfEts::Lineas(fichero);
    auto v = [&l](int i) { return i < l.size() ? ConfEts::Valor_Linea(l.at(i)) : 0.0; };
    const QString ruta = Basico::Ruta_Imagen_O_Avisa(l.value(0).trimmed(), QStringLiteral("del logotipo de la etiqueta"));
    const QPixmap foto = ruta.isEmpty() ? QPixmap() : platform::pixmapFromFile(ruta);
    if (!foto.isNull())
        imagen->setPixmap(foto);
    const double k = kAltoVista / kAnchoVista;
    // The file keeps each start next to its size, while the geometry takes both starts first,
    // hence the order 1, 3, 2, 4.
    platform::setGeometryTwips(imagen, int(v(1) * s), int(v(3) * s * k), int(v(2) * s), int(v(4) * s * k));
    imagen->show();
}

// Works in two steps: the ticks decide which markers show, then the label's size gives the scale
// by which they are placed. The first step comes before the size check, so ticks take effect even
// when the size is missing.
void frmConfEts::Redibuja_Etiqueta()
{
    if (m_cargando)
        return;
    const bool doble = marca(QStringLiteral("Check13"))->isChecked();
    auto muestra = [this](const char* nombre, bool visible) {
        m_marcadores.value(QString::fromLatin1(nombre))->setVisible(visible);
    };
    auto marcado = [this](const char* nombre) { return marca(QString::fromLatin1(nombre))->isChecked(); };
    muestra("cbarras", marcado("Check1"));
    muestra("PVP", marcado("Check2"));
    muestra("concepto", marcado("Check3"));
    muestra("Referencia", marcado("Check5"));
    // The free text has no print tick: its marker shows on the first face in any case, and on the
    // second whenever the label is double.
    muestra("TextoL", true);
    muestra("cbarras2", marcado("Check8") && doble);
    muestra("PVP2", marcado("Check12") && doble);
    muestra("concepto2", marcado("Check10") && doble);
    muestra("Referencia2", marcado("Check6") && doble);
    muestra("TextoL2", doble);

    const double w = valor(QStringLiteral("ancho_etiqueta")), h = valor(QStringLiteral("alto_etiqueta"));
    if (w <= 0 || h <= 0)
        return;   // no scale without a size: the preview stays as it was
    // Twips of preview per millimetre, the smaller of the two ratios so that both sides fit. A
    // label of 100 by 50 gives min(37.35, 60.3) = 37.35, and the preview becomes 3735 by 1867
    // twips, the fraction cut off.
    const double s = std::min(kAnchoVista / w, kAltoVista / h);
    platform::setGeometryTwips(Picture1, 0, 0, int(w * s), int(h * s));
    const double k = kAltoVista / kAnchoVista;
    // The face's suffix is added to the marker and field names: "h_PVP" for the first face,
    // "h_PVP2" for the second.
    for (const char* cara : {"", "2"}) {
        const QString n = QString::fromLatin1(cara);
        QWidget* barras = m_marcadores.value(QStringLiteral("cbarras") + n);
        Coloca(barras, QStringLiteral("h_cbarras") + n, QStringLiteral("v_cbarras") + n, s);
        // At least 1 twip each way, so an empty or negative size never reaches the resize.
        platform::resizeTwips(barras, std::max(1, int(valor(QStringLiteral("ancho_cbarras") + n) * s)),
                              std::max(1, int(valor(QStringLiteral("alto_cbarras") + n) * s * k)));
        Coloca(m_marcadores.value(QStringLiteral("PVP") + n), QStringLiteral("h_PVP") + n, QStringLiteral("v_PVP") + n, s);
        Coloca(m_marcadores.value(QStringLiteral("concepto") + n), QStringLiteral("h_concepto") + n,
               QStringLiteral("v_concepto") + n, s);
        Coloca(m_marcadores.value(QStringLiteral("Referencia") + n), QStringLiteral("h_ref") + n,
               QStringLiteral("v_ref") + n, s);
        // The suffix alone does not work here: the first face spells these fields with a capital T
        // and the second with a small one, and the hash keys are case-sensitive.
        Coloca(m_marcadores.value(QStringLiteral("TextoL") + n), n.isEmpty() ? QStringLiteral("h_Texto") : QStringLiteral("h_texto2"),
               n.isEmpty() ? QStringLiteral("v_Texto") : QStringLiteral("v_texto2"), s);
    }
    // The hash holds plain QWidget pointers, but Construye puts only QLabel objects in it, so the
    // cast holds.
    Dibuja_Logotipo(static_cast<QLabel*>(m_marcadores.value(QStringLiteral("Image1"))), m_ficheros.FicheroLogo, s);
    Dibuja_Logotipo(static_cast<QLabel*>(m_marcadores.value(QStringLiteral("Image2"))), m_ficheros.FicheroLogo2, s);
}

// When the write reports failure the dialog stays open with the fields as typed, so the user can
// try again or cancel.
void frmConfEts::Aceptar()
{
    if (ConfEts::GrabaEtiqueta(m_ficheros, Campos()))
        accept();
}
