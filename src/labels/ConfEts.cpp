/*
 * Keeps label layouts as small text files with one value per line, several files for each layout,
 * named after a number. Readers turn lines into values and fall back to defaults when a file or
 * line is missing. Inicializa_Ficheros chooses the current layout, which the Devuelve functions
 * read; Carga_Etiqueta and GrabaEtiqueta move a whole layout to and from a map of named fields. A
 * list file links each layout's name to its number, and the functions that add or delete a layout
 * write that list before they touch the layout's files.
 */
#include "labels/ConfEts.h"

#include <QFile>
#include <cmath>

#include "foundation/numero_tecleado.h"
#include "foundation/rutas.h"
#include "foundation/valores_sql.h"
#include "platform/files.h"

namespace ConfEts {

namespace {

// The current layout, shared by the readers without parameters. It starts at "1", the number
// Primera_Lista gives to its example, so they have a target before Inicializa_Ficheros is called.
Ficheros g_confEtsActuales = Nombres_Ficheros(QStringLiteral("1"));

const QString kListaEtiquetas = QStringLiteral("lstEti.txt");
const QString kPlantillaEti = QStringLiteral("confet1.dll");
const QString kPlantillaT = QStringLiteral("confet1t.dll");

QString rutaConfEts(const QString& nombre)
{
    return Basico::Ruta_Fichero(nombre);
}

// Line `n` (from 1) of a file's lines, nullopt past their end.
std::optional<QString> lineaConfEts(const QStringList& l, int n)
{
    // A missing line is told apart from an empty one: the first takes the caller's default, the
    // second goes through Valor_Linea like any other text.
    if (n < 1 || n > l.size())
        return std::nullopt;
    return l.at(n - 1);
}

int enteroConfEts(const QStringList& l, int n, int defecto)
{
    const auto linea = lineaConfEts(l, n);
    return linea ? Entero(Valor_Linea(*linea)) : defecto;
}

// Only the value 1 counts as set, with no rounding before the comparison; the default serves only
// when the line is missing.
bool marcaConfEts(const QStringList& l, int n, bool defecto = false)
{
    const auto linea = lineaConfEts(l, n);
    return linea ? Valor_Linea(*linea) == 1 : defecto;
}

Texto_Libre textoConfEts(const QStringList& l)
{
    Texto_Libre t;
    t.Texto = lineaConfEts(l, 1).value_or(Texto_Empresa);
    t.Inicio_Horizontal = enteroConfEts(l, 2, t.Inicio_Horizontal);
    t.Inicio_Vertical = enteroConfEts(l, 3, t.Inicio_Vertical);
    t.Tamano = enteroConfEts(l, 4, t.Tamano);
    t.Negrita = marcaConfEts(l, 5);
    return t;
}

Referencia referenciaConfEts(const QStringList& l)
{
    Referencia r;
    r.Inicio_Horizontal = enteroConfEts(l, 1, r.Inicio_Horizontal);
    r.Inicio_Vertical = enteroConfEts(l, 2, r.Inicio_Vertical);
    r.Tamano = enteroConfEts(l, 3, r.Tamano);
    r.Negrita = marcaConfEts(l, 4);
    r.Impresion = marcaConfEts(l, 5);
    return r;
}

// The font file: lines 1 to 4 the first face, 5 to 8 the second.
Fuentes fuentesConfEts(const QStringList& l, int cara)
{
    const int o = cara == 2 ? 4 : 0;
    Fuentes f;
    f.Tamano_Concepto = enteroConfEts(l, o + 1, f.Tamano_Concepto);
    f.Negrita_Concepto = marcaConfEts(l, o + 2);
    f.Tamano_PVP = enteroConfEts(l, o + 3, f.Tamano_PVP);
    f.Negrita_PVP = marcaConfEts(l, o + 4);
    return f;
}

// The pointer to member picks one of the current layout's files. It is read from disk at each
// call, so values saved by GrabaEtiqueta are seen at once.
QStringList lineasActuales(QString Ficheros::*fichero)
{
    return Lineas(Actuales().*fichero);
}

// Copies by lines. An origin that cannot be read gives false without a message here, while the
// writing goes through the function that tells.
bool copiaConfEts(const QString& origen, const QString& destino)
{
    const auto lineas = platform::readLines(rutaConfEts(origen));
    if (!lineas)
        return false;
    return platform::writeLinesOrTell(rutaConfEts(destino), *lineas);
}

// The number becomes part of file names, so only plain digits pass, which also keeps folder
// separators out. "7" and "007" are valid; an empty text, "0", "-3" and ten digits are not. Nine
// digits at most also keep toLongLong from overflowing.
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

// Borra_Configuracion deletes what this returns: a file kind added to Ficheros and left out here
// would stay on disk after its layout is deleted.
QStringList Ficheros::Todos() const
{
    return {Fichero, FicheroT, FicheroR, FicheroTXT, FicheroLogo, FicheroR2, FicheroTXT2, FicheroLogo2, FicheroDobles};
}

// The one place where names are formed: "3" gives 3.eti, 3t.eti, 3rt.eti and so on. The names
// carry no folder; rutaConfEts adds it on each access.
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

// Rounds to a whole number within the 16-bit range: 2.5 gives 2, 3.5 gives 4, 40000 gives 32767.
// Infinity and NaN give 0.
int Entero(double valor)
{
    if (!std::isfinite(valor))
        return 0;
    const double r = std::nearbyint(valor);   // the default rounding: a half to the even one
    // Limited while still a double, as converting a double outside the range of int is undefined.
    return int(std::clamp(r, -32768.0, 32767.0));
}

QString Linea_Numero(double valor)
{
    return platform::settingsNumber(valor, 7);
}

// A missing or unreadable file looks like one without lines, which is what makes the readers fall
// back to their defaults.
QStringList Lineas(const QString& nombre)
{
    return platform::readLines(rutaConfEts(nombre)).value_or(QStringList());
}

bool Existe(const QString& nombre)
{
    return platform::fileExists(rutaConfEts(nombre));
}

const QString Texto_Empresa = QStringLiteral("Nombre empresa");

// Reads each of its six files once. The Devuelve functions read a file for every single value, so
// this is the one to use when several are needed.
Valores Lee_Valores(const Ficheros& f)
{
    Valores v;
    const QStringList dobles = Lineas(f.FicheroDobles);
    v.Doble = marcaConfEts(dobles, 1);
    v.Ean = marcaConfEts(dobles, 2, true);
    const QStringList fuentes = Lineas(f.FicheroT);
    v.Fuente[0] = fuentesConfEts(fuentes, 1);
    v.Fuente[1] = fuentesConfEts(fuentes, 2);
    v.Ref[0] = referenciaConfEts(Lineas(f.FicheroR));
    v.Ref[1] = referenciaConfEts(Lineas(f.FicheroR2));
    v.Texto[0] = textoConfEts(Lineas(f.FicheroTXT));
    v.Texto[1] = textoConfEts(Lineas(f.FicheroTXT2));
    return v;
}

bool Es_Etiqueta_Doble() { return marcaConfEts(lineasActuales(&Ficheros::FicheroDobles), 1); }
bool Usa_Ean() { return marcaConfEts(lineasActuales(&Ficheros::FicheroDobles), 2, true); }

// Each of these parses a whole record of the current layout and returns one field. For texts and
// references the ending 2 means another file with the same line order.
QString Devuelve_Texto_Libre() { return textoConfEts(lineasActuales(&Ficheros::FicheroTXT)).Texto; }
QString Devuelve_Texto_Libre2() { return textoConfEts(lineasActuales(&Ficheros::FicheroTXT2)).Texto; }
int Devuelve_Inicio_Horizontal_Texto() { return textoConfEts(lineasActuales(&Ficheros::FicheroTXT)).Inicio_Horizontal; }
int Devuelve_Inicio_Horizontal_Texto2() { return textoConfEts(lineasActuales(&Ficheros::FicheroTXT2)).Inicio_Horizontal; }
int Devuelve_Inicio_Vertical_Texto() { return textoConfEts(lineasActuales(&Ficheros::FicheroTXT)).Inicio_Vertical; }
int Devuelve_Inicio_Vertical_Texto2() { return textoConfEts(lineasActuales(&Ficheros::FicheroTXT2)).Inicio_Vertical; }
int Devuelve_Tamano_Texto() { return textoConfEts(lineasActuales(&Ficheros::FicheroTXT)).Tamano; }
int Devuelve_Tamano_Texto2() { return textoConfEts(lineasActuales(&Ficheros::FicheroTXT2)).Tamano; }
bool Devuelve_Negrita_Texto() { return textoConfEts(lineasActuales(&Ficheros::FicheroTXT)).Negrita; }
bool Devuelve_Negrita_Texto2() { return textoConfEts(lineasActuales(&Ficheros::FicheroTXT2)).Negrita; }
bool Devuelve_Impresion_Referencia() { return referenciaConfEts(lineasActuales(&Ficheros::FicheroR)).Impresion; }
bool Devuelve_Impresion_Referencia2() { return referenciaConfEts(lineasActuales(&Ficheros::FicheroR2)).Impresion; }
int Devuelve_Inicio_Horizontal_Referencia() { return referenciaConfEts(lineasActuales(&Ficheros::FicheroR)).Inicio_Horizontal; }
int Devuelve_Inicio_Horizontal_Referencia2() { return referenciaConfEts(lineasActuales(&Ficheros::FicheroR2)).Inicio_Horizontal; }
int Devuelve_Inicio_Vertical_Referencia() { return referenciaConfEts(lineasActuales(&Ficheros::FicheroR)).Inicio_Vertical; }
int Devuelve_Inicio_Vertical_Referencia2() { return referenciaConfEts(lineasActuales(&Ficheros::FicheroR2)).Inicio_Vertical; }
int Devuelve_Tamano_Referencia() { return referenciaConfEts(lineasActuales(&Ficheros::FicheroR)).Tamano; }
int Devuelve_Tamano_Referencia2() { return referenciaConfEts(lineasActuales(&Ficheros::FicheroR2)).Tamano; }
bool Devuelve_Negrita_Referencia() { return referenciaConfEts(lineasActuales(&Ficheros::FicheroR)).Negrita; }
bool Devuelve_Negrita_Referencia2() { return referenciaConfEts(lineasActuales(&Ficheros::FicheroR2)).Negrita; }
// Both faces share one file here, so the face number and not the file name selects the lines.
int Devuelve_Tamano_PVP() { return fuentesConfEts(lineasActuales(&Ficheros::FicheroT), 1).Tamano_PVP; }
int Devuelve_Tamano_PVP2() { return fuentesConfEts(lineasActuales(&Ficheros::FicheroT), 2).Tamano_PVP; }
int Devuelve_Tamano_Concepto() { return fuentesConfEts(lineasActuales(&Ficheros::FicheroT), 1).Tamano_Concepto; }
int Devuelve_Tamano_Concepto2() { return fuentesConfEts(lineasActuales(&Ficheros::FicheroT), 2).Tamano_Concepto; }
bool Devuelve_Negrita_PVP() { return fuentesConfEts(lineasActuales(&Ficheros::FicheroT), 1).Negrita_PVP; }
bool Devuelve_Negrita_PVP2() { return fuentesConfEts(lineasActuales(&Ficheros::FicheroT), 2).Negrita_PVP; }
bool Devuelve_Negrita_Concepto() { return fuentesConfEts(lineasActuales(&Ficheros::FicheroT), 1).Negrita_Concepto; }
bool Devuelve_Negrita_Concepto2() { return fuentesConfEts(lineasActuales(&Ficheros::FicheroT), 2).Negrita_Concepto; }

// The order is the line order of the .eti file, for reading and for writing, so a field moved here
// changes the meaning of files already saved. The first 17 names, 0 to 16, are the sheet and the
// first face; the 11 from Check8 on are the second face.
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

// Has to keep the order that fuentesConfEts expects: size and bold of the concept, then of the
// PVP, for each face.
const QStringList& Campos_T()
{
    static const QStringList c = {QStringLiteral("t_concepto"), QStringLiteral("n_concepto"), QStringLiteral("t_pvp"),
                                  QStringLiteral("n_pvp"), QStringLiteral("t_concepto2"), QStringLiteral("n_concepto2"),
                                  QStringLiteral("t_PVP2"), QStringLiteral("n_PVP2")};
    return c;
}

// The same five lines that referenciaConfEts reads. Carga_Etiqueta addresses these names by
// position, so the order counts there too.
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

// Decides by the name alone, with regard to case, whether a field holds 0 or 1. A new mark needs
// one of these names, or it would be loaded and saved as a number.
bool Es_Marca(const QString& campo)
{
    return campo.startsWith(QStringLiteral("Check")) || campo.startsWith(QStringLiteral("n_")) ||
           campo == QStringLiteral("chEAN");
}

// Gives every field of the five name lists a value, so a form can be filled without asking which
// files exist. Marks come as "0" or "1".
Campos Carga_Etiqueta(const Ficheros& f)
{
    Campos c;
    auto pon = [&c](const QString& campo, const QString& linea) {
        // A mark is rounded before the comparison, so 1.2 counts as set; other values keep their
        // decimals.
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
    // References and free texts as the readers give them: whole values, their defaults.
    const Valores v = Lee_Valores(f);
    auto marca = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    auto n = [](int x) { return QString::number(x); };
    for (int cara = 1; cara <= 2; ++cara) {
        const Referencia& r = v.Ref[cara - 1];
        const QStringList& ref = Campos_Ref(cara);
        c.insert(ref.at(0), n(r.Inicio_Horizontal));
        c.insert(ref.at(1), n(r.Inicio_Vertical));
        c.insert(ref.at(2), n(r.Tamano));
        c.insert(ref.at(3), marca(r.Negrita));
        c.insert(ref.at(4), marca(r.Impresion));
        const Texto_Libre& libre = v.Texto[cara - 1];
        const QStringList& txt = Campos_Txt(cara);
        c.insert(txt.at(0), libre.Texto);
        c.insert(txt.at(1), n(libre.Inicio_Horizontal));
        c.insert(txt.at(2), n(libre.Inicio_Vertical));
        c.insert(txt.at(3), n(libre.Tamano));
        c.insert(txt.at(4), marca(libre.Negrita));
    }
    c.insert(QStringLiteral("Check13"), marca(v.Doble));
    c.insert(QStringLiteral("chEAN"), marca(v.Ean));
    return c;
}

// Writes seven files in the line order of the name lists, the reverse of Carga_Etiqueta. The two
// logo files are not touched. A field missing from the map is written as an unset mark, an empty
// text or the number that an empty text gives.
bool GrabaEtiqueta(const Ficheros& f, const Campos& campos)
{
    auto marca = [&campos](const QString& campo) {
        return Linea_Numero(campos.value(campo) == QStringLiteral("1") ? 1 : 0);
    };
    auto numero = [&campos](const QString& campo) { return Linea_Numero(Valor_Linea(campos.value(campo))); };
    QStringList eti;
    // Numbers of this file are written as the map holds them, without the conversion that numero
    // applies to the other files.
    for (const QString& campo : Campos_Eti())
        eti << (Es_Marca(campo) ? marca(campo) : campos.value(campo));
    QStringList t;
    for (const QString& campo : Campos_T())
        t << (Es_Marca(campo) ? marca(campo) : numero(campo));
    // Builds the five lines of a reference or free text file; primeraTexto keeps the first one as
    // text.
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
    // Stops at the first file that fails. Those before it are already written, so after false the
    // layout can be a mix of new and old values.
    for (const auto& [nombre, lineas] : ficheros)
        if (!platform::writeLinesOrTell(rutaConfEts(nombre), lineas))
            return false;
    return true;
}

// Gives 0 for an empty list, so the first layout created gets number 1. Entries in No_Validas do
// not count.
qint64 Lista::Mayor_Base() const
{
    qint64 mayor = 0;
    for (const Entrada& e : Entradas)
        mayor = std::max(mayor, e.Base.toLongLong());
    return mayor;
}

// The file holds pairs of lines, a name and its number. An entry whose number cannot be used is
// kept apart in No_Validas, so that Escribe_Lista can put it back.
Lista Lee_Lista()
{
    Lista lista;
    const QStringList l = Lineas(kListaEtiquetas);
    for (int i = 0; i + 1 < l.size() || i < l.size(); i += 2) {
        // With an odd number of lines the last name has no partner: it gets an empty number and
        // ends among those not valid. The number is trimmed, the name is not.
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
    // The valid entries go first and keep their order, so their positions are the same when the
    // list is read again; the others move to the end but are not lost.
    for (const auto* v : {&lista.Entradas, &lista.No_Validas})
        for (const Entrada& e : *v)
            l << e.Nombre << e.Base;
    return platform::writeLinesOrTell(rutaConfEts(kListaEtiquetas), l);
}

QString Aviso_No_Valida(const Entrada& e)
{
    // One arg call with both texts replaces them in a single pass, so a "%2" inside the name stays
    // as it is.
    return QStringLiteral("La configuración de etiquetas \"%1\" no se puede usar: su fichero \"%2\" no es un número.")
        .arg(e.Nombre, e.Base);
}

void Asegura_Plantillas()
{
    // Our own sheet: A4, 8 rows of 3 labels of 70 x 37 mm. Names in the data folder match
    // without regard to case, so "confet1.dll" is also the first customer layout's template
    // ("ConfEt1.dll"): 17 lines whose sheet and label size serve both.
    const QString marcado = Linea_Numero(1), vacio = Linea_Numero(0);
    // The lines follow Campos_Eti and stop after the first face. Both sheets fill the 210 mm width
    // of A4: 3 labels of 70, or 2 of 105. In height they take 8 * 37 = 296 and 7 * 42 = 294 of its
    // 297 mm.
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
    // Only missing templates are written, so one that was changed in the data folder is kept.
    for (const auto& [nombre, lineas] : plantillas)
        if (!Existe(nombre))
            platform::writeLines(rutaConfEts(nombre), lineas);
}

// Prepares the data folder on first use: the templates, then a list with one example layout. The
// templates are checked even when the list exists.
void Primera_Lista()
{
    Asegura_Plantillas();
    // An existing list is left alone even if it is empty, so an example that the user deleted does
    // not come back.
    if (Existe(kListaEtiquetas))
        return;
    if (!platform::writeLinesOrTell(rutaConfEts(kListaEtiquetas), {QStringLiteral("Ejemplo"), QStringLiteral("1")}))
        return;
    copiaConfEts(kPlantillaEti, QStringLiteral("1.eti"));
    copiaConfEts(kPlantillaT, QStringLiteral("1t.eti"));
}

// Adds a layout at the end and returns its position in lista.Entradas, or -1 if the list could not
// be written.
int Nueva_Configuracion(Lista& lista, const QString& nombre)
{
    Asegura_Plantillas();
    // One above the highest number in use: after 1 and 5 comes 6, and the gap is not filled. A
    // deleted highest number is given out again.
    const QString base = QString::number(lista.Mayor_Base() + 1);
    lista.Entradas.push_back({nombre, base});
    // On failure the entry is taken out again, so the list in memory stays equal to the one on
    // disk.
    if (!Escribe_Lista(lista)) {
        lista.Entradas.pop_back();
        return -1;
    }
    // Only the .eti file is made. The readers give their defaults for the others until
    // GrabaEtiqueta writes them.
    copiaConfEts(kPlantillaEti, Nombres_Ficheros(base).Fichero);
    return int(lista.Entradas.size()) - 1;
}

// Takes a layout out of the list and then deletes its files. False means an invalid position or a
// list that could not be written; no file is deleted in either case.
bool Borra_Configuracion(Lista& lista, int posicion)
{
    if (posicion < 0 || posicion >= int(lista.Entradas.size()))
        return false;
    // A copy, because erase destroys the element, and its data is needed both to put it back and
    // to name the files.
    const Entrada e = lista.Entradas.at(size_t(posicion));
    lista.Entradas.erase(lista.Entradas.begin() + posicion);
    // The list goes first: if it cannot be saved, the entry returns to its old position and still
    // has its files.
    if (!Escribe_Lista(lista)) {
        lista.Entradas.insert(lista.Entradas.begin() + posicion, e);
        return false;
    }
    // All nine names are tried and those that do not exist are passed over. A file left behind
    // would be taken up by a later layout that gets the same number. resolveCase finds the file
    // when its name differs only in case.
    for (const QString& nombre : Nombres_Ficheros(e.Base).Todos())
        QFile::remove(platform::resolveCase(rutaConfEts(nombre)));
    return true;
}

} // namespace ConfEts
