/*
 * Reads and writes the ticket settings of a series, kept as plain text files in which a value is
 * known by its line position alone. A series becomes a file name, the name a local path, and the
 * lines a Conf_Ticket or a font table; the getters take single values from these, while the load
 * function gathers them all into one Configuracion and the save function writes them back in the
 * same line order. Several readers create a missing file with defaults first, so asking for a
 * value can write to disk. SerieT, Variables and Fuentes_Ticket_Grafico are shared state: some
 * getters fill them and others answer from them, so the order of calls matters.
 */
#include "pos/ConfTicket.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "foundation/nombre_fichero.h"
#include "foundation/rutas.h"
#include "masters/Empresa.h"
#include "masters/Series.h"
#include "platform/file_mark.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace ConfTicket {

// Set by Devuelve_Cliente_Defecto; Ticket_Ampliado and Imprime_Codigo take no series and answer
// for this one.
QString SerieT;
// Filled in parts: Imprime_Hora copies the device lines, Lee_Fuentes_Ticket the graphic flag.
// Carga_Configuracion_Ticket starts from it for whatever the files leave out.
Variables_Impresora Variables;
Tabla_Fuentes Fuentes_Ticket_Grafico;

namespace {

// The static is built at the first call, so a list can be installed whatever the order in which
// static objects start.
Lista_Impresoras& listaImpresorasTicket()
{
    static Lista_Impresoras lista;
    return lista;
}

QString rutaTicket(const QString& nombre)
{
    return Basico::Ruta_Fichero_Local(nombre);
}

std::optional<QStringList> leeTicket(const QString& nombre)
{
    return platform::readLines(rutaTicket(nombre));
}

bool existeTicket(const QString& nombre)
{
    return platform::fileExists(rutaTicket(nombre));
}

// A count or a flag as the readers take it: the leading number, to the nearest whole number.
int enteroTicket(const QString& linea)
{
    // Halves go to the even neighbour under the default rounding mode: 2.5 gives 2, 3.5 gives 4.
    const double v = std::rint(platform::textValue(linea.trimmed()));
    // The range is cut before the conversion, because turning a double that does not fit into an
    // int is undefined.
    return v > 1e9 ? 1000000000 : (v < -1e9 ? -1000000000 : int(v));
}

// Compares without rounding, unlike enteroTicket: "1.4" is not a yes here. An absent line is no
// either, so a caller whose default is yes must test for absence first.
bool esUnoTicket(const std::optional<QString>& linea)
{
    return linea && platform::textValue(linea->trimmed()) == 1;
}

Basico::Registro_Fuente fuenteDefectoTicket()
{
    Basico::Registro_Fuente f;
    f.Nombre = QStringLiteral("Courier New");
    f.Tamano = 10;
    return f;
}

QString banderaTicket(bool b)
{
    return platform::settingsNumber(b ? 1 : 0);
}

} // namespace

// A refused series shares the file of the empty series, which for "ConfImpTicket" is the template:
// saving such a series changes what new series start from.
QString Fichero_Serie(const char* Prefijo, const QString& Serie)
{
    const QString nombre = QLatin1String(Prefijo) + Serie + QStringLiteral(".ini");
    return Basico::Nombre_Fichero_Seguro(nombre) ? nombre : QLatin1String(Prefijo) + QStringLiteral(".ini");
}

QString Fichero_Conf(const QString& Serie) { return Fichero_Serie("ConfImpTicket", Serie); }
QString Fichero_Car(const QString& Serie) { return Fichero_Serie("CarTicket", Serie); }
QString Fichero_Fuentes(const QString& Serie) { return Fichero_Serie("Fuentes_Ticket", Serie); }
QString Fichero_Cliente(const QString& Serie) { return Fichero_Serie("Cliente_Def", Serie); }
QString Fichero_Conc(const QString& Serie) { return Fichero_Serie("ConfConc", Serie); }

void Fija_Lista_Impresoras(Lista_Impresoras lista)
{
    listaImpresorasTicket() = std::move(lista);
}

