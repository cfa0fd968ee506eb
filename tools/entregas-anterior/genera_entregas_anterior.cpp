// A shop worked by the program of the version before payments on account and vouchers kept the
// code of their customer: "Ana Ruiz" 50 owes an invoice, "Ana Ruiz" 51 a till ticket, a payment
// on account and a voucher stored under that name (as its windows stored them, by name only),
// and "Luis Mar" 52, a name of its own, paid on account; all through that version's own saves on
// a new shop's defaults. What that version read of it (each stored balance, the balance detail as
// its window opens it and the balance afterwards, the debtors list, the voucher window) is
// written beside (lecturas.txt). Built against a build of that version (see README.md):
// VENDARO_TIENDA_SALIDA names the folder its files are written to.
#include "dias_tienda_fixture.h"
#include "masters/Clientes_saldo.h"

#include <cmath>

namespace {

class EntregasAnterior : public dias_tienda::DiasTiendaTest {
public:
    static void cliente(const char* codigo, const char* nombre)
    {
        Clientes::Cliente c;
        c.pon(QStringLiteral("Codigo"), QString::fromLatin1(codigo));
        c.pon(QStringLiteral("Nombre"), QString::fromUtf8(nombre));
        const auto fallo = Clientes::Graba_Cliente(c, QString());
        ASSERT_FALSE(fallo) << fallo->mensaje.toStdString();
    }

    // A till sale of one line left owed by the customer chosen by its code.
    void ticket(const char* codigo, const char* nombre, double precio)
    {
        Tactil::Ticket t;
        t.Filas_Visibles = 8;
        Tactil::Restaura(t);
        t.Cliente = QString::fromUtf8(nombre);
        t.CodCli = QString::fromLatin1(codigo);
        t.Fila_Entrada = {QStringLiteral("R1"), QStringLiteral("R1"), QStringLiteral("1"), QString::number(precio, 'f', 2), QString(),
                          QString::number(precio, 'f', 2)};
        t.Tasa_Articulo = 21;
        Tactil::Graba_Fila_Linea(t);
        Tactil::Nueva_Linea_Entrada(t);
        cobroTactil::Opciones o;
        o.Imprimir = false;
        const cobroTactil::Fin fin = cobroTactil::Finaliza_Venta(t, m_nombres, textos({{"Pendiente", std::llround(precio * 100)}}), o,
                                                                 cobroTactil::Pasos());
        ASSERT_TRUE(fin.ok) << fin.error.toStdString();
    }

    // "Entregas a cuenta": the customer's name as its list offers it, the amount typed, Aceptar.
    static void entrega(const char* nombre, const char* importe)
    {
        const Entregas::Entrega e {QString::fromUtf8(nombre), platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy")),
                                   QStringLiteral("Efectivo"), QString::fromLatin1(importe)};
        ASSERT_FALSE(Entregas::Valida_Entrega(e));
        const auto fallo = Entregas::Graba_Entrega({}, e);
        ASSERT_FALSE(fallo) << fallo->toStdString();
    }

    // The voucher window's new voucher: the customer's name, the amount typed, F6. Its ID.
    static qint32 vale(const char* nombre, const char* importe)
    {
        const qint64 propuesto = Vales::Devuelve_Numero_Nuevo();
        const Vales::Cajas cajas {QString::number(propuesto), platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy")),
                                  QString::fromUtf8(nombre), QString::fromLatin1(importe), QString()};
        EXPECT_FALSE(Vales::Valida_Vale(cajas));
        const Vales::Resultado r = Vales::Graba_Vale(platform::Clock::today().year(), -1, Vales::Desde_Cajas(cajas, propuesto));
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return r.vale.ID;
    }

