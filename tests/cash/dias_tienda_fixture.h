#pragma once
// A new shop worked over several days (a first start's files and banks accepted, no closing
// settings file, the card booked to "Caja"), every document made through the program's own saves,
// and what every reader of a day's money says of a day, in whole cents.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <cstdio>
#include <functional>
#include <initializer_list>

#include <map>
#include <optional>
#include <tuple>

#include "cash/Cierre.h"
#include "cash/Cierre2.h"
#include "cash/CierreCont.h"
#include "cash/Entregas.h"
#include "common/child_process.h"
#include "common/fixtures.h"
#include "dialogs/Monedas.h"
#include "documents/Cobro_Documento.h"
#include "documents/FactSer.h"
#include "documents/Graba_Documento.h"
#include "documents/Pasar.h"
#include "documents/Universal.h"
#include "escritorio_fixture.h"
#include "tienda_anterior_lecturas.h"
#include "tienda_nueva.h"
#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "foundation/globales.h"
#include "foundation/impuestos_serie.h"
#include "foundation/numero_tecleado.h"
#include "masters/Clientes_datos.h"
#include "masters/FPago.h"
#include "masters/Series.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/query.h"
#include "platform/messages.h"
#include "pos/Tactil.h"
#include "pos/Ticket_Tactil.h"
#include "pos/Tactil_Finaliza.h"
#include "reports/Beneficios.h"
#include "reports/InfImp.h"
#include "reports/InfVentas.h"
#include "reports/Informes.h"
#include "reports/VolVentasClis.h"
#include "sales/Cobro_Reglas.h"
#include "sales/Cobros_Registro.h"
#include "sales/Saldo_Cliente.h"
#include "sales/Vales.h"
#include "shell/Actualiza.h"
#include "shell/Bienv.h"
#include "shell/CajaDia.h"

namespace dias_tienda {

inline const QString kCliente = QStringLiteral("García López");

// What one day's readers say, in cents. `Bancos` is the closing's day column by line (a bank,
// "Pendiente", "Vales"; zeros left out), `Caja` the drawer's day (the count less the opening),
// `Formas` the closing per payment method's list total by method, `Informe` the columns of
// Informes > Ventas by method (none when the report shows no row for the day).
struct Cifras {
    qint64 Ventas = 0;
    std::map<QString, qint64> Bancos;
    qint64 Caja = 0;
    std::map<QString, qint64> Formas;
    std::optional<qint64> Informe_Total;
    std::map<QString, qint64> Informe;
    qint64 Clientes = 0;
    qint64 Beneficio = 0;
    bool operator==(const Cifras&) const = default;
};

inline void PrintTo(const Cifras& c, std::ostream* os)
{
    const auto mapa = [os](const std::map<QString, qint64>& m) {
        *os << '{';
        for (const auto& [k, v] : m)
            *os << k.toStdString() << ':' << v << ' ';
        *os << '}';
    };
    *os << "ventas " << c.Ventas << " caja " << c.Caja << " bancos ";
    mapa(c.Bancos);
    *os << " formas ";
    mapa(c.Formas);
    *os << " informe " << (c.Informe_Total ? std::to_string(*c.Informe_Total) : std::string("-")) << ' ';
    mapa(c.Informe);
    *os << " clientes " << c.Clientes << " beneficio " << c.Beneficio;
}

// A second customer, "Talleres Sur" (code 2), whom the first's card says to bill ("Facturar a").
inline void Cliente_Factura_A_Otro()
{
    Clientes::Cliente otro;
    otro.pon(QStringLiteral("Codigo"), QStringLiteral("2"));
    otro.pon(QStringLiteral("Nombre"), QStringLiteral("Talleres Sur"));
    ASSERT_FALSE(Clientes::Graba_Cliente(otro, QString()));
    Clientes::Cliente uno;
    uno.pon(QStringLiteral("Codigo"), QStringLiteral("1"));
    uno.pon(QStringLiteral("Nombre"), kCliente);
    uno.pon(QStringLiteral("FacturarA"), QStringLiteral("Talleres Sur"));
    ASSERT_FALSE(Clientes::Graba_Cliente(uno, QStringLiteral("1")));
}

// The child arrancaComoLogin starts (a test program that calls it defines
// TEST(TiendaAnteriorArranque, DISABLED_Arranca) running this): the start the login runs (the
// upgrade, then the documents an older till changed), on the shop named, nothing of it loaded first.
inline void arrancaEnHijo()
{
    platform::setDataFolder(qEnvironmentVariable("VENDARO_TIENDA_CARPETA"));
    platform::Clock::set(QDateTime::fromString(qEnvironmentVariable("VENDARO_TIENDA_AHORA"), Qt::ISODate));
    platform::MessageScript script;
    Principal::Actualiza();
    std::printf("CAMBIADOS<%s>\n", qPrintable(Cobros_Registro::Toma_Cambiados()));
    std::fflush(stdout);
}

class DiasTiendaTest : public ::testing::Test {
public:
    void SetUp() override
    {
        tienda_nueva::prepara(QDate(2025, 5, 14), kCliente, m_nombres);
    }
    void TearDown() override
    {
        platform::Clock::reset();
    }