QStringList Impresoras_Instaladas()
{
    // Calling an empty std::function throws, so the test covers both a list not yet installed and
    // one reset to empty.
    return listaImpresorasTicket() ? listaImpresorasTicket()() : QStringList();
}

// Blank lines inside the text survive: "A\r\n\r\nB" gives "A", "" and "B".
QStringList Lineas_Texto(const QString& Texto)
{
    QStringList lineas;
    QString actual;
    for (const QChar c : Texto) {
        if (c == u'\r') {
            lineas << actual;
            actual.clear();
        } else if (c != u'\n') {
            actual += c;
        }
    }
    // A closing CR adds no empty line: "A\r\n" gives just "A".
    if (!actual.isEmpty())
        lineas << actual;
    return lineas;
}

namespace {

// The order of the calls to siguiente() is the file format. Crea_Ticket and
// Graba_Configuracion_Ticket write the same order, so a line added in one place must be added in
// all three.
std::optional<Conf_Ticket> leeConf(const QString& ruta)
{
    const auto lineas = platform::readLines(ruta);
    if (!lineas)
        return std::nullopt;
    qsizetype i = 0;
    // Hands out the next line and moves on; past the end it gives nullopt and stays there, so a
    // short file leaves the remaining fields absent.
    auto siguiente = [&]() -> std::optional<QString> {
        if (i < lineas->size())
            return lineas->at(i++);
        return std::nullopt;
    };
    Conf_Ticket c;
    c.Nombre_Empresa = siguiente().value_or(QString());
    const int n = enteroTicket(siguiente().value_or(QString()));
    // The second condition keeps a count larger than the file from dereferencing an absent line. A
    // zero or negative count reads nothing.
    for (int k = 0; k < n && i < lineas->size(); ++k)
        c.Datos_Empresa << *siguiente();
    // Eight entries are stored even from a short file, so the captions can be indexed without
    // checking the size.
    for (int k = 0; k < 8; ++k)
        c.Resenas << siguiente().value_or(QString());
    c.Total_Segunda_Moneda = siguiente().value_or(QString());
    const int m = enteroTicket(siguiente().value_or(QString()));
    for (int k = 0; k < m && i < lineas->size(); ++k)
        c.Pie << *siguiente();
    // From here on absence is kept apart from an empty line, since readers give an absent line its
    // own default. A file made from the default lines has 24 lines and ends at Visor, leaving the
    // last three nullopt.
    c.Opcion = siguiente();
    c.Impresora = siguiente();
    c.Caracteres = siguiente();
    c.Inicio = siguiente();
    c.Corte = siguiente();
    c.Apertura = siguiente();
    c.Visor = siguiente();
    c.Puerto_Cajon = siguiente();
    c.Lineas_Finales = siguiente();
    c.Imprimir_Hora = siguiente();
    return c;
}

} // namespace

std::optional<Conf_Ticket> Lee_Conf(const QString& Serie)
{
    // Each series' file kept as read until it changes: the till asks for it at every scan.
    using Guardada = platform::KeptByFile<std::optional<Conf_Ticket>>;
    // The mutex guards the map alone; the file is read after it is released. The pointer taken
    // stays valid because entries are not erased. The key is the path, so series that fall back to
    // the same file share one entry.
    static QMutex mutex;
    static std::map<QString, std::unique_ptr<Guardada>> guardadas;
    const QString ruta = rutaTicket(Fichero_Conf(Serie));
    Guardada* g;
    {
        QMutexLocker lock(&mutex);
        auto& p = guardadas[ruta];
        if (!p)
            p = std::make_unique<Guardada>();
        g = p.get();
    }
    return g->get(ruta, [&] { return leeConf(ruta); });
}

