// The line entry of the document editor: the entry row, its lookups and prices, the grid's
// lines and the line actions.
#include "documents/windows/frmUniversal.h"

#include <algorithm>
#include <array>
#include <optional>

#include <QApplication>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "dialogs/Monedas.h"
#include "dialogs/windows/frmYesNoMem.h"
#include "documents/Cursor.h"
#include "documents/windows/frmGestLinea.h"
#include "documents/windows/frmLCon.h"
#include "foundation/ConfGral_ajustes.h"
#include "foundation/campos.h"
#include "foundation/ajustes_venta.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/descuento_tecleado.h"
#include "foundation/numero_tecleado.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/completador.h"
#include "foundation/valores_sql.h"
#include "foundation/windows/formularios.h"
#include "masters/Arts_Consultas.h"
#include "masters/Arts_Impuestos.h"
#include "masters/CArts.h"
#include "masters/Impuestos.h"
#include "masters/windows/frmArts.h"
#include "masters/windows/frmLocArts.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/key_presses.h"
#include "platform/windows/lazy_text_edit.h"
#include "platform/windows/twips.h"
#include "dialogs/preguntas_recordadas.h"
#include "sales/Arts_Existencias.h"

namespace {

// Looks up the code or concept typed in the entry row, fills price, discount and stock from it,
// and turns the row into a line of the grid. The grid holds the lines plus one empty last row;
// code that changes lines copies them with Lineas(), edits the copy and writes it back with
// Escribe_Filas. m_filaEditada is the line being changed, or -1 for a new one. m_recalculoActivo
// keeps price and total from recalculating each other. Inserting a line or acting on one ends in
// Actualiza_Final, which brings the totals up to date.
const QColor kGrisFilaLineas(224, 224, 224);
const QColor kGrisTasaLineas(128, 128, 128);
// Compared whole with the active profile; on a match the entry row shows no stock heading.
const QString kPerfilRestringidoLineas = QStringLiteral("10100000000");

QString nombreFormLineas()
{
    return Universal::Estado().Nombre_Form;
}

QString moneda()
{
    return Basico::Moneda_Activa;
}

// The number boxes of the entry row (units, price, discount, total) read strictly, each in the
// point form the grid and the files keep ("1,10" is "1.10", "1.234,56" is "1234.56"); empty
// boxes stay empty. A box holding text that is no number is told and gets the focus: nullopt.
const char* const kRotulosEntrada[] = {"Uds.", "Prec. Unit.", "%Dto", "Total"};

// The first number box of the entry row holding text that is no number, or -1.
int cajaNoNumero(const std::array<QLineEdit*, 4>& cajas)
{
    // The index returned is also the index into kRotulosEntrada, so callers must pass the boxes in
    // that order. Blank boxes pass.
    for (size_t i = 0; i < cajas.size(); ++i) {
        const QString t = cajas[i]->text().trimmed();
        if (!t.isEmpty() && !Basico::Lee_Numero_Tecleado(t))
            return int(i);
    }
    return -1;
}

// Units within what a line takes, as at the till (an empty box is no line yet).
bool unidadesEnRango(const QLineEdit* uds)
{
    const QString t = uds->text().trimmed();
    return t.isEmpty() || Basico::Lee_Unidades_Tecleadas(t).has_value();
}

// Both tests run before a text is converted, so a refused row keeps what was typed. Blank boxes
// come back as empty strings, in the order of the boxes.
std::optional<std::array<QString, 4>> numerosEntrada(const std::array<QLineEdit*, 4>& cajas)
{
    if (const int mala = cajaNoNumero(cajas); mala >= 0) {
        Basico::Avisa_No_Numero(QString::fromLatin1(kRotulosEntrada[mala]));
        cajas[size_t(mala)]->setFocus();
        return std::nullopt;
    }
    if (!unidadesEnRango(cajas[0])) {
        platform::aviso(Basico::Texto_Unidades_No_Validas(cajas[0]->text()));
        cajas[0]->setFocus();
        return std::nullopt;
    }
    std::array<QString, 4> out;
    for (size_t i = 0; i < cajas.size(); ++i) {
        QString t = cajas[i]->text().trimmed();
        if (t.isEmpty())
            continue;
        // The points go first: once the comma has become a point, the two could not be told apart.
        if (t.contains(u',')) {
            t.remove(u'.');
            t.replace(u',', u'.');
        } else if (t.count(u'.') > 1) {
            // Several points without a comma are thousands marks: "1.234.567" gives "1234567",
            // while the single point of "1.10" stays decimal.
            t.remove(u'.');
        }
        out[i] = t;
    }
    return out;
}

// A typed comma is a decimal point in the number boxes of the entry row.
bool comaEnPunto(QObject* watched, QEvent* event)
{
    // The cast is not checked, so the caller must pass a key event.
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->text() != QLatin1String(","))
        return false;
    if (auto* caja = qobject_cast<QLineEdit*>(watched)) {
        // insert() works at the cursor and replaces a selection, as the typed key would, and it
        // fires textChanged.
        caja->insert(QStringLiteral("."));
        return true;
    }
    return false;
}

} // namespace

// --- Connections ---------------------------------------------------------------------------

