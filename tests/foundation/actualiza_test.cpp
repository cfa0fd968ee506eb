#include "actualiza_support.h"

#include "foundation/ConfGral_ajustes.h"
#include "foundation/actualiza.h"
#include "foundation/actualizacion.h"
#include "masters/Provs.h"
#include "masters/actualiza_ventas.h"
#include "foundation/db_files.h"
#include "foundation/globales.h"
#include "shell/Actualiza.h"

using Principal::Actualiza;

namespace {

const QDate kHoy(2026, 3, 15);

} // namespace

// A master database as shipped, with a few articles: the first start adds the layout and the
// seed rows and fills the ticket prices; the second start changes nothing.
TEST_F(ActualizaTest, PrimerArranqueYSegundoSinCambios)
{
    hoy(kHoy);
    Actualiza();

    comparaDisposicion(disposicion("Ventas.mdb"), esperada(Esquema::Ventas_Actual()));
    comparaDisposicion(disposicion("Cajon.mdb"), esperada(Esquema::Cajon()));
    comparaDisposicion(disposicion("NivelesP.mdb"), esperada(Esquema::NivelesP()));
    EXPECT_TRUE(QDir(m_carpeta.file("imagenes")).exists());

    EXPECT_EQ(filas("SELECT Serie, Defecto, Imprimir FROM Series"), QStringList{"|1|1"});
    EXPECT_EQ(filas("SELECT Nombre FROM Bancos"), (QStringList{"Caja", "Pendiente"}));
    EXPECT_EQ(filas("SELECT Nombre, Banco, Comision FROM FPago"), (QStringList{"Efectivo|Caja|0", "Pendiente|Pendiente|0"}));
    // The counters' series column comes after the blanking of step 2: old counters keep Null.
    EXPECT_EQ(filas("SELECT Nombre_Form, Contador, Serie FROM Contadores WHERE Nombre_Form IN ('Fact', 'Movs', 'Vales')"),
              (QStringList{"Fact|5|null", "Movs|0|", "Vales|0|"}));
    // Net price × 1.1, cut down to cents, computed in decimals.
    EXPECT_EQ(filas("SELECT CBarras, PVPTickets1, PVPTickets2 FROM Arts"),
              (QStringList{"A1|0.77|0.77", "A2|2.53|2.53", "A3|null|null", "A4|11|11"}));
    const QString mascara = ConfGral::Tipo_Codigo_Proveedor();
    EXPECT_EQ(filas("SELECT Proveedor, Codigo, REq FROM Proveedores"),
              (QStringList{"PROV SL|" + Provs::Formatea_Codigo(2, mascara) + "|0",
                           "Otro|" + Provs::Formatea_Codigo(3, mascara) + "|0",
                           "Tercero|" + Provs::Formatea_Codigo(4, mascara) + "|0"}));
    EXPECT_EQ(filas("SELECT Codigo, Saldo, REq, Fidelizacion FROM Clientes"), (QStringList{"C1|0|0|0", "C2|0|0|0"}));

    const QStringList antes = volcado();
    Actualiza();
    EXPECT_EQ(volcado(), antes);
}

