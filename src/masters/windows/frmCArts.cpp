/*
 * Edits the list of component articles that belongs to one article card, either as a composite or
 * as a partitioned article. Entrar opens the single window and Muestra copies the card's data into
 * a grid; from then on the grid text is the working copy, and Componentes turns it back into
 * records for pricing, checking and saving. The entry row above the grid feeds it through
 * Introduce_Componente, and Fila_Editada tells whether the next entry appends a row or replaces
 * one. Nothing reaches the card until Acepta_Componentes has passed the checks.
 */
#include "masters/windows/frmCArts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QStyle>

#include "dialogs/Monedas.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/numero_tecleado.h"
#include "foundation/valores_sql.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/windows/frmArts.h"
#include "masters/windows/frmLocArts.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/twips.h"

namespace {

// A QPointer becomes null by itself when the window is destroyed, so Entrar and Instancia never
// see a dangling pointer after the user closes it.
QPointer<frmCArts> g_frmCArts;

// Entry row, in twips.
constexpr int kFilaEntrada = 1860;
constexpr int kAltoEntrada = 315;
constexpr int kAnchoConcepto = 4455;
constexpr int kAnchoBoton = 375;

// The run of blanks after "cada" is part of the layout: Ajusta_Controles measures the text up to
// there and puts txtOrig over the gap. A change to the wording must keep "cada" and enough blanks
// for the box.
const QString kTextoParticionado =
    QStringLiteral("Introduzca en la siguiente tabla los productos resultantes por cada               unidades del "
                   "artículo original.");

} // namespace

void frmCArts::Instala()
{
    // The handler is stored in the card's table of dialogs, so this has to run before the card's
    // button can open the window.
    frmArts::Dialogos_Ficha().Compuestos = [](frmArts& ficha) { Entrar(ficha, Basico::areaPrincipal()); };
}

frmCArts* frmCArts::Instancia()
{
    return g_frmCArts.data();
}

frmCArts* frmCArts::Entrar(frmArts& ficha, QMdiArea* area)
{
    // Closing drops whatever was typed there, since only accepting writes to the card. The new
    // window then takes over the global pointer.
    if (g_frmCArts)
        g_frmCArts->close();
    auto* w = new frmCArts();
    g_frmCArts = w;
    w->m_ficha = &ficha;
    // The window edits that card alone.
    connect(&ficha, &QObject::destroyed, w, [w] { w->close(); });
    // Filled before it is shown. The focus is set again after showForm, once the window is on
    // screen.
    w->Muestra(ficha.Compuesto());
    form_support::showForm(w, area);
    Basico::Centra_Formulario(w);
    w->cmbCodigo->setFocus();
    return w;
}

frmCArts::frmCArts(QWidget* parent)
    : QWidget(parent)
{
    // Closing also deletes the window, which is what empties g_frmCArts.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmCArts"));
    setWindowTitle(QStringLiteral("Componentes de artículo"));
    Construye();
}