// Works on its own copy, so the settings kept by Lee_Conf stay as the file has them. Name and data
// are decided separately: a typed name can stand beside data lines taken from the shop's identity.
Conf_Ticket Con_Identidad(Conf_Ticket c)
{
    const Empresa::Datos e = Empresa::Lee();
    if (e.Vacia())
        return c;
    const QString nombre = c.Nombre_Empresa.trimmed();
    if ((nombre.isEmpty() || nombre == Nombre_Empresa_Defecto) && !e.Nombre.trimmed().isEmpty())
        c.Nombre_Empresa = e.Nombre.trimmed();
    // Also true for an empty list, so a file with a data count of 0 counts as having no data.
    const bool sinDatos = std::all_of(c.Datos_Empresa.cbegin(), c.Datos_Empresa.cend(),
                                      [](const QString& l) { return l.trimmed().isEmpty(); });
    const QStringList datos = Empresa::Lineas_Datos(e);
    // The placeholders must match line for line; one edited character makes them the shop's own
    // text.
    if ((sinDatos || c.Datos_Empresa == Datos_Empresa_Defecto) && !datos.isEmpty())
        c.Datos_Empresa = datos;
    return c;
}

bool Pie_Iva_Incluido(const Conf_Ticket& c)
{
    // Joining with a blank also finds the phrase when the footer breaks it over two lines, "IVA"
    // and then "INCLUIDO".
    return c.Pie.join(u' ').contains(QStringLiteral("IVA INCLUIDO"), Qt::CaseInsensitive);
}

bool Crea_Ticket(const QString& NombreF)
{
    const QString destino = rutaTicket(NombreF);
    const QString plantilla = rutaTicket(Fichero_Conf(QString()));
    // The template is not copied onto itself: asked for by its own name it gets the default lines,
    // which is how Asegura_Conf renews it.
    if (NombreF != Fichero_Conf(QString()) && platform::fileExists(plantilla)) {
        // Read before the target is opened, because opening truncates: a failed read leaves the
        // target as it was.
        const auto leido = platform::readWholeFile(plantilla);
        if (!leido)
            return false;
        const QByteArray& contenido = *leido;
        QFile d(destino);
        return d.open(QIODevice::WriteOnly | QIODevice::Truncate) && d.write(contenido) == contenido.size();
    }
    const QStringList impresoras = Impresoras_Instaladas();
    QStringList l;
    // Follows the reading order of leeConf: name, data count and data, eight captions, the second
    // currency flag "1", then the footer count "2" with its two lines.
    l << Nombre_Empresa_Defecto << QString::number(Datos_Empresa_Defecto.size()) << Datos_Empresa_Defecto
      << QStringLiteral("N. Ticket: ") << QStringLiteral("Fecha: ") << QStringLiteral("Descripción")
      << QStringLiteral("Cantidad") << QStringLiteral("Importe") << QStringLiteral("TOTAL TICKET: ")
      << QStringLiteral("Entregado:") << QStringLiteral("Devolución:") << QStringLiteral("1")
      << QStringLiteral("2") << QStringLiteral("IVA INCLUIDO") << QStringLiteral("GRACIAS POR SU VISITA");
    if (impresoras.isEmpty())
        l << QStringLiteral("2") << Puerto_Defecto;
    else
        l << QStringLiteral("1") << impresoras.first();
    l << QStringLiteral("30") << Inicio_Defecto << Sin_Corte << Apertura_Defecto << QString();
    return platform::writeLines(destino, l);
}

void Asegura_Conf(const QString& Serie)
{
    // Earlier versions made the desk's page layout of tickets, which bears the settings' name,
    // where no settings were yet: its first line opens a layout section, which no shop's name
    // does. It holds no setting of a till, so it is made again as a missing file is.
    const auto disposicion = [](const QString& s) {
        // An unreadable file does not count as a layout, so a file that exists but cannot be read
        // is left alone.
        const auto c = Lee_Conf(s);
        return c && c->Nombre_Empresa.trimmed().startsWith(QStringLiteral("[*1*]"));
    };
    const QString nombre = Fichero_Conf(Serie);
    if (existeTicket(nombre) && !disposicion(Serie))
        return;
    // (a series' file is made from the template: that one first)
    const QString plantilla = Fichero_Conf(QString());
    // Otherwise Crea_Ticket would copy the layout from the template into the series' file.
    if (nombre != plantilla && existeTicket(plantilla) && disposicion(QString()))
        Crea_Ticket(plantilla);
    Crea_Ticket(nombre);
}

