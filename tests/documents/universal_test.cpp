/*
 * Exercises the rules for document types, the links between documents, reading and numbering of
 * stored documents, the opening sequence and the print layouts. The plain TEST cases pass literal
 * inputs to functions, mostly from tables of rows whose SCOPED_TRACE names the failing one. The
 * UniversalDatos cases need a year database first: ano() comes before cabecera() or raw SQL adds
 * rows to that year, and a year not yet prepared is itself used as a case. Rows, counters, the
 * clock, Estado() and the current layout stay as the previous step left them, so the order of
 * statements inside a test matters.
 */
#include "documentos_fixture.h"

#include <QDir>

#include "documents/ConfImp.h"
#include "documents/Universal.h"
#include "foundation/rutas.h"
#include "masters/Contadores.h"

using namespace Universal;

// The type table and the classification, with a code outside it.
TEST(UniversalTipos, ClasificacionEtiquetaFicheroTitulo)
{
    // One row per type code. An empty titulo stands both for a code that Busca_Tipo doesn't find
    // and for an entry without a title, since the check below treats the two alike.
    struct Caso {
        const char* codigo;
        bool compra, traspaso;
        int corrector;
        const char* etiqueta;
        const char* fichero;
        const char* titulo;
    };
    // The last three rows fix the fallback: an unrecognised code counts as a purchase, with
    // corrector 0 and the supplier label. "fact" lands there too, so codes are case sensitive. The
    // layout name is still built from the unknown code, while both transfers share the file of
    // Alb.
    const Caso casos[] = {
        {"Ticket", false, false, 1, "C&liente:", "ConfImpTicket.ini", "Tickets o Facturas Simplificadas"},
        {"Fact", false, false, 1, "C&liente:", "ConfImpFact.ini", "Facturas"},
        {"Alb", false, false, 1, "C&liente:", "ConfImpAlb.ini", "Albaranes"},
        {"Pres", false, false, 0, "C&liente:", "ConfImpPres.ini", "Presupuestos"},
        {"Reps", false, false, 1, "C&liente:", "ConfImpReps.ini", ""},
        {"Ped", true, false, 0, "&Proveedor:", "ConfImpPed.ini", "Pedidos"},
        {"ACompra", true, false, -1, "&Proveedor:", "ConfImpACompra.ini", "Albaranes de Compra"},
        {"Compras", true, false, -1, "&Proveedor:", "ConfImpCompras.ini", "Facturas de compra"},
        {"TraspasoSal", false, true, 1, "Tienda:", "ConfImpAlb.ini", "Traspasos-Salida"},
        {"TraspasoEnt", false, true, -1, "Tienda:", "ConfImpAlb.ini", "Traspasos-Entrada"},
        {"Peds", true, false, 0, "&Proveedor:", "ConfImpPeds.ini", ""},
        {"", true, false, 0, "&Proveedor:", "ConfImp.ini", ""},
        {"fact", true, false, 0, "&Proveedor:", "ConfImpfact.ini", ""},
    };
    for (const Caso& c : casos) {
        const QString codigo = QString::fromUtf8(c.codigo);
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(EsCompra(codigo), c.compra);
        EXPECT_EQ(EsTraspaso(codigo), c.traspaso);
        EXPECT_EQ(Corrector_Tipo(codigo), c.corrector);
        EXPECT_EQ(Etiqueta_Parte(codigo), QString::fromUtf8(c.etiqueta));
        EXPECT_EQ(Fichero_Configuracion(codigo), QString::fromUtf8(c.fichero));
        const Tipo_Documento* t = Busca_Tipo(codigo);
        EXPECT_EQ(t ? t->titulo : QString(), QString::fromUtf8(c.titulo));
        // Unlike the layout file, this name takes the code as it is: TraspasoSal gives
        // DimTraspasoSal.ini although its layout is ConfImpAlb.ini.
        EXPECT_EQ(Fichero_Dimensiones(codigo), QStringLiteral("Dim") + codigo + QStringLiteral(".ini"));
    }
}