void frmCArts::Construye()
{
    auto etiqueta = [this](const char* nombre, const QString& texto, int x, int y, int ancho, int alto) {
        auto* l = new QLabel(texto, this);
        l->setObjectName(QString::fromLatin1(nombre));
        platform::setGeometryTwips(l, x, y, ancho, alto);
        return l;
    };
    Option1 = new QRadioButton(QStringLiteral("Artículo compuesto"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    platform::setGeometryTwips(Option1, 240, 120, 2700, 300);
    Option2 = new QRadioButton(QStringLiteral("Artículo particionado"), this);
    Option2->setObjectName(QStringLiteral("Option2"));
    platform::setGeometryTwips(Option2, 3240, 120, 2700, 300);
    Label6 = etiqueta("Label6",
                      QStringLiteral("Un artículo compuesto se compone de otros artículos suministrados por los proveedores.\n"
                                     "\rUn artículo particionado se descompone en otros artículos para su venta."),
                      120, 480, 8760, 600);
    Label6->setWordWrap(true);
    Label9 = etiqueta("Label9", QString(), 120, 1140, 8760, 300);
    txtOrig = form_support::named<QLineEdit>(this, QStringLiteral("txtOrig"));
    txtOrig->setText(QStringLiteral("1"));

    Label4 = etiqueta("Label4", QStringLiteral("&Código"), 120, 1620, 1800, 240);
    Label7 = etiqueta("Label7", QStringLiteral("C&oncepto"), 1920, 1620, kAnchoConcepto, 240);
    Label8 = etiqueta("Label8", QStringLiteral("&Uds/Cant"), 0, 1620, 900, 240);
    Label11 = etiqueta("Label11", QStringLiteral("%Valor"), 0, 1620, 900, 240);

    m_codigos = new QStringListModel(this);
    m_conceptos = new QStringListModel(this);
    // setEditable comes first because an uneditable combo has neither line edit nor completer, and
    // both are used below. NoInsert keeps typed text out of the list. The filter goes on the combo
    // and on its line edit, as either can be the object that receives the key or focus event.
    auto combo = [this](const char* nombre, QStringListModel* modelo) {
        auto* c = form_support::named<QComboBox>(this, QString::fromLatin1(nombre));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setModel(modelo);
        c->completer()->setCaseSensitivity(Qt::CaseInsensitive);
        c->installEventFilter(this);
        c->lineEdit()->installEventFilter(this);
        return c;
    };
    cmbCodigo = combo("cmbCodigo", m_codigos);
    platform::setGeometryTwips(cmbCodigo, 120, kFilaEntrada, 1800, kAltoEntrada);
    cmbConcepto = combo("cmbConcepto", m_conceptos);
    Label4->setBuddy(cmbCodigo);
    Label7->setBuddy(cmbConcepto);
    Command5 = Basico::botonImagen(this, QStringLiteral("Command5"), QString(), int(QStyle::SP_FileDialogContentsView));
    Command5->setToolTip(QStringLiteral("Localizar Artículos"));
    txtUds = form_support::named<QLineEdit>(this, QStringLiteral("txtUds"));
    txtValor = form_support::named<QLineEdit>(this, QStringLiteral("txtValor"));
    Label8->setBuddy(txtUds);
    for (QWidget* w : {static_cast<QWidget*>(txtUds), static_cast<QWidget*>(txtValor)})
        w->installEventFilter(this);
    Picture3 = Basico::botonImagen(this, QStringLiteral("Picture3"), QString(), int(QStyle::SP_ArrowDown));
    Picture3->setToolTip(QStringLiteral("Introducir la línea"));

    Grid = new platform::Grid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    platform::setGeometryTwips(Grid, 120, 2280, 8760, 2700);

    Label1 = etiqueta("Label1", QStringLiteral("Precio base de compra según los componentes:"), 120, 5100, 4200, 255);
    Label3 = etiqueta("Label3", QString(), 4440, 5100, 1500, 255);
    Label2 = etiqueta("Label2", QStringLiteral("Precio base de venta según los componentes:"), 120, 5400, 4200, 255);
    Label5 = etiqueta("Label5", QString(), 4440, 5400, 1500, 255);

    cmbPrecios = form_support::named<QComboBox>(this, QStringLiteral("cmbPrecios"));
    // The order of the entries is the stored value: the index goes to and from TipoPrecio as it
    // is, and Acepta_Componentes tests for 2, the article's price alone. cmbConceptos works the
    // same way with TipoConcepto.
    cmbPrecios->addItems({QStringLiteral("Imprimir precios de componentes y artículo"),
                          QStringLiteral("Imprimir sólo los precios de los componentes"),
                          QStringLiteral("Imprimir sólo el precio del artículo")});
    platform::setGeometryTwips(cmbPrecios, 120, 5820, 4260, kAltoEntrada);
    cmbConceptos = form_support::named<QComboBox>(this, QStringLiteral("cmbConceptos"));
    cmbConceptos->addItems({QStringLiteral("Imprimir conceptos de componentes y artículo"),
                            QStringLiteral("Imprimir sólo los conceptos de los componentes"),
                            QStringLiteral("Imprimir sólo el concepto del artículo")});
    platform::setGeometryTwips(cmbConceptos, 4620, 5820, 4260, kAltoEntrada);

    cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    Command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    platform::setGeometryTwips(cmdOk, 5400, 6360, 1650, 480);
    platform::setGeometryTwips(Command7, 7230, 6360, 1650, 480);
    platform::resizeTwips(this, 9000, 7000);

    // Changing the type toggles both buttons, one off and one on. Reacting only to the one
    // switched on lays the window out once per change.
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Ajusta_Controles();
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Ajusta_Controles();
    });
    // The window passes itself as the destination of the search, and the chosen article comes back
    // through Recibe_Articulo.
    connect(Command5, &QPushButton::clicked, this, [this] {
        if (frmLocArts* loc = frmLocArts::Entrar(QStringLiteral("Concepto"), 5, this, Basico::areaPrincipal()))
            loc->setFocus();
    });
    connect(Picture3, &QPushButton::clicked, this, [this] { Introduce_Componente(); });
    connect(Grid, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { Pulsa_Fila(i.row()); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { Acepta_Componentes(); });
    connect(Command7, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });

    // The user's quotes are kept.
    for (QWidget* w : {static_cast<QWidget*>(cmbCodigo->lineEdit()), static_cast<QWidget*>(cmbConcepto->lineEdit()),
                       static_cast<QWidget*>(txtUds), static_cast<QWidget*>(txtValor), static_cast<QWidget*>(txtOrig)})
        Basico::resaltaAlEnfocar(w, false);
    m_teclas = new form_support::FormKeys(this);
    m_teclas->onRelease(Qt::Key_F6, [this] { Acepta_Componentes(); });
    m_teclas->onRelease(Qt::Key_Escape, [this] { form_support::closeForm(this); });
}

