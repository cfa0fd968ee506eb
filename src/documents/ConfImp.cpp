/*
 * Turns print layout files into entry lists and back. Lee_Lineas gives each value the section of
 * the marker above it, and Lineas_Fichero writes the sections out in ascending order. Two blocks
 * inside a layout vary in length, so fixed lines are reached through Elemento_Linea, which shifts
 * them by the two counts stored in the layout itself. Reading a missing layout file starts from
 * the template, with the title of the document type filled in. The editor's file name and layout
 * live in function statics, handed out by reference and shared by all callers.
 */
#include "documents/ConfImp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "foundation/nombre_fichero.h"
#include "foundation/numero_tecleado.h"
#include "foundation/rutas.h"
#include "foundation/valores_sql.h"
#include "platform/files.h"

namespace ConfImp {

namespace {

const QString kModelo = QStringLiteral("ModeloConfImp.ini");

// "[*n*]" exactly as read: at least three characters, no blank around.
bool confImpEsMarca(const QString& linea)
{
    // "[*]" also passes, as its "*" serves both ends; Lee_Lineas then reads "]" as number 0, and
    // the lines below it are dropped.
    return linea.size() >= 3 && linea.startsWith(QStringLiteral("[*")) && linea.endsWith(QStringLiteral("*]"));
}

// Optional blanks, an optional sign, digits and points, at least one digit.
bool confImpEsNumeroConPuntos(const QString& pieza)
{
    // Only the test ignores outer blanks; the caller keeps the piece with its blanks.
    const QString t = pieza.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-'))
        ++i;
    bool digito = false;
    for (; i < t.size(); ++i) {
        // isDigit also accepts the digits of other scripts, hence the ASCII limit.
        if (t.at(i).isDigit() && t.at(i).unicode() < 128)
            digito = true;
        else if (t.at(i) != u'.')
            return false;
    }
    return digito;
}

// A sign or a comma is not part of the number here, so both Parte_ functions split "-5" before its
// "-".
bool confImpDigitoOPunto(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'.';
}

// The type codes and the titles their layouts start with.
const struct {
    const char* codigo;
    // UTF-8, as some titles bear accents.
    const char* titulo;
} kTitulosConfImp[] = {
    {"Ticket", "Factura simplificada"}, {"Fact", "Factura"},
    {"Alb", "Albarán"},                 {"Pres", "Presupuesto"},
    {"Reps", "Parte de trabajo"},       {"Ped", "Pedido"},
    {"ACompra", "Albarán de compra"},   {"Compras", "Factura de compra"},
    {"TraspasoSal", "Traspaso de salida"}, {"TraspasoEnt", "Traspaso de entrada"},
};

// The title of the type of a layout file "ConfImp" + code [+ series] + ".ini" (the longest code
// that starts it); "" for any other name.
QString confImpTituloFichero(const QString& Archivo)
{
    const QString prefijo = QStringLiteral("ConfImp");
    if (!Archivo.startsWith(prefijo, Qt::CaseInsensitive))
        return QString();
    // "ConfImpAlbB.ini" leaves "AlbB.ini", which "Alb" starts: the title is "Albarán".
    const QString resto = Archivo.mid(prefijo.size());
    QString titulo;
    qsizetype largo = 0;
    for (const auto& t : kTitulosConfImp) {
        const QString codigo = QString::fromUtf8(t.codigo);
        if (codigo.size() > largo && resto.startsWith(codigo, Qt::CaseInsensitive)) {
            largo = codigo.size();
            titulo = QString::fromUtf8(t.titulo);
        }
    }
    return titulo;
}

// The lines of a new layout file: the template's, with the type's title when it has none.
QStringList confImpConTitulo(const QStringList& Lineas, const QString& Archivo)
{
    const QString titulo = confImpTituloFichero(Archivo);
    Disposicion d = Lee_Lineas(Lineas);
    if (titulo.isEmpty() || !d.Valor(11).trimmed().isEmpty() || !d.Fija(11, titulo))
        return Lineas;
    return Lineas_Fichero(d);
}

} // namespace

int Elemento_Linea(const std::function<QString(int)>& Entrada, int L)
{
    if (L <= 7)
        return L;
    const int n1 = Entero(Entrada(7));
    if (L <= 52)
        return L + n1;
    return L + n1 + Entero(Entrada(n1 + 52));
}

QString Disposicion::Texto(int k) const
{
    // A missing entry reads as "", which Entero takes as 0, so a layout too short to hold a count
    // has an empty block.
    return k >= 1 && k <= Num_Lineas() ? Entradas[size_t(k - 1)].Texto : QString();
}

int Disposicion::Elemento(int L) const
{
    return Elemento_Linea([this](int k) { return Texto(k); }, L);
}

QString Disposicion::Valor(int L) const
{
    return Texto(Elemento(L));
}

bool Disposicion::Fija(int L, const QString& Valor)
{
    const int e = Elemento(L);
    if (e < 1 || e > Num_Lineas())
        return false;
    Entradas[size_t(e - 1)].Texto = Valor;
    return true;
}

QStringList Disposicion::Empresa() const
{
    QStringList r;
    const int n1 = Entero(Texto(7));
    // The end of the layout also stops the loop, so a count larger than the entries present gives
    // a shorter list.
    for (int k = 8; k < 8 + n1 && k <= Num_Lineas(); ++k)
        r << Texto(k);
    return r;
}

QStringList Disposicion::Conformidad() const
{
    QStringList r;
    const int p = Entero(Texto(7)) + 52;
    const int n2 = Entero(Texto(p));
    for (int k = p + 1; k <= p + n2 && k <= Num_Lineas(); ++k)
        r << Texto(k);
    return r;
}

double Numero(const QString& Valor)
{
    QString t;
    // Blanks go from the middle too: "1 234" reads as 1234.
    for (QChar c : Valor)
        if (c != u' ' && c != u'\t')
            t += c;
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-'))
        ++i;
    bool punto = false;
    // The scan stops at the first other character or second point, so "1.2.3" gives 1.2 and an
    // exponent is never read.
    while (i < t.size() && ((t.at(i) >= u'0' && t.at(i) <= u'9') || (t.at(i) == u'.' && !punto))) {
        punto = punto || t.at(i) == u'.';
        ++i;
    }
    bool ok = false;
    const double v = t.left(i).toDouble(&ok);
    // A lone sign or point does not convert and gives 0.
    return ok && std::isfinite(v) ? v : 0;
}

int Entero(const QString& Valor)
{
    // In the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4. The
    // limit below keeps the conversion within int.
    const double v = std::nearbyint(Numero(Valor));
    return std::abs(v) < 1e9 ? int(v) : 0;
}

Disposicion Lee_Lineas(const QStringList& Lineas)
{
    Disposicion d;
    int seccion = 0;
    for (const QString& l : Lineas) {
        if (confImpEsMarca(l)) {
            // Strips "[*" and "*]". A marker without a number gives section 0, which drops its
            // lines; the upper limit bounds the loop of Lineas_Fichero.
            seccion = std::clamp(Entero(l.mid(2, l.size() - 4)), 0, 255);
            d.Ultima_Seccion = std::max(d.Ultima_Seccion, seccion);
        } else if (seccion > 0) {
            d.Entradas.push_back({l, seccion});
        }
    }
    // The six defaults go after the existing entries, so no earlier entry changes its position.
    if (d.Ultima_Seccion == 6) {
        d.Ultima_Seccion = 7;
        for (const char* v : {"Mano de Obra", "Horas", "PVP. Hora", "%Dto", "Total", "0"})
            d.Entradas.push_back({QString::fromUtf8(v), 7});
    }
    return d;
}

QStringList Lineas_Fichero(const Disposicion& d)
{
    QStringList r;
    for (int s = 1; s <= d.Ultima_Seccion; ++s) {
        // An empty section still gets its marker, so the last section survives a write and a new
        // read.
        r << QStringLiteral("[*%1*]").arg(s);
        for (const Entrada& e : d.Entradas)
            if (e.Seccion == s)
                r << Normaliza_Decimales(e.Texto);
    }
    return r;
}

QStringList Divide_Texto(const QString& Texto)
{
    if (Texto.isEmpty())
        return {};
    QString t = Texto;
    // "\r\n" goes first; otherwise each would become two line ends and add an empty line.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t.split(u'\n');
}

Disposicion Con_Textos(const Disposicion& d, const QString& Empresa, const QString& Conformidad)
{
    // Both counts are taken from the layout before anything moves.
    const int n1 = Entero(d.Texto(7));
    const int p = n1 + 52;
    const int n2 = Entero(d.Texto(p));
    Disposicion r;
    r.Ultima_Seccion = d.Ultima_Seccion;
    // Writes the count from the lines actually added, so count and block agree; an empty text
    // gives "0" and no lines.
    auto bloque = [&r](const QString& texto, int seccion) {
        const QStringList lineas = Divide_Texto(texto);
        r.Entradas.push_back({QString::number(lineas.size()), seccion});
        for (const QString& l : lineas)
            r.Entradas.push_back({l, seccion});
    };
    for (int i = 1; i <= d.Num_Lineas();) {
        if (i == 7) {
            bloque(Empresa, 1);
            i = 8 + std::max(n1, 0);
        } else if (i == p) {
            bloque(Conformidad, 3);
            i = p + std::max(n2, 0) + 1;
        } else {
            r.Entradas.push_back(d.Entradas[size_t(i - 1)]);
            ++i;
        }
    }
    return r;
}

std::optional<Disposicion> Lee_Disposicion(const QString& Archivo)
{
    // The name is checked before any path is built from it, so a refused name neither reads nor
    // writes.
    if (!Basico::Nombre_Fichero_Seguro(Archivo))
        return std::nullopt;
    const QString ruta = Basico::Ruta_Fichero(Archivo);
    if (!platform::fileExists(ruta)) {
        const auto modelo = platform::readLines(Basico::Ruta_Fichero(kModelo));
        if (!modelo)
            return std::nullopt;
        // The layout returned comes from these lines in memory and does not depend on the write
        // below.
        const QStringList lineas = confImpConTitulo(*modelo, Archivo);
        // A ticket's layout file bears the name of its series' ticket printer settings, which the
        // tills make and read: a ticket never prints on a page, so the template stays in memory.
        if (!Archivo.startsWith(QStringLiteral("ConfImpTicket"), Qt::CaseInsensitive))
            platform::writeLines(ruta, lineas);
        return Lee_Lineas(lineas);
    }
    const auto lineas = platform::readLines(ruta);
    if (!lineas)
        return std::nullopt;
    return Lee_Lineas(*lineas);
}

bool Graba_Configuraciones_Impresion(const QString& Archivo, const Disposicion& d, bool No_Precios, QString* error)
{
    auto falla = [&](const QString& motivo) {
        if (error)
            *error = QStringLiteral("No se pudo guardar la configuración de impresión \"%1\": %2").arg(Archivo, motivo);
        return false;
    };
    if (!Basico::Nombre_Fichero_Seguro(Archivo))
        return falla(QStringLiteral("el nombre no es válido."));
    // The layout goes first and the price flag second: a failure of the second write returns false
    // with the new layout already stored.
    if (!platform::writeLines(Basico::Ruta_Fichero(Archivo), Lineas_Fichero(d)))
        return falla(platform::lastWriteError());
    if (!platform::writeLines(Basico::Ruta_Fichero(Fichero_Precios(Archivo)), {No_Precios ? QStringLiteral("1") : QStringLiteral("0")}))
        return falla(platform::lastWriteError());
    return true;
}

QString Normaliza_Decimales(const QString& Valor)
{
    QStringList piezas = Valor.split(u'@');
    for (QString& p : piezas) {
        // A number typed with thousands points ("1.234,5") through the one reader of typed numbers.
        if (p.contains(u',') && p.contains(u'.')) {
            if (const auto v = Basico::Lee_Numero_Tecleado(p)) {
                p = Basico::Numero_SQL(*v);
                continue;
            }
        }
        QString cambiada = p;
        cambiada.replace(u',', u'.');
        // Only a piece that is a number once changed is replaced, so "Calle Mayor, 5" keeps its
        // comma.
        if (cambiada != p && confImpEsNumeroConPuntos(cambiada))
            p = cambiada;
    }
    return piezas.join(u'@');
}

// "12.5cm" gives "12.5" and "cm" gives "". A value of digits and points alone goes through Numero
// instead, so "1.2.3" counts as 1.2 and an empty value as 0.
QString Parte_Numerica(const QString& Valor)
{
    for (qsizetype i = 0; i < Valor.size(); ++i)
        if (!confImpDigitoOPunto(Valor.at(i)))
            return Valor.left(i);
    return Basico::Numero_SQL(Numero(Valor));
}

// The rest from the first character that is no digit or point: "12.5cm" gives "cm", a plain number
// "".
QString Parte_No_Numerica(const QString& Valor)
{
    for (qsizetype i = 0; i < Valor.size(); ++i)
        if (!confImpDigitoOPunto(Valor.at(i)))
            return Valor.mid(i);
    return QString();
}

QString Fichero_Precios(const QString& Fich)
{
    QString r = Fich;
    return r.replace(QStringLiteral("ini"), QStringLiteral("pre"));
}

bool Muestra_Precios(const QString& Fich)
{
    // A refused name, like a missing ".pre", leaves prices shown.
    if (!Basico::Nombre_Fichero_Seguro(Fich))
        return true;
    const auto linea = platform::readFirstLine(Basico::Ruta_Fichero(Fichero_Precios(Fich)));
    return !linea || Entero(linea->trimmed()) != 1;
}

bool Imprime_2_Precios()
{
    const auto linea = platform::readFirstLine(Basico::Ruta_Fichero(QStringLiteral("bases.ini")));
    return linea && Numero(*linea) != 0;
}

QString Nombre_Serie(const QString& NombreF, const QString& Serie)
{
    const int punto = NombreF.indexOf(u'.');
    if (punto < 0 || !Basico::Nombre_Fichero_Seguro(NombreF))
        return QString();
    // "ConfImpAlb.ini" with series "B" gives "ConfImpAlbB.ini".
    const QString nombre = NombreF.left(punto) + Serie + QStringLiteral(".ini");
    if (!Basico::Nombre_Fichero_Seguro(Serie + QStringLiteral(".ini")) || !Basico::Nombre_Fichero_Seguro(nombre))
        return NombreF;
    const QString ruta = Basico::Ruta_Fichero(nombre);
    if (!platform::fileExists(ruta)) {
        // The series name is returned even when the base cannot be read and nothing is copied.
        if (const auto base = platform::readLines(Basico::Ruta_Fichero(NombreF)))
            platform::writeLines(ruta, *base);
    }
    return nombre;
}

bool Restaura_Configuracion_Inicial(const QString& Archivo, QString* error)
{
    // Read before the layout file is touched, so a missing initial file leaves the current layout
    // in place.
    const auto inicial = platform::readLines(platform::programFile(QStringLiteral("ConfImp.ini")));
    if (!inicial) {
        if (error)
            *error = QStringLiteral("No se encuentra la configuración inicial \"ConfImp.ini\" en la carpeta del "
                                    "programa. La configuración no ha cambiado.");
        return false;
    }
    if (!Basico::Nombre_Fichero_Seguro(Archivo)
        || !platform::writeLines(Basico::Ruta_Fichero(Archivo), confImpConTitulo(*inicial, Archivo))) {
        if (error)
            *error = QStringLiteral("No se pudo restaurar la configuración \"%1\": %2 La configuración no ha cambiado.")
                         .arg(Archivo, platform::lastWriteError());
        return false;
    }
    return true;
}

QStringList Disposicion_Inicial()
{
    // The copy built into the program as a Qt resource, whereas Restaura_Configuracion_Inicial
    // reads the one in the program folder.
    QFile f(QStringLiteral(":/vendaro/ConfImp.ini"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString t = platform::fromCp1252(f.readAll());
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Without this the split would end in an empty string, which Lee_Lineas would store as an
    // extra entry of the last section.
    if (t.endsWith(u'\n'))
        t.chop(1);
    return t.split(u'\n');
}

QString Titulo_Tipo(const QString& Nombre_Form)
{
    // The code must match whole and in case, unlike the file name search, which matches the start
    // in any case.
    for (const auto& t : kTitulosConfImp)
        if (Nombre_Form == QLatin1String(t.codigo))
            return QString::fromUtf8(t.titulo);
    return QString();
}

bool Es_Empresa_Modelo(const QString& Texto)
{
    // Built once, on the first call, and kept for the life of the program.
    static const QStringList modelo = [] {
        QStringList r;
        for (const QString& l : Lee_Lineas(Disposicion_Inicial()).Empresa())
            if (!l.trimmed().isEmpty())
                r << l.trimmed();
        return r;
    }();
    QStringList lineas;
    for (const QString& l : Divide_Texto(Texto))
        if (!l.trimmed().isEmpty())
            lineas << l.trimmed();
    // An empty text is not the placeholder, even if the initial layout could not be read;
    // otherwise the lines must match in order and case.
    return !lineas.isEmpty() && lineas == modelo;
}

Disposicion Disposicion_Modelo(const QString& Archivo)
{
    // Archivo only selects the title; no file is written.
    return Lee_Lineas(confImpConTitulo(Disposicion_Inicial(), Archivo));
}

void Recuerda_Logotipo(const QString& Ruta)
{
    Basico::Recuerda_Imagen_Elegida(Ruta);
}

QString Ruta_Logotipo(const QString& Ruta, QString* motivo)
{
    QString porque;
    const QString ruta = Basico::Ruta_Imagen(Ruta, &porque);
    // motivo is written only on a refusal, so the caller's earlier text otherwise stays.
    if (!porque.isEmpty() && motivo)
        *motivo = QStringLiteral("El logotipo \"%1\" de la configuración de impresión %2. No se imprime; "
                                 "elíjalo de nuevo en la configuración de impresión.")
                      .arg(Ruta, porque);
    return ruta;
}

bool Asegura_Modelo()
{
    const QString ruta = Basico::Ruta_Fichero(kModelo);
    if (platform::fileExists(ruta))
        return true;
    const QStringList lineas = Disposicion_Inicial();
    // With no initial lines nothing is written: an empty template would count as present from then
    // on.
    return !lineas.isEmpty() && platform::writeLines(ruta, lineas);
}

QString& Fichero()
{
    static QString fichero;
    return fichero;
}

Disposicion& Disposicion_Editor()
{
    static Disposicion d;
    return d;
}

QString Linea_Conf_Impresion(int i)
{
    return Disposicion_Editor().Texto(i);
}

void Lee_Configuraciones_Impresion(const QString& Archivo)
{
    // Assigned only after a successful read; references from Disposicion_Editor() then see the new
    // layout.
    if (auto d = Lee_Disposicion(Archivo))
        Disposicion_Editor() = std::move(*d);
}

// Only the name changes here; the layout in memory stays until Lee_Configuraciones_Impresion is
// called.
void Fichero_Serie(const QString& NombreF, const QString& Serie)
{
    const QString nombre = Nombre_Serie(NombreF, Serie);
    if (!nombre.isEmpty())
        Fichero() = nombre;
}

} // namespace ConfImp