// Besides answering, this loads the series' device settings into Variables. Opcion, Caracteres and
// Lineas_Finales are not among them.
bool Imprime_Hora(const QString& Serie)
{
    const auto c = Lee_Conf(Serie);
    if (!c)
        return false;
    // An absent line leaves the value already in Variables, which may come from the series read
    // before.
    auto guarda = [](QString& destino, const std::optional<QString>& valor) {
        if (valor)
            destino = *valor;
    };
    guarda(Variables.Impresora, c->Impresora);
    guarda(Variables.Inicio, c->Inicio);
    guarda(Variables.Corte, c->Corte);
    guarda(Variables.Apertura, c->Apertura);
    guarda(Variables.Visor, c->Visor);
    guarda(Variables.Puerto_Cajon, c->Puerto_Cajon);
    // An absent line means yes, as in files that end before it; a file that cannot be read gave no
    // above.
    return !c->Imprimir_Hora || esUnoTicket(c->Imprimir_Hora);
}

QString Devuelve_Nombre_Empresa()
{
    const auto c = Lee_Conf(Series::Serie_Defecto());
    return c ? Con_Identidad(*c).Nombre_Empresa : QString();
}

// Each line ends in CR LF, the last one too, unlike Configuracion::Datos, where CR LF stands just
// between lines.
QString Devuelve_Datos_Empresa()
{
    const auto c = Lee_Conf(Series::Serie_Defecto());
    QString texto;
    if (c)
        for (const QString& l : Con_Identidad(*c).Datos_Empresa)
            texto += l + QStringLiteral("\r\n");
    return texto;
}

// Gives a name just for option 1, a system printer. A port (option 2), an absent option and an
// unreadable file all give an empty string, so callers cannot tell them apart.
QString Impresora_Tickets(const QString& Serie)
{
    Asegura_Conf(Serie);
    const auto c = Lee_Conf(Serie);
    if (!c || !c->Opcion || std::rint(platform::textValue(c->Opcion->trimmed())) != 1)
        return QString();
    return c->Impresora.value_or(QString());
}

QString Devuelve_Impresora(const QString& Serie)
{
    return Impresora_Tickets(Serie);
}

Fuentes_Serie Lee_Fuentes(const QString& Serie)
{
    Fuentes_Serie r;
    // Defaults go in first, so elements that a missing or short file does not reach keep Courier
    // New 10.
    for (int e = 1; e <= 13; ++e)
        r.fuentes[e] = fuenteDefectoTicket();
    const auto lineas = leeTicket(Fichero_Fuentes(Serie));
    if (!lineas)
        return r;
    if (!lineas->isEmpty())
        r.Impresora_Grafica = qint16(enteroTicket(lineas->at(0)));
    for (int e = 1; e <= 13; ++e) {
        const qsizetype base = 1 + (e - 1) * 5;
        // A block cut short is dropped whole, so no font mixes read and default values.
        if (base + 4 >= lineas->size())
            break;
        Basico::Registro_Fuente& f = r.fuentes[e];
        f.Negrita = platform::textValue(lineas->at(base).trimmed()) == 1;
        f.Cursiva = platform::textValue(lineas->at(base + 1).trimmed()) == 1;
        f.Nombre = lineas->at(base + 2);
        f.Tamano = float(platform::textValue(lineas->at(base + 3).trimmed()));
        f.Subrayada = platform::textValue(lineas->at(base + 4).trimmed()) == 1;
    }
    return r;
}

