#include "graba_fixture.h"

#include <QFile>

#include "dialogs/Monedas.h"
#include "documents/Lineas.h"
#include "foundation/bases.h"
#include "foundation/globales.h"
#include "sales/Ventas_Dia.h"
#include "common/dia_leido.h"

namespace {

using Universal::Documento_Grabar;

TEST_F(GrabaDocumentoTest, ExistenciasPorDiferencia)
{
    // A sale of 3, re-saved with 7, then deleted.
    Documento_Grabar d = documento("Alb", 3);
    auto r = graba(d);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(existencias("A1"), "17");
    cargado(d, r);
    pon(d, 7);
    ASSERT_TRUE(graba(d).ok);
    EXPECT_EQ(existencias("A1"), "13");
    EXPECT_EQ(lineas("Alb"), QStringList {"11|A|A1|7"});
    ASSERT_TRUE(Universal::Borra_Documento("Alb", 11, "A", 2025, 1).ok);
    EXPECT_EQ(existencias("A1"), "20");
    EXPECT_EQ(cabeceras("Alb"), QStringList());
    EXPECT_EQ(lineas("Alb"), QStringList());

    // A quote moves nothing.
    ASSERT_TRUE(graba(documento("Pres", 5)).ok);
    EXPECT_EQ(existencias("A1"), "20");

    // An outgoing transfer moves both shops.
    Documento_Grabar t = documento("TraspasoSal", 4);
    t.doc.Cliente = QStringLiteral("Centro");
    t.doc.CodCli.reset();
    ASSERT_TRUE(graba(t).ok);
    EXPECT_EQ(existencias("A1"), "16");
    EXPECT_EQ(filas("SELECT codTienda, Existencias FROM Tiendas_Stock WHERE CBarras = 'A1'"), QStringList {"2|4"});
    // Deleting it gives both shops their stock back.
    ASSERT_TRUE(Universal::Borra_Documento("TraspasoSal", 11, "A", 2025, 1).ok);
    EXPECT_EQ(existencias("A1"), "20");
    EXPECT_EQ(filas("SELECT codTienda, Existencias FROM Tiendas_Stock WHERE CBarras = 'A1'"), QStringList {"2|0"});
}

// Change records come after the commit, and none for a save that failed.
TEST_F(GrabaDocumentoTest, RegistrosDeCambiosTrasLaConfirmacion)
{
    activaOnline();
    ejecuta({"ALTER TABLE DetFact RENAME COLUMN Tasa TO Otra"}, "2025.mdb");
    EXPECT_FALSE(graba(documento("Fact", 3)).ok);
    EXPECT_EQ(registrosOnline(), QStringList());
    ejecuta({"ALTER TABLE DetFact RENAME COLUMN Otra TO Tasa"}, "2025.mdb");
    ASSERT_TRUE(graba(documento("Fact", 3)).ok);
    const QStringList r = registrosOnline();
    EXPECT_TRUE(r.contains("GralFact|Numero=11 And Serie='A'|[Values]")) << r.join('\n').toStdString();
    EXPECT_TRUE(r.contains("DetFact|Numero=11 And Serie='A'|[Delete]")) << r.join('\n').toStdString();
}

// A saved document given another series moves there under a free number; stock unchanged.
TEST_F(GrabaDocumentoTest, OtraSerieMueveElDocumento)
{
    Documento_Grabar d = documento("Fact", 3);
    auto r = graba(d);
    ASSERT_TRUE(r.ok);
    cargado(d, r);
    ejecuta({"INSERT INTO GralFact (Numero, Serie) VALUES (11, 'B')"}, "2025.mdb");
    d.doc.Serie = "B";
    auto r2 = graba(d);
    ASSERT_TRUE(r2.ok);
    EXPECT_EQ(r2.Numero, 12);
    EXPECT_EQ(cabeceras("Fact"), (QStringList {"11|B", "12|B"}));
    EXPECT_EQ(lineas("Fact"), QStringList {"12|B|A1|3"});
    EXPECT_EQ(existencias("A1"), "17");
}

// Saved with sign 0 but made from no stored source, a delivery note holds its own lines: its
// stock follows them on every save and comes back on its deletion; it stores its type's sign 1,
// which a till of the previous version gives the stock back by.
TEST_F(GrabaDocumentoTest, UnAlbaranConSignoCeroSinOrigenLlevaSusLineas)
{
    Documento_Grabar d = documento("Alb", 3);
    d.Corrector = 0;
    auto r = graba(d);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(existencias("A1"), "17");
    EXPECT_EQ(cabeceras("Alb", "Numero, Corrector"), QStringList {"11|1"});
    // Opened again from the search, which hands the editor the sign 1.
    cargado(d, r);
    d.Corrector = 1;
    pon(d, 5);
    ASSERT_TRUE(graba(d).ok);
    EXPECT_EQ(existencias("A1"), "15");
    EXPECT_EQ(cabeceras("Alb", "Numero, Corrector"), QStringList {"11|1"});
    ASSERT_TRUE(Universal::Borra_Documento("Alb", 11, "A", 2025, 1).ok);
    EXPECT_EQ(existencias("A1"), "20");
}

TEST_F(GrabaDocumentoTest, UnaFilaAntiguaSinSignoSeDeshaceConElDeSuTipo)
{
    ejecuta({"INSERT INTO GralAlb (Numero, Serie, Fecha, Cliente) VALUES (4, 'A', '2025-05-10 00:00:00', 'García López')",
             "INSERT INTO DetAlb (Numero, Serie, CBarras, Cantidad) VALUES (4, 'A', 'A1', '2')"},
            "2025.mdb");
    Documento_Grabar d = documento("Alb", 5, QDate(2025, 5, 10), 4);
    d.ID_Actual = 4;
    d.Serie_Cargada = "A";
    d.Ano_Actual = 2025;
    ASSERT_TRUE(graba(d).ok);
    EXPECT_EQ(existencias("A1"), "17");   // +2 undone, -5 written
}

TEST_F(GrabaDocumentoTest, NumeroNuevoDentroDeLaTransaccion)
{
    ejecuta({"INSERT INTO GralFact (Numero, Serie) VALUES (11, 'A')", "INSERT INTO GralFact (Numero, Serie) VALUES (12, 'A')",
             "INSERT INTO GralFact (Numero, Serie) VALUES (13, 'B')"},
            "2025.mdb");
    auto r = graba(documento("Fact", 1));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.Numero, 13);
    EXPECT_EQ(contador(), "13");
    // A typed number above the counter stays; the same number in another series is no conflict.
    auto r2 = graba(documento("Fact", 1, QDate(2025, 5, 15), 40));
    EXPECT_EQ(r2.Numero, 40);
    EXPECT_EQ(contador(), "40");
    Documento_Grabar b = documento("Fact", 1, QDate(2025, 5, 15), 12);
    b.doc.Serie = "B";
    EXPECT_EQ(graba(b).Numero, 12);
    // A number below the counter leaves it alone.
    EXPECT_EQ(graba(documento("Fact", 1, QDate(2025, 5, 15), 20)).Numero, 20);
    EXPECT_EQ(contador(), "40");
    EXPECT_EQ(existencias("A1"), "16");
}

