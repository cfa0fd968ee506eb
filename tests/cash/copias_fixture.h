#pragma once
// A new shop where windows save from copies read before another till deleted, paid, redeemed or
// changed what they show: each copy read as its window reads it, each save as its window makes it,
// for the table of cases in one process and the races of several.
#include "dias_tienda_fixture.h"

#include "foundation/rutas.h"
#include "masters/Arts_Ficha.h"
#include "masters/Arts_Graba.h"
#include "masters/Arts_Precios.h"
#include "masters/NivelPrec.h"
#include "sales/Saldo_Cliente.h"
#include "sales/Sello_Documento.h"
#include "sales/Ventas_Dia.h"

namespace copias {

using dias_tienda::kCliente;

// The article every case moves: "R1", stock 100 as its card saved it.
inline const QString kArticulo = QStringLiteral("R1");

// What a save answered: saved, or the message shown.
struct Salida {
    bool ok = false;
    QString error;
};

// The stored desk document as the editor holds it once shown (its change stamp included).
inline Universal::Documento_Grabar Copia_Editor(const char* tipo, qint32 numero, int ano = 2025, const QString& serie = QString())
{
    Universal::Documento_Grabar d = escritorio_test::enEditor(tipo, numero, serie, ano).d;
    if (const auto g = Universal::Lee_Documento(QString::fromLatin1(tipo), numero, serie, ano, Basico::Moneda_Activa))
        d.Sello_Leido = g->Sello;
    return d;
}

// The editor's document saved through the payment window with what was handed over per method
// (one text per name of `nombres`); the window's outcome handed on as the editor does.
inline Salida Cobra_En_Ventana(Universal::Documento_Grabar d, const std::vector<QString>& nombres,
                               const std::vector<QString>& textos)
{
    escritorio_test::totales(d, false);
    Universal::Estado() = {};
    Universal::Cobro_Aceptado c;
    c.Nombres = nombres;
    c.Textos = textos;
    c.Metodo = d.Forma_Pago;
    Universal::Editor_Cobro ed;
    Salida s;
    ed.Pon_Cobro = [&d](const QString&, const QString& forma) { d.Forma_Pago = forma; };
    ed.Aceptar = [&d, &s](Universal::Resultado_Documento* g) {
        d.doc.FPago = Universal::Estado().FPago;
        d.doc.IPago = Universal::Estado().IPago;
        d.Cobro_Tomado = Universal::Estado().Cobro_Tomado;
        d.Cobrado = d.Cobrado || d.Cobro_Tomado;
        const Universal::Resultado_Documento r = Universal::Graba_Documento(d);
        *g = r;
        s = {r.ok, r.error};
        return r.ok;
    };
    Universal::Finaliza_Cobro(c, ed);
    return s;
}

// The stored ticket as the till shows it once reopened.
inline Tactil::Ticket Copia_Caja(qint32 numero, int ano = 2025)
{
    Tactil::Ticket t;
    t.Filas_Visibles = 8;
    Tactil::Restaura(t);
    t.Numero_Ticket = numero;
    t.Ano = ano;
    Tactil::Muestra_Ticket(t);
    return t;
}

// A line of `uds` of `codigo` at `precio` (taxes included, 21 %) written into the till's entry
// row and stored, as its keys do.
inline void Linea_Caja(Tactil::Ticket& t, const QString& codigo, double uds, double precio)
{
    t.Fila_Entrada = {codigo, codigo, QString::number(uds), QString::number(precio, 'f', 2), QString(),
                      QString::number(uds * precio, 'f', 2)};
    t.Tasa_Articulo = 21;
    Tactil::Graba_Fila_Linea(t);
    Tactil::Nueva_Linea_Entrada(t);
}

// The till's payment window accepted with what was handed over per method.
inline Salida Cobra_En_Caja(Tactil::Ticket& t, const std::vector<QString>& nombres, const std::vector<QString>& textos,
                            std::optional<Vales::Vale_Elegido> vale = std::nullopt)
{
    t.Cobro.Vale = vale;
    cobroTactil::Opciones o;
    o.Imprimir = false;
    const cobroTactil::Fin fin = cobroTactil::Finaliza_Venta(t, nombres, textos, o, cobroTactil::Pasos());
    return {fin.ok, fin.error};
}

// The article card as it shows a stored article: its boxes and the row it read.
inline Arts::Ficha Ficha_Articulo(const QString& codigo)
{
    Arts::Ficha f;
    const auto cint = Arts::Busca_Articulo(true, codigo);
    if (!cint)
        return f;
    const auto fila = Arts::Lee_Articulo(*cint);
    if (!fila)
        return f;
    const QVariantMap& a = *fila;
    const auto texto = [&a](const char* c) { return a.value(QLatin1String(c)).isNull() ? QString() : a.value(QLatin1String(c)).toString(); };
    f.CodInt_Actual = *cint;
    f.codigo = texto("cbarras");
    f.concepto = texto("concepto");
    f.txtReferencia = texto("referencia");
    f.actuales = Arts::Texto_Existencias(a.value(QStringLiteral("existencias")));
    f.actualesMostradas = a.value(QStringLiteral("existencias")).toDouble();
    f.minimas = Arts::Texto_Existencias(a.value(QStringLiteral("e_minimas")));
    f.maximas = Arts::Texto_Existencias(a.value(QStringLiteral("e_maximas")));
    f.control = a.value(QStringLiteral("calmacen")).toDouble() != 0;
    f.precios = Arts::Precios_Ficha(std::max(1, NivelPrec::Devuelve_Nivel_Precios()));
    f.precios.Pon_Nivel(1, Arts::Formato_Precio(a.value(QStringLiteral("pvpmon1")).toDouble()).value_or(QString()),
                        Arts::Formato_Precio(a.value(QStringLiteral("pvptickets1")).toDouble()).value_or(QString()));
    f.precios.Selecciona_Nivel(1);
    // Its purchase price, as the card shows it from its tax entries.
    f.precios.ImpVenta = texto("impventa");
    f.precios.ImpCompra = texto("impcompra");
    if (!a.value(QStringLiteral("pucmon1")).isNull())
        f.precios.Cambia(Arts::Precios_Ficha::Caja::puc,
                         Arts::Formato_Precio(a.value(QStringLiteral("pucmon1")).toDouble()).value_or(QString()));
    f.leida = a;
    // Its component lines and their choices.
    f.compuesto.Componentes = CArts::Carga_Compuestos(*cint);
    f.componentesLeidos = f.compuesto.Componentes;
    f.compuesto.TipoCompuesto = a.value(QStringLiteral("escompuesto")).toInt();
    f.compuesto.TipoPrecio = a.value(QStringLiteral("tipopreciosc")).toInt();
    f.compuesto.TipoConcepto = a.value(QStringLiteral("tipoconceptosc")).toInt();
    f.compuesto.UdsOrigen = a.value(QStringLiteral("udsorigen")).toDouble();
    // The other levels' prices, with more than one level.
    if (auto db = Arts::abreArticulos(true))
        f.nivelesLeidos = Arts::Muestra_Niveles_Articulo(*db, *cint, f.precios);
    return f;
}

// The balance of the shop's customer as the saves left it against what its stored documents and
// payments say, in cents.
inline std::pair<qint64, qint64> Saldo_Y_Detalle()
{
    auto db = Basico::abreVentas();
    const qint64 guardado =
        db ? db->scalar(QStringLiteral("SELECT ROUND(Saldo * 100) FROM Clientes WHERE Nombre = ?"), {kCliente}).toLongLong() : -1;
    db.reset();
    const Clientes::Detalle_Saldo detalle = Clientes::Calcula_Saldo(kCliente);
    return {guardado, detalle.completo ? std::llround(-detalle.total * 100) : -2};
}

// What the record of money taken holds of the days from `desde` to `hasta` (payables and cash, in
// cents) and what the stored documents say of them: a document deleted on a later day keeps its
// own day's entries and takes them back on the day of its deletion, so they agree over the days
// of both.
inline std::pair<std::pair<qint64, qint64>, std::pair<qint64, qint64>> Registro_De_Dias(const QDate& desde, const QDate& hasta)
{
    auto db = Basico::abreVentas();
    if (!db)
        return {};
    const Ventas_Dia::Resultado r = Ventas_Dia::Lee(*db, desde, hasta.addDays(1), std::nullopt);
    const Ventas_Dia::Resultado g = Ventas_Dia::Lee_Guardados(*db, desde, hasta.addDays(1), std::nullopt);
    return {{r.Total(), r.Efectivo()}, {g.Total(), g.Efectivo()}};
}

// A value of one cell of a yearly file or of "Ventas.mdb".
inline QString Lee_Uno(const QString& fichero, const QString& sql, const QVariantList& valores = {})
{
    auto db = platform::Database::open(Basico::Ruta_Fichero(fichero));
    return db ? db->scalar(sql, valores).toString() : QString();
}

class CopiasTest : public dias_tienda::DiasTiendaTest {
public:
    void SetUp() override
    {
        DiasTiendaTest::SetUp();
        // The article as its card saves it.
        Arts::Ficha f;
        f.codigo = kArticulo;
        f.concepto = QStringLiteral("Arandela");
        f.actuales = QStringLiteral("100");
        f.precios.Selecciona_Nivel(1);
        f.precios.Pon_Nivel(1, QStringLiteral("10"), QStringLiteral("12.10"));
        QString error;
        ASSERT_TRUE(Arts::alta(f, &error)) << error.toStdString();
    }
    const std::vector<QString>& nombres() const { return m_nombres; }
    QString existencias() const
    {
        return Lee_Uno(QStringLiteral("Ventas.mdb"), QStringLiteral("SELECT Existencias FROM Arts WHERE CBarras = ?"), {kArticulo});
    }
    // How many headers of `tipo` numbered `numero` the yearly file holds.
    static int guardados(const char* tipo, qint32 numero, int ano = 2025)
    {
        return Lee_Uno(Basico::Nombre_Base_Ano(ano), QStringLiteral("SELECT COUNT(*) FROM Gral%1 WHERE Numero = ?").arg(QLatin1String(tipo)),
                       {numero})
            .toInt();
    }
};

} // namespace copias
