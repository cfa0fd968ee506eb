/*
 * Edits the font and colour of each element in a layout's fonts file. The constructor builds the
 * window, loads the elements into m_elementos and fills the list; from then on m_actual is the
 * index of the element that the boxes belong to. Style and colour go into that element at once,
 * while face and size wait in their boxes until Toma_Cajas moves them, on a change of row or on
 * accepting. Only Acepta writes the file, so leaving by Escape or the exit button drops the edits.
 */
#include "documents/windows/frmFuentes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "documents/windows/frmColores.h"
#include "foundation/numero_tecleado.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/messages.h"
#include "platform/windows/colors.h"
#include "platform/windows/fonts.h"

namespace {

// The picker sits in a function-local static, built on first use, and comes back by reference so
// that Fija_Selector_Color can swap it in place.
frmFuentes::Selector& selectorColorFuentes()
{
    static frmFuentes::Selector s = [](QWidget* w) { return frmColores::Devuelve_Color(w); };
    return s;
}

} // namespace

frmFuentes::frmFuentes(const QString& Fichero_Entrada, QWidget* parent)
    : QDialog(parent), m_fichero(Fuentes::Fichero_Diseno(Fichero_Entrada))
{
    using form_support::named;
    setObjectName(QStringLiteral("frmFuentes"));
    setWindowTitle(QStringLiteral("Tipos de letra y colores"));
    lstElementos = named<QListWidget>(this, QStringLiteral("lstElementos"));
    Frame1 = named<QFrame>(this, QStringLiteral("Frame1"));
    cmbTipo = named<QComboBox>(Frame1, QStringLiteral("cmbTipo"));
    cmbTipo->setEditable(true);
    cmbTipo->setInsertPolicy(QComboBox::NoInsert);
    cmbTipo->addItems(platform::installedFontFamilies());
    txtTamano = named<QLineEdit>(Frame1, QStringLiteral("txtTamano"));
    chNegrita = named<QCheckBox>(Frame1, QStringLiteral("chNegrita"), QStringLiteral("Negrita"));
    chCursiva = named<QCheckBox>(Frame1, QStringLiteral("chCursiva"), QStringLiteral("Cursiva"));
    chSubrayada = named<QCheckBox>(Frame1, QStringLiteral("chSubrayada"), QStringLiteral("Subrayada"));
    lblColor = named<QLabel>(Frame1, QStringLiteral("lblColor"));
    lblColor->setFixedSize(40, 20);
    lblColor->setAutoFillBackground(true);
    lblMuestra = named<QLabel>(Frame1, QStringLiteral("lblMuestra"), QStringLiteral("AaBbCc 123"));
    lblMuestra->setMinimumHeight(60);
    Command1 = named<QPushButton>(Frame1, QStringLiteral("Command1"), QStringLiteral("Color"));
    auto* formulario = new QFormLayout(Frame1);
    formulario->addRow(QStringLiteral("Tipo de letra:"), cmbTipo);
    formulario->addRow(QStringLiteral("Tamaño:"), txtTamano);
    formulario->addRow(chNegrita);
    formulario->addRow(chCursiva);
    formulario->addRow(chSubrayada);
    auto* color = new QHBoxLayout;
    color->addWidget(lblColor);
    color->addWidget(Command1);
    formulario->addRow(QStringLiteral("Color:"), color);
    formulario->addRow(lblMuestra);
    const auto fila = form_support::acceptExitRow(this, QStringLiteral("Command2"), QStringLiteral("Command3"));
    Command2 = fila.accept;
    Command3 = fila.exit;
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(lstElementos);
    arriba->addWidget(Frame1);
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(arriba);
    columna->addLayout(fila.row);

    // Connected before Muestra_Fuentes runs at the end of the constructor, so its selection of row
    // 0 already passes through Muestra_Elemento and fills the boxes.
    connect(lstElementos, &QListWidget::currentRowChanged, this, [this](int f) { Muestra_Elemento(f); });
    connect(cmbTipo, &QComboBox::currentTextChanged, this, [this] { Actualiza_Muestra(); });
    connect(txtTamano, &QLineEdit::textChanged, this, [this] { Actualiza_Muestra(); });
    for (QCheckBox* c : {chNegrita, chCursiva, chSubrayada})
        connect(c, &QCheckBox::clicked, this, [this] {
            // QCheckBox sends clicked for a click but not for setChecked, so filling the boxes in
            // Muestra_Elemento does not write back here; m_mostrando guards the same case.
            // m_actual must be valid before it serves as an index.
            if (m_actual < 0 || m_mostrando)
                return;
            Basico::Registro_Fuente& f = m_elementos[size_t(m_actual)].Valor.Fuente;
            f.Negrita = chNegrita->isChecked();
            f.Cursiva = chCursiva->isChecked();
            f.Subrayada = chSubrayada->isChecked();
            Actualiza_Muestra();
        });
    connect(Command1, &QPushButton::clicked, this, [this] { Elige_Color(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Acepta(); });
    connect(Command3, &QPushButton::clicked, this, &QDialog::reject);
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_F6, [this] { Acepta(); });
    teclas->onRelease(Qt::Key_Escape, [this] { reject(); });

    // A failed read gives an empty optional, and the default fonts take its place.
    m_elementos = Fuentes::Lee_Fichero_Fuentes(m_fichero).value_or(Fuentes::Fuentes_Defecto());
    Muestra_Fuentes();
}

