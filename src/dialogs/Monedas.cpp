#include "dialogs/Monedas.h"
#include "dialogs/Monedas_Fichero.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "foundation/globales.h"
#include "foundation/rutas.h"
#include "platform/file_mark.h"
#include "platform/files.h"
#include "platform/itemfile.h"
#include "platform/messages.h"

namespace Monedas {

namespace {

// Beyond this the decimals only add zeros; a larger value in the file is taken as this one.
constexpr int kMaxDecimales = 30;

// A decimals value as the file must hold it: a number (blanks around it aside) of at most
// kMaxDecimales either way; nullopt for anything else.
std::optional<double> monedasDecimalesValidos(const QString& item)
{
    bool ok = false;
    const double valor = item.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(valor) || std::fabs(valor) > kMaxDecimales)
        return std::nullopt;
    return valor;
}

// The file read once: its lines, its items and the decimals items read as numbers (the formats
// ask at every amount).
struct Contenido {
    QStringList lineas;
    QStringList items;
    std::vector<std::optional<double>> decimales;   // by item
};

Contenido contenidoDe(const QStringList& lineas)
{
    Contenido c {lineas, platform::readItems(lineas.join(QStringLiteral("\r\n"))), {}};
    for (const QString& item : c.items)
        c.decimales.push_back(monedasDecimalesValidos(item));
    return c;
}

std::optional<Contenido> lee()
{
    const auto lineas = platform::readLines(Basico::Ruta_Fichero(Fichero()));
    if (!lineas)
        return std::nullopt;
    return contenidoDe(*lineas);
}

// The older layout: eight values on eight lines. The ten-line layout with empty symbols also
// holds eight values (empty lines are no items), on more lines.
std::optional<QString> monedasMotivoDano(const Contenido& c);

// A damaged file is never converted: its garbage would become numbers.
bool esAntiguo(const Contenido& c)
{
    return c.items.size() == 8 && c.lineas.size() <= 8 && !monedasMotivoDano(c);
}

void convierte()
{
    Ajustes ajustes = Lee_Ajustes();
    ajustes.Simbolo.clear();
    Graba_Ajustes(ajustes);
}

// The file as the formats last read it.
struct CacheMonedas {
    QString ruta;
    platform::FileMark marca;
    bool fiable = false;
    Contenido contenido;
};

QMutex g_monedasMutex;
std::optional<CacheMonedas> g_monedasCache;
int g_monedasLecturas = 0;

// The file's contents for the formats: read when the data folder or the file changed since the
// last reading (an old file converted first).
std::optional<Contenido> contenidoLeido();

// Held while the till is open (platform::SettingsHold): the formats are asked for at every line.
std::optional<Contenido> contenidoFormatos()
{
    static platform::HeldSetting<std::optional<Contenido>> retenido {platform::HeldFrom::Files};
    return retenido.get(contenidoLeido);
}

std::optional<Contenido> contenidoLeido()
{
    const QString ruta = Basico::Ruta_Fichero(Fichero());
    QMutexLocker bloqueo(&g_monedasMutex);
    for (int vuelta = 0;; ++vuelta) {
        const auto marca = platform::fileMark(ruta);
        if (!marca) {
            g_monedasCache.reset();
            return std::nullopt;
        }
        if (g_monedasCache && g_monedasCache->fiable && g_monedasCache->ruta == ruta
            && g_monedasCache->marca == *marca)
            return g_monedasCache->contenido;
        auto contenido = lee();
        ++g_monedasLecturas;
        if (!contenido) {
            g_monedasCache.reset();
            return std::nullopt;
        }
        if (vuelta == 0 && esAntiguo(*contenido)) {
            convierte();
            continue;
        }
        const bool fiable = platform::markSettled(*marca);
        g_monedasCache = CacheMonedas{ruta, *marca, fiable, *contenido};
        return contenido;
    }
}

// The decimals item of a currency (itemMoneda1 is currency 1's; currency 2's follows it).
std::optional<double> decimalesMoneda(int itemMoneda1, const QString& Tipo_Moneda)
{
    const auto contenido = contenidoFormatos();
    const int item = platform::textValue(Tipo_Moneda) == 1 ? itemMoneda1 : itemMoneda1 + 1;
    if (!contenido || contenido->items.size() < item)
        return std::nullopt;
    return contenido->decimales.at(size_t(item - 1));
}

// Why the file cannot give the currencies, or nullopt when it can.
std::optional<QString> monedasMotivoDano(const Contenido& c)
{
    if (c.items.size() < 8)
        return QStringLiteral("faltan valores");
    const QString activa = c.items.at(2).trimmed();
    if (activa != QLatin1String("1") && activa != QLatin1String("2"))
        return QStringLiteral("la moneda activa no es 1 ni 2");
    bool ok = false;
    const double cambio = c.items.at(3).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(cambio) || cambio <= 0)
        return QStringLiteral("el cambio entre monedas no es un número mayor que 0");
    for (int i = 4; i < 8; ++i) {
        if (!monedasDecimalesValidos(c.items.at(i)))
            return QStringLiteral("el valor %1 no es un número de decimales").arg(i + 1);
    }
    return std::nullopt;
}

