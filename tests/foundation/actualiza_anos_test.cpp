#include "actualiza_support.h"

#include "foundation/ConfGral_ajustes.h"
#include "foundation/actualiza.h"
#include "masters/actualiza_ventas.h"
#include "masters/Provs.h"
#include "shell/Actualiza.h"

namespace {

// The yearly layout with some columns of the document tables (not the transfer tables) and of
// other tables taken out: what an older version left.
Esquema::Tablas sinColumnas(Esquema::Tablas tablas, const QStringList& prefijos, const QStringList& columnas)
{
    for (Esquema::Tabla& t : tablas) {
        if (t.nombre.contains(QLatin1String("Traspaso"))
            || std::none_of(prefijos.begin(), prefijos.end(), [&](const QString& p) { return t.nombre.startsWith(p); }))
            continue;
        t.columnas.removeIf([&](const Esquema::Columna& c) { return columnas.contains(c.nombre); });
    }
    return tablas;
}

bool tiene(const Disposicion& d, const char* tabla, const char* columna)
{
    const auto t = d.find(tabla);
    return t != d.end() && QString::fromStdString(t->second).split(u',').contains(QLatin1String(columna));
}

} // namespace

// Files of the creation layout in and out of the ranges of the three passes.
TEST_F(ActualizaTest, RangosDeAnos)
{
    hoy(QDate(2026, 6, 1));
    for (int ano : {2015, 2026, 2032})
        creaAno(ano, Esquema::Ano_Creacion());
    Principal::Actualiza();

    // Files of the main pass's years (ten back to ten ahead) end with the whole current layout,
    // also where the narrower ranges of the other passes (fixed taxes up to five years ahead,
    // price levels up to this year) do not reach.
    for (const char* fichero : {"2026.mdb", "2032.mdb"}) {
        SCOPED_TRACE(fichero);
        comparaDisposicion(disposicion(fichero), esperada(Esquema::Ano_Actual()));
    }
    // Beyond them, only what the passes that reach the file add.
    const auto d = disposicion("2015.mdb");
    EXPECT_FALSE(tiene(d, "GralFact", "Vendedor"));
    EXPECT_FALSE(tiene(d, "DetFact", "NSerie"));
    EXPECT_TRUE(tiene(d, "GralFact", "IvaFijado"));
    EXPECT_TRUE(tiene(d, "GralFact", "NivelPrec"));
    EXPECT_TRUE(tiene(d, "GralFact", "TDescAbs"));
    EXPECT_FALSE(tiene(d, "GralReps", "IvaFijado"));
    EXPECT_FALSE(tiene(d, "GralTraspasoSal", "Vendedor"));
}