void frmUniversal::Conecta_Lineas()
{
    // textChanged fires for setText as well as for typing, so these handlers and the one for the
    // total would set each other off if m_recalculoActivo did not stop them.
    for (QLineEdit* c : {txtUds, txtPrecio, txtDto})
        connect(c, &QLineEdit::textChanged, this, [this] { Calcula_Total_Linea(); });
    connect(txtTotal_Linea, &QLineEdit::textChanged, this, [this] { Calcula_Precio_Desde_Total(); });
    connect(cmbConcepto, &QComboBox::editTextChanged, this, [this](const QString& texto) {
        // A concept over 50 characters opens the long text editor. It must not open a second time
        // while it is on screen, nor when the accepted text, which may itself pass 50, is put back
        // in the box.
        if (texto.size() > 50 && !frmLCon::Visible() && !m_ponConceptoLargo) {
            const QString largo = frmLCon::Edita(texto, this);
            // The text accepted there is put in the box, not edited again.
            if (largo != texto) {
                const QScopedValueRollback poniendo(m_ponConceptoLargo, true);
                cmbConcepto->setEditText(largo);
            }
        }
    });
    connect(Picture3, &QToolButton::clicked, this, [this] { Confirma_Linea(); });
    connect(Command8, &QToolButton::clicked, this, [this] { Convierte_Precio_En_Base(); });
    connect(Command11, &QToolButton::clicked, this, [this] { Convierte_Precio_En_Final(); });
    connect(Command12, &QToolButton::clicked, this, [this] { Muestra_Imagen_Articulo(); });
    // A mouse press on a line (not the entry row) asks what to do with it.
    connect(Grid, &QAbstractItemView::pressed, this, [this](const QModelIndex& indice) {
        // Choosing an action can take a dialog, and a press that arrives meanwhile is dropped.
        if (m_boPulsadoGrid)
            return;
        m_boPulsadoGrid = true;
        const int fila = indice.row();
        // The last row is the empty one: with 3 rows, a press on row 0 or 1 asks for an action,
        // and one on row 2 goes back to the code box.
        if (fila >= 0 && fila < Grid->rows() - 1)
            Elige_Accion_Linea(fila);
        else
            cmbCodigo->setFocus();
        m_boPulsadoGrid = false;
    });
    for (QWidget* w : {static_cast<QWidget*>(Picture3), static_cast<QWidget*>(Command8),
                       static_cast<QWidget*>(Command11), static_cast<QWidget*>(Command12)})
        w->setEnabled(true);
    // Each box of the entry row selects what it holds when it gets the focus, however it comes
    // (Enter, Tab, a click, the window moving it): what is typed replaces it.
    for (QWidget* caja : std::initializer_list<QWidget*> {cmbCodigo, cmbConcepto, txtUds, txtPrecio, txtDto, txtTotal_Linea})
        Basico::resaltaAlEnfocar(caja, false);
    // Codes and concepts are completed from their indexes as typed, never listed whole.
    Basico::Completa_Codigos_Articulos(cmbCodigo);
    Basico::Completa_Conceptos_Articulos(cmbConcepto);
    // Enter typed while a completion list is open reaches the entry row as it does without one:
    // the list never picks an entry for a scanner. Filters run last installed first, so this one
    // sees the key before the completer does.
    for (QComboBox* caja : {cmbCodigo, cmbConcepto})
        if (QCompleter* completador = caja->completer())
            completador->popup()->installEventFilter(this);
}

// The completion list open under the code or the concept box, when `watched` is one.
QComboBox* frmUniversal::Caja_De_Lista(const QObject* watched) const
{
    for (QComboBox* caja : {cmbCodigo, cmbConcepto})
        if (caja->completer() && watched == caja->completer()->popup())
            return caja;
    return nullptr;
}

// Keys and focus of the entry row; true when the event was taken.
bool frmUniversal::Filtro_Lineas(QObject* watched, QEvent* event)
{
    if (QComboBox* caja = Caja_De_Lista(watched)) {
        if (event->type() != QEvent::KeyPress)
            return false;
        // Other keys are left to the list, so the arrows still move through it.
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
            return false;
        // Closed first, because the handler below moves the focus away from the box.
        caja->completer()->popup()->hide();
        if (caja == cmbCodigo)
            Enter_Codigo();
        else
            Enter_Concepto();
        return true;
    }
    // An editable combo box works through an inner line edit, and events can come from either one.
    const bool codigo = watched == cmbCodigo || watched == cmbCodigo->lineEdit();
    const bool concepto = watched == cmbConcepto || watched == cmbConcepto->lineEdit();
    // The completion list opening or closing moves no focus: the box is still being typed in.
    if ((codigo || concepto) && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        && static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Taking the event keeps the comma itself from being typed after the point has gone in.
        if ((watched == txtUds || watched == txtPrecio || watched == txtDto || watched == txtTotal_Linea)
            && comaEnPunto(watched, event))
            return true;
        if (!enter)
            break;
        if (codigo) {
            Enter_Codigo();
            return true;
        }
        if (concepto) {
            Enter_Concepto();
            return true;
        }
        if (watched == txtUds) {
            Enter_Uds();
            return true;
        }
        // Enter walks from price to discount to total; from the total or the serial box it inserts
        // the line.
        if (watched == txtPrecio) {
            txtDto->setFocus();
            return true;
        }
        if (watched == txtDto) {
            txtTotal_Linea->setFocus();
            return true;
        }
        if (watched == txtTotal_Linea || watched == txtSerie) {
            Introduce_Linea();
            return true;
        }
        break;
    }
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(event);
        // Done on release: by then the letter may be in the box, and Lee_Balanza writes over the
        // whole text.
        if (watched == txtUds && k->key() == Qt::Key_B && platform::ownKeyRelease(k, this)) {
            Lee_Balanza();
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        // The text found on entry is what later tells a changed box from one merely passed
        // through.
        if (codigo)
            m_codigoAlEntrar = cmbCodigo->currentText();
        else if (concepto)
            m_conceptoAlEntrar = cmbConcepto->currentText();
        break;
    case QEvent::FocusOut:
        // Focus passing between the combo box and its own line edit is not leaving it. Unless the
        // event comes from the line edit, the widget now focused must lie outside the box.
        if (codigo && (watched == cmbCodigo->lineEdit() || !cmbCodigo->isAncestorOf(QApplication::focusWidget()))) {
            // Only a code changed since the box got the focus is looked up: passing through a
            // line loaded for change keeps what it holds.
            if (!Universal::Estado().Mostrando && cmbCodigo->currentText() != m_codigoAlEntrar) {
                // Noted before the lookup, so that Enter_Codigo or a further focus change does not
                // search for the same code again.
                m_codigoAlEntrar = cmbCodigo->currentText();
                Localiza_Articulo_Codigo();
            }
            // The text is read anew, since the lookup may have put another code in the box.
            cmbCodigo->setEditText(Basico::Texto_Normalizado(cmbCodigo->currentText()));
        } else if (concepto
                   && (watched == cmbConcepto->lineEdit() || !cmbConcepto->isAncestorOf(QApplication::focusWidget()))) {
            if (!Universal::Estado().Mostrando)
                Localiza_Articulo_Concepto();
            cmbConcepto->setEditText(Basico::Texto_Normalizado(cmbConcepto->currentText()));
        }
        break;
    default:
        break;
    }
    // Focus events are watched and passed on; the boxes still need them.
    return false;
}

// --- Entry row -----------------------------------------------------------------------------

