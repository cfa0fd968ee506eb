// A concept typed in the entry row with the code box empty: one article of that concept fills the
// line; two make the article search open on them with its notice, and the line takes the one the
// clerk picks there, never the first of them unasked.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/window_driver.h"
#include "common/window_keyboard.h"
#include "documents/editor_tienda_nueva.h"
#include "documents/windows/frmUniversal.h"
#include "masters/Arts_Graba.h"
#include "masters/windows/frmLocArts.h"
#include "platform/windows/Grid.h"

using testing_support::click;
using testing_support::control;

namespace {

const QString kAviso = QStringLiteral("Existe más de un artículo con dicho concepto. Seleccione el adecuado.");

// An article saved as its card saves it: code, concept, purchase price and sale price (base).
void alta(const char* codigo, const char* concepto, const char* compra, const char* venta)
{
    Arts::Ficha f;
    f.codigo = QString::fromUtf8(codigo);
    f.concepto = QString::fromUtf8(concepto);
    f.precios.Cambia(Arts::Precios_Ficha::Caja::puc, QString::fromUtf8(compra));
    f.precios.Selecciona_Nivel(1);
    const double base = QString::fromUtf8(venta).toDouble();
    f.precios.Pon_Nivel(1, QString::fromUtf8(venta), QString::number(base * 1.21, 'f', 2));
    QString error;
    ASSERT_TRUE(Arts::alta(f, &error)) << error.toStdString();
}

class ConceptoRepetidoTest : public EditorTiendaNuevaTest {
protected:
    void SetUp() override
    {
        EditorTiendaNuevaTest::SetUp();
        alta("C300", "Arandela", "1.00", "2.00");
        alta("E500", "Arandela", "1.50", "3.00");
    }
    void TearDown() override
    {
        if (frmLocArts* b = frmLocArts::Instancia())
            b->close();
        testing_support::flushDeletes();
        EditorTiendaNuevaTest::TearDown();
    }
    // The concept typed key by key in the entry row, then Tab.
    static void concepto(frmUniversal* w, const QString& texto)
    {
        auto* caja = control<QComboBox>(w, "cmbConcepto");
        caja->setFocus();
        caja->lineEdit()->selectAll();
        teclea(texto);
        testing_support::keyboardKey(Qt::Key_Tab);
    }
    static QString texto(frmUniversal* w, const char* nombre)
    {
        if (auto* c = w->findChild<QComboBox*>(QString::fromLatin1(nombre)))
            return c->currentText();
        return control<QLineEdit>(w, nombre)->text();
    }
    // The codes the search lists.
    static QStringList listados(frmLocArts* b)
    {
        auto* g = control<platform::Grid>(b, "Grid");
        QStringList l;
        for (int r = 1; r < g->rows(); ++r)
            l << g->textMatrix(r, 2);
        return l;
    }
};

TEST_F(ConceptoRepetidoTest, DosArticulosDeUnConceptoPreguntanCualEs)
{
    struct Tipo {
        const char* tipo;
        const char* precioC300;   // the price each article takes on that side
        const char* precioE500;
    };
    const Tipo tipos[] = {
        {"Ticket", "2.42", "3.63"},     {"Fact", "2.00", "3.00"},        {"Alb", "2.00", "3.00"},
        {"Pres", "2.00", "3.00"},       {"Reps", "2.00", "3.00"},        {"Ped", "1.00", "1.50"},
        {"ACompra", "1.00", "1.50"},    {"Compras", "1.00", "1.50"},     {"TraspasoSal", "2.00", "3.00"},
        {"TraspasoEnt", "2.00", "3.00"},
    };
    const struct {
        const char* caso;
        const char* codigo;        // typed in the code box before the concept (nullptr: none)
        const char* concepto;
        const char* elegido;       // picked in the search (nullptr: no search expected)
        const char* linea;         // the article the line holds
    } casos[] = {
        {"two articles, the second picked", nullptr, "Arandela", "E500", "E500"},
        {"two articles, the first picked", nullptr, "Arandela", "C300", "C300"},
        {"two articles, another article's code in the code box", "A1", "Arandela", nullptr, "C300"},
        {"one article", nullptr, "Pan", nullptr, "A1"},
    };
    for (const Tipo& t : tipos) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(t.tipo) + ": " + c.caso);
            frmUniversal* w = abre(QString::fromLatin1(t.tipo));
            ASSERT_TRUE(w);
            if (c.codigo)
                editor_ticket::Codigo(w, QString::fromLatin1(c.codigo));
            concepto(w, QString::fromUtf8(c.concepto));
            frmLocArts* busca = frmLocArts::Instancia();
            if (c.elegido) {
                ASSERT_TRUE(busca && busca->isVisible());
                auto* aviso = control<QLabel>(busca, "Label2");
                EXPECT_TRUE(aviso->isVisible());
                EXPECT_EQ(aviso->text(), kAviso);
                EXPECT_EQ(control<QComboBox>(busca, "cmbConcepto")->currentText(), "Arandela");
                EXPECT_EQ(listados(busca), (QStringList{"C300", "E500"}));
                // Nothing of either is in the line until one is picked.
                EXPECT_EQ(texto(w, "cmbCodigo"), "");
                EXPECT_EQ(texto(w, "txtPrecio"), "");
                auto* g = control<platform::Grid>(busca, "Grid");
                g->setRow(int(listados(busca).indexOf(QString::fromLatin1(c.elegido))) + 1);
                click(control<QPushButton>(busca, "Command4"));
                testing_support::flushDeletes();
                EXPECT_FALSE(frmLocArts::Instancia());
            } else {
                EXPECT_FALSE(busca && busca->isVisible());
            }
            const bool e500 = QLatin1String(c.linea) == QLatin1String("E500");
            const QString precio = QString::fromLatin1(QLatin1String(c.linea) == QLatin1String("A1") ? nullptr
                                                       : e500 ? t.precioE500 : t.precioC300);
            EXPECT_EQ(texto(w, "cmbCodigo"), QString::fromLatin1(c.linea));
            if (!precio.isEmpty())
                EXPECT_EQ(texto(w, "txtPrecio"), precio);
            click(control(w, "Picture3"));
            auto* lineas = control<platform::Grid>(w, "Grid");
            ASSERT_EQ(lineas->rows(), 2);
            EXPECT_EQ(lineas->textMatrix(0, 1), QString::fromLatin1(c.linea));
            EXPECT_EQ(lineas->textMatrix(0, 2), QString::fromUtf8(QLatin1String(c.linea) == QLatin1String("A1") ? "Pan" : "Arandela"));
            if (!precio.isEmpty())
                EXPECT_EQ(lineas->textMatrix(0, 4), precio);
        }
    }
}

} // namespace
