/*
 * Holds what the document windows share: the table of document kinds, the single editor state, the
 * reading of stored documents, numbering, and the links between documents. A document lives in the
 * database of its year as a Gral header with Det lines and Obra labour lines, tied together by
 * number and series, and Lee_Documento gathers the three. Abre_Documento runs the caller's unload,
 * load and show steps, filling the shared state between the first and the second. Abridor and
 * Ganchos are hooks that do nothing until they are assigned, so callers here test them first.
 */
#include "documents/Universal.h"

#include "documents/Pasar.h"
#include "foundation/numero_tecleado.h"

#include <QDateTime>
#include <QRegularExpression>

#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "foundation/esquema.h"
#include "foundation/rutas.h"
#include "foundation/valores_sql.h"
#include "masters/Contadores.h"
#include "masters/Impuestos.h"
#include "masters/Series.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"
#include "sales/Marca_Recibo.h"

namespace Universal {

namespace {

// Works on its own copy of the text, so "1,5" comes back as "1.5" and the caller's string is
// unchanged.
QString conPunto(QString texto)
{
    return texto.replace(u',', u'.');
}

// The table name is pasted into the SQL because a name cannot be bound; callers must pass one that
// Tabla_Documento returned. Number and series are bound.
bool existeEn(platform::Database& db, const QString& tabla, qint32 numero, const QString& serie)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT Numero FROM %1 WHERE Numero = ? AND Serie = ?").arg(tabla),
                                 {numero, serie});
    return v.isValid() && !v.isNull();
}

} // namespace

// --- Types ---------------------------------------------------------------------------------

const std::vector<Tipo_Documento>& Tipos()
{
    // The labels are built before the table that copies them, and the table is built once, on the
    // first call. Busca_Tipo hands out pointers into it, which stay good because it never changes
    // afterwards.
    static const QString cliente = QStringLiteral("C&liente:");
    static const QString proveedor = QStringLiteral("&Proveedor:");
    static const QString tienda = QStringLiteral("Tienda:");
    static const std::vector<Tipo_Documento> tipos = {
        {QStringLiteral("Ticket"), Lado::Ventas, cliente, QStringLiteral("ConfImpTicket.ini"),
         QStringLiteral("Tickets o Facturas Simplificadas")},
        {QStringLiteral("Fact"), Lado::Ventas, cliente, QStringLiteral("ConfImpFact.ini"), QStringLiteral("Facturas")},
        {QStringLiteral("Alb"), Lado::Ventas, cliente, QStringLiteral("ConfImpAlb.ini"), QStringLiteral("Albaranes")},
        {QStringLiteral("Pres"), Lado::Ventas, cliente, QStringLiteral("ConfImpPres.ini"), QStringLiteral("Presupuestos")},
        {QStringLiteral("Reps"), Lado::Ventas, cliente, QStringLiteral("ConfImpReps.ini"), QString()},
        {QStringLiteral("Ped"), Lado::Compras, proveedor, QStringLiteral("ConfImpPed.ini"), QStringLiteral("Pedidos")},
        {QStringLiteral("ACompra"), Lado::Compras, proveedor, QStringLiteral("ConfImpACompra.ini"),
         QStringLiteral("Albaranes de Compra")},
        {QStringLiteral("Compras"), Lado::Compras, proveedor, QStringLiteral("ConfImpCompras.ini"),
         QStringLiteral("Facturas de compra")},
        {QStringLiteral("TraspasoSal"), Lado::Traspaso, tienda, QStringLiteral("ConfImpAlb.ini"),
         QStringLiteral("Traspasos-Salida")},
        {QStringLiteral("TraspasoEnt"), Lado::Traspaso, tienda, QStringLiteral("ConfImpAlb.ini"),
         QStringLiteral("Traspasos-Entrada")},
    };
    return tipos;
}

const Tipo_Documento* Busca_Tipo(const QString& codigo)
{
    // The codes are compared exactly, case included; nullptr tells the caller the kind is unknown.
    for (const Tipo_Documento& t : Tipos())
        if (t.codigo == codigo)
            return &t;
    return nullptr;
}

