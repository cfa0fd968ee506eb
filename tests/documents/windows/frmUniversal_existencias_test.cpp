#include "editor_tienda_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

#include "common/window_driver.h"
#include "dialogs/YesNoMem.h"
#include "dialogs/preguntas_recordadas.h"
#include "documents/windows/frmTicket.h"
#include "masters/Arts_Graba.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "sales/Arts_Existencias.h"

using testing_support::click;
using testing_support::control;
using testing_support::ModalAction;

namespace {

struct Linea {
    const char* codigo;
    const char* uds;
    const char* concepto = nullptr;   // a code of no article: typed with this concept, its card refused
};

// A new shop with the customer "Cliente Uno" and the articles A1 (1.21) and B1 (2.42), 10 units
// each, saved by their card; documents typed line by line in the editor's entry row and
// accepted, invoices and delivery notes paid in cash in their payment window ("Cobro total" is
// on in a new shop).
class frmUniversalExistenciasTest : public EditorTiendaTest {
protected:
    void SetUp() override
    {
        EditorTiendaTest::SetUp();
        frmTicket::Instala();
        ASSERT_TRUE(YesNoMem::Graba_Respuesta(Preguntas_Recordadas::Imprimir_Al_Cerrar, QStringLiteral("Atención"), 2));
        cliente(QStringLiteral("Cliente Uno"));
        articulo("A1", "1.21");
        articulo("B1", "2.42");
    }
    static void articulo(const char* codigo, const char* pvp)
    {
        Arts::Ficha f;
        f.codigo = QString::fromLatin1(codigo);
        f.concepto = QStringLiteral("Artículo ") + f.codigo;
        f.actuales = QStringLiteral("10");
        f.precios.Selecciona_Nivel(1);
        f.precios.Pon_Nivel(1, QString::number(QString::fromLatin1(pvp).toDouble() / 1.21, 'f', 4), QString::fromLatin1(pvp));
        QString error;
        ASSERT_TRUE(Arts::alta(f, &error)) << error.toStdString();
    }
    // The card's deletion of the article of that code.
    void borraArticulo(const char* codigo)
    {
        const QString cint = leeUno(QStringLiteral("Ventas.mdb"), QStringLiteral("SELECT cint FROM Arts WHERE CBarras = ?"),
                                    {QString::fromLatin1(codigo)});
        ASSERT_NE(cint, "null");
        ASSERT_TRUE(Arts::Borrar(cint.toInt()));
    }
    static bool venta(const QString& tipo) { return !Universal::EsCompra(tipo); }
    // A line typed in the entry row (the code, then its units) and entered.
    static void teclea(frmUniversal* w, const Linea& l)
    {
        auto* codigo = control<QComboBox>(w, "cmbCodigo");
        testing_support::focusEvent(codigo, QEvent::FocusIn);
        codigo->setEditText(QString::fromLatin1(l.codigo));
        testing_support::focusEvent(codigo, QEvent::FocusOut);
        control<QLineEdit>(w, "txtUds")->setText(QString::fromLatin1(l.uds));
        std::optional<ModalAction> alta;
        if (l.concepto) {
            control<QComboBox>(w, "cmbConcepto")->setEditText(QString::fromUtf8(l.concepto));
            control<QLineEdit>(w, "txtPrecio")->setText(QStringLiteral("2"));
            // "Dicho Artículo no fue dado de alta…": No.
            alta.emplace([](QWidget* d) { click(control<QPushButton>(d, "Command1")); });
        }
        click(control(w, "Picture3"));
        if (alta) {
            EXPECT_TRUE(alta->ran());
        }
    }
    // A new document of the type typed for its party, `borrado` deleted by its card before it
    // is accepted: the messages the acceptance caused.
    QStringList guarda(const QString& tipo, const std::vector<Linea>& lineas, const char* borrado)
    {
        frmUniversal* w = abreDoc(tipo);
        EXPECT_TRUE(w);
        if (!w)
            return {};
        if (venta(tipo))
            control<QComboBox>(w, "cmbClientes")->setCurrentText(QStringLiteral("Cliente Uno"));
        for (const Linea& l : lineas)
            teclea(w, l);
        if (borrado)
            borraArticulo(borrado);
        return acepta(w, tipo);
    }
    // Accepted in the editor (an invoice or delivery note paid with a 10 note, the payment window
    // closed afterwards): the messages it caused.
    static QStringList acepta(frmUniversal* w, const QString& tipo)
    {
        platform::MessageScript m;
        m.acceptNotices();
        std::optional<ModalAction> pago;
        if (tipo == QLatin1String("Fact") || tipo == QLatin1String("Alb"))
            pago.emplace([](QWidget* d) {
                control<QLineEdit>(d, "txtEntregado(0)")->setText("10");
                click(control<QPushButton>(d, "cmdOk"));
                if (d->isVisible())
                    click(control<QPushButton>(d, "Command7"));
            });
        click(control<QPushButton>(w, "cmdOk"));
        if (pago) {
            EXPECT_TRUE(pago->ran());
        }
        return m.texts();
    }
    // The codes of the editor's lines.
    static QStringList codigos(frmUniversal* w)
    {
        auto* g = control<platform::Grid>(w, "Grid");
        QStringList c;
        for (int r = 0; r + 1 < g->rows(); ++r)
            c << g->textMatrix(r, 1) + u' ' + g->textMatrix(r, 3);
        return c;
    }
    qint32 ultimo(const QString& tipo)
    {
        return leeUno(QStringLiteral("2026.mdb"), QStringLiteral("SELECT max(Numero) FROM Gral%1").arg(tipo)).toInt();
    }
    // An article: "concept|stock", "null" when none has the code.
    QString ficha(const char* codigo)
    {
        return leeUno(QStringLiteral("Ventas.mdb"), QStringLiteral("SELECT Concepto || '|' || printf('%g', Existencias) FROM Arts WHERE CBarras = ?"),
                      {QString::fromLatin1(codigo)});
    }
    // What the file holds of the type: headers|lines.
    QString guardados(const QString& tipo)
    {
        return leeUno(QStringLiteral("2026.mdb"),
                      QStringLiteral("SELECT (SELECT COUNT(*) FROM Gral%1) || '|' || (SELECT COUNT(*) FROM Det%1)").arg(tipo));
    }
};

// A line entered from the article file whose article its card deleted before the acceptance: a
// sale, and goods given back, refuse it naming the line and store nothing, the editor keeping its
// lines; goods received make the article again from the line with the units received. A code of no article
// typed and refused its card is a free line, saved with no stock moved.
TEST_F(frmUniversalExistenciasTest, UnArticuloBorradoAntesDeAceptar)
{
    const auto rechazo = [](int linea) { return QStringList {Arts::kMsgArticuloInexistente.arg(linea).arg(QStringLiteral("B1"))}; };
    const struct {
        const char* caso;
        const char* tipo;
        std::vector<Linea> lineas;
        const char* borrado;
        QStringList mensajes;
        const char* guardados;    // of the type afterwards: headers|lines
        const char* a1;
        const char* b1;
    } casos[] = {
        {"factura", "Fact", {{"A1", "2"}, {"B1", "3"}}, "B1", rechazo(2), "0|0", "Artículo A1|10", "null"},
        {"albarán, la primera línea", "Alb", {{"B1", "3"}, {"A1", "2"}}, "B1", rechazo(1), "0|0", "Artículo A1|10", "null"},
        {"orden de reparación", "Reps", {{"A1", "2"}, {"B1", "3"}}, "B1", rechazo(2), "0|0", "Artículo A1|10", "null"},
        {"devolución en factura", "Fact", {{"B1", "-1"}}, "B1", rechazo(1), "0|0", "Artículo A1|10", "null"},
        {"devolución en albarán de compra", "ACompra", {{"B1", "-1"}}, "B1", rechazo(1), "0|0", "Artículo A1|10", "null"},
        {"línea libre", "Fact", {{"A1", "2"}, {"ZZ", "1", "Tornillos"}}, nullptr, {}, "1|2", "Artículo A1|8", "Artículo B1|10"},
        {"albarán de compra", "ACompra", {{"A1", "2"}, {"B1", "3"}}, "B1", {}, "1|2", "Artículo A1|10", "Artículo B1|3"},
        {"factura de compra", "Compras", {{"B1", "4"}}, "B1", {}, "1|1", "Artículo A1|10", "Artículo B1|4"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString tipo = QString::fromLatin1(c.tipo);
        if (ficha("B1") == "null")
            articulo("B1", "2.42");
        EXPECT_EQ(guarda(tipo, c.lineas, c.borrado), c.mensajes);
        EXPECT_EQ(guardados(tipo), QString::fromLatin1(c.guardados));
        EXPECT_EQ(ficha("A1"), QString::fromUtf8(c.a1));
        EXPECT_EQ(ficha("B1"), QString::fromUtf8(c.b1));
        EXPECT_EQ(ficha("ZZ"), "null");
        // Refused: the editor keeps the document as typed.
        if (!c.mensajes.isEmpty()) {
            QStringList tecleadas;
            for (const Linea& l : c.lineas)
                tecleadas << QString::fromLatin1(l.codigo) + u' ' + QString::fromLatin1(l.uds);
            EXPECT_EQ(codigos(frmUniversal::Instancia()), tecleadas);
        }
    }
}

// A document stored while its articles were on file, B1 then deleted by its card: opened
// afterwards and saved again as it is, it is not refused and moves nothing; opened before the
// deletion and its B1 line changed, it is refused naming that line.
TEST_F(frmUniversalExistenciasTest, UnDocumentoGuardadoTrasBorrarSuArticulo)
{
    const struct {
        const char* caso;
        const char* tipo;
        bool abiertoAntes;        // opened before the deletion, B1's units then changed to 4
        QStringList mensajes;
        const char* a1;           // A1 after the second save
    } casos[] = {
        {"factura igual", "Fact", false, {}, "Artículo A1|8"},
        {"albarán igual", "Alb", false, {}, "Artículo A1|6"},
        {"albarán de compra igual", "ACompra", false, {}, "Artículo A1|8"},
        {"factura cambiada", "Fact", true, {Arts::kMsgArticuloInexistente.arg(2).arg(QStringLiteral("B1"))}, "Artículo A1|6"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString tipo = QString::fromLatin1(c.tipo);
        if (ficha("B1") == "null")
            articulo("B1", "2.42");
        ASSERT_EQ(guarda(tipo, {{"A1", "2"}, {"B1", "3"}}, nullptr), QStringList());
        const QString antes = guardados(tipo);
        frmUniversal* w = nullptr;
        if (c.abiertoAntes)
            w = abreDoc(tipo, ultimo(tipo));
        borraArticulo("B1");
        if (!c.abiertoAntes)
            w = abreDoc(tipo, ultimo(tipo));
        ASSERT_TRUE(w);
        if (c.abiertoAntes) {
            auto* g = control<platform::Grid>(w, "Grid");
            g->setTextMatrix(1, 3, QStringLiteral("4"));
            g->setTextMatrix(1, 6, QStringLiteral("9.68"));
        }
        EXPECT_EQ(acepta(w, tipo), c.mensajes);
        EXPECT_EQ(guardados(tipo), antes);
        EXPECT_EQ(ficha("A1"), QString::fromUtf8(c.a1));
        EXPECT_EQ(ficha("B1"), "null");
    }
}

} // namespace
