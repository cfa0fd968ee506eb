#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "cash/tienda_nueva.h"
#include "common/fixtures.h"
#include "foundation/SQL.h"
#include "masters/Arts_Graba.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/sql_functions.h"
#include "shell/windows/frmSQL.h"

using platform::MessageScript;
using platform::MsgResult;

namespace {

// A new shop with a few articles saved by their card, and the two ways a statement reaches its
// files: the console's Ejecutar and the start's script.
class ConsolaTienda : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Clock::set(QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
        {
            MessageScript script;
            tienda_nueva::primerArranque();
        }
        for (const auto& [codigo, concepto] : kArticulos) {
            Arts::Ficha f;
            f.codigo = QString::fromUtf8(codigo);
            f.concepto = QString::fromUtf8(concepto);
            QString error;
            ASSERT_TRUE(Arts::alta(f, &error)) << error.toStdString();
        }
    }
    void TearDown() override { platform::Clock::reset(); }

    // What the console says of `sentencia` on "Ventas.mdb", asked and answered Sí.
    static QString enConsola(const QString& sentencia)
    {
        frmSQL ventana;
        ventana.findChild<QLineEdit*>(QStringLiteral("txtNombre"))->setText(QStringLiteral("Ventas.mdb"));
        ventana.findChild<QLineEdit*>(QStringLiteral("txtSQL"))->setText(sentencia);
        MessageScript mensajes;
        mensajes.answer(MsgResult::Yes).acceptNotices();
        ventana.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        return mensajes.texts().value(1);
    }
    // What the start says of a script of that one statement: its success, or the script stopped.
    QString enScript(const QString& sentencia) const
    {
        EXPECT_TRUE(platform::writeLines(folder.file(QStringLiteral("Auto.sql")), {QStringLiteral("Ventas.mdb"), sentencia}));
        MessageScript mensajes;
        mensajes.acceptNotices();
        SQL::Auto_Actualiza();
        SQL::Muestra_Aviso_Auto();
        return mensajes.texts().join(u'|');
    }
    static constexpr const char* kEjecutores[] = {"consola", "script"};
    QString ejecuta(const char* ejecutor, const QString& sentencia) const
    {
        return qstrcmp(ejecutor, "consola") == 0 ? enConsola(sentencia) : enScript(sentencia);
    }

    // The codes of the articles whose column holds `valor`.
    QStringList codigosCon(const char* columna, const QVariant& valor) const
    {
        auto db = platform::Database::open(folder.file(QStringLiteral("Ventas.mdb")));
        return db->texts(QStringLiteral("SELECT CBarras FROM Arts WHERE %1 = ? ORDER BY CBarras").arg(QString::fromLatin1(columna)),
                         {valor})
            .value_or(QStringList{QStringLiteral("sin leer")});
    }
    QVariant columnaDe(const char* codigo, const char* columna) const
    {
        auto db = platform::Database::open(folder.file(QStringLiteral("Ventas.mdb")));
        return db->scalar(QStringLiteral("SELECT %1 FROM Arts WHERE CBarras = ?").arg(QString::fromLatin1(columna)),
                          {QString::fromLatin1(codigo)});
    }
    static QString exito(const QString& sentencia)
    {
        return sentencia + QStringLiteral(" en Ventas.mdb fue ejecutado con éxito.");
    }

    static constexpr std::pair<const char*, const char*> kArticulos[] = {
        {"A1", "Aceite oliva 1L"}, {"C1", "Café molido"}, {"N1", "Ñandú de peluche"}, {"N2", "Nandu de trapo"}, {"V1", "Vinagre"}};
    tienda_nueva::Globales globales;
    testing_support::TempDataFolder folder;
};

} // namespace

