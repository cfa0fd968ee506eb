// A desk invoice or delivery note saved for a customer whose card then gains or loses the
// equivalence surcharge: shown again in the editor, saved again as the payment window proposes,
// passed on ("Pasar a… Factura") and credited ("Factura de abono"), it keeps the taxes it was
// saved with; the stored payables, the VAT report and the customer's balance say so in whole
// cents, and the credit note is the exact negative of what was charged. A new document takes the
// card as it is now.
#include "documents/editor_tienda_nueva.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "common/window_driver.h"
#include "masters/Clientes_datos.h"

using dias_tienda::Cifras;
using testing_support::click;
using testing_support::control;

namespace {

const QDate kDia(2025, 5, 14);

struct Fila_Impuestos {
    const char* nombre;
    const char* tipo;        // "Fact" or "Alb"
    bool recargo;            // the card's surcharge when the document was saved (then turned round)
    bool pagado;             // in cash, else on account
    // Worked by hand: 80.00 at 21 %, with 5.2 % surcharge or without.
    qint64 pagable, base, iva, rec;
};

void PrintTo(const Fila_Impuestos& f, std::ostream* os)
{
    *os << f.nombre;
}

// Base, VAT and surcharge the VAT report declares for the day.
struct Declarado {
    qint64 base = 0, iva = 0, rec = 0;
    bool operator==(const Declarado&) const = default;
};

void PrintTo(const Declarado& d, std::ostream* os)
{
    *os << d.base << '|' << d.iva << '|' << d.rec;
}

class ImpuestosGuardadosTest : public EditorTiendaNuevaTest, public ::testing::WithParamInterface<Fila_Impuestos> {
protected:
    static qint64 centimos(const QString& t) { return std::llround(Basico::Numero_Tecleado(t) * 100); }
    static void cierra()
    {
        Universal::Estado().boPreguntaCierre = false;
        frmUniversal::Descarga();
        testing_support::flushDeletes();
    }

    static void recargoEnFicha(bool recargo)
    {
        Clientes::Cliente c;
        c.pon(QStringLiteral("Codigo"), QStringLiteral("1"));
        c.pon(QStringLiteral("Nombre"), dias_tienda::kCliente);
        c.pon(QStringLiteral("REq"), recargo ? 1 : 0);
        ASSERT_FALSE(Clientes::Graba_Cliente(c, QStringLiteral("1")));
    }

    // A new document for the customer: one line of "A1" at 80.00 and 21 %.
    static frmUniversal* escribe(const QString& tipo)
    {
        frmUniversal* w = abre(tipo);
        if (!w)
            return nullptr;
        control<QComboBox>(w, "cmbClientes")->setCurrentText(dias_tienda::kCliente);
        w->Establece_Comunes_Clientes();
        auto* codigo = control<QComboBox>(w, "cmbCodigo");
        codigo->setFocus();
        testing_support::focusEvent(codigo, QEvent::FocusIn);
        codigo->setEditText(QStringLiteral("A1"));
        testing_support::focusEvent(codigo, QEvent::FocusOut);
        control<QLineEdit>(w, "txtUds")->setText(QStringLiteral("1"));
        control<QLineEdit>(w, "txtPrecio")->setText(QStringLiteral("80.00"));
        control<QComboBox>(w, "cmbTasa")->setCurrentText(QStringLiteral("21"));
        click(control(w, "Picture3"));
        return w;
    }

    // Payable, base, VAT and surcharge as the editor shows them.
    static std::vector<qint64> muestra(frmUniversal* w)
    {
        const Universal::Documento_Grabar d = w->Documento_Actual();
        return {centimos(d.A_Pagar), centimos(control<QLineEdit>(w, "txtBase")->text()),
                centimos(control<QLineEdit>(w, "txtImpIva")->text()), centimos(control<QLineEdit>(w, "txtImpRec")->text())};
    }

    // The document the editor shows saved through the payment window: `pagos`, or as it proposes.
    Universal::Resultado_Documento guarda(frmUniversal* w, std::optional<std::map<QString, qint64>> pagos = std::nullopt)
    {
        Universal::Documento_Grabar d = w->Documento_Actual();
        const auto filas = pagos.value_or(filasOfrecidas(escritorio_test::documentoCobro(d)));
        return escritorio_test::porVentanaCobro(d, m_nombres, textos(filas));
    }