void frmFuentes::Entrar(const QString& Fichero_Entrada, QWidget* parent)
{
    frmFuentes ventana(Fichero_Entrada, parent);
    Basico::Centra_Formulario(&ventana);
    ventana.exec();
}

frmFuentes::Selector frmFuentes::Fija_Selector_Color(Selector selector)
{
    // std::exchange returns the old picker, so a caller can keep it and put it back later.
    return std::exchange(selectorColorFuentes(), std::move(selector));
}

void frmFuentes::Muestra_Fuentes()
{
    lstElementos->clear();
    // With no current element, the selection below does not try to save the boxes into the freshly
    // listed elements.
    m_actual = -1;
    for (const Fuentes::Elemento& e : m_elementos)
        lstElementos->addItem(e.Nombre);
    if (lstElementos->count() > 0)
        lstElementos->setCurrentRow(0);
}

bool frmFuentes::Toma_Cajas()
{
    // For an element without a font the frame is hidden and the boxes still hold an earlier
    // element's values, so nothing is taken. The true result lets the caller go on.
    if (m_actual < 0 || Frame1->isHidden())
        return true;
    Basico::Registro_Fuente& f = m_elementos[size_t(m_actual)].Valor.Fuente;
    const auto tamano = Basico::Numero_De_Caja(txtTamano->text(), QStringLiteral("Tamaño"));
    if (!tamano)
        return false;
    // Both ends are allowed: 1 and 1000 pass, 0,5 and 1001 are refused. Face and size are stored
    // only after this test, so a refused size leaves the element's face unchanged too.
    if (*tamano < 1 || *tamano > 1000) {
        platform::aviso(QStringLiteral("El tamaño de la letra debe estar entre 1 y 1000 puntos."));
        return false;
    }
    f.Tamano = float(*tamano);
    f.Nombre = cmbTipo->currentText();
    return true;
}

void frmFuentes::Muestra_Elemento(int fila)
{
    if (fila < 0 || fila >= int(m_elementos.size()))
        return;
    // The boxes of the element being left are saved before m_actual moves. If its size is refused,
    // the list goes back to that row with its signals blocked; otherwise setCurrentRow would call
    // this method again.
    if (m_actual >= 0 && m_actual != fila && !Toma_Cajas()) {
        const QSignalBlocker bloqueo(lstElementos);
        lstElementos->setCurrentRow(m_actual);
        return;
    }
    m_actual = fila;
    const Fuentes::Elemento& e = m_elementos[size_t(fila)];
    // An element whose name starts with a hyphen has no font to edit. It still becomes the current
    // one, with the frame hidden, which is what Toma_Cajas looks at.
    if (e.Nombre.startsWith(u'-')) {
        Frame1->hide();
        return;
    }
    // Filling the face and size boxes still fires Actualiza_Muestra on half-filled boxes. That
    // does no harm because it only reads the element, and the call at the end settles the sample.
    m_mostrando = true;
    // A face that is not installed here is written as free text, so accepting keeps its name
    // instead of changing it to a listed font.
    const int cara = cmbTipo->findText(e.Valor.Fuente.Nombre, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (cara >= 0)
        cmbTipo->setCurrentIndex(cara);
    else
        cmbTipo->setEditText(e.Valor.Fuente.Nombre);
    // The size is shown with a decimal comma: 10.5 appears as "10,5".
    txtTamano->setText(QString::number(double(e.Valor.Fuente.Tamano)).replace(u'.', u','));
    chNegrita->setChecked(e.Valor.Fuente.Negrita);
    chCursiva->setChecked(e.Valor.Fuente.Cursiva);
    chSubrayada->setChecked(e.Valor.Fuente.Subrayada);
    m_mostrando = false;
    Frame1->show();
    Actualiza_Muestra();
}

void frmFuentes::Actualiza_Muestra()
{
    if (m_actual < 0)
        return;
    QFont f(cmbTipo->currentText());
    // A size outside 1 to 1000, as may happen halfway through typing, gives no message here; the
    // sample just uses the default size of QFont.
    const double t = Basico::Numero_Tecleado(txtTamano->text());
    if (t >= 1 && t <= 1000)
        f.setPointSizeF(t);
    f.setBold(chNegrita->isChecked());
    f.setItalic(chCursiva->isChecked());
    f.setUnderline(chSubrayada->isChecked());
    lblMuestra->setFont(f);
    const QColor color = platform::vbColor(Fuentes::Numero_Color(m_elementos[size_t(m_actual)].Valor.Color));
    lblColor->setStyleSheet(QStringLiteral("background-color: %1;").arg(color.name()));
    lblMuestra->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
}

void frmFuentes::Elige_Color()
{
    if (m_actual < 0)
        return;
    // A reference, so the assignment below changes the element itself.
    QString& color = m_elementos[size_t(m_actual)].Valor.Color;
    const qint64 elegido = selectorColorFuentes()(this);
    // A negative answer from the picker keeps the present colour. Either way the text is stored
    // again as a plain decimal number.
    color = QString::number(elegido >= 0 ? elegido : Fuentes::Numero_Color(color));
    Actualiza_Muestra();
}

void frmFuentes::Acepta()
{
    // Only the current element can have values waiting in the boxes; the others were saved when
    // their row was left.
    if (!Toma_Cajas())
        return;
    QString error;
    // If the write fails, the window stays open with the edits still in m_elementos, so accepting
    // can be tried again.
    if (!Fuentes::Graba_Fuentes(m_fichero, m_elementos, &error)) {
        platform::aviso(error);
        return;
    }
    accept();
}
