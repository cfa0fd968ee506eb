// A customer's code names one customer for life, on a new shop giving 10 % of a purchase in points,
// with two tills on one folder (each save opens its own connection; the other till's copy read
// before): a code a customer left (deleted, or given a new code) is refused to every other card
// naming whom it was, and every save that chose a customer by that code before stores nothing
// for anyone else. Every document through the program's saves.
#include <gtest/gtest.h>

#include <cmath>

#include "copias_fixture.h"
#include "documents/DatosClis.h"
#include "foundation/ConfGral_ajustes.h"
#include "masters/Cliente_Elegido.h"
#include "masters/Fidelizacion.h"
#include "masters/Provs.h"

namespace {

using copias::Salida;

const QString kLuis = QStringLiteral("Luis Mar");
// The vouchers window's refusal of a customer deleted since it was chosen.
const QString kValeEliminado =
    QStringLiteral("El cliente «%1» se ha eliminado desde que lo eligió: no se ha guardado el vale. Elija otro cliente.");
const QString kPedro = QStringLiteral("Pedro Gil");

// The refusal of a card given a code another customer left.
QString dejado(const char* codigo, const QString& nombre)
{
    return QStringLiteral("El código %1 fue de «%2»: elija otro.").arg(QLatin1String(codigo), nombre);
}

// A new card as its window saves it: "" saved, else the refusal.
QString nuevo(const QString& codigo, const QString& nombre)
{
    Clientes::Cliente c;
    c.pon(QStringLiteral("Codigo"), codigo);
    c.pon(QStringLiteral("Nombre"), nombre);
    const auto fallo = Clientes::Graba_Cliente(c, QString());
    return fallo ? fallo->mensaje : QString();
}

// A stored card read, given a new code and/or name, and saved as its window saves it.
QString cambia(const QString& codigo, const QString& nuevoCodigo, const QString& nombre = QString())
{
    const auto leido = Clientes::Lee_Ficha(codigo);
    if (!leido)
        return QStringLiteral("(sin ficha)");
    Clientes::Cliente c = *leido;
    c.pon(QStringLiteral("Codigo"), nuevoCodigo);
    if (!nombre.isEmpty())
        c.pon(QStringLiteral("Nombre"), nombre);
    const auto fallo = Clientes::Graba_Cliente(c, codigo, true, *c.fotos, *c.personalizados, leido);
    return fallo ? fallo->mensaje : QString();
}

// Everything a save could have stored: the cards (code, name, balance, points, balance detail),
// what the yearly file and the record of money taken hold, and the codes customers left.
QString estado()
{
    QString s;
    auto db = Basico::abreVentas();
    if (!db)
        return QStringLiteral("(sin Ventas.mdb)");
    auto rs = db->openRecordset(QStringLiteral("SELECT Codigo, Nombre, ROUND(COALESCE(Saldo, 0) * 100) AS S, "
                                               "ROUND(COALESCE(Fidelizacion, 0) * 100) AS P FROM Clientes ORDER BY rowid"));
    for (; rs && !rs->eof(); rs->moveNext()) {
        const QString codigo = rs->text(QStringLiteral("Codigo"));
        const QString nombre = rs->text(QStringLiteral("Nombre"));
        const Clientes::Detalle_Saldo d = Clientes::Lee_Saldo(nombre, codigo);
        s += QStringLiteral("%1 %2 saldo %3 detalle %4 puntos %5\n")
                 .arg(codigo, nombre)
                 .arg(rs->value(QStringLiteral("S")).toLongLong())
                 .arg(d.completo ? qint64(std::llround(-d.total * 100)) : qint64(-2))
                 .arg(rs->value(QStringLiteral("P")).toLongLong());
    }
    rs.reset();
    s += QStringLiteral("bajas %1 cobros %2\n")
             .arg(db->scalar(QStringLiteral("SELECT group_concat(Codigo || '|' || Nombre || '|' || Codigo_Nuevo, ' ') "
                                            "FROM (SELECT * FROM Clientes_Bajas ORDER BY rowid)"))
                      .toString(),
                  db->scalar(QStringLiteral("SELECT COUNT(*) || '/' || COALESCE(SUM(ROUND(Importe * 100)), 0) FROM Cobros")).toString());
    db.reset();
    for (const char* t : {"GralTicket", "DetTicket", "GralFact", "DetFact", "Entregas_Saldo", "Vales", "Movimientos"})
        s += QStringLiteral("%1 %2 ").arg(QLatin1String(t),
                                          copias::Lee_Uno(QStringLiteral("2025.mdb"),
                                                          QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))));
    return s;
}