// The safety copy: the last sound file this till read, kept in its own folder.
QString monedasCopiaSeguridad()
{
    return platform::localFolder() + QStringLiteral("/money.jpg.copia");
}

void monedasGuardaCopia(const Contenido& c)
{
    if (platform::readLines(monedasCopiaSeguridad()) == c.lineas)
        return;
    QDir().mkpath(platform::localFolder());
    platform::writeLines(monedasCopiaSeguridad(), c.lineas);
}

// A damaged file: the user is told by name and offered the safety copy when it is sound. True
// when the copy was put back.
bool monedasOfreceCopia(const QString& motivo)
{
    const QString dano = QStringLiteral("El archivo %1 está dañado: %2.").arg(Fichero(), motivo);
    const auto copia = platform::readLines(monedasCopiaSeguridad());
    const bool sana = copia
        && !monedasMotivoDano(contenidoDe(*copia));
    if (!sana) {
        platform::msgBox(dano + QStringLiteral(" Configure las monedas y decimales antes de trabajar con importes."),
                         platform::MsgButtons::Ok, platform::MsgIcon::Critical, QStringLiteral("Atención"));
        return false;
    }
    const QString fecha =
        QFileInfo(monedasCopiaSeguridad()).lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    const auto respuesta = platform::msgBox(
        dano + QStringLiteral(" ¿Desea recuperar la copia de seguridad guardada el %1?").arg(fecha),
        platform::MsgButtons::YesNo, platform::MsgIcon::Critical, QStringLiteral("Atención"));
    if (respuesta != platform::MsgResult::Yes) {
        platform::msgBox(QStringLiteral("Configure las monedas y decimales antes de trabajar con importes."),
                         platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
        return false;
    }
    return platform::writeLinesOrTell(Basico::Ruta_Fichero(Fichero()), *copia);
}

QString formato(int itemMoneda1, const QString& Tipo_Moneda, double Cantidad)
{
    const auto decimales = decimalesMoneda(itemMoneda1, Tipo_Moneda);
    if (!decimales)
        return QString();
    return Formato_Decimales(Cantidad, *decimales);
}

// Adds one unit to the last digit of a string of digits.
// |Cantidad| rounded to `decimales` places, halves away from zero, on its 15 significant
// digits (so that 2.675 is taken as written, not as the binary value just below it): the
// rounded value is `Unidades` x 10^-decimales, written as `Unidades` followed by `Ceros` zeros.
struct Redondeo {
    std::uint64_t Unidades = 0;
    int Ceros = 0;
};

constexpr double kPotencias10Doble[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

constexpr std::uint64_t kPotencias10[] = {1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL,
                                          10000000ULL, 100000000ULL, 1000000000ULL, 10000000000ULL,
                                          100000000000ULL, 1000000000000ULL, 10000000000000ULL,
                                          100000000000000ULL, 1000000000000000ULL};

Redondeo redondea(double Cantidad, int decimales)
{
    Redondeo r;
    const double a = std::fabs(Cantidad);
    if (a == 0)
        return r;
    // The 15 significant digits: "d.dddddddddddddde+XX", the closest to the binary value.
    char buffer[32];
    const auto fin = std::to_chars(buffer, buffer + sizeof buffer, a, std::chars_format::scientific, 14).ptr;
    std::uint64_t digitos = std::uint64_t(buffer[0] - '0');
    for (int i = 2; i < 16; ++i)
        digitos = digitos * 10 + std::uint64_t(buffer[i] - '0');
    int exponente = 0;
    for (const char* c = buffer + 18; c < fin; ++c)
        exponente = exponente * 10 + (*c - '0');
    if (buffer[17] == '-')
        exponente = -exponente;
    // The digits are worth digitos x 10^(exponente - 14): in units of the last decimal, x 10^k.
    const int k = exponente - 14 + decimales;
    if (k >= 0) {
        r.Unidades = digitos;
        r.Ceros = k;
    } else if (k >= -15) {
        const std::uint64_t d = kPotencias10[-k];
        r.Unidades = digitos / d + ((digitos % d) * 2 >= d ? 1 : 0);
    }
    return r;
}

// A rounding written as "123.45" ("123" for no decimals), with a leading "-" when asked.
QString texto(const Redondeo& r, int decimales, bool negativo)
{
    char cifras[24];
    const int n = int(std::to_chars(cifras, cifras + sizeof cifras, r.Unidades).ptr - cifras);
    // Digits, then the zeros, then at least one digit before the point.
    const int largo = std::max(n + r.Ceros, decimales + 1);
    QString t(largo + (decimales > 0 ? 1 : 0) + (negativo ? 1 : 0), Qt::Uninitialized);
    QChar* out = t.data();
    if (negativo)
        *out++ = u'-';
    const int entero = largo - decimales;
    for (int i = 0; i < largo; ++i) {
        if (i == entero)
            *out++ = u'.';
        const int j = i - (largo - n - r.Ceros);   // position among the digits
        *out++ = QChar(j >= 0 && j < n ? char16_t(cifras[j]) : u'0');
    }
    return t;
}

// The decimals a settings value gives (Formato_Decimales), and whether it asks for a bare point.
int decimalesDe(double Decimales, bool* puntoSolo)
{
    int decimales = 0;
    *puntoSolo = false;
    if (Decimales != 0) {
        const double tope = std::fmin(std::fabs(Decimales), kMaxDecimales);
        decimales = Decimales < 0 ? 0 : int(std::round(tope));
        *puntoSolo = decimales == 0;
    }
    return decimales;
}

// A name or symbol as written: in quotes where item reading would split it (a comma) or skip it
// (empty or blank: an empty line is no item, and the values after it would move up).
QString textoItem(const QString& texto, bool vacioEntreComillas)
{
    if (texto.contains(u',') || (vacioEntreComillas && texto.trimmed().isEmpty()))
        return platform::quotedItem(texto);
    return texto;
}

// A line read whole: a value written in quotes loses them.
QString sinComillas(const QString& linea)
{
    const QString limpia = linea.trimmed();
    if (limpia.size() >= 2 && limpia.startsWith(u'"') && limpia.endsWith(u'"'))
        return limpia.mid(1, limpia.size() - 2);
    return linea;
}

QString textoNumero(double valor)
{
    return QString::number(valor, 'g', 15);
}

} // namespace

QString Fichero()
{
    return QStringLiteral("money.jpg");
}

QString Formato_Decimales(double Cantidad, double Decimales)
{
    if (!std::isfinite(Cantidad))
        Cantidad = 0;
    bool puntoSolo = false;
    const int decimales = decimalesDe(Decimales, &puntoSolo);
    const Redondeo r = redondea(Cantidad, decimales);
    const QString t = texto(r, decimales, Cantidad < 0 && r.Unidades != 0);
    return puntoSolo ? t + u'.' : t;
}

double Redondea_Decimales(double Cantidad, double Decimales)
{
    if (!std::isfinite(Cantidad))
        return 0;
    bool puntoSolo = false;
    const int decimales = decimalesDe(Decimales, &puntoSolo);
    const Redondeo r = redondea(Cantidad, decimales);
    if (r.Unidades == 0)
        return 0;
    // Both factors exact (under 2^53 and 10^22): one operation rounds as reading the text does.
    const int potencia = r.Ceros - decimales;
    double valor = 0;
    if (potencia >= 0 && potencia <= 22)
        valor = double(r.Unidades) * kPotencias10Doble[potencia];
    else if (potencia < 0 && potencia >= -22)
        valor = double(r.Unidades) / kPotencias10Doble[-potencia];
    else
        return Formato_Decimales(Cantidad, decimales).toDouble();
    return Cantidad < 0 ? -valor : valor;
}

std::optional<double> Decimales_Final(const QString& Tipo_Moneda)
{
    return decimalesMoneda(7, Tipo_Moneda);
}

std::optional<double> Decimales_Articulo(const QString& Tipo_Moneda)
{
    return decimalesMoneda(5, Tipo_Moneda);
}

QString Formato_Moneda_Final(const QString& Tipo_Moneda, double Cantidad)
{
    return formato(7, Tipo_Moneda, Cantidad);
}

QString Formato_Moneda_Articulo(const QString& Tipo_Moneda, double Cantidad)
{
    return formato(5, Tipo_Moneda, Cantidad);
}

QString Formato_Precio_Guardado(const QString& Tipo_Moneda, double Precio)
{
    const int decimales = std::max(0, int(Decimales_Articulo(Tipo_Moneda).value_or(2)));
    QString t = Formato_Decimales(Precio, decimales + 4);
    const qsizetype punto = t.indexOf(u'.');
    if (punto < 0)
        return t;
    while (t.size() - punto - 1 > decimales && t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    return t;
}

int Lecturas_Formatos()
{
    QMutexLocker bloqueo(&g_monedasMutex);
    return g_monedasLecturas;
}

void Actualiza()
{
    const auto contenido = lee();
    if (contenido && esAntiguo(*contenido))
        convierte();
}

bool Establece_Valores()
{
    Actualiza();
    const auto contenido = lee();
    if (!contenido)
        return false;
    // Nothing is taken from a damaged file: its safety copy is offered.
    if (const auto motivo = monedasMotivoDano(*contenido)) {
        if (!monedasOfreceCopia(*motivo))
            return false;
    } else {
        monedasGuardaCopia(*contenido);
    }
    auto lector = platform::ItemReader::fromFile(Basico::Ruta_Fichero(Fichero()));
    if (!lector)
        return false;
    // Each value read goes to its global at once; a missing one stops the reading.
    auto lee = [&lector](QString& destino) {
        if (lector->atEnd())
            return false;
        destino = lector->next();
        return true;
    };
    QString cambio;
    QString omitido;
    if (!lee(Basico::Nombre_Moneda1) || !lee(Basico::Nombre_Moneda2) || !lee(Basico::Moneda_Activa))
        return false;
    if (!lee(cambio))
        return false;
    Basico::Cambio_Monedas = platform::textValue(cambio);
    for (int i = 0; i < 4; ++i) {
        if (!lee(omitido))
            return false;
    }
    // An empty symbol is an empty line, which item reading skips: a missing symbol is empty.
    if (!lee(Basico::Simbolo_Moneda1))
        Basico::Simbolo_Moneda1.clear();
    if (!lee(Basico::Simbolo_Moneda2))
        Basico::Simbolo_Moneda2.clear();
    return true;
}

Ajustes Lee_Ajustes()
{
    // A first start has no file: the boxes offer a currency that Aceptar takes as it is
    // (Euro, "€", 2 and 2); a file without line 5 or 7 gives 2 for those decimals.
    Ajustes ajustes{QStringLiteral("Euro"), QStringLiteral("€"), QStringLiteral("2"), QStringLiteral("2")};
    const auto lineas = platform::readLines(Basico::Ruta_Fichero(Fichero()));
    if (!lineas)
        return ajustes;
    ajustes.Nombre.clear();
    ajustes.Simbolo.clear();
    const auto linea = [&lineas](int n) -> std::optional<QString> {
        if (n > lineas->size())
            return std::nullopt;
        return lineas->at(n - 1);
    };
    if (const auto nombre = linea(1))
        ajustes.Nombre = sinComillas(*nombre);
    if (const auto decimales = linea(5))
        ajustes.Decimales_Articulos = textoNumero(platform::textValue(*decimales));
    if (const auto decimales = linea(7))
        ajustes.Decimales_Totales = textoNumero(platform::textValue(*decimales));
    if (const auto simbolo = linea(9))
        ajustes.Simbolo = sinComillas(*simbolo);
    return ajustes;
}

std::optional<Fallo> Comprueba_Ajustes(const Ajustes& ajustes)
{
    // Item reading has no escape for a quote inside a value.
    const QString comillas = QStringLiteral("El nombre y el símbolo de la moneda no pueden llevar comillas dobles (\").");
    if (ajustes.Nombre.contains(u'"'))
        return Fallo{Campo::Nombre, comillas};
    if (ajustes.Simbolo.contains(u'"'))
        return Fallo{Campo::Simbolo, comillas};
    static const QRegularExpression entero(QStringLiteral("^\\s*[0-9]+\\s*$"));
    const QString decimales = QStringLiteral("Los decimales han de ser un número entero, 0 o mayor.");
    if (!entero.match(ajustes.Decimales_Articulos).hasMatch())
        return Fallo{Campo::Decimales_Articulos, decimales};
    if (!entero.match(ajustes.Decimales_Totales).hasMatch())
        return Fallo{Campo::Decimales_Totales, decimales};
    return std::nullopt;
}

bool Graba_Ajustes(const Ajustes& ajustes)
{
    const QString nombre = textoItem(ajustes.Nombre, true);
    // The symbols are the last values: nothing moves when they are empty.
    const QString simbolo = textoItem(ajustes.Simbolo, false);
    const QString articulos = ajustes.Decimales_Articulos.trimmed();
    const QString totales = ajustes.Decimales_Totales.trimmed();
    return platform::writeLines(Basico::Ruta_Fichero(Fichero()),
                                {nombre, nombre, platform::settingsNumber(2), platform::settingsNumber(1),
                                 articulos, articulos, totales, totales, simbolo, simbolo});
}

std::pair<double, double> Importes_Dos_Monedas(double Importe, bool Primera)
{
    return Importes_Dos_Monedas(Importe, Primera, Basico::Cambio_Monedas);
}

std::optional<Valores> Lee_Valores()
{
    const auto contenido = lee();
    if (!contenido || monedasMotivoDano(*contenido))
        return std::nullopt;
    return Valores {contenido->items.at(2).trimmed(), platform::textValue(contenido->items.at(3).trimmed())};
}

std::pair<double, double> Importes_Dos_Monedas(double Importe, bool Primera, double Cambio)
{
    const double cambio = Cambio;
    // Each column rounded to the total decimals of its own currency (2 when the file is missing).
    const auto r = [](double x, const char* moneda) {
        return Redondea_Decimales(x, Decimales_Final(QString::fromLatin1(moneda)).value_or(2));
    };
    if (Primera)
        return {r(Importe, "1"), cambio > 0 ? r(Importe / cambio, "2") : 0};
    return {r(Importe * cambio, "1"), r(Importe, "2")};
}

} // namespace Monedas