// The console and the start's script read a LIKE as the program does everywhere: '*' and '?'
// of Jet, lists in brackets, case and accents folded, 'ñ' a letter of its own.
TEST_F(ConsolaTienda, LikeReadsTheProgramsPatterns)
{
    const struct {
        const char* patron;
        QStringList codigos;
    } casos[] = {
        {"aceite*", {QStringLiteral("A1")}},   {"ace?te%", {QStringLiteral("A1")}},
        {"[a]ceite*", {QStringLiteral("A1")}}, {"[!a]*", {QStringLiteral("C1"), QStringLiteral("N1"), QStringLiteral("N2"), QStringLiteral("V1")}},
        {"%cafe%", {QStringLiteral("C1")}},    {"%CAFÉ%", {QStringLiteral("C1")}},
        {"%ñandu%", {QStringLiteral("N1")}},   {"NANDÚ*", {QStringLiteral("N2")}},
        {"o%", {}},
    };
    int precio = 2;
    for (const char* ejecutor : kEjecutores) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(ejecutor) + ' ' + c.patron);
            const QString sentencia = QStringLiteral("UPDATE Arts SET PVPMon1 = %1 WHERE Concepto LIKE '%2'").arg(++precio).arg(QString::fromUtf8(c.patron));
            EXPECT_EQ(ejecuta(ejecutor, sentencia), exito(sentencia));
            EXPECT_EQ(codigosCon("PVPMon1", precio), c.codigos);
        }
    }
}

// Every form of a list in brackets keeps the program's meaning in the console and the start's
// script: members, ranges, '!', a ']' right after the '[' a member, a '[' without its ']' a plain
// character, the escape; a pattern of 200,000 unclosed '[' is read once, not once for each of them;
// a wrong ESCAPE is told in the program's words.
TEST_F(ConsolaTienda, LikeReadsEveryBracketFormOnce)
{
    for (const auto& [codigo, concepto] : {std::pair{"B1", "[Oferta] aceite"}, std::pair{"B2", "]Saldo["}}) {
        Arts::Ficha f;
        f.codigo = QString::fromLatin1(codigo);
        f.concepto = QString::fromUtf8(concepto);
        QString error;
        ASSERT_TRUE(Arts::alta(f, &error)) << error.toStdString();
    }
    const QStringList todos{QStringLiteral("A1"), QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("C1"),
                            QStringLiteral("N1"), QStringLiteral("N2"), QStringLiteral("V1")};
    const QString largo = QStringLiteral("printf('%.*c', 200000, '[')");
    const struct {
        const char* caso;
        QString patron;
        QStringList codigos;
    } casos[] = {
        {"un miembro", QStringLiteral("'[a]ceite*'"), {QStringLiteral("A1")}},
        {"un '[' miembro", QStringLiteral("'[[]oferta]*'"), {QStringLiteral("B1")}},
        {"un ']' tras el '['", QStringLiteral("'[]]*'"), {QStringLiteral("B2")}},
        {"un ']' tras el '[!'", QStringLiteral("'[!]]*'"), QStringList(todos).filter(QRegularExpression(QStringLiteral("^[^B]|B1")))},
        {"un rango", QStringLiteral("'[a-c]*'"), {QStringLiteral("A1"), QStringLiteral("C1")}},
        {"fuera del rango", QStringLiteral("'[!a-c]*'"),
         {QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("N1"), QStringLiteral("N2"), QStringLiteral("V1")}},
        {"'[' sin cerrar al final", QStringLiteral("'*['"), {QStringLiteral("B2")}},
        {"'[' sin cerrar al principio", QStringLiteral("'[*'"), {QStringLiteral("B1")}},
        {"'[]' sin cerrar", QStringLiteral("'*[]'"), {}},
        {"'[' escapado", QStringLiteral("'*![*' ESCAPE '!'"), {QStringLiteral("B1"), QStringLiteral("B2")}},
        {"200.000 '[' sin cerrar", largo, {}},
        {"200.000 '[' sin cerrar tras un '*'", QStringLiteral("'*' || %1").arg(largo), {}},
        {"200.000 '[' y el texto", QStringLiteral("%1 || '*'").arg(largo), {}},
    };
    int precio = 2;
    for (const char* ejecutor : kEjecutores) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(ejecutor) + ' ' + c.caso);
            const qint64 antes = platform::sqlfunctions::patternCharactersSearched();
            const QString sentencia =
                QStringLiteral("UPDATE Arts SET PVPMon1 = %1 WHERE Concepto LIKE %2").arg(++precio).arg(c.patron);
            EXPECT_EQ(ejecuta(ejecutor, sentencia), exito(sentencia));
            EXPECT_EQ(codigosCon("PVPMon1", precio), c.codigos);
            // Each article's call reads the pattern once as it is weighed and once as it is compiled
            // at most (read again for each '[', 200,000 calls' worth).
            EXPECT_LE(platform::sqlfunctions::patternCharactersSearched() - antes, qint64(todos.size()) * 2 * 200001);
        }
    }
    // A wrong ESCAPE, in the program's words.
    const QString escape = QStringLiteral("UPDATE Arts SET PVPMon1 = 1 WHERE Concepto LIKE '*!**' ESCAPE '!!'");
    for (const char* ejecutor : kEjecutores) {
        SCOPED_TRACE(ejecutor);
        const QString dicho = ejecuta(ejecutor, escape);
        EXPECT_TRUE(dicho.contains(QStringLiteral("la expresión ESCAPE ha de ser un solo carácter"))) << dicho.toStdString();
        EXPECT_FALSE(dicho.contains(QStringLiteral("error en la consulta"))) << dicho.toStdString();
    }
    // 800,000 of them under a bound of 50 ms: stopped before they run, nothing changed.
    testing_support::writeFile(folder.file(SQL::kFicheroTiempoAuto), "0,05\r\n");
    const QString muchos = QStringLiteral("UPDATE Arts SET PVPMon1 = 1 WHERE Concepto LIKE printf('%.*c', 800000, '[')");
    for (const char* ejecutor : kEjecutores) {
        SCOPED_TRACE(ejecutor);
        const qint64 antes = platform::sqlfunctions::patternCharactersSearched();
        const QString dicho = ejecuta(ejecutor, muchos);
        EXPECT_TRUE(dicho.endsWith(QStringLiteral("se ha detenido sin cambiar nada."))) << dicho.toStdString();
        EXPECT_EQ(platform::sqlfunctions::patternCharactersSearched(), antes);
        EXPECT_TRUE(codigosCon("PVPMon1", 1).isEmpty());
    }
}