// A card's points, in hundredths (-1 without the card).
qint64 puntos(const QString& codigo)
{
    const QString p = copias::Lee_Uno(QStringLiteral("Ventas.mdb"),
                                      QStringLiteral("SELECT ROUND(COALESCE(Fidelizacion, 0) * 100) FROM Clientes WHERE Codigo = ?"),
                                      {codigo});
    return p.isEmpty() ? -1 : p.toDouble();
}

class CodigosDejadosTest : public copias::CopiasTest {
protected:
    void SetUp() override
    {
        CopiasTest::SetUp();
        ASSERT_TRUE(Fidelizacion::Graba_Fidelizacion({QStringLiteral("10"), QStringLiteral("30"), false, true}));
        a(QDate(2025, 5, 14), 10);
    }

    // A till sale to a customer as chosen (name and code), `centimos` of R1 by method.
    Salida venta(const QString& nombre, const QString& codigo, qint64 centimos, const char* forma, bool buscado = false)
    {
        Tactil::Ticket t;
        t.Filas_Visibles = 8;
        Tactil::Restaura(t);
        if (buscado) {
            // (picked in the till's customer search as it listed it)
            Tactil::Fija_Cliente(t, nombre, codigo);
        } else {
            t.Cliente = nombre;
            t.CodCli = codigo;
        }
        copias::Linea_Caja(t, copias::kArticulo, 1, double(centimos) / 100);
        return copias::Cobra_En_Caja(t, nombres(), textos({{QString::fromLatin1(forma), centimos}}));
    }

    // A desk invoice of one R1 at 10.00 net (12.10) for a customer as chosen, by method.
    Salida factura(const QString& nombre, const QString& codigo, const char* forma, bool aceptado = true)
    {
        auto d = documento("Fact", {{"R1", 1, 10, 21}});
        d.doc.Cliente = nombre;
        d.doc.CodCli = codigo;
        const auto r = ventanaCobro(d, {{QString::fromLatin1(forma), 1210}}, std::nullopt, aceptado);
        return {r.ok, r.error};
    }
};

// The card's save, a new code and the desk's new customer refuse a code another customer left,
// deleted or given a new code, to a newcomer, a namesake and a card renamed into its name, naming
// whom it was, and store nothing; the customer that left it takes it back; the proposed codes
// pass over it.
TEST_F(CodigosDejadosTest, UnCodigoDejadoNoSeDaAOtraFicha)
{
    // Each case's cards: the customer that leaves code k+70 (k+71 its new code), Pedro Gil at k+72
    // and a namesake at k+73.
    struct Caso {
        const char* nombre;
        const char* deja;   // "borra" (deleted), "recodifica" (given code k+71)
        const char* que;    // "nueva" (a new card), "tocayoNuevo" (a new card of its name), "recodifica" (k+72
                            // given the code), "tocayo" (k+73 given it), "renombra" (k+72 given it and its
                            // name), "escritorio" (the desk's new customer), "vuelve" (k+71 back to it)
        bool guarda = false;
    };
    const Caso casos[] = {
        {"borrado, una ficha nueva", "borra", "nueva"},
        {"borrado, un tocayo nuevo", "borra", "tocayoNuevo"},
        {"borrado, una ficha recodificada", "borra", "recodifica"},
        {"borrado, un tocayo recodificado", "borra", "tocayo"},
        {"borrado, el alta del escritorio", "borra", "escritorio"},
        {"recodificado, una ficha nueva", "recodifica", "nueva"},
        {"recodificado, un tocayo recodificado", "recodifica", "tocayo"},
        {"recodificado, una ficha renombrada a su nombre y recodificada", "recodifica", "renombra"},
        {"recodificado, el alta del escritorio", "recodifica", "escritorio"},
        {"recodificado, vuelve a su código", "recodifica", "vuelve", true},
    };
    int k = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        k += 100;
        const auto codigo = [k](int i) { return QString::number(k + i); };
        const QString luis = QStringLiteral("Luis Mar %1").arg(k);
        ASSERT_EQ(nuevo(codigo(70), luis), QString());
        ASSERT_EQ(nuevo(codigo(72), kPedro), QString());
        ASSERT_EQ(nuevo(codigo(73), luis), QString());
        // (a sale names the code)
        ASSERT_TRUE(venta(luis, codigo(70), 1000, "Efectivo").ok);
        if (qstrcmp(c.deja, "borra") == 0) {
            QString error;
            ASSERT_TRUE(Clientes::Borra_Cliente(codigo(70), &error)) << error.toStdString();
        } else {
            ASSERT_EQ(cambia(codigo(70), codigo(71)), QString());
        }
        const QString antes = estado();
        QString respuesta;
        if (qstrcmp(c.que, "nueva") == 0) {
            respuesta = nuevo(codigo(70), kPedro);
        } else if (qstrcmp(c.que, "tocayoNuevo") == 0) {
            respuesta = nuevo(codigo(70), luis);
        } else if (qstrcmp(c.que, "recodifica") == 0) {
            respuesta = cambia(codigo(72), codigo(70));
        } else if (qstrcmp(c.que, "tocayo") == 0) {
            respuesta = cambia(codigo(73), codigo(70));
        } else if (qstrcmp(c.que, "renombra") == 0) {
            respuesta = cambia(codigo(72), codigo(70), luis);
        } else if (qstrcmp(c.que, "escritorio") == 0) {
            QString error;
            const auto alta = DatosClis::Alta_Cliente({codigo(70), kPedro, {}, {}, {}, {}, {}, {}}, false, &error);
            respuesta = alta ? QString() : error;
        } else {
            respuesta = cambia(codigo(71), codigo(70));
        }
        if (c.guarda) {
            EXPECT_EQ(respuesta, QString());
            const auto ficha = Clientes::Lee_Cliente(codigo(70));
            ASSERT_TRUE(ficha);
            EXPECT_EQ(ficha->texto(QStringLiteral("Nombre")), luis);
        } else {
            EXPECT_EQ(respuesta, dejado(codigo(70).toLatin1().constData(), luis));
            EXPECT_EQ(estado(), antes);
        }
    }
}