bool EsTraspaso(const QString& Nombre)
{
    const Tipo_Documento* t = Busca_Tipo(Nombre);
    return t && t->lado == Lado::Traspaso;
}

QString Etiqueta_Parte(const QString& Nombre)
{
    // A name that is neither a purchase nor a transfer, even an unknown one, gets the customer
    // label.
    if (EsCompra(Nombre))
        return QStringLiteral("&Proveedor:");
    return EsTraspaso(Nombre) ? QStringLiteral("Tienda:") : QStringLiteral("C&liente:");
}

QString Fichero_Configuracion(const QString& Nombre)
{
    // Both transfer kinds share the delivery note's settings. Other names are built without a
    // check, so "Fact" gives "ConfImpFact.ini".
    if (EsTraspaso(Nombre))
        return QStringLiteral("ConfImpAlb.ini");
    return QStringLiteral("ConfImp") + Nombre + QStringLiteral(".ini");
}

int Corrector_Tipo(const QString& Nombre)
{
    return Signo_Stock_Tipo(Nombre);
}

QString Devuelve_Nombre_Plural(const QString& Nombre)
{
    // A name not listed here, the transfer kinds among them, gives a null string.
    static const QHash<QString, QString> plurales = {
        {QStringLiteral("Fact"), QStringLiteral("Facturas")},
        {QStringLiteral("Alb"), QStringLiteral("Albaranes")},
        {QStringLiteral("Pres"), QStringLiteral("Presupuestos")},
        {QStringLiteral("Reps"), QStringLiteral("Orden de reparación")},
        {QStringLiteral("Compras"), QStringLiteral("Facturas de Compra")},
        {QStringLiteral("ACompra"), QStringLiteral("Albaranes de Compra")},
        {QStringLiteral("Ped"), QStringLiteral("Pedidos")},
        {QStringLiteral("Ticket"), QStringLiteral("Tickets")},
    };
    return plurales.value(Nombre);
}

QString Fichero_Dimensiones(const QString& Nombre)
{
    return QStringLiteral("Dim") + Nombre + QStringLiteral(".ini");
}

std::optional<QString> Tabla_Documento(const QString& Prefijo, const QString& Nombre)
{
    static const QStringList prefijos = {QStringLiteral("Gral"), QStringLiteral("Det"), QStringLiteral("Obra")};
    // Both parts must be on a fixed list before they are joined, since the result goes straight
    // into SQL text: "Gral" and "Fact" give "GralFact", and an unlisted part gives nullopt.
    if (!prefijos.contains(Prefijo) || !Esquema::Tipos_Documento().contains(Nombre))
        return std::nullopt;
    return Prefijo + Nombre;
}

// --- State ---------------------------------------------------------------------------------

Estado_Editor& Estado()
{
    // One state for the whole program, returned by reference: a change made through one caller is
    // seen by the others.
    static Estado_Editor estado;
    return estado;
}

void Vacia_Pagos()
{
    // The three payment names, their three amounts and the vouchers are cleared together, so none
    // is left over from the previous document.
    Estado().FPago = {};
    Estado().IPago = {0, 0, 0};
    Estado().Vales.clear();
}

QStringList Lee_Vendedores(platform::Database& ventas)
{
    QStringList nombres;
    auto rs = ventas.openRecordset(QStringLiteral("SELECT Nombre FROM Vendedores ORDER BY Nombre"));
    // A failed query and an empty table both end with an empty list; sellers with a NULL or empty
    // name are skipped.
    for (; rs && !rs->eof(); rs->moveNext())
        if (!rs->isNull(QStringLiteral("Nombre")) && !rs->text(QStringLiteral("Nombre")).isEmpty())
            nombres << rs->text(QStringLiteral("Nombre"));
    return nombres;
}

QStringList Lee_Vendedores()
{
    auto db = Basico::abreVentas();
    return db ? Lee_Vendedores(*db) : QStringList();
}

// --- Opening -------------------------------------------------------------------------------

