/*
 * Runs a search window over one table from a layout description. The constructor builds the
 * filters, buttons and grid, and Localizar then sends the filter texts to Localizacion::Busca and
 * refills the grid. F6, a double click and the two accept buttons meet in Acepta_Seleccion, where
 * iMision decides between opening the card and calling Devolucion. m_filtros runs parallel to
 * m_disposicion.filtros, so one index serves both. Grid row 0 holds the headings and column 0 the
 * selector, so records start at row 1 and column 1. Opening a card, deleting and printing are left
 * to the derived classes.
 */
#include "masters/windows/ventana_localizacion.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "dialogs/windows/exporta_listado.h"
#include "foundation/globales.h"
#include "foundation/listado.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/Vendedores.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"

namespace {

const QColor kLocBlanco(255, 255, 255);
const QColor kLocGris(0xE0, 0xE0, 0xE0);

} // namespace

// The layout is kept by reference, so it must outlive the window. Construye has to come first:
// Prepara_Rejilla needs m_grid, and Rellena_Listas needs the controls in m_filtros.
Ventana_Localizacion::Ventana_Localizacion(const Disposicion_Localizacion& disposicion, QWidget* parent)
    : QWidget(parent)
    , m_disposicion(disposicion)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QString::fromLatin1(disposicion.objeto));
    setWindowTitle(QString::fromUtf8(disposicion.titulo));
    Construye();
    Prepara_Rejilla();
    Rellena_Listas();
    Basico::resaltaCampos(this, false);
    m_teclas = new form_support::FormKeys(this);
    m_teclas->onRelease(Qt::Key_Return, [this] {
        // Enter in the last filter searches first, then the search command runs as anywhere.
        if (!m_filtros.empty() && focusWidget() == m_filtros.back())
            Localizar();
        Ejecuta_Busqueda();
    });
    m_teclas->onRelease(Qt::Key_F6, [this] { Acepta_Seleccion(); });
    m_teclas->onPress(Qt::Key_Escape, [this] { form_support::closeForm(this); });
}