// Loads the card's data in an order that matters: the type must be chosen before Ajusta_Controles
// and Calcula_Precios, because both read it from the option buttons.
void frmCArts::Muestra(const CArts::Compuesto& compuesto)
{
    Prepara_Grid();
    Grid->setRows(0);
    // Column positions are fixed here and relied on elsewhere: 1 code, 2 concept, 3 units, 4
    // value; 0 and 5 stay blank. Componentes, Introduce_Componente and Pulsa_Fila use the same
    // numbers.
    for (const CArts::Componente& c : compuesto.Componentes)
        Grid->addRow({QString(), c.CBarras, c.Concepto, Basico::Numero_SQL(c.Uds), Basico::Numero_SQL(c.Ponderacion), QString()});
    // Without a database the two lists stay empty, but codes and concepts can still be typed.
    if (auto db = Basico::abreVentas()) {
        m_codigos->setStringList(CArts::Codigos_Articulos(*db));
        m_conceptos->setStringList(CArts::Conceptos_Articulos(*db));
    }
    // Clamped to the three entries: a stored 7 selects entry 2 and a negative value selects entry
    // 0.
    cmbPrecios->setCurrentIndex(qBound(0, compuesto.TipoPrecio, 2));
    cmbConceptos->setCurrentIndex(qBound(0, compuesto.TipoConcepto, 2));
    Limpia_Linea();
    (compuesto.TipoCompuesto == 2 ? Option2 : Option1)->setChecked(true);
    // Called directly as well, because setChecked sends no signal when the button was already
    // checked.
    Ajusta_Controles();
    Calcula_Precios();
    // Origin units below 0.1, such as the 0 of an article without them, are shown as 1.
    txtOrig->setText(compuesto.UdsOrigen < 0.1 ? QStringLiteral("1") : Basico::Numero_SQL(compuesto.UdsOrigen));
    Fila_Editada = -1;
}