TEST_F(GrabaDocumentoTest, RegrabarDirigeLaFilaCargadaYMueveElAno)
{
    Documento_Grabar d = documento("Fact", 3);
    auto r = graba(d);
    ASSERT_TRUE(r.ok);
    cargado(d, r);
    // Same number in another series must stay untouched.
    ejecuta({"INSERT INTO GralFact (Numero, Serie, Cliente) VALUES (11, 'B', 'Otro')",
             "INSERT INTO DetFact (Numero, Serie, CBarras, Cantidad) VALUES (11, 'B', 'B2', '1')"},
            "2025.mdb");
    d.doc.Observaciones = "Revisada";
    ASSERT_TRUE(graba(d).ok);
    EXPECT_EQ(cabeceras("Fact", "Numero, Serie, Cliente, Observaciones"),
              (QStringList {"11|A|García López|Revisada", "11|B|Otro|null"}));
    EXPECT_EQ(existencias("A1"), "17");
    // Its date moved to last year: the document moves there, the stock stays.
    d.doc.Fecha = QDate(2024, 12, 30);
    auto r2 = graba(d);
    ASSERT_TRUE(r2.ok) << r2.error.toStdString();
    EXPECT_EQ(r2.Ano, 2024);
    EXPECT_EQ(cabeceras("Fact"), QStringList {"11|B"});
    EXPECT_EQ(lineas("Fact"), QStringList {"11|B|B2|1"});
    EXPECT_EQ(cabeceras("Fact", "Numero, Serie, Observaciones", 2024), QStringList {"11|A|Revisada"});
    EXPECT_EQ(lineas("Fact", 2024), QStringList {"11|A|A1|3"});
    EXPECT_EQ(existencias("A1"), "17");
    EXPECT_EQ(contador(), "11");
}

