#pragma once
// Documents of the desk editor for the tests: lines as the editor writes them from the entry
// row, totals worked out as the editor does, saved through its save.
#include <gtest/gtest.h>

#include <algorithm>

#include "cash/Arqueo.h"

#include "dialogs/Monedas.h"
#include "documents/Cobro_Documento.h"
#include "documents/ConfImp.h"
#include "documents/Graba_Documento.h"
#include "documents/Lineas.h"
#include "documents/Panel_Totales.h"
#include "documents/Partes.h"
#include "documents/Pasar.h"
#include "documents/Universal.h"
#include "foundation/globales.h"
#include "foundation/numero_tecleado.h"
#include "foundation/valores_sql.h"
#include "masters/Impuestos.h"

namespace escritorio_test {

struct Linea {
    const char* codigo;
    double uds;
    double precio;
    double tasa;
};
// A final discount ("Promo", an amount typed with a comma) and a withholding percent, where given.
inline void conFinal(Universal::Documento_Grabar& d, const char* descuento, const char* retencion)
{
    if (*descuento) {
        d.doc.ImpTDescAbs = Basico::Numero_Tecleado(QString::fromLatin1(descuento));
        d.doc.TDescAbs = QStringLiteral("Promo");
    }
    if (*retencion)
        d.doc.Retencion = QString::fromLatin1(retencion);
}

// The totals of the document as the editor works them out.
inline void totales(Universal::Documento_Grabar& d, bool recargo)
{
    Universal::Cabecera_Totales c;
    c.Ticket = d.doc.Nombre_Form == QLatin1String("Ticket");
    c.Iva_Incluido = d.Iva_Incluido;
    c.Recargo_Cliente = recargo;
    c.Descuento_Abs = d.doc.ImpTDescAbs.value_or(0);
    c.Retencion = d.doc.Retencion ? Basico::Numero_Tecleado(*d.doc.Retencion) : 0;
    // (the editor saves what its withholding box holds)
    d.PorcRet = d.doc.Retencion.value_or(QString());
    const Universal::Totales t = Universal::Calcula_Totales(Universal::Datos_Documento(d.doc.Lineas, d.doc.Obra, c));
    const auto F = [](double x) { return Monedas::Formato_Moneda_Final(QStringLiteral("1"), x); };
    d.Base = F(t.Base);
    d.PorcIva = t.Porc_Iva ? Basico::Numero_SQL(*t.Porc_Iva) : QStringLiteral("21");
    d.PorcRec = t.Porc_Rec ? Basico::Numero_SQL(*t.Porc_Rec) : QString();
    d.Total = F(t.Total);
    d.A_Pagar = F(t.A_Pagar);
    // (the withholding box, as the editor takes it)
    if (d.doc.Retencion)
        d.PorcRet = *d.doc.Retencion;
}
// A document of the desk editor with its totals worked out as the editor does.
inline Universal::Documento_Grabar escritorio(const char* tipo, const char* serie, const std::vector<Linea>& lineas,
                                              const char* forma, bool cobrado, bool ivaIncluido = false,
                                              bool recargo = false, double descuento = 0,
                                              const std::vector<Universal::Linea_Obra>& obra = {})
{
    Universal::Documento_Grabar d;
    d.doc.Nombre_Form = QString::fromLatin1(tipo);
    d.doc.Serie = QString::fromLatin1(serie);
    d.doc.Numero = 1;
    d.doc.Fecha = QDate(2025, 5, 15);
    d.doc.Cliente = QStringLiteral("García López");
    d.doc.CodCli = QStringLiteral("1");
    d.doc.Vendedor = QStringLiteral("Ana");
    d.Corrector = Universal::Corrector_Tipo(d.doc.Nombre_Form);
    d.Forma_Pago = QString::fromUtf8(forma);
    d.Cobrado = cobrado;
    d.Iva_Incluido = ivaIncluido;
    int fila = 0;
    for (const Linea& l : lineas) {
        Universal::Entrada_Linea e;
        e.Codigo = QString::fromLatin1(l.codigo);
        e.Concepto = e.Codigo;
        e.Uds = Basico::Numero_SQL(l.uds);
        e.Precio = Basico::Numero_SQL(l.precio);
        e.Total = Basico::Numero_SQL(Universal::Importe_Linea(l.precio, l.uds, 0));
        e.Tasa = Basico::Numero_SQL(l.tasa);
        d.doc.Lineas.push_back(Universal::Linea_Desde_Entrada(e, fila++, QStringLiteral("1")));
    }
    d.doc.Obra = obra;
    if (descuento != 0) {
        d.doc.ImpTDescAbs = descuento;
        d.doc.TDescAbs = QStringLiteral("Cliente fiel");
    }
    totales(d, recargo);
    return d;
}
inline Universal::Resultado_Documento graba(Universal::Documento_Grabar& d)
{
    const Universal::Resultado_Documento r = Universal::Graba_Documento(d);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    d.ID_Actual = r.Numero;
    d.doc.Numero = r.Numero;
    d.Serie_Cargada = d.doc.Serie;
    d.Ano_Actual = r.Ano;
    return r;
}

// The payment window's document as the editor opens it on `d`.
inline Universal::Documento_Cobro documentoCobro(const Universal::Documento_Grabar& d)
{
    Universal::Documento_Cobro c;
    c.Total = d.A_Pagar.isEmpty() ? d.Total : d.A_Pagar;
    c.Nombre_Form = d.doc.Nombre_Form;
    c.Cliente = d.doc.Cliente.value_or(QString());
    c.FPago = d.Forma_Pago;
    c.Guardado = d.ID_Actual != -1;
    c.Numero = c.Guardado ? qint32(d.ID_Actual) : 0;
    c.Serie = c.Guardado ? d.Serie_Cargada : d.doc.Serie;
    c.Ano = d.Ano_Actual;
    c.Origenes = d.Origenes;
    return c;
}

// Saved through the payment window, its rows holding `textos` (one per method name of
// `nombres`: what is handed over of what is owed now, what the sales it holds took before
// shown apart), checked as the window checks them on accept, the window's outcome handed to the
// save as the editor hands it (`aceptado` false: the accept sequence is expected to refuse it,
// the window's refusal in the result's error).
inline Universal::Resultado_Documento porVentanaCobro(Universal::Documento_Grabar& d, const std::vector<QString>& nombres,
                                                      const std::vector<QString>& textos, bool aceptado = true)
{
    const Universal::Documento_Cobro doc = documentoCobro(d);
    Universal::Estado() = {};
    Universal::Cobro_Aceptado c;
    c.Nombres = nombres;
    c.Textos = textos;
    c.Metodo = d.Forma_Pago;
    c.Tomado = Universal::Tomado_Antes(nombres, doc);
    c.lblTotal = Basico::Importe_SQL(Universal::Debido_Ahora(doc, c.Tomado));
    Universal::Resultado_Documento r;
    if (const auto rechazo = Universal::Importes_Correctos(c.Nombres, c.Textos, c.lblTotal, Cobro::Decimales_Totales())) {
        EXPECT_FALSE(aceptado) << "la ventana de cobro no acepta: " << rechazo->toStdString();
        r.error = *rechazo;
        return r;
    }
    Universal::Editor_Cobro ed;
    ed.Pon_Cobro = [&d](const QString&, const QString& forma) { d.Forma_Pago = forma; };
    ed.Aceptar = [&d, &r, aceptado](Universal::Resultado_Documento* g) {
        d.doc.FPago = Universal::Estado().FPago;
        d.doc.IPago = Universal::Estado().IPago;
        d.Cobro_Tomado = Universal::Estado().Cobro_Tomado;
        d.Cobrado = d.Cobrado || d.Cobro_Tomado;
        r = aceptado ? graba(d) : Universal::Graba_Documento(d);
        *g = r;
        return r.ok;
    };
    EXPECT_EQ(Universal::Finaliza_Cobro(c, ed), aceptado);
    return r;
}

// The stored document of year `ano` as the editor holds it after loading it: its boxes filled
// from what it loaded (the rates fixed by hand, the withholding, the final discount; the
// customer's surcharge where the type's layout shows its column; the shop's active currency),
// the header its totals and "Pasar a" take from them, and the totals boxes its save hands on.
inline Universal::Origen_Paso enEditor(const char* tipo, qint32 numero, const QString& serie, int ano = 2025)
{
    const QString nombre = QString::fromLatin1(tipo);
    const bool ticket = nombre == QLatin1String("Ticket");
    const bool compra = Universal::EsCompra(nombre);
    Universal::Documento_Grabar d;
    Universal::Cabecera_Totales c;
    c.Ticket = ticket;
    c.Moneda = Basico::Moneda_Activa;
    c.Tasa_Defecto = Impuestos::Devuelve_Tasa_Defecto();
    const auto doc = Universal::Lee_Documento(nombre, numero, serie, ano, Basico::Moneda_Activa);
    EXPECT_TRUE(doc) << tipo << ' ' << numero << '/' << ano << " is not stored";
    if (!doc)
        return {d, c};
    d.doc = *doc;
    d.Forma_Pago = doc->Forma_Pago();
    d.Cobrado = doc->Cobrado();
    d.Iva_Incluido = doc->Iva_Incluido.value_or(0) == 1 && !compra;
    d.ID_Actual = numero;
    d.Serie_Cargada = serie;
    d.Ano_Actual = ano;
    d.Corrector = Universal::Corrector_Tipo(d.doc.Nombre_Form);
    d.Iva_Fijado = doc->IvaFijado.value_or(-1);
    d.REq_Fijado = doc->REqFijado.value_or(-1);
    // The totals columns the type's print layout shows (a ticket shows none).
    const QString porSerie = ConfImp::Nombre_Serie(Universal::Fichero_Configuracion(nombre), serie);
    const auto disposicion = ConfImp::Lee_Disposicion(porSerie.isEmpty() ? Universal::Fichero_Configuracion(nombre) : porSerie);
    const auto visibles = Universal::Columnas_Visibles([&disposicion](int k) { return disposicion ? disposicion->Texto(k) : QString(); });
    const bool retencionVisible = !ticket && visibles[Universal::Col_Retencion];
    // The withholding box: as stored; with none, a ticket's 0 and another type's series default.
    d.PorcRet = doc->Retencion ? *doc->Retencion
                               : (retencionVisible ? Basico::Numero_SQL(Basico::Retencion_Impuestos) : QStringLiteral("0"));
    if (!d.PorcRet.trimmed().isEmpty())
        d.doc.Retencion = d.PorcRet;
    c.Iva_Incluido = !ticket && d.Iva_Incluido;
    // (the surcharge it was stored with, whatever the card says now)
    c.Recargo_Cliente = doc->Con_Recargo();
    c.Iva_Fijado = d.Iva_Fijado;
    c.REq_Fijado = d.REq_Fijado;
    // (the rate box: the rate fixed by hand, else the stored one)
    c.Tasa_Documento = d.Iva_Fijado != -1 ? d.Iva_Fijado : doc->Iva ? Basico::Numero_Tecleado(*doc->Iva) : Basico::Tasas_Impuestos[1];
    // (a stored ticket keeps the withholding it was passed with)
    c.Retencion = retencionVisible || ticket ? Basico::Numero_Tecleado(d.PorcRet) : 0;
    c.Descuento_Abs = compra ? 0 : Universal::Valor(Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, doc->ImpTDescAbs.value_or(0)));
    d.doc.ImpTDescAbs = c.Descuento_Abs;
    // The totals as the editor shows them; its rate box then holds the rate they charge.
    const Universal::Totales t = Universal::Calcula_Totales(Universal::Datos_Documento(d.doc.Lineas, d.doc.Obra, c));
    if (t.Porc_Iva)
        c.Tasa_Documento = *t.Porc_Iva;
    const auto F = [](double x) { return Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, x); };
    d.Base = F(t.Base);
    d.PorcIva = Basico::Numero_SQL(c.Tasa_Documento);
    d.PorcRec = t.Porc_Rec ? Basico::Numero_SQL(*t.Porc_Rec) : QString();
    d.Total = F(ticket ? t.A_Pagar : t.Total);
    d.A_Pagar = F(t.A_Pagar);
    return {d, c};
}

// A drawer holding exactly `centimos`, largest notes and coins first.
inline std::vector<Arqueo::Pieza> cajonContado(qint64 centimos)
{
    std::vector<Arqueo::Pieza> piezas;
    qint64 resto = centimos;
    std::vector<int> valores = Arqueo::Billetes();
    valores.insert(valores.end(), Arqueo::Monedas().begin(), Arqueo::Monedas().end());
    std::sort(valores.rbegin(), valores.rend());
    for (int v : valores) {
        piezas.push_back({v, QString::number(resto / v)});
        resto %= v;
    }
    return piezas;
}

} // namespace escritorio_test