void Lee_Fuentes_Ticket(const QString& Serie)
{
    const Fuentes_Serie r = Lee_Fuentes(Serie);
    for (int e = 1; e <= 13; ++e)
        Fuentes_Ticket_Grafico[e] = r.fuentes[e];
    // Without a first line in the file, the flag of the series read before stays.
    if (r.Impresora_Grafica)
        Variables.Impresora_Grafica = *r.Impresora_Grafica;
}

bool Es_Impresion_Grafica(const QString& Serie)
{
    const auto lineas = leeTicket(Fichero_Fuentes(Serie));
    return lineas && !lineas->isEmpty() && platform::textValue(lineas->at(0).trimmed()) == 1;
}

namespace {

// A missing file is created with 25 characters and a margin of 3, then read back; nullopt means it
// could not be read even so.
std::optional<QStringList> leeCarTicket(const QString& Serie)
{
    const QString nombre = Fichero_Car(Serie);
    if (!existeTicket(nombre))
        platform::writeLines(rutaTicket(nombre), {platform::settingsNumber(25), platform::settingsNumber(3)});
    return leeTicket(nombre);
}

} // namespace

qint32 Devuelve_Caracteres_Ticket(const QString& Serie)
{
    const auto l = leeCarTicket(Serie);
    if (!l)
        return 25;
    return l->isEmpty() ? 0 : enteroTicket(l->at(0));
}

qint32 Devuelve_Margen_Ticket(const QString& Serie)
{
    const auto l = leeCarTicket(Serie);
    if (!l)
        return 3;
    // A file with the character count alone is completed on disk, its first line kept, so the next
    // call finds a margin.
    if (l->size() < 2) {
        platform::writeLines(rutaTicket(Fichero_Car(Serie)),
                             {l->isEmpty() ? QString() : l->at(0), platform::settingsNumber(3)});
        return 3;
    }
    return enteroTicket(l->at(1));
}

std::optional<QString> Devuelve_Cliente_Defecto(const QString& Serie)
{
    // Done before any file access, so the series is switched even when the call then fails.
    SerieT = Serie;
    const QString nombre = Fichero_Cliente(Serie);
    if (!existeTicket(nombre)) {
        const QString cliente = QStringLiteral("VENTAS CONTADO");
        if (!platform::writeLines(rutaTicket(nombre), {cliente}))
            return std::nullopt;
        return cliente;
    }
    const auto l = leeTicket(nombre);
    if (!l)
        return std::nullopt;
    return l->isEmpty() ? QString() : l->at(0);
}

// A missing file gives false, but a file with the name alone gives true. Devuelve_Cliente_Defecto
// creates just such a file, so calling it first changes the answer for a new series.
std::optional<bool> Imprime_Datos_Cliente(const QString& Serie)
{
    const QString nombre = Fichero_Cliente(Serie);
    if (!existeTicket(nombre))
        return false;
    const auto l = leeTicket(nombre);
    if (!l)
        return std::nullopt;
    if (l->size() < 2)
        return true;
    return platform::textValue(l->at(1).trimmed()) == 1;
}

int Tipo_Concepto(const QString& Serie)
{
    const auto l = leeTicket(Fichero_Conc(Serie));
    return l && !l->isEmpty() ? enteroTicket(l->at(0)) : 0;
}

// Type 1 gives {true, false}, type 2 {true, true}; a missing file counts as type 0 and gives
// {false, false}.
Forma_Concepto Forma_Concepto_Serie(const QString& Serie)
{
    const int tipo = Tipo_Concepto(Serie);
    return {tipo != 0, tipo == 2};
}

bool Ticket_Ampliado()
{
    return Tipo_Concepto(SerieT) != 0;
}

bool Imprime_Codigo()
{
    return Tipo_Concepto(SerieT) == 2;
}

// "Ana^Gracias" gives "Ana" here and "Gracias" in Devuelve_Mensaje. Without a "^" this part is
// empty and the whole text is the message.
QString Devuelve_Resena_Dependiente(const QString& Cadena)
{
    const qsizetype p = Cadena.indexOf(u'^');
    return p >= 0 ? Cadena.left(p) : QString();
}

