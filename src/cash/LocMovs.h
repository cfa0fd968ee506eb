#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <vector>

// The movement search (frmLocMovs): the movements of a date range over the yearly files, from
// the end date's year back, highest ID first, with the net total. Filters reach the statement
// bound; the concept is a contains-match with its wildcards taken literally.
namespace LocMovs {

struct Filtros {
    QDate Desde;
    QDate Hasta;
    QString Serie;      // "" for every series
    QString Banco;      // "" for every bank
    QString Concepto;   // "" for any
    int Tipo = 0;       // 0 both, 1 money in, 2 money out
};

struct Fila {
    int Ano = 0;        // the yearly file that holds it
    qint32 ID = 0;
    QString Numero;     // number, and a blank and the series when it has one
    QDate Fecha;
    QString Banco;
    QString Concepto;
    qint64 Importe = 0; // cents, negative for money out
};

struct Resultado {
    std::vector<Fila> Filas;
    qint64 Total = 0;
    QList<int> No_Leidos;   // yearly files that could not be read (skipped)
};

Resultado Busca_Movimientos(const Filtros& f);

} // namespace LocMovs
