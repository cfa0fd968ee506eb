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

class DatosClisTienda : public dias_tienda::DiasTiendaTest {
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

class DatosClisTiendaTest : public DatosClisTienda, public ::testing::WithParamInterface<Datos_Tecleados> {};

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

namespace {

// How the name box is left once the name is in it.
enum class Salida { Tab, Clic, Aceptar, Vuelta };

// A name typed or picked in the dialog, the box left one way, then data typed.
struct Salida_Nombre {
    const char* nombre;
    bool elegido;           // "Talleres Sur" picked from the list with the arrow keys; else "Ana Gómez" typed
    Salida sale;            // Vuelta: left by Tab, data typed, then the name box entered and left by a click again
    const char* calle;      // typed after leaving (nullptr: nothing typed)
    const char* nif;
    bool si;                // the answer to the question for a name not on file
    const char* cliente;    // the customer stored under the name, "street|tax ID" ("" none)
    const char* documento;  // the document's party, "name|street|tax ID"
};

void PrintTo(const Salida_Nombre& s, std::ostream* os)
{
    *os << s.nombre;
}

class SalidaNombreTest : public DatosClisTienda, public ::testing::WithParamInterface<Salida_Nombre> {
protected:
    // Keys go where the focus is, as a person's do.
    static void teclea(const QString& texto)
    {
        for (const QChar c : texto)
            key(QApplication::focusWidget(), c.toUpper().unicode(), QString(c));
    }
    // A click on a box: the focus the window system gives it on a real press, then the press.
    static void pulsa(QWidget* caja)
    {
        caja->setFocus(Qt::MouseFocusReason);
        click(caja);
    }
    // A box entered by a click, its text replaced key by key.
    static void reemplaza(QWidget* d, const char* nombre, const char* texto)
    {
        auto* caja = control<QLineEdit>(d, QString::fromLatin1(nombre));
        pulsa(caja);
        ASSERT_TRUE(caja->hasFocus()) << nombre;
        key(caja, Qt::Key_End);
        for (qsizetype i = caja->text().size(); i > 0; --i)
            key(caja, Qt::Key_Backspace);
        teclea(QString::fromUtf8(texto));
    }
};

TEST_P(SalidaNombreTest, SeGuardaLoTecleado)
{
    const Salida_Nombre& p = GetParam();
    control<QComboBox>(m_editor, "cmbClientes")->setCurrentText(dias_tienda::kCliente);
    datos([](QWidget* d) { key(control(d, "txtTfno"), Qt::Key_Return); });
    ASSERT_EQ(Universal::Estado().Calle, "Mayor 1");

    const QString nombre = p.elegido ? QStringLiteral("Talleres Sur") : QStringLiteral("Ana Gómez");
    std::unique_ptr<ModalAction> pregunta;
    QStringList preguntas;
    datos([&](QWidget* d) {
        QApplication::setActiveWindow(d);
        auto* combo = control<QComboBox>(d, "cmbClientes");
        pulsa(combo->lineEdit());
        ASSERT_TRUE(combo->hasFocus());
        if (p.elegido) {
            for (int i = 0; i < combo->count() && combo->currentIndex() > 0; ++i)
                key(combo, Qt::Key_Up);
            for (int i = 0; i < combo->count() && combo->currentText() != nombre; ++i)
                key(combo, Qt::Key_Down);
            ASSERT_EQ(combo->currentText(), nombre);
            // Picked: its card's data at once.
            EXPECT_EQ(control<QLineEdit>(d, "txtCalle")->text().toStdString(), "Río 4");
        } else {
            key(combo, Qt::Key_End);
            for (qsizetype i = combo->currentText().size(); i > 0; --i)
                key(combo, Qt::Key_Backspace);
            teclea(nombre);
            ASSERT_EQ(combo->currentText(), nombre);
        }
        switch (p.sale) {
        case Salida::Tab:
        case Salida::Vuelta:
            key(combo, Qt::Key_Tab);
            EXPECT_TRUE(control(d, "txtNif")->hasFocus());
            break;
        case Salida::Clic:
            pulsa(control(d, "txtPoblacion"));
            EXPECT_TRUE(control(d, "txtPoblacion")->hasFocus());
            break;
        case Salida::Aceptar:
            break;
        }
        if (p.sale != Salida::Aceptar) {
            // Left: the boxes hold the name's own data, none of the previous customer's.
            EXPECT_EQ(control<QLineEdit>(d, "txtCalle")->text().toStdString(), p.elegido ? "Río 4" : "");
            EXPECT_EQ(control<QLineEdit>(d, "txtNif")->text().toStdString(), p.elegido ? "B12345678" : "");
        }
        if (p.calle)
            reemplaza(d, "txtCalle", p.calle);
        if (p.nif)
            reemplaza(d, "txtNif", p.nif);
        if (p.sale == Salida::Vuelta) {
            pulsa(combo->lineEdit());
            ASSERT_TRUE(combo->hasFocus());
            pulsa(control(d, "txtPostal"));
            EXPECT_EQ(control<QLineEdit>(d, "txtCalle")->text().toStdString(), p.calle);
        }
        if (!p.elegido)
            pregunta = std::make_unique<ModalAction>([&](QWidget* q) {
                preguntas << control<QLabel>(q, "Label1")->text();
                click(control(q, p.si ? "Command2" : "Command1"));
            });
        if (p.sale == Salida::Aceptar)
            click(control(d, "cmdOk"));
        else
            key(QApplication::focusWidget(), Qt::Key_F6);
    });
    EXPECT_EQ(preguntas, p.elegido ? QStringList() : QStringList{"El cliente introducido no existe, ¿desea darlo de alta?"});
    const Universal::Estado_Editor& e = Universal::Estado();
    EXPECT_EQ((e.Nombre + u'|' + e.Calle + u'|' + e.DNI).toStdString(), p.documento);
    EXPECT_EQ(uno(QStringLiteral("Ventas.mdb"),
                  QStringLiteral("SELECT COALESCE(GROUP_CONCAT(COALESCE(Calle, '') || '|' || COALESCE(Dni, '')), '') FROM Clientes "
                                 "WHERE Nombre = ?"),
                  {nombre})
                  .toStdString(),
              p.cliente);
    // The ticket is stored with what the dialog showed (left owed: a customer on file).
    if (!*p.cliente)
        return;
    grabaDebida();
    EXPECT_EQ(uno(Basico::Nombre_Base_Ano(2025),
                  QStringLiteral("SELECT Cliente || '|' || COALESCE(Calle, '') || '|' || COALESCE(DNI, '') FROM GralTicket"))
                  .toStdString(),
              p.documento);
}

const Salida_Nombre kSalidas[] = {
    {"NuevoTab", false, Salida::Tab, "Calle Nueva 1", "X-1", true, "Calle Nueva 1|X-1", "Ana Gómez|Calle Nueva 1|X-1"},
    {"NuevoClic", false, Salida::Clic, "Calle Nueva 1", "X-1", true, "Calle Nueva 1|X-1", "Ana Gómez|Calle Nueva 1|X-1"},
    {"NuevoAceptar", false, Salida::Aceptar, nullptr, nullptr, true, "|", "Ana Gómez||"},
    {"NuevoVuelta", false, Salida::Vuelta, "Calle Nueva 1", "X-1", true, "Calle Nueva 1|X-1", "Ana Gómez|Calle Nueva 1|X-1"},
    {"NuevoTabNo", false, Salida::Tab, "Calle Nueva 1", "X-1", false, "", "Ana Gómez|Calle Nueva 1|X-1"},
    {"NuevoClicNo", false, Salida::Clic, "Calle Nueva 1", nullptr, false, "", "Ana Gómez|Calle Nueva 1|"},
    {"ElegidoTab", true, Salida::Tab, "Río 5", nullptr, false, "Río 4|B12345678", "Talleres Sur|Río 5|B12345678"},
    {"ElegidoClic", true, Salida::Clic, "Río 5", "B0", false, "Río 4|B12345678", "Talleres Sur|Río 5|B0"},
    {"ElegidoAceptar", true, Salida::Aceptar, nullptr, nullptr, false, "Río 4|B12345678", "Talleres Sur|Río 4|B12345678"},
    {"ElegidoVuelta", true, Salida::Vuelta, "Río 5", nullptr, false, "Río 4|B12345678", "Talleres Sur|Río 5|B12345678"},
};

INSTANTIATE_TEST_SUITE_P(frmDatosClis, SalidaNombreTest, ::testing::ValuesIn(kSalidas),
                         [](const ::testing::TestParamInfo<Salida_Nombre>& i) { return std::string(i.param.nombre); });

} // namespace
