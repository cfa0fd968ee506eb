/*
 * Turns texts and digit codes into the bars and spaces of Code 39 and EAN symbols, without drawing
 * them. For Code 39, Tramos_Code39 looks up each character with Patron_Code39 and joins the result
 * into runs, whose total Unidades gives. For EAN, Modulos_EAN checks the code and lays out equal
 * modules from one table of digit patterns, and Lee_Modulos_EAN goes the opposite way with the
 * same table. The functions share only constant tables.
 */
#include "labels/Codigos_Barras.h"

#include <QHash>
#include <array>
#include <cmath>

namespace Etiquetas {

namespace {

// Number set A (odd parity) of the left half; set B is its mirror inverted, set C its inverse.
constexpr std::array<const char*, 10> kEanA = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                               "0110001", "0101111", "0111011", "0110111", "0001011"};
// The number sets of the six left digits of EAN-13 by its first digit ('A' or 'B').
constexpr std::array<const char*, 10> kEanParidad = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                                     "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};

// Gives the seven modules of a digit from 0 to 9 in one of the three sets. For 0: A is 0001101, C
// its inverse 1110010, and B that one reversed, 0100111. A letter other than A or C gives set B.
QString eanConjunto(int digito, char conjunto)
{
    const QString a = QString::fromLatin1(kEanA[size_t(digito)]);
    QString r;
    if (conjunto == 'A')
        return a;
    for (QChar c : a)
        r += c == u'1' ? u'0' : u'1';   // set C
    if (conjunto == 'C')
        return r;
    std::reverse(r.begin(), r.end());   // set B
    return r;
}

void anadeModulos(std::vector<bool>& m, const QString& bits)
{
    for (QChar c : bits)
        m.push_back(c == u'1');
}

} // namespace

bool Comprueba_EAN(const QString& codigo)
{
    const qsizetype n = codigo.size();
    if (n != 13 && n != 8)
        return false;
    // Compared with the plain characters 0 to 9, because digitValue also accepts the digits of
    // other scripts.
    for (QChar c : codigo)
        if (c < u'0' || c > u'9')
            return false;
    int s1 = 0, s2 = 0;
    for (qsizetype i = 0; i + 1 < n; ++i)
        (i % 2 == 0 ? s1 : s2) += codigo.at(i).digitValue();
    // The weight 3 falls on the digit next to the check digit, so counted from the left it changes
    // places with the length. 1234567890128 gives 26 + 3 * 22 = 92 and control 8. 12345670 gives 3
    // * 16 + 12 = 60, where the outer % 10 turns 10 into 0.
    const int s = n == 13 ? s1 + 3 * s2 : 3 * s1 + s2;
    const int control = (10 - s % 10) % 10;
    return codigo.at(n - 1).digitValue() == control;
}

// The table is built on the first call and kept. '0' is 000110100, where the second space, the
// third bar and the fourth bar are wide, which gives "11 221".
QString Patron_Code39(int codigo)
{
    // Each character's nine elements, bar first, 1 for a wide one.
    static const QHash<int, QString> tabla = [] {
        const std::pair<char, const char*> anchos[] = {
            {'0', "000110100"}, {'1', "100100001"}, {'2', "001100001"}, {'3', "101100000"},
            {'4', "000110001"}, {'5', "100110000"}, {'6', "001110000"}, {'7', "000100101"},
            {'8', "100100100"}, {'9', "001100100"}, {'A', "100001001"}, {'B', "001001001"},
            {'C', "101001000"}, {'D', "000011001"}, {'E', "100011000"}, {'F', "001011000"},
            {'G', "000001101"}, {'H', "100001100"}, {'I', "001001100"}, {'J', "000011100"},
            {'K', "100000011"}, {'L', "001000011"}, {'M', "101000010"}, {'N', "000010011"},
            {'O', "100010010"}, {'P', "001010010"}, {'Q', "000000111"}, {'R', "100000110"},
            {'S', "001000110"}, {'T', "000010110"}, {'U', "110000001"}, {'V', "011000001"},
            {'W', "111000000"}, {'X', "010010001"}, {'Y', "110010000"}, {'Z', "011010000"},
            {'-', "010000101"}, {'.', "110000100"}, {' ', "011000100"}, {'$', "010101000"},
            {'/', "010100010"}, {'+', "010001010"}, {'%', "000101010"}, {1, "010010100"},
            {2, "010010100"}};
        QHash<int, QString> t;
        for (const auto& [c, e] : anchos) {
            QString patron;
            for (int barra = 0; barra < 5; ++barra) {
                // Even positions of e are bars and odd ones spaces, so the space before bar n is
                // at 2n - 1. The first bar has none in the table; its narrow space comes with the
                // symbol itself and parts it from the character before.
                if (barra > 0 && e[2 * barra - 1] == '1')
                    patron += u' ';
                patron += e[2 * barra] == '1' ? u'2' : u'1';
            }
            t.insert(c, patron);
        }
        return t;
    }();
    return tabla.value(codigo);
}

int Unidad_Code39(int alto)
{
    // For 100 pixels 2.5 rounds to 2, for 140 pixels 3.5 rounds to 4; for 10 pixels the result
    // would be 0, and the minimum keeps the bars visible.
    return std::max(1, int(std::nearbyint(alto / 40.0)));
}

