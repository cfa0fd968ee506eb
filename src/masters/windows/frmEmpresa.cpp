/*
 * Edits the shop's identity in a panel of six boxes that serves both a modal dialog and a tab of
 * the general settings. The panel loads the stored data when it is created and writes it back
 * through Graba(). The dialog adds accept and skip buttons and closes on accepting only if the
 * writing worked. Instala() hands the settings window two functions, one to create the panel and
 * one to save it.
 */
#include "masters/windows/frmEmpresa.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "foundation/windows/frmConfGral.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace {

// Object name, label text in UTF-8 and the most characters the box takes.
struct Caja_Empresa {
    const char* nombre;
    const char* titulo;
    int largo;
};

// The position is what ties a box to its datum: Muestra(), Datos() and the Enter chain all count
// in this order. Moving an entry means moving it in those two lists as well.
const Caja_Empresa Cajas_Empresa[6] = {
    {"txtNombre", "&Nombre:", 80},         {"txtNIF", "N&IF:", 20},           {"txtDireccion", "&Dirección:", 80},
    {"txtCP", "Código &postal:", 10},      {"txtPoblacion", "P&oblación:", 60}, {"txtTelefono", "&Teléfono:", 30},
};

} // namespace

Empresa_Campos::Empresa_Campos(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Empresa_Campos"));
    auto* formulario = new QFormLayout(this);
    for (int i = 0; i < 6; ++i) {
        m_caja[i] = form_support::named<QLineEdit>(this, QLatin1String(Cajas_Empresa[i].nombre));
        m_caja[i]->setMaxLength(Cajas_Empresa[i].largo);
        formulario->addRow(QString::fromUtf8(Cajas_Empresa[i].titulo), m_caja[i]);
    }
    Muestra(Empresa::Lee());
}

void Empresa_Campos::Muestra(const Empresa::Datos& datos)
{
    const QString* valores[6] = {&datos.Nombre, &datos.NIF, &datos.Direccion, &datos.CP, &datos.Poblacion, &datos.Telefono};
    for (int i = 0; i < 6; ++i)
        m_caja[i]->setText(*valores[i]);
}

// Trims each text, so spaces at the ends are neither stored nor counted as a change. The values
// are given by position and must follow the order of the fields in Empresa::Datos.
Empresa::Datos Empresa_Campos::Datos() const
{
    auto valor = [this](int i) { return m_caja[i]->text().trimmed(); };
    return {valor(0), valor(1), valor(2), valor(3), valor(4), valor(5)};
}

bool Empresa_Campos::Graba() const
{
    const Empresa::Datos datos = Datos();
    // Nothing changed counts as success and writes no file. Accepting the settings without
    // touching this tab therefore leaves the identity alone.
    if (datos == Empresa::Lee())
        return true;
    return Empresa::Graba(datos);
}

// Call it once per panel: each call adds another connection, and a second one would run both
// actions in the last box.
void Empresa_Campos::Encadena_Enter(const std::function<void()>& alFinal)
{
    for (int i = 0; i < 6; ++i) {
        QLineEdit* siguiente = i < 5 ? m_caja[i + 1] : nullptr;
        // alFinal is captured by copy, so it outlives the caller's argument. siguiente is null for
        // box 5 alone, which makes that one run it.
        connect(m_caja[i], &QLineEdit::returnPressed, this, [siguiente, alFinal] {
            if (siguiente)
                siguiente->setFocus();
            else
                alFinal();
        });
    }
}

void Empresa_Campos::Enfoca()
{
    m_caja[0]->setFocus();
}

void frmEmpresa::Pregunta(QWidget* parent)
{
    // Lives on the stack: exec() returns once the user accepts or skips, and the window goes with
    // the function.
    frmEmpresa ventana(parent);
    Basico::Centra_Formulario(&ventana);
    ventana.exec();
}

void frmEmpresa::Instala()
{
    auto& pestana = frmConfGral::Pestana_Empresa();
    pestana.titulo = QStringLiteral("&Empresa");
    pestana.crea = [](QWidget* padre) -> QWidget* { return new Empresa_Campos(padre); };
    // The cast relies on receiving the very panel that crea returned. The result tells the
    // settings window whether the storing worked.
    pestana.graba = [](QWidget* panel) { return static_cast<Empresa_Campos*>(panel)->Graba(); };
}

frmEmpresa::frmEmpresa(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEmpresa"));
    setWindowTitle(QStringLiteral("Datos de la empresa"));
    auto* caja = new QVBoxLayout(this);
    auto* explicacion = form_support::named<QLabel>(
        this, QStringLiteral("lblExplicacion"),
        QStringLiteral("Estos datos se imprimen en los tickets, las facturas, los albaranes y las etiquetas.\n"
                       "Puede omitirlos ahora y escribirlos más tarde en Configuraciones Generales, "
                       "pestaña Empresa."));
    explicacion->setWordWrap(true);
    caja->addWidget(explicacion);
    m_campos = new Empresa_Campos(this);
    caja->addWidget(m_campos);

    auto fila = form_support::acceptExitRow(this, QStringLiteral("cmdAceptar"), QStringLiteral("cmdOmitir"));
    fila.exit->setText(QStringLiteral("Omitir"));
    // Enter goes from box to box; only the last one accepts.
    fila.accept->setAutoDefault(false);
    fila.exit->setAutoDefault(false);
    m_campos->Encadena_Enter([this] { Acepta(); });
    m_campos->Enfoca();
    caja->addLayout(fila.row);
    connect(fila.accept, &QPushButton::clicked, this, [this] { Acepta(); });
    // Skipping closes without calling Graba(), so the stored identity stays as it was.
    connect(fila.exit, &QPushButton::clicked, this, [this] { reject(); });
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_F6, [this] { Acepta(); });
    setMinimumWidth(460);
}

frmEmpresa::~frmEmpresa() = default;

// Shared by the accept button, F6 and Enter in the last box.
void frmEmpresa::Acepta()
{
    // What could not be stored stays in the window, to be accepted again or left.
    if (!m_campos->Graba()) {
        platform::aviso(QStringLiteral("No se han podido grabar los datos de la empresa: ")
                        + platform::lastWriteError() + u'.');
        return;
    }
    accept();
}
