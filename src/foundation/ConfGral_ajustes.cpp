#include "foundation/ConfGral_ajustes.h"

#include <QDir>
#include <cmath>

#include "foundation/numero_tecleado.h"
#include "foundation/rutas.h"
#include "platform/file_mark.h"
#include "platform/files.h"

namespace ConfGral {

namespace {

const QString Autonumerico = QStringLiteral("Autonumérico");
const QString Fichero_Conf_Gral = QStringLiteral("Conf_Gral.ini");
const QString Fichero_Cierres = QStringLiteral("IniCierres.ini");

// Longest code mask handed out: a digits setting above it cannot be a code length.
constexpr int Max_Digitos_Codigo = 255;

std::vector<Elemento_Conf_Gral> g_elementos;

// The settings without a file, in this order.
const std::vector<Elemento_Conf_Gral>& Defectos()
{
    static const std::vector<Elemento_Conf_Gral> defectos = {
        {1, 1, Autonumerico}, {1, 2, QStringLiteral("5")}, {1, 3, QStringLiteral("0")},
        {2, 1, QStringLiteral("0")}, {2, 2, QStringLiteral("0")}, {2, 3, Autonumerico},
        {2, 4, QStringLiteral("3")}, {3, 1, QStringLiteral("0")}, {3, 2, QStringLiteral("0")},
        {3, 3, Autonumerico}, {3, 4, QStringLiteral("3")}, {4, 1, QStringLiteral("0")},
        {6, 1, QStringLiteral("0")}, {6, 2, QStringLiteral("0")}, {6, 3, QStringLiteral("0")},
        {6, 4, QStringLiteral("Descuento")},
    };
    return defectos;
}

// A whole number from a settings line; out-of-range values are held at the type's limits.
int Entero_Linea(const QString& linea, int minimo, int maximo)
{
    const double valor = std::rint(platform::textValue(linea));
    return int(std::clamp(valor, double(minimo), double(maximo)));
}

// Trims blanks only, as the system trims its texts.
QString Quita_Blancos(const QString& texto)
{
    int inicio = 0;
    int fin = texto.size();
    while (inicio < fin && texto[inicio] == u' ')
        ++inicio;
    while (fin > inicio && texto[fin - 1] == u' ')
        --fin;
    return texto.mid(inicio, fin - inicio);
}

// The value of the last entry of an item, or nullopt when it has none.
std::optional<QString> Entrada(int pestana, int elemento)
{
    const int indice = Busca_Elemento(pestana, elemento);
    if (indice == 0)
        return std::nullopt;
    return g_elementos[size_t(indice - 1)].Valor;
}

QString Valor(int pestana, int elemento)
{
    return Entrada(pestana, elemento).value_or(QString());
}

double Numero(int pestana, int elemento)
{
    return Basico::Numero_Tecleado(Valor(pestana, elemento));
}

bool Leido_Vale_Uno(int pestana, int elemento)
{
    Lee_Conf_Gral();
    return Numero(pestana, elemento) == 1;
}

QString Ceros(double cantidad)
{
    if (!(cantidad >= 1))
        return QString();
    return QString(int(std::min(cantidad, double(Max_Digitos_Codigo))), u'0');
}

// Mask from a format item and a digits item (made whole by `entero`): one "0" per digit while
// the format is automatic.
QString Mascara_Codigo(int pestana, int formato, int digitos, double (*entero)(double))
{
    Lee_Conf_Gral();
    const auto texto = Entrada(pestana, formato);
    if (texto && *texto != Autonumerico)
        return QString();
    return Ceros(entero(Numero(pestana, digitos)));
}

void Completa(int pestana, int elemento, std::initializer_list<Elemento_Conf_Gral> grupo)
{
    if (Busca_Elemento(pestana, elemento) == 0)
        g_elementos.insert(g_elementos.end(), grupo);
}

// Texts written on a line of their own never hold a line break.
QString Una_Linea(QString texto)
{
    texto.replace(QLatin1String("\r\n"), QLatin1String(" "));
    texto.replace(u'\r', u' ');
    texto.replace(u'\n', u' ');
    return texto;
}

} // namespace

std::vector<Elemento_Conf_Gral>& Elementos_Conf_Gral()
{
    return g_elementos;
}

namespace {

std::vector<Elemento_Conf_Gral> leeElementos(const QString& ruta)
{
    g_elementos.clear();
    const auto lineas = platform::fileExists(ruta) ? platform::readLines(ruta) : std::nullopt;
    if (!lineas)
        return Defectos();
    // Records are read three lines at a time, so that a value keeps any comma or quote it
    // holds; a record cut short at the end is left out.
    for (qsizetype i = 0; i + 2 < lineas->size(); i += 3) {
        g_elementos.push_back({Entero_Linea(lineas->at(i), 0, 255),
                               Entero_Linea(lineas->at(i + 1), -32768, 32767),
                               lineas->at(i + 2)});
    }
    const QString cero = QStringLiteral("0");
    Completa(2, 2, {{2, 2, cero}, {2, 3, Autonumerico}, {2, 4, QStringLiteral("3")}});
    Completa(3, 1, {{3, 1, cero}});
    Completa(3, 2, {{3, 2, cero}, {3, 3, Autonumerico}, {3, 4, QStringLiteral("3")}});
    Completa(4, 1, {{4, 1, cero}});
    Completa(6, 1, {{6, 1, cero}});
    Completa(6, 2, {{6, 2, cero}});
    Completa(6, 3, {{6, 3, cero}});
    Completa(6, 4, {{6, 4, QStringLiteral("Dto.")}});
    return g_elementos;
}

} // namespace

void Lee_Conf_Gral()
{
    // The file is parsed again only when it changed (the till asks at every scan); what a
    // window changed in memory and did not save is dropped as before.
    static platform::KeptByFile<std::vector<Elemento_Conf_Gral>> leidos;
    static platform::HeldSetting<std::vector<Elemento_Conf_Gral>> retenidos {platform::HeldFrom::Files};
    std::vector<Elemento_Conf_Gral> elementos = retenidos.get([] {
        const QString ruta = Basico::Ruta_Fichero(Fichero_Conf_Gral);
        return leidos.get(ruta, [&] { return leeElementos(ruta); });
    });
    g_elementos = std::move(elementos);
}

bool Graba_Conf_Gral()
{
    QStringList lineas;
    for (const auto& e : g_elementos) {
        lineas << platform::settingsNumber(e.Num_Pestana)
               << platform::settingsNumber(e.Num_Elemento) << Una_Linea(e.Valor);
    }
    return platform::writeLines(Basico::Ruta_Fichero(Fichero_Conf_Gral), lineas);
}

int Busca_Elemento(int Num_Pestana, int Num_Elemento)
{
    int encontrado = 0;
    for (size_t i = 0; i < g_elementos.size(); ++i) {
        if (g_elementos[i].Num_Pestana == Num_Pestana && g_elementos[i].Num_Elemento == Num_Elemento)
            encontrado = int(i + 1);
    }
    return encontrado;
}

bool Muestra_Saldos_Cierre()
{
    Lee_Conf_Gral();
    return Basico::Numero_Tecleado(Quita_Blancos(Valor(4, 1))) != 0;
}

bool Graba_Antes_Imprimir()
{
    return Leido_Vale_Uno(6, 1);
}

bool Auna_Lineas()
{
    // Asked at every line the till enters: kept while the till holds its settings.
    static platform::HeldSetting<bool> auna {platform::HeldFrom::Files};
    return auna.get([] { return Leido_Vale_Uno(6, 2); });
}

void Fuerza_Grabacion_Al_Imprimir()
{
    Lee_Conf_Gral();
    for (auto& e : g_elementos) {
        if (e.Num_Pestana == 6 && e.Num_Elemento == 1)
            e.Valor = QStringLiteral("1");
    }
    Graba_Conf_Gral();
}

QString Tipo_Codigo_Proveedor()
{
    return Mascara_Codigo(3, 3, 4, [](double d) { return std::floor(d); });
}

QString Tipo_Codigo_Cliente()
{
    return Mascara_Codigo(2, 3, 4, [](double d) { return std::floor(d); });
}

bool Usa_Codigo_Cliente()
{
    return Leido_Vale_Uno(2, 2);
}

bool Usa_Codigo_Proveedor()
{
    return Leido_Vale_Uno(3, 2);
}

bool Muestra_Descuento_En_Documento()
{
    Lee_Conf_Gral();
    return Basico::Numero_Tecleado(Quita_Blancos(Valor(6, 3))) == 1;
}

QString Devuelve_Resena_Descuento()
{
    Lee_Conf_Gral();
    return Valor(6, 4);
}

int Devuelve_N_Caja()
{
    Lee_Conf_Gral();
    const double caja = std::rint(Numero(4, 1));
    return int(std::clamp(caja, -32768.0, 32767.0));
}

bool boRepite_Proveedores()
{
    Lee_Conf_Gral();
    return Valor(3, 1) == QLatin1String("0");
}

bool boRepite_Clientes()
{
    Lee_Conf_Gral();
    return Valor(2, 1) == QLatin1String("0");
}

bool boRepite_Conceptos_Articulos()
{
    Lee_Conf_Gral();
    return Valor(1, 3) == QLatin1String("0");
}

QString Formato_Codigo_Articulos()
{
    // Halves go to the even neighbour (2.5 gives 2, 3.5 gives 4).
    return Mascara_Codigo(1, 1, 2, [](double d) { return std::rint(d); });
}

bool Inicializa_Cierre(const QString& Banco)
{
    return Inicializa_Cierre(Lee_Cierres(), Banco);
}

bool Inicializa_Cierre(const std::optional<std::vector<Marca_Cierre>>& Marcas, const QString& Banco)
{
    if (!Marcas)
        return true;
    const QString buscado = Quita_Blancos(Banco.toUpper());
    bool marcada = false;
    for (const auto& m : *Marcas) {
        if (Quita_Blancos(m.Nombre.toUpper()) == buscado)
            marcada = m.Marcada;
    }
    return marcada;
}

std::optional<std::vector<Marca_Cierre>> Lee_Cierres()
{
    const QString ruta = Basico::Ruta_Fichero(Fichero_Cierres);
    if (!platform::fileExists(ruta))
        return std::nullopt;
    const auto lineas = platform::readLines(ruta);
    if (!lineas)
        return std::nullopt;
    std::vector<Marca_Cierre> marcas;
    for (qsizetype i = 0; i + 1 < lineas->size(); i += 2)
        marcas.push_back({lineas->at(i), platform::textValue(Quita_Blancos(lineas->at(i + 1))) == 1});
    return marcas;
}

bool Graba_Cierres(const std::vector<Marca_Cierre>& Bancos, bool Cobro_Total,
                   bool Cierre_Albaranes)
{
    QStringList lineas;
    auto agrega = [&lineas](const QString& nombre, bool marcada) {
        lineas << Una_Linea(nombre) << platform::settingsNumber(marcada ? 1 : 0);
    };
    for (const auto& b : Bancos)
        agrega(b.Nombre, b.Marcada);
    agrega(QString::fromUtf8(Nombre_Cobro_Total), Cobro_Total);
    agrega(QString::fromUtf8(Nombre_Cierre_Albaranes), Cierre_Albaranes);
    return platform::writeLines(Basico::Ruta_Fichero(Fichero_Cierres), lineas);
}

bool Graba_Conf_Red(const QString& Ruta)
{
    return platform::writeLines(Basico::Ruta_Fichero(QStringLiteral("Conf_Red.ini")),
                                {Una_Linea(Ruta)});
}

} // namespace ConfGral
