#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {
class Database;
}

// The layout of every database file, as data: tables with their columns and DDL types
// (VARCHAR(n), LONG, INT, SINGLE, FLOAT, MEMO, DATE, as the database layer maps them).
// The yearly database, "Ventas.mdb" and the small databases are built from these lists; the
// schema upgrade takes from them what each step adds.
//
// Naming of the lists:
//   Ano_Creacion    the 38 tables a yearly database was first created with (older files have them)
//   Ano_Anadidas    the columns the start-up upgrade adds to those tables
//   Ano_Actual      creation list plus added columns: what every yearly file holds after one start,
//                   and what a new yearly file is created with
//   Ventas_Base     the tables "Ventas.mdb" ships with, with their base columns
//   Ventas_Anadidas the columns the upgrade adds to the shipped tables
//   Ventas_Creadas  the tables the upgrade (and the operations it calls) creates in "Ventas.mdb"
//   Ventas_Actual   shipped tables with added columns, then the created tables
namespace Esquema {

struct Columna {
    QString nombre;
    QString tipo;   // DDL word: "VARCHAR(50)", "LONG", "INT", "SINGLE", "FLOAT", "MEMO", "DATE"
    bool operator==(const Columna&) const = default;
};

struct Tabla {
    QString nombre;
    QList<Columna> columnas;
    // The column of that name (any letter case), or nullptr.
    const Columna* columna(const QString& nombre) const;
    QStringList nombresColumnas() const;
};

using Tablas = QList<Tabla>;

// The ten document type codes, in the order of the header tables of the creation list.
const QStringList& Tipos_Documento();
// The eight types other than the two transfer types.
const QStringList& Tipos_Sin_Traspasos();
// The sale types a document may be billed to another customer in (CodFacturarA beside FacturarA).
const QStringList& Tipos_Facturables();

// Column lists of the document tables, shared by the yearly database and the transfer tables:
// header list (39 columns), line list (11) and labour list (7).
const QList<Columna>& Lista_Cabecera();
const QList<Columna>& Lista_Lineas();
const QList<Columna>& Lista_Obra();

// Yearly database "<yyyy>.mdb".
const Tablas& Ano_Creacion();
const Tablas& Ano_Anadidas();
const Tablas& Ano_Actual();

// Master database "Ventas.mdb".
const Tablas& Ventas_Base();
const Tablas& Ventas_Anadidas();
const Tablas& Ventas_Creadas();
const Tablas& Ventas_Actual();

// Small databases.
const Tablas& Cajon();      // "Cajon.mdb"
const Tablas& NivelesP();   // "NivelesP.mdb"
const Tablas& CPostal();    // "CPostal.mdb"
const Tablas& Aparatos();   // "Aparatos.mdb"

// An index of a table over the columns rows are looked up by (the columns keep their own
// collation, so a text compared with '=' finds its rows through it).
struct Indice {
    QString tabla;
    QStringList columnas;
    // No two rows share the columns' values ("UX_" instead of "IX_").
    bool unico = false;
    // "IX_<table>_<column>_<column>..."
    QString nombre() const;
};

using Indices = QList<Indice>;

// The indexes of each file: every column the system looks rows up by.
const Indices& Indices_Ano();
const Indices& Indices_Ventas();
const Indices& Indices_Cajon();
const Indices& Indices_NivelesP();
const Indices& Indices_CPostal();
const Indices& Indices_Aparatos();

// The table of that name (any letter case) in a list, or nullptr.
const Tabla* Busca(const Tablas& tablas, const QString& nombre);

// "Create Table <name> (<column> <type>, ...)"; names that hold a blank go in brackets.
QString Sentencia_Creacion(const Tabla& tabla);
// "ALTER TABLE <table> ADD COLUMN <column> <type>".
QString Sentencia_Anade(const QString& tabla, const Columna& columna);

// Runs the creation statement of every table, in order. False at the first statement that
// fails (its reason in db.lastError()).
bool Crea_Tablas(platform::Database& db, const Tablas& tablas);

// "CREATE INDEX IF NOT EXISTS <name> ON <table> (<columns>)".
QString Sentencia_Indice(const Indice& indice);

// Makes each index of the list that the main file of the connection lacks, when its table and
// columns are there (an older file gets the others once the upgrade has added their columns).
// Cheap when they are all there. False at the first that fails (its reason in db.lastError()).
bool Crea_Indices(platform::Database& db, const Indices& indices);

} // namespace Esquema