bool Abre_Documento(const Apertura& apertura, const Pasos_Apertura& pasos)
{
    Estado_Editor& e = Estado();
    // Unloading comes first because it may refuse, for instance when the user keeps the current
    // document. Returning here leaves the state still describing that document.
    if (pasos.Descarga) {
        // The flag is put back before the result is looked at, so a refused unload does not leave
        // the closing question switched off.
        const bool pregunta = e.boPreguntaCierre;
        if (apertura.Sin_Pregunta)
            e.boPreguntaCierre = false;
        const bool descargada = pasos.Descarga();
        if (apertura.Sin_Pregunta)
            e.boPreguntaCierre = pregunta;
        if (!descargada)
            return false;
    }
    // The load step is handed only the series, so the number, year, sign and kind have to be in
    // the shared state before it runs.
    e.Origenes.clear();
    e.ID_Actual = apertura.ID;
    e.Ano_Actual = apertura.Ano > 0 ? apertura.Ano : platform::Clock::today().year();
    // A sign given by the caller wins even when it is 0, as the purchase order passes it; only an
    // absent one is worked out from the kind.
    e.Corrector = apertura.Corrector.value_or(Corrector_Tipo(apertura.Nombre_Form));
    e.Nombre_Form = apertura.Nombre_Form;
    if (pasos.Carga)
        pasos.Carga(apertura.Serie);
    QString titulo = apertura.Titulo;
    // An explicit title wins; otherwise the kind's title is used, which may itself be empty, as it
    // is for "Reps".
    if (titulo.isEmpty()) {
        const Tipo_Documento* t = Busca_Tipo(apertura.Nombre_Form);
        titulo = t ? t->titulo : QString();
    }
    if (pasos.Muestra)
        pasos.Muestra(titulo);
    e.Mostrando = false;
    return true;
}

std::function<bool(const Apertura&)>& Abridor()
{
    // Starts empty and is returned by reference so that it can be assigned; until then Abre
    // answers false.
    static std::function<bool(const Apertura&)> abridor;
    return abridor;
}

bool Abre(const Apertura& apertura)
{
    return Abridor() ? Abridor()(apertura) : false;
}

bool Abre_Ticket(qint32 Numero, int Ano, const QString& Serie)
{
    Apertura a;
    a.Nombre_Form = QStringLiteral("Ticket");
    // A ticket that is not stored in that year is still opened, with -1 in place of its number.
    a.ID = Existe_Documento(a.Nombre_Form, Numero, Serie, Ano) ? Numero : -1;
    a.Ano = Ano;
    a.Serie = Serie;
    return Abre(a);
}

Servicios& Ganchos()
{
    static Servicios servicios;
    return servicios;
}

QString Cliente_Defecto()
{
    // Without the hook there is no default customer, and Es_Cliente_Defecto is then false for any
    // name.
    return Ganchos().Cliente_Defecto ? Ganchos().Cliente_Defecto(Series::Serie_Defecto()) : QString();
}

bool Es_Cliente_Defecto(const QString& nombre)
{
    const QString defecto = Cliente_Defecto().trimmed();
    // The empty test is needed: without it, a blank name would equal a missing default customer.
    // Spaces at the ends and letter case do not count.
    return !defecto.isEmpty() && nombre.trimmed().compare(defecto, Qt::CaseInsensitive) == 0;
}

// --- A document ----------------------------------------------------------------------------

QString Documento::Forma_Pago() const
{
    // Pago packs two facts in one text: the first character is the paid flag and the rest the
    // payment method. "1Contado" reads as "Contado" here and as paid in Cobrado.
    return Pago ? Pago->mid(1) : QString();
}

bool Documento::Cobrado() const
{
    return Pago && Pago->startsWith(u'1');
}

bool Documento::Con_Recargo() const
{
    // A ticket never carries the surcharge, whatever its RecEq field holds.
    return Nombre_Form != QLatin1String("Ticket") && RecEq && Valor(*RecEq) > 0;
}

bool Existe_Ano(int Ano)
{
    return platform::fileExists(Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(Ano)));
}