TEST_F(GrabaDocumentoTest, DerechoYBloqueoLosExigeElPropioGuardado)
{
    Documento_Grabar d = documento("Fact", 3);
    auto r = graba(d);
    ASSERT_TRUE(r.ok);
    cargado(d, r);
    pon(d, 9);
    Basico::Perfil_Actual = QStringLiteral("1111111110");
    EXPECT_EQ(graba(d).error, Universal::kMsgDocSinPermiso);
    EXPECT_EQ(Universal::Borra_Documento("Fact", 11, "A", 2025, 1).error, Universal::kMsgDocSinPermiso);
    // A new document needs no right.
    EXPECT_TRUE(graba(documento("Fact", 1)).ok);
    Basico::Perfil_Actual.clear();
    ejecuta({"UPDATE GralFact SET Bloqueo = 1 WHERE Numero = 11"}, "2025.mdb");
    EXPECT_TRUE(Universal::Documento_Bloqueado("Fact", 11, "A", 2025));
    EXPECT_EQ(graba(d).error, Universal::kMsgDocBloqueado);
    EXPECT_EQ(Universal::Borra_Documento("Fact", 11, "A", 2025, 1).error, Universal::kMsgDocBloqueadoBorrar);
    EXPECT_EQ(existencias("A1"), "16");
    EXPECT_EQ(lineas("Fact"), (QStringList {"11|A|A1|3", "12|A|A1|1"}));
    // A lock that cannot be read counts as locked.
    ejecuta({"ALTER TABLE GralFact RENAME COLUMN Bloqueo TO Otro"}, "2025.mdb");
    EXPECT_TRUE(Universal::Documento_Bloqueado("Fact", 11, "A", 2025));
    EXPECT_FALSE(Universal::Documento_Bloqueado("Fact", -1, "A", 2025));
}

TEST_F(GrabaDocumentoTest, PendienteYCobroPosterior)
{
    // An invoice of yesterday left 20 owing.
    Documento_Grabar d = documento("Fact", 8, QDate(2025, 5, 14));
    d.doc.FPago = {QStringLiteral("Efectivo"), QStringLiteral("PENDIENTE"), QString()};
    d.doc.IPago = {0, 20, 0};
    auto r = graba(d);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(saldo("García López"), "140");
    cargado(d, r);
    // Unchanged re-save: no change.
    ASSERT_TRUE(graba(d).ok);
    EXPECT_EQ(saldo("García López"), "140");
    EXPECT_EQ(movimientos(), QStringList());
    // Moved to another customer: the stored customer gets it back.
    d.doc.Cliente = QStringLiteral("Martín Ruiz");
    d.doc.CodCli = QStringLiteral("2");
    d.doc.FPago[1] = QStringLiteral("Pendiente");
    ASSERT_TRUE(graba(d).ok);
    EXPECT_EQ(saldo("García López"), "120");
    EXPECT_EQ(saldo("Martín Ruiz"), "20");
    // Paid today: the balance goes down and today takes the money into "Caja"; the invoice's own
    // day keeps what it was owed.
    d.doc.FPago[1] = QStringLiteral("Efectivo");
    d.doc.IPago[1] = 12.5;
    ASSERT_TRUE(graba(d).ok);
    EXPECT_EQ(saldo("Martín Ruiz"), "0");
    EXPECT_EQ(movimientos(), QStringList());
    // (the slots hand over less than the payable: the rest under the document's method, cash)
    EXPECT_EQ(testing_support::Dia_Leido(QDate(2025, 5, 15)), QStringList {"Fact 11: 0 | Caja 2000 | Pendiente -2000"});
    // Deleting gives back what it still owes (nothing now) and its stock.
    ASSERT_TRUE(Universal::Borra_Documento("Fact", 11, "A", 2025, 1).ok);
    EXPECT_EQ(saldo("Martín Ruiz"), "0");
    EXPECT_EQ(existencias("A1"), "20");
}

TEST_F(GrabaDocumentoTest, BorrarDevuelveElPendienteAlClienteGuardado)
{
    Documento_Grabar d = documento("Fact", 2);
    d.doc.FPago = {QStringLiteral("Pendiente"), QString(), QString()};
    d.doc.IPago = {5, 0, 0};
    ASSERT_TRUE(graba(d).ok);
    EXPECT_EQ(saldo("García López"), "125");
    ASSERT_TRUE(Universal::Borra_Documento("Fact", 11, "A", 2025, 1).ok);
    EXPECT_EQ(saldo("García López"), "120");
    // A never-saved document has nothing to delete.
    EXPECT_TRUE(Universal::Borra_Documento("Fact", -1, "A", 2025, 1).ok);
}