TEST(UniversalTipos, TablasSoloDeLosTiposDelEsquema)
{
    EXPECT_EQ(Tabla_Documento("Gral", "Fact"), QStringLiteral("GralFact"));
    EXPECT_EQ(Tabla_Documento("Obra", "TraspasoEnt"), QStringLiteral("ObraTraspasoEnt"));
    // A table name becomes part of the SQL text and can't be a bound value, so both halves have to
    // be known. A wrong type or a wrong prefix gives no name at all rather than a joined string.
    EXPECT_FALSE(Tabla_Documento("Gral", "Peds"));
    EXPECT_FALSE(Tabla_Documento("Gral", "Fact; DROP TABLE Arts"));
    EXPECT_FALSE(Tabla_Documento("Arts", "Fact"));
}

TEST(UniversalTipos, NombresPlurales)
{
    // These names are separate from the titles of the type table: Compras is "Facturas de Compra"
    // here and "Facturas de compra" there, Reps has a name but an empty title, and TraspasoSal has
    // a title but no name.
    EXPECT_EQ(Devuelve_Nombre_Plural("Reps"), QStringLiteral("Orden de reparación"));
    EXPECT_EQ(Devuelve_Nombre_Plural("Compras"), QStringLiteral("Facturas de Compra"));
    EXPECT_EQ(Devuelve_Nombre_Plural("Ticket"), QStringLiteral("Tickets"));
    EXPECT_EQ(Devuelve_Nombre_Plural("TraspasoSal"), QString());
}

// The Envio decode, on a delivery note and on an invoice.
TEST(UniversalEnlaces, DecodificaEnvio)
{
    // A null pointer means that the matching fija_ flag must be false. In visible, nullopt means
    // that the decode says nothing about visibility, which differs from an explicit false.
    struct Caso {
        std::optional<QString> envio;
        const char* tipo;
        bool hay;
        const char* paso;
        const char* destino;      // nullptr: unchanged
        const char* tooltip;      // nullptr: unchanged
        std::optional<bool> visible;
    };
    // The result depends on the type that holds the link as well as on its text. A receipt (rep3,
    // Rec5) gives a destination on Fact, but on Alb it only hides it. Reps4 must be read as a
    // repair, not as a receipt with the prefix rep. Xyz counts as a link yet sets nothing, Fact
    // without digits gives an empty number, and "0", blanks and null mean no link.
    const Caso casos[] = {
        {QStringLiteral("Pres8"), "Alb", true, "Con Presup. Nº:\r\n8", "Pasado a Pres.8", "Ver Presupuesto 8", true},
        {QStringLiteral("Fact57A"), "Alb", true, "Con Factura Nº:\r\n57A", "Pasado a Fact.57A", "Ver Factura 57A", true},
        {QStringLiteral("Alb12"), "Fact", true, "Con Albarán Nº:\r\n12", "Pasado a Alb.12", "Ver Albarán 12", true},
        {QStringLiteral("rep3"), "Fact", true, "Con Recibo Nº:\r\n3", "Pasado a Rec.3", nullptr, true},
        {QStringLiteral("rep3"), "Alb", true, "Con Recibo Nº:\r\n3", nullptr, nullptr, false},
        {QStringLiteral("Reps4"), "Pres", true, "Con Reparación Nº:\r\n4", "Pasado a Rep.4", "Ver Reparación 4", true},
        {QStringLiteral("Rec5"), "Alb", true, "Con Recibo Nº:\r\n5", nullptr, nullptr, false},
        {QStringLiteral("Rec5"), "Fact", true, "Con Recibo Nº:\r\n5", "Pasado a Rec.5", nullptr, true},
        {QStringLiteral("Compras9"), "ACompra", true, "Con Factura Nº:\r\n9", "Pasado a FCompra.9",
         "Ver Factura compra 9", true},
        {QStringLiteral("Xyz"), "Fact", true, nullptr, nullptr, nullptr, std::nullopt},
        {QStringLiteral("Fact"), "Alb", true, "Con Factura Nº:\r\n", "Pasado a Fact.", "Ver Factura ", true},
        {QStringLiteral("0"), "Fact", false, nullptr, nullptr, nullptr, std::nullopt},
        {QStringLiteral("  "), "Fact", false, nullptr, nullptr, nullptr, std::nullopt},
        {std::nullopt, "Fact", false, nullptr, nullptr, nullptr, std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.envio.value_or("<null>").toStdString() + " en " + c.tipo);
        const Enlace_Destino e = Decodifica_Envio(c.envio, QString::fromUtf8(c.tipo));
        EXPECT_EQ(e.hay, c.hay);
        // The flag is compared in each row, the text just where one is expected. A caller relies
        // on the flag to know whether to replace what it already shows.
        EXPECT_EQ(e.fija_paso, c.paso != nullptr);
        if (c.paso) {
            EXPECT_EQ(e.paso, QString::fromUtf8(c.paso));
        }
        EXPECT_EQ(e.fija_destino, c.destino != nullptr);
        if (c.destino) {
            EXPECT_EQ(e.destino, QString::fromUtf8(c.destino));
        }
        EXPECT_EQ(e.fija_tooltip, c.tooltip != nullptr);
        if (c.tooltip) {
            EXPECT_EQ(e.tooltip, QString::fromUtf8(c.tooltip));
        }
        EXPECT_EQ(e.destino_visible, c.visible);
    }
}