// The entry row emptied for a new line.
void frmUniversal::Prepara_Entrada_Linea()
{
    // Off while the boxes are filled one by one; otherwise setting the units to 1 would already
    // work out a total with the old price.
    m_recalculoActivo = false;
    cmbCodigo->setEditText(QString());
    cmbConcepto->setEditText(QString());
    txtUds->setText(QStringLiteral("1"));
    txtPrecio->clear();
    // The discount a line starts with: blank in Compras, else the general default, else the
    // customer's. With a default of 0 and a customer discount of 5, the box gets 5.
    const double defecto = Universal::Descuento_Defecto();
    if (nombreFormLineas() == QLatin1String("Compras"))
        txtDto->clear();
    else if (defecto != 0)
        txtDto->setText(Basico::Numero_SQL(defecto));
    else if (m_descuentoCliente != 0)
        txtDto->setText(Basico::Numero_SQL(m_descuentoCliente));
    else
        txtDto->clear();
    txtTotal_Linea->clear();
    txtSerie->clear();
    lblExists->setText(Basico::Perfil_Actual == kPerfilRestringidoLineas ? QString() : QStringLiteral("Stock"));
    QPalette p = lblExists->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    lblExists->setPalette(p);
    cmbTasa->setCurrentText(Basico::Numero_SQL(Impuestos::Devuelve_Tasa_Defecto()));
    Command12->hide();
    m_rutaImagen.clear();
    // With nothing remembered, typing the same code for the next line counts as a change and is
    // looked up again.
    m_codigoAlEntrar.clear();
    m_conceptoAlEntrar.clear();
    // From here the row is a new line, which Introduce_Linea appends instead of replacing one.
    m_filaEditada = -1;
    m_recalculoActivo = true;
    cmbCodigo->setFocus();
}

// Works out the total from price, units and discount. With the units box blank it stops, so the
// total stays while the units are being retyped.
void frmUniversal::Calcula_Total_Linea()
{
    if (!m_recalculoActivo || txtUds->text().isEmpty())
        return;
    // Off while the total is written, or its handler would work the price back from the rounded
    // total and alter what was typed.
    m_recalculoActivo = false;
    txtTotal_Linea->setText(Monedas::Formato_Moneda_Articulo(
        moneda(), Universal::Importe_Linea(Universal::Valor(txtPrecio->text()), Universal::Valor(txtUds->text()),
                                           Universal::Valor(txtDto->text()))));
    // A code without an article rate leaves the rate already chosen.
    if (const auto tasa = Universal::Tasa_Articulo(cmbCodigo->currentText()))
        cmbTasa->setCurrentText(Basico::Numero_SQL(*tasa));
    m_recalculoActivo = true;
}

// The way back: a total typed by hand gives the price, with units and discount as they stand. An
// emptied total leaves the price alone.
void frmUniversal::Calcula_Precio_Desde_Total()
{
    if (!m_recalculoActivo)
        return;
    m_recalculoActivo = false;
    if (!txtTotal_Linea->text().isEmpty())
        txtPrecio->setText(Monedas::Formato_Moneda_Articulo(
            moneda(), Universal::Precio_Desde_Total(Universal::Valor(txtTotal_Linea->text()),
                                                    Universal::Valor(txtUds->text()), Universal::Valor(txtDto->text()))));
    m_recalculoActivo = true;
}

// Gathers what the article searches need to choose price and discount, so that they get it as one
// value and need not know the window.
Universal::Contexto_Precio frmUniversal::Contexto_Precio() const
{
    const Universal::Estado_Editor& e = Universal::Estado();
    Universal::Contexto_Precio c;
    c.Compra = Universal::EsCompra(e.Nombre_Form);
    c.Ticket = e.Nombre_Form == QLatin1String("Ticket");
    c.Iva_Incluido = chIvaIncluido->isChecked();
    c.Moneda = moneda();
    c.NivelPrec = e.NivelPrec;
    c.Perfil = Basico::Perfil_Actual;
    c.Descuento_Cliente = m_descuentoCliente;
    c.Descuento_Defecto = Universal::Descuento_Defecto();
    return c;
}

// Puts a found article in the row. The code box is the caller's to set, as only the caller knows
// whether the code typed differs from the article's.
void frmUniversal::Aplica_Articulo(const Universal::Articulo_Entrada& a)
{
    cmbConcepto->setEditText(a.Concepto);
    // Sin_Cambio keeps the label's colour but still empties its text.
    if (a.Color != Universal::Color_Existencias::Sin_Cambio) {
        lblExists->setText(a.Existencias);
        QPalette p = lblExists->palette();
        p.setColor(QPalette::WindowText, a.Color == Universal::Color_Existencias::Rojo ? QColor(Qt::red) : QColor(Qt::blue));
        lblExists->setPalette(p);
    } else {
        lblExists->setText(QString());
    }
    txtPrecio->setText(a.Precio);
    // An article that brings no discount keeps the one the row started with.
    if (a.Dto)
        txtDto->setText(*a.Dto);
    m_rutaImagen = a.Ruta;
    // Kind 1 shows the serial box in sales and purchases alike. For other kinds a purchase shows
    // it unless the field was null, which leaves it as it was, and a sale hides it. A lot (kind 2)
    // is thus asked for when buying and not when selling.
    if (a.Especifica == 1)
        Muestra_Serie(1);
    else if (Universal::EsCompra(nombreFormLineas()) && !a.Especifica_Nula)
        Muestra_Serie(a.Especifica);
    else if (!Universal::EsCompra(nombreFormLineas()))
        Oculta_Serie();
}

void frmUniversal::Localiza_Articulo_Codigo()
{
    const QString codigo = cmbCodigo->currentText().trimmed();
    if (codigo.isEmpty())
        return;
    // Cleared first, so that a code that finds nothing does not keep the picture of the article
    // before it.
    m_rutaImagen.clear();
    if (const auto a = Universal::Busca_Articulo_Codigo(codigo, Contexto_Precio())) {
        // The search may find the article under another code than the one typed; the line must
        // carry the article's own.
        if (a->Codigo != codigo)
            cmbCodigo->setEditText(a->Codigo);
        Aplica_Articulo(*a);
    } else {
        QString sinBlancos = codigo;
        sinBlancos.remove(u' ');
        const Universal::Dispositivos_Lineas& d = Universal::Dispositivos();
        // The hooks can be absent, so each is tested before it is called. Without a concept hook
        // the concept stays blank, and without an amount hook the price is 0.
        if (d.Activo_Otro_Codigo && d.Es_Codigo_Externo && d.Activo_Otro_Codigo() && d.Es_Codigo_Externo(sinBlancos)) {
            cmbConcepto->setEditText(d.Concepto_Externo ? d.Concepto_Externo(sinBlancos) : QString());
            txtUds->setText(QStringLiteral("1"));
            txtPrecio->setText(Monedas::Formato_Moneda_Articulo(
                moneda(), d.Importe_Externo ? d.Importe_Externo(sinBlancos) : 0));
        } else {
            // An unknown code keeps nothing of the article before it.
            cmbConcepto->setEditText(QString());
            txtPrecio->clear();
            lblExists->setText(QString());
        }
    }
    // Called even after the price was set: textChanged stays silent when the new price equals the
    // old one, yet the rate has to follow the new code.
    Calcula_Total_Linea();
    Busca_Imagen_Articulo();
}