// A file of an older version: none of the columns and tables added since, purchase orders in the
// layout of those days and no purchase delivery notes. Old rows get their series, party codes, locks and
// absolute discounts; orders get the empty series like every other document.
TEST_F(ActualizaTest, BaseAnualAntigua)
{
    hoy(QDate(2026, 6, 1));
    testing_support::writeFile(m_carpeta.file("Serie_Def.ini"), "A\r\n");
    Esquema::Tablas viejas = sinColumnas(Esquema::Ano_Creacion(), {"Gral", "Det", "Obra", "Movimientos"}, {"Serie", "Bloqueo"});
    viejas = sinColumnas(viejas, {"Gral"}, {"CodCli", "CProv", "Desglose", "Hora", "Iva_Incluido"});
    // Repair orders had their payment columns from the start.
    viejas = sinColumnas(viejas, {"GralFact", "GralAlb", "GralTicket", "GralPres", "GralCompras"},
                         {"FPago1", "IPago1", "FPago2", "IPago2", "FPago3", "IPago3"});
    viejas = sinColumnas(viejas, {"Det"}, {"NSerie"});
    viejas = sinColumnas(viejas, {"Cita", "Movimientos"}, {"Motivo", "Banco"});
    viejas.removeIf([](const Esquema::Tabla& t) {
        return t.nombre.endsWith(QLatin1String("ACompra")) || t.nombre.endsWith(QLatin1String("Ped"))
            || QStringList{"NumCierres", "Saldo", "Vales", "Entregas_Saldo"}.contains(t.nombre);
    });
    creaAno(2026, viejas);
    // Of two customers of one name, the first in the table gives its code.
    ejecuta({"INSERT INTO Clientes (Codigo, Nombre) VALUES ('C9', 'Ana')"});
    ejecuta({"Create Table GralPed (Numero LONG, Fecha DATE, CodCli VARCHAR(50), Cliente VARCHAR(100), TotalMon1 SINGLE, "
             "TotalMon2 SINGLE, Iva SINGLE, RecEq SINGLE, Importe SINGLE, Pago MEMO, Observaciones MEMO, Envio VARCHAR(15), "
             "Retencion SINGLE, Tipo VARCHAR(50), Marca VARCHAR(50), Modelo VARCHAR(50), NSerie VARCHAR(50), Averia MEMO, "
             "Reparacion MEMO, DNI VARCHAR(50), Calle VARCHAR(150), Población VARCHAR(50), Provincia VARCHAR(50), "
             "CPostal VARCHAR(50), Tfno VARCHAR(30), Motor VARCHAR(50), Chasis VARCHAR(50), Tecnico VARCHAR(100), CProv VARCHAR(50))",
             "Create Table DetPed (Numero LONG, CBarras VARCHAR(50), Concepto MEMO, Cantidad VARCHAR(15), PVPMon1 VARCHAR(15), "
             "PVPMon2 VARCHAR(15), Dto VARCHAR(10), TotalMon1 VARCHAR(15), TotalMon2 VARCHAR(15))",
             "Create Table ObraPed (Numero LONG, Nombre VARCHAR(50), Horas SINGLE, Precio SINGLE, Dto SINGLE, Total SINGLE)",
             "INSERT INTO GralFact (Numero, Cliente) VALUES (1, 'ANA')",
             "INSERT INTO GralFact (Numero, Cliente) VALUES (2, 'o''brien')",
             "INSERT INTO GralFact (Numero, Cliente) VALUES (3, 'Nadie')", "INSERT INTO GralFact (Numero) VALUES (4)",
             "INSERT INTO GralCompras (Numero, Cliente) VALUES (1, 'prov sl')",
             "INSERT INTO GralPed (Numero, Cliente, CodCli) VALUES (1, 'Otro', 'X')",
             "INSERT INTO DetPed (Numero, CBarras) VALUES (1, 'A1')", "INSERT INTO DetFact (Numero, CBarras) VALUES (1, 'A1')",
             "INSERT INTO ObraFact (Numero, Nombre) VALUES (1, 'Mano')", "INSERT INTO Movimientos (ID, Numero) VALUES (1, 1)"},
            "2026.mdb");
    Principal::Actualiza();

    const QString y = QStringLiteral("2026.mdb");
    EXPECT_EQ(filas("SELECT Numero, CodCli, Serie, Bloqueo, TDescAbs, ImpTDescAbs FROM GralFact", y),
              (QStringList{"1|C1||0||0", "2|C2||0||0", "3|null||0||0", "4|null||0||0"}));
    EXPECT_EQ(filas("SELECT CodCli FROM GralCompras", y),
              QStringList{Provs::Formatea_Codigo(2, ConfGral::Tipo_Codigo_Proveedor())});
    EXPECT_EQ(filas("SELECT CodCli, Serie, Bloqueo FROM GralPed", y), QStringList{"X||0"});
    EXPECT_EQ(filas("SELECT Serie FROM DetPed", y), QStringList{""});
    EXPECT_EQ(filas("SELECT Serie FROM DetFact", y), QStringList{""});
    EXPECT_EQ(filas("SELECT Serie FROM ObraFact", y), QStringList{""});
    EXPECT_EQ(filas("SELECT Serie FROM Movimientos", y), QStringList{"A"});

    // The current layout, plus what the purchase headers of those days had.
    auto esperado = esperada(Esquema::Ano_Actual());
    for (const char* t : {"GralACompra", "GralPed"}) {
        const QStringList c = QString::fromStdString(esperado[t]).split(u',') << "Motor" << "Chasis";
        esperado[t] = columnas(c);
    }
    comparaDisposicion(disposicion(y), esperado);
}

