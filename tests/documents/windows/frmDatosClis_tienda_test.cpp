// "Datos del Cliente" on a new shop, driven key by key: the customer typed there goes with the
// desk's ticket through the editor's own save, with its code, data, debt and loyalty points, and
// nothing of the customer the ticket had before.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "cash/dias_tienda_fixture.h"
#include "common/window_driver.h"
#include "dialogs/YesNoMem.h"
#include "documents/windows/frmTicket.h"
#include "documents/windows/frmUniversal.h"
#include "masters/Fidelizacion.h"
#include "platform/windows/Grid.h"
#include "ticket_debido.h"

using testing_support::click;
using testing_support::control;
using testing_support::key;
using testing_support::ModalAction;

namespace {

// The customer typed in the dialog, and what the document is stored with.
struct Datos_Tecleados {
    const char* nombre;
    const char* cliente;     // typed into the name box
    bool vaciaCodigo;        // the code box emptied first
    bool sale;               // the name box left with Enter before typing `vuelta`
    const char* vuelta;      // typed after leaving (nullptr: none)
    bool alta;               // a name not on file: created when asked
    const char* guardado;    // "code|name|street|tax ID" stored ("?" for a code given at creation)
};

void PrintTo(const Datos_Tecleados& d, std::ostream* os)
{
    *os << d.nombre;
}

class DatosClisTiendaTest : public dias_tienda::DiasTiendaTest, public ::testing::WithParamInterface<Datos_Tecleados> {
protected:
    void SetUp() override
    {
        DiasTiendaTest::SetUp();
        a(QDate(2025, 5, 14), 10);
        Universal::Estado() = Universal::Estado_Editor();
        // The first customer's card with its address and tax ID; a second one, as the card saves them.
        Clientes::Cliente uno;
        uno.pon(QStringLiteral("Codigo"), QStringLiteral("1"));
        uno.pon(QStringLiteral("Nombre"), dias_tienda::kCliente);
        uno.pon(QStringLiteral("Calle"), QStringLiteral("Mayor 1"));
        uno.pon(QStringLiteral("Dni"), QStringLiteral("12345678Z"));
        ASSERT_FALSE(Clientes::Graba_Cliente(uno, QStringLiteral("1")));
        Clientes::Cliente otro;
        otro.pon(QStringLiteral("Codigo"), QStringLiteral("2"));
        otro.pon(QStringLiteral("Nombre"), QStringLiteral("Talleres Sur"));
        otro.pon(QStringLiteral("Calle"), QStringLiteral("Río 4"));
        otro.pon(QStringLiteral("Dni"), QStringLiteral("B12345678"));
        ASSERT_FALSE(Clientes::Graba_Cliente(otro, QString()));
        // Loyalty on, 10 % of each ticket, as its window saves it.
        ASSERT_TRUE(Fidelizacion::Graba_Fidelizacion({QStringLiteral("10"), QStringLiteral("365"), false, true}));
        Universal::Apertura ap;
        ap.Nombre_Form = QStringLiteral("Ticket");
        ASSERT_TRUE(frmUniversal::Abre(ap));
        m_editor = frmUniversal::Instancia();
        QApplication::setActiveWindow(m_editor);
    }
    void TearDown() override
    {
        Universal::Estado().boPreguntaCierre = false;
        frmUniversal::Descarga();
        testing_support::flushDeletes();
        Universal::Ganchos_Grabado() = Universal::Servicios_Grabado();
        DiasTiendaTest::TearDown();
    }
    // The party data button with `accion` run on the dialog.
    void datos(std::function<void(QWidget*)> accion)
    {
        ModalAction a(std::move(accion));
        click(control(m_editor, "Command1"));
        EXPECT_TRUE(a.ran());
    }
    // Text typed key by key into the box that has the focus.
    static void escribe(QWidget* caja, const QString& texto)
    {
        caja->setFocus();
        for (const QChar c : texto)
            key(caja, c.toUpper().unicode(), QString(c));   // (Latin-1 keys are their capital letter's code)
    }
    // A box emptied with Backspace.
    static void vacia(QWidget* caja, const QString& texto)
    {
        caja->setFocus();
        key(caja, Qt::Key_End);
        for (qsizetype i = 0; i < texto.size(); ++i)
            key(caja, Qt::Key_Backspace);
    }
    // Saved through the payment window, all of it left "Pendiente".
    void grabaDebida() { ticket_debido::Graba(m_editor); }
    QString uno(const QString& base, const QString& sql, const QVariantList& params = {}) const
    {
        auto db = platform::Database::open(m_carpeta.file(base));
        const QVariant v = db ? db->scalar(sql, params) : QVariant();
        return v.isValid() ? v.toString() : QStringLiteral("null");
    }