void frmUniversal::Localiza_Articulo_Concepto()
{
    const QString concepto = cmbConcepto->currentText();
    // An unchanged concept is not searched, so leaving the box does not overwrite a price or
    // discount typed by hand.
    if (concepto.isEmpty() || concepto == m_conceptoAlEntrar)
        return;
    m_conceptoAlEntrar = concepto;
    const auto r = Universal::Busca_Articulo_Concepto(concepto, Contexto_Precio());
    // A concept that finds no article is a free line, and the row stays as typed.
    if (!r.Articulo)
        return;
    // Several articles can share a concept. With the code box blank the clerk chooses; otherwise
    // the article returned is applied.
    if (r.Repetido && cmbCodigo->currentText().trimmed().isEmpty()) {
        // Which of the articles of that concept is meant is the clerk's choice: the search
        // lists them and hands the chosen one to the line (Recibe_Articulo).
        if (frmLocArts* w = frmLocArts::Entrar(QStringLiteral("Concepto"), 1, this, Basico::areaPrincipal())) {
            w->Avisa_Concepto_Repetido(concepto);
            w->setFocus();
        }
    } else {
        cmbCodigo->setEditText(r.Articulo->Codigo);
        Aplica_Articulo(*r.Articulo);
    }
    Calcula_Total_Linea();
    Busca_Imagen_Articulo();
}

void frmUniversal::Busca_Imagen_Articulo()
{
    // Shows the button when there is a picture to open. Muestra_Imagen_Articulo works the path out
    // again at the click and does nothing if it is empty.
    Command12->setVisible(!Universal::Imagen_Articulo(m_rutaImagen).isEmpty());
}

void frmUniversal::Muestra_Imagen_Articulo()
{
    const QString ruta = Universal::Imagen_Articulo(m_rutaImagen);
    if (!ruta.isEmpty())
        platform::openDocument(ruta);
}

void frmUniversal::Muestra_Serie(int especifica)
{
    // Indexed by the kind, so entry 0 is a filler. A kind outside 1 to 4 keeps the label's text,
    // and the box is shown all the same.
    static const char* const kTitulos[] = {nullptr, "&NºSerie:", "&Lote:", "&F. Caducidad:", "&Lote/F. Caducidad:"};
    if (especifica >= 1 && especifica <= 4)
        lblSerie->setText(QString::fromUtf8(kTitulos[especifica]));
    lblSerie->show();
    txtSerie->show();
    // Comes after the show() calls, since the grid's height is adjusted to the state they leave.
    Ajusta_Alto_Grid();
}

void frmUniversal::Oculta_Serie()
{
    lblSerie->hide();
    txtSerie->hide();
    Ajusta_Alto_Grid();
}

// The entry row across the window's width, each box after the one before it, and the grid's
// columns under the boxes that feed them.
void frmUniversal::Coloca_Panel_Lineas()
{
    // These helpers measure and move in twips, while width() gives pixels: hence the factor of 15
    // below.
    auto g = [](const QWidget* w) { return platform::geometryTwips(w); };
    auto ancho = [](const QWidget* w) { return platform::geometryTwips(w).width(); };
    auto fin = [](const QWidget* w) {
        const QRect r = platform::geometryTwips(w);
        return r.x() + r.width();
    };
    auto izquierda = [](QWidget* w, double x) { platform::moveTwips(w, x, platform::geometryTwips(w).y()); };
    auto anchura = [](QWidget* w, double a) {
        const QRect r = platform::geometryTwips(w);
        platform::setGeometryTwips(w, r.x(), r.y(), a, r.height());
    };

    const QRect rejilla = g(Grid);
    const double izquierdaGrid = 60;
    // Three margins of 60 are taken off: a window 800 pixels wide gives 800 * 15 - 180 = 11820.
    const double anchoGrid = width() * 15.0 - 3 * izquierdaGrid;
    platform::setGeometryTwips(Grid, izquierdaGrid, rejilla.y(), anchoGrid, rejilla.height());
    // With a single rate there is nothing to choose, so the rate box goes and its width is left to
    // the concept.
    const bool variasTasas = Impuestos::Numero_Impuestos() > 1;
    Label24->setVisible(variasTasas);
    cmbTasa->setVisible(variasTasas);
    // The discount box, and its column, hold "100.00" whole.
    anchura(txtDto, std::max(495.0, (Grid->fontMetrics().horizontalAdvance(QStringLiteral("100.00")) + 14) * 15.0));
    anchura(Label11, ancho(txtDto));
    // The concept box takes what these leave over. The discount box must have its final width by
    // now, as it is part of the sum.
    const double fijos = ancho(cmbCodigo) + ancho(Command5) + ancho(txtUds) + ancho(txtPrecio) + ancho(txtDto) +
                         ancho(txtTotal_Linea) + ancho(Picture3) + ancho(Command8);
    const double concepto = variasTasas ? anchoGrid - fijos - ancho(cmbTasa) - 300 : anchoGrid - fijos - 150;
    // In a very narrow window the remainder could be tiny or negative; 600 keeps a box that can be
    // typed in.
    anchura(cmbConcepto, std::max(600.0, concepto));
    anchura(txtSerie, ancho(cmbConcepto) + ancho(Command5));
    // From here on a box is placed from the right edge of an earlier one. Moving a step up would
    // make it read a position that is about to change.
    izquierda(Command5, fin(cmbConcepto));
    // The stock label takes its width out of Label7, so that the two together span the concept box
    // and its button.
    anchura(Label7, ancho(cmbConcepto) + ancho(Command5) - ancho(lblExists));
    izquierda(lblExists, fin(Label7));
    izquierda(txtUds, fin(Command5));
    izquierda(Label8, g(txtUds).x());
    izquierda(txtPrecio, fin(txtUds));
    izquierda(Command8, fin(txtPrecio));
    // Both conversion buttons lie on the same spot, as the conversions show one and hide the
    // other.
    izquierda(Command11, g(Command8).x());
    izquierda(Label9, g(txtPrecio).x());
    izquierda(txtDto, fin(txtPrecio) + ancho(Command8));
    izquierda(Label11, g(txtDto).x());
    izquierda(txtTotal_Linea, fin(txtDto));
    izquierda(Label12, g(txtTotal_Linea).x());
    if (variasTasas) {
        izquierda(cmbTasa, fin(txtTotal_Linea));
        izquierda(Label24, g(cmbTasa).x());
        izquierda(Picture3, fin(cmbTasa));
        izquierda(Command12, g(Picture3).x());
    } else {
        izquierda(Command12, fin(Label12));
        izquierda(Picture3, fin(txtTotal_Linea));
    }
    // The workshop's controls at the right end of the party row, side by side: the repair data
    // button, the labour total and the labour button at the grid's right edge.
    const QRect parte = g(cmbClientes);
    const double finGrid = izquierdaGrid + anchoGrid;
    platform::setGeometryTwips(Command3, finGrid - ancho(Command3), parte.y(), ancho(Command3), parte.height());
    platform::setGeometryTwips(lblMObra, g(Command3).x() - 60 - ancho(lblMObra), parte.y(), ancho(lblMObra), parte.height());
    platform::setGeometryTwips(Command6, g(lblMObra).x() - 60 - ancho(Command6), parte.y(), ancho(Command6), parte.height());

    Grid->setCols(9);
    // The code box's width is shared by columns 0 and 1, with 300 for the line number. Column 7
    // keeps the serial text at no width, so it travels with the line unseen. Column 8 has a width
    // only while the rate box is shown.
    const int anchos[9] = {300,
                           ancho(cmbCodigo) - 300,
                           ancho(cmbConcepto) + ancho(Command5),
                           ancho(txtUds),
                           ancho(txtPrecio) + ancho(Command8),
                           ancho(txtDto),
                           ancho(txtTotal_Linea),
                           0,
                           cmbTasa->isHidden() ? 0 : ancho(cmbTasa)};
    for (int c = 0; c < 9; ++c)
        Grid->setColWidth(c, anchos[c]);
    Grid->setColAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    Grid->setColAlignment(2, Qt::AlignLeft | Qt::AlignVCenter);
}