void Ventana_Localizacion::Construye()
{
    auto* principal = new QVBoxLayout(this);
    auto* filtros = new QGridLayout;
    int n = 0;
    for (const auto& f : m_disposicion.filtros) {
        auto* etiqueta = new QLabel(QString::fromUtf8(f.etiqueta), this);
        QWidget* control = nullptr;
        if (f.lista) {
            auto* combo = new QComboBox(this);
            combo->setEditable(true);
            // Text typed as a filter must not join the drop-down list, which holds only values
            // read from the table.
            combo->setInsertPolicy(QComboBox::NoInsert);
            control = combo;
        } else {
            control = new QLineEdit(this);
        }
        control->setObjectName(QString::fromLatin1(f.control));
        etiqueta->setBuddy(control);
        // The name takes a row of its own; the others go two by two.
        const int fila = n == 0 ? 0 : 1 + (n - 1) / 2;
        // Filters 1, 2 and 3 get (row, column) = (1, 0), (1, 2) and (2, 0). Labels thus fall in
        // columns 0 and 2 with their controls just to the right, and the first control spans the
        // three remaining columns.
        const int col = n == 0 ? 0 : ((n - 1) % 2) * 2;
        filtros->addWidget(etiqueta, fila, col);
        filtros->addWidget(control, fila, col + 1, 1, n == 0 ? 3 : 1);
        // Pushed for each filter, list or not, to keep the positions equal to those of the layout.
        m_filtros.push_back(control);
        ++n;
    }
    principal->addLayout(filtros);

    auto* medio = new QHBoxLayout;
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setStyleSheet(QStringLiteral("color: #C00000;"));
    Label2->hide();
    auto* command1 = Basico::botonImagen(this, QStringLiteral("Command1"), QStringLiteral("Localizar"), int(QStyle::SP_FileDialogContentsView));
    medio->addWidget(Label2, 1);
    medio->addWidget(command1);
    principal->addLayout(medio);
    connect(command1, &QPushButton::clicked, this, [this] { Ejecuta_Busqueda(); });

    m_grid = new platform::Grid(this);
    m_grid->setObjectName(QStringLiteral("Grid"));
    principal->addWidget(m_grid, 1);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { Acepta_Seleccion(); });

    auto* botones = new QHBoxLayout;
    auto* command2 = Basico::botonImagen(this, QStringLiteral("Command2"), QStringLiteral("Borrar"), int(QStyle::SP_TrashIcon));
    botones->addWidget(command2);
    connect(command2, &QPushButton::clicked, this, [this] { Borrar(); });
    if (m_disposicion.exportar) {
        auto* command8 = Basico::botonImagen(this, QStringLiteral("Command8"), QStringLiteral("Exportar"), int(QStyle::SP_DialogSaveButton));
        botones->addWidget(command8);
        connect(command8, &QPushButton::clicked, this, [this] { Exportar(); });
    }
    auto* command6 = Basico::botonImagen(this, QStringLiteral("Command6"), QStringLiteral("Imprimir"), int(QStyle::SP_FileIcon));
    botones->addWidget(command6);
    connect(command6, &QPushButton::clicked, this, [this] { Imprimir(); });
    botones->addStretch();
    Command3 = Basico::botonImagen(this, QStringLiteral("Command3"), QStringLiteral("Consultar"), int(QStyle::SP_FileDialogDetailedView));
    Command4 = form_support::acceptButton(this, QStringLiteral("Command4"));
    auto* command5 = form_support::exitButton(this, QStringLiteral("Command5"));
    botones->addWidget(Command3);
    botones->addWidget(Command4);
    botones->addWidget(command5);
    principal->addLayout(botones);
    // Both buttons share one action, as the mode is looked at inside it; Muestra_Modo shows at
    // most one of them.
    connect(Command3, &QPushButton::clicked, this, [this] { Acepta_Seleccion(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Acepta_Seleccion(); });
    connect(command5, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
}

void Ventana_Localizacion::Prepara_Rejilla()
{
    const int cols = int(m_disposicion.columnas.size());
    m_grid->setCols(cols);
    // Only the heading row exists at the start. Elsewhere rows() == 1 is the test for an empty
    // list.
    m_grid->setRows(1);
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(1);
    for (int c = 0; c < cols; ++c) {
        m_grid->setColWidth(c, m_disposicion.columnas[size_t(c)].ancho);
        m_grid->setTextMatrix(0, c, QString::fromUtf8(m_disposicion.columnas[size_t(c)].titulo));
    }
}

void Ventana_Localizacion::Rellena_Listas()
{
    for (size_t i = 0; i < m_disposicion.filtros.size(); ++i) {
        const auto& f = m_disposicion.filtros[i];
        if (!f.lista)
            continue;
        // The cast holds because Construye makes a combo exactly when the filter's lista is set.
        auto* combo = static_cast<QComboBox*>(m_filtros[i]);
        combo->clear();
        combo->addItems(Localizacion::Valores(QString::fromLatin1(m_disposicion.tabla), QString::fromUtf8(f.columna), f.distintos));
        // Filling an empty combo selects its first item, which would then count as a filter text.
        // Both the index and the text are cleared so that the filter starts blank.
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
    }
}

// Looks the name up in the layout, not among the object names; an unknown name gives nullptr.
QWidget* Ventana_Localizacion::filtro(const char* nombre) const
{
    for (size_t i = 0; i < m_filtros.size(); ++i)
        if (qstrcmp(m_disposicion.filtros[i].control, nombre) == 0)
            return m_filtros[i];
    return nullptr;
}

// The index is not checked: it must be a position in the layout's filters. A combo gives its
// edited text, which need not be one of its items.
QString Ventana_Localizacion::textoFiltro(int i) const
{
    QWidget* w = m_filtros[size_t(i)];
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    return static_cast<QLineEdit*>(w)->text();
}

// Changes the text alone; the list keeps its rows until a search is run.
void Ventana_Localizacion::Pon_Filtro(int i, const QString& texto)
{
    QWidget* w = m_filtros[size_t(i)];
    if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setEditText(texto);
    else
        static_cast<QLineEdit*>(w)->setText(texto);
}

void Ventana_Localizacion::Localizar()
{
    std::vector<Localizacion::Filtro> filtros;
    for (size_t i = 0; i < m_disposicion.filtros.size(); ++i) {
        const auto& f = m_disposicion.filtros[i];
        // Blank filters are passed on too; leaving rows out is up to Busca.
        filtros.push_back({QString::fromUtf8(f.columna), textoFiltro(int(i)), f.tipo});
    }
    const auto filas = Localizacion::Busca(QString::fromLatin1(m_disposicion.tabla), m_disposicion.consulta, filtros,
                                           Orden, m_disposicion.ordenes);
    // A search that cannot run leaves the list as it was.
    if (filas) {
        m_grid->setRedraw(false);
        // Drops the earlier results and keeps the headings.
        m_grid->setRows(1);
        // The empty text in front fills the selector column, so the first column of the query
        // lands in grid column 1.
        for (const QStringList& fila : *filas)
            m_grid->addRow(QStringList{QString()} + fila);
        if (m_disposicion.colColoreadas)
            Colorea(int(filas->size()));
        m_grid->setRedraw(true);
    }
    // Runs after Colorea, which moves the current cell, and also after a search that could not
    // run: the old list then goes back to its first row.
    if (m_grid->rows() > 1) {
        m_grid->setRow(1);
        m_grid->setCol(m_grid->cols() - 2);
        m_grid->setRowSel(1);
        m_grid->setColSel(1);
        // Column 5 if the grid has it, else the last one: with 4 columns, qMin(5, 3) gives 3.
        m_grid->setCol(qMin(5, m_grid->cols() - 1));
    }
}

void Ventana_Localizacion::Colorea(int filas)
{
    // Two shades in turn over the first rows; the phase goes on from one search to the next.
    const int hasta = qMin(filas, m_disposicion.colColoreadas);
    for (int r = 1; r <= hasta; ++r) {
        // Colours are set through the current cell, so this loop displaces the row and column that
        // were current.
        m_grid->setRow(r);
        for (int c = 1; c < m_grid->cols(); ++c) {
            m_grid->setCol(c);
            m_grid->setCellBackColor(iColor == 1 ? kLocBlanco : kLocGris);
        }
        // No change of shade after the row at the limit. With a limit of 4 and a full list the
        // rows go white, grey, white, grey and iColor stays at -1, so the next search starts with
        // grey.
        if (r != m_disposicion.colColoreadas)
            iColor = -iColor;
    }
}

void Ventana_Localizacion::Ejecuta_Busqueda()
{
    Localizar();
    // Nothing found: the blank row gives the selection a place to stand, and Fila_Seleccionada
    // does not take it for a record.
    if (m_grid->rows() == 1) {
        m_grid->addRow(QStringList());
        m_grid->setRow(1);
        m_grid->setCol(qMin(5, m_grid->cols() - 1));
        m_grid->setRowSel(1);
        m_grid->setColSel(1);
    }
    if (!m_filtros.empty())
        m_filtros.front()->setFocus();
}

QString Ventana_Localizacion::Texto(int fila, int col) const
{
    return m_grid->textMatrix(fila, col);
}

int Ventana_Localizacion::Fila_Seleccionada() const
{
    const int fila = m_grid->row();
    if (fila < 1 || fila >= m_grid->rows())
        return 0;
    // Either text is enough, so a row with a name but no code still counts as selected.
    return Texto(fila, m_disposicion.colCodigo).isEmpty() && Texto(fila, m_disposicion.colNombre).isEmpty() ? 0 : fila;
}

void Ventana_Localizacion::Acepta_Seleccion()
{
    const int fila = Fila_Seleccionada();
    if (fila == 0)
        return;
    const QString codigo = Texto(fila, m_disposicion.colCodigo);
    const QString nombre = Texto(fila, m_disposicion.colNombre);
    if (iMision == 0) {
        Abre_Ficha(codigo, nombre);
        return;
    }
    // Pick mode: the opener gets the chosen record.
    const auto devolucion = Devolucion;
    // Closing can delete the window, which has WA_DeleteOnClose set. The callback, code and name
    // are therefore local copies, and no member may be used from here on.
    form_support::closeForm(this);
    if (devolucion)
        devolucion(codigo, nombre);
}

// Unlike accepting, this calls Borra_Fila even when no record row is current, with empty texts;
// overrides have to expect them.
void Ventana_Localizacion::Borrar()
{
    const int fila = m_grid->row();
    const QString codigo = fila >= 1 && fila < m_grid->rows() ? Texto(fila, m_disposicion.colCodigo) : QString();
    const QString nombre = fila >= 1 && fila < m_grid->rows() ? Texto(fila, m_disposicion.colNombre) : QString();
    if (Borra_Fila(codigo, nombre))
        Localizar();
}

void Ventana_Localizacion::Imprimir()
{
    // These two lists are shared globals read in pairs, so what an earlier listing left must go
    // first.
    Basico::Titulos_Parametros_Listado.clear();
    Basico::Valores_Parametros_Listado.clear();
    for (size_t i = 0; i < m_disposicion.filtros.size(); ++i) {
        const auto& f = m_disposicion.filtros[i];
        const QString texto = textoFiltro(int(i));
        // Filters with no printed line or no text are left out of both lists. With a name given
        // and a blank telephone, Imprime_Lista receives 1.
        if (!f.impreso || texto.isEmpty())
            continue;
        Basico::Titulos_Parametros_Listado << QString::fromUtf8(f.impreso);
        Basico::Valores_Parametros_Listado << texto;
    }
    Imprime_Lista(int(Basico::Titulos_Parametros_Listado.size()));
    // Row 1 must exist before it is selected below.
    if (m_grid->rows() == 1)
        m_grid->addRow(QStringList());
    m_grid->setRow(1);
    m_grid->setRowSel(1);
    m_grid->setColSel(1);
    if (!m_filtros.empty())
        m_filtros.front()->setFocus();
}

void Ventana_Localizacion::Exportar()
{
    // Refused by the right of lists and statistics.
    if (!Vendedores::Tiene_Permiso(Basico::Perfil_Actual, Vendedores::Listados)) {
        platform::msgBox(QStringLiteral("No tiene permisos para realizar esta opción."));
        return;
    }
    // Takes the grid as it stands: filters edited since the last search have no effect.
    Listados::Exporta(*m_grid);
}

void Ventana_Localizacion::Muestra_Modo()
{
    // In browse mode with m_soloLista set, neither accept button is shown.
    Command3->setVisible(iMision == 0 && !m_soloLista);
    Command4->setVisible(iMision != 0);
}

void Ventana_Localizacion::Oculta_Borrar_Consultar()
{
    // The flag is needed because Muestra_Modo runs again at each activation and would bring
    // "Consultar" back.
    m_soloLista = true;
    // Found by the object name given in Construye; the result is used unchecked, so both names
    // must change together.
    findChild<QPushButton*>(QStringLiteral("Command2"))->hide();
    Muestra_Modo();
}

bool Ventana_Localizacion::event(QEvent* e)
{
    // iMision is public and can be set after construction, so the buttons are matched to it
    // whenever the window is shown or activated.
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)
        Muestra_Modo();
    return QWidget::event(e);
}