// Every start gives each file the indexes of its layout that it lacks (an old file, one whose index
// went), and lookups by those columns go through them.
TEST_F(ActualizaTest, IndicesDeCadaFichero)
{
    hoy(kHoy);
    creaAno(2026, Esquema::Ano_Creacion());
    EXPECT_TRUE(indices("2026.mdb").isEmpty());
    Actualiza();
    const struct {
        const char* fichero;
        const Esquema::Indices& lista;
    } casos[] = {
        {"Ventas.mdb", Esquema::Indices_Ventas()},
        {"2026.mdb", Esquema::Indices_Ano()},
        {"Cajon.mdb", Esquema::Indices_Cajon()},
        {"NivelesP.mdb", Esquema::Indices_NivelesP()},
    };
    for (const auto& c : casos)
        EXPECT_EQ(indices(QString::fromLatin1(c.fichero)), nombres(c.lista)) << c.fichero;

    ejecuta({"DROP INDEX IX_Arts_CBarras", "DROP INDEX IX_Clientes_Nombre"});
    ejecuta({"DROP INDEX IX_DetTicket_Numero_Serie"}, QStringLiteral("2026.mdb"));
    Actualiza();
    EXPECT_EQ(indices("Ventas.mdb"), nombres(Esquema::Indices_Ventas()));
    EXPECT_EQ(indices("2026.mdb"), nombres(Esquema::Indices_Ano()));

    const struct {
        const char* fichero;
        const char* consulta;
        const char* indice;
    } planes[] = {
        {"Ventas.mdb", "SELECT * FROM Arts WHERE CBarras = 'a1'", "IX_Arts_CBarras"},
        {"Ventas.mdb", "SELECT * FROM Clientes WHERE Nombre = 'ana'", "IX_Clientes_Nombre"},
        // The upgrade's match of old documents' parties by name.
        {"Ventas.mdb", "SELECT p.Codigo FROM Clientes p WHERE p.Nombre = 'ana' ORDER BY p.rowid LIMIT 1", "IX_Clientes_Nombre"},
        {"Ventas.mdb", "SELECT p.Codigo FROM Proveedores p WHERE p.Proveedor = 'x' ORDER BY p.rowid LIMIT 1",
         "IX_Proveedores_Proveedor"},
        {"Ventas.mdb", "SELECT * FROM Contadores WHERE Nombre_Form = 'Fact' AND Serie = ''", "IX_Contadores_Nombre_Form_Serie"},
        {"2026.mdb", "SELECT * FROM DetTicket WHERE Numero = 3 AND Serie = 'b'", "IX_DetTicket_Numero_Serie"},
        {"2026.mdb", "SELECT * FROM Vales WHERE Numero = 3", "IX_Vales_Numero"},
        // A day's documents, lines, movements and vouchers by date; a year's invoices by customer.
        {"2026.mdb",
         "SELECT d.CBarras FROM DetTicket d JOIN GralTicket g ON g.Numero = d.Numero AND g.Serie = d.Serie "
         "WHERE g.Fecha >= '2026-05-01' AND g.Fecha < '2026-05-02'",
         "IX_GralTicket_Fecha"},
        {"2026.mdb", "SELECT Pago FROM GralAlb WHERE Fecha >= '2026-05-01' AND Fecha < '2026-05-02' AND Serie = 'A'",
         "IX_GralAlb_Fecha"},
        {"2026.mdb", "SELECT Cantidad FROM Movimientos WHERE Fecha = '20260501'", "IX_Movimientos_Fecha"},
        {"2026.mdb", "SELECT * FROM Vales WHERE Fecha >= '20260501' AND Fecha <= '20260531'", "IX_Vales_Fecha"},
        {"2026.mdb",
         "SELECT Cliente, SUM(TotalMon1) FROM GralFact WHERE Fecha >= '2026-01-01' AND Fecha < '2027-01-01' "
         "AND Cliente <> '' GROUP BY Cliente",
         "IX_GralFact_Fecha"},
        {"2026.mdb", "SELECT Numero FROM GralFact WHERE Cliente = 'ana' AND Envio IS NULL", "IX_GralFact_Cliente"},
        {"2026.mdb", "SELECT Envio, Serie FROM GralAlb WHERE Envio > ''", "IX_GralAlb_Envio"},
    };
    for (const auto& p : planes) {
        const QStringList plan = filas(QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromLatin1(p.consulta),
                                       QString::fromLatin1(p.fichero));
        EXPECT_TRUE(plan.join(u' ').contains(QString::fromLatin1(p.indice))) << p.consulta << ": "
                                                                             << plan.join(u' ').toStdString();
    }
    // Rows are still found in Spanish order through them.
    EXPECT_EQ(filas("SELECT CBarras FROM Arts WHERE CBarras = 'a1'"), QStringList{"A1"});
    EXPECT_EQ(filas("SELECT Codigo FROM Clientes WHERE Nombre = 'o''BRIEN'"), QStringList{"C2"});
}