TEST(UniversalEnlaces, TipoDestino)
{
    // Flattens the optional result into one string, "type|number" or "nada", so that a failure
    // prints both parts.
    auto destino = [](const char* caption, const char* tipo) {
        const auto d = Tipo_Destino(QString::fromUtf8(caption), QString::fromUtf8(tipo));
        return d ? d->Nombre_Form + u'|' + d->Numero : QStringLiteral("nada");
    };
    EXPECT_EQ(destino("Pasado a Alb.12", "Fact"), "Alb|12");
    EXPECT_EQ(destino("Pasado a Fact.57A", "Alb"), "Fact|57A");
    // The current type changes the meaning of the caption: Alb.12 leads to Alb from Fact but to
    // ACompra from Ped. The short forms are also turned back into type codes, FCompra into Compras
    // and Rep into Reps.
    EXPECT_EQ(destino("Pasado a Alb.12", "Ped"), "ACompra|12");
    EXPECT_EQ(destino("Pasado a FCompra.9", "ACompra"), "Compras|9");
    EXPECT_EQ(destino("Pasado a Rep.4", "Pres"), "Reps|4");
    // These captions have the right form but no destination: a receipt gives none from either
    // type, FCompra is refused from Fact, and Pres is refused from ACompra.
    EXPECT_EQ(destino("Pasado a Rec.5", "Fact"), "nada");
    EXPECT_EQ(destino("Pasado a Rec.5", "ACompra"), "nada");
    EXPECT_EQ(destino("Pasado a FCompra.9", "Fact"), "nada");
    EXPECT_EQ(destino("Pasado a Pres.3", "ACompra"), "nada");
}

// --- On a data folder ------------------------------------------------------------------------

class UniversalDatos : public DocumentosTest {};

