// Delivery notes, with labour and without, owed and paid, grouped on a later day into one
// invoice through "Agrupar varios documentos en factura" on a new shop: the editor it opens shows
// every note's labour, its save (through the payment window, as it proposes) stores it, and every
// reader agrees in whole cents with the notes the invoice replaces: the stored payable, the
// customer's balance, each day's closing and its lines, the labour statistics (hours and amount);
// the VAT report declares the invoice at what the notes charged. The invoice saved again unchanged changes nothing; deleted, it gives the
// notes back as they were.
#include "documents/editor_tienda_nueva.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "common/window_driver.h"
#include "documents/FactSer.h"
#include "documents/windows/frmFactSer.h"
#include "platform/windows/Grid.h"
#include "reports/EstArts.h"

using dias_tienda::Cifras;
using testing_support::click;
using testing_support::control;

namespace {

const QDate kPrimero(2025, 5, 14);
const QDate kSegundo(2025, 5, 15);

struct Nota {
    std::vector<escritorio_test::Linea> lineas;
    std::vector<Universal::Linea_Obra> obra;
    bool pagada = false;   // in cash, else on account
};

struct Fila_Agrupa {
    const char* nombre;
    std::vector<Nota> notas;
    // Worked by hand: the invoice's payable, base and VAT; the hours of labour.
    qint64 pagable, base, iva;
    double horas;
};

void PrintTo(const Fila_Agrupa& f, std::ostream* os)
{
    *os << f.nombre;
}

Universal::Linea_Obra obra(const char* nombre, double horas, double precio)
{
    return {QString::fromUtf8(nombre), horas, precio, 0, horas * precio};
}

// What the readers say of the two days.
struct Lecturas {
    Cifras primero, segundo;
    std::vector<std::pair<QString, qint64>> lineasPrimero, lineasSegundo;   // the closings' lines
    qint64 base = 0, iva = 0;                                                // the VAT report over both
    double horas = 0;
    qint64 manoObra = 0;                                                     // labour statistics over both
    qint64 saldo = 0;
    bool operator==(const Lecturas&) const = default;
};

void PrintTo(const Lecturas& l, std::ostream* os)
{
    *os << "dia1 ";
    dias_tienda::PrintTo(l.primero, os);
    *os << " dia2 ";
    dias_tienda::PrintTo(l.segundo, os);
    for (const auto* lineas : {&l.lineasPrimero, &l.lineasSegundo}) {
        *os << " lineas {";
        for (const auto& [c, x] : *lineas)
            *os << c.toStdString() << ':' << x << ' ';
        *os << '}';
    }
    *os << " base " << l.base << " iva " << l.iva << " horas " << l.horas << " obra " << l.manoObra << " saldo " << l.saldo;
}

class AgrupaObraTest : public EditorTiendaNuevaTest, public ::testing::WithParamInterface<Fila_Agrupa> {
protected:
    void TearDown() override
    {
        if (frmFactSer* f = frmFactSer::Abierta())
            delete f;
        EditorTiendaNuevaTest::TearDown();
    }

    static std::vector<std::pair<QString, qint64>> lineasCierre(const QDate& dia)
    {
        const Cierre2::Resultado r = Cierre2::Cierre(dia, std::nullopt);
        EXPECT_TRUE(r.ok) << r.mensaje.toStdString();
        std::vector<std::pair<QString, qint64>> l;
        for (const Cierre2::Articulo& a : r.Articulos)
            if (a.Centimos != 0 || a.Cantidad != 0)
                l.emplace_back(a.Concepto, a.Centimos);
        return l;
    }