// Worked invoices as the editor hands them over: the stored row holds the payable, the bases
// after the absolute discount and the payable in the other currency rounded to its decimals
// (currency 2 of the shop: factor 166.386, no decimals).
TEST_F(GrabaDocumentoTest, LaFilaGuardadaCuadraConLosTotales)
{
    struct Monedas_Antes {
        QString activa = Basico::Moneda_Activa;
        double cambio = Basico::Cambio_Monedas;
        ~Monedas_Antes()
        {
            Basico::Moneda_Activa = activa;
            Basico::Cambio_Monedas = cambio;
        }
    } antes;
    Basico::Moneda_Activa = QStringLiteral("1");
    Basico::Cambio_Monedas = 166.386;
    const auto L = [](const char* uds, const char* precio, const char* importe, const char* tasa) {
        return Universal::Linea {QString(), QStringLiteral("A1"), QStringLiteral("Pan"), QString::fromLatin1(uds),
                                 QString::fromLatin1(precio), QStringLiteral("0"), QString::fromLatin1(importe), QString(),
                                 QString::fromLatin1(tasa)};
    };
    const struct {
        const char* nombre;
        std::vector<Universal::Linea> lineas;
        double descuento, retencion;
        double total1, total2, importe;
    } casos[] = {
        {"el_maximo", {L("1", "826446.27", "826446.27", "21")}, 0, 0, 999999.99, 6010, 826446.27},
        {"cien_mil", {L("1", "102030.45", "102030.45", "0")}, 0, 0, 102030.45, 613, 102030.45},
        {"descuento", {L("1", "200.00", "200.00", "21"), L("1", "30.00", "30.00", "10")}, 10, 0, 265, 2, 221.64},
        {"descuento_retencion", {L("1", "200.00", "200.00", "21"), L("1", "30.00", "30.00", "10")}, 10, 15, 231.75, 1,
         221.64},
        {"descuento_por_tasa", {L("1", "72.31", "72.31", "21"), L("1", "11.36", "11.36", "10")}, 1, 0, 99, 1, 82.83},
        {"devolucion", {L("-1", "81.25", "-81.25", "21")}, 0, 0, -98.31, -1, -81.25},
    };
    qint32 numero = 20;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Documento_Grabar d = documento("Fact", 0, QDate(2025, 5, 15), ++numero);
        d.doc.Lineas = c.lineas;
        Universal::Cabecera_Totales cab;
        cab.Descuento_Abs = c.descuento;
        cab.Retencion = c.retencion;
        const Universal::Totales t = Universal::Calcula_Totales(Universal::Datos_Documento(c.lineas, {}, cab));
        const auto F = [](double x) { return Monedas::Formato_Moneda_Final(QStringLiteral("1"), x); };
        d.Total = F(t.Total);
        d.Base = F(t.Base);
        d.A_Pagar = F(t.A_Pagar);
        d.PorcRet = QString::number(c.retencion);
        ASSERT_TRUE(graba(d).ok);
        auto db = abre(QStringLiteral("2025.mdb"));
        ASSERT_TRUE(db);
        auto rs = db->openRecordset(QStringLiteral("SELECT TotalMon1, TotalMon2, Importe FROM GralFact WHERE Numero = ?"), {numero});
        ASSERT_TRUE(rs && !rs->eof());
        EXPECT_EQ(rs->number(QStringLiteral("TotalMon1")), c.total1);
        EXPECT_EQ(rs->number(QStringLiteral("TotalMon2")), c.total2);
        EXPECT_EQ(rs->number(QStringLiteral("Importe")), c.importe);
    }
}

TEST_F(GrabaDocumentoTest, PuntosDeFidelizacion)
{
    escribe("Conf_Fidelizacion.ini", "5\r\n30\r\n1\r\n1\r\n");
    Documento_Grabar d = documento("Ticket", 1);
    d.Total = "12.34";
    auto r = graba(d);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(filas("SELECT Fidelizacion FROM Clientes WHERE Codigo = '1'"), QStringList {"0.62"});
    cargado(d, r);
    d.Total = "20.00";
    ASSERT_TRUE(graba(d).ok);
    EXPECT_EQ(filas("SELECT Fidelizacion FROM Clientes WHERE Codigo = '1'"), QStringList {"1"});
    ASSERT_TRUE(Universal::Borra_Documento("Ticket", r.Numero, "A", 2025, 1).ok);
    EXPECT_EQ(filas("SELECT Fidelizacion FROM Clientes WHERE Codigo = '1'"), QStringList {"0"});
    // An invoice collects nothing.
    ASSERT_TRUE(graba(documento("Fact", 4)).ok);
    EXPECT_EQ(filas("SELECT Fidelizacion FROM Clientes WHERE Codigo = '1'"), QStringList {"0"});
}