// A saved invoice read whole: header, payments, three lines (a Null rate takes the default one,
// a zero discount is empty) and labour lines; a party name with an apostrophe comes back intact.
TEST_F(UniversalDatos, LeeUnaFacturaGuardada)
{
    ano(2026);
    // Leaves 21 as the one sales rate, so the line stored below with a Null Tasa has a known
    // default to take.
    ventas("DELETE FROM Tasas_Imp");
    ventas("INSERT INTO Tasas_Imp (Tasa1, PVentas) VALUES (21, 1)");
    const QString f = Basico::Nombre_Base_Ano(2026);
    ejecuta(f, "INSERT INTO GralFact (Numero, Serie, Fecha, Cliente, CodCli, Calle, Pago, Iva, RecEq, Retencion, "
               "FPago1, IPago1, FPago2, IPago2, IvaFijado, REqFijado, ImpTDescAbs, TDescAbs, Envio, Iva_Incluido, "
               "NivelPrec, Hora, Vendedor) VALUES (57, 'A', '2026-03-05 00:00:00', 'Bar O''Neill', '0007', "
               "'Mayor 1', '1Efectivo', 21, 5.2, 15, 'Efectivo', 10, 'Tarjeta', 5.5, -1, 5.2, 0, '', 'Alb12', 1, 2, "
               "'10:15', 'Ana')");
    // Covers the conversions: the price '1,5' must come back as 1.5 and the discount '0' as empty.
    // PVPMon2 holds 9 so that reading in the second currency can be told from the first.
    ejecuta(f, "INSERT INTO DetFact (Numero, Serie, CBarras, Concepto, Cantidad, PVPMon1, PVPMon2, Dto, TotalMon1, "
               "TotalMon2, NSerie, Tasa) VALUES (57, 'A', 'A1', 'Tornillo', '2', '1,5', '9', '0', '3', '18', '', 21)");
    ejecuta(f, "INSERT INTO DetFact (Numero, Serie, CBarras, Concepto, Cantidad, PVPMon1, Dto, TotalMon1, Tasa) "
               "VALUES (57, 'A', NULL, 'Portes', NULL, '10', '5', '9.5', NULL)");
    ejecuta(f, "INSERT INTO DetFact (Numero, Serie, CBarras, Concepto, Cantidad, PVPMon1, Dto, TotalMon1, Tasa) "
               "VALUES (57, 'A', 'B2', 'Tuerca', '1', '0.25', NULL, '0.25', 10)");
    // Same number in another series. It must stay out of the result, which is why exactly three
    // lines are expected below.
    ejecuta(f, "INSERT INTO DetFact (Numero, Serie, CBarras) VALUES (57, 'B', 'OTRA')");
    ejecuta(f, "INSERT INTO ObraFact (Numero, Serie, Nombre, Horas, Precio, Dto, Total) "
               "VALUES (57, 'A', 'Montaje', 2, 20, 0, 40)");

    const auto d = Lee_Documento("Fact", 57, "A", 2026, "1");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Cliente, QStringLiteral("Bar O'Neill"));
    EXPECT_EQ(d->CodCli, QStringLiteral("0007"));
    EXPECT_EQ(d->Fecha, QDate(2026, 3, 5));
    // The Pago column joins two values: in '1Efectivo' the leading 1 makes Cobrado() true and the
    // rest is the payment name.
    EXPECT_EQ(d->Forma_Pago(), "Efectivo");
    EXPECT_TRUE(d->Cobrado());
    EXPECT_EQ(d->Iva, QStringLiteral("21"));
    EXPECT_EQ(d->RecEq, QStringLiteral("5.2"));
    EXPECT_EQ(d->FPago[1], "Tarjeta");
    EXPECT_FLOAT_EQ(d->IPago[1], 5.5);
    // No third payment was inserted, so its amount reads as 0.
    EXPECT_FLOAT_EQ(d->IPago[2], 0);
    EXPECT_EQ(d->IvaFijado, -1.0);
    EXPECT_EQ(d->REqFijado, 5.2);
    EXPECT_EQ(d->Envio, QStringLiteral("Alb12"));
    EXPECT_EQ(d->NivelPrec, 2);
    EXPECT_EQ(d->Vendedor, "Ana");
    ASSERT_EQ(d->Lineas.size(), 3U);
    // The fields are position, barcode, description, quantity, price, discount, total, serial
    // number and rate. The position isn't stored; it is counted while reading. The two adjacent
    // bars after 1.5 are the discount '0' turned into empty.
    EXPECT_EQ(QStringList(d->Lineas[0].begin(), d->Lineas[0].end()).join('|'), "1|A1|Tornillo|2|1.5||3||21");
    EXPECT_EQ(QStringList(d->Lineas[1].begin(), d->Lineas[1].end()).join('|'), "2||Portes||10|5|9.5||21");
    EXPECT_EQ(QStringList(d->Lineas[2].begin(), d->Lineas[2].end()).join('|'), "3|B2|Tuerca|1|0.25||0.25||10");
    ASSERT_EQ(d->Obra.size(), 1U);
    EXPECT_EQ(d->Obra[0].Nombre, "Montaje");
    EXPECT_FLOAT_EQ(d->Obra[0].Total, 40);

    Basico::Moneda_Activa = "2";
    // Field 4 is the price, now taken from PVPMon2, so it gives 9 instead of 1.5.
    EXPECT_EQ(Lee_Documento("Fact", 57, "A", 2026, "2")->Lineas[0][4], "9");
    // Four ways to get an empty result instead of an error: an absent number, a series containing
    // a quote, a year without a database and a type outside the schema.
    EXPECT_FALSE(Lee_Documento("Fact", 58, "A", 2026, "1"));
    EXPECT_FALSE(Lee_Documento("Fact", 57, "A'--", 2026, "1"));
    EXPECT_FALSE(Lee_Documento("Fact", 57, "A", 2025, "1"));
    EXPECT_FALSE(Lee_Documento("Peds", 57, "A", 2026, "1"));
}