// With neither button checked the answer is 1, composite.
int frmCArts::Tipo() const
{
    return Option2->isChecked() ? 2 : 1;
}

// Lays out the entry row from left to right for the chosen type, in twips. Composite: the concept
// takes 4455 + 900 = 5355, the search button starts at 7275 and the units at 7650. Partitioned:
// the concept takes 4455, the units start at 6750 and the value at 7650. The last box ends at 8550
// in both cases, so the row keeps its width when the value box goes.
void frmCArts::Ajusta_Controles()
{
    const bool particionado = Option2->isChecked();
    const int anchoValor = 900;
    const int anchoConcepto = particionado ? kAnchoConcepto : kAnchoConcepto + anchoValor;
    int x = 1920;
    platform::setGeometryTwips(cmbConcepto, x, kFilaEntrada, anchoConcepto, kAltoEntrada);
    x += anchoConcepto;
    platform::setGeometryTwips(Command5, x, kFilaEntrada, kAnchoBoton, kAltoEntrada);
    x += kAnchoBoton;
    platform::setGeometryTwips(txtUds, x, kFilaEntrada, 900, kAltoEntrada);
    platform::moveTwips(Label8, x, 1620);
    platform::setGeometryTwips(Label7, 1920, 1620, x - 1920, 240);
    x += 900;
    platform::setGeometryTwips(txtValor, x, kFilaEntrada, anchoValor, kAltoEntrada);
    platform::moveTwips(Label11, x, 1620);
    platform::setGeometryTwips(Picture3, 8880 - kAnchoBoton, kFilaEntrada, kAnchoBoton, kAltoEntrada);
    txtValor->setVisible(particionado);
    Label11->setVisible(particionado);
    // Comes after the boxes are placed, because the grid copies their widths.
    Prepara_Grid();
    if (particionado) {
        Label9->setText(kTextoParticionado);
        // The box sits in the gap the instruction leaves after "cada".
        const QString antes = kTextoParticionado.left(kTextoParticionado.indexOf(QLatin1String("cada")) + 5);
        const int izquierda = Label9->x() + Label9->fontMetrics().horizontalAdvance(antes);
        txtOrig->setGeometry(izquierda, Label9->y() - 2, Label9->fontMetrics().horizontalAdvance(QStringLiteral("0000000")),
                             Label9->height() + 4);
    } else {
        Label9->setText(QStringLiteral(
            "Introduzca en la siguiente tabla los artículos y las unidades que conforman el producto resultante:"));
    }
    txtOrig->setVisible(particionado);
    // The prices worked out from components are shown for composite articles alone.
    for (QLabel* l : {Label1, Label3, Label2, Label5})
        l->setVisible(!particionado);
}

// Aligns each grid column with the entry box above it; the concept column also spans the search
// button. For a composite article the value column gets width 0, which hides it but keeps its
// text, so the values are still there if the type is switched back.
void frmCArts::Prepara_Grid()
{
    Grid->setCols(6);
    Grid->setFixedRows(0);
    Grid->setFixedCols(0);
    const QRect codigo = platform::geometryTwips(cmbCodigo);
    const QRect concepto = platform::geometryTwips(cmbConcepto);
    const int anchos[] = {300,
                          codigo.width(),
                          concepto.width() + kAnchoBoton,
                          platform::geometryTwips(txtUds).width(),
                          Option2->isChecked() ? platform::geometryTwips(txtValor).width() : 0,
                          0};
    for (int c = 0; c < 6; ++c)
        Grid->setColWidth(c, anchos[c]);
}

void frmCArts::Limpia_Linea()
{
    cmbCodigo->setEditText(QString());
    cmbCodigo->setFocus();
    cmbConcepto->setEditText(QString());
    txtUds->setText(QStringLiteral("1"));
    txtValor->clear();
}

