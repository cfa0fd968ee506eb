#pragma once
#include <QImage>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "dialogs/ConfSep.h"
#include "documents/ConfImp_Controles.h"
#include "documents/Fuentes.h"
#include "documents/Partes.h"
#include "documents/Universal.h"
#include "sales/Totales.h"

namespace platform {
class Database;
}

// The graphic A4 printout of a desk document on platform::printer(), in centimetres, from a
// copy of the document, its totals and a read-only layout: no window is read and nothing of the
// caller's document changes. A printout reads its fonts file and settings once, when it is
// made, and opens "Ventas.mdb" at most once, for all its pages and lines.
namespace Universal {

struct Datos_Impresion {
    Documento Doc;                   // its lines as the grid shows them, its labour lines
    Totales Totales_Doc;             // Calcula_Totales of the document
    ConfImp::Controles Controles;    // the layout of the type and series (Carga_Controles)
    QString Nombre;                  // the party name Doc's party data belong to
    bool Referencias_Proveedor = false;
    QString Moneda = QStringLiteral("1");
};

class Impresion_A4 {
public:
    explicit Impresion_A4(Datos_Impresion Datos);
    ~Impresion_A4();

    const Datos_Impresion& Datos() const { return m_d; }

    // The page styles of the layout (Combo1: 0 shaded, 1 plain, 2 curved, 3 pre-printed).
    bool EsPreImpreso() const;
    bool EsRecuadroSombreado() const;
    bool EsRecuadroSuavizado() const;

    // The tables over as many pages as they need, in the layout's order (labour first when
    // optMostrarMObra is 0). `Bloques_Pagina` runs once on every page before its first table.
    // A line that does not fit an empty table prints there cut at the table's bottom.
    void Paginas(const std::function<void()>& Bloques_Pagina);

    // The page blocks: logo, company text and footer; title, number, date and party (the party
    // data read again, bound, when Doc's party name is not Nombre); repair data and conformity.
    void Imprime_Empresa_Pie();
    void Imprime_Cabecera_Documento();
    void Imprime_Datos_Reparacion();

    // The labour table's frame and titles; the lines go from the printer's y, down to
    // Y_Actual_Impresion.
    void Imprime_Cabecera_MObra();
    // Labour line i (from 1): false, nothing printed, when it does not fit above the frame's
    // bottom; `Cortar` prints it all the same, cut there.
    bool Imprime_Linea_MObra(int i, bool Cortar = false);
    // The article table's frame and titles.
    void Imprime_Cabecera_Lineas();
    // Article line Fila (from 1), as Imprime_Linea_MObra.
    bool Imprime_Linea_Articulo(int Fila, bool Cortar = false);
    // The totals boxes under the last table (right to left from its right edge, down from its
    // bottom), the second-currency total, the observations and the payment method. Amounts are
    // the totals' own; the breakdown rows are the items of Desglose, whose pairs follow the
    // layout's marks (base, then tax 1 unless hidden) as the totals were computed with them.
    void Imprime_Finales();
    // The same boxes in one fixed style (Arial 12, bold captions, grey bands), the amounts as
    // the editor's boxes show them, with no per-rate rows and no discount line. With prices
    // hidden (chPrecios 1) it asks whether to print the totals; No prints only the observations
    // and the payment method.
    void Imprime_Finales_Sencillos();

    // Left edge and top of the next table; a frame leaves the table's right edge and bottom.
    double X_Inicio_Tabla = 0;
    double Y_Actual_Impresion = 0;

private:
    // The totals as the editor's boxes show them.
    struct Textos_Totales {
        QString Total, ImpRet, PorcRet, ImpRec, PorcRec, ImpIva, PorcIva, Base;
    };
    Textos_Totales Textos_Finales() const;
    QString Simbolo() const;
    // The total in the other currency at its place; `Separadores` formats it for print.
    void Segunda_Moneda(const QString& Total, bool Separadores) const;
    // The observations and the payment method after their captions; `Fuente` sets the font of a
    // caption (true) or a text of the element.
    void Observaciones_Y_Pago(const std::function<void(bool Resena, const char* Elemento)>& Fuente) const;
    double Numero(const char* Control) const;
    QString Texto(const char* Control) const;
    bool Marca(const char* Control) const;
    int Estilo() const;
    void Letra(const QString& Seccion, const QString& Elemento) const;
    // The column frame and header cell of a table column.
    void Celda_Cabecera(double L, double R, double Y0, double YB, double H, const QColor& Linea,
                        const QColor& Sombra, bool Color_Celda) const;
    // Prints a wrapped, justified text from y, cut to the lines above `Limite` when `Cortar`.
    void Texto_Cortado(const QString& Texto, double Ancho, double X, double Limite, double h,
                       bool Cortar) const;

    // A machine number in printed form, with the separators read for the job.
    QString Formato(const QString& Numero) const;
    // "Ventas.mdb", opened on first use; nullptr when it cannot be opened.
    platform::Database* Ventas();

    Datos_Impresion m_d;
    Fuentes::Tabla_Fuentes m_fuentes;
    bool m_dosPrecios = false;
    bool m_muestraDescuento = false;
    bool m_usaCodigo = false;
    ConfSep::Separadores m_separadores;
    std::unique_ptr<platform::Database> m_ventas;
    bool m_ventasIntentada = false;
    std::optional<QImage> m_logo;
    std::optional<bool> m_imprimeSerie;
    std::optional<QString> m_codigoCliente;
    std::optional<QSet<QString>> m_especifican;   // the codes of the lines that take a serial text
};

// Prints the document on platform::printer(): through its layout script when the data folder
// holds "ConfImp<type>.ame"; otherwise the A4 layout of its type and series (read from its
// file, whatever a designer holds unsaved), after the supplier-reference question of purchase
// documents and the printer choice (platform::beforePrint). An empty document prints nothing.
// `d.Controles` is ignored: the layout is read here.
void Imprimir(Datos_Impresion d);

// Discounts shown as amounts: each discounted line at units x price, and per rate (in the order
// the rates first appear) a row of the discount caption with minus the rate's discounts.
void Pasa_Descuentos_A_Importes(std::vector<Linea>& Lineas, const QString& Moneda);

// The two numbers of pair N (from 1) of a breakdown line's "|" fields; 0 and 0 when it lacks it.
std::pair<double, double> Devuelve_Par_Valores(const QString& Cadena, int N);

} // namespace Universal