// Neighbouring pieces of one colour are merged, so black and white runs alternate. Each character
// with a pattern takes 13 units, its leading space included; an empty text gives 13 for each
// marker and the 2 at the end, 28 in all.
std::vector<Tramo> Tramos_Code39(const QString& texto)
{
    std::vector<Tramo> t;
    auto anade = [&t](bool negro, int unidades) {
        if (!t.empty() && t.back().negro == negro)
            t.back().unidades += unidades;
        else
            t.push_back({negro, unidades});
    };
    std::vector<int> codigos {1};
    // Codes above 90 become 0, which has no pattern. '*' has none either, so the text cannot add a
    // marker by that character.
    for (QChar c : texto.toUpper())
        codigos.push_back(c.unicode() > 90 ? 0 : c.unicode());
    codigos.push_back(2);
    for (int c : codigos) {
        for (QChar s : Patron_Code39(c)) {
            // Each symbol starts with one white unit; a ' ' adds nothing more, so the next
            // symbol's unit joins it into a space of 2.
            anade(false, 1);
            if (s == u'1')
                anade(true, 1);
            else if (s == u'2')
                anade(true, 2);
        }
    }
    anade(false, 2);
    return t;
}

int Unidades(const std::vector<Tramo>& tramos)
{
    int u = 0;
    for (const Tramo& t : tramos)
        u += t.unidades;
    return u;
}

// The parts add up to 3 + 42 + 5 + 42 + 3 = 95 modules, or 3 + 28 + 5 + 28 + 3 = 67 for EAN-8.
std::vector<bool> Modulos_EAN(const QString& codigo)
{
    std::vector<bool> m;
    if (!Comprueba_EAN(codigo))
        return m;
    QList<int> d;
    for (QChar c : codigo)
        d << c.digitValue();
    const bool trece = d.size() == 13;
    // The first of 13 digits gets no modules of its own: it only chooses the sets of the next six.
    // In 1234567890128 the 1 gives AABABB for 234567. EAN-8 draws all its digits, with set A on
    // the left.
    const QString paridad = trece ? QString::fromLatin1(kEanParidad[size_t(d.first())]) : QStringLiteral("AAAA");
    const QList<int> izquierda = trece ? d.mid(1, 6) : d.mid(0, 4);
    const QList<int> derecha = trece ? d.mid(7, 6) : d.mid(4, 4);
    anadeModulos(m, QStringLiteral("101"));
    for (int i = 0; i < izquierda.size(); ++i)
        anadeModulos(m, eanConjunto(izquierda.at(i), paridad.at(i).toLatin1()));
    anadeModulos(m, QStringLiteral("01010"));
    for (int x : derecha)
        anadeModulos(m, eanConjunto(x, 'C'));
    anadeModulos(m, QStringLiteral("101"));
    return m;
}

bool Es_Guarda_EAN(int modulos, int i)
{
    // The middle guard is five modules around the centre: 45 to 49 of 95, where 47 is the centre,
    // and 31 to 35 of 67.
    const int mitad = modulos / 2;
    return i < 3 || i >= modulos - 3 || (i >= mitad - 2 && i <= mitad + 2);
}

QString Lee_Modulos_EAN(const std::vector<bool>& modulos)
{
    const int n = int(modulos.size());
    if (n != 95 && n != 67)
        return {};
    const int porLado = n == 95 ? 6 : 4;
    auto bits = [&modulos](int desde) {
        QString s;
        for (int i = desde; i < desde + 7; ++i)
            s += modulos[size_t(i)] ? u'1' : u'0';
        return s;
    };
    QString digitos, paridad;
    for (int k = 0; k < porLado; ++k) {
        // The sets found are noted beside the digits, as their order gives the first digit later.
        // EAN-8 accepts only set A here.
        const QString b = bits(3 + 7 * k);
        int encontrado = -1;
        for (int x = 0; x < 10 && encontrado < 0; ++x) {
            if (eanConjunto(x, 'A') == b) {
                encontrado = x;
                paridad += u'A';
            } else if (n == 95 && eanConjunto(x, 'B') == b) {
                encontrado = x;
                paridad += u'B';
            }
        }
        if (encontrado < 0)
            return {};
        digitos += QString::number(encontrado);
    }
    for (int k = 0; k < porLado; ++k) {
        // Skips the first guard, the left half and the middle guard: the right half starts at 50
        // of 95 modules, or 36 of 67.
        const QString b = bits(3 + 7 * porLado + 5 + 7 * k);
        int encontrado = -1;
        for (int x = 0; x < 10 && encontrado < 0; ++x)
            if (eanConjunto(x, 'C') == b)
                encontrado = x;
        if (encontrado < 0)
            return {};
        digitos += QString::number(encontrado);
    }
    if (n == 95) {
        // The position in the table is the first digit: AABABB is at 1. toLatin1 gives a
        // QByteArray, so the search compares texts and not pointers. An order of sets that is not
        // in the table gives 10 and the reading fails.
        const int primero = int(std::find(kEanParidad.begin(), kEanParidad.end(), paridad.toLatin1()) -
                                kEanParidad.begin());
        if (primero >= 10)
            return {};
        digitos.prepend(QString::number(primero));
    }
    return digitos;
}

} // namespace Etiquetas