std::unique_ptr<platform::Database> Abre_Ano(int Ano)
{
    // A year without a file gives nullptr before an open is tried, so callers can treat it like a
    // failed open.
    if (!Existe_Ano(Ano))
        return nullptr;
    return platform::Database::open(Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(Ano)));
}

std::optional<std::vector<Linea_Obra>> Lee_Obra(platform::Database& ano, const QString& Nombre_Form, qint32 Numero,
                                                const QString& Serie, const QString& Esquema)
{
    const auto tabla = Tabla_Documento(QStringLiteral("Obra"), Nombre_Form);
    if (!tabla)
        return std::nullopt;
    const QString prefijo = Esquema.isEmpty() ? QString() : Esquema + u'.';
    // An empty series also matches rows where it is NULL; any other series must match exactly.
    const QString serie = Serie.isEmpty() ? QStringLiteral("IFNULL(Serie, '') = ?") : QStringLiteral("Serie = ?");
    auto ro = ano.openRecordset(
        QStringLiteral("SELECT * FROM %1%2 WHERE Numero = ? AND %3 ORDER BY rowid").arg(prefijo, *tabla, serie), {Numero, Serie});
    // nullopt means the labour table could not be read, while an empty vector means it was read
    // and holds no lines; Lee_Documento depends on that difference.
    if (!ro)
        return std::nullopt;
    std::vector<Linea_Obra> lineas;
    for (; !ro->eof(); ro->moveNext()) {
        Linea_Obra l;
        // Writes to the target only when the column exists and has a value, so the fields of
        // Linea_Obra otherwise keep their initial values.
        auto n = [&](const QString& c, double& destino) {
            if (ro->hasField(c) && !ro->isNull(c))
                destino = ro->number(c);
        };
        if (ro->hasField(QStringLiteral("Nombre")) && !ro->isNull(QStringLiteral("Nombre")))
            l.Nombre = ro->text(QStringLiteral("Nombre"));
        n(QStringLiteral("Horas"), l.Horas);
        n(QStringLiteral("Precio"), l.Precio);
        n(QStringLiteral("Dto"), l.Dto);
        n(QStringLiteral("Total"), l.Total);
        lineas.push_back(l);
    }
    return lineas;
}

