#include "labels/ConfEts.h"

#include <QFile>
#include <cmath>

#include "foundation/numero_tecleado.h"
#include "foundation/rutas.h"
#include "foundation/valores_sql.h"
#include "platform/files.h"

namespace ConfEts {

namespace {

Ficheros g_confEtsActuales = Nombres_Ficheros(QStringLiteral("1"));

const QString kListaEtiquetas = QStringLiteral("lstEti.txt");
const QString kPlantillaEti = QStringLiteral("confet1.dll");
const QString kPlantillaT = QStringLiteral("confet1t.dll");

QString rutaConfEts(const QString& nombre)
{
    return Basico::Ruta_Fichero(nombre);
}

// Line `n` (from 1) of a file, nullopt past its end or when it is missing.
std::optional<QString> lineaConfEts(const QString& fichero, int n)
{
    const QStringList l = Lineas(fichero);
    if (n < 1 || n > l.size())
        return std::nullopt;
    return l.at(n - 1);
}

int enteroConfEts(const QString& fichero, int n, int defecto)
{
    const auto l = lineaConfEts(fichero, n);
    return l ? Entero(Valor_Linea(*l)) : defecto;
}

bool marcaConfEts(const QString& fichero, int n)
{
    const auto l = lineaConfEts(fichero, n);
    return l && Valor_Linea(*l) == 1;
}

QString textoConfEts(const QString& fichero, int n, const QString& defecto)
{
    const auto l = lineaConfEts(fichero, n);
    return l ? *l : defecto;
}

bool copiaConfEts(const QString& origen, const QString& destino)
{
    const auto lineas = platform::readLines(rutaConfEts(origen));
    if (!lineas)
        return false;
    return platform::writeLinesOrTell(rutaConfEts(destino), *lineas);
}

bool esBaseValida(const QString& base)
{
    if (base.isEmpty() || base.size() > 9)
        return false;
    for (QChar c : base)
        if (c < u'0' || c > u'9')
            return false;
    return base.toLongLong() > 0;
}

} // namespace

QStringList Ficheros::Todos() const
{
    return {Fichero, FicheroT, FicheroR, FicheroTXT, FicheroLogo, FicheroR2, FicheroTXT2, FicheroLogo2, FicheroDobles};
}

Ficheros Nombres_Ficheros(const QString& FEntrada)
{
    Ficheros f;
    f.Fichero = FEntrada + QStringLiteral(".eti");
    f.FicheroT = FEntrada + QStringLiteral("t.eti");
    f.FicheroR = FEntrada + QStringLiteral("rt.eti");
    f.FicheroTXT = FEntrada + QStringLiteral("txt.eti");
    f.FicheroLogo = FEntrada + QStringLiteral("logo.eti");
    f.FicheroR2 = FEntrada + QStringLiteral("rt_2.eti");
    f.FicheroTXT2 = FEntrada + QStringLiteral("txt_2.eti");
    f.FicheroLogo2 = FEntrada + QStringLiteral("logo_2.eti");
    f.FicheroDobles = FEntrada + QStringLiteral("Dbl.eti");
    return f;
}

void Inicializa_Ficheros(const QString& FEntrada)
{
    g_confEtsActuales = Nombres_Ficheros(FEntrada);
}

const Ficheros& Actuales()
{
    return g_confEtsActuales;
}

double Valor_Linea(const QString& linea)
{
    return Basico::Numero_Tecleado(linea);
}

int Entero(double valor)
{
    if (!std::isfinite(valor))
        return 0;
    const double r = std::nearbyint(valor);   // the default rounding: a half to the even one
    return int(std::clamp(r, -32768.0, 32767.0));
}

QString Linea_Numero(double valor)
{
    return platform::settingsNumber(valor, 7);
}

QStringList Lineas(const QString& nombre)
{
    return platform::readLines(rutaConfEts(nombre)).value_or(QStringList());
}

bool Existe(const QString& nombre)
{
    return platform::fileExists(rutaConfEts(nombre));
}

bool Es_Etiqueta_Doble() { return marcaConfEts(Actuales().FicheroDobles, 1); }
bool Usa_Ean() { return marcaConfEts(Actuales().FicheroDobles, 2); }

QString Devuelve_Texto_Libre() { return textoConfEts(Actuales().FicheroTXT, 1, QStringLiteral("Nombre empresa")); }
QString Devuelve_Texto_Libre2() { return textoConfEts(Actuales().FicheroTXT2, 1, QStringLiteral("Nombre empresa")); }
int Devuelve_Inicio_Horizontal_Texto() { return enteroConfEts(Actuales().FicheroTXT, 2, 15); }
int Devuelve_Inicio_Horizontal_Texto2() { return enteroConfEts(Actuales().FicheroTXT2, 2, 15); }
int Devuelve_Inicio_Vertical_Texto() { return enteroConfEts(Actuales().FicheroTXT, 3, 24); }
int Devuelve_Inicio_Vertical_Texto2() { return enteroConfEts(Actuales().FicheroTXT2, 3, 24); }
int Devuelve_Tamano_Texto() { return enteroConfEts(Actuales().FicheroTXT, 4, 8); }
int Devuelve_Tamano_Texto2() { return enteroConfEts(Actuales().FicheroTXT2, 4, 8); }
bool Devuelve_Negrita_Texto() { return marcaConfEts(Actuales().FicheroTXT, 5); }
bool Devuelve_Negrita_Texto2() { return marcaConfEts(Actuales().FicheroTXT2, 5); }
bool Devuelve_Impresion_Referencia() { return marcaConfEts(Actuales().FicheroR, 5); }
bool Devuelve_Impresion_Referencia2() { return marcaConfEts(Actuales().FicheroR2, 5); }
int Devuelve_Inicio_Horizontal_Referencia() { return enteroConfEts(Actuales().FicheroR, 1, 5); }
int Devuelve_Inicio_Horizontal_Referencia2() { return enteroConfEts(Actuales().FicheroR2, 1, 5); }
int Devuelve_Inicio_Vertical_Referencia() { return enteroConfEts(Actuales().FicheroR, 2, 24); }
int Devuelve_Inicio_Vertical_Referencia2() { return enteroConfEts(Actuales().FicheroR2, 2, 24); }
int Devuelve_Tamano_Referencia() { return enteroConfEts(Actuales().FicheroR, 3, 8); }
int Devuelve_Tamano_Referencia2() { return enteroConfEts(Actuales().FicheroR2, 3, 8); }
bool Devuelve_Negrita_Referencia() { return marcaConfEts(Actuales().FicheroR, 4); }
bool Devuelve_Negrita_Referencia2() { return marcaConfEts(Actuales().FicheroR2, 4); }
int Devuelve_Tamano_PVP() { return enteroConfEts(Actuales().FicheroT, 3, 8); }
int Devuelve_Tamano_PVP2() { return enteroConfEts(Actuales().FicheroT, 7, 8); }
int Devuelve_Tamano_Concepto() { return enteroConfEts(Actuales().FicheroT, 1, 8); }
int Devuelve_Tamano_Concepto2() { return enteroConfEts(Actuales().FicheroT, 5, 8); }
bool Devuelve_Negrita_PVP() { return marcaConfEts(Actuales().FicheroT, 4); }
bool Devuelve_Negrita_PVP2() { return marcaConfEts(Actuales().FicheroT, 8); }
bool Devuelve_Negrita_Concepto() { return marcaConfEts(Actuales().FicheroT, 2); }
bool Devuelve_Negrita_Concepto2() { return marcaConfEts(Actuales().FicheroT, 6); }

const QStringList& Campos_Eti()
{
    static const QStringList c = {
        QStringLiteral("filas"), QStringLiteral("columnas"), QStringLiteral("sup_margen"),
        QStringLiteral("lat_margen"), QStringLiteral("ancho_etiqueta"), QStringLiteral("alto_etiqueta"),
        QStringLiteral("Check1"), QStringLiteral("h_cbarras"), QStringLiteral("v_cbarras"),
        QStringLiteral("ancho_cbarras"), QStringLiteral("alto_cbarras"), QStringLiteral("Check2"),
        QStringLiteral("h_PVP"), QStringLiteral("v_PVP"), QStringLiteral("Check3"),
        QStringLiteral("h_concepto"), QStringLiteral("v_concepto"), QStringLiteral("Check8"),
        QStringLiteral("h_cbarras2"), QStringLiteral("v_cbarras2"), QStringLiteral("ancho_cbarras2"),
        QStringLiteral("alto_cbarras2"), QStringLiteral("Check12"), QStringLiteral("h_PVP2"),
        QStringLiteral("v_PVP2"), QStringLiteral("Check10"), QStringLiteral("h_concepto2"),
        QStringLiteral("v_concepto2")};
    return c;
}

const QStringList& Campos_T()
{
    static const QStringList c = {QStringLiteral("t_concepto"), QStringLiteral("n_concepto"), QStringLiteral("t_pvp"),
                                  QStringLiteral("n_pvp"), QStringLiteral("t_concepto2"), QStringLiteral("n_concepto2"),
                                  QStringLiteral("t_PVP2"), QStringLiteral("n_PVP2")};
    return c;
}

const QStringList& Campos_Ref(int cara)
{
    static const QStringList c1 = {QStringLiteral("h_ref"), QStringLiteral("v_ref"), QStringLiteral("t_ref"),
                                   QStringLiteral("n_ref"), QStringLiteral("Check5")};
    static const QStringList c2 = {QStringLiteral("h_ref2"), QStringLiteral("v_ref2"), QStringLiteral("t_ref2"),
                                   QStringLiteral("n_ref2"), QStringLiteral("Check6")};
    return cara == 2 ? c2 : c1;
}

const QStringList& Campos_Txt(int cara)
{
    static const QStringList c1 = {QStringLiteral("texto"), QStringLiteral("h_Texto"), QStringLiteral("v_Texto"),
                                   QStringLiteral("t_Texto"), QStringLiteral("n_Texto")};
    static const QStringList c2 = {QStringLiteral("texto2"), QStringLiteral("h_texto2"), QStringLiteral("v_texto2"),
                                   QStringLiteral("t_texto2"), QStringLiteral("n_texto2")};
    return cara == 2 ? c2 : c1;
}

const QStringList& Campos_Dbl()
{
    static const QStringList c = {QStringLiteral("Check13"), QStringLiteral("chEAN")};
    return c;
}

bool Es_Marca(const QString& campo)
{
    return campo.startsWith(QStringLiteral("Check")) || campo.startsWith(QStringLiteral("n_")) ||
           campo == QStringLiteral("chEAN");
}

Campos Carga_Etiqueta(const Ficheros& f)
{
    Campos c;
    auto pon = [&c](const QString& campo, const QString& linea) {
        const double v = Valor_Linea(linea);
        c.insert(campo, Es_Marca(campo) ? QString::number(Entero(v) == 1 ? 1 : 0) : Basico::Numero_SQL(v));
    };
    const QStringList eti = Lineas(f.Fichero);
    const QStringList& campos = Campos_Eti();
    for (int i = 0; i < 17; ++i)
        pon(campos.at(i), i < eti.size() ? eti.at(i) : QString());
    for (int i = 17; i < campos.size(); ++i) {
        if (eti.size() > 17)
            pon(campos.at(i), i < eti.size() ? eti.at(i) : QString());
        else
            c.insert(campos.at(i), Es_Marca(campos.at(i)) ? QStringLiteral("0") : QString());
    }
    // Font sizes: 8 and not bold where the file or its second half is missing.
    const QStringList t = Lineas(f.FicheroT);
    for (int i = 0; i < Campos_T().size(); ++i) {
        const QString& campo = Campos_T().at(i);
        const bool hay = i < t.size() && (i < 4 ? !t.isEmpty() : t.size() > 4);
        if (hay)
            pon(campo, t.at(i));
        else
            c.insert(campo, Es_Marca(campo) ? QStringLiteral("0") : QStringLiteral("8"));
    }
    // References and free texts through the readers: whole values, their defaults.
    const Ficheros anterior = Actuales();
    g_confEtsActuales = f;
    auto marca = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    auto n = [](int v) { return QString::number(v); };
    c.insert(QStringLiteral("h_ref"), n(Devuelve_Inicio_Horizontal_Referencia()));
    c.insert(QStringLiteral("v_ref"), n(Devuelve_Inicio_Vertical_Referencia()));
    c.insert(QStringLiteral("t_ref"), n(Devuelve_Tamano_Referencia()));
    c.insert(QStringLiteral("n_ref"), marca(Devuelve_Negrita_Referencia()));
    c.insert(QStringLiteral("Check5"), marca(Devuelve_Impresion_Referencia()));
    c.insert(QStringLiteral("h_ref2"), n(Devuelve_Inicio_Horizontal_Referencia2()));
    c.insert(QStringLiteral("v_ref2"), n(Devuelve_Inicio_Vertical_Referencia2()));
    c.insert(QStringLiteral("t_ref2"), n(Devuelve_Tamano_Referencia2()));
    c.insert(QStringLiteral("n_ref2"), marca(Devuelve_Negrita_Referencia2()));
    c.insert(QStringLiteral("Check6"), marca(Devuelve_Impresion_Referencia2()));
    c.insert(QStringLiteral("texto"), Devuelve_Texto_Libre());
    c.insert(QStringLiteral("h_Texto"), n(Devuelve_Inicio_Horizontal_Texto()));
    c.insert(QStringLiteral("v_Texto"), n(Devuelve_Inicio_Vertical_Texto()));
    c.insert(QStringLiteral("t_Texto"), n(Devuelve_Tamano_Texto()));
    c.insert(QStringLiteral("n_Texto"), marca(Devuelve_Negrita_Texto()));
    c.insert(QStringLiteral("texto2"), Devuelve_Texto_Libre2());
    c.insert(QStringLiteral("h_texto2"), n(Devuelve_Inicio_Horizontal_Texto2()));
    c.insert(QStringLiteral("v_texto2"), n(Devuelve_Inicio_Vertical_Texto2()));
    c.insert(QStringLiteral("t_texto2"), n(Devuelve_Tamano_Texto2()));
    c.insert(QStringLiteral("n_texto2"), marca(Devuelve_Negrita_Texto2()));
    c.insert(QStringLiteral("Check13"), marca(Es_Etiqueta_Doble()));
    c.insert(QStringLiteral("chEAN"), marca(Usa_Ean()));
    g_confEtsActuales = anterior;
    return c;
}

bool GrabaEtiqueta(const Ficheros& f, const Campos& campos)
{
    auto marca = [&campos](const QString& campo) {
        return Linea_Numero(campos.value(campo) == QStringLiteral("1") ? 1 : 0);
    };
    auto numero = [&campos](const QString& campo) { return Linea_Numero(Valor_Linea(campos.value(campo))); };
    QStringList eti;
    for (const QString& campo : Campos_Eti())
        eti << (Es_Marca(campo) ? marca(campo) : campos.value(campo));
    QStringList t;
    for (const QString& campo : Campos_T())
        t << (Es_Marca(campo) ? marca(campo) : numero(campo));
    auto cinco = [&](const QStringList& nombres, bool primeraTexto) {
        QStringList l;
        for (int i = 0; i < nombres.size(); ++i) {
            const QString& campo = nombres.at(i);
            if (i == 0 && primeraTexto)
                l << campos.value(campo);
            else
                l << (Es_Marca(campo) ? marca(campo) : numero(campo));
        }
        return l;
    };
    QStringList dbl;
    for (const QString& campo : Campos_Dbl())
        dbl << marca(campo);
    const std::pair<QString, QStringList> ficheros[] = {
        {f.Fichero, eti},
        {f.FicheroT, t},
        {f.FicheroR, cinco(Campos_Ref(1), false)},
        {f.FicheroR2, cinco(Campos_Ref(2), false)},
        {f.FicheroTXT, cinco(Campos_Txt(1), true)},
        {f.FicheroTXT2, cinco(Campos_Txt(2), true)},
        {f.FicheroDobles, dbl},
    };
    for (const auto& [nombre, lineas] : ficheros)
        if (!platform::writeLinesOrTell(rutaConfEts(nombre), lineas))
            return false;
    return true;
}

qint64 Lista::Mayor_Base() const
{
    qint64 mayor = 0;
    for (const Entrada& e : Entradas)
        mayor = std::max(mayor, e.Base.toLongLong());
    return mayor;
}

Lista Lee_Lista()
{
    Lista lista;
    const QStringList l = Lineas(kListaEtiquetas);
    for (int i = 0; i + 1 < l.size() || i < l.size(); i += 2) {
        Entrada e {l.at(i), i + 1 < l.size() ? l.at(i + 1).trimmed() : QString()};
        if (esBaseValida(e.Base))
            lista.Entradas.push_back(e);
        else
            lista.No_Validas.push_back(e);
    }
    return lista;
}

bool Escribe_Lista(const Lista& lista)
{
    QStringList l;
    for (const auto* v : {&lista.Entradas, &lista.No_Validas})
        for (const Entrada& e : *v)
            l << e.Nombre << e.Base;
    return platform::writeLinesOrTell(rutaConfEts(kListaEtiquetas), l);
}

QString Aviso_No_Valida(const Entrada& e)
{
    return QStringLiteral("La configuración de etiquetas \"%1\" no se puede usar: su fichero \"%2\" no es un número.")
        .arg(e.Nombre, e.Base);
}

void Asegura_Plantillas()
{
    // Our own sheet: A4, 8 rows of 3 labels of 70 x 37 mm. Names in the data folder match
    // without regard to case, so "confet1.dll" is also the first customer layout's template
    // ("ConfEt1.dll"): 17 lines whose sheet and label size serve both.
    const QString marcado = Linea_Numero(1), vacio = Linea_Numero(0);
    const std::pair<QString, QStringList> plantillas[] = {
        {kPlantillaEti,
         {QStringLiteral("8"), QStringLiteral("3"), QStringLiteral("0.5"), QStringLiteral("0"), QStringLiteral("70"),
          QStringLiteral("37"), marcado, QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("0"),
          QStringLiteral("12"), marcado, QStringLiteral("42"), QStringLiteral("5"), marcado, QStringLiteral("4"),
          QStringLiteral("29")}},
        {kPlantillaT,
         {Linea_Numero(9), vacio, Linea_Numero(14), marcado, Linea_Numero(8), vacio, Linea_Numero(8), vacio}},
        {QStringLiteral("ConfEt2.dll"),
         {QStringLiteral("7"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("105"),
          QStringLiteral("42"), vacio, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
          QStringLiteral("0"), marcado, QStringLiteral("5"), QStringLiteral("18"), marcado, QStringLiteral("5"),
          QStringLiteral("5")}},
    };
    for (const auto& [nombre, lineas] : plantillas)
        if (!Existe(nombre))
            platform::writeLines(rutaConfEts(nombre), lineas);
}

void Primera_Lista()
{
    Asegura_Plantillas();
    if (Existe(kListaEtiquetas))
        return;
    if (!platform::writeLinesOrTell(rutaConfEts(kListaEtiquetas), {QStringLiteral("Ejemplo"), QStringLiteral("1")}))
        return;
    copiaConfEts(kPlantillaEti, QStringLiteral("1.eti"));
    copiaConfEts(kPlantillaT, QStringLiteral("1t.eti"));
}

int Nueva_Configuracion(Lista& lista, const QString& nombre)
{
    Asegura_Plantillas();
    const QString base = QString::number(lista.Mayor_Base() + 1);
    lista.Entradas.push_back({nombre, base});
    if (!Escribe_Lista(lista)) {
        lista.Entradas.pop_back();
        return -1;
    }
    copiaConfEts(kPlantillaEti, Nombres_Ficheros(base).Fichero);
    return int(lista.Entradas.size()) - 1;
}

bool Borra_Configuracion(Lista& lista, int posicion)
{
    if (posicion < 0 || posicion >= int(lista.Entradas.size()))
        return false;
    const Entrada e = lista.Entradas.at(size_t(posicion));
    lista.Entradas.erase(lista.Entradas.begin() + posicion);
    if (!Escribe_Lista(lista)) {
        lista.Entradas.insert(lista.Entradas.begin() + posicion, e);
        return false;
    }
    for (const QString& nombre : Nombres_Ficheros(e.Base).Todos())
        QFile::remove(platform::resolveCase(rutaConfEts(nombre)));
    return true;
}

} // namespace ConfEts