// The upgrade tells its progress as it goes (the window paints a bar then), its steps never
// while one of its write transactions is open: those go to the painter alone. The callbacks go
// when their installer does.
TEST_F(ActualizaTest, AvanceFueraDeLasTransacciones)
{
    hoy(kHoy);
    creaAno(2026, Esquema::Ano_Creacion());
    int avisos = 0, pasos = 0, pintados = 0;
    QStringList retenidas;
    const auto libres = [&] {
        for (const QString& f : QDir(m_carpeta.path()).entryList({QStringLiteral("*.mdb")}, QDir::Files)) {
            auto db = platform::Database::open(m_carpeta.file(f));
            if (db && db->beginWrite())
                db->rollback();
            else
                retenidas << f;
        }
    };
    {
        Basico::Avance_Actualizacion avance(
            [&] {
                ++avisos;
                libres();
            },
            [&](int, int) {
                ++pasos;
                libres();
            },
            [&](int, int) { ++pintados; });
        Actualiza();
    }
    EXPECT_GT(avisos, 0);
    EXPECT_GT(pasos, 0);
    EXPECT_GT(pintados, 0);
    EXPECT_TRUE(retenidas.isEmpty()) << retenidas.join(u' ').toStdString();
    const int dados = avisos, dadosPasos = pasos, dadosPintados = pintados;
    Basico::Cede();
    Basico::Avanza(1, 2);
    Basico::Avanza_Escribiendo(1, 2);
    EXPECT_EQ(avisos, dados);
    EXPECT_EQ(pasos, dadosPasos);
    EXPECT_EQ(pintados, dadosPintados);
}

// Rows the upgrade repairs at every start, on a database that has the whole layout already.
TEST_F(ActualizaTest, ReparacionesDeCadaArranque)
{
    hoy(kHoy);
    Actualiza();
    ejecuta({"INSERT INTO FPago (Nombre, Banco, Comision) VALUES ('Tarjeta', NULL, 1.5)",
             "INSERT INTO FPago (Nombre, Banco, Comision) VALUES ('Vale', '', 0)",
             "DELETE FROM FPago WHERE Nombre = 'Pendiente'",
             "DELETE FROM Contadores WHERE Nombre_Form = 'Vales'",
             "UPDATE Contadores SET Serie = NULL WHERE Nombre_Form = 'Movs'",
             "INSERT INTO Clientes (Codigo, Nombre) VALUES ('C3', 'Nuevo')",
             "UPDATE Arts SET PVPMon1 = 5 WHERE CBarras = 'A1'"});
    testing_support::writeFile(m_carpeta.file("Serie_Def.ini"), "B\r\n");
    Actualiza();

    // A payment method without a bank takes the cash box; one with an empty bank stays as it is.
    EXPECT_EQ(filas("SELECT Nombre, Banco FROM FPago"),
              (QStringList{"Efectivo|Caja", "Tarjeta|Caja", "Vale|", "Pendiente|Pendiente"}));
    EXPECT_EQ(filas("SELECT Nombre_Form, Serie FROM Contadores WHERE Nombre_Form IN ('Movs', 'Vales')"),
              (QStringList{"Movs|B", "Vales|"}));
    EXPECT_EQ(filas("SELECT Fidelizacion FROM Clientes WHERE Codigo = 'C3'"), QStringList{"0"});
    // Ticket prices are filled only when their columns are new.
    EXPECT_EQ(filas("SELECT PVPTickets1 FROM Arts WHERE CBarras = 'A1'"), QStringList{"0.77"});
}