    static Declarado declara()
    {
        Declarado d;
        auto db = Basico::abreVentas();
        EXPECT_TRUE(db);
        if (!db)
            return d;
        Informes::Fija_Ticket(true);
        InfImp::Filtros f;
        f.Inicio = f.Fin = kDia;
        for (const QStringList& x : InfImp::Calcula_Informe(*db, f).Ventas)
            if (!x.value(1).isEmpty()) {
                d.base += centimos(x.value(5));
                d.iva += centimos(x.value(6));
                d.rec += centimos(x.value(7));
            }
        Informes::Fija_Ticket(false);
        return d;
    }
};

TEST_P(ImpuestosGuardadosTest, ConservaLosImpuestosConQueSeGuardo)
{
    const Fila_Impuestos& f = GetParam();
    const QString tipo = QString::fromLatin1(f.tipo);
    const std::vector<qint64> cifras {f.pagable, f.base, f.iva, f.rec};
    recargoEnFicha(f.recargo);
    frmUniversal* w = escribe(tipo);
    ASSERT_TRUE(w);
    ASSERT_EQ(muestra(w), cifras);
    const auto r = guarda(w, std::map<QString, qint64> {{f.pagado ? QStringLiteral("Efectivo") : QStringLiteral("Pendiente"), f.pagable}});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const qint32 numero = r.Numero;
    cierra();
    // (the VAT report declares invoices: a delivery note once passed into one)
    const bool nota = tipo == QLatin1String("Alb");
    const Declarado declarado {f.base, f.iva, f.rec};
    ASSERT_EQ(declara(), nota ? Declarado {} : declarado);
    const qint64 saldoAntes = saldo();
    const Cifras dia = lee(kDia);

    // The card turned round.
    recargoEnFicha(!f.recargo);
    w = abre(tipo, numero);
    ASSERT_TRUE(w);
    EXPECT_EQ(muestra(w), cifras) << "mostrado";
    // Saved again as the window proposes: nothing changes.
    const auto otra = guarda(w);
    ASSERT_TRUE(otra.ok) << otra.error.toStdString();
    cierra();
    EXPECT_EQ(pagable(f.tipo, numero, 2025), f.pagable);
    EXPECT_EQ(declara(), nota ? Declarado {} : declarado);
    EXPECT_EQ(saldo(), saldoAntes);
    EXPECT_EQ(lee(kDia), dia);

    // A delivery note passed into its invoice: the invoice charges what the note did.
    qint32 factura = numero;
    if (tipo == QLatin1String("Alb")) {
        w = abre(tipo, numero);
        ASSERT_TRUE(w);
        EXPECT_EQ(pasaA(w, QStringLiteral("Factura")), QStringList {Universal::kMsgPasoHecho});
        cierra();
        factura = ultimo("Fact");
        EXPECT_EQ(pagable("Fact", factura, 2025), f.pagable);
        EXPECT_EQ(declara(), declarado);
        EXPECT_EQ(saldo(), saldoAntes);
        EXPECT_EQ(lee(kDia), dia);
        w = abre(QStringLiteral("Fact"), factura);
        ASSERT_TRUE(w);
        EXPECT_EQ(muestra(w), cifras) << "la factura";
        cierra();
    }

    // Credited: the exact negative, the day's VAT nets to nothing.
    w = abre(QStringLiteral("Fact"), factura);
    ASSERT_TRUE(w);
    EXPECT_EQ(pasaA(w, QStringLiteral("Factura de abono")), QStringList {Universal::kMsgPasoHecho});
    cierra();
    const qint32 abono = ultimo("Fact");
    ASSERT_NE(abono, factura);
    EXPECT_EQ(pagable("Fact", abono, 2025), -f.pagable);
    EXPECT_EQ(declara(), Declarado {});
    w = abre(QStringLiteral("Fact"), abono);
    ASSERT_TRUE(w);
    const std::vector<qint64> negativas {-f.pagable, -f.base, -f.iva, -f.rec};
    EXPECT_EQ(muestra(w), negativas) << "el abono";
    cierra();
    // A new document takes the card as it is now.
    w = escribe(QStringLiteral("Fact"));
    ASSERT_TRUE(w);
    EXPECT_EQ(muestra(w)[3], f.recargo ? 0 : 416) << "uno nuevo";
    cierra();
}

const Fila_Impuestos kImpuestos[] = {
    {"FacturaSinRecargoDebida", "Fact", false, false, 9680, 8000, 1680, 0},
    {"FacturaSinRecargoPagada", "Fact", false, true, 9680, 8000, 1680, 0},
    {"FacturaConRecargoDebida", "Fact", true, false, 10096, 8000, 1680, 416},
    {"FacturaConRecargoPagada", "Fact", true, true, 10096, 8000, 1680, 416},
    {"AlbaranSinRecargoDebido", "Alb", false, false, 9680, 8000, 1680, 0},
    {"AlbaranSinRecargoPagado", "Alb", false, true, 9680, 8000, 1680, 0},
    {"AlbaranConRecargoDebido", "Alb", true, false, 10096, 8000, 1680, 416},
    {"AlbaranConRecargoPagado", "Alb", true, true, 10096, 8000, 1680, 416},
};

INSTANTIATE_TEST_SUITE_P(Documentos, ImpuestosGuardadosTest, ::testing::ValuesIn(kImpuestos),
                         [](const ::testing::TestParamInfo<Fila_Impuestos>& i) { return std::string(i.param.nombre); });

} // namespace