// The codes proposed for a new customer, by the card and by the desk's new customer, pass over a
// code a customer left.
TEST_F(CodigosDejadosTest, ElCodigoPropuestoPasaPorEncima)
{
    // 70 typed (the counter follows it), then 71, then 6: 70 and 71 left, the counter at 70.
    ASSERT_EQ(nuevo(QStringLiteral("70"), kLuis), QString());
    ASSERT_EQ(cambia(QStringLiteral("70"), QStringLiteral("71")), QString());
    ASSERT_EQ(cambia(QStringLiteral("71"), QStringLiteral("6")), QString());
    EXPECT_EQ(Clientes::Siguiente_Codigo(), QStringLiteral("72"));
    // The desk's codes as its mask writes them: 70 and 71 so written left, the counter at 70.
    const QString mascara = ConfGral::Tipo_Codigo_Cliente();
    const auto escrito = [&mascara](int n) { return Provs::Formatea_Codigo(n, mascara); };
    ASSERT_EQ(nuevo(escrito(70), kPedro), QString());
    ASSERT_EQ(cambia(escrito(70), escrito(71)), QString());
    ASSERT_EQ(cambia(escrito(71), QStringLiteral("7")), QString());
    EXPECT_EQ(DatosClis::Codigo_Propuesto(), escrito(72));
    QString error;
    const auto codigo = DatosClis::Alta_Cliente({QString(), QStringLiteral("Eva Sol"), {}, {}, {}, {}, {}, {}}, true, &error);
    ASSERT_TRUE(codigo) << error.toStdString();
    EXPECT_EQ(*codigo, escrito(72));
}

// A card read before another till gave its customer a new code is refused naming the new code.
TEST_F(CodigosDejadosTest, FichaDeUnClienteRecodificadoEnOtraCaja)
{
    ASSERT_EQ(nuevo(QStringLiteral("70"), kLuis), QString());
    const auto leido = Clientes::Lee_Ficha(QStringLiteral("70"));
    ASSERT_TRUE(leido);
    ASSERT_EQ(cambia(QStringLiteral("70"), QStringLiteral("71")), QString());
    Clientes::Cliente c = *leido;
    c.pon(QStringLiteral("Tfno1"), QStringLiteral("600000000"));
    const QString antes = estado();
    const auto fallo = Clientes::Graba_Cliente(c, QStringLiteral("70"), true, *c.fotos, *c.personalizados, leido);
    ASSERT_TRUE(fallo);
    EXPECT_EQ(fallo->mensaje, Clientes::kMsgClienteRecodificado.arg(kLuis, QStringLiteral("70"), QStringLiteral("71")));
    EXPECT_EQ(estado(), antes);
}

