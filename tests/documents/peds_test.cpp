#include "graba_fixture.h"
#include "masters/arts_fixture.h"

#include "documents/Peds.h"
#include "sales/Ventas_Dia.h"

namespace {

class PedsTest : public GrabaDocumentoTest {
protected:
    void SetUp() override
    {
        GrabaDocumentoTest::SetUp();
        ejecuta({"DELETE FROM Arts",
                 "INSERT INTO Arts (cint, CBarras, Concepto, Proveedor, Existencias, E_Minimas, E_Maximas, PUCMon1, ImpVenta) VALUES "
                 "(1, 'P1', 'Sin máximo', 'Zeta', 2, 5, 0, 1.5, '21'),"
                 "(2, 'P2', 'Negativo', 'Alfa', -3, 1, 10, 2, '10'),"
                 "(3, 'P3', 'Entre medias', 'Alfa', 6, 5, 10, 1, '21'),"
                 "(4, 'P4', 'Lleno', 'Alfa', 10, 5, 10, 1, '21'),"
                 "(5, 'P5', 'Medio', 'O''Brien', 7.5, 8, 10, 1, '21'),"
                 "(6, 'P6', 'Minúsculas', 'todos', 0, 1, 4, 1, '21')",
                 "INSERT INTO Proveedores (Codigo, Proveedor) VALUES ('7', 'Alfa')"});
    }
    static QStringList textos(const std::vector<Peds::Linea_Propuesta>& l)
    {
        QStringList t;
        for (const auto& p : l)
            t << QStringList {p.Codigo, p.Proveedor, p.Existencias, p.Pedir,
                              QString::number(int(p.color))}.join(u'|');
        return t;
    }
};

// The three kinds for every supplier or one: which articles, what to order, the colour.
TEST_F(PedsTest, Propuesta)
{
    struct Caso {
        int tipo;
        const char* proveedor;
        QStringList filas;
    };
    const Caso casos[] = {
        {0, "Todos", {"P2|Alfa|-3|13|1", "P5|O'Brien|7,5|2,5|1", "P6|todos|0|4|1", "P1|Zeta|2|?|1"}},
        {1, "", {"P2|Alfa|-3|13|1", "P3|Alfa|6|4|2", "P5|O'Brien|7,5|2,5|1", "P6|todos|0|4|1"}},
        {2, "Alfa", {"P2|Alfa|-3|13|1", "P3|Alfa|6|4|2", "P4|Alfa|10|?|0"}},
        {0, "todos", {"P6|todos|0|4|1"}},
        {2, "O'Brien", {"P5|O'Brien|7,5|2,5|1"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.proveedor) + " " + std::to_string(c.tipo));
        const auto l = Peds::Calcula_Propuesta(c.tipo, QString::fromUtf8(c.proveedor));
        ASSERT_TRUE(l);
        EXPECT_EQ(textos(*l), c.filas);
    }
}

// Suppliers sorted together because they differ only in letter case keep each its own spelling,
// and each line its own figures.
TEST_F(PedsTest, CadaLineaConSuProveedorYSusCifras)
{
    ejecuta({"INSERT INTO Arts (cint, CBarras, Concepto, Proveedor, Existencias, E_Minimas, E_Maximas) VALUES "
             "(7, 'P7', 'Minúscula', 'alfa', 1, 5, 14),"
             "(8, 'P8', 'Mayúscula', 'ALFA', 4, 5, 14),"
             "(9, 'P9', 'Otra', 'alfa', 1, 5, 5.5)"});
    const auto l = Peds::Calcula_Propuesta(1, QStringLiteral("alfa"));
    ASSERT_TRUE(l);
    EXPECT_EQ(textos(*l), QStringList({"P2|Alfa|-3|13|1", "P3|Alfa|6|4|2", "P7|alfa|1|13|1", "P8|ALFA|4|10|1",
                                       "P9|alfa|1|4,5|1"}));
}

// The settings files: a missing "Minimos.ini" shows the window; the kind kept between 0 and 2.
TEST_F(PedsTest, Ajustes)
{
    EXPECT_TRUE(Peds::Muestra_Al_Inicio());
    ASSERT_TRUE(Peds::Graba_Muestra_Al_Inicio(false));
    EXPECT_FALSE(Peds::Muestra_Al_Inicio());
    EXPECT_EQ(Peds::Lee_Tipo_Pedido(), 0);
    ASSERT_TRUE(Peds::Graba_Tipo_Pedido(2));
    EXPECT_EQ(Peds::Lee_Tipo_Pedido(), 2);
}

// The order: refusals first; quantities with a comma or a point; "?" lines left out and named;
// purchase prices; stock untouched.
TEST_F(PedsTest, Pedido)
{
    const std::vector<Peds::Linea_Pedido> lineas {{"P2", "Negativo", "2,5"}, {"P4", "Lleno", "?"}, {"P3", "Entre medias", "4"}};
    EXPECT_EQ(Peds::Comprueba_Pedido(" todos ", " todos ", lineas), Peds::kMsgSinProveedor);
    EXPECT_EQ(Peds::Comprueba_Pedido("", "", lineas), Peds::kMsgSinProveedor);
    EXPECT_EQ(Peds::Comprueba_Pedido("Alfa", "Todos", lineas), Peds::kMsgOtroProveedor);
    EXPECT_EQ(Peds::Comprueba_Pedido("Alfa", "Alfa", {}), Peds::kMsgSinArticulos);
    EXPECT_EQ(Peds::Comprueba_Pedido("Alfa", "Alfa", lineas), std::nullopt);

    const auto r = Peds::Genera_Pedido("Alfa", lineas);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.Sin_Cantidad, QStringList {"P4"});
    EXPECT_EQ(r.Abre.Nombre_Form, "Ped");
    EXPECT_EQ(r.Abre.ID, 1);
    EXPECT_EQ(filas("SELECT Numero, Cliente, CodCli, Corrector FROM GralPed", "2025.mdb"), QStringList {"1|Alfa|7|0"});
    EXPECT_EQ(filas("SELECT CBarras, Cantidad, PVPMon1, TotalMon1, Tasa FROM DetPed ORDER BY rowid", "2025.mdb"),
              (QStringList {"P2|2.5|2.00|5.00|10", "P3|4|1.00|4.00|21"}));
    EXPECT_EQ(existencias("P2"), "-3");