    static void a(const QDate& dia, int hora = 12, int minuto = 0) { platform::Clock::set(QDateTime(dia, QTime(hora, minuto))); }

    // A kept shop (`base`, its files in "datos") copied into the data folder, each file the
    // user's to write as a shop's are.
    void copiaTiendaGuardada(const QString& base)
    {
        const QDir datos(base + QStringLiteral("/datos"));
        const QStringList ficheros = datos.entryList(QDir::Files);
        ASSERT_FALSE(ficheros.isEmpty()) << base.toStdString();
        for (const QString& f : ficheros) {
            ASSERT_TRUE(QFile::copy(datos.filePath(f), m_carpeta.file(f))) << f.toStdString();
            QFile(m_carpeta.file(f)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }

    // The same, and its documents by name into `documentos` (its "documentos.txt": "name type
    // number year" a line).
    void copiaTiendaNombrada(const QString& base, std::map<QString, Universal::Documento_Nombrado>& documentos)
    {
        copiaTiendaGuardada(base);
        ASSERT_FALSE(HasFatalFailure());
        QFile lista(base + QStringLiteral("/documentos.txt"));
        ASSERT_TRUE(lista.open(QIODevice::ReadOnly));
        for (const QString& l : QString::fromUtf8(lista.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList c = l.split(u' ');
            ASSERT_EQ(c.size(), 4) << l.toStdString();
            documentos[c[0]] = {c[1], c[2].toInt(), QString(), c[3].toInt()};
        }
    }

    // The start as the login runs it, in a process of its own, at `ahora`: what it said of the
    // documents an older till changed (the text of its "CAMBIADOS<...>"); then the shop loaded as
    // the main window loads it.
    QString arrancaComoLogin(const QDateTime& ahora)
    {
        QProcess hijo;
        testing_support::startChildTest(hijo, QStringLiteral("TiendaAnteriorArranque.DISABLED_Arranca"),
                                        {{QStringLiteral("VENDARO_TIENDA_CARPETA"), m_carpeta.path()},
                                         {QStringLiteral("VENDARO_TIENDA_AHORA"), ahora.toString(Qt::ISODate)}});
        EXPECT_TRUE(hijo.waitForFinished(120000));
        const QByteArray salida = hijo.readAllStandardOutput();
        EXPECT_TRUE(testing_support::childPassed(hijo, salida));
        const qsizetype inicio = salida.indexOf("CAMBIADOS<"), fin = salida.lastIndexOf(">\n");
        EXPECT_TRUE(inicio >= 0 && fin > inicio) << salida.toStdString();
        platform::Clock::set(ahora);
        EXPECT_TRUE(Monedas::Establece_Valores());
        Basico::Carga_Impuestos();
        m_nombres = Cobro::Carga_Formas_Pago().Nombres;
        return inicio >= 0 && fin > inicio ? QString::fromUtf8(salida.mid(inicio + 10, fin - inicio - 10)) : QString();
    }

    // Each day of `antes` as `lee` reads it now, but the lines `aparte` sets apart: the lines new and
    // the lines gone, shown side by side under `que`.
    static void mismosDias(const std::map<QDate, QStringList>& antes, const std::function<QStringList(const QDate&)>& lee,
                           const std::function<bool(const QDate&, const QString&)>& aparte, const char* que)
    {
        const auto lineas = [](const QStringList& l) {
            std::vector<std::string> t;
            for (const QString& x : l)
                t.push_back(x.toStdString());
            return t;
        };
        for (const auto& [dia, eran] : antes) {
            SCOPED_TRACE(dia.toString(Qt::ISODate).toStdString());
            auto [nuevas, perdidas] = tienda_anterior::Difieren(lee(dia), eran);
            const auto apartada = [&aparte, &dia](const QString& l) { return aparte && aparte(dia, l); };
            nuevas.removeIf(apartada);
            perdidas.removeIf(apartada);
            EXPECT_EQ(lineas(nuevas), lineas(perdidas)) << que;
        }
    }
    // The lines starting with one of `inicios`, on any day.
    static std::function<bool(const QDate&, const QString&)> empiezanPor(const QStringList& inicios)
    {
        return [inicios](const QDate&, const QString& l) {
            return std::any_of(inicios.begin(), inicios.end(), [&l](const QString& a) { return l.startsWith(a); });
        };
    }

    // What a stored document of the yearly file `db` leaves owed, in cents, as the balance reads
    // it (-1 when it cannot be read).
    static qint64 debido(platform::Database& db, const char* tipo, qint32 numero)
    {
        auto q = db.prepare(QStringLiteral("SELECT Pago, FPago1, IPago1, FPago2, IPago2, FPago3, IPago3, TotalMon1 FROM Gral%1 "
                                           "WHERE Numero = ?")
                                .arg(QLatin1String(tipo)));
        if (!q || !q->bind({numero}) || !q->next())
            return -1;
        std::array<QString, 3> fpago;
        std::array<double, 3> ipago {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            fpago[k] = q->text(1 + 2 * k);
            ipago[k] = q->number(2 + 2 * k);
        }
        return Cierre2::Centimos(Clientes::Importe_Debido(QString::fromLatin1(tipo), q->text(0), fpago, ipago, q->number(7)));
    }

    // What the VAT report with tickets declares from `inicio` to `fin`: base, VAT and surcharge,
    // in cents (-1 unread).
    static qint64 declarado(const QDate& inicio, const QDate& fin)
    {
        auto db = Basico::abreVentas();
        EXPECT_TRUE(db);
        if (!db)
            return -1;
        Informes::Fija_Ticket(true);
        InfImp::Filtros f;
        f.Inicio = inicio;
        f.Fin = fin;
        qint64 total = 0;
        for (const QStringList& x : InfImp::Calcula_Informe(*db, f).Ventas)
            if (!x.value(1).isEmpty())
                for (int i = 5; i < 8; ++i)
                    total += Cierre2::Centimos(Basico::Numero_Tecleado(x.value(i)));
        Informes::Fija_Ticket(false);
        return total;
    }

    std::vector<QString> textos(const std::map<QString, qint64>& importes) const
    {
        std::vector<QString> t;
        for (const QString& n : m_nombres)
            t.push_back(importes.count(n) ? Basico::Importe_SQL(double(importes.at(n)) / 100) : QString());
        return t;
    }

    // A sale at the till now: lines (code, quantity, price with tax) at 21 %, and what was handed
    // over per method ("Efectivo", "Tarjeta", "Pendiente", "Vale" with the voucher taken).
    qint32 caja(const std::vector<std::tuple<const char*, double, double>>& lineas, const std::map<QString, qint64>& pagos,
                std::optional<Vales::Vale_Elegido> vale = std::nullopt, const QString& cliente = kCliente)
    {
        Tactil::Ticket t;
        t.Filas_Visibles = 8;
        Tactil::Restaura(t);
        t.Cliente = cliente;
        for (const auto& [codigo, uds, precio] : lineas) {
            t.Fila_Entrada = {QString::fromLatin1(codigo), QString::fromLatin1(codigo), QString::number(uds),
                              QString::number(precio, 'f', 2), QString(), QString::number(uds * precio, 'f', 2)};
            t.Tasa_Articulo = 21;
            Tactil::Graba_Fila_Linea(t);
            Tactil::Nueva_Linea_Entrada(t);
        }
        t.Cobro.Vale = vale;
        const cobroTactil::Fin fin = cobraSinImprimir(t, pagos);
        EXPECT_TRUE(fin.ok) << fin.error.toStdString();
        return ultimo("Ticket");
    }

    // The first line of `d` given the line discount `dto` as typed, its amount worked as the
    // editor works it.
    static void conDtoLinea(Universal::Documento_Grabar& d, const char* dto)
    {
        Universal::Linea& l = d.doc.Lineas.front();
        l[5] = Basico::Numero_SQL(Basico::Numero_Tecleado(QString::fromLatin1(dto)));
        l[6] = Monedas::Formato_Moneda_Articulo(Basico::Moneda_Activa,
                                                Universal::Importe_Linea(Universal::Valor(l[4]), Universal::Valor(l[3]), Universal::Valor(l[5])));
    }

    // The unit price of the active currency stored on ticket `numero` of 2025, as text.
    QString precioTicket(qint32 numero) const
    {
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("2025.mdb")));
        const QString columna = Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("PVPMon2") : QStringLiteral("PVPMon1");
        return db ? db->scalar(QStringLiteral("SELECT %1 FROM DetTicket WHERE Numero = ?").arg(columna), {numero}).toString() : QString();
    }

    // The till's text ticket of stored ticket `numero` of `ano`, as the till shows it, line by line.
    static QStringList textoCaja(qint32 numero, int ano = 2025)
    {
        Tactil::Ticket t;
        t.Filas_Visibles = 8;
        t.Numero_Ticket = numero;
        t.Ano = ano;
        EXPECT_TRUE(Tactil::Muestra_Ticket(t));
        return Tactil::Texto_Ticket_No_Grafico(t, 0, true).Texto.split(QStringLiteral("\r\n"));
    }

    // "Cobrar" at the till with these amounts by method, nothing printed.
    cobroTactil::Fin cobraSinImprimir(Tactil::Ticket& t, const std::map<QString, qint64>& pagos) const
    {
        cobroTactil::Opciones o;
        o.Imprimir = false;
        return cobroTactil::Finaliza_Venta(t, m_nombres, textos(pagos), o, cobroTactil::Pasos());
    }

    // The number of the document of a type stored last in today's yearly file.
    qint32 ultimo(const char* tipo) const
    {
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("%1.mdb").arg(platform::Clock::today().year())));
        return db ? qint32(db->scalar(QStringLiteral("SELECT Numero FROM Gral%1 ORDER BY rowid DESC LIMIT 1").arg(QLatin1String(tipo)))
                               .toLongLong())
                  : 0;
    }