// Points are taken back exactly as the ticket gave them (its stored points, whatever the
// settings say now), and a balance never goes below zero. Each sequence starts from 0 points.
TEST_F(GrabaDocumentoTest, PuntosDevueltosComoLosDioElTicket)
{
    enum Paso { Ajustes, Guarda, Borra, Gasta };
    struct Accion {
        Paso paso;
        const char* valor;   // the settings file, the total, or the points the card leaves
        const char* puntos;  // the customer's points afterwards
    };
    const char* const al5 = "5\r\n30\r\n1\r\n1\r\n";
    const char* const al10 = "10\r\n30\r\n1\r\n1\r\n";
    const char* const apagada = "5\r\n30\r\n1\r\n0\r\n";
    const struct {
        const char* nombre;
        std::vector<Accion> acciones;
    } casos[] = {
        // The same purchase saved again keeps its points; a changed total is counted now.
        {"otro porcentaje", {{Ajustes, al5, "0"}, {Guarda, "100.00", "5"}, {Ajustes, al10, "5"}, {Guarda, "100.00", "5"},
                             {Guarda, "100.01", "10"}, {Borra, nullptr, "0"}}},
        {"otro porcentaje sin volver a guardar", {{Ajustes, al5, "0"}, {Guarda, "100.00", "5"}, {Ajustes, al10, "5"},
                                                  {Borra, nullptr, "0"}}},
        {"guardado sin fidelización", {{Ajustes, apagada, "0"}, {Guarda, "150.00", "0"}, {Ajustes, al5, "0"},
                                       {Borra, nullptr, "0"}}},
        {"fidelización apagada después", {{Ajustes, al5, "0"}, {Guarda, "100.00", "5"}, {Ajustes, apagada, "5"},
                                          {Guarda, "100.00", "5"}, {Guarda, "90.00", "0"}, {Borra, nullptr, "0"}}},
        {"puntos gastados", {{Ajustes, al5, "0"}, {Guarda, "100.00", "5"}, {Gasta, "2", "2"}, {Borra, nullptr, "0"}}},
        {"puntos gastados y menos total", {{Ajustes, al5, "0"}, {Guarda, "100.00", "5"}, {Gasta, "1", "1"},
                                           {Guarda, "40.00", "0"}}},
        {"menos total", {{Ajustes, al5, "0"}, {Guarda, "100.00", "5"}, {Guarda, "40.00", "2"}, {Borra, nullptr, "0"}}},
    };
    qint32 numero = 20;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ejecuta({"UPDATE Clientes SET Fidelizacion = 0 WHERE Codigo = '1'"});
        Documento_Grabar d = documento("Ticket", 1, QDate(2025, 5, 15), ++numero);
        std::optional<Universal::Resultado_Documento> r;
        int i = 0;
        for (const Accion& a : c.acciones) {
            SCOPED_TRACE(++i);
            switch (a.paso) {
            case Ajustes:
                escribe("Conf_Fidelizacion.ini", a.valor);
                break;
            case Guarda:
                d.Total = QString::fromLatin1(a.valor);
                r = graba(d);
                ASSERT_TRUE(r->ok) << r->error.toStdString();
                cargado(d, *r);
                break;
            case Borra:
                ASSERT_TRUE(r);
                ASSERT_TRUE(Universal::Borra_Documento("Ticket", r->Numero, "A", 2025, 1).ok);
                break;
            case Gasta:
                ejecuta({QStringLiteral("UPDATE Clientes SET Fidelizacion = %1 WHERE Codigo = '1'").arg(QLatin1String(a.valor))});
                break;
            }
            EXPECT_EQ(filas("SELECT Fidelizacion FROM Clientes WHERE Codigo = '1'"), QStringList {QString::fromLatin1(a.puntos)});
        }
    }
}

TEST_F(GrabaDocumentoTest, ValesCanjeadosConElGuardado)
{
    ejecuta({"INSERT INTO Vales (ID, Numero, Fecha, Importe) VALUES (1, 7, '20250501', 10)"}, "2025.mdb");
    ejecuta({"INSERT INTO Vales (ID, Numero, Fecha, Importe, FEfecto) VALUES (1, 3, '20240501', 5, NULL)"}, "2024.mdb");
    Universal::Documento_Grabar d = documento("Ticket", 4);
    d.Vales = {{1, 2025, 7, 10}, {1, 2024, 3, 5}};
    ASSERT_TRUE(graba(d).ok);
    EXPECT_EQ(filas("SELECT FEfecto FROM Vales", "2025.mdb"), QStringList {"20250515"});
    EXPECT_EQ(filas("SELECT FEfecto FROM Vales", "2024.mdb"), QStringList {"20250515"});
    // The same voucher again: nothing is stored.
    Universal::Documento_Grabar otro = documento("Ticket", 2, QDate(2025, 5, 15), 30);
    otro.Vales = {{1, 2025, 7, 10}};
    EXPECT_EQ(graba(otro).error, Universal::kMsgDocValeCanjeado.arg(7));
    EXPECT_EQ(cabeceras("Ticket"), QStringList {"11|A"});
    EXPECT_EQ(existencias("A1"), "16");
}