QString Devuelve_Mensaje(const QString& Cadena)
{
    const qsizetype p = Cadena.indexOf(u'^');
    return p >= 0 ? Cadena.mid(p + 1) : Cadena;
}

void Acepta_Configuracion()
{
    const auto red = platform::readFirstLine(Basico::Ruta_Fichero(QStringLiteral("Conf_Red.ini")));
    // Without a server folder named there is nothing to choose, so neither the question nor the
    // file is made.
    if (!red || red->trimmed().isEmpty())
        return;
    const bool local = platform::msgBox(QStringLiteral("¿Desea aplicar la configuración tan sólo al ordenador actual?"),
                                        platform::MsgButtons::YesNo, platform::MsgIcon::Question)
        == platform::MsgResult::Yes;
    QDir().mkpath(platform::localFolder());
    if (!platform::writeLines(Basico::Fichero_Abre_En_Local(), {local ? QStringLiteral("1") : QStringLiteral("0")}))
        platform::aviso(QStringLiteral("No se ha podido grabar el fichero \"Abre_En_Local.ini\"."));
}

// Fills its own Configuracion and leaves Variables and Fuentes_Ticket_Grafico alone, but SerieT
// does change, through Devuelve_Cliente_Defecto.
Configuracion Carga_Configuracion_Ticket(const QString& Serie)
{
    Configuracion c;
    Asegura_Conf(Serie);
    const Fuentes_Serie fuentes = Lee_Fuentes(Serie);
    // The whole table is copied first so that entries 0 and 14 to 100, which the file does not
    // hold, keep their working values.
    c.Fuentes = Fuentes_Ticket_Grafico;
    for (int e = 1; e <= 13; ++e)
        c.Fuentes[e] = fuentes.fuentes[e];
    c.Impresora = Variables;
    if (fuentes.Impresora_Grafica)
        c.Impresora.Impresora_Grafica = *fuentes.Impresora_Grafica;
    const int tipo = Tipo_Concepto(Serie);
    // Other types are shown as 0, so a stored 7 becomes 0 at the next save, although
    // Forma_Concepto_Serie treats 7 as an own line.
    c.Tipo_Concepto = tipo >= 0 && tipo <= 2 ? tipo : 0;

    Asegura_Conf(Serie);
    c.Resenas = QStringList(8, QString());
    if (auto f = Lee_Conf(Serie)) {
        // The window shows what the ticket prints: the shop's identity over the placeholders.
        f = Con_Identidad(*f);
        // Saving these values unchanged writes the identity into the file, where Con_Identidad
        // from then on takes it for typed text.
        c.Nombre = f->Nombre_Empresa;
        c.Datos = f->Datos_Empresa.join(QStringLiteral("\r\n"));
        c.Resenas = f->Resenas;
        c.Moneda2 = platform::textValue(f->Total_Segunda_Moneda.trimmed()) == 1;
        const QString pie = f->Pie.join(QStringLiteral("\r\n"));
        if (pie.contains(u'^')) {
            c.Dependiente = Devuelve_Resena_Dependiente(pie);
            c.Mensaje = Devuelve_Mensaje(pie);
        } else {
            c.Mensaje = pie;
        }
        Variables_Impresora& v = c.Impresora;
        // Bounded before the cast, since a quint8 would wrap: 257 would turn into 1, a system
        // printer.
        if (f->Opcion)
            v.Opcion = quint8(qBound(0, enteroTicket(*f->Opcion), 255));
        if (f->Impresora)
            v.Impresora = *f->Impresora;
        // Corte, Apertura and Visor come after Inicio in the file, so they are absent with it. All
        // four are set, or the values of another series copied from Variables would show.
        if (!f->Inicio) {
            v.Inicio = Inicio_Defecto;
            v.Corte = Sin_Corte;
            v.Apertura = Apertura_Defecto;
            v.Visor.clear();
        } else {
            v.Inicio = Inicio_Vigente(*f->Inicio);
            v.Corte = f->Corte.value_or(QString());
            v.Apertura = f->Apertura.value_or(QString());
            v.Visor = f->Visor.value_or(QString());
        }
        v.Puerto_Cajon = f->Puerto_Cajon.value_or(Cajon_En_Impresora);
        v.Lineas_Finales = qint16(f->Lineas_Finales ? enteroTicket(*f->Lineas_Finales) : 0);
        c.Imprimir_Hora = !f->Imprimir_Hora || esUnoTicket(f->Imprimir_Hora);
    }
    // The count comes from "CarTicket", not from the Caracteres line of the main file: a series
    // with new default files shows 25, although its main file says 30.
    c.Impresora.Caracteres = qint16(Devuelve_Caracteres_Ticket(Serie));
    c.Impresora.Margen = qint16(Devuelve_Margen_Ticket(Serie));
    // Must come before Imprime_Datos_Cliente: it creates the missing file, and a new series then
    // loads with the customer printed.
    c.Cliente = Devuelve_Cliente_Defecto(Serie).value_or(QString());
    c.Imprimir_Cliente = Imprime_Datos_Cliente(Serie).value_or(false);
    return c;
}