    Lecturas lecturas()
    {
        Lecturas l;
        l.primero = lee(kPrimero);
        l.segundo = lee(kSegundo);
        l.lineasPrimero = lineasCierre(kPrimero);
        l.lineasSegundo = lineasCierre(kSegundo);
        auto db = Basico::abreVentas();
        EXPECT_TRUE(db);
        if (!db)
            return l;
        Informes::Fija_Ticket(true);
        InfImp::Filtros f;
        f.Inicio = kPrimero;
        f.Fin = kSegundo;
        for (const QStringList& x : InfImp::Calcula_Informe(*db, f).Ventas)
            if (!x.value(1).isEmpty()) {
                l.base += centimos(x.value(5));
                l.iva += centimos(x.value(6));
            }
        Informes::Fija_Ticket(false);
        EstArts::Filtros e;
        e.Inicio = kPrimero;
        e.Fin = kSegundo;
        for (const EstArts::Obra_Vendida& o : EstArts::Calcula_Estadistica(*db, e).Obras) {
            l.horas += o.Horas;
            l.manoObra += std::llround(o.Importe * 100);
        }
        l.saldo = saldo();
        return l;
    }

    static qint64 centimos(const QString& t) { return std::llround(Basico::Numero_Tecleado(t) * 100); }
    static void cierra()
    {
        Universal::Estado().boPreguntaCierre = false;
        frmUniversal::Descarga();
        testing_support::flushDeletes();
    }

    // The notes pending for the customer, by number.
    static std::vector<qint32> pendientes()
    {
        std::vector<qint32> n;
        for (const FactSer::Pendiente& p : FactSer::Acota(2025, QStringLiteral("Alb"), dias_tienda::kCliente).value_or(
                 std::vector<FactSer::Pendiente> {}))
            n.push_back(p.Numero);
        return n;
    }

    // The grouping window on the customer's notes, every one moved down and built: the editor.
    static frmUniversal* agrupaEnVentana()
    {
        frmFactSer* w = frmFactSer::Entrar(1);
        if (!w)
            return nullptr;
        control<QComboBox>(w, "cmbClientes")->setEditText(dias_tienda::kCliente);
        w->Acota();
        click(control<QPushButton>(w, "Command4"));
        platform::MessageScript s;
        s.answer(platform::MsgResult::Yes).answer(platform::MsgResult::Ok);
        click(control<QPushButton>(w, "Command1"));
        EXPECT_EQ(s.texts(), (QStringList {"Esta acción no tendrá vuelta atrás. ¿ Está Seguro ?",
                                           "Los datos ya han sido pasados. No se olvide de pulsar OK para guardar la factura."}));
        testing_support::flushDeletes();
        return frmUniversal::Instancia();
    }

    // The document the editor shows saved through the payment window as it proposes.
    Universal::Resultado_Documento guardaComoPropone(frmUniversal* w)
    {
        Universal::Documento_Grabar d = w->Documento_Actual();
        const std::map<QString, qint64> propuesto = filasOfrecidas(escritorio_test::documentoCobro(d));
        return escritorio_test::porVentanaCobro(d, m_nombres, textos(propuesto));
    }

    qint64 filasObra(qint32 numero) const
    {
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("2025.mdb")));
        return db ? db->scalar(QStringLiteral("SELECT count(*) FROM ObraFact WHERE Numero = ?"), {numero}).toLongLong() : -1;
    }
};

