/*
 * Leads the user through an import in three panels of one window: choosing a workbook, pairing
 * fields with columns, and running the import. Entrar resets the state and shows step 1;
 * CmdOk_Click then checks the current step and Muestra_Paso moves on, doing the work that belongs
 * to the new step. The lists m_campos and m_columnas hold what is still unpaired, while the rows
 * of Grid2 hold the pairs made. The import runs inside Muestra_Paso on the window's own thread,
 * and avance keeps events flowing and carries a request to stop.
 */
#include "importer/windows/frmRorozuz.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "dialogs/windows/listas_ficheros.h"
#include "foundation/windows/form_support.h"
#include "importer/windows/frmMenu.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/spreadsheet.h"
#include "platform/windows/Grid.h"
#include "platform/windows/twips.h"

namespace {

constexpr int kAnchoRorozuz = 9660;
constexpr int kAltoRorozuz = 7440;
// Leaves the strip below free for the two buttons at 6780, which belong to the window and not to a
// panel.
constexpr int kAltoPanel = 6600;
constexpr int kFuera = 10000;   // a panel's top out of sight
constexpr int kFilasVista = 100;
constexpr int kColumnasVista = 50;
// What a cell of the preview shows at most: enough to tell the columns apart, so that 5,000 cells
// of the longest texts a workbook holds never sit in memory whole.
constexpr int kTextoVista = 1000;

QLabel* etiqueta(QWidget* padre, const QString& nombre, const QString& texto, int left, int top, int width,
                 int height = 285)
{
    auto* l = form_support::named<QLabel>(padre, nombre, texto);
    platform::setGeometryTwips(l, left, top, width, height);
    return l;
}

QLabel* cabecera(QWidget* padre, const QString& nombre, const QString& texto)
{
    QLabel* l = etiqueta(padre, nombre, texto, 120, 120, kAnchoRorozuz - 240, 345);
    QFont letra = l->font();
    letra.setBold(true);
    letra.setPointSizeF(12);
    l->setFont(letra);
    return l;
}

void atencion(const QString& texto)
{
    platform::msgBox(texto, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
}

} // namespace

frmRorozuz::frmRorozuz(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmRorozuz"));
    setWindowTitle(QStringLiteral("Importación de datos"));
    setAttribute(Qt::WA_DeleteOnClose);
    platform::resizeTwips(this, kAnchoRorozuz, kAltoRorozuz);
    // The panels are not hidden but parked at a top of 10000, below the window's height of 7440;
    // Muestra_Paso brings one of them to 0.
    for (int k = 0; k < 3; ++k) {
        pctFrame[k] = form_support::named<QWidget>(this, QStringLiteral("pctFrame(%1)").arg(k));
        platform::setGeometryTwips(pctFrame[k], 0, kFuera, kAnchoRorozuz, kAltoPanel);
    }

    // Step 1: the workbook.
    QWidget* p = pctFrame[0];
    cabecera(p, QStringLiteral("Label1"), QStringLiteral("Seleccione el fichero a importar"));
    Dir1 = form_support::named<ListaCarpetas>(p, QStringLiteral("Dir1"));
    platform::setGeometryTwips(Dir1, 120, 600, 4500, 5800);
    File1 = form_support::named<FileListBox>(p, QStringLiteral("File1"));
    platform::setGeometryTwips(File1, 4740, 600, 4800, 5280);
    txtRuta = form_support::named<QLineEdit>(p, QStringLiteral("txtRuta"));
    platform::setGeometryTwips(txtRuta, 4740, 6000, 4800, 345);
    enlazaListas(Dir1, File1);
    // The click only copies the name. Comprueba_Fichero reads txtRuta and not the list's
    // selection, so a typed name works as well.
    connect(File1, &QListWidget::itemClicked, this, [this] { txtRuta->setText(File1->fileName()); });
    abreCarpeta(Dir1, File1, QDir::homePath());

    // Step 2: the preview and the matching.
    p = pctFrame[1];
    cabecera(p, QStringLiteral("Label2"), QStringLiteral("Vista previa de los datos a importar"));
    Grid = form_support::named<platform::Grid>(p, QStringLiteral("Grid"));
    platform::setGeometryTwips(Grid, 120, 600, kAnchoRorozuz - 240, 2880);
    etiqueta(p, QStringLiteral("Label3"), QStringLiteral("El campo:"), 120, 3630, 900);
    cmbCampos = form_support::named<QComboBox>(p, QStringLiteral("cmbCampos"));
    platform::setGeometryTwips(cmbCampos, 1020, 3600, 2700, 345);
    etiqueta(p, QStringLiteral("Label4"), QStringLiteral("se corresponde con la columna:"), 3840, 3630, 2460);
    cmbColumnas = form_support::named<QComboBox>(p, QStringLiteral("cmbColumnas"));
    platform::setGeometryTwips(cmbColumnas, 6300, 3600, 1260, 345);
    auto* Picture2 = form_support::named<QPushButton>(p, QStringLiteral("Picture2"), QStringLiteral("Añadir"));
    platform::setGeometryTwips(Picture2, 7680, 3570, 900, 405);
    auto* Picture1 = form_support::named<QPushButton>(p, QStringLiteral("Picture1"), QStringLiteral("Quitar"));
    platform::setGeometryTwips(Picture1, 8640, 3570, 900, 405);
    Grid2 = form_support::named<platform::Grid>(p, QStringLiteral("Grid2"));
    platform::setGeometryTwips(Grid2, 120, 4140, 6000, 2340);
    etiqueta(p, QStringLiteral("Label5"), QStringLiteral("(*) campo requerido"), 6300, 4140, 3000);
    connect(Picture2, &QPushButton::clicked, this, &frmRorozuz::Picture2_Click);
    connect(Picture1, &QPushButton::clicked, this, &frmRorozuz::Picture1_Click);
    // Both signals lead to the same slot, so a move of the current cell and a change of the
    // selected range each end with the whole row marked.
    connect(Grid2, &platform::Grid::rowColChange, this, &frmRorozuz::Grid2_SelChange);
    connect(Grid2, &platform::Grid::selChange, this, &frmRorozuz::Grid2_SelChange);

    // Step 3: the run.
    p = pctFrame[2];
    cabecera(p, QStringLiteral("Label7"), QStringLiteral("Importación de los datos"));
    Label6 = etiqueta(p, QStringLiteral("Label6"),
                      QStringLiteral("Inicializando la importación de datos. Espere por favor ..."), 120, 600,
                      kAnchoRorozuz - 240);
    pctBar = form_support::named<QWidget>(p, QStringLiteral("pctBar"));
    platform::setGeometryTwips(pctBar, 120, 960, kAnchoRorozuz - 240, 255);
    pctBar->hide();
    txtErrores = form_support::named<QPlainTextEdit>(p, QStringLiteral("txtErrores"));
    platform::setGeometryTwips(txtErrores, 120, 1320, kAnchoRorozuz - 240, 5160);
    txtErrores->setReadOnly(true);
    txtErrores->hide();

    CmdOk = form_support::acceptButton(this, QStringLiteral("CmdOk"));
    platform::setGeometryTwips(CmdOk, 6960, 6780, 1260, 525);
    Command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    platform::setGeometryTwips(Command7, 8280, 6780, 1260, 525);
    connect(CmdOk, &QPushButton::clicked, this, &frmRorozuz::CmdOk_Click);
    connect(Command7, &QPushButton::clicked, this, &QWidget::close);
    auto* teclas = new form_support::FormKeys(this);
    // The keys act only while their button is visible. Muestra_Paso hides both buttons for the
    // run, so F6 cannot start a second one and Escape does not close the window then.
    teclas->onRelease(Qt::Key_F6, [this] {
        if (CmdOk->isVisible())
            CmdOk_Click();
    });
    teclas->onRelease(Qt::Key_Escape, [this] {
        if (Command7->isVisible())
            close();
    });
}

bool frmRorozuz::Entrar(const QString& NombreBD_Entrada, const QString& NombreRS_Entrada, const QString& NombreConf)
{
    // The run processes events, so a click in the menu can arrive here in the middle of it;
    // resetting the state now would change what the run's window shows and holds.
    if (m_importando) {
        atencion(QStringLiteral("Espere a que termine la importación en curso."));
        return false;
    }
    auto destino = Rorozuz::Comprueba_Nombres(NombreBD_Entrada, NombreRS_Entrada, NombreConf);
    if (!destino)
        return false;
    // Nothing of the window changes before this point, so a failed check leaves an earlier choice
    // intact.
    Destino = *destino;
    Ruta_Libro.clear();
    Prepara_Rejilla_Correspondencias();
    m_campos = Rorozuz::Lista_Campos(Destino.Conf);
    muestraLista(cmbCampos, m_campos);
    m_columnas.clear();
    muestraLista(cmbColumnas, m_columnas);
    txtErrores->clear();
    txtErrores->hide();
    Label6->setText(QStringLiteral("Inicializando la importación de datos. Espere por favor ..."));
    CmdOk->show();
    Command7->show();
    show();
    raise();
    activateWindow();
    Muestra_Paso(1);
    return true;
}

// Refills a list from its texts in the same order, so an index in the combo box is also the index
// in the QStringList. The selection is cleared because Qt selects the first item added to an empty
// combo box, and Picture2_Click needs to tell that nothing was chosen.
void frmRorozuz::muestraLista(QComboBox* lista, const QStringList& textos)
{
    lista->clear();
    lista->addItems(textos);
    lista->setCurrentIndex(-1);
}

void frmRorozuz::Prepara_Rejilla_Correspondencias()
{
    Grid2->setCols(3);
    Grid2->setRows(1);
    Grid2->setFixedRows(1);
    Grid2->setFixedCols(0);
    // Column 0 has no width: it holds the field's number in the configuration, which Muestra_Paso
    // and Picture1_Click read back.
    Grid2->setColWidth(0, 0);
    // The 300 twips are kept out of the two visible columns: for a grid 6000 wide each gets (6000
    // - 300) / 2 = 2850.
    const int ancho = int(std::lround((platform::geometryTwips(Grid2).width() - 300) / 2.0));
    Grid2->setColWidth(1, ancho);
    Grid2->setColWidth(2, ancho);
    Grid2->setTextMatrix(0, 1, QStringLiteral("Campo"));
    Grid2->setTextMatrix(0, 2, QStringLiteral("Columna"));
}

// Shows step n, from 1 to 3, and does its work before returning: step 2 loads the preview, step 3
// runs the whole import. Paso is set first, and a preview that fails calls this again with 1, so
// on return Paso can differ from n.
void frmRorozuz::Muestra_Paso(int n)
{
    Paso = n;
    // Panel k belongs to step k + 1: for n = 2, pctFrame[1] goes to 0 and the other two out of
    // sight.
    for (int k = 0; k < 3; ++k)
        platform::moveTwips(pctFrame[k], 0, k + 1 == n ? 0 : kFuera);
    if (n == 2) {
        Muestra_Vista_Previa();
    } else if (n == 3) {
        CmdOk->hide();
        Command7->hide();
        pctBar->hide();
        Label6->setText(QStringLiteral("Inicializando la importación de datos. Espere por favor ..."));
        std::vector<std::pair<QString, QString>> correspondencias;
        // Row 0 is the header. Each pair is the hidden field number and the column's text, not the
        // field's name.
        for (int r = 1; r < Grid2->rows(); ++r)
            correspondencias.emplace_back(Grid2->textMatrix(r, 0), Grid2->textMatrix(r, 2));
        // The pairs are worked into a copy, so Destino.Conf stays as Comprueba_Nombres gave it.
        Rorozuz::Configuracion conf = Destino.Conf;
        Rorozuz::Prepara_Importacion(conf, correspondencias);
        // While this is true closeEvent refuses to close, so the window cannot be destroyed under
        // the running call.
        m_importando = true;
        Resultado = Rorozuz::Importa_Datos(Ruta_Libro, Destino.Ruta_Base, Destino.Tabla, conf,
                                           [this](int fila, Rorozuz::Fase fase) { return avance(fila, fase); });
        // Has to be cleared before the close() below, which closeEvent would otherwise refuse
        // again.
        m_importando = false;
        // A close asked for during the run was only noted; it is carried out here, and no result
        // is shown. The menu's flag counts too, since closing the menu also ends the run.
        if (Resultado.Cancelada || m_cerrar || frmMenu::Cerrando()) {
            close();
            return;
        }
        if (Resultado.Hecha) {
            if (!Resultado.Errores.isEmpty()) {
                txtErrores->setPlainText(Resultado.Errores.join(QStringLiteral("\r\n")));
                txtErrores->show();
            }
            Rorozuz::Mensaje_Final(Resultado);
        } else {
            // A run that was not finished can still have stored rows: with Ultima_Guardada at 40
            // the label says that rows up to 40 are imported, with 0 that nothing was.
            Label6->setText(Resultado.Ultima_Guardada > 0
                                ? QStringLiteral("Importación incompleta: quedan importadas las filas hasta la %1.")
                                      .arg(Resultado.Ultima_Guardada)
                                : QStringLiteral("No se ha importado nada."));
            if (!Resultado.Errores.isEmpty()) {
                txtErrores->setPlainText(Resultado.Errores.join(QStringLiteral("\r\n")));
                txtErrores->show();
            }
        }
        // Only the exit button returns. CmdOk stays hidden until Entrar starts again at step 1, as
        // there is no step after 3.
        Command7->show();
    }
}

// Importa_Datos calls this with the row it is at and its phase; false asks it to stop.
bool frmRorozuz::avance(int fila, Rorozuz::Fase fase)
{
    Label6->setText((fase == Rorozuz::Fase::Comprobando ? QStringLiteral("Comprobando registro %1")
                                                         : QStringLiteral("Importando registro %1"))
                        .arg(fila));
    // Lets the label repaint and a close request come in. The flags are read after it, so a close
    // handled in this very call already gives false.
    QCoreApplication::processEvents();
    return !m_cerrar && !frmMenu::Cerrando();
}

void frmRorozuz::CmdOk_Click()
{
    if (Comprueba_Paso())
        Avanza_Paso();
}

bool frmRorozuz::Comprueba_Paso()
{
    if (Paso == 1)
        return Comprueba_Fichero();
    // The check receives the fields still unpaired, since Picture2_Click takes each paired one out
    // of m_campos.
    if (Paso == 2)
        return Rorozuz::Comprueba_Correspondencias(m_campos);
    // Step 3 has nothing to accept, so CmdOk_Click goes no further.
    return false;
}

void frmRorozuz::Avanza_Paso()
{
    // Only leaving step 2 asks for confirmation, because the next step writes to the database. Any
    // answer but yes stays on step 2 with the pairs kept.
    if (Paso == 2
        && platform::msgBox(QStringLiteral("Se va a proceder a realizar la importación de datos. Se recomienda "
                                           "previamente realizar una copia de seguridad\r\n¿Desea continuar con la "
                                           "importación de datos?"),
                            platform::MsgButtons::YesNo, platform::MsgIcon::Question, QStringLiteral("Atención"))
            != platform::MsgResult::Yes)
        return;
    Muestra_Paso(Paso + 1);
}

// Checks the name in txtRuta against the folder shown in Dir1, from the simplest failure to the
// most specific, with one message for each. The contents are not opened here: a file that is no
// workbook comes out as an error of the preview.
bool frmRorozuz::Comprueba_Fichero()
{
    const QString nombre = txtRuta->text();
    if (nombre.isEmpty()) {
        atencion(QStringLiteral("Se ha de seleccionar el fichero a importar."));
        return false;
    }
    const QString ruta = rutaCompleta(Dir1->path(), nombre);
    const QFileInfo fichero(ruta);
    if (!fichero.isFile()) {
        atencion(QStringLiteral("El fichero indicado no existe."));
        return false;
    }
    if (!fichero.isReadable()) {
        atencion(QStringLiteral("No se puede acceder al fichero indicado."));
        return false;
    }
    // The whole suffix is compared, without regard to case: "datos.XLS" is refused, "datos.xlsx"
    // goes on.
    if (fichero.suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0) {
        atencion(QStringLiteral("Los libros de Excel antiguos (.xls) no se pueden importar. Guarde el libro como "
                                "libro de Excel (.xlsx) e impórtelo de nuevo."));
        return false;
    }
    // Set only once the checks have passed; the preview and the run both read the workbook from
    // here.
    Ruta_Libro = ruta;
    return true;
}

// Fills the preview with the first 100 rows and 50 columns of the workbook and starts the pairing
// afresh. If the workbook cannot be read, it tells the error and goes back to step 1.
void frmRorozuz::Muestra_Vista_Previa()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_columnas = Rorozuz::Lista_Columnas();
    muestraLista(cmbColumnas, m_columnas);
    // Drops any pairs. m_campos needs no refill: Entrar filled it, and a failed preview returns to
    // step 1 before a pair can be made.
    Grid2->setRows(1);
    Grid2->setTextMatrix(0, 1, QStringLiteral("Campo"));
    Grid2->setTextMatrix(0, 2, QStringLiteral("Columna"));
    Grid->setCols(kColumnasVista + 1);
    Grid->setRows(kFilasVista + 1);
    Grid->setFixedRows(1);
    Grid->setFixedCols(1);
    Grid->setColWidth(0, 300);
    for (int c = 1; c <= kColumnasVista; ++c) {
        Grid->setColWidth(c, 900);
        Grid->setTextMatrix(0, c, QStringLiteral("Col.") + QString::number(c));
    }
    // The rows streamed, each cell cut to what the preview shows.
    std::vector<QStringList> filas(kFilasVista);
    platform::SheetReader hoja(Ruta_Libro, kColumnasVista);
    platform::SheetRowCells fila;
    // Rows are placed by their own number, so one that the reader does not deliver leaves its
    // entry of filas empty. The loop ends at the first row past 100 without reading the rest of
    // the sheet.
    while (hoja.next(fila) && fila.row <= kFilasVista) {
        QStringList& textos = filas[size_t(fila.row - 1)];
        for (int c = 1; c <= kColumnasVista; ++c)
            textos << Rorozuz::Devuelve_Celda(fila, c).left(kTextoVista);
    }
    // Asked after the loop, so that an error that cut the reading short is seen as well as one at
    // the start. The wait cursor is lifted around the message and set again, which keeps the set
    // and restore calls in pairs.
    const QString error = hoja.error();
    if (!error.isEmpty()) {
        QGuiApplication::restoreOverrideCursor();
        atencion(error);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    for (int r = 1; r <= kFilasVista; ++r) {
        QStringList textos {QString::number(r)};
        if (error.isEmpty())
            textos << filas[size_t(r - 1)];
        // Pads to 51 texts: a row that was read has its number and 50 cells and gets none, a
        // missing row has only its number and gets 50. Each cell is thus overwritten and nothing
        // of an earlier workbook remains.
        textos << QStringList(kColumnasVista + 1 - textos.size(), QString());
        Grid->setRowTexts(r, textos);
    }
    QGuiApplication::restoreOverrideCursor();
    // Comes last, because it changes the step from inside the Muestra_Paso(2) call that is still
    // under way.
    if (!error.isEmpty())
        Muestra_Paso(1);
}

// Pairs the chosen field with the chosen column: both move from their lists into a new row of
// Grid2, so neither can be paired twice.
void frmRorozuz::Picture2_Click()
{
    if (cmbCampos->currentIndex() < 0 || cmbColumnas->currentIndex() < 0) {
        atencion(QStringLiteral("Se ha de seleccionar el campo y su columna correspondiente."));
        return;
    }
    const QString campo = cmbCampos->currentText();
    const QString columna = cmbColumnas->currentText();
    Grid2->addRow({QString::number(Rorozuz::Devuelve_Indice_Campo(Destino.Conf, campo)), campo, columna});
    Grid2->setRow(Grid2->rows() - 1);
    // Both removals come before the lists are shown again, since muestraLista resets the indexes
    // used here to -1.
    Rorozuz::Quita_Elemento_Lista(m_campos, cmbCampos->currentIndex());
    Rorozuz::Quita_Elemento_Lista(m_columnas, cmbColumnas->currentIndex());
    muestraLista(cmbCampos, m_campos);
    muestraLista(cmbColumnas, m_columnas);
}

// Undoes the pair in the current row and puts the field and the column back in their lists. The
// header and an empty grid are left alone.
void frmRorozuz::Picture1_Click()
{
    const int fila = Grid2->row();
    if (fila < 1 || fila >= Grid2->rows())
        return;
    // The three texts are read before removeItem, after which the row number would point to
    // another pair or past the end.
    const int numero = int(platform::textValue(Grid2->textMatrix(fila, 0)));
    const QString campo = Grid2->textMatrix(fila, 1);
    const QString columna = Grid2->textMatrix(fila, 2);
    // The position comes from the field's number in the configuration, so the field is put back by
    // that order and not simply at the end.
    Rorozuz::Inserta_Elemento_Lista(m_campos, campo, Rorozuz::Posicion_Campo(Destino.Conf, m_campos, numero));
    Rorozuz::Inserta_Elemento_Lista(m_columnas, columna, Rorozuz::Posicion_Columna(m_columnas, columna));
    muestraLista(cmbCampos, m_campos);
    muestraLista(cmbColumnas, m_columnas);
    Grid2->removeItem(fila);
}

// Widens any selection to the full row, from column 0 to the last one.
void frmRorozuz::Grid2_SelChange()
{
    // A row already marked whole, column 0 to 2 here, returns at once. This also ends the nested
    // calls that setCol and setColSel can cause through the connected signals.
    if (Grid2->rows() <= 1 || (Grid2->col() == 0 && Grid2->colSel() == Grid2->cols() - 1))
        return;
    Grid2->setCol(0);
    Grid2->setColSel(Grid2->cols() - 1);
}

void frmRorozuz::closeEvent(QCloseEvent* event)
{
    if (m_importando) {   // the run stops, keeps nothing, and the window closes after it
        // avance sees this at the next row it reports and returns false; Muestra_Paso then calls
        // close() with m_importando cleared, and the event is accepted. Accepting it deletes the
        // window, because of WA_DeleteOnClose.
        m_cerrar = true;
        event->ignore();
        return;
    }
    event->accept();
}