// The last number of a type in a year, and whether a document exists.
TEST_F(UniversalDatos, UltimoNumeroYExistencia)
{
    // A year without a file gives 0, not the third argument. That argument is the answer when the
    // year exists but the type has no table, as with Peds and 7 below.
    EXPECT_EQ(Ultimo_Numero(2024, "Fact", 1), 0);
    ano(2025);
    EXPECT_EQ(Ultimo_Numero(2025, "Fact", 1), 1);
    cabecera(2025, "Fact", 3, "");
    cabecera(2025, "Fact", 12, "B");
    // The maximum runs over the series together: 3 in the blank one and 12 in B give 12.
    EXPECT_EQ(Ultimo_Numero(2025, "Fact", 1), 12);
    EXPECT_EQ(Ultimo_Numero(2025, "Peds", 7), 7);
    EXPECT_TRUE(Existe_Documento("Fact", 12, "B", 2025));
    // Number, series and year must match together; a blank series is a series of its own and
    // doesn't stand for any other.
    EXPECT_FALSE(Existe_Documento("Fact", 12, "", 2025));
    EXPECT_FALSE(Existe_Documento("Fact", 12, "B", 2020));
    // The quote is part of the series looked for. If it ended the SQL literal, the OR would match
    // and the answer would be true.
    EXPECT_FALSE(Existe_Documento("Fact", 12, "B' OR '1'='1", 2025));
}

// A new document's number: a taken one moves on until it is free, whether it is below the
// counter or above it; a free one and a saved document's stay.
TEST_F(UniversalDatos, RefrescaNumeroNoDejaUnNumeroOcupado)
{
    ano(2026);
    cabecera(2026, "Fact", 7, "A");
    Contadores::Actualiza_Contador(9, "Fact", "A");
    // The search starts after the larger of the counter and the number asked for: max(9, 7) + 1 =
    // 10. The final -1 marks a document not saved yet.
    EXPECT_EQ(Refresca_Numero("Fact", 7, "A", 2026, -1), 10);
    cabecera(2026, "Fact", 10, "A");
    cabecera(2026, "Fact", 11, "A");
    // 10 and 11 are now taken as well, so the search goes on to 12.
    EXPECT_EQ(Refresca_Numero("Fact", 7, "A", 2026, -1), 12);
    Contadores::Actualiza_Contador(5, "Fact", "A");
    // With the counter behind at 5, the start is max(5, 7) + 1 = 8. Following the counter alone
    // would give 6, a number below the one asked for.
    EXPECT_EQ(Refresca_Numero("Fact", 7, "A", 2026, -1), 8);
    EXPECT_EQ(Refresca_Numero("Fact", 10, "A", 2026, -1), 12);
    EXPECT_EQ(Refresca_Numero("Fact", 8, "A", 2026, -1), 8);
    EXPECT_EQ(Refresca_Numero("Fact", 7, "B", 2026, -1), 7);
    // The last argument is the number under which the document is already saved. It finds 7
    // occupied by itself and has to keep it.
    EXPECT_EQ(Refresca_Numero("Fact", 7, "A", 2026, 7), 7);
}

// Previous and next, with the step into the year before.
TEST_F(UniversalDatos, AnteriorYSiguiente)
{
    auto texto = [](Posicion p) { return QString::number(p.Numero) + u'/' + QString::number(p.Ano); };
    ano(2026);
    // No invoice exists yet, so this is plain subtraction: the previous number isn't checked for a
    // stored document.
    EXPECT_EQ(texto(Anterior("Fact", 5, 2026)), "4/2026");
    // No file for the year before: stays on 1.
    EXPECT_EQ(texto(Anterior("Fact", 1, 2026)), "1/2026");
    EXPECT_EQ(texto(Anterior("Fact", 0, 2026)), "1/2026");
    // A file without documents of the type: number 1 of that year.
    ano(2025);
    EXPECT_EQ(texto(Anterior("Fact", 1, 2026)), "1/2025");
    // A file holding two series: the highest number over both.
    cabecera(2025, "Fact", 3, "");
    cabecera(2025, "Fact", 250, "B");
    EXPECT_EQ(texto(Anterior("Fact", 1, 2026)), "250/2025");
    // 250 is the last invoice of 2025, yet the next position is 251 of the same year. Siguiente
    // receives no type, and it doesn't step into the following year.
    EXPECT_EQ(texto(Siguiente(250, 2025)), "251/2025");
}