TEST_F(GrabaDocumentoTest, CabeceraLineasObraYAparato)
{
    ejecuta({"UPDATE Clientes SET Calle = 'Real 1', FacturarA = 'Empresa' WHERE Codigo = '1'"});
    {
        auto db = platform::Database::create(m_carpeta.file("Aparatos.mdb"));
        ASSERT_TRUE(db && Esquema::Crea_Tablas(*db, Esquema::Aparatos()));
    }
    ejecuta({"INSERT INTO Aparatos (NSerie, Marca, Cliente) VALUES ('SN1', 'Acme', 'Otro')"}, "Aparatos.mdb");
    Documento_Grabar d = documento("Reps", 2);
    d.doc.NSerie = "SN1";
    d.doc.Modelo = "X";
    d.doc.Obra = {{QStringLiteral("Mano de obra"), 1.5f, 20, 0, 30}};
    d.Cobrado = false;
    d.Forma_Pago = "";
    d.PorcIva = "21";
    d.Iva_Fijado = 10;
    ASSERT_TRUE(graba(d).ok);
    EXPECT_EQ(cabeceras("Reps", "Numero, Cliente, Calle, FacturarA, Pago, Iva, Bloqueo, Hora, TotalMon1, NSerie, Corrector"),
              QStringList {"11|García López|Real 1|Empresa|0|21|0|10:00|5|SN1|1"});
    EXPECT_EQ(filas("SELECT Numero, Nombre, Horas, Total, Serie FROM ObraReps", "2025.mdb"),
              QStringList {"11|Mano de obra|1.5|30|A"});
    EXPECT_EQ(filas("SELECT NSerie, Marca, Modelo, Cliente FROM Aparatos", "Aparatos.mdb"),
              QStringList {"SN1|Acme|X|García López"});
}

TEST_F(GrabaDocumentoTest, UnFalloNoDejaNada)
{
    Documento_Grabar d = documento("Fact", 3);
    auto r = graba(d);
    ASSERT_TRUE(r.ok);
    cargado(d, r);
    pon(d, 6);
    // A line table that refuses the write: the header and stock already changed go back.
    ejecuta({"ALTER TABLE DetFact RENAME COLUMN Tasa TO Otra"}, "2025.mdb");
    EXPECT_EQ(graba(d).error, Universal::kMsgDocNoGrabado);
    EXPECT_EQ(graba(documento("Fact", 1)).error, Universal::kMsgDocNoGrabado);
    ejecuta({"ALTER TABLE DetFact RENAME COLUMN Otra TO Tasa"}, "2025.mdb");
    // A read-only yearly file (where the permissions hold: not for the superuser).
    QFile f(m_carpeta.file("2025.mdb"));
    ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner));
    const bool soloLectura = !f.open(QIODevice::ReadWrite);
    f.close();
    if (soloLectura) {
        EXPECT_EQ(graba(d).error, Universal::kMsgDocNoGrabado);
        EXPECT_EQ(Universal::Borra_Documento("Fact", 11, "A", 2025, 1).error, Universal::kMsgDocNoBorrado);
    }
    ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // A delete whose statement fails deletes nothing.
    ejecuta({"ALTER TABLE GralFact RENAME TO GralFactX", "CREATE VIEW GralFact AS SELECT * FROM GralFactX"}, "2025.mdb");
    EXPECT_EQ(Universal::Borra_Documento("Fact", 11, "A", 2025, 1).error, Universal::kMsgDocNoBorrado);
    ejecuta({"DROP VIEW GralFact", "ALTER TABLE GralFactX RENAME TO GralFact"}, "2025.mdb");
    EXPECT_EQ(existencias("A1"), "17");
    EXPECT_EQ(lineas("Fact"), QStringList {"11|A|A1|3"});
    EXPECT_EQ(contador(), "11");
}

} // namespace

#include <QDir>

#include "documents/Traspaso.h"
#include "platform/files.h"