    frmUniversal* m_editor = nullptr;
};

TEST_P(DatosClisTiendaTest, ElDocumentoLlevaAlClienteTecleado)
{
    const Datos_Tecleados& p = GetParam();
    // The document's customer first: the first one, accepted from its phone box.
    control<QComboBox>(m_editor, "cmbClientes")->setCurrentText(dias_tienda::kCliente);
    datos([](QWidget* d) { key(control(d, "txtTfno"), Qt::Key_Return); });
    ASSERT_EQ(control<QLineEdit>(m_editor, "txtCodCli")->text(), "1");
    ASSERT_EQ(Universal::Estado().Calle, "Mayor 1");

    std::unique_ptr<ModalAction> pregunta;
    datos([&](QWidget* d) {
        QApplication::setActiveWindow(d);
        auto* codigo = control<QLineEdit>(d, "txtCodCli");
        ASSERT_EQ(codigo->text(), "1");
        if (p.vaciaCodigo)
            vacia(codigo, codigo->text());
        QLineEdit* nombre = control<QComboBox>(d, "cmbClientes")->lineEdit();
        vacia(nombre, nombre->text());
        escribe(nombre, QString::fromUtf8(p.cliente));
        if (p.sale) {
            ASSERT_TRUE(nombre->hasFocus());
            key(nombre, Qt::Key_Return);
            EXPECT_TRUE(control(d, "txtNif")->hasFocus());
            EXPECT_EQ(control<QLineEdit>(d, "txtCalle")->text().toStdString(), "Río 4");
        }
        if (p.vuelta) {
            vacia(nombre, nombre->text());
            escribe(nombre, QString::fromUtf8(p.vuelta));
        }
        if (p.alta)
            pregunta = std::make_unique<ModalAction>([](QWidget* q) {
                EXPECT_EQ(control<QLabel>(q, "Label1")->text(), "El cliente introducido no existe, ¿desea darlo de alta?");
                click(control(q, "Command2"));
            });
        key(nombre, Qt::Key_F6);
    });
    if (pregunta)
        EXPECT_TRUE(pregunta->ran());
    grabaDebida();

    const QString base = Basico::Nombre_Base_Ano(2025);
    const QString guardado =
        uno(base, QStringLiteral("SELECT CodCli || '|' || Cliente || '|' || COALESCE(Calle, '') || '|' || COALESCE(DNI, '') FROM GralTicket"));
    const QString codigo = guardado.section(u'|', 0, 0);
    QString esperado = QString::fromUtf8(p.guardado);
    if (p.alta) {
        // Created with a code of its own, nothing of the first customer's card.
        EXPECT_NE(codigo.toStdString(), "1");
        EXPECT_NE(codigo.toStdString(), "2");
        esperado.replace(u'?', codigo);
        EXPECT_EQ(uno(QStringLiteral("Ventas.mdb"),
                      QStringLiteral("SELECT COALESCE(Calle, '') || '|' || COALESCE(Dni, '') FROM Clientes WHERE Codigo = ?"), {codigo})
                      .toStdString(),
                  "|");
        EXPECT_EQ(uno(QStringLiteral("Ventas.mdb"), QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE Codigo = ?"), {codigo}).toStdString(), "1");
    }
    EXPECT_EQ(guardado.toStdString(), esperado.toStdString());
    // The debt and the points are the customer's stored with it, no one else's.
    const auto centimos = [this](const char* columna, const QString& c) {
        return uno(QStringLiteral("Ventas.mdb"),
                   QStringLiteral("SELECT ROUND(COALESCE(%1, 0) * 100) FROM Clientes WHERE Codigo = ?").arg(QLatin1String(columna)), {c})
            .toDouble();
    };
    for (const QString& c : {QStringLiteral("1"), QStringLiteral("2"), codigo}) {
        EXPECT_EQ(centimos("Saldo", c), c == codigo ? 450 : 0) << c.toStdString();
        EXPECT_EQ(centimos("Fidelizacion", c), c == codigo ? 45 : 0) << c.toStdString();
    }
}

const Datos_Tecleados kDatosTecleados[] = {
    {"OtroClienteConElCodigoVaciado", "Talleres Sur", true, false, nullptr, false, "2|Talleres Sur|Río 4|B12345678"},
    {"OtroClienteConElCodigoAnterior", "Talleres Sur", false, false, nullptr, false, "2|Talleres Sur|Río 4|B12345678"},
    // Left for the second one, then the first typed back: the first one's code and card.
    {"VueltaAlPrimero", "Talleres Sur", false, true, "García López", false, "1|García López|Mayor 1|12345678Z"},
    {"NombreNuevoConElCodigoVaciado", "Ana Gómez Pérez", true, false, nullptr, true, "?|Ana Gómez Pérez||"},
    {"NombreNuevoConElCodigoAnterior", "Ana Gómez Pérez", false, false, nullptr, true, "?|Ana Gómez Pérez||"},
};

INSTANTIATE_TEST_SUITE_P(frmDatosClis, DatosClisTiendaTest, ::testing::ValuesIn(kDatosTecleados),
                         [](const ::testing::TestParamInfo<Datos_Tecleados>& i) { return std::string(i.param.nombre); });

} // namespace