std::optional<Documento> Lee_Documento(platform::Database& ano, const QString& Nombre_Form, qint32 Numero,
                                       const QString& Serie, const QString& Moneda, const QString& Esquema)
{
    const auto gral = Tabla_Documento(QStringLiteral("Gral"), Nombre_Form);
    if (!gral)
        return std::nullopt;
    // Esquema names an attached database: a non-empty one puts "name." in front of each table, an
    // empty one leaves the table names plain.
    const QString prefijo = Esquema.isEmpty() ? QString() : Esquema + u'.';
    auto rs = ano.openRecordset(QStringLiteral("SELECT * FROM %1%2 WHERE Numero = ? AND Serie = ?").arg(prefijo, *gral),
                                {Numero, Serie});
    if (!rs || rs->eof())
        return std::nullopt;
    Documento d;
    d.Nombre_Form = Nombre_Form;
    d.Serie = Serie;
    d.Numero = Numero;
    // These two helpers treat a missing column like a NULL one, so a table that lacks some columns
    // can still be read. They use the open header row and must not be called after rs is reset
    // below.
    auto texto = [&](const char* campo) -> std::optional<QString> {
        const QString c = QString::fromUtf8(campo);
        if (!rs->hasField(c) || rs->isNull(c))
            return std::nullopt;
        return rs->text(c);
    };
    auto numero = [&](const char* campo) -> std::optional<double> {
        const QString c = QString::fromUtf8(campo);
        if (!rs->hasField(c) || rs->isNull(c))
            return std::nullopt;
        return rs->number(c);
    };
    if (auto v = numero("NivelPrec"))
        d.NivelPrec = int(*v);
    d.CProv = texto("CProv");
    if (auto v = texto("Fecha")) {
        // A date text that cannot be read leaves Fecha unset instead of failing the whole
        // document.
        const QDateTime f = platform::dateFromDb(*v);
        if (f.isValid())
            d.Fecha = f.date();
    }
    d.Cliente = texto("Cliente");
    d.CodCli = texto("CodCli");
    d.Calle = texto("Calle").value_or(QString());
    d.Poblacion = texto("Población").value_or(QString());
    d.Provincia = texto("Provincia").value_or(QString());
    d.CPostal = texto("CPostal").value_or(QString());
    d.Tfno = texto("Tfno").value_or(QString());
    d.DNI = texto("DNI").value_or(QString());
    d.FacturarA = texto("FacturarA").value_or(QString());
    d.CodFacturarA = texto("CodFacturarA").value_or(QString());
    d.Vendedor = texto("Vendedor").value_or(QString());
    d.Pago = texto("Pago");
    d.Observaciones = texto("Observaciones").value_or(QString());
    d.Tipo = texto("Tipo").value_or(QString());
    d.Marca = texto("Marca").value_or(QString());
    d.Modelo = texto("Modelo").value_or(QString());
    d.NSerie = texto("NSerie").value_or(QString());
    d.Reparacion = texto("Reparacion").value_or(QString());
    d.Averia = texto("Averia").value_or(QString());
    d.Tecnico = texto("Tecnico").value_or(QString());
    if (auto v = numero("Iva"))
        d.Iva = Basico::Numero_SQL(*v);
    if (auto v = numero("Desglose"))
        d.Desglose = int(*v);
    d.Hora = texto("Hora");
    for (int i = 0; i < 3; ++i) {
        // Builds the column names FPago1 to FPago3 and IPago1 to IPago3; an absent name becomes
        // empty text and an absent amount 0.
        const QByteArray f = "FPago" + QByteArray::number(i + 1);
        const QByteArray m = "IPago" + QByteArray::number(i + 1);
        d.FPago[i] = texto(f.constData()).value_or(QString());
        d.IPago[i] = numero(m.constData()).value_or(0);
    }
    if (auto v = numero("IvaFijado"))
        d.IvaFijado = *v;
    if (auto v = numero("REqFijado"))
        d.REqFijado = *v;
    if (auto v = numero("RecEq"))
        d.RecEq = Basico::Numero_SQL(*v);
    if (auto v = numero("Retencion"))
        d.Retencion = Basico::Numero_SQL(*v);
    d.ImpTDescAbs = numero("ImpTDescAbs");
    d.TDescAbs = texto("TDescAbs").value_or(QString());
    d.Envio = texto("Envio");
    if (auto v = numero("Iva_Incluido"))
        d.Iva_Incluido = int(*v);
    // Read as a 64-bit integer and not through the numero helper, because a double cannot hold
    // every whole number above 2^53.
    if (auto v = rs->hasField(QStringLiteral("Sello")) ? rs->value(QStringLiteral("Sello")) : QVariant(); !v.isNull())
        d.Sello = v.toLongLong();
    // The header has been copied, so its recordset is closed before the labour and line queries
    // start.
    rs.reset();

    // Labour lines.
    auto obra = Lee_Obra(ano, Nombre_Form, Numero, Serie, Esquema);
    // Records whether the labour was read. Without a schema a failure here is tolerated, and this
    // flag is the caller's sign that an empty Obra may not be the real content; with a schema the
    // whole read fails.
    d.Obra_Leida = bool(obra);
    if (!obra && !Esquema.isEmpty())
        return std::nullopt;
    if (obra)
        d.Obra = std::move(*obra);

    // Lines.
    const auto det = Tabla_Documento(QStringLiteral("Det"), Nombre_Form);
    auto rl = ano.openRecordset(QStringLiteral("SELECT * FROM %1%2 WHERE Numero = ? AND Serie = ?").arg(prefijo, *det),
                                {Numero, Serie});
    // As with the labour, a failed line query is fatal with a schema; without one, the document
    // comes back with no lines.
    if (!rl && !Esquema.isEmpty())
        return std::nullopt;
    const bool moneda1 = Moneda == QLatin1String("1");
    // Fetched at most once per document, and only when a line has no rate of its own.
    std::optional<double> tasaDefecto;
    for (int pos = 1; rl && !rl->eof(); rl->moveNext(), ++pos) {
        auto t = [&](const QString& c) {
            return rl->hasField(c) && !rl->isNull(c) ? rl->text(c) : QString();
        };
        Linea l;
        // The row number is counted from 1 while reading, not taken from the table.
        l[0] = QString::number(pos);
        l[1] = t(QStringLiteral("CBarras"));
        l[2] = t(QStringLiteral("Concepto"));
        l[3] = conPunto(t(QStringLiteral("Cantidad")));
        // The active currency picks the price column, and the amount below follows the same
        // choice, so the two must stay in step.
        l[4] = conPunto(t(moneda1 ? QStringLiteral("PVPMon1") : QStringLiteral("PVPMon2")));
        const QString dto = conPunto(t(QStringLiteral("Dto")));
        // A discount of zero is shown as blank, so "0" and "0.00" both become empty text.
        l[5] = Valor(dto) == 0 ? QString() : dto;
        l[6] = conPunto(t(moneda1 ? QStringLiteral("TotalMon1") : QStringLiteral("TotalMon2")));
        l[7] = t(QStringLiteral("NSerie"));
        // Only a missing or NULL rate takes the default; a stored 0 is a real rate and is kept.
        if (rl->hasField(QStringLiteral("Tasa")) && !rl->isNull(QStringLiteral("Tasa"))) {
            l[8] = Basico::Numero_SQL(rl->number(QStringLiteral("Tasa")));
        } else {
            if (!tasaDefecto)
                tasaDefecto = Impuestos::Devuelve_Tasa_Defecto();
            l[8] = Basico::Numero_SQL(*tasaDefecto);
        }
        d.Lineas.push_back(l);
    }
    return d;
}