// The rate list of the entry row under the name of tax 1, the default sales rate chosen.
void frmUniversal::Rellena_Tasas()
{
    Label24->setText(Impuestos::Devuelve_Nombre_Impuesto1());
    cmbTasa->clear();
    // Without the database the list stays empty, but the label already has its name.
    auto db = Basico::abreVentas();
    if (!db)
        return;
    const double defecto = Impuestos::Devuelve_Tasa_Defecto(*db);
    if (auto rs = db->openRecordset(QStringLiteral("SELECT Tasa1 FROM Tasas_Imp")))
        for (; !rs->eof(); rs->moveNext()) {
            const double tasa = rs->number(QStringLiteral("Tasa1"));
            cmbTasa->addItem(Basico::Numero_SQL(tasa));
            if (tasa == defecto)
                cmbTasa->setCurrentIndex(cmbTasa->count() - 1);
        }
}

// The code the box holds, whatever its completion added: the list pads codes with blanks, and
// a completion still selected is dropped when what was typed is a code itself.
QString frmUniversal::Codigo_Tecleado() const
{
    const QLineEdit* caja = cmbCodigo->lineEdit();
    const QString texto = caja->text();
    // An inline completion leaves the part it added selected up to the end. If "AB12" was typed
    // and "34" added, "AB12" is taken when it is an existing code; otherwise the whole text
    // counts.
    if (caja->hasSelectedText() && caja->selectionEnd() == texto.size()) {
        const QString tecleado = texto.left(caja->selectionStart()).trimmed();
        if (!tecleado.isEmpty() && tecleado != texto.trimmed() && Arts::Existe_Codigo(tecleado))
            return tecleado;
    }
    return texto.trimmed();
}

// Enter on a blank or unknown code goes to the concept, so that a free line can be typed. A known
// code goes to the units, and in the quick mode its line may be inserted at once.
void frmUniversal::Enter_Codigo()
{
    const QString codigo = Codigo_Tecleado();
    // Written back without the completion's blanks, so that the lookup and the comparison with
    // m_codigoAlEntrar see the code alone.
    if (codigo != cmbCodigo->currentText())
        cmbCodigo->setEditText(codigo);
    if (codigo.isEmpty()) {
        cmbConcepto->setFocus();
        return;
    }
    const bool ticket = nombreFormLineas() == QLatin1String("Ticket");
    const bool rapido = Cursor::boRapidoPermanente();
    bool articulo = Arts::Existe_Codigo(codigo);
    // An article's own code is inserted at once just on a ticket; a reference or an outside code,
    // further down, needs the quick mode alone.
    bool inmediato = articulo && ticket && rapido;
    if (!articulo && !Arts::Devuelve_Segun_Referencia(codigo).isEmpty()) {
        articulo = true;
        inmediato = rapido;
    }
    if (!articulo) {
        QString sinBlancos = codigo;
        sinBlancos.remove(u' ');
        const Universal::Dispositivos_Lineas& d = Universal::Dispositivos();
        if (d.Activo_Otro_Codigo && d.Es_Codigo_Externo && d.Es_Codigo_Externo(sinBlancos) && d.Activo_Otro_Codigo()) {
            articulo = true;
            inmediato = rapido;
        }
    }
    if (!articulo) {
        cmbConcepto->setFocus();
        return;
    }
    // Moving the focus normally makes the focus filter run the lookup. The test below covers the
    // case where it did not, and the remembered code keeps it from running twice.
    txtUds->setFocus();
    if (!Universal::Estado().Mostrando && cmbCodigo->currentText() != m_codigoAlEntrar) {
        m_codigoAlEntrar = cmbCodigo->currentText();
        Localiza_Articulo_Codigo();
    }
    // The lookup must be done by now, since Introduce_Linea takes concept and price from the
    // boxes.
    if (inmediato)
        Introduce_Linea();
}

void frmUniversal::Enter_Concepto()
{
    // With code and concept both blank, Enter means that the lines are finished and goes on to the
    // remarks; on a ticket the focus stays.
    if (!cmbConcepto->currentText().isEmpty() || !cmbCodigo->currentText().isEmpty()) {
        txtUds->setFocus();
        return;
    }
    if (nombreFormLineas() != QLatin1String("Ticket"))
        txtObservaciones->setFocus();
}

