#pragma once
#include <QString>
#include <QVariantMap>
#include <optional>

#include "masters/Arts_Precios.h"
#include "masters/Arts_Unidad.h"
#include "masters/CArts.h"

// Saving and deleting articles of either catalogue (Catalogo), and the brand, family and
// supplier names a save adds.
// Connection forms: "Ventas.mdb" on the caller's connection, and "NivelesP.mdb" attached as
// "nivelesp" when the shop has more than one price level (abreArticulos opens both); change
// records and the counter raise go into `despues`, for after the commit.
namespace Arts {

// %1: the stock the card showed, %2: the stock stored now.
inline const QString kMsgExistenciasCambiadas = QStringLiteral(
    "Las existencias de este artículo han cambiado de %1 a %2 mientras la ficha estaba abierta (otro puesto ha "
    "guardado su ficha o un documento que lo mueve). No se ha guardado el artículo: la ficha muestra ahora %2; escriba de nuevo las existencias "
    "si desea cambiarlas y vuelva a aceptar.");

// What the article card holds, as its boxes show it.
struct Ficha {
    // The internal number (cint); -1 for a new article never saved.
    qint32 CodInt_Actual = -1;
    QString codigo;
    QString txtReferencia;
    QString lblRuta;        // the chosen or stored picture; "" for none
    QString concepto;
    QString marca;
    QString familia;
    QString proveedor;
    QString observaciones;
    QString actuales;       // stock boxes (a typed comma already a point)
    // The stock the card showed when it loaded the article; unset: the card showed none (a new
    // article), and the stock box is written as typed.
    std::optional<double> actualesMostradas;
    // The stored row as the card read it (Lee_Articulo); unset: every column the card holds is
    // written. Set, a stored article gets only the boxes whose values differ from what the card
    // showed of it (Fichas::Escritura), so another till's change to any other stays, and a box
    // another till changed meanwhile refuses the save (Fichas::kMsgCajaCambiada).
    std::optional<QVariantMap> leida;
    // The stored prices of levels 2 and up as the card read them (Muestra_Niveles_Articulo);
    // with `leida`, only the levels its user changed are written, by the same rule.
    std::optional<std::vector<Fichas::Fila>> nivelesLeidos;
    // The component rows as the card read them (CArts::Carga_Compuestos); with `leida`, only the
    // lines its user changed are written, by the same rule (CArts::Mezcla_Componentes).
    std::optional<std::vector<CArts::Componente>> componentesLeidos;
    QString minimas;
    QString maximas;
    // The purchase pair, the tax entries and the sale prices per level (level 1 is the
    // article's own sale price).
    Precios_Ficha precios;
    bool chRebaja = false;  // "Artículo no rebajable"
    bool control = true;    // "Control de Almacén"
    int cmbEspecifica = 0;
    bool Check1 = false;    // "Artículo sujeto a REBU"
    QString cmbUMedida;
    QString txtPeso;
    CArts::Compuesto compuesto;
    // The file the card saves into; the second catalogue keeps no REBU flag, units, components
    // or time stamps, and writes no change records.
    Catalogo catalogo = Catalogo::Arts;
};

// Saves the card's article: its Arts row (added under a new internal number for a new
// article, taken inside the write transaction), its level prices, its components, the picture
// copy and the brand, family and supplier names it brings; all or nothing. The code is checked
// again inside the write transaction ("Ya existe un artículo con dicho código."), and a save
// in the second catalogue needs the articles right. Empty text boxes
// and empty stock and sale price boxes leave a stored article's values as they were. On
// success the card's CodInt_Actual holds the article's number; on failure the card is left as
// it was and `error` says why. A stock box left at what the card showed is not written: a
// stock moved meanwhile by a document stays. A stock typed over one moved meanwhile is refused
// (kMsgExistenciasCambiadas, with the stored stock in `existenciasGuardadas`).
bool alta(platform::Database& db, Ficha& ficha, Pendientes& despues, QString* error = nullptr,
          std::optional<double>* existenciasGuardadas = nullptr);
bool alta(Ficha& ficha, QString* error = nullptr, std::optional<double>* existenciasGuardadas = nullptr);

// The internal number for a new article: one more than the highest stored or ever given (kept
// in the counter row "CInt_Arts"); with the start-up option 2, the articles without number are
// numbered first. Run inside the save's write transaction. nullopt when the table cannot be read.
std::optional<qint32> AsignaCodInt(platform::Database& db, Catalogo cat = Catalogo::Arts);

// The code proposed for a new article: the counter "Arts" plus one in the code mask ("00042"
// for counter 41 and five zeros), "" when codes are typed by hand. In the second catalogue
// the highest value (leading number) of the stored codes no longer than the mask, plus one.
QString AsignaCodigo(Catalogo cat = Catalogo::Arts);
QString Codigo_Propuesto(const QString& mascara, qint32 contador);

// Deletes the article with that internal number, with its level prices and component rows;
// numbers are never given again. Nothing for a number no article has. False when the database
// failed, or, in the second catalogue, without the articles right.
bool Borrar(platform::Database& db, qint32 codigoPrivado, Pendientes& despues, Catalogo cat = Catalogo::Arts);
bool Borrar(qint32 codigoPrivado, Catalogo cat = Catalogo::Arts);

// Adds a name to the brands, families or suppliers unless it is there (letter case ignored).
bool IntroduceMarca(platform::Database& db, const QString& M, Pendientes& despues);
bool IntroduceFamilia(platform::Database& db, const QString& M, Pendientes& despues);
bool IntroduceProveedor(platform::Database& db, const QString& M, Pendientes& despues);

} // namespace Arts