// Every place money names a customer, chosen by code at one till before the other deleted it,
// gave it a new code, or gave it a new code while a namesake tried to take its old one: refused
// naming the change, nothing stored for anyone (every card's balance, detail and points as
// before).
TEST_F(CodigosDejadosTest, NadaSeGuardaParaOtroQueElElegido)
{
    const char* const lugares[] = {"busquedaCaja", "cajaPendiente", "cajaCobrada", "escritorioPendiente",
                                   "escritorioCobrada", "entrega", "vale"};
    const char* const cambios[] = {"borra", "recodifica", "tocayo"};
    int n = 0;
    for (const char* cambio : cambios) {
        for (const char* lugar : lugares) {
            SCOPED_TRACE(std::string(cambio) + ", " + lugar);
            ++n;
            const QString codigo = QString::number(100 + n);
            const QString otroCodigo = QString::number(200 + n);
            const QString nuevoCodigo = QString::number(300 + n);
            const bool tocayo = qstrcmp(cambio, "tocayo") == 0;
            const QString nombre = tocayo ? QStringLiteral("Ana Ruiz %1").arg(n) : QStringLiteral("Luis Mar %1").arg(n);
            ASSERT_EQ(nuevo(codigo, nombre), QString());
            // (the namesake, made before; or the newcomer, made after with a code of its own)
            if (tocayo) {
                ASSERT_EQ(nuevo(otroCodigo, nombre), QString());
            }
            if (qstrcmp(cambio, "borra") == 0) {
                ASSERT_TRUE(venta(nombre, codigo, 1000, "Efectivo").ok);
                ASSERT_TRUE(Clientes::Borra_Cliente(codigo));
                EXPECT_EQ(nuevo(codigo, kPedro), dejado(codigo.toLatin1().constData(), nombre));
                ASSERT_EQ(nuevo(otroCodigo, kPedro), QString());
            } else {
                // (it owes 12.10)
                ASSERT_TRUE(factura(nombre, codigo, "Pendiente").ok);
                ASSERT_EQ(cambia(codigo, nuevoCodigo), QString());
                if (tocayo) {
                    EXPECT_EQ(cambia(otroCodigo, codigo), dejado(codigo.toLatin1().constData(), nombre));
                } else {
                    EXPECT_EQ(nuevo(codigo, kPedro), dejado(codigo.toLatin1().constData(), nombre));
                    ASSERT_EQ(nuevo(otroCodigo, kPedro), QString());
                }
            }
            const QString antes = estado();
            const bool caja = QByteArray(lugar).startsWith("caja") || qstrcmp(lugar, "busquedaCaja") == 0;
            const bool escritorio = QByteArray(lugar).startsWith("escritorio");
            const QString que = caja ? QStringLiteral("el ticket")
                : escritorio         ? QStringLiteral("el documento")
                : qstrcmp(lugar, "entrega") == 0 ? QStringLiteral("la entrega")
                                                 : QStringLiteral("el vale");
            QString mensaje;
            if (qstrcmp(cambio, "borra") == 0)
                mensaje = caja ? Tactil::kMsgClienteEliminado.arg(nombre)
                    : escritorio ? Universal::kMsgDocClienteEliminado.arg(nombre)
                    : qstrcmp(lugar, "entrega") == 0 ? Entregas::kMsgClienteEliminado.arg(nombre)
                                                     : kValeEliminado.arg(nombre);
            else
                mensaje = QStringLiteral("Desde que eligió a «%1», su código ha cambiado de %2 a %3: no se ha guardado %4. "
                                         "Vuelva a elegir el cliente.")
                              .arg(nombre, codigo, nuevoCodigo, que);
            Salida s;
            if (qstrcmp(lugar, "busquedaCaja") == 0) {
                s = venta(nombre, codigo, 400, "Pendiente", true);
            } else if (caja) {
                s = venta(nombre, codigo, 400, qstrcmp(lugar, "cajaPendiente") == 0 ? "Pendiente" : "Efectivo");
            } else if (escritorio) {
                s = factura(nombre, codigo, qstrcmp(lugar, "escritorioPendiente") == 0 ? "Pendiente" : "Efectivo", false);
            } else if (qstrcmp(lugar, "entrega") == 0) {
                const auto fallo = Entregas::Graba_Entrega(
                    {}, {nombre, QStringLiteral("14/05/2025"), QStringLiteral("Efectivo"), QStringLiteral("5,00"), codigo});
                s = {!fallo, fallo.value_or(QString())};
            } else {
                Vales::Vale_Nuevo v = Vales::Desde_Cajas({QString(), QStringLiteral("14/05/2025"), nombre, QStringLiteral("5,00"), QString()},
                                                         std::nullopt);
                v = Vales::Vale_Del_Cliente(v, nombre, nombre, codigo);
                const Vales::Resultado r = Vales::Graba_Vale(2025, -1, v);
                s = {r.ok, r.error};
            }
            EXPECT_FALSE(s.ok);
            EXPECT_EQ(s.error, mensaje);
            EXPECT_EQ(estado(), antes);
        }
    }
}