namespace {

// A delivery note to another shop of the synchroniser: its transfer file, byte for byte.
TEST_F(GrabaDocumentoTest, FicheroDeTraspaso)
{
    ASSERT_TRUE(QDir(m_programas.path()).mkpath("sincroniza"));
    testing_support::writeFile(m_programas.file("sincroniza/nombre_local.ini"), "  Tienda Norte \r\n");
    testing_support::writeFile(m_programas.file("sincroniza/conf_sinc.ini"),
              "c1\r\nc2\r\nc3\r\nc4\r\nc5\r\nTIENDA NORTE\r\nx\r\ny\r\nCentro\r\nx\r\ny\r\n sur \r\nx\r\ny\r\n");
    ejecuta({"DROP TABLE Arts",
             "CREATE TABLE Arts (cint INTEGER, CBarras VARCHAR(30), Concepto VARCHAR(50), Existencias FLOAT, PVP SINGLE, "
             "Notas MEMO, Marca VARCHAR(30), E_Minimas FLOAT)",
             "INSERT INTO Arts VALUES (1, 'A1', 'Pan', 20, 2.5, 'Horno de leña\r\ncada mañana', 'Horno', 2)",
             "INSERT INTO Arts VALUES (2, 'B2', 'Leche', 9, 1.2, NULL, NULL, NULL)"});
    EXPECT_EQ(Universal::Posicion_Tienda_Sincro("Sur"), 3);
    EXPECT_EQ(Universal::Fichero_Traspaso("Alb", "Tienda Norte", 250), std::nullopt);
    EXPECT_EQ(Universal::Fichero_Traspaso("Fact", "Sur", 250), std::nullopt);
    EXPECT_EQ(Universal::Fichero_Traspaso("Alb", "Otra", 250), std::nullopt);
    const auto fichero = Universal::Fichero_Traspaso("Alb", "Sur", 250);
    ASSERT_TRUE(fichero);
    EXPECT_EQ(*fichero, m_programas.file("Traspasos/1_3_250.xml"));
    Universal::Datos_Traspaso d;
    d.Tienda = "Sur";
    d.Numero = 250;
    d.Serie = "B";
    d.Fecha = QDate(2025, 5, 15);
    d.Base = "6.20";
    d.Iva = "21";
    d.RecEq = "abc";
    d.Total = "7.50";
    d.Lineas = {{"1", "A1", "Pan de Ñora", "2", "2.50", "0", "5.00", "L-7", "21"},
                {"2", "B2", "Leche d'oro", "1", "1.20", "", "1.20", "", "10"}};
    ASSERT_TRUE(Universal::Escribe_Fichero_Traspaso(*fichero, d));
    EXPECT_EQ(testing_support::readFile(*fichero), testing_support::readFile(testing_support::testData("traspaso_1_3_250.xml")));
}

} // namespace

namespace {

// A collected invoice: the booking is asked once, keyed on number and series, and written with
// the save.
TEST_F(GrabaDocumentoTest, ContabilizacionDelCobro)
{
    Documento_Grabar d = documento("Fact", 4);
    d.Cobrado = true;
    EXPECT_TRUE(Universal::Pide_Contabilizacion(d, false));
    EXPECT_FALSE(Universal::Pide_Contabilizacion(d, true));
    d.Contabiliza = Universal::Contabilizacion {"Banco Sur", "Cobro de factura nº 11", 10};
    auto r = graba(d);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(filas("SELECT Concepto, Cantidad, Entrada, Banco FROM Movimientos", "2025.mdb"),
              QStringList {"Cobro de factura nº 11|10|0|Banco Sur"});
    cargado(d, r);
    EXPECT_FALSE(Universal::Pide_Contabilizacion(d, false));
    // The same number in another series stored as not collected still gets the question.
    ejecuta({"INSERT INTO GralFact (Numero, Serie, Pago) VALUES (11, 'B', '0Efectivo')"}, "2025.mdb");
    EXPECT_FALSE(Universal::Documento_Cobrado("Fact", 11, "B", 2025));
    EXPECT_TRUE(Universal::Documento_Cobrado("Fact", 11, "A", 2025));
    EXPECT_TRUE(Universal::Documento_Cobrado("Pres", 11, "A", 2025));
    // "NO CONTABILIZAR" books nothing.
    Documento_Grabar n = documento("Alb", 1);
    n.Cobrado = true;
    n.Contabiliza = Universal::Contabilizacion {"NO CONTABILIZAR", "x", 2.5};
    ASSERT_TRUE(graba(n).ok);
    EXPECT_EQ(filas("SELECT count(*) FROM Movimientos", "2025.mdb"), QStringList {"1"});
}

} // namespace