std::optional<Documento> Lee_Documento(const QString& Nombre_Form, qint32 Numero, const QString& Serie, int Ano,
                                       const QString& Moneda)
{
    auto db = Abre_Ano(Ano);
    if (!db)
        return std::nullopt;
    return Lee_Documento(*db, Nombre_Form, Numero, Serie, Moneda);
}

// --- Numbering -----------------------------------------------------------------------------

bool Existe_Documento(const QString& NForm, qint32 Numero, const QString& Serie, int Ano)
{
    const auto tabla = Tabla_Documento(QStringLiteral("Gral"), NForm);
    auto db = tabla ? Abre_Ano(Ano) : nullptr;
    // False also covers an unknown kind and a year that cannot be opened, so it does not prove
    // that the number is free.
    return db && existeEn(*db, *tabla, Numero, Serie);
}

qint32 Refresca_Numero(const QString& NForm, qint32 Numero, const QString& Serie, int Ano, qint32 ID_Actual)
{
    // A document that is already stored keeps its number; only a new one, marked by -1, may be
    // renumbered.
    if (ID_Actual != -1)
        return Numero;
    const auto tabla = Tabla_Documento(QStringLiteral("Gral"), NForm);
    auto db = tabla ? Abre_Ano(Ano) : nullptr;
    // A number still free is kept, and so is the number when the year's database cannot be opened.
    if (!db || !existeEn(*db, *tabla, Numero, Serie))
        return Numero;
    const qint32 contador = Contadores::Devuelve_Ultimo(NForm, Serie);
    // The search starts above both the taken number and the counter: with the counter at 12, a
    // taken 15 starts at 16 and a taken 5 starts at 13.
    qint32 n = Numero > contador ? Numero + 1 : contador + 1;
    // Numbers already stored past the counter are stepped over; the limit keeps the increment from
    // overflowing.
    while (n < std::numeric_limits<qint32>::max() && existeEn(*db, *tabla, n, Serie))
        ++n;
    return n;
}