// Payment methods of a database whose FPago has no bank column: none is lost.
TEST_F(ActualizaTest, FormasDePagoSinBancoNoSeBorran)
{
    hoy(kHoy);
    ejecuta({"CREATE TABLE FPago(Nombre VARCHAR(50))", "INSERT INTO FPago (Nombre) VALUES ('Tarjeta')",
             "INSERT INTO FPago (Nombre) VALUES ('Cheque')"});
    Actualiza();
    // The table was not empty: no "Efectivo"; "Pendiente" always.
    EXPECT_EQ(filas("SELECT Nombre, Banco FROM FPago"),
              (QStringList{"Tarjeta|Caja", "Cheque|Caja", "Pendiente|Pendiente"}));
}

// An old "Pendiente" without a bank keeps to pending payments: it takes the bank "Pendiente",
// and no second "Pendiente" is added (the first one found would have been on the cash box).
TEST_F(ActualizaTest, PendienteSinBancoNoSeDuplica)
{
    hoy(kHoy);
    ejecuta({"CREATE TABLE FPago(Nombre VARCHAR(50))", "INSERT INTO FPago (Nombre) VALUES ('Tarjeta')",
             "INSERT INTO FPago (Nombre) VALUES ('Pendiente')"});
    Actualiza();
    EXPECT_EQ(filas("SELECT Nombre, Banco FROM FPago"), (QStringList{"Tarjeta|Caja", "Pendiente|Pendiente"}));

    // The same on a database that has the column: every start repairs it.
    ejecuta({"INSERT INTO FPago (Nombre, Banco) VALUES ('Bizum', NULL)", "UPDATE FPago SET Banco = NULL"});
    Actualiza();
    EXPECT_EQ(filas("SELECT Nombre, Banco FROM FPago"),
              (QStringList{"Tarjeta|Caja", "Pendiente|Pendiente", "Bizum|Caja"}));
}

// One ticket-price column there already: the other is added, and neither is filled.
TEST_F(ActualizaTest, PreciosTicketSoloConAmbasColumnasNuevas)
{
    hoy(kHoy);
    ejecuta({"ALTER TABLE Arts ADD COLUMN PVPTickets2 SINGLE", "UPDATE Arts SET PVPTickets2 = 3 WHERE CBarras = 'A1'"});
    Actualiza();
    EXPECT_EQ(filas("SELECT CBarras, PVPTickets1, PVPTickets2 FROM Arts WHERE CBarras IN ('A1', 'A2')"),
              (QStringList{"A1|null|3", "A2|null|null"}));
}

// "Cajon.mdb" is made when missing and left alone when there.
TEST_F(ActualizaTest, CajonSoloCuandoFalta)
{
    hoy(kHoy);
    Actualiza();
    ejecuta({"INSERT INTO Aperturas (Usuario, Fecha) VALUES ('Ana', '20260315093000')"}, "Cajon.mdb");
    Actualiza();
    EXPECT_EQ(filas("SELECT Usuario, Fecha FROM Aperturas", "Cajon.mdb"), QStringList{"Ana|20260315093000"});
}

// "Ventas.mdb" held by another program: the master database is left as it was, the rest of
// the upgrade still runs.
TEST_F(ActualizaTest, VentasBloqueada)
{
    hoy(kHoy);
    creaAno(2026, Esquema::Ano_Creacion());
    const QStringList antes = filas("SELECT * FROM sqlite_master");
    auto otro = abre();
    ASSERT_TRUE(otro->beginWrite());
    const int espera = platform::Database::busyTimeout();
    platform::Database::setBusyTimeout(100);
    Actualiza();
    platform::Database::setBusyTimeout(espera);
    otro->rollback();

    EXPECT_EQ(filas("SELECT * FROM sqlite_master"), antes);
    EXPECT_TRUE(QFile::exists(m_carpeta.file("Cajon.mdb")));
    comparaDisposicion(disposicion("2026.mdb"), esperada(Esquema::Ano_Actual()));
}

