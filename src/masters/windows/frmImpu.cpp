/*
 * Edits the names and rates of two taxes and a withholding, separately for each series. All
 * entries are read into m_entradas once; Muestra_Serie copies one to the boxes, and Recoge_Cajas
 * checks the boxes and copies them back before another series is shown or the whole is saved.
 * m_serie names the series whose values are in the boxes, which during a change is not the one
 * selected in the combo. Nothing is stored until Graba, so leaving with Escape or Command2 drops
 * the changes to every series.
 */
#include "masters/windows/frmImpu.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "foundation/numero_tecleado.h"
#include "foundation/valores_sql.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/windows/ventanas_series.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace {

QLineEdit* Caja(QWidget* padre, QFormLayout* forma, const char* nombre, const QString& etiqueta)
{
    auto* caja = new QLineEdit(padre);
    caja->setObjectName(QLatin1String(nombre));
    forma->addRow(etiqueta, caja);
    return caja;
}

// Recoge_Cajas calls this only once the text is known to be blank or a number.
double Numero(const QLineEdit* caja)
{
    return double(Basico::Numero_Tecleado(caja->text()));
}

} // namespace

void frmImpu::Entrar(QWidget* parent)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Lives on the stack, so the dialog and its unsaved entries end when exec() returns. The wait
    // cursor covers the building and reading, and is taken off before the user can act.
    frmImpu ventana(parent);
    Basico::Centra_Formulario(&ventana);
    QApplication::restoreOverrideCursor();
    QCoreApplication::processEvents();
    ventana.exec();
}

frmImpu::frmImpu(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImpu"));
    setWindowTitle(QStringLiteral("Configuración de impuestos"));
    Construye();

    m_entradas = Impu::Lee_Impuestos();
    // Filling the combo can fire its change signal while there is no series in the boxes yet; the
    // handler ignores it because m_cargada is set only after the first series is shown by hand.
    masters::Rellena_Combo_Series(cmbSerie);
    masters::Oculta_Si_Una(m_series);
    Muestra_Serie(cmbSerie->currentText());
    m_cargada = true;

    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_F6, [this] { Graba(); });
    teclas->onRelease(Qt::Key_Return, [this] { Graba(); });
    teclas->onRelease(Qt::Key_Escape, [this] { reject(); });
    Basico::resaltaCampos(this, false, Basico::Campos::CajasDeTexto);
}

frmImpu::~frmImpu() = default;

void frmImpu::Construye()
{
    auto* rejilla = new QGridLayout(this);
    m_series = masters::Crea_Combo_Series(this, rejilla);
    cmbSerie = m_series.cmbSerie;

    // The three frames with their boxes: name and caption of each.
    const QString ventas = QStringLiteral("Tasa en ventas (%):");
    const QString compras = QStringLiteral("Tasa en compras (%):");
    const QString nombre = QStringLiteral("Nombre:");
    // Each box is given by the address of its member pointer, which the loop below fills. A new
    // box needs a line here and also one in Muestra_Serie and in Recoge_Cajas.
    const struct {
        const char* marco;
        QString titulo;
        std::vector<std::pair<QLineEdit**, std::pair<const char*, QString>>> cajas;
    } marcos[] = {
        {"Frame1", QStringLiteral("Impuesto 1"),
         {{&txtNombreImp1, {"txtNombreImp1", nombre}}, {&txtTasaImp1, {"txtTasaImp1", ventas}},
          {&txtTasaImp1C, {"txtTasaImp1C", compras}}}},
        {"Frame2", QStringLiteral("Impuesto 2"),
         {{&txtNombreImp2, {"txtNombreImp2", nombre}}, {&txtTasaImp2, {"txtTasaImp2", ventas}},
          {&txtTasaImp2C, {"txtTasaImp2C", compras}}}},
        {"Frame3", QStringLiteral("Retención"),
         {{&txtNomRet, {"txtNomRet", nombre}}, {&txtRet, {"txtRet", QStringLiteral("Porcentaje(%):")}}}},
    };
    // The frames take rows 1 to 3, and the widgets after them use fixed rows from 4 on; a fourth
    // frame would need those moved down.
    int fila = 1;
    for (const auto& m : marcos) {
        auto* marco = new QGroupBox(m.titulo, this);
        marco->setObjectName(QLatin1String(m.marco));
        auto* forma = new QFormLayout(marco);
        for (const auto& [caja, datos] : m.cajas)
            *caja = Caja(marco, forma, datos.first, datos.second);
        rejilla->addWidget(marco, fila++, 0, 1, 2);
    }

    auto* check1 = new QCheckBox(QStringLiteral("Trabajar con varios impuestos"), this);
    check1->setObjectName(QStringLiteral("Check1"));
    rejilla->addWidget(check1, 4, 0, 1, 2);
    auto* label6 = new QLabel(QStringLiteral("Puede suceder que la tasa impositiva en ventas sea diferente de la de compras. "
                                             "Rellénese según corresponda. Si no se desea trabajar con algún impuesto, "
                                             "o con retención, indíquesele que su tasa es: 0."),
                              this);
    label6->setObjectName(QStringLiteral("Label6"));
    label6->setWordWrap(true);
    rejilla->addWidget(label6, 5, 0, 1, 2);
    auto* command1 = form_support::acceptButton(this, QStringLiteral("Command1"));
    auto* command2 = form_support::exitButton(this, QStringLiteral("Command2"));
    rejilla->addWidget(command1, 6, 0);
    rejilla->addWidget(command2, 6, 1);

    connect(cmbSerie, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_cargada)
            return;
        // The combo already shows the new series here, while the boxes still belong to m_serie;
        // they must be stored before Muestra_Serie overwrites them.
        if (!Recoge_Cajas()) {
            // The series shown stays until its boxes hold numbers.
            const QSignalBlocker bloqueo(cmbSerie);
            // The signals are blocked because setting the text back is itself a change, which
            // would run this handler again and repeat the warning.
            cmbSerie->setCurrentText(m_serie);
            return;
        }
        Muestra_Serie(cmbSerie->currentText());
    });
    connect(command1, &QPushButton::clicked, this, [this] { Graba(); });
    connect(command2, &QPushButton::clicked, this, [this] { reject(); });
}