namespace {

// A ticket of an earlier day discards the stored opening balances from that day on; other types keep them.
TEST_F(GrabaDocumentoTest, UnTicketDescartaLosSaldosDesdeSuFecha)
{
    ejecuta({"INSERT INTO Saldo (Fecha, Saldo, Banco) VALUES ('20250501', 3, 'Caja')",
             "INSERT INTO Saldo (Fecha, Saldo, Banco) VALUES ('20250512', 4, 'Caja')"},
            "2025.mdb");
    // An invoice counts in the bank sums as a ticket does; a quote does not.
    ASSERT_TRUE(graba(documento("Pres", 1, QDate(2025, 5, 10))).ok);
    EXPECT_EQ(filas("SELECT Fecha FROM Saldo ORDER BY Fecha", "2025.mdb"), (QStringList {"20250501", "20250512"}));
    ASSERT_TRUE(graba(documento("Fact", 1, QDate(2025, 5, 10))).ok);
    EXPECT_EQ(filas("SELECT Fecha FROM Saldo ORDER BY Fecha", "2025.mdb"), QStringList {"20250501"});
    ejecuta({"INSERT INTO Saldo (Fecha, Saldo, Banco) VALUES ('20250512', 4, 'Caja')"}, "2025.mdb");
    Documento_Grabar t = documento("Ticket", 1, QDate(2025, 5, 10));
    auto r = graba(t);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(filas("SELECT Fecha FROM Saldo ORDER BY Fecha", "2025.mdb"), QStringList {"20250501"});
}

// A document the day's figures could not read back is not saved: a line or total past
// 999.999,99 is refused with its message, nothing stored; the largest amount goes through.
TEST_F(GrabaDocumentoTest, ImportesFueraDelMaximoNoSeGuardan)
{
    const struct {
        double uds;                // of A1 at 2.50
        double pagado;             // in the first payment slot
        bool guarda;
    } casos[] = {{400000, 0, false}, {-400000, 0, false}, {2, 1e7, false}, {399999.996, 0, true}};
    qint32 numero = 11;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.uds);
        const QString antes = existencias("A1");
        Documento_Grabar d = documento("Alb", c.uds, QDate(2025, 5, 15), numero);
        d.doc.FPago[0] = QStringLiteral("Efectivo");
        d.doc.IPago[0] = c.pagado;
        const Universal::Resultado_Documento r = graba(d);
        EXPECT_EQ(r.ok, c.guarda) << r.error.toStdString();
        if (c.guarda) {
            ++numero;
            continue;
        }
        EXPECT_EQ(r.error, Ventas_Dia::kMsgImporteFueraDeRango);
        EXPECT_EQ(existencias("A1"), antes);
        EXPECT_EQ(cabeceras("Alb").size(), numero - 11);
    }
    // A line at the largest amount with its VAT on top: the invoice's total passes it.
    Documento_Grabar d = documento("Fact", 1, QDate(2025, 5, 15), 30);
    d.doc.Lineas[0][4] = d.doc.Lineas[0][6] = QStringLiteral("999999.99");
    d.Base = QStringLiteral("999999.99");
    d.Total = d.A_Pagar = QStringLiteral("1209999.99");
    EXPECT_EQ(graba(d).error, Ventas_Dia::kMsgImporteFueraDeRango);
    EXPECT_EQ(cabeceras("Fact"), QStringList());
}

// The save stores only what the editor's boxes take, whatever made the lines (a conversion, a
// grouping, an import): a line of 2 x 5.00 at 150 % (-6.05) or at -10 % (13.31), a price or hours
// beyond their range are refused with their message, and nothing is stored.
TEST_F(GrabaDocumentoTest, LineasFueraDeRangoNoSeGuardan)
{
    const struct {
        const char* precio;
        const char* dto;
        double horas;        // of a labour line at 10.00; 0: none
        double dtoObra;
        const QString* error; // nullptr: saved
    } casos[] = {
        {"5.00", "150", 0, 0, &Universal::kMsgDocDescuento},
        {"5.00", "-10", 0, 0, &Universal::kMsgDocDescuento},
        {"5.00", "100.01", 0, 0, &Universal::kMsgDocDescuento},
        {"1000000", "100", 0, 0, &Universal::kMsgDocPrecio},
        {"-1000000", "100", 0, 0, &Universal::kMsgDocPrecio},
        {"5.00", "0", 1, 150, &Universal::kMsgDocDescuento},
        {"5.00", "0", 1e7, 0, &Universal::kMsgDocUnidades},
        {"5.00", "100", 0, 0, nullptr},
        {"5.00", "12.5", 2, 100, nullptr},
        {"-5.00", "", 0, 0, nullptr},
        {"999999.99", "0", 0, 0, nullptr},
    };
    qint32 numero = 11;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.precio) + " " + c.dto + " " + std::to_string(c.horas));
        const QString antes = existencias("A1");
        Documento_Grabar d = documento("Alb", 2, QDate(2025, 5, 15), numero);
        const double precio = Universal::Valor(QString::fromLatin1(c.precio));
        const double importe = Universal::Importe_Linea(precio, 2, Universal::Valor(QString::fromLatin1(c.dto)));
        auto& l = d.doc.Lineas[0];
        l[4] = QString::fromLatin1(c.precio);
        l[5] = QString::fromLatin1(c.dto);
        l[6] = QString::number(std::min(importe, 999999.99), 'f', 2);
        if (c.horas != 0)
            d.doc.Obra.push_back({QStringLiteral("Montaje"), c.horas, 10, c.dtoObra, 0});
        d.Total = d.Base = l[6];
        const Universal::Resultado_Documento r = graba(d);
        if (!c.error) {
            EXPECT_TRUE(r.ok) << r.error.toStdString();
            ++numero;
            continue;
        }
        EXPECT_EQ(r.error, *c.error);
        EXPECT_EQ(existencias("A1"), antes);
        EXPECT_EQ(cabeceras("Alb").size(), numero - 11);
    }
}

} // namespace
