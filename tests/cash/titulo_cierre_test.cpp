// The closing ticket's title keeps the date and its time together on one line, whatever the
// ticket's width: under "CIERRE DEL DIA" when the whole does not fit.
#include <gtest/gtest.h>

#include "cash/Cierre2.h"

namespace {

// The title's lines of a closing ticket `ancho` characters wide (those before the first list).
QStringList titulo(int ancho, const QString& fecha, const QDateTime& hora)
{
    Cierre2::Resultado r;
    r.Fecha = QDate(2026, 12, 16);
    r.Hora_Cierre = hora;
    Cierre2::Cabecera_Ticket c;
    c.Empresa = QStringLiteral("EMPRESA");
    c.Caracteres = ancho;
    c.Fecha = fecha;
    QStringList lineas;
    for (const QString& l : Cierre2::Texto_Cierre_Ticket(r, c).split(QStringLiteral("\r\n"))) {
        if (l.startsWith(QStringLiteral("Código-Concepto")))
            break;
        if (!l.isEmpty() && l != c.Empresa)
            lineas << l;
    }
    return lineas;
}

TEST(TituloCierre, LaFechaYSuHoraVanJuntas)
{
    const QDateTime mismoDia(QDate(2026, 12, 16), QTime(21, 30));
    const QDateTime otroDia(QDate(2026, 12, 17), QTime(9, 5));
    const struct {
        int ancho;
        const char* fecha;
        QDateTime hora;
        QStringList lineas;
    } casos[] = {
        {40, "16/12/26", mismoDia, {"CIERRE DEL DIA 16/12/26; 21:30"}},
        {30, "16/12/26", mismoDia, {"CIERRE DEL DIA 16/12/26; 21:30"}},
        {25, "16/12/26", mismoDia, {"CIERRE DEL DIA", "16/12/26; 21:30"}},
        {25, "16/12/2026", mismoDia, {"CIERRE DEL DIA", "16/12/2026; 21:30"}},
        {25, "16/12/26", otroDia, {"CIERRE DEL DIA 16/12/26"}},
        {12, "16/12/26", mismoDia, {"CIERRE DEL", "DIA", "16/12/26;", "21:30"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ancho);
        EXPECT_EQ(titulo(c.ancho, QString::fromLatin1(c.fecha), c.hora), c.lineas);
    }
}

} // namespace