qint64 Numero_Propuesto(const QString& NForm, const QString& Serie)
{
    // Runs before the counter is read, so the proposal follows from the counters as this call
    // leaves them.
    Basico::Atiende_Ano_Nuevo();
    // Widened before adding, so a counter at 2147483647 gives 2147483648 instead of overflowing.
    return qint64(Contadores::Devuelve_Ultimo(NForm, Serie)) + 1;
}

// --- Navigation and links ------------------------------------------------------------------

Posicion Anterior(const QString& NForm, qint32 Numero, int Ano)
{
    // Steps by number alone without checking that the document exists: 5 goes to 4 in the same
    // year, and from 1 the move is to the last one of the year before.
    if (Numero > 1)
        return {Numero - 1, Ano};
    if (!Existe_Ano(Ano - 1))
        return {1, Ano};
    const qint32 n = Ultimo_Numero(Ano - 1, NForm, Numero);
    // When the year before has no document of this kind, the position stays at 1 of the current
    // year.
    if (n > 0)
        return {n, Ano - 1};
    return {1, Ano};
}

Posicion Siguiente(qint32 Numero, int Ano)
{
    return {Numero + 1, Ano};
}

Enlace_Destino Decodifica_Envio(const std::optional<QString>& Envio, const QString& Nombre_Form)
{
    Enlace_Destino r;
    if (!Enlace_Visible(Envio))
        return r;
    r.hay = true;
    const Enlace e = Lee_Enlace(*Envio);
    r.numero = e.Texto_Numero;
    r.ano = e.Ano.value_or(0);
    const QString n = r.numero;
    const QString crlf = QStringLiteral("\r\n");
    // The kind of link is judged by its first letter, in capitals. An empty kind gives a null
    // character that matches no branch, so the result then has a number but no captions.
    const QChar tipo = e.Tipo.isEmpty() ? QChar() : e.Tipo.at(0).toUpper();
    // A null text means "leave that caption alone", which differs from an empty one. The fija_
    // flags tell the caller which captions to write; the number is appended to each caption set
    // here.
    auto fija = [&](const QString& paso, const QString& destino, const QString& tooltip) {
        r.paso = paso + crlf + n;
        r.fija_paso = true;
        if (!destino.isNull()) {
            r.destino = destino + n;
            r.fija_destino = true;
        }
        if (!tooltip.isNull()) {
            r.tooltip = tooltip + n;
            r.fija_tooltip = true;
        }
    };
    if (tipo == u'A') {
        fija(QStringLiteral("Con Albarán Nº:"), QStringLiteral("Pasado a Alb."), QStringLiteral("Ver Albarán "));
        r.destino_visible = true;
    } else if (tipo == u'P') {
        fija(QStringLiteral("Con Presup. Nº:"), QStringLiteral("Pasado a Pres."), QStringLiteral("Ver Presupuesto "));
        r.destino_visible = true;
    } else if (tipo == u'F') {
        fija(QStringLiteral("Con Factura Nº:"), QStringLiteral("Pasado a Fact."), QStringLiteral("Ver Factura "));
        r.destino_visible = true;
    } else if (tipo == u'R' && e.Tipo.startsWith(QLatin1String("Rep"))) {
        // Repairs and receipts both begin with R, so this longer test must stay ahead of the two
        // receipt branches.
        fija(QStringLiteral("Con Reparación Nº:"), QStringLiteral("Pasado a Rep."), QStringLiteral("Ver Reparación "));
        r.destino_visible = true;
    } else if (tipo == u'R' && Nombre_Form == QLatin1String("Alb")) {
        // On a delivery note a receipt link sets only the step text and shows no destination;
        // whether the note can still be passed on comes from the link itself.
        fija(QStringLiteral("Con Recibo Nº:"), QString(), QString());
        r.destino_visible = false;
        r.pasable = e.Recibo();
    } else if (tipo == u'R') {
        fija(QStringLiteral("Con Recibo Nº:"), QStringLiteral("Pasado a Rec."), QString());
        r.destino_visible = true;
    } else if (tipo == u'C') {
        fija(QStringLiteral("Con Factura Nº:"), QStringLiteral("Pasado a FCompra."),
             QStringLiteral("Ver Factura compra "));
        r.destino_visible = true;
    }
    return r;
}

