#pragma once
#include "documentos_fixture.h"

#include <map>

#include "documents/FactSer.h"
#include "documents/Graba_Documento.h"
#include "documents/Pasar.h"
#include "foundation/valores_sql.h"
#include "masters/Arts_Graba.h"
#include "platform/clock.h"
#include "shops/AvisosVar.h"
#include "shops/Lotes.h"
#include "shops/Tiendas.h"

// A new shop on 14 December 2026 (its "Ventas.mdb" as a first start leaves it, the year file
// made by the program) with articles and a second shop "Centro", all made by the program's own
// saves; documents are saved, passed on, grouped and deleted as the desk does it.
class StockTest : public DocumentosTest {
protected:
    struct L {
        const char* codigo;
        double uds;
        const char* lote = "";
    };

    void SetUp() override
    {
        DocumentosTest::SetUp();
        platform::Clock::set(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        ano(2026);
        ASSERT_TRUE(Tiendas::Graba_Tiendas({{QStringLiteral("01"), QStringLiteral("Tienda")},
                                            {QStringLiteral("02"), QStringLiteral("Centro")}},
                                           QStringLiteral("Tienda")));
        cliente(QStringLiteral("Cliente Uno"));
    }
    void TearDown() override
    {
        platform::Clock::reset();
        DocumentosTest::TearDown();
    }

    // An article saved by the card: `especifica` its lot kind (3 expiry date, 4 lot/expiry).
    void articulo(const char* codigo, double stock, int especifica = 0)
    {
        Arts::Ficha f;
        f.codigo = QString::fromLatin1(codigo);
        f.concepto = QStringLiteral("Artículo ") + f.codigo;
        f.actuales = Basico::Numero_SQL(stock);
        f.cmbEspecifica = especifica;
        QString error;
        ASSERT_TRUE(Arts::alta(f, &error)) << error.toStdString();
    }
    double existencias(const QString& codigo)
    {
        return leeUno(QStringLiteral("Ventas.mdb"), QStringLiteral("SELECT COALESCE(Existencias, 0) FROM Arts WHERE CBarras = ?"),
                      {codigo})
            .toDouble();
    }
    double existencias(const char* codigo) { return existencias(QString::fromLatin1(codigo)); }
    double enTienda(const char* codigo, const char* tienda = "Centro")
    {
        return leeUno(QStringLiteral("Ventas.mdb"),
                      QStringLiteral("SELECT COALESCE(SUM(s.Existencias), 0) FROM Tiendas_Stock s JOIN Tiendas t ON "
                                     "t.Codigo = s.codTienda WHERE s.CBarras = ? AND t.Nombre = ?"),
                      {QString::fromLatin1(codigo), QString::fromLatin1(tienda)})
            .toDouble();
    }

    // A document of `tipo` of series A dated `fecha` for `parte`, with those lines at 1.00 each.
    static Universal::Documento_Grabar documento(const QString& tipo, const std::vector<L>& lineas,
                                                 QDate fecha = QDate(2026, 12, 14), const QString& parte = QString())
    {
        Universal::Documento_Grabar d;
        d.doc.Nombre_Form = tipo;
        d.doc.Serie = QStringLiteral("A");
        d.doc.Fecha = fecha;
        d.doc.Cliente = !parte.isEmpty()            ? parte
                        : Universal::EsTraspaso(tipo) ? QStringLiteral("Centro")
                        : Universal::EsCompra(tipo)   ? QStringLiteral("Proveedor Uno")
                                                      : QStringLiteral("Cliente Uno");
        d.doc.Vendedor = QStringLiteral("Ana");
        d.Corrector = Universal::Corrector_Tipo(tipo);
        d.Forma_Pago = QStringLiteral("Efectivo");
        d.ID_Actual = -1;
        d.Serie_Cargada = d.doc.Serie;
        d.Ano_Actual = fecha.year();
        pon(d, lineas);
        return d;
    }
    static Universal::Linea linea(const L& l)
    {
        const QString uds = Basico::Numero_SQL(l.uds);
        return {QString(), QString::fromLatin1(l.codigo), QStringLiteral("Artículo %1").arg(QString::fromLatin1(l.codigo)),
                uds, QStringLiteral("1.00"), QStringLiteral("0"), Basico::Importe_SQL(l.uds), QString::fromUtf8(l.lote),
                QStringLiteral("21")};
    }
    static void pon(Universal::Documento_Grabar& d, const std::vector<L>& lineas)
    {
        d.doc.Lineas.clear();
        double total = 0;
        for (const L& l : lineas) {
            d.doc.Lineas.push_back(linea(l));
            total += l.uds;
        }
        d.Total = Basico::Importe_SQL(total);
        d.Base = d.Total;
    }
    // The document as the editor holds it after a save.
    static void cargado(Universal::Documento_Grabar& d, const Universal::Resultado_Documento& r)
    {
        d.ID_Actual = r.Numero;
        d.doc.Numero = r.Numero;
        d.Serie_Cargada = d.doc.Serie;
        d.Ano_Actual = r.Ano;
    }
    // Saved as the desk's Aceptar saves it; the editor then holds it.
    Universal::Documento_Grabar guarda(const QString& tipo, const std::vector<L>& lineas, QDate fecha = QDate(2026, 12, 14))
    {
        Universal::Documento_Grabar d = documento(tipo, lineas, fecha);
        const auto r = Universal::Graba_Documento(d);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        cargado(d, r);
        return d;
    }
    // Passed on by the converter; the editor then holds the new document as it opens it.
    Universal::Documento_Grabar pasa(const Universal::Documento_Grabar& origen, const char* destino)
    {
        const auto r = Universal::Pasa_Documento({origen, {}}, {QString::fromUtf8(destino), QStringLiteral("A"), false});
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return abierto(r.Abre);
    }
    // A stored document as the editor loads it: its header's sign, lines and key.
    Universal::Documento_Grabar abierto(const Universal::Apertura& a)
    {
        Universal::Documento_Grabar d = documento(a.Nombre_Form, {}, QDate(a.Ano, 12, 14));
        d.Corrector = a.Corrector.value_or(Universal::Corrector_Tipo(a.Nombre_Form));
        auto db = abre(Basico::Nombre_Base_Ano(a.Ano));
        auto rs = db->openRecordset(QStringLiteral("SELECT CBarras, Cantidad, NSerie FROM Det%1 WHERE Numero = ? AND Serie = ? "
                                                   "ORDER BY rowid")
                                        .arg(a.Nombre_Form),
                                    {a.ID, a.Serie.value_or(QString())});
        for (; rs && !rs->eof(); rs->moveNext()) {
            Universal::Linea l = linea(L {"", rs->number(QStringLiteral("Cantidad"))});
            l[1] = rs->text(QStringLiteral("CBarras"));
            l[7] = rs->text(QStringLiteral("NSerie"));
            d.doc.Lineas.push_back(l);
        }
        d.ID_Actual = a.ID;
        d.doc.Numero = a.ID;
        d.Serie_Cargada = a.Serie.value_or(QString());
        d.doc.Serie = d.Serie_Cargada;
        d.Ano_Actual = a.Ano;
        return d;
    }
    // The desk's grouping of the pending purchase (or sales) notes of the party into one invoice,
    // as the editor saves it.
    Universal::Resultado_Documento agrupa(int iCorrector, const QString& parte)
    {
        const auto pendientes = FactSer::Acota(2026, FactSer::Tipo_Listado(iCorrector, false), parte);
        EXPECT_TRUE(pendientes);
        QStringList perdidos;
        const FactSer::Factura_Agrupada f = FactSer::Agrupa(2026, iCorrector, *pendientes, false, &perdidos);
        EXPECT_TRUE(perdidos.isEmpty());
        const Universal::Apertura a = FactSer::Apertura_Factura(iCorrector);
        EXPECT_TRUE(Universal::Abre_Documento(a, {}));
        Universal::Documento_Grabar d = documento(a.Nombre_Form, {});
        d.doc.Cliente = parte;
        d.Corrector = Universal::Estado().Corrector;
        d.doc.Lineas = f.Lineas;
        d.Origenes = f.Origenes;
        return Universal::Graba_Documento(d);
    }
    // The notices: lot and units of each, in stored order.
    QStringList avisos()
    {
        QStringList filas;
        auto db = abre(QStringLiteral("Ventas.mdb"));
        auto rs = db->openRecordset(
            QStringLiteral("SELECT Lote, Uds, Documento, Ano, FRevision FROM Avisa_Caducidades ORDER BY rowid"));
        for (; rs && !rs->eof(); rs->moveNext())
            filas << QStringLiteral("%1|%2|%3|%4|%5")
                         .arg(rs->text(QStringLiteral("Lote")), Basico::Numero_SQL(rs->number(QStringLiteral("Uds"))),
                              rs->text(QStringLiteral("Documento")), rs->text(QStringLiteral("Ano")),
                              rs->text(QStringLiteral("FRevision")));
        return filas;
    }
    // What returns took off the lots' notices: lot, units, document and year of each.
    QStringList devoluciones()
    {
        QStringList filas;
        auto db = abre(QStringLiteral("Ventas.mdb"));
        auto rs = db->openRecordset(QStringLiteral("SELECT Lote, Uds, Documento, Ano FROM Avisa_Devoluciones ORDER BY rowid"));
        for (; rs && !rs->eof(); rs->moveNext())
            filas << QStringLiteral("%1|%2|%3|%4")
                         .arg(rs->text(QStringLiteral("Lote")), Basico::Numero_SQL(rs->number(QStringLiteral("Uds"))),
                              rs->text(QStringLiteral("Documento")), rs->text(QStringLiteral("Ano")));
        return filas;
    }
};