    Basico::Perfil_Actual = QStringLiteral("10");
    EXPECT_FALSE(Peds::Genera_Pedido("Alfa", lineas).ok);
}

// Only units above zero are ordered: any other quantity refuses the whole order, naming its
// lines, and nothing is saved.
TEST_F(PedsTest, CantidadesQueNoSePiden)
{
    const struct {
        const char* cantidad;
        bool pide;
    } casos[] = {
        {"-5", false}, {"0", false}, {"-0,5", false}, {"1.000.000", false}, {"1e3", false}, {"abc", false}, {"", false},
        {"0,01", true}, {"1.234,5", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cantidad);
        ejecuta({"DELETE FROM GralPed", "DELETE FROM DetPed"}, "2025.mdb");
        const std::vector<Peds::Linea_Pedido> lineas {
            {"P3", "Entre medias", "4"}, {"P2", "Negativo", QString::fromLatin1(c.cantidad)}, {"P4", "Lleno", "?"}};
        const auto r = Peds::Genera_Pedido("Alfa", lineas);
        EXPECT_EQ(r.ok, c.pide) << r.error.toStdString();
        if (c.pide) {
            EXPECT_EQ(filas("SELECT CBarras FROM DetPed ORDER BY rowid", "2025.mdb"), (QStringList {"P3", "P2"}));
            continue;
        }
        EXPECT_EQ(r.error, Peds::kMsgCantidadNoValida.arg("P2"));
        EXPECT_EQ(filas("SELECT count(*) FROM GralPed", "2025.mdb"), QStringList {"0"});
    }
}

// A typed quantity is stored as typed, up to the most a line takes; the line total the save
// checks is the one of that quantity.
TEST_F(PedsTest, LaCantidadSeGuardaComoSeTecleo)
{
    ejecuta({"UPDATE Arts SET PUCMon1 = 0.5 WHERE CBarras = 'P3'"});
    const struct {
        const char* codigo;   // P3 costs 0.50, P2 2.00
        const char* cantidad;
        const char* guardada;   // Cantidad and TotalMon1; nullptr: refused, nothing saved
    } casos[] = {
        {"P3", "123456,78", "123456.78|61728.39"},
        {"P3", "999.999,99", "999999.99|500000.00"},
        {"P3", "0,001", "0.001|0.00"},
        {"P2", "999.999,99", nullptr},   // a line total beyond the money range
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cantidad);
        ejecuta({"DELETE FROM GralPed", "DELETE FROM DetPed"}, "2025.mdb");
        const auto r = Peds::Genera_Pedido("Alfa", {{QString::fromLatin1(c.codigo), "X", QString::fromLatin1(c.cantidad)}});
        EXPECT_EQ(r.ok, c.guardada != nullptr) << r.error.toStdString();
        EXPECT_EQ(filas("SELECT Cantidad, TotalMon1 FROM DetPed", "2025.mdb"),
                  c.guardada ? QStringList {QString::fromLatin1(c.guardada)} : QStringList());
        if (!c.guardada) {
            EXPECT_EQ(r.error, Ventas_Dia::kMsgImporteFueraDeRango);
        }
    }
}

} // namespace
