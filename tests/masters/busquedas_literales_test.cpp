/*
 * Runs the same search texts through the seller, supplier, debtor and phone searches and expects
 * the same names from each. SetUp stores one set of names in three tables, so a single expected
 * list serves for every search. The names come in pairs in which a text read as a pattern would
 * also catch the neighbour: "50%" must find "50% DTO" and not "5000 EUROS". Results are reduced to
 * sorted names, which leaves the order of each search out of the comparison.
 */
#include "ventas_fixture.h"

#include "masters/Clientes_saldo.h"
#include "masters/Localizacion.h"
#include "masters/Telefonos.h"

namespace {

// The searches of sellers, suppliers, debtors and the phone directory over names that hold the
// characters other searches take as wildcards: the typed text is found as typed, never as a pattern.
class BusquedasLiterales : public VentasTest {
protected:
    // Creates just the columns that these searches need, then fills the tables with ten names
    // coded 1 to 10.
    void SetUp() override
    {
        crea({"CREATE TABLE Vendedores (Codigo VARCHAR(10), Nombre VARCHAR(50))",
              "CREATE TABLE Proveedores (Codigo VARCHAR(10), Proveedor VARCHAR(50), Tfno1 VARCHAR(20), "
              "Tfno2 VARCHAR(20), Movil VARCHAR(20), Fax VARCHAR(20))",
              "CREATE TABLE Clientes (Codigo VARCHAR(10), Nombre VARCHAR(50), Población VARCHAR(50), "
              "Provincia VARCHAR(50), Saldo DOUBLE, Tfno1 VARCHAR(20), Tfno2 VARCHAR(20), Movil VARCHAR(20), "
              "Fax VARCHAR(20))"});
        const char* nombres[] = {"5000 EUROS", "50% DTO", "A_B", "AXB", "Luz*Sol", "Luz Sol", "Pan?", "Pana", "[x]", "x"};
        int codigo = 1;
        for (const char* n : nombres) {
            const QString c = QString::number(codigo++);
            const QString nombre = QString::fromUtf8(n);
            auto db = abre();
            // Names are bound as parameters, so their special characters are stored exactly as
            // written.
            ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Vendedores VALUES (?, ?)"), {c, nombre}));
            // The code doubles as the first phone number, which gives every entry a number to list
            // in the directory.
            ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Proveedores VALUES (?, ?, ?, '', '', '')"), {c, nombre, c}));
            // The name is repeated as town and province so that the three debtor filters can
            // expect the same result. The balance of -1 belongs to the rows expected from the
            // debtor search.
            ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Clientes VALUES (?, ?, ?, ?, -1, ?, '', '', '')"),
                                    {c, nombre, nombre, nombre, c}));
        }
    }
};

TEST_F(BusquedasLiterales, ComodinesTomadosComoTexto)
{
    struct Caso {
        const char* texto;
        QStringList hallados;
    };
    // The text may be anywhere in the name: "_" finds "A_B" and "%" finds "50% DTO". "500" is a
    // plain control that finds "5000 EUROS", and the last case is a single backslash, which no
    // name contains.
    const Caso casos[] = {
        {"50%", {"50% DTO"}},
        {"A_B", {"A_B"}},
        {"_", {"A_B"}},
        {"Luz*", {"Luz*Sol"}},
        {"Pan?", {"Pan?"}},
        {"[x]", {"[x]"}},
        {"%", {"50% DTO"}},
        {"500", {"5000 EUROS"}},
        {"\\", {}},
    };
    const QStringList todas = {QStringLiteral("Codigo"), QStringLiteral("Nombre")};
    for (const Caso& c : casos) {
        const QString texto = QString::fromUtf8(c.texto);
        // Adds the search text to any failure message, since all cases run through the same
        // checks.
        SCOPED_TRACE(c.texto);
        // A failed search arrives as nullopt and becomes an empty list, so it fails in the cases
        // that expect a name. Duplicates are kept, so a row returned twice fails as well.
        auto nombresDe = [](const std::optional<std::vector<QStringList>>& filas, int columna) {
            QStringList r;
            for (const QStringList& f : filas.value_or(std::vector<QStringList>{}))
                r << f.value(columna);
            r.sort();
            return r;
        };
        // Sellers and suppliers.
        EXPECT_EQ(nombresDe(Localizacion::Busca(QStringLiteral("Vendedores"), todas,
                                                {{QStringLiteral("Nombre"), texto}}, QStringLiteral("Nombre"), todas),
                            1),
                  c.hallados);
        const QStringList provs = {QStringLiteral("Codigo"), QStringLiteral("Proveedor")};
        EXPECT_EQ(nombresDe(Localizacion::Busca(QStringLiteral("Proveedores"), provs,
                                                {{QStringLiteral("Proveedor"), texto}}, QStringLiteral("Proveedor"), provs),
                            1),
                  c.hallados);
        // Debtors, by name, town and province.
        for (int campo = 0; campo < 3; ++campo) {
            // A fresh filter for each pass, so that just one of its three fields holds the text.
            Clientes::Filtro_Deudores f;
            (campo == 0 ? f.nombre : campo == 1 ? f.poblacion : f.provincia) = texto;
            QStringList deudores;
            for (const auto& d : Clientes::Localiza_Deudores(f))
                deudores << d.nombre;
            deudores.sort();
            EXPECT_EQ(deudores, c.hallados) << "campo " << campo;
        }
        // The phone directory: customers and suppliers by name.
        QStringList telefonos;
        for (const auto& n : Telefonos::Localiza_Telefonos(texto, QString()).value_or(std::vector<Telefonos::Numero>{}))
            telefonos << n.Nombre;
        // Customers and suppliers hold the same names, so a match can come once from each table.
        // This reduces them to one before comparing.
        telefonos.removeDuplicates();
        telefonos.sort();
        EXPECT_EQ(telefonos, c.hallados);
    }
}

} // namespace