// Variables and Fuentes_Ticket_Grafico are not updated here; they take the saved values when
// Imprime_Hora and Lee_Fuentes_Ticket next run.
bool Graba_Configuracion_Ticket(const QString& Serie, const Configuracion& c)
{
    Asegura_Conf(Serie);
    const Variables_Impresora& v = c.Impresora;
    QStringList l;
    l << c.Nombre;
    const QStringList datos = Lineas_Texto(c.Datos);
    l << QString::number(datos.size()) << datos;
    // value(k) gives an empty string past the end of the list, so eight lines go out in any case;
    // fewer would shift every later line on reading.
    for (int k = 0; k < 8; ++k)
        l << c.Resenas.value(k);
    l << banderaTicket(c.Moneda2);
    // The "^" is written even when both parts are empty, so loading can split them again. "Ana"
    // with "Gracias\r\nAdiós" is stored as count 2, "Ana^Gracias" and "Adiós".
    const QStringList pie = Lineas_Texto(c.Dependiente + u'^' + c.Mensaje);
    l << QString::number(pie.size()) << pie;
    l << platform::settingsNumber(v.Opcion) << v.Impresora << platform::settingsNumber(v.Caracteres)
      << v.Inicio << v.Corte << v.Apertura << v.Visor << v.Puerto_Cajon
      << platform::settingsNumber(v.Lineas_Finales) << banderaTicket(c.Imprimir_Hora);
    bool bien = platform::writeLines(rutaTicket(Fichero_Conf(Serie)), l);
    // &= still runs the write after an earlier failure, where && would skip it, so one bad file
    // does not keep the others from being saved.
    bien &= platform::writeLines(rutaTicket(Fichero_Car(Serie)),
                                 {platform::settingsNumber(v.Caracteres), platform::settingsNumber(v.Margen)});
    bien &= platform::writeLines(rutaTicket(Fichero_Cliente(Serie)), {c.Cliente, banderaTicket(c.Imprimir_Cliente)});
    QStringList f;
    f << platform::settingsNumber(v.Impresora_Grafica);
    // The five values per element must keep the order Lee_Fuentes expects: bold, italic, name,
    // size, underlined.
    for (int e = 1; e <= 13; ++e) {
        const Basico::Registro_Fuente& fu = c.Fuentes[e];
        // Sizes keep their decimal point, so that 10.5 reads back as 10.5.
        f << banderaTicket(fu.Negrita) << banderaTicket(fu.Cursiva) << fu.Nombre
          << platform::settingsNumber(fu.Tamano, 7) << banderaTicket(fu.Subrayada);
    }
    bien &= platform::writeLines(rutaTicket(Fichero_Fuentes(Serie)), f);
    bien &= platform::writeLines(rutaTicket(Fichero_Conc(Serie)), {platform::settingsNumber(c.Tipo_Concepto)});
    return bien;
}

} // namespace ConfTicket
