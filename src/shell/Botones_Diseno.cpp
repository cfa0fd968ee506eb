/*
 * Turns a large button's tag, or the index of a tool-bar picture, into a number. Tag text passes
 * through Devuelve_Campo, which cuts out one field, then numeroCampo, which reads its leading
 * digits; the code field is then folded, the picture field is not. No state changes between calls.
 */
#include "shell/Botones_Diseno.h"

#include <QHash>

namespace mdDiseno {

namespace {

// The leading number of a field (as the tags hold them); 0 when it starts with none.
int numeroCampo(const QString& campo)
{
    const QString t = campo.trimmed();
    qsizetype fin = 0;
    if (fin < t.size() && (t[fin] == u'-' || t[fin] == u'+'))
        ++fin;
    while (fin < t.size() && t[fin].isDigit())
        ++fin;
    bool ok = false;
    const int n = t.left(fin).toInt(&ok);
    return ok && n >= -32768 && n <= 32767 ? n : 0;
}

} // namespace

QString Devuelve_Campo(const QString& cadena, int posicion)
{
    QString resultado;
    qsizetype p = 0;
    // For "1-2-15" and position 3, two dashes yield "1" and "2", then the rest, "15", is taken.
    // Position 5 ends there too, because p stays put once no dash is left.
    for (int i = 1; i <= posicion; ++i) {
        const qsizetype k = cadena.indexOf(u'-', p);
        if (k >= 0) {
            resultado = cadena.mid(p, k - p);
            p = k + 1;
        } else if (i == posicion) {
            resultado = cadena.mid(p);
        }
    }
    return resultado;
}

int Pliega_Codigo(int codigo)
{
    static const QHash<int, int> pliegue = {{15, 1}, {16, 2},  {17, 3},  {18, 4},  {21, 5},
                                            {22, 6}, {37, 7},  {38, 8},  {40, 35}, {41, 9},
                                            {42, 10}, {49, 13}, {50, 14}, {51, 11}, {52, 12}};
    // No folded value is itself a key, so folding twice changes nothing.
    return pliegue.value(codigo, codigo);
}

int Codigo_Etiqueta(const QString& etiqueta)
{
    return Pliega_Codigo(numeroCampo(Devuelve_Campo(etiqueta, 3)));
}

int Imagen_Etiqueta(const QString& etiqueta)
{
    return numeroCampo(Devuelve_Campo(etiqueta, 2));
}

int Codigo_Menu_Imagen(int indice)
{
    static const int codigos[] = {90, 0,  3,  4,  19, 20, 5, 6, 1,  2,  29, 30, 31, 32, 33,
                                  34, 11, 12, 14, 13, 7,  8, 35, 9, 10, 13, 81, 78, 77, 74};
    // The position in the table is the index: an entry inserted midway shifts all later pictures.
    return indice >= 0 && indice < int(std::size(codigos)) ? codigos[indice] : 0;
}

} // namespace mdDiseno
