/*
 * Collects a file path and default values for imported articles, then runs the import with a
 * progress bar. Comprueba_Fichero checks the path and passes on to Incorpora_Articulos, which
 * reads the boxes into ImpVen::Opciones, asks about a zero margin and calls
 * ImpVen::Incorpora_Articulos. That call reports back through a callback that widens Label7 inside
 * Label6 and rewrites Label8. A failed import leaves the window open for another try; a successful
 * one closes it.
 */
#include "masters/windows/frmImpVen.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "dialogs/windows/frmRuta2.h"
#include "foundation/numero_tecleado.h"
#include "foundation/rutas.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/Arts_Listas.h"
#include "masters/ImpVen.h"
#include "platform/documents.h"
#include "platform/messages.h"
#include "platform/windows/twips.h"

namespace {

QPointer<frmImpVen> g_frmImpVen;

// Full width of the progress bar in twips; Label6 is given this width and Label7 grows up to it.
constexpr int kAnchoBarra = 7935;

} // namespace

frmImpVen* frmImpVen::Mostrar(QMdiArea* area)
{
    return form_support::showSingle(g_frmImpVen, area);
}

frmImpVen::frmImpVen(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmImpVen"));
    setWindowTitle(QStringLiteral("Importación de Artículos desde fichero"));

    auto* rejilla = new QGridLayout(this);
    auto* command1 = form_support::named<QPushButton>(this, QStringLiteral("Command1"));
    command1->setText(QStringLiteral("Ruta Fichero a Importar:"));
    Text1 = form_support::named<QLineEdit>(this, QStringLiteral("Text1"));
    rejilla->addWidget(command1, 0, 0);
    rejilla->addWidget(Text1, 0, 1, 1, 4);

    int fila = 1;
    // Adds a captioned combo at row fila and moves fila on, so the order of the calls is the order
    // on screen: the three below take rows 1 to 3 and leave fila at 4.
    auto combo = [&](const char* nombre, const QString& rotulo, const QStringList& lista) {
        auto* c = form_support::named<QComboBox>(this, QString::fromLatin1(nombre));
        c->setEditable(true);
        // Text that is not in the list may be typed as a default, but Enter does not add it to the
        // list.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->addItems(lista);
        // Filling an empty combo selects its first entry; without this, that entry would be taken
        // as the default for the import.
        c->setEditText(QString());
        auto* l = new QLabel(rotulo, this);
        // Makes the Alt key of the caption's & letter move the focus to the combo.
        l->setBuddy(c);
        rejilla->addWidget(l, fila, 0);
        rejilla->addWidget(c, fila, 1, 1, 4);
        ++fila;
        return c;
    };
    cmbFamilia = combo("cmbFamilia", QStringLiteral("&Familia por defecto:"), Arts::ActualizaFamilias());
    cmbProveedor = combo("cmbProveedor", QStringLiteral("&Proveedor por defecto:"), Arts::ActualizaProveedores());
    cmbMarca = combo("cmbMarca", QStringLiteral("&Marca por defecto:"), Arts::ActualizaMarcas());
    // Puts the label in column c and the box in c + 1, and leaves fila to the caller; that is how
    // minimum and maximum share row 6, in columns 0 and 2.
    auto caja = [&](const char* nombre, const QString& rotulo, int f, int c) {
        auto* e = form_support::named<QLineEdit>(this, QString::fromLatin1(nombre));
        auto* l = new QLabel(rotulo, this);
        l->setBuddy(e);
        rejilla->addWidget(l, f, c);
        rejilla->addWidget(e, f, c + 1);
        return e;
    };
    Text2 = caja("Text2", QStringLiteral("Mar&gen precios por defecto:"), fila, 0);
    rejilla->addWidget(new QLabel(QStringLiteral("%"), this), fila++, 2);
    txtExistencias = caja("txtExistencias", QStringLiteral("&Existencias por defecto:"), fila++, 0);
    txtMinimas = caja("txtMinimas", QStringLiteral("Exist. &Mínimas por defecto:"), fila, 0);
    txtMaximas = caja("txtMaximas", QStringLiteral("Exist.Má&ximas por defecto:"), fila++, 2);

    // The progress bar: Label7 grows inside Label6; Label8 the status below.
    Label6 = form_support::named<QLabel>(this, QStringLiteral("Label6"));
    Label6->setAutoFillBackground(true);
    Label6->setBackgroundRole(QPalette::Window);
    Label6->setFrameShape(QFrame::Panel);
    Label6->setFrameShadow(QFrame::Sunken);
    platform::resizeTwips(Label6, kAnchoBarra, 255);
    // Freezes the size just set, so the grid cannot stretch the trough away from the width the
    // progress is worked out against.
    Label6->setFixedSize(Label6->size());
    // A child of Label6 and outside the grid, so its width can be set freely as the import
    // advances.
    Label7 = form_support::named<QLabel>(Label6, QStringLiteral("Label7"));
    Label7->setStyleSheet(QStringLiteral("background-color: blue;"));
    platform::setGeometryTwips(Label7, 0, 0, 0, 255);
    Label8 = form_support::named<QLabel>(this, QStringLiteral("Label8"));
    rejilla->addWidget(Label6, fila++, 0, 1, 5);
    rejilla->addWidget(Label8, fila++, 0, 1, 5);
    for (QLabel* l : {Label6, Label7, Label8})
        l->hide();

    const form_support::AcceptExitRow botones =
        form_support::acceptExitRow(this, QStringLiteral("cmdOk"), QStringLiteral("Command7"));
    rejilla->addLayout(botones.row, fila, 0, 1, 5);

    connect(command1, &QPushButton::clicked, this, [this] { Elige_Fichero(); });
    connect(botones.accept, &QPushButton::clicked, this, [this] { Comprueba_Fichero(); });
    connect(botones.exit, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    Basico::resaltaCampos(this, false);
    m_teclas = new form_support::FormKeys(this);
    m_teclas->onRelease(Qt::Key_Escape, [this] { form_support::closeForm(this); });
    m_teclas->onRelease(Qt::Key_F6, [this] { Comprueba_Fichero(); });
    // Return is the main key and Enter the one on the keypad; Qt reports them as different keys.
    m_teclas->onRelease(Qt::Key_Return, [this] { Comprueba_Fichero(); });
    m_teclas->onRelease(Qt::Key_Enter, [this] { Comprueba_Fichero(); });
    Basico::Centra_Formulario(this);
}

void frmImpVen::Elige_Fichero()
{
    // An empty answer leaves the path already in Text1 as it was.
    const QString ruta = frmRuta2::Selecciona(QString(), platform::documentsFolder(), false);
    if (!ruta.isEmpty())
        Text1->setText(ruta);
}

void frmImpVen::Comprueba_Fichero()
{
    // Drops an Aceptar, F6 or Enter that arrives while an import is running, so a second one
    // cannot start inside it.
    if (m_trabajando)
        return;
    const QString nombre = Text1->text();
    if (nombre.isEmpty()) {
        platform::aviso(QStringLiteral("Ha de seleccionar el archivo a importar"));
        // The chooser only fills Text1; the user has to accept again to go on with the new path.
        Elige_Fichero();
        return;
    }
    // A bare name is a file of the data folder; a path is opened as given.
    const QString ruta = QFileInfo(nombre).isAbsolute() ? nombre : Basico::Ruta_Fichero(nombre);
    // isFile is false for a folder as well as for a missing path, so both end here.
    if (!QFileInfo(ruta).isFile()) {
        platform::aviso(QStringLiteral("No se encontró el archivo a importar"));
        Elige_Fichero();
        return;
    }
    Incorpora_Articulos();
}

void frmImpVen::Incorpora_Articulos()
{
    const QString nombre = Text1->text();
    // Has to resolve the name exactly as Comprueba_Fichero did, or the file imported would not be
    // the one checked.
    const QString ruta = QFileInfo(nombre).isAbsolute() ? nombre : Basico::Ruta_Fichero(nombre);
    // Each box: empty is 0, a number with a decimal comma or point, anything else is told.
    ImpVen::Opciones o;
    // Each box is paired with the field of o that it fills; rotulos below is matched by position,
    // so both lists must keep the same order.
    const std::pair<QLineEdit*, double*> cajas[] = {
        {Text2, &o.Margen}, {txtExistencias, &o.Existencias}, {txtMinimas, &o.Minimas}, {txtMaximas, &o.Maximas}};
    const QString rotulos[] = {QStringLiteral("Margen precios por defecto"), QStringLiteral("Existencias por defecto"),
                               QStringLiteral("Exist. Mínimas por defecto"), QStringLiteral("Exist. Máximas por defecto")};
    for (size_t i = 0; i < std::size(cajas); ++i) {
        const QString texto = cajas[i].first->text().trimmed();
        if (texto.isEmpty())
            continue;
        const std::optional<double> n = Basico::Numero_De_Caja(texto, rotulos[i]);
        // Stops at the first box that is not a number, before the status is shown or the import
        // begins.
        if (!n) {
            cajas[i].first->setFocus();
            return;
        }
        *cajas[i].second = *n;
    }
    o.Familia = cmbFamilia->currentText();
    o.Proveedor = cmbProveedor->currentText();
    o.Marca = cmbMarca->currentText();

    Label8->setText(QStringLiteral("Procesando espere ..."));
    Label8->show();
    // Painted at once, because the import below keeps the event loop from doing it.
    Label8->repaint();
    // Compares against a small limit instead of exactly 0: an empty box or 0 asks the question, as
    // does a negative margin, while 0.5 skips it and leaves Mantiene_Precios as Opciones sets it.
    if (o.Margen < 0.00001)
        o.Mantiene_Precios =
            platform::msgBox(QStringLiteral("¿Desea mantener un margen de venta del 0% sobre el costo?\r\nSi elige no, se "
                                            "importarán los artículos sin atribuirles precio de venta."),
                             platform::MsgButtons::YesNo, platform::MsgIcon::None, QStringLiteral("Atención"))
            == platform::MsgResult::Yes;
    // Back to zero width, since an earlier failed import may have left the bar partly filled.
    platform::resizeTwips(Label7, 0, 255);
    Label6->show();
    Label7->show();

    m_trabajando = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ImpVen::Resultado r = ImpVen::Incorpora_Articulos(ruta, o, [this](int hecho, int total, ImpVen::Fase fase) {
        // The cast keeps the division from being done in integers, where more than 7935 rows would
        // give 0. With 50 of 200 done, 7935 / 200 * 50 is 1983.75 twips, a quarter of the bar.
        platform::resizeTwips(Label7, double(kAnchoBarra) / total * hecho, 255);
        Label8->setText((fase == ImpVen::Fase::Comprobando ? QStringLiteral("Comprobado %1 / %2")
                                                           : QStringLiteral("Incorporado %1 / %2"))
                            .arg(hecho)
                            .arg(total));
        Label6->repaint();
        Label8->repaint();
    });
    // Cursor and flag are put back before either outcome is told, so the message boxes do not
    // appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    m_trabajando = false;
    if (!r.Ok) {
        for (QLabel* l : {Label6, Label7, Label8})
            l->hide();
        platform::aviso(r.Error);
        return;
    }
    // One arg call replaces both %1 marks: 120 rows give "Incorporado 120 / 120".
    Label8->setText(QStringLiteral("Incorporado %1 / %1").arg(r.Filas));
    platform::resizeTwips(Label7, kAnchoBarra, 255);
    platform::msgBox(QStringLiteral("La importación fue realizada con éxito"), platform::MsgButtons::Ok,
                     platform::MsgIcon::Information, QStringLiteral("Atención"));
    form_support::closeForm(this);
}