// Ticket prices on the decimals of net price and factor, cut down to whole cents.
TEST(PrecioTicket, CentimosExactos)
{
    const struct {
        double neto;
        double factor;
        double esperado;
    } casos[] = {
        {0.70, 1.1, 0.77},  {2.30, 1.1, 2.53},    {1.15, 1.1, 1.26},  {8.20, 1.04, 8.52},
        {10, 1.21, 12.10},  {19.99, 1.21, 24.18}, {0.70, 1.262, 0.88}, {4.10, 1.21, 4.96},
        {-1.15, 1.21, -1.40}, {0, 1.21, 0},        {0.001, 1.21, 0},   {123456.78, 1.21, 149382.70},
    };
    for (const auto& c : casos) {
        const QVariant v = Principal::Precio_Ticket(c.neto, c.factor);
        ASSERT_TRUE(v.isValid()) << c.neto;
        EXPECT_DOUBLE_EQ(v.toDouble(), c.esperado) << c.neto << " × " << c.factor;
    }
    EXPECT_FALSE(Principal::Precio_Ticket(QVariant(), 1.21).isValid());
}

namespace {

// "Ventas.mdb" of a data folder as text: its indexes, then each table with its columns (sorted)
// and its rows in stored order (fields sorted by name).
QStringList contenidoVentas(const QString& carpeta)
{
    auto db = platform::Database::open(carpeta + QStringLiteral("/Ventas.mdb"));
    if (!db)
        return {QStringLiteral("sin base")};
    QStringList out;
    auto ix = db->openRecordset(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name"));
    for (; ix && !ix->eof(); ix->moveNext())
        out << QStringLiteral("índice ") + ix->text(QStringLiteral("name"));
    QStringList tablas = db->tables();
    tablas.sort(Qt::CaseInsensitive);
    for (const QString& t : tablas) {
        QStringList columnas = db->columns(t);
        columnas.sort(Qt::CaseInsensitive);
        out << t + QStringLiteral(": ") + columnas.join(u',');
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM ") + t + QStringLiteral(" ORDER BY rowid"));
        for (; rs && !rs->eof(); rs->moveNext()) {
            QStringList valores;
            for (const QString& c : columnas)
                valores << (rs->isNull(c) ? QStringLiteral("null") : rs->text(c));
            out << QStringLiteral("  ") + valores.join(u'|');
        }
    }
    return out;
}

} // namespace

// A new "Ventas.mdb" is made at once at the current layout with the rows the upgrade's steps would
// have given it: after the first start it holds exactly what a shipped file brought up through
// every step holds, and that start's upgrade finds nothing of its layout to add.
TEST(VentasNueva, IgualQueLaActualizadaPorLosPasos)
{
    platform::Clock::set(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
    const auto arranca = [](bool nueva) {
        auto carpeta = std::make_unique<testing_support::TempDataFolder>();
        testing_support::writeFile(carpeta->file("asat.ini"), "IVA\r\n21\r\nR. Eq.\r\n5.2\r\n0\r\n");
        // Nothing loaded yet, as at start.
        Basico::Nombres_Impuestos = {};
        Basico::Tasas_Impuestos = {};
        if (nueva) {
            Basico::Prepara_Instalacion();
            EXPECT_EQ(contenidoVentas(carpeta->path()).filter(QStringLiteral("Rebu")).size(), 1) << "layout before the upgrade";
        } else {
            dbfiles::createWhole(carpeta->file("Blanco.mdb"), QString(), {});
            dbfiles::createWhole(carpeta->file("Ventas.mdb"), QString(), [](platform::Database& db) {
                return Esquema::Crea_Tablas(db, Esquema::Ventas_Base());
            });
        }
        Actualiza();
        return carpeta;
    };
    const auto nueva = arranca(true);
    const auto actualizada = arranca(false);
    const QStringList hecha = contenidoVentas(nueva->path());
    EXPECT_EQ(hecha, contenidoVentas(actualizada->path()));
    EXPECT_TRUE(hecha.contains(QStringLiteral("  1|IVA"))) << hecha.join(u'\n').toStdString();
    EXPECT_TRUE(hecha.contains(QStringLiteral("  1|1|21|0"))) << hecha.join(u'\n').toStdString();
    Basico::Nombres_Impuestos = {};
    Basico::Tasas_Impuestos = {};
    platform::Clock::reset();
}