    static qint64 guardado(const QString& codigo)
    {
        const auto c = Clientes::Lee_Cliente(codigo);
        return c ? std::llround(c->numero(QStringLiteral("Saldo")) * 100) : -1;
    }
    static QString detalle(const Clientes::Detalle_Saldo& d)
    {
        QStringList l;
        for (const Clientes::Linea_Saldo& x : d.lineas)
            l << x.fecha + u'|' + x.concepto + u'|' + x.importe;
        return l.join(QStringLiteral(" / ")) + QStringLiteral(" = ") + d.total_texto;
    }
};

TEST_F(EntregasAnterior, Genera)
{
    const QString salida = qEnvironmentVariable("VENDARO_TIENDA_SALIDA");
    ASSERT_FALSE(salida.isEmpty()) << "VENDARO_TIENDA_SALIDA";
    a(QDate(2025, 5, 14), 10);
    ASSERT_NO_FATAL_FAILURE(cliente("50", "Ana Ruiz"));
    ASSERT_NO_FATAL_FAILURE(cliente("51", "Ana Ruiz"));
    ASSERT_NO_FATAL_FAILURE(cliente("52", "Luis Mar"));
    {
        auto d = documento("Fact", {{"R1", 1, 10, 21}});
        d.doc.Cliente = QStringLiteral("Ana Ruiz");
        d.doc.CodCli = QStringLiteral("50");
        const auto r = ventanaCobro(d, {{"Pendiente", 1210}});
        ASSERT_TRUE(r.ok) << r.error.toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(ticket("51", "Ana Ruiz", 5));
    a(QDate(2025, 5, 15), 10);
    ASSERT_NO_FATAL_FAILURE(entrega("Ana Ruiz", "5,00"));
    const qint32 idVale = vale("Ana Ruiz", "3,00");
    ASSERT_NO_FATAL_FAILURE(entrega("Luis Mar", "4,00"));
    ASSERT_FALSE(HasFailure());

    const QString destino = QDir(salida).filePath(QStringLiteral("datos"));
    ASSERT_TRUE(QDir().mkpath(destino));
    // Only the files the program wrote (no journal: every save has committed), before any reading.
    for (const QString& f : QDir(m_carpeta.path()).entryList(QDir::Files)) {
        if (f.endsWith(QLatin1String("-journal")) || f.endsWith(QLatin1String("-wal")) || f.endsWith(QLatin1String("-shm")))
            continue;
        QFile::remove(QDir(destino).filePath(f));
        ASSERT_TRUE(QFile::copy(m_carpeta.file(f), QDir(destino).filePath(f))) << f.toStdString();
    }

    // What this version read: "key<TAB>reading" lines.
    QStringList lecturas;
    for (const char* codigo : {"50", "51", "52"}) {
        const QString c = QString::fromLatin1(codigo);
        const auto ficha = Clientes::Lee_Cliente(c);
        ASSERT_TRUE(ficha);
        const QString nombre = ficha->texto(QStringLiteral("Nombre"));
        lecturas << QStringLiteral("saldo %1\t%2").arg(c).arg(guardado(c));
        // (the detail window, opened from the debtors list, reads the name and code of its row)
        lecturas << QStringLiteral("detalle %1\t%2").arg(c, detalle(Clientes::Calcula_Saldo(nombre, c)));
        lecturas << QStringLiteral("tras detalle %1\t%2").arg(c).arg(guardado(c));
    }
    QStringList deudores;
    for (const Clientes::Deudor& d : Clientes::Localiza_Deudores({}))
        deudores << d.codigo + u'|' + d.nombre + u'|' + Clientes::Texto_Deudor(d.saldo);
    lecturas << QStringLiteral("deudores\t") + deudores.join(QStringLiteral(" / "));
    const auto v = Vales::Lee_Vale(2025, idVale);
    ASSERT_TRUE(v);
    // (the boxes of the voucher window opened on it: number, customer, amount)
    lecturas << QStringLiteral("vale %1\t%2|%3|%4")
                    .arg(idVale)
                    .arg(v->Numero)
                    .arg(v->Cliente, Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, v->Importe));
    QFile f(QDir(salida).filePath(QStringLiteral("lecturas.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write((lecturas.join(u'\n') + u'\n').toUtf8());
}

} // namespace