// The program's own functions are weighed as the engine's are: on a text of 60 MB, alone or
// called again and again in a loop, a statement is stopped before its time runs out, named, and
// nothing changes.
TEST_F(ConsolaTienda, TheProgramsFunctionsOnLongTextsAreStoppedAndNamed)
{
    // The long text, put by the console itself with time to spare.
    testing_support::writeFile(folder.file(SQL::kFicheroTiempoAuto), "600\r\n");
    const QString pon = QStringLiteral("UPDATE Arts SET Observaciones = printf('%.*c', 60000000, 'a') WHERE CBarras = 'V1'");
    ASSERT_EQ(enConsola(pon), exito(pon));
    testing_support::writeFile(folder.file(SQL::kFicheroTiempoAuto), "0,05\r\n");

    const char* const llamadas[] = {"Len(UCase(Observaciones))", "LCase(Observaciones)", "Len(Observaciones)",
                                    "Mid(Observaciones, 2)", "Mid(Observaciones, 2, 3)", "Left(Observaciones, 5)",
                                    "Right(Observaciones, 5)", "Val(Observaciones)", "Int(Observaciones)",
                                    "Year(Observaciones)", "Month(Observaciones)", "Day(Observaciones)",
                                    "Observaciones LIKE '*b*'"};
    for (const char* ejecutor : kEjecutores) {
        for (const char* llamada : llamadas) {
            const QString sola = QStringLiteral("UPDATE Arts SET Concepto = %1 WHERE CBarras = 'V1'").arg(QString::fromLatin1(llamada));
            const QString enBucle = QStringLiteral("UPDATE Arts SET Concepto = (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                                                   "FROM c WHERE x < 40) SELECT count(%1) FROM c, Arts WHERE CBarras = 'V1') WHERE CBarras = 'V1'")
                                        .arg(QString::fromLatin1(llamada));
            for (const QString& sentencia : {sola, enBucle}) {
                SCOPED_TRACE(std::string(ejecutor) + ' ' + sentencia.toStdString());
                const QString dicho = ejecuta(ejecutor, sentencia);
                const QString nombrada = QStringLiteral("«%1» en Ventas.mdb ").arg(sentencia);
                EXPECT_TRUE(dicho.startsWith(nombrada) || dicho.startsWith(QStringLiteral("Auto.sql, línea 2: ") + nombrada))
                    << dicho.toStdString();
                EXPECT_TRUE(dicho.endsWith(QStringLiteral("se ha detenido sin cambiar nada."))) << dicho.toStdString();
                EXPECT_EQ(columnaDe("V1", "Concepto").toString(), QStringLiteral("Vinagre"));
            }
        }
    }
}