// Builds the records from the grid text, row by row. The value column is read for both types, even
// while it is hidden.
std::vector<CArts::Componente> frmCArts::Componentes() const
{
    std::vector<CArts::Componente> componentes;
    for (int f = 0; f < Grid->rows(); ++f)
        componentes.push_back({Grid->textMatrix(f, 1), Grid->textMatrix(f, 2), Basico::Numero_Tecleado(Grid->textMatrix(f, 3)),
                               Basico::Numero_Tecleado(Grid->textMatrix(f, 4))});
    return componentes;
}

// Prices the rows now in the grid for the current type and currency. Without a database the labels
// show a default Precios_Componentes. Introduce_Componente and Pulsa_Fila call it after changing
// the rows, because Acepta_Componentes passes the label texts on to the card.
void frmCArts::Calcula_Precios()
{
    CArts::Precios_Componentes p;
    if (auto db = Basico::abreVentas())
        p = CArts::Calcula_Precios(*db, Componentes(), Tipo(), Basico::Moneda_Activa);
    Label3->setText(Monedas::Formato_Moneda_Articulo(Basico::Moneda_Activa, p.Compra));
    Label5->setText(Monedas::Formato_Moneda_Articulo(Basico::Moneda_Activa, p.Venta));
}

// Writes the entry row into the grid. When Fila_Editada is -1 or past the end, an empty six-column
// row is added first and becomes the target, so both cases share the same write.
void frmCArts::Introduce_Componente()
{
    if (Fila_Editada < 0 || Fila_Editada >= Grid->rows()) {
        Grid->addRow(QStringList(6, QString()));
        Fila_Editada = Grid->rows() - 1;
    }
    const QString valor = txtValor->text().trimmed();
    // The texts start at column 1 and leave column 0 blank. Numbers are parsed and written again,
    // so the grid holds them in one format; an empty value becomes 0.
    Grid->setRowTexts(Fila_Editada, {cmbCodigo->currentText(), cmbConcepto->currentText(),
                                     Basico::Numero_SQL(Basico::Numero_Tecleado(txtUds->text())),
                                     Basico::Numero_SQL(valor.isEmpty() ? 0 : Basico::Numero_Tecleado(valor))},
                      1);
    Fila_Editada = -1;
    Grid->setTopRow(Grid->rows() - 1);
    Calcula_Precios();
    Limpia_Linea();
}