// The source search: the later type of the list wins, a link with the series after the number
// is found, a source of an earlier year gives that year, four years back is too far; a link
// stored without a year names the document of its own year or the next only.
TEST_F(UniversalDatos, BuscaDocumentoOrigen)
{
    ano(2026);
    EXPECT_FALSE(Busca_Documento_Origen("Fact", 57, "", 2026));
    // The link is kept on the source, in the last argument: delivery note 12 says that it became
    // invoice 57. The search starts at the invoice and looks for the document pointing to it.
    cabecera(2026, "Alb", 12, "", "Fact57");
    auto o = Busca_Documento_Origen("Fact", 57, "", 2026);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->Texto(), "Alb.12");
    EXPECT_EQ(o->Ano, 2026);
    cabecera(2026, "Ticket", 30, "", "Fact57");
    EXPECT_EQ(Busca_Documento_Origen("Fact", 57, "", 2026)->Texto(), "Ticket.30");
    // Another series does not match.
    EXPECT_FALSE(Busca_Documento_Origen("Fact", 57, "B", 2026));
    // The converter's form: the series after the number.
    cabecera(2026, "Pres", 4, "B", "Fact57B");
    EXPECT_EQ(Busca_Documento_Origen("Fact", 57, "B", 2026)->Texto(), "Pres.4");
    // A purchase order of the year before, made into this year's delivery note.
    ano(2025);
    cabecera(2025, "Ped", 12, "", "ACompra3");
    // The link ACompra3 was stored in 2025 without a year, so it may mean 2025 or 2026. This row
    // makes number 3 exist in 2026, the year in which it is looked up.
    cabecera(2026, "ACompra", 3, "");
    o = Busca_Documento_Origen("ACompra", 3, "", 2026);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->Texto(), "Ped.12");
    EXPECT_EQ(o->Ano, 2025);
    // Four years back is not searched.
    ano(2022);
    // The long form carries type, number, series (blank here) and year. Because it names 2026
    // outright, the failure to find it comes from the search range and not from doubt about the
    // year; the same form stored in 2023 is found.
    cabecera(2022, "Alb", 1, "", "Fact-99-/2026/");
    EXPECT_FALSE(Busca_Documento_Origen("Fact", 99, "", 2026));
    ano(2023);
    cabecera(2023, "Alb", 2, "", "Fact-98-/2026/");
    EXPECT_EQ(Busca_Documento_Origen("Fact", 98, "", 2026)->Ano, 2023);
    // Without a year, a link of 2023 names an invoice of 2023 or 2024.
    cabecera(2023, "Alb", 3, "", "Fact97");
    // An invoice 97 does exist in 2026, but a link of 2023 without a year reaches no further than
    // 2024, so it must not be attached to this one.
    cabecera(2026, "Fact", 97, "");
    EXPECT_FALSE(Busca_Documento_Origen("Fact", 97, "", 2026));
    ano(2024);
    cabecera(2024, "Fact", 97, "");
    EXPECT_EQ(Busca_Documento_Origen("Fact", 97, "", 2024)->Texto(), "Alb.3");
}