int frmImpu::Entrada_De(const QString& serie) const
{
    // Goes from the end so that the last of several entries for a series wins: with entries for it
    // at 0 and 2, the result is 2. The name must match exactly, upper and lower case included.
    for (int i = int(m_entradas.size()) - 1; i >= 0; --i) {
        if (m_entradas[i].Serie == serie)
            return i;
    }
    return -1;
}

void frmImpu::Muestra_Serie(const QString& serie)
{
    m_serie = serie;
    int i = Entrada_De(serie);
    if (i < 0) {
        // A series without an entry gets one as soon as it is shown, so just looking at it adds it
        // to what Graba saves.
        m_entradas.push_back(Impu::Entrada_Serie(serie));
        i = int(m_entradas.size()) - 1;
    }
    // Taken only after the possible push_back, which may move the vector's contents and would
    // leave an earlier reference dangling.
    const Impu::Entrada& e = m_entradas[i];
    txtNombreImp1->setText(e.nomImp1);
    txtTasaImp1->setText(Basico::Numero_SQL(e.Tipo1));
    txtTasaImp1C->setText(Basico::Numero_SQL(e.Tipo1C));
    txtNombreImp2->setText(e.nomImp2);
    txtTasaImp2->setText(Basico::Numero_SQL(e.Tipo2));
    txtTasaImp2C->setText(Basico::Numero_SQL(e.Tipo2C));
    txtRet->setText(Basico::Numero_SQL(e.Retencion));
    txtNomRet->setText(e.NombreRet);
}

bool frmImpu::Recoge_Cajas()
{
    const int i = Entrada_De(m_serie);
    if (i < 0)
        return true;
    const std::pair<QLineEdit*, const char*> tasas[] = {
        {txtTasaImp1, "Impuesto 1, tasa en ventas"}, {txtTasaImp1C, "Impuesto 1, tasa en compras"},
        {txtTasaImp2, "Impuesto 2, tasa en ventas"}, {txtTasaImp2C, "Impuesto 2, tasa en compras"},
        {txtRet, "Retención, porcentaje"}};
    // All five rates are checked before the entry is touched, so a bad one never leaves it half
    // updated. A blank box passes; the first text that is not a number is told and gets the focus,
    // and the boxes after it are not looked at.
    for (const auto& [caja, rotulo] : tasas)
        if (!caja->text().trimmed().isEmpty() && !Basico::Lee_Numero_Tecleado(caja->text())) {
            // The captions are plain char literals with accented letters, hence the conversion
            // from UTF-8.
            Basico::Avisa_No_Numero(QString::fromUtf8(rotulo));
            caja->setFocus();
            return false;
        }
    Impu::Entrada& e = m_entradas[i];
    e.nomImp1 = txtNombreImp1->text();
    e.Tipo1 = Numero(txtTasaImp1);
    e.Tipo1C = Numero(txtTasaImp1C);
    e.nomImp2 = txtNombreImp2->text();
    e.Tipo2 = Numero(txtTasaImp2);
    e.Tipo2C = Numero(txtTasaImp2C);
    e.Retencion = Numero(txtRet);
    e.NombreRet = txtNomRet->text();
    return true;
}

void frmImpu::Graba()
{
    // Only the series on screen needs collecting; the others were stored in m_entradas when the
    // user moved away from them.
    if (!Recoge_Cajas())
        return;
    // Saves the entries of every series in one call. On failure the dialog stays open with the
    // changes still in memory, so saving can be tried again.
    if (!Impu::Graba_Impuestos(m_entradas)) {
        platform::aviso(QStringLiteral("No se han podido grabar los impuestos."));
        return;
    }
    accept();
}
