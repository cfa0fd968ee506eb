#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "masters/Arts_Unidad.h"
#include "masters/Fichas_Cambios.h"

// Prices of an article: the card's two price pairs (base and with taxes) kept in step through
// the tax entries, the prices per price level, and the bulk price revisions.
namespace Arts {

// The amount of a price box: its leading number as typed (Basico::Numero_Tecleado: a decimal
// comma or point, "1.234,56"), blanks anywhere skipped; 0 for a text without number.
double Importe_Caja(const QString& texto);
// Whether a price or stock box may be saved: empty, or (blanks skipped) a number as
// Basico::Lee_Numero_Tecleado reads it.
bool Es_Importe(const QString& texto);
// The rate of a tax entry ("21", "21 + 5.2"): its rates added; 0 for an empty entry.
double Tasa_Entrada(const QString& entrada);
// An amount as article prices of the active currency show it ("121.00"); nullopt when the
// currency settings cannot be read.
std::optional<QString> Formato_Precio(double importe);
// The article-price decimals of the active currency; nullopt when the settings cannot be read.
std::optional<int> Decimales_Precio();
// A price as it is stored: narrowed to single precision and rounded to the article-price
// decimals of the active currency (to two decimals when the settings cannot be read). Loops
// read the decimals once and pass them.
double Redondea_Precio(double importe);
double Redondea_Precio(double importe, std::optional<int> decimales);
// The price with taxes of a base, and the base of a price with taxes, at the rate of a tax
// entry, formatted; nullopt when it cannot be computed (rates adding up to -100, currency
// settings unreadable).
std::optional<QString> Con_Impuestos(const QString& base, const QString& entrada);
std::optional<QString> Sin_Impuestos(const QString& conImpuestos, const QString& entrada);

// The price boxes of the article card, its tax choices and its table of prices per level.
// The card's window shows these texts and calls the handlers; the logic lives here.
class Precios_Ficha {
public:
    enum class Caja { puc, pucimp, pvp, pvpImp };

    // A table for `niveles` levels (at least 1), all empty, the chosen level 1.
    explicit Precios_Ficha(int niveles = 1);

    const QString& texto(Caja caja) const;
    // A change of a box's text: the other box of its pair is recomputed (while the switch is on).
    void Cambia(Caja caja, const QString& texto);
    // Leaving a box: its amount reformatted (recomputing the other box when the text changes);
    // for the sale pair, the shown pair is stored for the chosen level.
    void Sale(Caja caja);

    // The tax entries of the lists and the chosen ones.
    QStringList Entradas;
    QString ImpVenta;
    QString ImpCompra;
    // A new sale tax: the sale base recomputed from the price with taxes, the purchase tax
    // follows when it has that entry, the levels follow, then the purchase base is recomputed.
    void Cambia_ImpVenta(const QString& entrada);

    // Price levels: entries 1..Num_Niveles.
    int Num_Niveles() const { return int(m_base.size()) - 1; }
    int Nivel() const { return m_nivel; }
    // Chooses a level and shows its prices in pvp and pvpImp as they stand (Muestra_Precios_Nivel).
    void Selecciona_Nivel(int nivel);
    // Stores the shown pair as the chosen level's prices (Guarda_Precios_Nivel).
    void Guarda_Precios_Nivel();
    QString PBase_Nivel(int nivel) const;
    QString PBaseImp_Nivel(int nivel) const;
    void Pon_Nivel(int nivel, const QString& base, const QString& conImpuestos);
    // Every level's prices emptied.
    void Vacia_Niveles();
    // The highest level from 2 up with a price on either side, or 1.
    int Ultimo_Nivel_Con_Precio() const;
    // After a change of the sale tax: each level but the shown one keeps its base and gets the
    // price with taxes at the new rate; a level without prices stays without.
    void Recalcula_Niveles();

    // A price rule (the price rule dialog): `Corrector` 1 sale price, -1 purchase price, 0
    // both; `Opcion` 1 the price raised by `Porcentaje`, 0 the sale price as that margin over
    // the purchase price. The box that takes the focus afterwards, nullopt when nothing changed.
    std::optional<Caja> ActualizaPrecios(int Corrector, int Opcion, double Porcentaje);

private:
    void recalcula(Caja desde);
    QString m_cajas[4];
    bool m_recalcula = true;
    int m_nivel = 1;
    std::vector<QString> m_base;
    std::vector<QString> m_conImpuestos;
};

// The article's stored prices of levels 2 up to `niveles` in its catalogue's table of
// "NivelesP.mdb" (Tabla_Niveles, on the connection, attached as "nivelesp"): one row a level,
// keyed by its number ("2"), PBase and PBaseImp as stored (Null for a level without a row; of
// several rows of a level, the last). nullopt when the table cannot be read.
std::optional<std::vector<Fichas::Fila>> Niveles_Guardados(platform::Database& db, qint32 CodInt, int niveles,
                                                           Catalogo cat = Catalogo::Arts);
// The article's prices of levels 2 and up into the table: prices as two-decimal texts; levels
// without a row stay as they are. False when the table cannot be read.
bool Lee_Precios_Niveles(platform::Database& db, qint32 CodInt, Precios_Ficha& precios, Catalogo cat = Catalogo::Arts);
// The level steps of the card. Showing an article whose level 1 prices are in pvp and pvpImp
// (with more than one level configured): the table emptied, level 1 taken from the boxes, the
// other levels read, then the default level shown; the stored levels it read are returned for
// the save (nullopt with one level, or when they cannot be read). Clearing the card: the table
// emptied and the default level shown.
std::optional<std::vector<Fichas::Fila>> Muestra_Niveles_Articulo(platform::Database& db, qint32 CodInt,
                                                                  Precios_Ficha& precios, Catalogo cat = Catalogo::Arts);
void Vacia_Niveles_Ficha(Precios_Ficha& precios);

// The box names of a level's prices in a refusal: "Precio de venta (base) del nivel 2".
inline const QString kCajaNivel = QStringLiteral("%1 del nivel %2");

// Writes the card's levels 2 and up that have a price, rounded to the article-price decimals,
// into its catalogue's level table (the other catalogue's rows stay). With the levels as the
// card read them (`leidos`, Niveles_Guardados), only the levels whose prices its user changed are
// written (compared rounded: a level shown as read is no change), and a level another till
// changed meanwhile refuses the save (`*rechazo`, Fichas::kMsgCajaCambiada naming the box as
// kCajaNivel); without, the article's rows are replaced. `*conPrecio`: whether a level from 2
// up holds a price once written. False when refused or the database failed.
bool Graba_Precios_Niveles(platform::Database& db, qint32 CodInt, const Precios_Ficha& precios,
                           const std::optional<std::vector<Fichas::Fila>>& leidos, Catalogo cat,
                           std::optional<QString>* rechazo, bool* conPrecio);

// Rounds PBase and PBaseImp of every row of "NivelesP.mdb" to the article-price decimals
// (Nulls stay Null). False when the file or the table cannot be opened; nothing changes then.
bool Revisa_Precios(platform::Database& niveles);
bool Revisa_Precios();
// Rounds PUCMon1, PUCMon2, PVPMon1 and PVPMon2 of every article of the catalogue to the
// article-price decimals and records each main article for replication (after the commit).
// False when "Ventas.mdb" or its table cannot be opened.
bool Revisa_Precios_Niveles(platform::Database& db, Pendientes& despues, Catalogo cat = Catalogo::Arts);
bool Revisa_Precios_Niveles(Catalogo cat = Catalogo::Arts);

} // namespace Arts