TEST_F(UniversalDatos, EnviadoFechaYCliente)
{
    // Fixes today, because Devuelve_Fecha falls back to the current date when it finds no document
    // or no year file.
    platform::Clock::set(QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
    ano(2026);
    // A lone "F" is not empty, yet it must not count as sent; the next row has a full link, and
    // the third has none.
    cabecera(2026, "Alb", 1, "", "F");
    cabecera(2026, "Alb", 2, "", "Fact5");
    cabecera(2026, "Alb", 3, "");
    EXPECT_FALSE(Enviado(1, "", 2026, "Alb"));
    EXPECT_TRUE(Enviado(2, "", 2026, "Alb"));
    EXPECT_FALSE(Enviado(3, "", 2026, "Alb"));
    EXPECT_FALSE(Enviado(2, "", 2019, "Alb"));
    ejecuta(Basico::Nombre_Base_Ano(2026),
            "INSERT INTO GralAlb (Numero, Serie, Fecha, Cliente) VALUES (9, 'B', '2026-02-03 00:00:00', 'Luis')");
    EXPECT_EQ(Devuelve_Fecha("Alb", 9, "B", 2026), QDate(2026, 2, 3));
    EXPECT_EQ(Devuelve_Fecha("Alb", 10, "B", 2026), QDate(2026, 6, 1));
    EXPECT_EQ(Devuelve_Fecha("Alb", 9, "B", 2018), QDate(2026, 6, 1));
    // The lookup takes no series: number and year are enough to find the row stored in series B.
    EXPECT_EQ(Devuelve_Cliente("Alb", 9, 2026), "Luis");
    EXPECT_EQ(Devuelve_Cliente("Alb", 10, 2026), "");
    auto db = abre(Basico::Nombre_Base_Ano(2026));
    ejecuta(Basico::Nombre_Base_Ano(2026), "UPDATE GralAlb SET Iva_Incluido = 1 WHERE Numero = 9");
    EXPECT_TRUE(EsIvaIncluido(9, "B", "Alb", *db));
    EXPECT_FALSE(EsIvaIncluido(2, "", "Alb", *db));
    // No ticket has been stored in this test, so the true answer comes from the type itself and
    // not from a row.
    EXPECT_TRUE(EsIvaIncluido(2, "", "Ticket", *db));
    platform::Clock::set(QDateTime());
}

// The opening protocol: unload first (with or without the question), then the state, the load
// with the series, the caption; an editor that stays open stops it.
TEST_F(UniversalDatos, AperturaSigueElProtocolo)
{
    platform::Clock::set(QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
    QStringList pasos;
    bool preguntaAlDescargar = true;
    bool descarga = true;
    Pasos_Apertura p;
    // Records the question flag at the moment of unloading. Abre_Documento changes it for that
    // step alone, so reading it afterwards would show nothing.
    p.Descarga = [&] {
        preguntaAlDescargar = Estado().boPreguntaCierre;
        pasos << "descarga";
        return descarga;
    };
    // Writes down Estado() as the loader sees it, which proves that type, corrector and year are
    // set before loading and not after. A missing series is written as "-".
    p.Carga = [&](const std::optional<QString>& serie) {
        pasos << "carga " + Estado().Nombre_Form + ' ' + QString::number(Estado().Corrector) + ' '
                     + QString::number(Estado().Ano_Actual) + ' ' + serie.value_or("-");
    };
    p.Muestra = [&](const QString& titulo) { pasos << "muestra " + titulo; };
    // Starts at true so that the check after opening proves that Abre_Documento clears it.
    Estado().Mostrando = true;
    Apertura compra;
    compra.Nombre_Form = QStringLiteral("ACompra");
    EXPECT_TRUE(Abre_Documento(compra, p));
    // The request gave no year, so 2026 comes from the fixed clock; -1 is the corrector of
    // ACompra.
    EXPECT_EQ(pasos.join(" / "), "descarga / carga ACompra -1 2026 - / muestra Albaranes de Compra");
    EXPECT_TRUE(preguntaAlDescargar);
    EXPECT_FALSE(Estado().Mostrando);

    pasos.clear();
    Apertura a;
    a.Nombre_Form = QStringLiteral("Fact");
    a.ID = 12;
    a.Ano = 2024;
    a.Serie = QStringLiteral("B");
    a.Sin_Pregunta = true;
    EXPECT_TRUE(Abre_Documento(a, p));
    EXPECT_FALSE(preguntaAlDescargar);
    // The question was off during the unload and must be on again here, or later closings would
    // skip it.
    EXPECT_TRUE(Estado().boPreguntaCierre);
    EXPECT_EQ(pasos.join(" / "), "descarga / carga Fact 1 2024 B / muestra Facturas");
    EXPECT_EQ(Estado().ID_Actual, 12);

    pasos.clear();
    descarga = false;
    Apertura pres;
    pres.Nombre_Form = QStringLiteral("Pres");
    EXPECT_FALSE(Abre_Documento(pres, p));
    EXPECT_EQ(pasos.join(" / "), "descarga");
    // A refused unload leaves the state on the previous document, still open, and neither the load
    // nor the caption step runs.
    EXPECT_EQ(Estado().Nombre_Form, "Fact");
    platform::Clock::set(QDateTime());
}

// The layout of a series: a series naming a path or climbing out uses the base file.
TEST_F(UniversalDatos, FicheroSerieNoSaleDeLaCarpeta)
{
    testing_support::writeFile(m_carpeta.file("ConfImpAlb.ini"), "[*1*]\r\n1\r\n2\r\n");
    // ConfImpAlbB.ini doesn't exist yet: the call creates it from the base layout, and the reads
    // below find the same lines in it.
    ConfImp::Fichero_Serie("ConfImpAlb.ini", "B");
    EXPECT_EQ(ConfImp::Fichero(), "ConfImpAlbB.ini");
    EXPECT_TRUE(platform::fileExists(m_carpeta.file("ConfImpAlbB.ini")));
    ConfImp::Lee_Configuraciones_Impresion(ConfImp::Fichero());
    // Lines are counted from 1 after the section mark, so 2 is the second one; an index past the
    // end gives an empty string.
    EXPECT_EQ(ConfImp::Linea_Conf_Impresion(2), "2");
    EXPECT_EQ(ConfImp::Linea_Conf_Impresion(3), "");
    for (const char* serie : {"../../x", "a/b", "a\\b", "..", "c:x"}) {
        SCOPED_TRACE(serie);
        // A marker value: without it, the name left by the previous turn would satisfy the check
        // even if the call did nothing.
        ConfImp::Fichero() = "otro";
        ConfImp::Fichero_Serie("ConfImpAlb.ini", QString::fromUtf8(serie));
        EXPECT_EQ(ConfImp::Fichero(), "ConfImpAlb.ini");
    }
    // Just the base file and the one of series B, so the refused series created no layout here.
    // The count has to come before ModeloConfImp.ini is written, as that name also contains
    // ConfImp.
    EXPECT_EQ(QDir(m_carpeta.path()).entryList(QDir::Files | QDir::Hidden).filter("ConfImp").size(), 2);
    EXPECT_FALSE(QFile::exists(QDir(m_carpeta.path()).absoluteFilePath("../x.ini")));
    // Missing file: the template; a name with a folder part: nothing is read.
    testing_support::writeFile(m_carpeta.file("ModeloConfImp.ini"), "[*1*]\r\nmodelo\r\n");
    ConfImp::Lee_Configuraciones_Impresion("ConfImpFact.ini");
    EXPECT_EQ(ConfImp::Linea_Conf_Impresion(1), "modelo");
    ConfImp::Lee_Configuraciones_Impresion("../ConfImpAlb.ini");
    EXPECT_EQ(ConfImp::Linea_Conf_Impresion(1), "modelo");
}

TEST(UniversalTextos, RespuestaDelDescuentoTotal)
{
    // Applies to values strictly between 0 and 100, with spaces trimmed and either comma or point
    // as the decimal mark: "1,10" is 1.1, not 110. Two separators are refused, even in "1.234,56".
    // A blank answer is Nada, kept apart from No_Valido so that no reply isn't taken for a wrong
    // one; valor is 0 in both.
    const struct {
        const char* respuesta;
        Respuesta_Descuento::Tipo tipo;
        double valor;
    } casos[] = {
        {"50", Respuesta_Descuento::Aplica, 50},   {"12,5", Respuesta_Descuento::Aplica, 12.5},
        {"7.5", Respuesta_Descuento::Aplica, 7.5}, {" 99 ", Respuesta_Descuento::Aplica, 99},
        {"0", Respuesta_Descuento::No_Valido, 0},  {"100", Respuesta_Descuento::No_Valido, 0},
        {"-5", Respuesta_Descuento::No_Valido, 0}, {"diez", Respuesta_Descuento::No_Valido, 0},
        {"5%", Respuesta_Descuento::No_Valido, 0}, {"", Respuesta_Descuento::Nada, 0},
        {"   ", Respuesta_Descuento::Nada, 0},      {"1,10", Respuesta_Descuento::Aplica, 1.1},
        {"1.10", Respuesta_Descuento::Aplica, 1.1}, {"1.234,56", Respuesta_Descuento::No_Valido, 0},
        {"2,5,1", Respuesta_Descuento::No_Valido, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.respuesta);
        const auto r = Descuento_Total(QString::fromUtf8(c.respuesta));
        EXPECT_EQ(r.tipo, c.tipo);
        EXPECT_FLOAT_EQ(r.valor, c.valor);
    }
}