QStringList Tipos_Pasar_Enlace(const QString& Nombre_Form, const std::optional<QString>& Envio)
{
    QStringList tipos = Tipos_Pasar(Nombre_Form);
    // Once the document has a receipt, only the targets able to carry it remain; a target that
    // Destino_Pasar does not know is dropped too.
    if (Marca_Recibo(Envio, 0))
        tipos.removeIf([](const QString& t) {
            const auto d = Destino_Pasar(t);
            return !d || !Lleva_Recibo(d->Codigo);
        });
    return tipos;
}

std::optional<Destino_Enlace> Tipo_Destino(const QString& Caption, const QString& Nombre_Form)
{
    // Undoes the caption made by Decodifica_Envio. "Pasado a " is 9 characters long, so "Pasado a
    // Alb.123" leaves "Alb.123", which splits at the point into the code "Alb" and the number
    // "123". Changing that caption's wording breaks this cut.
    const QString resto = Caption.mid(9);
    const int punto = resto.indexOf(u'.');
    if (punto < 0)
        return std::nullopt;
    const QString codigo = resto.left(punto);
    const QString numero = resto.mid(punto + 1);
    QString tipo;
    // The same word leads to different kinds by side: "Alb" is ACompra on a purchase and Alb on a
    // sale.
    if (EsCompra(Nombre_Form)) {
        if (codigo == QLatin1String("FCompra"))
            tipo = QStringLiteral("Compras");
        else if (codigo == QLatin1String("Alb"))
            tipo = QStringLiteral("ACompra");
    } else if (codigo == QLatin1String("Alb") || codigo == QLatin1String("Pres") || codigo == QLatin1String("Fact")) {
        tipo = codigo;
    } else if (codigo == QLatin1String("Rep")) {
        tipo = QStringLiteral("Reps");
    }
    // A code without a window of its own here, such as "Rec" for receipts, gives nullopt.
    if (tipo.isEmpty())
        return std::nullopt;
    return Destino_Enlace{tipo, numero};
}

bool EsIvaIncluido(qint32 Numero, const QString& Serie, const QString& NForm, platform::Database& ano)
{
    // Tickets and purchases are settled by their kind without a query; only the other kinds depend
    // on the stored mark.
    if (NForm == QLatin1String("Ticket"))
        return true;
    if (EsCompra(NForm))
        return false;   // purchases are net, whatever mark an earlier version stored
    const auto tabla = Tabla_Documento(QStringLiteral("Gral"), NForm);
    if (!tabla)
        return false;
    const QVariant v = ano.scalar(
        QStringLiteral("SELECT Iva_Incluido FROM %1 WHERE Numero = ? AND Serie = ?").arg(*tabla), {Numero, Serie});
    // A missing document or a NULL mark counts as net.
    return v.isValid() && !v.isNull() && v.toLongLong() == 1;
}

// --- Texts ---------------------------------------------------------------------------------

Respuesta_Descuento Descuento_Total(const QString& respuesta)
{
    // A blank answer returns the default-built result, which keeps it apart from No_Valido, used
    // for text that is no number.
    if (respuesta.trimmed().isEmpty())
        return {};
    const auto numero = Basico::Lee_Numero_Tecleado(respuesta);
    if (!numero)
        return {Respuesta_Descuento::No_Valido, 0};
    const double v = *numero;
    // Both ends are excluded: 0 and 100 are refused, while 0.5 and 99.9 apply.
    if (v > 0 && v < 100)
        return {Respuesta_Descuento::Aplica, v};
    return {Respuesta_Descuento::No_Valido, 0};
}

double Valor(const QString& texto)
{
    return Basico::Numero_Tecleado(texto);
}

qint32 Entero(const QString& texto)
{
    const double v = Valor(texto);
    // The limits are checked before the conversion because casting a double outside the range of
    // qint32 is undefined in C++. A typed 3000000000 gives 2147483647, and 2.6 is rounded to 3.
    if (v >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (v <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(qRound64(v));
}

} // namespace Universal