TEST_P(AgrupaObraTest, LaFacturaLlevaLaManoDeObraDeSusAlbaranes)
{
    const Fila_Agrupa& f = GetParam();
    std::vector<Universal::Linea_Obra> todas;
    for (const Nota& n : f.notas) {
        auto d = escritorio_test::escritorio("Alb", "", n.lineas, "Efectivo", false, false, false, 0, n.obra);
        d.doc.Fecha = kPrimero;
        d.doc.Hora = QStringLiteral("10:00");
        const qint64 total = centimos(d.A_Pagar);
        const auto r = ventanaCobro(d, {{n.pagada ? QStringLiteral("Efectivo") : QStringLiteral("Pendiente"), total}});
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        todas.insert(todas.end(), n.obra.begin(), n.obra.end());
    }
    const std::vector<qint32> notas = pendientes();
    ASSERT_EQ(notas.size(), f.notas.size());
    const Lecturas antes = lecturas();
    // The notes as the readers took them before: what the invoice must keep (the VAT report
    // declares invoices and tickets: nothing of the notes yet).
    EXPECT_EQ(antes.base, 0);
    EXPECT_EQ(antes.iva, 0);
    EXPECT_EQ(antes.horas, f.horas);
    EXPECT_EQ(antes.primero.Ventas, f.pagable);
    // Once grouped, the invoice declares what the notes charged.
    Lecturas facturado = antes;
    facturado.base = f.base;
    facturado.iva = f.iva;

    a(kSegundo, 11);
    frmUniversal* w = agrupaEnVentana();
    ASSERT_TRUE(w);
    const Universal::Documento_Grabar shown = w->Documento_Actual();
    EXPECT_EQ(shown.doc.Obra, todas);
    EXPECT_EQ(centimos(control<QLineEdit>(w, "txtBase")->text()), f.base);
    EXPECT_EQ(centimos(shown.A_Pagar), f.pagable);
    const auto r = guardaComoPropone(w);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const qint32 factura = r.Numero;
    cierra();
    EXPECT_EQ(pagable("Fact", factura, 2025), f.pagable);
    EXPECT_EQ(filasObra(factura), qint64(todas.size()));
    EXPECT_TRUE(pendientes().empty());
    EXPECT_EQ(lecturas(), facturado);

    // Saved again unchanged: nothing moves, its labour stored once.
    w = abre(QStringLiteral("Fact"), factura);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Documento_Actual().doc.Obra, todas);
    EXPECT_EQ(centimos(w->Documento_Actual().A_Pagar), f.pagable);
    const auto otra = guardaComoPropone(w);
    ASSERT_TRUE(otra.ok) << otra.error.toStdString();
    cierra();
    EXPECT_EQ(pagable("Fact", factura, 2025), f.pagable);
    EXPECT_EQ(filasObra(factura), qint64(todas.size()));
    EXPECT_EQ(lecturas(), facturado);

    // Deleted: the notes pending again, every reader as before the grouping.
    const auto borrada = Universal::Borra_Documento(QStringLiteral("Fact"), factura, QString(), 2025, 1);
    ASSERT_TRUE(borrada.ok) << borrada.error.toStdString();
    EXPECT_EQ(filasObra(factura), 0);
    EXPECT_EQ(pendientes(), notas);
    EXPECT_EQ(lecturas(), antes);
}

// A screw of 1.00 and 2 h of "Oficial" at 30.00: 61.00 + 12.81.
const Nota kTaller {{{"A1", 1, 1, 21}}, {obra("Oficial", 2, 30)}};
// 10.00 of bread and an hour of "Montaje" at 25.00: 35.00 + 7.35.
const Nota kMontaje {{{"A1", 1, 10, 21}}, {obra("Montaje", 1, 25)}};
// An article alone: 10.00 + 2.10.
const Nota kSinObra {{{"A1", 1, 10, 21}}, {}};

Nota pagada(Nota n)
{
    n.pagada = true;
    return n;
}

const Fila_Agrupa kAgrupa[] = {
    {"UnaConObraDebida", {kTaller}, 7381, 6100, 1281, 2},
    {"UnaConObraPagada", {pagada(kTaller)}, 7381, 6100, 1281, 2},
    {"UnaSinObraDebida", {kSinObra}, 1210, 1000, 210, 0},
    {"DosConObraDebidas", {kTaller, kMontaje}, 11616, 9600, 2016, 3},
    {"DosConObraPagadas", {pagada(kTaller), pagada(kMontaje)}, 11616, 9600, 2016, 3},
    {"UnaPagadaOtraDebida", {pagada(kTaller), kMontaje}, 11616, 9600, 2016, 3},
    {"ConObraYSinObra", {kSinObra, pagada(kMontaje)}, 5445, 4500, 945, 1},
    // Labour alone, two lines: 1.5 h at 40.00 and 0.5 h at 20.00, 70.00 + 14.70.
    {"SoloObra", {Nota {{}, {obra("Oficial", 1.5, 40), obra("Ayudante", 0.5, 20)}}}, 8470, 7000, 1470, 2},
};

INSTANTIATE_TEST_SUITE_P(Albaranes, AgrupaObraTest, ::testing::ValuesIn(kAgrupa),
                         [](const ::testing::TestParamInfo<Fila_Agrupa>& i) { return std::string(i.param.nombre); });

} // namespace