// Codes filled on request; a table name that is no header table changes nothing.
TEST_F(ActualizaTest, RellenaCodCliSoloEnCabeceras)
{
    hoy(QDate(2026, 6, 1));
    creaAno(2026, Esquema::Ano_Actual());
    ejecuta({"INSERT INTO GralFact (Numero, Cliente) VALUES (1, 'ANA')",
             "INSERT INTO GralAlb (Numero, Cliente) VALUES (1, 'ANA')"},
            "2026.mdb");
    Principal::Rellena_CodCli(QStringLiteral("gralfact"), QStringLiteral("2026.mdb"), true);
    EXPECT_EQ(filas("SELECT CodCli, Cliente FROM GralFact", "2026.mdb"), QStringList{"C1|ANA"});

    Principal::Rellena_CodCli(QStringLiteral("GralAlb SET Cliente = NULL --"), QStringLiteral("2026.mdb"), true);
    Principal::Rellena_CodCli(QStringLiteral("Cita"), QStringLiteral("2026.mdb"), true);
    EXPECT_EQ(filas("SELECT CodCli, Cliente FROM GralAlb", "2026.mdb"), QStringList{"null|ANA"});
}

// A file of the oldest layout the upgrade knows: document tables of six types in the column lists
// of those days (no party or supplier code yet), movements without bank or series, appointments
// without reason, none of the tables added since. After one start every table of the current
// layout holds every one of its columns, and the old rows got what the steps fill.
TEST_F(ActualizaTest, BaseAnualMasAntiguaTieneTodaLaDisposicionActual)
{
    hoy(QDate(2026, 6, 1));
    const auto lista = [](const QList<Esquema::Columna>& actual, std::initializer_list<const char*> nombres) {
        const Esquema::Tabla t{QString(), actual};
        QList<Esquema::Columna> out;
        for (const char* n : nombres) {
            const Esquema::Columna* c = t.columna(QString::fromUtf8(n));
            out << (c ? *c : Esquema::Columna{QString::fromUtf8(n), QStringLiteral("VARCHAR(50)")});
        }
        return out;
    };
    const auto cabecera = lista(Esquema::Lista_Cabecera(),
                                {"Numero", "Fecha", "Cliente", "TotalMon1", "TotalMon2", "Iva", "RecEq", "Importe", "Pago",
                                 "Observaciones", "Envio", "Retencion", "Tipo", "Marca", "Modelo", "NSerie", "Averia",
                                 "Reparacion", "DNI", "Calle", "Población", "Provincia", "CPostal", "Tfno", "Motor",
                                 "Chasis", "Tecnico"});
    const auto lineas = lista(Esquema::Lista_Lineas(), {"Numero", "CBarras", "Concepto", "Cantidad", "PVPMon1", "PVPMon2",
                                                         "Dto", "TotalMon1", "TotalMon2"});
    const auto obra = lista(Esquema::Lista_Obra(), {"Numero", "Nombre", "Horas", "Precio", "Dto", "Total"});
    Esquema::Tablas viejas;
    for (const char* tipo : {"Fact", "Alb", "Ticket", "Pres", "Reps", "Compras"}) {
        viejas.append({QStringLiteral("Gral") + QLatin1String(tipo), cabecera});
        viejas.append({QStringLiteral("Det") + QLatin1String(tipo), lineas});
        viejas.append({QStringLiteral("Obra") + QLatin1String(tipo), obra});
    }
    const Esquema::Tablas& actual = Esquema::Ano_Actual();
    viejas.append(*Esquema::Busca(actual, QStringLiteral("Recibos")));
    viejas.append(*Esquema::Busca(actual, QStringLiteral("Cierre")));
    Esquema::Tabla cita = *Esquema::Busca(actual, QStringLiteral("Cita"));
    cita.columnas.removeIf([](const Esquema::Columna& c) { return c.nombre == QLatin1String("Motivo"); });
    viejas.append(cita);
    Esquema::Tabla movimientos = *Esquema::Busca(actual, QStringLiteral("Movimientos"));
    movimientos.columnas.removeIf([](const Esquema::Columna& c) { return c.nombre == "Banco" || c.nombre == "Serie"; });
    viejas.append(movimientos);
    creaAno(2026, viejas);
    ejecuta({"INSERT INTO GralReps (Numero, Cliente) VALUES (1, 'ANA')", "INSERT INTO DetReps (Numero, CBarras) VALUES (1, 'A1')",
             "INSERT INTO ObraReps (Numero, Nombre) VALUES (1, 'Mano')", "INSERT INTO GralFact (Numero, Cliente) VALUES (1, 'ANA')"},
            "2026.mdb");
    Principal::Actualiza();

    const Disposicion resultado = disposicion("2026.mdb");
    for (const Esquema::Tabla& t : actual) {
        const auto hallada = resultado.find(t.nombre.toStdString());
        ASSERT_NE(hallada, resultado.end()) << t.nombre.toStdString();
        const QStringList tiene = QString::fromStdString(hallada->second).split(u',');
        for (const QString& c : t.nombresColumnas())
            EXPECT_TRUE(tiene.contains(c, Qt::CaseInsensitive)) << t.nombre.toStdString() << '.' << c.toStdString();
    }
    const QString y = QStringLiteral("2026.mdb");
    EXPECT_EQ(filas("SELECT Numero, CodCli, Serie, Bloqueo, TDescAbs, ImpTDescAbs, FPago1 FROM GralReps", y),
              QStringList{"1|C1||0||0|null"});
    EXPECT_EQ(filas("SELECT Numero, CodCli, Serie, Bloqueo, TDescAbs, ImpTDescAbs FROM GralFact", y), QStringList{"1|C1||0||0"});
    EXPECT_EQ(filas("SELECT Serie, NSerie, Tasa FROM DetReps", y), QStringList{"|null|null"});
    EXPECT_EQ(filas("SELECT Serie FROM ObraReps", y), QStringList{""});
}

