#include "editor_tienda_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <csignal>

#include "common/window_driver.h"
#include "documents/carrera_fixture.h"
#include "dialogs/YesNoMem.h"
#include "documents/Graba_Documento.h"
#include "documents/windows/frmUniversal.h"
#include "foundation/bases.h"
#include "foundation/valores_sql.h"
#include "masters/Arts_Graba.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "sales/Arts_Existencias.h"
#include "shops/Tiendas.h"
#include "shops/windows/frmTiendas.h"

using testing_support::click;
using testing_support::control;

namespace {

const QString kPreguntaImprimirTraspaso = QStringLiteral("No se han impreso los datos. ¿Desea imprimirlos ahora?");

// A new shop "Tienda" with a second shop "Sur" and the article A1 (10 units), made by the
// program's own saves; transfers saved and deleted in the editor, shops changed in
// "Gestión de tiendas".
class frmUniversalTraspasoTest : public EditorTiendaTest {
protected:
    void SetUp() override
    {
        EditorTiendaTest::SetUp();
        ASSERT_TRUE(YesNoMem::Graba_Respuesta(kPreguntaImprimirTraspaso, QStringLiteral("Atención"), 2));
        ASSERT_TRUE(Tiendas::Graba_Tiendas({{QStringLiteral("01"), QStringLiteral("Tienda")},
                                            {QStringLiteral("02"), QStringLiteral("Sur")}},
                                           QStringLiteral("Tienda")));
        articulo("A1", 10);
    }
    static void articulo(const char* codigo, double stock)
    {
        Arts::Ficha f;
        f.codigo = QString::fromLatin1(codigo);
        f.concepto = QStringLiteral("Artículo ") + f.codigo;
        f.actuales = Basico::Numero_SQL(stock);
        QString error;
        ASSERT_TRUE(Arts::alta(f, &error)) << error.toStdString();
    }
    // A transfer typed in the editor for "Sur" and accepted (in the file of `ano`): the messages it
    // caused.
    QStringList guarda(const QString& tipo, const std::vector<std::pair<const char*, const char*>>& lineas, int ano = 2026)
    {
        frmUniversal* w = abreDoc(tipo, -1, ano);
        EXPECT_TRUE(w);
        if (!w)
            return {};
        auto* g = control<platform::Grid>(w, "Grid");
        g->setRows(int(lineas.size()) + 1);
        int fila = 0;
        for (const auto& [codigo, uds] : lineas) {
            g->setRowTexts(fila, {QString::number(fila + 1), QString::fromLatin1(codigo),
                                  QStringLiteral("Artículo ") + QString::fromLatin1(codigo), QString::fromLatin1(uds), "2", "",
                                  Basico::Numero_SQL(2 * QString::fromLatin1(uds).toDouble()), "", "21"});
            ++fila;
        }
        control<QLineEdit>(w, "txtTotal")->setText("10");
        control<QComboBox>(w, "cmbClientes")->setCurrentText(QStringLiteral("Sur"));
        platform::MessageScript m;
        m.acceptNotices();
        click(control<QPushButton>(w, "cmdOk"));
        return m.texts();
    }
    // The stored transfer deleted in the editor: the messages after the question.
    QStringList borra(const QString& tipo)
    {
        const qint32 n = leeUno(QStringLiteral("2026.mdb"), QStringLiteral("SELECT max(Numero) FROM Gral%1").arg(tipo)).toInt();
        frmUniversal* w = abreDoc(tipo, n);
        EXPECT_TRUE(w);
        if (!w)
            return {};
        platform::MessageScript m;
        m.answer(platform::MsgResult::Yes).acceptNotices();
        click(control<QPushButton>(w, "butEliminar"));
        testing_support::flushDeletes();
        QStringList t = m.texts();
        EXPECT_EQ(t.value(0), QStringLiteral("¿ Desea eliminar el documento actual ?"));
        t.removeFirst();
        return t;
    }
    // "Gestión de tiendas": the row of `nombre` renamed to `nuevo` (removed when empty), then
    // Aceptar; the notices after the row's question.
    QStringList gestiona(const QString& nombre, const QString& nuevo)
    {
        QPointer<frmTiendas> w = frmTiendas::Entrar();
        int fila = -1;
        const auto filas = w->Filas();
        for (int i = 0; i < int(filas.size()); ++i)
            if (filas[size_t(i)].Nombre == nombre)
                fila = i;
        EXPECT_GE(fila, 0);
        platform::MessageScript m;
        m.answer(nuevo.isEmpty() ? platform::MsgResult::Yes : platform::MsgResult::No).acceptNotices();
        w->Pulsa_Fila(fila);
        if (!nuevo.isEmpty()) {
            control<QLineEdit>(w, "txtNombre")->setText(nuevo);
            w->Introduce_Linea();
        }
        w->Graba();
        testing_support::flushDeletes();
        if (w)
            delete w.data();
        QStringList t = m.texts();
        t.removeFirst();
        return t;
    }
    double existencias(const char* codigo)
    {
        return leeUno(QStringLiteral("Ventas.mdb"), QStringLiteral("SELECT COALESCE(Existencias, 0) FROM Arts WHERE CBarras = ?"),
                      {QString::fromLatin1(codigo)})
            .toDouble();
    }
    // The stock rows of the other shops: code|shop|units.
    QString enTiendas()
    {
        return leeUno(QStringLiteral("Ventas.mdb"),
                      QStringLiteral("SELECT COALESCE(group_concat(CBarras || '|' || codTienda || '|' || printf('%g', Existencias), ' '), '') "
                                     "FROM (SELECT * FROM Tiendas_Stock ORDER BY rowid)"));
    }
    // Two transfers to "Sur" in the 2026 file, then the new year (its file made by the year's
    // question) and a transfer there.
    void traspasosEnDosAnos()
    {
        EXPECT_EQ(guarda(QStringLiteral("TraspasoSal"), {{"A1", "3"}}), QStringList());
        EXPECT_EQ(guarda(QStringLiteral("TraspasoSal"), {{"A1", "2"}}), QStringList());
        platform::Clock::set(QDateTime(QDate(2027, 1, 4), QTime(9, 0)));
        {
            platform::MessageScript s;
            s.answer(platform::MsgResult::Yes);
            ASSERT_TRUE(Basico::Atiende_Ano_Nuevo());
        }
        EXPECT_EQ(guarda(QStringLiteral("TraspasoSal"), {{"A1", "1"}}, 2027), QStringList());
        ASSERT_EQ(leeUno(QStringLiteral("2027.mdb"), QStringLiteral("SELECT COUNT(*) FROM GralTraspasoSal")), "1");
    }
    QString tiendas()
    {
        return leeUno(QStringLiteral("Ventas.mdb"),
                      QStringLiteral("SELECT group_concat(Codigo || '|' || Nombre, ' ') FROM (SELECT * FROM Tiendas ORDER BY Codigo)"));
    }
};

// 3 × A1 sent to "Sur", the shop then renamed or removed in "Gestión de tiendas", the transfer
// then deleted in the editor: the units come back here and leave the shop, whatever its name;
// removal is refused while the shop holds stock or transfers. A transfer stored by the version
// before (its shop by name only, no code column) is read and given back the same way.
TEST_F(frmUniversalTraspasoTest, TiendaRenombradaOQuitada)
{
    const QString enUso = Tiendas::kMsgTiendaEnUso.arg(
        QStringLiteral("Sur"), QStringLiteral("tiene existencias de 1 artículo y la nombra 1 traspaso (1 de 2026)"));
    const struct {
        const char* caso;
        bool anterior;            // stored by the version before
        const char* cambio;       // the shop's new name; "" removed; nullptr untouched
        QStringList avisos;       // of "Gestión de tiendas"
        QString tiendasTras;      // the shops afterwards
    } casos[] = {
        {"renombrada", false, "Sur Playa", {}, "1|Tienda 2|Sur Playa"},
        {"quitada", false, "", {enUso}, "1|Tienda 2|Sur"},
        {"anterior, renombrada", true, "Sur Playa", {}, "1|Tienda 2|Sur Playa"},
        {"anterior, quitada", true, "", {enUso}, "1|Tienda 2|Sur"},
        {"anterior, sin cambios", true, nullptr, {}, "1|Tienda 2|Sur"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_TRUE(Tiendas::Graba_Tiendas({{QStringLiteral("01"), QStringLiteral("Tienda")},
                                            {QStringLiteral("02"), QStringLiteral("Sur")}},
                                           QStringLiteral("Tienda")));
        EXPECT_EQ(guarda(QStringLiteral("TraspasoSal"), {{"A1", "3"}}), QStringList());
        EXPECT_EQ(existencias("A1"), 7);
        EXPECT_EQ(enTiendas(), "A1|2|3");
        if (c.anterior)
            ejecuta(QStringLiteral("2026.mdb"), QStringLiteral("ALTER TABLE GralTraspasoSal DROP COLUMN CodTienda"));
        if (c.cambio)
            EXPECT_EQ(gestiona(QStringLiteral("Sur"), QString::fromUtf8(c.cambio)), c.avisos);
        EXPECT_EQ(tiendas(), c.tiendasTras);
        EXPECT_EQ(borra(QStringLiteral("TraspasoSal")), QStringList());
        EXPECT_EQ(leeUno(QStringLiteral("2026.mdb"), QStringLiteral("SELECT COUNT(*) FROM GralTraspasoSal")), "0");
        EXPECT_EQ(existencias("A1"), 10);
        EXPECT_EQ(enTiendas(), "A1|2|0");
        // Nothing holds it now: it goes.
        if (c.cambio && !*c.cambio) {
            EXPECT_EQ(gestiona(QStringLiteral("Sur"), QString()), QStringList());
            EXPECT_EQ(tiendas(), "1|Tienda");
        }
        ventas(QStringLiteral("DELETE FROM Tiendas_Stock"));
    }
}

// Two transfers to "Sur", the shop then renamed in "Gestión de tiendas": both name it by its new
// name, also once a new shop takes the old one; its removal is refused counting both.
TEST_F(frmUniversalTraspasoTest, TraspasosConElNombreDeSuTienda)
{
    EXPECT_EQ(guarda(QStringLiteral("TraspasoSal"), {{"A1", "3"}}), QStringList());
    EXPECT_EQ(guarda(QStringLiteral("TraspasoSal"), {{"A1", "2"}}), QStringList());
    const auto otraSur = [] {
        QPointer<frmTiendas> w = frmTiendas::Entrar();
        control<QLineEdit>(w, "txtCodigo")->setText(QStringLiteral("03"));
        control<QLineEdit>(w, "txtNombre")->setText(QStringLiteral("Sur"));
        w->Introduce_Linea();
        platform::MessageScript m;
        m.acceptNotices();
        w->Graba();
        testing_support::flushDeletes();
        if (w)
            delete w.data();
        return m.texts();
    };
    const struct {
        const char* caso;
        std::function<QStringList()> hace;
        QStringList avisos;
        QString tiendasTras;
    } pasos[] = {
        {"renombrada", [&] { return gestiona(QStringLiteral("Sur"), QStringLiteral("Sur Playa")); }, {}, "1|Tienda 2|Sur Playa"},
        {"otra toma su nombre", otraSur, {}, "1|Tienda 2|Sur Playa 3|Sur"},
        {"quitada", [&] { return gestiona(QStringLiteral("Sur Playa"), QString()); },
         {Tiendas::kMsgTiendaEnUso.arg(QStringLiteral("Sur Playa"),
                                       QStringLiteral("tiene existencias de 1 artículo y la nombran 2 traspasos (2 de 2026)"))},
         "1|Tienda 2|Sur Playa 3|Sur"},
    };
    for (const auto& p : pasos) {
        SCOPED_TRACE(p.caso);
        EXPECT_EQ(p.hace(), p.avisos);
        EXPECT_EQ(tiendas(), p.tiendasTras);
        EXPECT_EQ(leeUno(QStringLiteral("2026.mdb"), QStringLiteral("SELECT group_concat(Cliente, ' / ') FROM GralTraspasoSal")),
                  "Sur Playa / Sur Playa");
    }
}

// A yearly file whose transfers cannot take a shop's new name.
struct TraspasosFallan {
    const char* nombre;
    const char* fichero;
};
void PrintTo(const TraspasosFallan& t, std::ostream* os)
{
    *os << t.nombre;
}

class frmUniversalTraspasoAnosTest : public frmUniversalTraspasoTest, public ::testing::WithParamInterface<TraspasosFallan> {};

// Transfers to "Sur" in the 2026 file and in the 2027 file the new year made; "Sur" renamed in
// "Gestión de tiendas" while the transfers of one file cannot take the name: the window says so
// and nothing is stored, neither the list nor any file's transfers; once they can, the rename
// carries every file's, and the next save of the window changes nothing.
TEST_P(frmUniversalTraspasoAnosTest, RenombreCuyosTraspasosFallanUnaVez)
{
    const TraspasosFallan& caso = GetParam();
    ASSERT_NO_FATAL_FAILURE(traspasosEnDosAnos());
    const auto acepta = [] {
        QPointer<frmTiendas> w = frmTiendas::Entrar();
        platform::MessageScript m;
        m.acceptNotices();
        w->Graba();
        testing_support::flushDeletes();
        if (w)
            delete w.data();
        return m.texts();
    };
    const auto traspasos = [this](const QString& base) {
        return leeUno(base, QStringLiteral("SELECT group_concat(Cliente, ' / ') FROM GralTraspasoSal")).toStdString();
    };
    const QString fichero = QString::fromLatin1(caso.fichero);
    const struct {
        const char* paso;
        std::function<QStringList()> hace;
        QStringList avisos;
        const char* tiendasTras;
        const char* tras2026;
        const char* tras2027;
    } pasos[] = {
        {"renombrada, los traspasos de un fichero fallan",
         [&] {
             ejecuta(fichero, QStringLiteral("CREATE TRIGGER NoRenombra BEFORE UPDATE OF Cliente ON GralTraspasoSal "
                                             "BEGIN SELECT RAISE(ABORT, 'fallo'); END"));
             return gestiona(QStringLiteral("Sur"), QStringLiteral("Sur Playa"));
         },
         {Tiendas::kMsgTraspasosSinNombre}, "1|Tienda 2|Sur", "Sur / Sur", "Sur"},
        {"renombrada otra vez",
         [&] {
             ejecuta(fichero, QStringLiteral("DROP TRIGGER NoRenombra"));
             return gestiona(QStringLiteral("Sur"), QStringLiteral("Sur Playa"));
         },
         {}, "1|Tienda 2|Sur Playa", "Sur Playa / Sur Playa", "Sur Playa"},
        {"y guardada sin cambios", acepta, {}, "1|Tienda 2|Sur Playa", "Sur Playa / Sur Playa", "Sur Playa"},
    };
    for (const auto& p : pasos) {
        SCOPED_TRACE(p.paso);
        EXPECT_EQ(p.hace(), p.avisos);
        EXPECT_EQ(tiendas(), p.tiendasTras);
        EXPECT_EQ(traspasos(QStringLiteral("2026.mdb")), p.tras2026);
        EXPECT_EQ(traspasos(QStringLiteral("2027.mdb")), p.tras2027);
    }
}

const TraspasosFallan kTraspasosFallan[] = {
    {"FallaElDe2026", "2026.mdb"},
    {"FallaElDe2027", "2027.mdb"},
};
INSTANTIATE_TEST_SUITE_P(Anos, frmUniversalTraspasoAnosTest, ::testing::ValuesIn(kTraspasosFallan),
                         [](const ::testing::TestParamInfo<TraspasosFallan>& i) { return std::string(i.param.nombre); });

const char* const kTiendasCarpeta = "VENDARO_TIENDAS_CARPETA";
const char* const kTiendasPunto = "VENDARO_TIENDAS_PUNTO";

} // namespace

// Run by the test below in a process of its own: "Sur" renamed "Sur Playa" by the shops window's
// save, stopped for good at its step VENDARO_TIENDAS_PUNTO (the parent kills it there); a save that
// ends before that step writes "fin".
TEST(TiendasProcesos, DISABLED_Renombra)
{
    carrera::Hijo hijo(kTiendasCarpeta);
    if (!hijo.activo())
        GTEST_SKIP() << "only run by the kill points of a shop rename";
    platform::Clock::set(QDateTime(QDate(2027, 1, 4), QTime(9, 0)));
    const int punto = qEnvironmentVariableIntValue(kTiendasPunto);
    Tiendas::Pausa_Grabacion() = [punto](int paso) {
        if (paso == punto) {
            testing_support::tellReady();
            for (;;)
                QThread::sleep(1);
        }
    };
    const auto leida = Tiendas::Lee_Tiendas();
    ASSERT_TRUE(leida);
    QString aviso;
    const bool ok = Tiendas::Graba_Tiendas(leida->Tiendas, {{QStringLiteral("01"), QStringLiteral("Tienda")},
                                                            {QStringLiteral("02"), QStringLiteral("Sur Playa")}},
                                           QStringLiteral("Tienda"), &aviso);
    Tiendas::Pausa_Grabacion() = {};
    EXPECT_TRUE(ok) << aviso.toStdString();
    std::printf("fin\n");
    std::fflush(stdout);
}

namespace {

// Transfers to "Sur" in the 2026 file and in the 2027 file; "Sur" renamed in another process
// killed at each step of its save in turn: the shops and every file's transfers are all as
// before or all renamed, never one without the other; the save let run to its end renames all.
TEST_F(frmUniversalTraspasoTest, RenombreMatadoEnCadaPasoNoDejaNadaAMedias)
{
    ASSERT_NO_FATAL_FAILURE(traspasosEnDosAnos());
    const auto estado = [this] {
        return tiendas() + u'#'
               + leeUno(QStringLiteral("2026.mdb"), QStringLiteral("SELECT group_concat(Cliente, ' / ') FROM GralTraspasoSal"))
               + u'#'
               + leeUno(QStringLiteral("2027.mdb"), QStringLiteral("SELECT group_concat(Cliente, ' / ') FROM GralTraspasoSal"));
    };
    const QString antes = QStringLiteral("1|Tienda 2|Sur#Sur / Sur#Sur");
    const QString despues = QStringLiteral("1|Tienda 2|Sur Playa#Sur Playa / Sur Playa#Sur Playa");
    ASSERT_EQ(estado(), antes);
    bool acabado = false;
    for (int punto = 1; punto <= 20 && !acabado; ++punto) {
        SCOPED_TRACE(punto);
        QProcess hijo;
        testing_support::startChildTest(hijo, QStringLiteral("TiendasProcesos.DISABLED_Renombra"),
                                        {{QString::fromLatin1(kTiendasCarpeta), m_carpeta.path()},
                                         {QString::fromLatin1(kTiendasPunto), QString::number(punto)}});
        ASSERT_TRUE(hijo.waitForStarted());
        if (testing_support::waitForLine(hijo)) {
            ::kill(pid_t(hijo.processId()), SIGKILL);
            ASSERT_TRUE(hijo.waitForFinished(30000));
            const QString ahora = estado();
            EXPECT_TRUE(ahora == antes || ahora == despues) << ahora.toStdString();
            if (ahora != antes)
                return;
        } else {
            ASSERT_TRUE(hijo.state() == QProcess::NotRunning || hijo.waitForFinished(30000));
            const QByteArray salida = hijo.readAllStandardOutput();
            ASSERT_TRUE(testing_support::childPassed(hijo, salida));
            EXPECT_TRUE(salida.contains("fin\n"));
            acabado = true;
        }
    }
    EXPECT_TRUE(acabado);
    EXPECT_EQ(estado(), despues);
}

// This till's shop renamed in "Gestión de tiendas": "Esta tienda es:" shows it under its new name
// and the list keeps it marked as this till's.
TEST_F(frmUniversalTraspasoTest, EstaTiendaRenombrada)
{
    EXPECT_EQ(gestiona(QStringLiteral("Tienda"), QStringLiteral("Tienda Centro")), QStringList());
    EXPECT_EQ(tiendas(), "1|Tienda Centro 2|Sur");
    EXPECT_EQ(leeUno(QStringLiteral("Ventas.mdb"), QStringLiteral("SELECT Nombre FROM Tiendas WHERE TiendaAct = 1")), "Tienda Centro");
    QPointer<frmTiendas> w = frmTiendas::Entrar();
    EXPECT_EQ(control<QComboBox>(w, "cmbTiendaAct")->currentText(), QStringLiteral("Tienda Centro"));
    delete w.data();
}

// A transfer stored by the version before whose shop that version removed: its deletion is
// refused naming the shop, and nothing moves; with the shop back under its name it goes.
TEST_F(frmUniversalTraspasoTest, TiendaQuitadaPorLaVersionAnterior)
{
    EXPECT_EQ(guarda(QStringLiteral("TraspasoSal"), {{"A1", "3"}}), QStringList());
    ejecuta(QStringLiteral("2026.mdb"), QStringLiteral("ALTER TABLE GralTraspasoSal DROP COLUMN CodTienda"));
    // (the version before removed shops whatever named them)
    ventas(QStringLiteral("DELETE FROM Tiendas WHERE Nombre = 'Sur'"));
    EXPECT_EQ(borra(QStringLiteral("TraspasoSal")),
              QStringList {Universal::kMsgDocTiendaTraspasoPerdida.arg(QStringLiteral("Sur"), Universal::kMsgDocNoEliminadoCola)});
    EXPECT_EQ(existencias("A1"), 7);
    EXPECT_EQ(enTiendas(), "A1|2|3");
    ASSERT_TRUE(Tiendas::Graba_Tiendas({{QStringLiteral("01"), QStringLiteral("Tienda")}, {QStringLiteral("02"), QStringLiteral("Sur")}},
                                       QStringLiteral("Tienda")));
    EXPECT_EQ(borra(QStringLiteral("TraspasoSal")), QStringList());
    EXPECT_EQ(existencias("A1"), 10);
    EXPECT_EQ(enTiendas(), "A1|2|0");
}

// Lines of a code this shop does not have: goods received make the article from the line as the
// card makes one; any other change of such a code is refused naming its line, and nothing moves
// in either shop.
TEST_F(frmUniversalTraspasoTest, CodigoQueAquiNoEsta)
{
    const struct {
        const char* caso;
        const char* tipo;
        std::vector<std::pair<const char*, const char*>> lineas;
        QStringList mensajes;
        double a1;
        const char* a2;           // A2's stock here
        const char* enTiendas;
        const char* cabeceras;    // transfers stored of the type
    } casos[] = {
        {"recibido", "TraspasoEnt", {{"A1", "3"}, {"A2", "2"}}, {}, 13, "2", "A1|2|-3 A2|2|-2", "1"},
        {"enviado", "TraspasoSal", {{"A1", "1"}, {"ZZ", "4"}},
         {Arts::kMsgArticuloInexistente.arg(2).arg(QStringLiteral("ZZ"))}, 13, "2", "A1|2|-3 A2|2|-2", "0"},
        {"enviado, la primera", "TraspasoSal", {{"ZZ", "4"}, {"A1", "1"}},
         {Arts::kMsgArticuloInexistente.arg(1).arg(QStringLiteral("ZZ"))}, 13, "2", "A1|2|-3 A2|2|-2", "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString tipo = QString::fromLatin1(c.tipo);
        EXPECT_EQ(guarda(tipo, c.lineas), c.mensajes);
        EXPECT_EQ(existencias("A1"), c.a1);
        EXPECT_EQ(leeUno(QStringLiteral("Ventas.mdb"), QStringLiteral("SELECT Existencias FROM Arts WHERE CBarras = 'A2'")),
                  QString::fromLatin1(c.a2));
        EXPECT_EQ(enTiendas(), QString::fromLatin1(c.enTiendas));
        EXPECT_EQ(leeUno(QStringLiteral("2026.mdb"), QStringLiteral("SELECT COUNT(*) FROM Gral%1").arg(tipo)),
                  QString::fromLatin1(c.cabeceras));
    }
    // The article made from the line, as its card would make it.
    EXPECT_EQ(leeUno(QStringLiteral("Ventas.mdb"),
                     QStringLiteral("SELECT printf('%s|%g|%s', Concepto, PVPMon1, ImpVenta) FROM Arts WHERE CBarras = 'A2'")),
              QStringLiteral("Artículo A2|2|21"));
}

} // namespace