// Yes deletes the row; any other answer copies it into the entry row. The row being edited stays
// in the grid until Introduce_Componente overwrites it, so leaving the edit unfinished loses
// nothing.
void frmCArts::Pulsa_Fila(int fila)
{
    if (fila < 0 || fila >= Grid->rows())
        return;
    if (platform::msgBox(QStringLiteral("¿Desea eliminar la línea seleccionada?"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Question)
        == platform::MsgResult::Yes) {
        Grid->removeItem(fila);
        Calcula_Precios();
        // Removing a row shifts the ones below. With row 3 being edited and row 1 deleted, a kept
        // index would overwrite a different line, so the next entry is appended instead.
        Fila_Editada = -1;
        return;
    }
    cmbCodigo->setEditText(Grid->textMatrix(fila, 1));
    cmbConcepto->setEditText(Grid->textMatrix(fila, 2));
    txtUds->setText(Grid->textMatrix(fila, 3));
    txtValor->setText(Grid->textMatrix(fila, 4));
    Fila_Editada = fila;
}

// Checks everything before touching the card, so a rejected list leaves the card as it was and the
// window open. The focus goes to the origin units when they are below the 0.1 that a partitioned
// article needs.
void frmCArts::Acepta_Componentes()
{
    const double origen = Basico::Numero_Tecleado(txtOrig->text());
    const std::vector<CArts::Componente> componentes = Componentes();
    const QString error = CArts::Valida_Componentes(componentes, Tipo(), origen);
    if (!error.isEmpty()) {
        platform::aviso(error);
        if (Tipo() == 2 && origen < 0.1)
            txtOrig->setFocus();
        return;
    }
    // The card may have been closed meanwhile, which makes the QPointer null; there is then
    // nothing to write to.
    if (!m_ficha) {
        form_support::closeForm(this);
        return;
    }
    CArts::Compuesto& c = m_ficha->Compuesto();
    c.Componentes = componentes;
    c.TipoConcepto = cmbConceptos->currentIndex();
    c.TipoPrecio = cmbPrecios->currentIndex();
    c.TipoCompuesto = Tipo();
    c.UdsOrigen = origen;
    // Only a composite article whose price mode is not "article price alone" passes its computed
    // prices to the card, purchase from Label3 and sale from Label5. In the other cases the card
    // keeps the prices it had.
    if (c.TipoCompuesto == 1 && c.TipoPrecio != 2) {
        using Caja = Arts::Precios_Ficha::Caja;
        m_ficha->Pon_Precio(Caja::puc, Label3->text());
        m_ficha->Pon_Precio(Caja::pvp, Label5->text());
        m_ficha->caja(Caja::pvp)->setFocus();
    }
    form_support::closeForm(this);
}

// Looks up the concept for the typed code. With an empty code, no database or an unknown code the
// concept box is left as it is, so a text typed by hand survives.
void frmCArts::Rellena_Concepto()
{
    const QString codigo = cmbCodigo->currentText();
    if (codigo.isEmpty())
        return;
    auto db = Basico::abreVentas();
    if (!db)
        return;
    if (const std::optional<QString> concepto = CArts::Concepto_De_Codigo(*db, codigo))
        cmbConcepto->setEditText(*concepto);
}

// The reverse of Rellena_Concepto: the code is replaced only when one is found for the concept.
void frmCArts::Rellena_Codigo()
{
    const QString concepto = cmbConcepto->currentText();
    if (concepto.isEmpty())
        return;
    auto db = Basico::abreVentas();
    if (!db)
        return;
    if (const std::optional<QString> codigo = CArts::Codigo_De_Concepto(*db, concepto))
        cmbCodigo->setEditText(*codigo);
}

void frmCArts::Recibe_Articulo(const Arts::Articulo_Elegido& articulo, bool)
{
    // Setting the text from code does not make the combo lose the focus, so the concept is looked
    // up here explicitly.
    cmbCodigo->setEditText(Arts::Codigo_Elegido(articulo));
    Rellena_Concepto();
    txtUds->setFocus();
    activateWindow();
}

// Moves Enter through the entry row: code, concept, units, and then value for a partitioned
// article. In the last visible box it enters the line. Leaving the code or the concept fills in
// the other one.
bool frmCArts::eventFilter(QObject* o, QEvent* e)
{
    // Matches a plain widget, or a combo through either itself or its line edit.
    auto es = [o](QWidget* w) { return o == w || (qobject_cast<QComboBox*>(w) && o == static_cast<QComboBox*>(w)->lineEdit()); };
    if (e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (es(cmbCodigo))
                cmbConcepto->setFocus();
            else if (es(cmbConcepto))
                txtUds->setFocus();
            else if (o == txtUds && txtValor->isHidden())
                Introduce_Componente();
            else if (o == txtUds)
                txtValor->setFocus();
            else if (o == txtValor)
                Introduce_Componente();
            else
                return QWidget::eventFilter(o, e);
            // Enter is consumed here, so the box does not handle it a second time. A FocusOut goes
            // on to the base class, because the box still needs it.
            return true;
        }
    } else if (e->type() == QEvent::FocusOut) {
        if (es(cmbCodigo))
            Rellena_Concepto();
        else if (es(cmbConcepto))
            Rellena_Codigo();
    }
    return QWidget::eventFilter(o, e);
}