// The stages run on connections the caller gives: the steps of "Ventas.mdb" on its connection
// (one held by another till is left as it was), and the yearly pass on a yearly file to which the
// caller attached "Ventas.mdb", which stays attached.
TEST_F(ActualizaTest, PasosSobreLaConexionDada)
{
    hoy(QDate(2026, 6, 1));
    creaAno(2026, sinColumnas(Esquema::Ano_Creacion(), {"Gral", "Det", "Obra", "Movimientos"}, {"CodCli", "Serie"}));
    ejecuta({"INSERT INTO GralFact (Numero, Cliente) VALUES (1, 'ANA')", "INSERT INTO Movimientos (ID, Numero) VALUES (1, 1)"},
            "2026.mdb");

    {
        const QStringList antes = filas("SELECT * FROM sqlite_master");
        auto otro = abre();
        ASSERT_TRUE(otro->beginWrite());
        const int espera = platform::Database::busyTimeout();
        platform::Database::setBusyTimeout(100);
        auto ventas = abre();
        Principal::Actualiza_Ventas(*ventas);
        platform::Database::setBusyTimeout(espera);
        otro->rollback();
        EXPECT_EQ(filas("SELECT * FROM sqlite_master"), antes);
    }
    auto ventas = abre();
    Principal::Actualiza_Ventas(*ventas);
    Principal::Crea_Tabla_Imagenes(*ventas);
    Principal::Actualiza_Descuentos_Absolutos(*ventas);
    EXPECT_FALSE(ventas->inTransaction());
    EXPECT_EQ(filas("SELECT Serie, Defecto FROM Series"), QStringList{"|1"});
    EXPECT_TRUE(ventas->tableExists("Imagenes"));
    EXPECT_TRUE(ventas->tableExists("TDescAbs"));

    auto ano = abre("2026.mdb");
    ASSERT_TRUE(ano->attach(m_carpeta.file("Ventas.mdb"), "ventas"));
    Principal::Actualiza_Base_Anual(*ano, "A");
    Principal::Actualiza_Impuestos_Fijados(*ano);
    Principal::Actualiza_Descuentos_Absolutos_Ano(*ano);
    EXPECT_FALSE(ano->inTransaction());
    EXPECT_EQ(ano->scalar("SELECT count(*) FROM ventas.Clientes").toInt(), 2);
    EXPECT_EQ(filas("SELECT Numero, CodCli, Serie, IvaFijado, ImpTDescAbs FROM GralFact", "2026.mdb"),
              QStringList{"1|C1||null|0"});
    EXPECT_EQ(filas("SELECT Serie FROM Movimientos", "2026.mdb"), QStringList{"A"});

    ejecuta({"INSERT INTO GralAlb (Numero, Cliente) VALUES (1, 'O''Brien')"}, "2026.mdb");
    Principal::Rellena_CodCli(*ano, "GralAlb", true);
    EXPECT_EQ(filas("SELECT CodCli FROM GralAlb", "2026.mdb"), QStringList{"C2"});
}