void frmUniversal::Enter_Uds()
{
    // On a ticket that already has a price, Enter in the units inserts the line. Elsewhere, or
    // without a price, the price comes next.
    if (Universal::Valor(txtPrecio->text()) == 0 || nombreFormLineas() != QLatin1String("Ticket"))
        txtPrecio->setFocus();
    else
        Introduce_Linea();
}

void frmUniversal::Lee_Balanza()
{
    const auto& leer = Universal::Dispositivos().Lee_Balanza;
    // Without a scale the box is emptied, so that the old units are not taken for a weight.
    txtUds->setText(leer ? leer() : QString());
    txtPrecio->setFocus();
}

// The confirm button's way in. A discount on an article that takes none needs a Yes; otherwise the
// focus returns to the discount and nothing is inserted.
void frmUniversal::Confirma_Linea()
{
    if (Universal::Valor(txtDto->text()) != 0 && !Arts::EsRebajable(cmbCodigo->currentText())
        && platform::msgBox(QStringLiteral("Dicho artículo no es rebajable. ¿ Desea no obstante introducirlo con dicho descuento ?"),
                            platform::MsgButtons::YesNo, platform::MsgIcon::Question, QApplication::applicationName())
               != platform::MsgResult::Yes) {
        txtDto->setFocus();
        return;
    }
    Introduce_Linea();
}

// --- Lines of the grid ---------------------------------------------------------------------

std::vector<Universal::Linea> frmUniversal::Lineas() const
{
    // A copy without the empty last row; changes to it reach the grid through Escribe_Filas. The
    // columns are 0 number, 1 code, 2 concept, 3 units, 4 price, 5 discount, 6 total, 7 serial
    // text and 8 rate.
    std::vector<Universal::Linea> out;
    for (int f = 0; f < Grid->rows() - 1; ++f) {
        Universal::Linea l;
        for (int c = 0; c < 9; ++c)
            l[size_t(c)] = Grid->textMatrix(f, c);
        out.push_back(l);
    }
    return out;
}

// The grid holds `lineas` and its one empty row.
void frmUniversal::Escribe_Filas(const std::vector<Universal::Linea>& lineas)
{
    Grid->setRows(int(lineas.size()) + 1);
    for (int f = 0; f < int(lineas.size()); ++f)
        for (int c = 0; c < 9; ++c)
            Grid->setTextMatrix(f, c, lineas[size_t(f)][size_t(c)]);
    // The row may hold old text: after 3 lines become 2, row 2 still has the third line until it
    // is cleared here.
    for (int c = 0; c < 9; ++c)
        Grid->setTextMatrix(int(lineas.size()), c, QString());
}

void frmUniversal::Anota_Articulos(const std::vector<Universal::Linea>& lineas)
{
    // Opened at the first code not noted yet, so lines of known articles cost no database access.
    // m_articulos goes into the save request, and codes are added to it here, not removed.
    std::unique_ptr<platform::Database> db;
    for (const Universal::Linea& l : lineas) {
        const QString& codigo = l[1];
        if (codigo.isEmpty() || m_articulos.contains(codigo))
            continue;
        if (!db && !(db = Basico::abreVentas()))
            return;
        // Unreadable: a free line, as before.
        if (Arts::Hay_Articulo(*db, codigo).value_or(false))
            m_articulos.insert(codigo);
    }
}

// Checks the boxes, offers to create a missing article, writes the line, adds the components of a
// composite, empties the entry row, groups the lines and refreshes the totals. False means that a
// box was refused and the row stays as typed; true means that the line was inserted, even if an
// article card was opened as well.
bool frmUniversal::Introduce_Linea()
{
    const auto numeros = numerosEntrada({txtUds, txtPrecio, txtDto, txtTotal_Linea});
    if (!numeros)
        return false;
    if (!(*numeros)[2].isEmpty() && !Basico::Lee_Descuento_Tecleado((*numeros)[2])) {
        platform::aviso(Basico::Texto_Descuento_No_Valido(QString::fromLatin1(kRotulosEntrada[2])));
        txtDto->setFocus();
        return false;
    }
    const Universal::Estado_Editor& e = Universal::Estado();
    // Asked before the line is written, so the card is given the row the line is about to take.
    const bool abrioFicha = Ofrece_Alta_Articulo(m_filaEditada >= 0 ? m_filaEditada : Grid->rows() - 1);
    std::vector<Universal::Linea> lineas = Lineas();
    // A new line goes after the last one. So does a changed line whose row is no longer there.
    const int fila = m_filaEditada >= 0 && m_filaEditada < int(lineas.size()) ? m_filaEditada : int(lineas.size());
    // The next line starts with the price not converted, so the buttons go back to their first
    // state.
    Command8->show();
    Command11->hide();
    Universal::Entrada_Linea entrada{cmbCodigo->currentText(), cmbConcepto->currentText(), (*numeros)[0], (*numeros)[1],
                                     (*numeros)[2], (*numeros)[3], txtSerie->text(), cmbTasa->currentText()};
    const Universal::Linea linea = Universal::Linea_Desde_Entrada(entrada, fila, moneda());
    if (fila == int(lineas.size()))
        lineas.push_back(linea);
    else
        lineas[size_t(fila)] = linea;
    Anota_Articulos({linea});
    Escribe_Filas(lineas);
    // The colour calls act on the current cell, so row and column are moved there first.
    Grid->setRow(fila);
    Grid->setCol(8);
    Grid->setCellForeColor(kGrisTasaLineas);
    for (int c = 1; c < 9; ++c) {
        Grid->setCol(c);
        // Rows alternate: even ones are white, odd ones grey.
        Grid->setCellBackColor(fila % 2 == 0 ? QColor(Qt::white) : kGrisFilaLineas);
    }
    const Universal::Textos_Visor visor = Universal::Visor_Linea(linea, moneda());
    // The display is optional; when there is one, it gets the two texts one after the other.
    if (const auto& imprime = Universal::Dispositivos().Imprime_Visor) {
        imprime(visor.Primera, false);
        imprime(visor.Segunda, true);
    }
    const QString codigo = entrada.Codigo;
    const double precio = Universal::Valor(entrada.Precio);
    // Components of a composite article go after the last line.
    if (!codigo.isEmpty()) {
        const int tipo = CArts::DevuelveTipoCompuesto(codigo);
        const bool compra = Universal::EsCompra(e.Nombre_Form);
        // Kind 2 is broken into its components in a purchase, without asking. Kind 1 is broken up
        // in sales and purchases after a Yes.
        if ((tipo == 2 && compra)
            || (tipo == 1
                && frmYesNoMem::Pregunta(Preguntas_Recordadas::Mostrar_Componentes,
                                         QStringLiteral("Atención"), 1)
                       == 1))
            Introduce_Componentes(codigo, Universal::Valor(entrada.Uds));
    }
    m_filaEditada = -1;
    Prepara_Entrada_Linea();
    // Read again because Introduce_Componentes writes straight to the grid, and the earlier copy
    // lacks those rows.
    lineas = Lineas();
    const size_t antes = lineas.size();
    Universal::Agrupa_Lineas(lineas, ConfGral::Auna_Lineas(), moneda());
    // The same number of lines does not prove that they are unchanged, so with grouping active the
    // grid is rewritten in either case.
    if (lineas.size() != antes || ConfGral::Auna_Lineas())
        Escribe_Filas(lineas);
    Grid->setRow(Grid->rows() - 1);
    // Scrolls to the end: with 10 rows the top one becomes row 6, and rows 6 to 9 follow, the
    // empty one last.
    if (Grid->rows() > 4)
        Grid->setTopRow(Grid->rows() - 4);
    Actualiza_Final();
    Oculta_Serie();
    cmbCodigo->setFocus();
    // A card just opened keeps the focus. The price review is left out, as it could ask to open a
    // card as well.
    if (abrioFicha) {
        if (frmArts* f = frmArts::Instancia())
            f->setFocus();
        return true;
    }
    Revisa_Precio_Compra(codigo, precio);
    return true;
}

