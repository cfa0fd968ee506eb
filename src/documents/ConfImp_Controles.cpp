/*
 * Converts between the numbered lines of a print layout and the text values of the designer
 * controls that edit them. The table kCamposConfImp drives both directions: Carga_Controles splits
 * the lines into a Controles map, and Escribe_Control joins the values of that map back into one
 * line. Carga_Controles may also rewrite older lines in the layout it is given, so loading is not
 * read-only. Prepara_Grabacion makes the last replacements before a save and hands the long texts
 * to Con_Textos. Vista_Previa works from the layout alone, while Comprueba_Pagina takes line
 * counts and characters from the layout but positions and sizes from the map, so the two must
 * agree.
 */
#include "documents/ConfImp_Controles.h"

#include "foundation/valores_sql.h"

namespace ConfImp {

namespace {

// Plain-pointer form of Campo, so the table can be a constant array of literals; Campos() turns it
// into QString once.
struct CampoFuente {
    const char* control;
    // Not unique: two controls that share a line carry the same number here, and both must then be
    // Forma::Compuesta.
    int linea;
    // Selects the generic conversion in Carga_Controles and Escribe_Control. Compuesta has no
    // generic conversion and relies on code written for that line number.
    Forma tipo;
    // Combo1 carries -1, which places it on none of the tabs 0 to 5.
    int panel;
    const char* titulo;
};

// The control names are repeated as literals in the functions below, so renaming one here means
// renaming it there too. A new Compuesta line needs its own block in Carga_Controles and its own
// case in Escribe_Control; without the case, the default branch would store only the edited
// control's value and lose its partner's.
const CampoFuente kCamposConfImp[] = {
    {"lblRuta", 1, Forma::Texto, 0, "Ruta Logotipo"},
    {"chLogo", 2, Forma::Marca, 0, "No mostrar logotipo."},
    {"txtLogoIniH", 3, Forma::Numero, 0, "Logotipo X:"},
    {"txtLogoAncho", 4, Forma::Numero, 0, "Ancho:"},
    {"txtLogoIniY", 5, Forma::Numero, 0, "Logotipo Y:"},
    {"txtLogoAlto", 6, Forma::Numero, 0, "Alto:"},
    {"txtEmpresa", 7, Forma::Multilinea, 0, "Datos empresa (razón social, calle, c.postal ...):"},
    {"txtEmpresaIniX", 8, Forma::Numero_Punto, 0, "Empresa X:"},
    {"txtEmpresaIniY", 9, Forma::Numero_Punto, 0, "Empresa Y:"},
    {"txtPie", 10, Forma::Texto, 0, "Pie de Página:"},
    {"txtTitulo", 11, Forma::Texto, 1, "Título:"},
    {"txtTitIniX", 12, Forma::Compuesta, 1, "Título X:"},
    {"txtTfnoIniX", 12, Forma::Compuesta, 1, "Teléfono X:"},
    {"txtTitIniY", 13, Forma::Compuesta, 1, "Título Y:"},
    {"txtTfnoIniY", 13, Forma::Compuesta, 1, "Teléfono Y:"},
    {"txtResNumero", 14, Forma::Texto, 1, "Reseña número:"},
    {"txtResFecha", 15, Forma::Texto, 1, "Reseña fecha:"},
    {"txtNumeroIniX", 16, Forma::Compuesta, 1, "Número X:"},
    {"txtResTfno", 16, Forma::Compuesta, 1, "Reseña teléfono:"},
    {"txtFechaIniX", 17, Forma::Compuesta, 1, "Fecha X:"},
    {"chTfno", 17, Forma::Compuesta, 1, "Teléfono"},
    {"txtNumeroIniY", 18, Forma::Numero_Punto, 1, "Número Y:"},
    {"txtFechaIniY", 19, Forma::Numero_Punto, 1, "Fecha Y:"},
    {"txtNombreIniX", 20, Forma::Compuesta, 1, "Nombre X:"},
    {"txtResNombre", 20, Forma::Compuesta, 1, "Reseña nombre:"},
    {"txtDireccionIniX", 21, Forma::Compuesta, 1, "Dirección X:"},
    {"txtResDireccion", 21, Forma::Compuesta, 1, "Reseña dirección:"},
    {"txtPoblacionIniX", 22, Forma::Compuesta, 1, "Población X:"},
    {"txtResPoblacion", 22, Forma::Compuesta, 1, "Reseña población:"},
    {"txtProvinciaIniX", 23, Forma::Compuesta, 1, "Provincia X:"},
    {"txtResProvincia", 23, Forma::Compuesta, 1, "Reseña provincia:"},
    {"txtNombreIniY", 24, Forma::Compuesta, 1, "Nombre Y:"},
    {"chNombre", 24, Forma::Compuesta, 1, "Nombre"},
    {"txtDireccionIniY", 25, Forma::Compuesta, 1, "Dirección Y:"},
    {"chDireccion", 25, Forma::Compuesta, 1, "Dirección"},
    {"txtPoblacionIniY", 26, Forma::Compuesta, 1, "Población Y:"},
    {"chPoblacion", 26, Forma::Compuesta, 1, "Población"},
    {"txtProvinciaIniY", 27, Forma::Compuesta, 1, "Provincia Y:"},
    {"chProvincia", 27, Forma::Compuesta, 1, "Provincia"},
    {"txtResCif", 28, Forma::Texto, 1, "Reseña C.I.F.:"},
    {"txtCifIniX", 29, Forma::Numero, 1, "C.I.F. X:"},
    {"txtCifIniY", 30, Forma::Compuesta, 1, "C.I.F. Y:"},
    {"chCif", 30, Forma::Compuesta, 1, "C.I.F."},
    {"chRecCliente", 31, Forma::Compuesta, 1, "Recuadrar cliente"},
    {"txtResCli", 31, Forma::Compuesta, 1, "Reseña Cabecera Cliente:"},
    {"txtResTipo", 32, Forma::Texto, 4, "Reseña tipo:"},
    {"txtResMarca", 33, Forma::Texto, 4, "Reseña marca:"},
    {"txtResModelo", 34, Forma::Texto, 4, "Reseña modelo:"},
    {"txtResSerie", 35, Forma::Texto, 4, "Reseña nº serie:"},
    {"txtTipoIniX", 36, Forma::Numero_Punto, 4, "Tipo X:"},
    {"txtMarcaIniX", 37, Forma::Numero_Punto, 4, "Marca X:"},
    {"txtModeloIniX", 38, Forma::Numero_Punto, 4, "Modelo X:"},
    {"txtSerieIniX", 39, Forma::Numero_Punto, 4, "Nº serie X:"},
    {"txtTipoIniY", 40, Forma::Numero_Punto, 4, "Tipo Y:"},
    {"txtMarcaIniY", 41, Forma::Numero_Punto, 4, "Marca Y:"},
    {"txtModeloIniY", 42, Forma::Numero_Punto, 4, "Modelo Y:"},
    {"txtSerieIniY", 43, Forma::Numero_Punto, 4, "Nº serie Y:"},
    {"chAparato", 44, Forma::Marca, 4, "No Mostrar"},
    {"txtResAveria", 45, Forma::Texto, 4, "Reseña avería:"},
    {"txtResRep", 46, Forma::Texto, 4, "Reseña reparación:"},
    {"txtAveriaIniX", 47, Forma::Texto_Punto, 4, "Avería X:"},
    {"txtRepIniX", 48, Forma::Texto_Punto, 4, "Reparación X:"},
    {"txtAveriaIniY", 49, Forma::Texto_Punto, 4, "Avería Y:"},
    {"txtRepIniY", 50, Forma::Texto_Punto, 4, "Reparación Y:"},
    {"chAveria", 51, Forma::Marca, 4, "No Mostrar"},
    {"txtConformidad", 52, Forma::Multilinea, 4, "Texto a mostrar:"},
    {"txtConformidadIniX", 53, Forma::Numero_Punto, 4, "Conformidades X:"},
    {"txtConformidadIniY", 54, Forma::Numero_Punto, 4, "Conformidades Y:"},
    {"txtLinIniX", 55, Forma::Numero_Punto, 2, "Tabla X:"},
    {"txtLinAncho", 56, Forma::Numero_Punto, 2, "Ancho:"},
    {"txtLinIniY", 57, Forma::Numero_Punto, 2, "Tabla Y:"},
    {"txtLinAlto", 58, Forma::Numero_Punto, 2, "Alto:"},
    {"txtCodAncho", 59, Forma::Numero_Punto, 2, "Ancho código:"},
    {"txtResCodigo", 60, Forma::Texto, 2, "Reseña código:"},
    {"txtConceptoAncho", 61, Forma::Numero_Punto, 2, "Ancho concepto:"},
    {"txtResConcepto", 62, Forma::Texto, 2, "Reseña concepto:"},
    {"txtCantidadAncho", 63, Forma::Numero_Punto, 2, "Ancho cantidad:"},
    {"txtResCantidad", 64, Forma::Texto, 2, "Reseña cantidad:"},
    {"txtImporteAncho", 65, Forma::Numero_Punto, 2, "Ancho precio:"},
    {"txtResImporte", 66, Forma::Texto, 2, "Reseña precio:"},
    {"txtDescuentoAncho", 67, Forma::Numero_Punto, 2, "Ancho descuento:"},
    {"txtResDescuento", 68, Forma::Texto, 2, "Reseña descuento:"},
    {"txtResTotal", 69, Forma::Texto, 2, "Reseña total:"},
    {"txtSep", 70, Forma::Numero_Punto, 2, "Separación Entre Líneas:"},
    {"txtBaseAncho", 71, Forma::Numero_Punto, 3, "Ancho base:"},
    {"txtResBase", 72, Forma::Texto, 3, "Reseña base:"},
    {"chBase", 73, Forma::Marca, 3, "No Mostrar"},
    {"txtImp1Ancho", 74, Forma::Numero_Punto, 3, "Ancho impuesto 1:"},
    {"txtResImp1", 75, Forma::Texto, 3, "Reseña impuesto 1:"},
    {"chImp1", 76, Forma::Marca, 3, "No Mostrar"},
    {"txtImp2Ancho", 77, Forma::Numero_Punto, 3, "Ancho impuesto 2:"},
    {"txtResImp2", 78, Forma::Texto, 3, "Reseña impuesto 2:"},
    {"chImp2", 79, Forma::Marca, 3, "No Mostrar"},
    {"txtRetAncho", 80, Forma::Numero_Punto, 3, "Ancho retención:"},
    {"txtResRet", 81, Forma::Texto, 3, "Reseña retención:"},
    {"chRet", 82, Forma::Marca, 3, "No Mostrar"},
    {"txtTTotalAncho", 83, Forma::Numero_Punto, 3, "Ancho total:"},
    {"txtResTTotal", 84, Forma::Texto, 3, "Reseña total:"},
    {"chTTotal", 85, Forma::Marca, 3, "No Mostrar"},
    {"txtMon2IniX", 86, Forma::Numero_Punto, 3, " 2ª Moneda X:"},
    {"txtMon2IniY", 87, Forma::Numero_Punto, 3, " 2ª Moneda Y:"},
    {"chMon2", 88, Forma::Marca, 3, "No Mostrar"},
    {"txtFPagoIniX", 89, Forma::Numero_Punto, 3, "Forma de Pago X:"},
    {"txtFPagoIniY", 90, Forma::Numero_Punto, 3, "Forma de Pago Y:"},
    {"txtFPagoAncho", 91, Forma::Compuesta, 3, "Ancho forma de pago:"},
    {"txtResPago", 91, Forma::Compuesta, 3, "Reseña forma de pago:"},
    {"txtObsIniX", 92, Forma::Numero_Punto, 3, "Observaciones X:"},
    {"txtObsIniY", 93, Forma::Numero_Punto, 3, "Observaciones Y:"},
    {"txtObsAncho", 94, Forma::Compuesta, 3, "Ancho observaciones:"},
    {"txtResObservaciones", 94, Forma::Compuesta, 3, "Reseña observaciones:"},
    {"Combo1", 95, Forma::Texto, -1, "&Tipo de Impresión:"},
    {"txtResMObra", 96, Forma::Texto, 5, "Mano de obra:"},
    {"txtResHorasMObra", 97, Forma::Texto, 5, "Horas:"},
    {"txtResPHoraMObra", 98, Forma::Texto, 5, "Precio hora:"},
    {"txtResDtoMObra", 99, Forma::Texto, 5, "Descuento:"},
    {"txtResTotalMObra", 100, Forma::Texto, 5, "Total:"},
    {"optMostrarMObra", 101, Forma::Texto, 5, "Mostrar al Final"},
};

QString confNumero(const QString& v)
{
    // The detour through float cuts the value to single precision, about seven significant digits,
    // before it is turned back into text.
    return Basico::Numero_SQL(double(float(Numero(v))));
}

bool confEsNumeroSolo(const QString& v)
{
    return !v.isEmpty() && Parte_No_Numerica(v).isEmpty();
}

// Width "*" caption: the width and, when there is a "*", the caption.
void confAnchoResena(const QString& v, Controles& c, const QString& ancho, const QString& resena)
{
    // Without a "*" the caption key is left out of the map, and c.value() then reads it as an
    // empty string. For example, "6.5*Pago  " gives the width 6.5 and the caption "Pago".
    const qsizetype estrella = v.indexOf(u'*');
    if (estrella < 0) {
        c[ancho] = confNumero(v);
        return;
    }
    c[ancho] = confNumero(v.left(estrella));
    QString r = v.mid(estrella + 1);
    // Only trailing blanks go; leading ones stay part of the caption.
    while (!r.isEmpty() && r.back().isSpace())
        r.chop(1);
    c[resena] = r;
}

} // namespace

// The list is built on the first call and then stays constant until the program ends, so
// references to it and the pointers returned by Campo_De remain valid.
const std::vector<Campo>& Campos()
{
    static const std::vector<Campo> campos = [] {
        std::vector<Campo> r;
        // The captions contain accented letters, so the literals are decoded as UTF-8.
        for (const CampoFuente& f : kCamposConfImp)
            r.push_back({QString::fromUtf8(f.control), f.linea, f.tipo, f.panel, QString::fromUtf8(f.titulo)});
        return r;
    }();
    return campos;
}

// Linear search with an exact, case-sensitive match. chPrecios is set by Carga_Controles but has
// no row in the table, so it yields nullptr here and Escribe_Control refuses it.
const Campo* Campo_De(const QString& Control)
{
    for (const Campo& c : Campos())
        if (c.Control == Control)
            return &c;
    return nullptr;
}

Controles Carga_Controles(Disposicion& d, bool Precios_Visibles)
{
    Controles c;
    // A layout may have fewer lines than the table knows. Controls of an absent line get no key at
    // all, which differs from a key holding an empty value.
    auto hay = [&d](int L) { return d.Elemento(L) >= 1 && d.Elemento(L) <= d.Num_Lineas(); };
    for (const Campo& f : Campos()) {
        if (!hay(f.Linea))
            continue;
        const QString v = d.Valor(f.Linea);
        switch (f.Tipo) {
        case Forma::Texto:
        case Forma::Texto_Punto:
            c[f.Control] = v;
            break;
        case Forma::Numero:
        case Forma::Numero_Punto:
            c[f.Control] = confNumero(v);
            break;
        case Forma::Marca:
            // Any non-zero number counts as ticked, so a stored "-1" also becomes "1".
            c[f.Control] = Entero(v) != 0 ? QStringLiteral("1") : QStringLiteral("0");
            break;
        case Forma::Multilinea:
            c[f.Control] = (f.Linea == 7 ? d.Empresa() : d.Conformidad()).join(u'\n');
            break;
        // Left for the blocks below, since one line has to be split over two controls.
        case Forma::Compuesta:
            break;
        }
    }
    // The footer occupies a single line of the layout, with "^" standing for a line break.
    // Prepara_Grabacion does the reverse.
    if (hay(10))
        c[QStringLiteral("txtPie")] = d.Valor(10).replace(u'^', u'\n');
    // The value is a list position, so it is held within 0 to 3: a stored "7" selects 3 and a
    // negative number selects 0.
    if (hay(95))
        c[QStringLiteral("Combo1")] = QString::number(std::clamp(Entero(d.Valor(95)), 0, 3));
    // Only exactly 1 selects the option; unlike the check boxes, other non-zero numbers give "0".
    if (hay(101))
        c[QStringLiteral("optMostrarMObra")] = Entero(d.Valor(101)) == 1 ? QStringLiteral("1") : QStringLiteral("0");
    // Title and phone positions; a bare number is an older layout without the phone.
    const struct {
        int L;
        const char* primero;
        const char* segundo;
        const char* defecto;
    } pares[] = {{12, "txtTitIniX", "txtTfnoIniX", "3.97"}, {13, "txtTitIniY", "txtTfnoIniY", "8.82"}};
    for (const auto& p : pares) {
        if (!hay(p.L))
            continue;
        const QString v = d.Valor(p.L);
        if (confEsNumeroSolo(v)) {
            // The layout is completed along with the map, so that readers of the layout such as
            // Vista_Previa find the phone position too.
            d.Fija(p.L, v + u'@' + QString::fromLatin1(p.defecto));
            c[QString::fromLatin1(p.primero)] = confNumero(v);
            c[QString::fromLatin1(p.segundo)] = QString::fromLatin1(p.defecto);
        } else {
            c[QString::fromLatin1(p.primero)] = confNumero(Parte_Numerica(v));
            // mid(1) drops the "@" at the head of the remainder.
            c[QString::fromLatin1(p.segundo)] = Parte_No_Numerica(v).mid(1);
        }
    }
    if (hay(16)) {
        const QString v = d.Valor(16);
        c[QStringLiteral("txtNumeroIniX")] = Parte_Numerica(v);
        if (confEsNumeroSolo(v)) {
            d.Fija(16, v + QStringLiteral("Tfno.:"));
            c[QStringLiteral("txtResTfno")] = QStringLiteral("Tfno.:");
        } else {
            const QString resto = Parte_No_Numerica(v);
            // A lone "@" marks a caption that was left empty on purpose. It is shown as empty, and
            // it keeps the line from passing for a bare number, which would bring the default
            // caption back.
            c[QStringLiteral("txtResTfno")] = resto.trimmed() == QStringLiteral("@") ? QString() : resto;
        }
    }
    if (hay(17)) {
        const QString v = d.Valor(17);
        c[QStringLiteral("txtFechaIniX")] = Parte_Numerica(v);
        c[QStringLiteral("chTfno")] = Parte_No_Numerica(v) == QStringLiteral("@") ? QStringLiteral("1") : QStringLiteral("0");
    }
    const char* const equis[][2] = {{"txtNombreIniX", "txtResNombre"}, {"txtDireccionIniX", "txtResDireccion"},
                                    {"txtPoblacionIniX", "txtResPoblacion"}, {"txtProvinciaIniX", "txtResProvincia"}};
    for (int i = 0; i < 4; ++i)
        if (hay(20 + i)) {
            c[QString::fromLatin1(equis[i][0])] = Parte_Numerica(d.Valor(20 + i));
            c[QString::fromLatin1(equis[i][1])] = Parte_No_Numerica(d.Valor(20 + i));
        }
    const struct {
        int L;
        const char* caja;
        const char* marca;
    } ies[] = {{24, "txtNombreIniY", "chNombre"}, {25, "txtDireccionIniY", "chDireccion"},
               {26, "txtPoblacionIniY", "chPoblacion"}, {27, "txtProvinciaIniY", "chProvincia"},
               {30, "txtCifIniY", "chCif"}};
    // The "@" suffix hides the item; a line without it leaves the box ticked.
    for (const auto& y : ies)
        if (hay(y.L)) {
            c[QString::fromLatin1(y.caja)] = Parte_Numerica(d.Valor(y.L));
            c[QString::fromLatin1(y.marca)] =
                Parte_No_Numerica(d.Valor(y.L)) == QStringLiteral("@") ? QStringLiteral("0") : QStringLiteral("1");
        }
    // The first character is the frame flag and the rest is the caption, so "1Cliente" gives "1"
    // and "Cliente".
    if (hay(31)) {
        const QString v = d.Valor(31);
        c[QStringLiteral("chRecCliente")] = Entero(v.left(1)) != 0 ? QStringLiteral("1") : QStringLiteral("0");
        c[QStringLiteral("txtResCli")] = v.mid(1);
    }
    if (hay(91))
        confAnchoResena(d.Valor(91), c, QStringLiteral("txtFPagoAncho"), QStringLiteral("txtResPago"));
    if (hay(94))
        confAnchoResena(d.Valor(94), c, QStringLiteral("txtObsAncho"), QStringLiteral("txtResObservaciones"));
    // The box has the reverse sense of the parameter: visible prices leave it at "0". The key
    // exists only when Ultima_Seccion is at least 5.
    if (d.Ultima_Seccion >= 5)
        c[QStringLiteral("chPrecios")] = Precios_Visibles ? QStringLiteral("0") : QStringLiteral("1");
    return c;
}

// Rebuilds the whole line, so for a compound line the map must hold the partner's current value as
// well; a missing key counts as empty and would wipe that half.
bool Escribe_Control(Disposicion& d, const Controles& c, const QString& Control)
{
    const Campo* f = Campo_De(Control);
    // The multi-line texts do not go through Fija; Prepara_Grabacion passes them to Con_Textos
    // instead.
    if (!f || f->Tipo == Forma::Multilinea)
        return false;
    auto v = [&c](const char* n) { return c.value(QString::fromLatin1(n)); };
    const QString propio = c.value(Control);
    QString linea;
    // Compound lines are chosen by number and must undo exactly the split made in Carga_Controles.
    // The remaining lines belong to one control each and are handled by their Forma in the default
    // branch.
    switch (f->Linea) {
    case 12: linea = v("txtTitIniX") + u'@' + v("txtTfnoIniX"); break;
    case 13: linea = v("txtTitIniY") + u'@' + v("txtTfnoIniY"); break;
    case 16:
        linea = v("txtNumeroIniX") + v("txtResTfno");
        // Clearing the caption writes "@" so that the next load does not put "Tfno.:" back.
        // Editing the number's X with an empty caption writes no mark; Prepara_Grabacion adds it
        // before the save.
        if (Control == QLatin1String("txtResTfno") && v("txtResTfno").isEmpty())
            linea = v("txtNumeroIniX") + u'@';
        break;
    case 17: linea = v("txtFechaIniX") + (v("chTfno") == QLatin1String("1") ? QStringLiteral("@") : QString()); break;
    case 20: linea = v("txtNombreIniX") + v("txtResNombre"); break;
    case 21: linea = v("txtDireccionIniX") + v("txtResDireccion"); break;
    case 22: linea = v("txtPoblacionIniX") + v("txtResPoblacion"); break;
    case 23: linea = v("txtProvinciaIniX") + v("txtResProvincia"); break;
    case 24: linea = Normaliza_Decimales(v("txtNombreIniY")) + (v("chNombre") == QLatin1String("1") ? "" : "@"); break;
    case 25:
        linea = Normaliza_Decimales(v("txtDireccionIniY")) + (v("chDireccion") == QLatin1String("1") ? "" : "@");
        break;
    case 26:
        linea = Normaliza_Decimales(v("txtPoblacionIniY")) + (v("chPoblacion") == QLatin1String("1") ? "" : "@");
        break;
    case 27:
        linea = Normaliza_Decimales(v("txtProvinciaIniY")) + (v("chProvincia") == QLatin1String("1") ? "" : "@");
        break;
    case 30: linea = v("txtCifIniY") + (v("chCif") == QLatin1String("1") ? "" : "@"); break;
    // The flag has to be exactly one character, because loading takes the first character as the
    // flag and everything after it as the caption.
    case 31: linea = (v("chRecCliente") == QLatin1String("1") ? "1" : "0") + v("txtResCli"); break;
    // The "*" is written even when the caption is empty, so "6.5*" loads again as a width with an
    // empty caption.
    case 91: linea = Basico::Numero_SQL(Numero(v("txtFPagoAncho"))) + u'*' + v("txtResPago"); break;
    case 94: linea = Basico::Numero_SQL(Numero(v("txtObsAncho"))) + u'*' + v("txtResObservaciones"); break;
    default:
        switch (f->Tipo) {
        case Forma::Numero_Punto:
        case Forma::Texto_Punto: linea = Normaliza_Decimales(propio); break;
        case Forma::Marca: linea = propio == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"); break;
        // Text goes in unchanged, including the footer, whose line breaks must already have been
        // replaced by "^".
        default: linea = propio; break;
        }
    }
    return d.Fija(f->Linea, linea);
}

// The layout is a by-value parameter and the result is returned, but the map is changed in place:
// afterwards txtResTfno may hold "@" and txtPie holds "^" instead of line breaks. Only those two
// lines are written from the map here, so edits to other controls must have gone through
// Escribe_Control beforehand.
Disposicion Prepara_Grabacion(Disposicion d, Controles& c)
{
    if (c.value(QStringLiteral("txtResTfno")).isEmpty()) {
        // The mark is put in the map first, since Escribe_Control reads the caption from there;
        // with an X of "3.5" the line becomes "3.5@".
        c[QStringLiteral("txtResTfno")] = QStringLiteral("@");
        Escribe_Control(d, c, QStringLiteral("txtResTfno"));
    }
    if (c.value(QStringLiteral("txtEmpresa")).isEmpty())
        c[QStringLiteral("txtEmpresa")] = QStringLiteral(" \n ");
    QString pie = c.value(QStringLiteral("txtPie"));
    // The pair has to be replaced before the single "\n"; the other way round, each "\r" would
    // stay behind in the line. "A\r\nB" becomes "A^B".
    pie.replace(QStringLiteral("\r\n"), QStringLiteral("^"));
    pie.replace(u'\n', u'^');
    c[QStringLiteral("txtPie")] = pie;
    Escribe_Control(d, c, QStringLiteral("txtPie"));
    return Con_Textos(d, c.value(QStringLiteral("txtEmpresa")), c.value(QStringLiteral("txtConformidad")));
}

// The order of the pushes is the order of the result. Hidden elements are included too, with
// Visible set to false, so the same names are present for every layout.
std::vector<Elemento_Vista> Vista_Previa(const Disposicion& d)
{
    std::vector<Elemento_Vista> r;
    auto n = [&d](int L) { return Numero(d.Valor(L)); };
    auto resto = [&d](int L) { return Parte_No_Numerica(d.Valor(L)); };
    r.push_back({QStringLiteral("Image1"), QString(), n(3), n(5), n(4), n(6), Entero(d.Valor(2)) == 0});
    r.push_back({QStringLiteral("Label12"), QStringLiteral("Datos Empresa"), n(8), n(9), 0, 0, true});
    r.push_back({QStringLiteral("lblPie"), d.Valor(10), 0, 0, 0, 0, true});
    r.push_back({QStringLiteral("lblTitulo"), d.Valor(11), n(12), n(13), 0, 0, true});
    r.push_back({QStringLiteral("lblTelefono"), QStringLiteral("Teléfono:"), Numero(resto(12).mid(1)),
                 Numero(resto(13).mid(1)), 0, 0, !resto(17).isEmpty()});
    r.push_back({QStringLiteral("lblNumero"), d.Valor(14), n(16), n(18), 0, 0, true});
    r.push_back({QStringLiteral("lblFecha"), d.Valor(15), n(17), n(19), 0, 0, true});
    const char* const cliente[] = {"lblNombre", "lblDireccion", "lblPoblacion", "lblProvincia"};
    const char* const textos[] = {"Nombre", "Dirección", "Población", "Provincia"};
    for (int i = 0; i < 4; ++i)
        r.push_back({QString::fromLatin1(cliente[i]), QString::fromUtf8(textos[i]), n(20 + i), n(24 + i), 0, 0,
                     resto(24 + i) != QStringLiteral("@")});
    r.push_back({QStringLiteral("lblCif"), QStringLiteral("N.I.F./C.I.F."), n(29), n(30), 0, 0,
                 resto(30) != QStringLiteral("@")});
    const bool aparato = Entero(d.Valor(44)) == 0;
    const char* const aparatos[] = {"lblTipo", "lblMarca", "lblModelo", "lblSerie"};
    for (int i = 0; i < 4; ++i)
        r.push_back({QString::fromLatin1(aparatos[i]), d.Valor(32 + i), n(36 + i), n(40 + i), 0, 0, aparato});
    const bool averia = Entero(d.Valor(51)) == 0;
    r.push_back({QStringLiteral("lblAveria"), d.Valor(45), n(47), n(49), 0, 0, averia});
    r.push_back({QStringLiteral("lblReparacion"), d.Valor(46), n(48), n(50), 0, 0, averia});
    r.push_back({QStringLiteral("lblConformidades"), QStringLiteral("Conformidades:"), n(53), n(54), 0, 0, true});
    const double tx = n(55), tw = n(56), ty = n(57), th = n(58);
    r.push_back({QStringLiteral("Picture6"), QString(), tx, ty, tw, th, true});
    // The column captions at the left edge of each column: code, concept, quantity, price,
    // discount, then the total right of the last column.
    double columna = 0;
    // Caption lines, not widths. The sixth column has no width line, which is why 69 breaks the
    // steps of two.
    const int resenas[] = {60, 62, 64, 66, 68, 69};
    for (int k = 0; k < 6; ++k) {
        r.push_back({QStringLiteral("lblColumna(%1)").arg(k + 1), d.Valor(resenas[k]), tx + columna, ty, 0, 0, true});
        if (k < 5)
            columna += n(59 + 2 * k);
    }
    // The totals row under the table, ending at its right edge.
    double anchoTotales = 0;
    std::vector<Elemento_Vista> totales;
    // Each box takes three consecutive lines: width, caption and hide flag, starting at 71, 74,
    // 77, 80 and 83. A hidden box adds no width, so the ones after it close the gap.
    for (int k = 0; k < 5; ++k) {
        const int L = 71 + 3 * k;
        Elemento_Vista e{QStringLiteral("lblFinal(%1)").arg(k + 1), d.Valor(L + 1), tx + anchoTotales, ty + th, n(L),
                         0, Entero(d.Valor(L + 2)) != 1};
        if (e.Visible)
            anchoTotales += n(L);
        totales.push_back(e);
    }
    // A second pass is needed because the shift depends on the sum of the visible widths. With tx
    // = 1, tw = 19 and a sum of 15, the boxes move by 4, start at 5 and end at 20, which is tx +
    // tw.
    for (Elemento_Vista& e : totales) {
        e.X += tw - anchoTotales;
        r.push_back(e);
    }
    r.push_back({QStringLiteral("lblFinal(6)"), QStringLiteral("Moneda2"), n(86), n(87), 0, 0, Entero(d.Valor(88)) != 1});
    // Same split as confAnchoResena, but on the stored line and with blanks trimmed at both ends
    // of the caption.
    auto anchoResena = [&d](int L) {
        const QString v = d.Valor(L);
        const qsizetype e = v.indexOf(u'*');
        return std::pair<double, QString>(Numero(e < 0 ? v : v.left(e)), e < 0 ? QString() : v.mid(e + 1).trimmed());
    };
    const auto pago = anchoResena(91);
    r.push_back({QStringLiteral("lblPago"), pago.second, n(89), n(90), pago.first, 0, true});
    const auto obs = anchoResena(94);
    r.push_back({QStringLiteral("lblObservaciones"), obs.second, n(92), n(93), obs.first, 0, true});
    return r;
}

// Stops at the first problem found, so the order of the checks decides which message is returned.
// Line structure and characters come first, before any position is considered.
QString Comprueba_Pagina(const Disposicion& d, const Controles& c)
{
    // The last fixed line has to exist: it must map to an element no lower than 101 and no higher
    // than the number of lines.
    if (d.Num_Lineas() == 0 || d.Elemento(101) > d.Num_Lineas() || d.Elemento(101) < 101)
        return QStringLiteral("le faltan líneas.");
    // Tab is the one character below 0x20 that is let through.
    for (const Entrada& e : d.Entradas)
        for (QChar ch : e.Texto)
            if (ch.unicode() < 0x20 && ch != u'\t')
                return QStringLiteral("no es un fichero de texto.");
    const auto n = [&c](const char* k) { return Numero(c.value(QLatin1String(k))); };
    const auto marca = [&c](const char* k) { return Numero(c.value(QLatin1String(k))) != 0; };
    const auto fuera = [](const char* que) {
        return QStringLiteral("%1 se sale de la página.").arg(QString::fromUtf8(que));
    };
    // Points that must lie on the page.
    const struct {
        const char *x, *y, *que;
    } puntos[] = {
        {"txtEmpresaIniX", "txtEmpresaIniY", "Los datos de la empresa"},
        {"txtTitIniX", "txtTitIniY", "El título"},
        {"txtTfnoIniX", "txtTfnoIniY", "El teléfono"},
        {"txtNumeroIniX", "txtNumeroIniY", "El número"},
        {"txtFechaIniX", "txtFechaIniY", "La fecha"},
        {"txtNombreIniX", "txtNombreIniY", "El nombre del cliente"},
        {"txtDireccionIniX", "txtDireccionIniY", "La dirección del cliente"},
        {"txtPoblacionIniX", "txtPoblacionIniY", "La población del cliente"},
        {"txtProvinciaIniX", "txtProvinciaIniY", "La provincia del cliente"},
        {"txtCifIniX", "txtCifIniY", "El N.I.F. del cliente"},
        {"txtTipoIniX", "txtTipoIniY", "El tipo de aparato"},
        {"txtMarcaIniX", "txtMarcaIniY", "La marca del aparato"},
        {"txtModeloIniX", "txtModeloIniY", "El modelo del aparato"},
        {"txtSerieIniX", "txtSerieIniY", "El número de serie del aparato"},
        {"txtAveriaIniX", "txtAveriaIniY", "La avería"},
        {"txtRepIniX", "txtRepIniY", "La reparación"},
        {"txtConformidadIniX", "txtConformidadIniY", "El texto de conformidad"},
        {"txtMon2IniX", "txtMon2IniY", "El total en la segunda moneda"},
    };
    // The far edges are excluded: a point at X = 21.0 is refused. Writing the test as a negated
    // range also refuses NaN, for which every comparison is false. Hide flags are not consulted,
    // so a hidden item still needs a position on the page.
    for (const auto& p : puntos)
        if (!(n(p.x) >= 0 && n(p.x) < kAnchoA4 && n(p.y) >= 0 && n(p.y) < kAltoA4))
            return fuera(p.que);
    // Blocks with a width.
    const struct {
        const char *x, *y, *ancho, *que;
    } bloques[] = {
        {"txtFPagoIniX", "txtFPagoIniY", "txtFPagoAncho", "La forma de pago"},
        {"txtObsIniX", "txtObsIniY", "txtObsAncho", "Las observaciones"},
    };
    // Here the right edge is included, because it is where the block ends: X = 15 with a width of
    // 6 gives 21.0 and passes.
    for (const auto& b : bloques)
        if (!(n(b.x) >= 0 && n(b.ancho) >= 0 && n(b.x) + n(b.ancho) <= kAnchoA4 && n(b.y) >= 0 && n(b.y) < kAltoA4))
            return fuera(b.que);
    // The logo's numbers matter only while it is shown, and a width or height of zero is accepted.
    if (!marca("chLogo")) {
        const double x = n("txtLogoIniH"), y = n("txtLogoIniY"), w = n("txtLogoAncho"), h = n("txtLogoAlto");
        if (!(x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= kAnchoA4 && y + h <= kAltoA4))
            return fuera("El logotipo");
    }
    // The table: its area on the page, its columns within it, the totals boxes within its width.
    const double tx = n("txtLinIniX"), ty = n("txtLinIniY"), tw = n("txtLinAncho"), th = n("txtLinAlto");
    // Unlike the logo, the table needs a width and height above zero.
    if (!(tx >= 0 && ty >= 0 && tw > 0 && th > 0 && tx + tw <= kAnchoA4 && ty + th <= kAltoA4))
        return fuera("La tabla de líneas");
    double columnas = 0;
    for (const char* k : {"txtCodAncho", "txtConceptoAncho", "txtCantidadAncho", "txtImporteAncho", "txtDescuentoAncho"}) {
        if (!(n(k) >= 0))
            return fuera("Una columna de la tabla");
        columnas += n(k);
    }
    // The five widths may fill the table exactly. The total column has no width of its own and is
    // left with the remainder: 17 of 19 leaves it 2.
    if (columnas > tw)
        return fuera("Una columna de la tabla");
    double cajas = 0;
    const char* const anchos[][2] = {{"txtTTotalAncho", "chTTotal"}, {"txtRetAncho", "chRet"},
                                     {"txtImp2Ancho", "chImp2"}, {"txtImp1Ancho", "chImp1"},
                                     {"txtBaseAncho", "chBase"}};
    // A hidden box still needs a width that is not negative, but it does not count towards the
    // sum.
    for (const auto& a : anchos) {
        if (!(n(a[0]) >= 0))
            return fuera("Un recuadro de totales");
        if (!marca(a[1]))
            cajas += n(a[0]);
    }
    // The limit is the table's right edge measured from the page's left edge, not the table's
    // width. The preview ends the boxes at tx + tw, so a larger sum would start them left of 0.
    // With tx = 1 and tw = 19, a sum of 20 still passes.
    if (cajas > tx + tw)
        return fuera("Un recuadro de totales");
    return QString();
}

} // namespace ConfImp
