#pragma once
#include <QSet>
#include <QString>
#include <QStringList>

#include "masters/Arts_Unidad.h"

// Lookups of one value of one article, read without the card. Each has a form on the caller's
// connection ("Ventas.mdb" main or attached as "ventas") and one that opens "Ventas.mdb" for the
// call. Codes and references compare as the database compares text (letter case ignored); the
// first row found answers. A missing article (and a database that cannot be read) gives the
// first value named, a Null field the second. Prices are those of the active currency. Each
// reads the main article file unless given the second catalogue.
namespace Arts {

// The code of an internal number: "" / "".
QString Devuelve_CBarras(platform::Database& db, qint32 CodIntEnt, Catalogo cat = Catalogo::Arts);
QString Devuelve_CBarras(qint32 CodIntEnt, Catalogo cat = Catalogo::Arts);
// The code of the first article with that reference: "" / "".
QString Devuelve_Codigo_Segun_Referencia(platform::Database& db, const QString& Referencia, Catalogo cat = Catalogo::Arts);
QString Devuelve_Codigo_Segun_Referencia(const QString& Referencia, Catalogo cat = Catalogo::Arts);
// Whether an article has that code.
bool Existe_Codigo(platform::Database& db, const QString& codigo, Catalogo cat = Catalogo::Arts);
bool Existe_Codigo(const QString& codigo, Catalogo cat = Catalogo::Arts);
// Whether the article may be reduced in a sale: false only when Rebajar is 1.
bool EsRebajable(platform::Database& db, const QString& codigo, Catalogo cat = Catalogo::Arts);
bool EsRebajable(const QString& codigo, Catalogo cat = Catalogo::Arts);
// The internal number: -1 / 0.
qint32 Devuelve_Codigo_Interno(platform::Database& db, const QString& codigo, Catalogo cat = Catalogo::Arts);
qint32 Devuelve_Codigo_Interno(const QString& codigo, Catalogo cat = Catalogo::Arts);
// Purchase price, sale price without tax and ticket price by code, or by internal number when
// the code is empty: 0 / 0.
double Devuelve_Precio_Compra(platform::Database& db, const QString& cbarras, qint32 IDArt, Catalogo cat = Catalogo::Arts);
double Devuelve_Precio_Compra(const QString& cbarras, qint32 IDArt, Catalogo cat = Catalogo::Arts);
double Devuelve_Base(platform::Database& db, const QString& cbarras, qint32 IDArt, Catalogo cat = Catalogo::Arts);
double Devuelve_Base(const QString& cbarras, qint32 IDArt, Catalogo cat = Catalogo::Arts);
double Devuelve_PVP(platform::Database& db, const QString& cbarras, qint32 IDArt, Catalogo cat = Catalogo::Arts);
double Devuelve_PVP(const QString& cbarras, qint32 IDArt, Catalogo cat = Catalogo::Arts);
// Sale price without tax and purchase price by code: 0 / 0.
double Devuelve_Base_Venta(platform::Database& db, const QString& codigo, Catalogo cat = Catalogo::Arts);
double Devuelve_Base_Venta(const QString& codigo, Catalogo cat = Catalogo::Arts);
double Devuelve_Base_Compra(platform::Database& db, const QString& codigo, Catalogo cat = Catalogo::Arts);
double Devuelve_Base_Compra(const QString& codigo, Catalogo cat = Catalogo::Arts);
// Supplier, family and brand: "Varios" / "Varios" (an empty text stays empty).
QString Devuelve_Proveedor(platform::Database& db, const QString& C, Catalogo cat = Catalogo::Arts);
QString Devuelve_Proveedor(const QString& C, Catalogo cat = Catalogo::Arts);
QString Devuelve_Familia(platform::Database& db, const QString& C, Catalogo cat = Catalogo::Arts);
QString Devuelve_Familia(const QString& C, Catalogo cat = Catalogo::Arts);
QString Devuelve_Marca(platform::Database& db, const QString& C, Catalogo cat = Catalogo::Arts);
QString Devuelve_Marca(const QString& C, Catalogo cat = Catalogo::Arts);
// Concept and reference: "" / "".
QString Devuelve_Concepto(platform::Database& db, const QString& C, Catalogo cat = Catalogo::Arts);
QString Devuelve_Concepto(const QString& C, Catalogo cat = Catalogo::Arts);
QString Devuelve_Referencia(platform::Database& db, const QString& C, Catalogo cat = Catalogo::Arts);
QString Devuelve_Referencia(const QString& C, Catalogo cat = Catalogo::Arts);
// The cost: always PUCMon2, whatever the active currency: 0 / 0.
double Devuelve_Coste(platform::Database& db, const QString& C, Catalogo cat = Catalogo::Arts);
double Devuelve_Coste(const QString& C, Catalogo cat = Catalogo::Arts);
// The stock of an internal number: 0 / 0.
double Devuelve_Existencias_Por_CInt(platform::Database& db, qint32 IDEnt, Catalogo cat = Catalogo::Arts);
double Devuelve_Existencias_Por_CInt(qint32 IDEnt, Catalogo cat = Catalogo::Arts);
// The code of a reference; a reference of blanks gives "" without reading.
QString Devuelve_Segun_Referencia(platform::Database& db, const QString& Referencia, Catalogo cat = Catalogo::Arts);
QString Devuelve_Segun_Referencia(const QString& Referencia, Catalogo cat = Catalogo::Arts);
// Whether a sale or purchase of the article asks for a serial number (Especifica 1).
bool NecesitaEspecificar(platform::Database& db, const QString& codigo, Catalogo cat = Catalogo::Arts);
bool NecesitaEspecificar(const QString& codigo, Catalogo cat = Catalogo::Arts);
// Of the codes, those whose article asks for a serial number, as NecesitaEspecificar answers
// for each, read with one statement on the caller's connection (a printout's lines).
QSet<QString> Codigos_A_Especificar(platform::Database& db, const QStringList& codigos, Catalogo cat = Catalogo::Arts);

} // namespace Arts