// A line typed in the entry row and never inserted, before a save: a row holding text that is
// no number stops the save, as the row stays as typed; a row with an amount is offered, and an
// insertion refused stops the save too. False: the save does not go ahead.
bool frmUniversal::Comprueba_Linea_Pendiente()
{
    const std::array<QLineEdit*, 4> cajas{txtUds, txtPrecio, txtDto, txtTotal_Linea};
    // The same tests as in numerosEntrada, made here first so that the message can say that the
    // document was not saved.
    if (const int mala = cajaNoNumero(cajas); mala >= 0) {
        platform::aviso(QStringLiteral("El documento no se ha guardado: la línea sin insertar tiene en «%1» algo que no "
                                       "es un número. Corríjalo o vacíe la casilla y vuelva a aceptar.")
                            .arg(QString::fromLatin1(kRotulosEntrada[mala])));
        cajas[size_t(mala)]->setFocus();
        return false;
    }
    if (!unidadesEnRango(txtUds)) {
        platform::aviso(QStringLiteral("El documento no se ha guardado: ") + Basico::Texto_Unidades_No_Validas(txtUds->text()));
        txtUds->setFocus();
        return false;
    }
    if (Universal::Valor(txtTotal_Linea->text()) == 0)
        return true;
    if (platform::msgBox(QStringLiteral("Una línea no fue insertada. ¿Desea insertarla ahora?"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Information, QStringLiteral("Atención"))
        == platform::MsgResult::Yes)
        return Introduce_Linea();
    // After a No the save goes on without the row: it is not in the grid, so Documento_Actual does
    // not see it.
    return true;
}

void frmUniversal::Introduce_Componentes(const QString& codigo, double unidades)
{
    const qint32 cint = Arts::Devuelve_Codigo_Interno(codigo);
    const int tipo = CArts::DevuelveTipoCompuesto(codigo);
    // Kind 1 counts its components against one unit of the article; another kind takes the base
    // units kept for it.
    const double base = tipo == 1 ? 1 : CArts::DevuelveUdsBase(codigo);
    std::vector<Universal::Linea> lineas = Lineas();
    for (const Universal::Linea& l :
         Universal::Lineas_Componentes(CArts::Carga_Compuestos(cint), unidades, tipo, base))
        lineas.push_back(l);
    Escribe_Filas(lineas);
    Grid->setRow(Grid->rows() - 1);
}

void frmUniversal::Revisa_Precio_Compra(const QString& codigo, double precio)
{
    const QString tipo = nombreFormLineas();
    // The review is for purchases other than Ped, with a code and a price to compare.
    if (!Universal::EsCompra(tipo) || tipo == QLatin1String("Ped") || precio == 0 || codigo.isEmpty())
        return;
    // Both prices go through the same format before they are compared, so a difference beyond its
    // decimals raises no question: at two decimals, 1.204 and 1.20 are equal.
    const double redondeado = Universal::Valor(Monedas::Formato_Moneda_Articulo(moneda(), precio));
    const double guardado = Universal::Valor(Monedas::Formato_Moneda_Articulo(moneda(), Arts::Devuelve_Precio_Compra(codigo, -1)));
    if (redondeado == guardado)
        return;
    if (frmYesNoMem::Pregunta(Preguntas_Recordadas::Cambio_Precio,
                              QStringLiteral("Atención"), 1)
        != 1)
        return;
    if (frmArts* f = frmArts::Entrar_Precio_Compra(Arts::Devuelve_Codigo_Interno(codigo), redondeado,
                                                   Basico::areaPrincipal()))
        f->setFocus();
}

bool frmUniversal::Ofrece_Alta_Articulo(int fila)
{
    const Universal::Dispositivos_Lineas& d = Universal::Dispositivos();
    const bool externos = d.Activo_Otro_Codigo && d.Activo_Otro_Codigo();
    if (!Universal::Falta_Articulo(cmbConcepto->currentText(), cmbCodigo->currentText(), externos))
        return false;
    // No is the answer a stray Enter or letter gives: a card opens only when asked for, and the
    // keys typed on for the document never land in it.
    if (frmYesNoMem::Pregunta(Preguntas_Recordadas::Alta_Articulo,
                              QStringLiteral("Atención"), 2)
        != 1)
        return false;
    frmArts* f = frmArts::Entrar_Linea(this, fila, cmbCodigo->currentText(), cmbConcepto->currentText(),
                                       txtPrecio->text(), cmbClientes->currentText(), Basico::areaPrincipal());
    // A card that could not be opened counts as none, and Introduce_Linea then keeps the focus in
    // the entry row.
    return f != nullptr;
}

// --- Price conversions ---------------------------------------------------------------------

double frmUniversal::Tasa_Entrada() const
{
    // While the rate box is shown, the rate chosen there rules; with a single rate it is hidden,
    // and the article's own is taken.
    if (!cmbTasa->isHidden())
        return Universal::Valor(cmbTasa->currentText());
    return Arts::Devuelve_Tasa(cmbCodigo->currentText());
}

void frmUniversal::Convierte_Precio_En_Base()
{
    // Setting the price also recalculates the line's total. Swapping the buttons makes the next
    // press undo this conversion instead of applying it twice.
    txtPrecio->setText(Universal::Precio_En_Base(txtPrecio->text(), Tasa_Entrada()));
    Command8->hide();
    Command11->show();
}

void frmUniversal::Convierte_Precio_En_Final()
{
    txtPrecio->setText(Universal::Precio_En_Final(txtPrecio->text(), Tasa_Entrada()));
    Command8->show();
    Command11->hide();
}

// Converts the lines already in the grid, each with the rate of its own article. The document's
// totals are not refreshed here.
void frmUniversal::Convierte_En_Base()
{
    std::vector<Universal::Linea> lineas = Lineas();
    for (Universal::Linea& l : lineas) {
        l[4] = Universal::Precio_En_Base(l[4], Arts::Devuelve_Tasa(l[1]));
        // The total has to be worked out after the price, from the converted value.
        l[6] = Basico::Importe_SQL(Universal::Importe_Linea(Universal::Valor(l[4]), Universal::Valor(l[3]), Universal::Valor(l[5])));
    }
    Escribe_Filas(lineas);
    Grid->setRow(Grid->rows() - 1);
}

// Unlike Convierte_En_Base, applies the one rate given to all the lines, whatever their article.
void frmUniversal::Convierte_En_Precio_Final(double Tasa)
{
    std::vector<Universal::Linea> lineas = Lineas();
    for (Universal::Linea& l : lineas) {
        l[4] = Universal::Precio_En_Final(l[4], Tasa);
        l[6] = Basico::Importe_SQL(Universal::Importe_Linea(Universal::Valor(l[4]), Universal::Valor(l[3]), Universal::Valor(l[5])));
    }
    Escribe_Filas(lineas);
    Grid->setRow(Grid->rows() - 1);
}

// --- Line actions --------------------------------------------------------------------------

void frmUniversal::Carga_Linea(int fila)
{
    // Off while loading, so the boxes show the line as the grid has it and its total is not worked
    // out again.
    m_recalculoActivo = false;
    cmbCodigo->setEditText(Grid->textMatrix(fila, 1));
    cmbConcepto->setEditText(Grid->textMatrix(fila, 2));
    txtUds->setText(Grid->textMatrix(fila, 3));
    txtPrecio->setText(Grid->textMatrix(fila, 4));
    txtDto->setText(Grid->textMatrix(fila, 5));
    txtTotal_Linea->setText(Grid->textMatrix(fila, 6));
    txtSerie->setText(Grid->textMatrix(fila, 7));
    // A line without a rate leaves the rate box as it was.
    if (!Grid->textMatrix(fila, 8).isEmpty())
        cmbTasa->setCurrentText(Grid->textMatrix(fila, 8));
    m_filaEditada = fila;
    m_recalculoActivo = true;
}

void frmUniversal::Elige_Accion_Linea(int fila)
{
    // The empty row is last, so the last line is one above it: with 4 rows, `ultima` is 2.
    const int ultima = Grid->rows() - 2;
    const frmGestLinea::Accion a = frmGestLinea::Devuelve_Accion(this, fila == 0, fila >= ultima);
    // Picking a line drops the rates fixed by hand.
    m_ivaFijado = -1;
    m_reqFijado = -1;
    // A line loaded earlier for change is forgotten, because the actions below can shift the row
    // numbers.
    m_filaEditada = -1;
    std::vector<Universal::Linea> lineas = Lineas();
    auto cuerpo = [](Universal::Linea l) {
        l[0].clear();
        return l;
    };
    switch (a) {
    // Changing returns before the rewrite below: the grid stays as it is until Introduce_Linea
    // replaces the line.
    case frmGestLinea::Modificar:
        Carga_Linea(fila);
        if (Arts::NecesitaEspecificar(cmbCodigo->currentText()))
            Muestra_Serie(1);
        else
            Oculta_Serie();
        cmbCodigo->setFocus();
        Busca_Imagen_Articulo();
        return;
    case frmGestLinea::Borrar:
        lineas.erase(lineas.begin() + fila);
        break;
    case frmGestLinea::Subir:
        if (fila > 0)
            std::swap(lineas[size_t(fila)], lineas[size_t(fila - 1)]);
        break;
    case frmGestLinea::Bajar:
        if (fila < ultima)
            std::swap(lineas[size_t(fila)], lineas[size_t(fila + 1)]);
        break;
    case frmGestLinea::Insertar_Encima:
        lineas.insert(lineas.begin() + fila, Universal::Linea());
        break;
    case frmGestLinea::Insertar_Debajo:
        // insert() places before the position given, so one further lands below the picked line.
        // On the last line that position is the end, which is valid.
        lineas.insert(lineas.begin() + fila + 1, Universal::Linea());
        break;
    case frmGestLinea::Duplicar:
        // `cuerpo` returns a copy, so the insertion does not depend on an element of the vector it
        // is shifting.
        lineas.insert(lineas.begin() + fila, cuerpo(lineas[size_t(fila)]));
        break;
    // Cancelling goes through the rewrite as well: the fixed rates were dropped above, so the
    // totals have to be refreshed.
    case frmGestLinea::Ninguna:
        break;
    }
    // Numbers stay with the row positions.
    for (size_t i = 0; i < lineas.size(); ++i)
        lineas[i][0] = QString::number(i + 1);
    Escribe_Filas(lineas);
    Grid->setRow(Grid->rows() - 1);
    if (Grid->rows() > 4)
        Grid->setTopRow(Grid->rows() - 4);
    Actualiza_Final();
    cmbCodigo->setFocus();
    Busca_Imagen_Articulo();
}

// --- Article card hand-back ----------------------------------------------------------------

bool frmUniversal::EsCompra() const
{
    return Universal::EsCompra(Universal::Estado().Nombre_Form);
}

bool frmUniversal::EsTicket() const
{
    return Universal::Estado().Nombre_Form == QLatin1String("Ticket");
}

QString frmUniversal::Celda(int fila, int columna) const
{
    return Grid->textMatrix(fila, columna);
}

void frmUniversal::Pon_Celda(int fila, int columna, const QString& texto)
{
    // The tax entry of the card ("21 + 5.2") gives the line its VAT rate.
    Grid->setTextMatrix(fila, columna, columna == 8 ? Basico::Numero_SQL(Universal::Valor(texto)) : texto);
}

void frmUniversal::Refresca_Listas()
{
    Rellena_Clientes();
}