// A stored ticket of a customer no longer on file (deleted, its code refused to the newcomer) saved
// again or deleted, at the till and at the desk, moves no card's points; one whose customer took a
// new code moves that customer's alone.
TEST_F(CodigosDejadosTest, PuntosDeDocumentosGuardados)
{
    struct Caso {
        const char* nombre;
        bool borrado;        // the customer deleted (else given a new code)
        const char* donde;   // "caja", "escritorio": saved again with more, then deleted there
    };
    const Caso casos[] = {
        {"borrado, en la caja", true, "caja"},
        {"borrado, en el escritorio", true, "escritorio"},
        {"recodificado, en la caja", false, "caja"},
        {"recodificado, en el escritorio", false, "escritorio"},
    };
    int k = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        k += 100;
        const auto codigo = [k](int i) { return QString::number(k + i); };
        ASSERT_EQ(nuevo(codigo(70), kLuis), QString());
        // 10.00 bought at the till: 1.00 point.
        ASSERT_TRUE(venta(kLuis, codigo(70), 1000, "Efectivo").ok);
        const qint32 ticket = ultimo("Ticket");
        ASSERT_EQ(puntos(codigo(70)), 100);
        if (c.borrado)
            ASSERT_TRUE(Clientes::Borra_Cliente(codigo(70)));
        else
            ASSERT_EQ(cambia(codigo(70), codigo(71)), QString());
        EXPECT_EQ(nuevo(codigo(70), kPedro), dejado(codigo(70).toLatin1().constData(), kLuis));
        // Pedro Gil, with a code of his own, buys 20.00: 2.00 points.
        ASSERT_EQ(nuevo(codigo(80), kPedro), QString());
        ASSERT_TRUE(venta(kPedro, codigo(80), 2000, "Efectivo").ok);
        ASSERT_EQ(puntos(codigo(80)), 200);
        if (qstrcmp(c.donde, "caja") == 0) {
            // Reopened at the till, 5.00 more.
            Tactil::Ticket t = copias::Copia_Caja(ticket);
            copias::Linea_Caja(t, copias::kArticulo, 1, 5);
            const Salida s = copias::Cobra_En_Caja(t, nombres(), textos({{QStringLiteral("Efectivo"), 1500}}));
            ASSERT_TRUE(s.ok) << s.error.toStdString();
        } else {
            // Saved again at the desk with 2 units.
            Universal::Documento_Grabar d = copias::Copia_Editor("Ticket", ticket);
            d.doc.Lineas.front()[3] = QStringLiteral("2");
            d.doc.Lineas.front()[6] = Basico::Importe_SQL(2 * Universal::Valor(d.doc.Lineas.front()[4]));
            escritorio_test::totales(d, false);
            const auto r = escritorio_test::graba(d);
            ASSERT_TRUE(r.ok) << r.error.toStdString();
        }
        // (the customer that took a new code: 10 % of the ticket as stored now)
        const qint64 total = pagable("Ticket", ticket, 2025);
        ASSERT_GT(total, 1000);
        EXPECT_EQ(puntos(codigo(80)), 200) << "tras guardarlo otra vez";
        EXPECT_EQ(puntos(codigo(71)), c.borrado ? -1 : total / 10) << "tras guardarlo otra vez";
        const auto r = borraTicket(ticket, 2025, qstrcmp(c.donde, "caja") == 0);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(puntos(codigo(80)), 200) << "tras borrarlo";
        EXPECT_EQ(puntos(codigo(71)), c.borrado ? -1 : 0) << "tras borrarlo";
        EXPECT_EQ(puntos(codigo(70)), -1);
    }
}

} // namespace
