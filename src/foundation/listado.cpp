/*
 * Keeps the list being printed in globals and does the arithmetic of laying it out on sheets.
 * Whoever prints fills the columns and rows, splits the widths into parts and labels them by
 * letter. The functions on widths, letters and number cells use only their arguments, while the
 * column count and the emptying work on the globals.
 */
#include "foundation/listado.h"

#include <QRegularExpression>
#include <algorithm>
#include <numeric>

#include "platform/clock.h"

namespace Basico {

QStringList Titulos_Columnas_Listado;
std::vector<double> Anchos_Columnas_Listado;
std::vector<Fila_Listado> Filas_Listado;
QStringList Titulos_Parametros_Listado;
QStringList Valores_Parametros_Listado;

int Num_Columnas_Listado()
{
    // The smaller count keeps an index valid in both vectors.
    return int(std::min<qsizetype>(Titulos_Columnas_Listado.size(), qsizetype(Anchos_Columnas_Listado.size())));
}

void Vacia_Listado()
{
    Titulos_Columnas_Listado.clear();
    Anchos_Columnas_Listado.clear();
    Filas_Listado.clear();
}

bool Es_Numerico(const QString& Texto)
{
    // Points may stand anywhere after the first digit; groups of three are not checked.
    static const QRegularExpression numero(QStringLiteral("^[+-]?(\\d[\\d.]*(,\\d*)?|,\\d+)$"));
    return numero.match(Texto.trimmed()).hasMatch();
}

std::vector<Parte_Listado> Partes_Listado(const std::vector<double>& Anchos, double Ancho)
{
    std::vector<Parte_Listado> partes;
    const int columnas = int(Anchos.size());
    int c = 0;
    while (c < columnas) {
        Parte_Listado parte;
        parte.Primera = c;
        double suma = 0;
        // Widths 3000, 4000, 5000 on 8000: the first two add up to 7000, a third would make 12000,
        // so the parts are [0, 1] and [2, 2].
        while (c < columnas && suma + Anchos[c] <= Ancho) {
            suma += Anchos[c];
            ++c;
        }
        // Stepping past the column here is also what lets the outer loop end.
        if (c == parte.Primera) {   // wider than the page: alone, clipped
            parte.Recortada = true;
            ++c;
        }
        parte.Ultima = c - 1;
        partes.push_back(parte);
    }
    if (partes.empty())
        partes.push_back({});
    return partes;
}

QString Letra_Parte(int Parte)
{
    QString letras;
    // There is no zero digit, hence n - 1: part 28 gives 27 % 26 = 1, "B", then 27 / 26 = 1, "A",
    // so "AB". Below 1 counts as 1.
    for (int n = std::max(1, Parte); n > 0; n = (n - 1) / 26)
        letras.prepend(QChar(u'A' + (n - 1) % 26));
    return letras;
}

double Escala_Grid(const std::vector<double>& Anchos, double Ancho)
{
    const double total = std::accumulate(Anchos.begin(), Anchos.end(), 0.0);
    return total > 0 ? Ancho / total : 1;
}

QString Titulo_Pagina_Listado(const QString& Cabecera, int Pagina)
{
    return QStringLiteral("Vendaro - %1 - %2 - Pág. %3")
        .arg(Cabecera, platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy")))
        .arg(Pagina);
}

} // namespace Basico