    // The stored payable of a document, in cents.
    qint64 pagable(const char* tipo, qint32 numero, int ano) const
    {
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("%1.mdb").arg(ano)));
        return db ? Cierre2::Centimos(db->scalar(QStringLiteral("SELECT TotalMon1 FROM Gral%1 WHERE Numero = ?").arg(QLatin1String(tipo)),
                                                 {numero})
                                          .toDouble())
                  : -1;
    }

    // A voucher of `centimos` issued today.
    Vales::Vale_Elegido vale(qint64 centimos)
    {
        Vales::Vale_Nuevo nuevo;
        nuevo.Fecha = platform::Clock::today();
        nuevo.Cliente = kCliente;
        nuevo.Importe = double(centimos) / 100;
        const Vales::Resultado v = Vales::Graba_Vale(nuevo.Fecha.year(), -1, nuevo);
        EXPECT_TRUE(v.ok) << v.error.toStdString();
        return Vales::Vale_Elegido {v.vale.ID, v.vale.Ano, v.vale.Numero, nuevo.Importe};
    }

    // A desk document saved through the payment window with what was handed over per method
    // (`aceptado` false: refused).
    Universal::Resultado_Documento ventanaCobro(Universal::Documento_Grabar d, const std::map<QString, qint64>& pagos,
                                                std::optional<Vales::Vale_Elegido> vale = std::nullopt, bool aceptado = true)
    {
        if (vale)
            d.Vales = {*vale};
        return escritorio_test::porVentanaCobro(d, m_nombres, textos(pagos), aceptado);
    }

    // The payment window's rows as it opens on `c`, by method, in cents.
    std::map<QString, qint64> filasOfrecidas(const Universal::Documento_Cobro& c) const
    {
        std::map<QString, qint64> m;
        const std::vector<double> importes = Universal::Importes_Propuestos(m_nombres, c);
        for (size_t k = 0; k < importes.size(); ++k)
            if (const qint64 x = std::llround(importes[k] * 100); x != 0)
                m[m_nombres[k]] = x;
        return m;
    }
    // "Pasar a" as its window does it: when the payment window opens first, what it proposed
    // (`propuesto`) and asks (`pide`, what is owed now), the cashier handing over `entrega` of
    // them (what it proposes when not given), checked and accepted as the window does (its
    // refusal in the result's error).
    struct Paso_Ventana {
        Universal::Resultado_Paso r;
        bool ventana = false;
        std::map<QString, qint64> propuesto;
        qint64 pide = 0;
    };
    Paso_Ventana pasaConVentana(const Universal::Origen_Paso& desde, const Universal::Eleccion_Paso& e,
                                const std::function<std::map<QString, qint64>(const std::map<QString, qint64>&, qint64)>& entrega = {})
    {
        Paso_Ventana p;
        const auto cobro = Universal::Cobro_Para_Pasar(desde, e);
        p.ventana = bool(cobro);
        if (!cobro) {
            p.r = Universal::Pasa_Documento(desde, e);
            return p;
        }
        p.propuesto = filasOfrecidas(*cobro);
        const std::vector<double> antes = Universal::Tomado_Antes(m_nombres, *cobro);
        p.pide = std::llround(Universal::Debido_Ahora(*cobro, antes) * 100);
        Universal::Estado() = {};
        Universal::Cobro_Aceptado c;
        c.Nombres = m_nombres;
        c.Textos = textos(entrega ? entrega(p.propuesto, p.pide) : p.propuesto);
        c.Metodo = cobro->FPago;
        c.lblTotal = Basico::Importe_SQL(double(p.pide) / 100);
        c.Tomado = antes;
        if (const auto rechazo = Universal::Importes_Correctos(c.Nombres, c.Textos, c.lblTotal, Cobro::Decimales_Totales())) {
            p.r.error = *rechazo;
            return p;
        }
        QString forma;
        Universal::Editor_Cobro ed;
        ed.Pon_Cobro = [&forma](const QString&, const QString& f) { forma = f; };
        ed.Aceptar = [&](Universal::Resultado_Documento* g) {
            Universal::Eleccion_Paso pagada = e;
            pagada.Pago = Universal::Pago_Paso {Universal::Estado().FPago, Universal::Estado().IPago, forma};
            p.r = Universal::Pasa_Documento(desde, pagada);
            g->ok = p.r.ok;
            g->Numero = p.r.Numero;
            g->Ano = p.r.Ano;
            return p.r.ok;
        };
        if (!Universal::Finaliza_Cobro(c, ed) && p.r.error.isEmpty())
            p.r.error = QStringLiteral("la ventana de cobro no aceptó");
        return p;
    }

    // The payment window's rows as it opens on a stored document the editor loaded.
    std::map<QString, qint64> ofrecido(const char* tipo, qint32 numero, const QString& serie, int ano) const
    {
        Universal::Origen_Paso o = escritorio_test::enEditor(tipo, numero, serie, ano);
        escritorio_test::totales(o.d, false);
        Universal::Documento_Cobro c;
        c.Total = o.d.A_Pagar;
        c.Numero = numero;
        c.Serie = serie;
        c.Ano = ano;
        c.Nombre_Form = QString::fromLatin1(tipo);
        c.Cliente = o.d.doc.Cliente.value_or(QString());
        c.Guardado = true;
        return filasOfrecidas(c);
    }

    // A line of one unit of `codigo` at 10.00 net and 21 % typed at the end of a document.
    static void lineaMas(Universal::Documento_Grabar& d, const char* codigo)
    {
        Universal::Entrada_Linea e;
        e.Codigo = e.Concepto = QString::fromLatin1(codigo);
        e.Uds = QStringLiteral("1");
        e.Precio = e.Total = QStringLiteral("10");
        e.Tasa = QStringLiteral("21");
        d.doc.Lineas.push_back(Universal::Linea_Desde_Entrada(e, int(d.doc.Lineas.size()), QStringLiteral("1")));
    }

    // A desk invoice (or other type) of today: lines at net prices and 21 %.
    static Universal::Documento_Grabar documento(const char* tipo, const std::vector<escritorio_test::Linea>& lineas,
                                                 const char* forma = "Efectivo", bool cobrado = false)
    {
        auto d = escritorio_test::escritorio(tipo, "", lineas, forma, cobrado);
        d.doc.Fecha = platform::Clock::today();
        d.doc.Hora = platform::Clock::now().toString(QStringLiteral("hh:mm"));
        return d;
    }

    // A stored document reopened and paid through the payment window today.
    Universal::Resultado_Documento pagaDespues(const char* tipo, qint32 numero, int ano, const std::map<QString, qint64>& pagos,
                                               std::optional<Vales::Vale_Elegido> vale = std::nullopt, bool aceptado = true)
    {
        Universal::Origen_Paso o = escritorio_test::enEditor(tipo, numero, QString(), ano);
        escritorio_test::totales(o.d, false);
        return ventanaCobro(o.d, pagos, vale, aceptado);
    }

    // A stored ticket deleted at the till (as its window shows it first) or at the desk.
    static Universal::Resultado_Documento borraTicket(qint32 numero, int ano, bool enCaja)
    {
        if (!enCaja)
            return Universal::Borra_Documento(QStringLiteral("Ticket"), numero, QString(), ano, -1);
        Tactil::Ticket t;
        t.Filas_Visibles = 8;
        t.Numero_Ticket = numero;
        t.Ano = ano;
        Universal::Resultado_Documento r;
        if (!Tactil::Muestra_Ticket(t)) {
            r.error = QStringLiteral("no se muestra el ticket");
            return r;
        }
        const Tactil::Resultado x = Tactil::Elimina_Ticket(t);
        r.ok = x.ok;
        r.error = x.error;
        return r;
    }

    // A stored document passed on today into `destino` (a text the window offers).
    Universal::Resultado_Paso pasa(const char* tipo, qint32 numero, int ano, const char* destino, bool iva = true)
    {
        const auto paso = Universal::Pasa_Documento(escritorio_test::enEditor(tipo, numero, QString(), ano),
                                                    {QString::fromUtf8(destino), QString(), iva});
        EXPECT_TRUE(paso.ok) << paso.error.toStdString();
        return paso;
    }

    // The editor opened on a new invoice of series 1 holding what grouping `agrupada` made, as the
    // grouping window opens it.
    static Universal::Documento_Grabar facturaAgrupada(const FactSer::Factura_Agrupada& agrupada)
    {
        const Universal::Apertura apertura = FactSer::Apertura_Factura(1);
        EXPECT_TRUE(Universal::Abre_Documento(apertura, {}));
        auto f = documento(apertura.Nombre_Form.toLatin1().constData(), {});
        f.Corrector = Universal::Estado().Corrector;
        f.doc.Lineas = agrupada.Lineas;
        f.doc.Obra = agrupada.Obra;
        f.Iva_Incluido = agrupada.Iva_Incluido;
        f.Origenes = agrupada.Origenes;
        return f;
    }

    // The customer's pending documents of `tipo` of the unnamed series grouped into one invoice
    // today as the grouping window makes it ("Facturar Iva Incluido", shown for tickets alone,
    // ticked unless `conIva` is false) and opens the editor for it, saved through the payment
    // window, handed over as `pagos` (`cuadra`, when given, makes them square with the payable the
    // window shows, given what they miss in cents; `aceptado` false: the save is expected to refuse it;
    // `propuesto`, when given, takes the rows the payment window opens with).
    Universal::Resultado_Documento agrupa(const char* tipo, const std::vector<qint32>& numeros, int ano,
                                          std::map<QString, qint64> pagos, bool conIva = true,
                                          const std::function<void(std::map<QString, qint64>&, qint64)>& cuadra = {},
                                          double descuento = 0, bool aceptado = true,
                                          std::map<QString, qint64>* propuesto = nullptr)
    {
        const auto pendientes = FactSer::Acota(ano, QString::fromLatin1(tipo), kCliente);
        EXPECT_TRUE(pendientes);
        std::vector<FactSer::Pendiente> elegidos;
        for (const qint32 n : numeros)
            for (const FactSer::Pendiente& p : pendientes.value_or(std::vector<FactSer::Pendiente>()))
                if (p.Serie.isEmpty() && p.Numero == n)
                    elegidos.push_back(p);
        EXPECT_EQ(elegidos.size(), numeros.size());
        QStringList perdidos;
        // (the window offers "Facturar Iva Incluido" only while it lists tickets)
        const bool tickets = QLatin1String(tipo) == QLatin1String("Ticket");
        const FactSer::Factura_Agrupada agrupada = FactSer::Agrupa(ano, 1, elegidos, conIva && tickets, &perdidos);
        EXPECT_TRUE(perdidos.isEmpty()) << perdidos.join(u' ').toStdString();
        auto f = facturaAgrupada(agrupada);
        if (descuento != 0) {
            f.doc.ImpTDescAbs = descuento;
            f.doc.TDescAbs = QStringLiteral("Cliente fiel");
        }
        escritorio_test::totales(f, false);
        if (propuesto)
            *propuesto = filasOfrecidas(escritorio_test::documentoCobro(f));
        if (cuadra) {
            qint64 falta = std::llround(Basico::Numero_Tecleado(f.A_Pagar) * 100);
            for (const auto& [forma, c] : pagos)
                falta -= c;
            cuadra(pagos, falta);
        }
        return ventanaCobro(f, pagos, std::nullopt, aceptado);
    }

    // A stored document's header payment and payable, as one text.
    QString cabecera(const char* tipo, qint32 numero, const QString& serie, int ano) const
    {
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("%1.mdb").arg(ano)));
        return db ? db->scalar(QStringLiteral("SELECT Pago || '|' || COALESCE(FPago1, '') || IPago1 || COALESCE(FPago2, '') || IPago2 || "
                                              "COALESCE(FPago3, '') || IPago3 || '|' || TotalMon1 FROM Gral%1 "
                                              "WHERE Numero = ? AND IFNULL(Serie, '') = ?")
                                   .arg(QLatin1String(tipo)),
                               {numero, serie})
                        .toString()
                  : QString();
    }
    // The rows of the record of money taken.
    qint64 filasRegistro() const
    {
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("Ventas.mdb")));
        return db ? db->scalar(QStringLiteral("SELECT COUNT(*) FROM Cobros")).toLongLong() : -1;
    }

    qint64 saldo() const
    {
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("Ventas.mdb")));
        return db ? db->scalar(QStringLiteral("SELECT ROUND(Saldo * 100) FROM Clientes WHERE Codigo = '1'")).toLongLong() : -1;
    }

    // What every reader says of `dia`.
    Cifras lee(const QDate& dia)
    {
        Cifras c;
        const Cierre2::Resultado r = Cierre2::Cierre(dia, std::nullopt);
        EXPECT_TRUE(r.ok) << r.mensaje.toStdString();
        c.Ventas = r.Total_Ventas;
        qint64 inicioCaja = 0;
        for (const Cierre2::Saldo_Banco& b : r.Bancos) {
            if (b.Dia != 0)
                c.Bancos[b.Banco] = b.Dia;
            if (b.Banco == QLatin1String("Caja"))
                inicioCaja = b.Inicio;
        }
        c.Caja = r.Total_Caja - inicioCaja;
        for (const QString& forma : m_nombres) {
            const CierreCont::Resultado f = CierreCont::Calcula_Cierre_Contable(dia, forma, std::nullopt);
            EXPECT_TRUE(f.ok) << f.mensaje.toStdString();
            EXPECT_EQ(f.Total_Base + f.Total_Impuestos, f.Total) << forma.toStdString();
            if (f.Total_Lista != 0)
                c.Formas[forma] = f.Total_Lista;
        }
        auto db = Basico::abreVentas();
        EXPECT_TRUE(db);
        if (!db)
            return c;
        const auto centimos = [](const QString& t) { return Cierre2::Centimos(Basico::Numero_Tecleado(t)); };
        const QStringList nombres = InfVentas::Carga_Formas_Pago(*db);
        const InfVentas::Resultado v = InfVentas::Calcula_Informe(*db, dia, dia, false, nombres);
        if (!v.filas.empty()) {
            c.Informe_Total = centimos(v.filas[0].Total);
            for (int i = 0; i < nombres.size(); ++i)
                if (const qint64 x = centimos(v.filas[0].Importes.value(i)); x != 0)
                    c.Informe[nombres[i]] = x;
        }
        VolVentasClis::Filtros f;
        f.Inicio = f.Fin = dia;
        c.Clientes = centimos(VolVentasClis::Calcula_Volumen(*db, f).Total);
        // Profit is by series: the unnamed one and "B" together.
        Informes::Fija_Ticket(true);
        for (const QString& serie : {QString(), QStringLiteral("B")}) {
            Beneficios::Filtros b;
            b.Inicio = b.Fin = dia;
            b.Serie = serie;
            c.Beneficio += centimos(Beneficios::Calcula_Beneficios(*db, b).Total_Ventas);
        }
        Informes::Fija_Ticket(false);
        return c;
    }

    // `hacer` run as a till still on a version before: the record out of its sight (its tables
    // renamed while it runs, as a program that knows nothing of them), and the links it writes in
    // the yearly files `anos` as a version before the destination's year wrote them (without it).
    // Only the links it writes: those stored before keep their year.
    void comoCajaAnterior(const std::function<void()>& hacer, std::initializer_list<int> anos)
    {
        const QStringList tablas {QStringLiteral("Cobros"), QStringLiteral("Cobros_Pasos"), QStringLiteral("Cobros_Borrados")};
        QStringList ocultas;
        {
            auto db = platform::Database::open(m_carpeta.file(QStringLiteral("Ventas.mdb")));
            ASSERT_TRUE(db);
            for (const QString& t : tablas)
                if (db->tableExists(t)) {
                    ASSERT_TRUE(db->execute(QStringLiteral("ALTER TABLE %1 RENAME TO Oculta_%1").arg(t)));
                    ocultas << t;
                }
        }
        // Each header's link by file, table, number and series.
        const auto enlaces = [this](int ano) {
            std::map<QString, QString> e;
            const QString fichero = m_carpeta.file(QStringLiteral("%1.mdb").arg(ano));
            if (!QFile::exists(fichero))
                return e;
            auto db = platform::Database::open(fichero);
            EXPECT_TRUE(db);
            for (const char* tipo : {"Ticket", "Alb", "Fact"}) {
                const QString tabla = QStringLiteral("Gral") + QLatin1String(tipo);
                auto q = db ? db->prepare(QStringLiteral("SELECT Numero, COALESCE(Serie, ''), Envio FROM %1 WHERE Envio > ''").arg(tabla))
                            : nullptr;
                EXPECT_TRUE(q && q->bind({}));
                while (q && q->next())
                    e[tabla + u'\x1f' + q->text(0) + u'\x1f' + q->text(1)] = q->text(2);
            }
            return e;
        };
        std::map<int, std::map<QString, QString>> antes;
        for (const int ano : anos)
            antes[ano] = enlaces(ano);
        hacer();
        for (const int ano : anos) {
            static const QRegularExpression conAno(QStringLiteral("^([A-Za-z]+)-(\\d+)-/\\d+/(.*)$"));
            auto db = platform::Database::open(m_carpeta.file(QStringLiteral("%1.mdb").arg(ano)));
            ASSERT_TRUE(db);
            for (const auto& [clave, envio] : enlaces(ano)) {
                const auto m = conAno.match(envio);
                const auto visto = antes[ano].find(clave);
                if (!m.hasMatch() || (visto != antes[ano].end() && visto->second == envio))
                    continue;
                const QStringList partes = clave.split(u'\x1f');
                ASSERT_TRUE(db->execute(QStringLiteral("UPDATE %1 SET Envio = ? WHERE Numero = ? AND COALESCE(Serie, '') = ?").arg(partes[0]),
                                        {m.captured(1) + m.captured(2) + m.captured(3), partes[1].toLongLong(), partes[2]}));
            }
        }
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("Ventas.mdb")));
        ASSERT_TRUE(db);
        for (const QString& t : ocultas)
            ASSERT_TRUE(db->execute(QStringLiteral("ALTER TABLE Oculta_%1 RENAME TO %1").arg(t)));
    }
    // The record of money taken and of each day's lines, row by row, as text.
    QStringList registro() const
    {
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("Ventas.mdb")));
        EXPECT_TRUE(db);
        QStringList filas;
        for (const char* tabla : {"Cobros", "Cobros_Pasos", "Cobros_Borrados", "Cobros_Lineas"}) {
            if (!db || !db->tableExists(QString::fromLatin1(tabla)))
                continue;
            auto q = db->prepare(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(tabla)));
            EXPECT_TRUE(q && q->bind({}));
            while (q && q->next()) {
                QStringList valores {QString::fromLatin1(tabla)};
                for (int i = 0; i < q->columnCount(); ++i)
                    valores << q->text(i);
                filas << valores.join(u'|');
            }
        }
        return filas;
    }

    // A start now: it takes nothing as changed by another program and changes nothing.
    void arrancaSinCambios()
    {
        const QStringList antes = registro();
        EXPECT_EQ(Cobros_Registro::Toma_Cambiados().toStdString(), "");
        const QStringList ahora = registro();
        QStringList nuevas = ahora, perdidas = antes;
        nuevas.removeIf([&antes](const QString& f) { return antes.contains(f); });
        perdidas.removeIf([&ahora](const QString& f) { return ahora.contains(f); });
        EXPECT_TRUE(nuevas.isEmpty() && perdidas.isEmpty()) << "filas nuevas:\n" << nuevas.join(u'\n').toStdString()
                                                            << "\nfilas que se fueron:\n" << perdidas.join(u'\n').toStdString();
    }

    testing_support::TempDataFolder m_carpeta;
    tienda_nueva::Globales m_globales;
    std::vector<QString> m_nombres;
};