// A call the engine makes in milliseconds runs: two texts of 30 KB compared, searched or put in
// a JSON object.
TEST_F(ConsolaTienda, CheapCallsOnTwoLongTextsRun)
{
    // Each text made in the statement itself (the console takes no more than 32,767 characters).
    const QString frase1 = QStringLiteral("Aceite de oliva virgen extra, ");
    const QString frase2 = QStringLiteral("Café molido natural de 250 g, ");
    const QString uno = frase1.repeated(1000);
    const QString otro = frase2.repeated(1000);
    const QString hazUno = QStringLiteral("replace(printf('%.*c', 1000, '.'), '.', '%1')").arg(frase1);
    const QString hazOtro = QStringLiteral("replace(printf('%.*c', 1000, '.'), '.', '%1')").arg(frase2);
    const struct {
        const char* llamada;
        QString resultado;
    } casos[] = {
        {"nullif(%1, %2)", uno},
        {"nullif(%1, %1)", QString()},
        {"instr(%1, %2)", QStringLiteral("0")},
        {"instr(%1 || %2, %2)", QStringLiteral("30001")},
        {"length(json_object(%1, %2))", QString::number(uno.size() + otro.size() + 7)},
        {"substr(%1, 2, 5)", uno.mid(1, 5)},
        {"length(replace(%1, %2, 'x'))", QStringLiteral("30000")},
        {"%1 LIKE %1", QStringLiteral("1")},
    };
    for (const char* ejecutor : kEjecutores) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(ejecutor) + ' ' + c.llamada);
            const QString sentencia = QStringLiteral("UPDATE Arts SET Observaciones = %1 WHERE CBarras = 'A1'")
                                          .arg(QString::fromUtf8(c.llamada).arg(hazUno, hazOtro));
            EXPECT_EQ(ejecuta(ejecutor, sentencia), exito(sentencia));
            EXPECT_EQ(columnaDe("A1", "Observaciones").toString(), c.resultado);
        }
    }
}

// A JSON the engine cannot read: the console and the script say why.
TEST_F(ConsolaTienda, MalformedJsonIsToldWithItsReason)
{
    const struct {
        const char* valor;
        const char* motivo;
    } casos[] = {
        {"json('{\"a\":')", "JSON mal formado"},
        {"json_extract('[1, 2', '$[0]')", "JSON mal formado"},
        {"json_extract('[1, 2]', 'x')", "error en la ruta JSON cerca de 'x'"},
        {"json_object('a')", "json_object() necesita un número par de argumentos"},
        {"json_object(1, 2)", "las claves de json_object() han de ser textos"},
        {"json_set('{}', '$.a')", "json_set() necesita un número impar de argumentos"},
        {"json_array(x'00')", "un JSON no puede contener datos binarios (BLOB)"},
    };
    for (const char* ejecutor : kEjecutores) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(ejecutor) + ' ' + c.valor);
            const QString sentencia = QStringLiteral("UPDATE Arts SET Observaciones = %1 WHERE CBarras = 'A1'").arg(QString::fromUtf8(c.valor));
            const QString dicho = ejecuta(ejecutor, sentencia);
            EXPECT_TRUE(dicho.endsWith(QStringLiteral("Error de la base de datos: ") + QString::fromUtf8(c.motivo))) << dicho.toStdString();
            EXPECT_TRUE(columnaDe("A1", "Observaciones").isNull());
        }
    }
}