// What a day sold and took as a model keeps it: the readers' figures follow from it.
struct Dia {
    // Movimientos: payments on account in cash; Movimientos_Tarjeta: by card, booked to the cash
    // box but not in the drawer.
    qint64 Venta = 0, Efectivo = 0, Tarjeta = 0, Vale = 0, Pendiente = 0, Movimientos = 0, Movimientos_Tarjeta = 0;
    Cifras Cifras_Esperadas() const
    {
        Cifras c;
        c.Ventas = Venta;
        const auto pon = [](std::map<QString, qint64>& m, const char* k, qint64 v) {
            if (v != 0)
                m[QString::fromUtf8(k)] = v;
        };
        pon(c.Bancos, "Caja", Efectivo + Tarjeta + Movimientos + Movimientos_Tarjeta);
        pon(c.Bancos, "Pendiente", Pendiente);
        pon(c.Bancos, "Vales", Vale);
        c.Caja = Efectivo + Movimientos;
        pon(c.Formas, "Efectivo", Efectivo);
        pon(c.Formas, "Tarjeta", Tarjeta);
        pon(c.Formas, "Vale", Vale);
        pon(c.Formas, "Pendiente", Pendiente);
        if (Venta > 0) {
            c.Informe_Total = Venta;
            pon(c.Informe, "Efectivo", Efectivo);
            pon(c.Informe, "Tarjeta", Tarjeta);
            pon(c.Informe, "Pendiente", Pendiente);
            pon(c.Informe, "Vale", Vale);
        }
        c.Clientes = Venta;
        c.Beneficio = Venta;
        return c;
    }
};

} // namespace dias_tienda
