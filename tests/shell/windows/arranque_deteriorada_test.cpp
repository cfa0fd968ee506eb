// A start on a "Ventas.mdb" damaged in one page of a table the login never reads: the start
// finds it before it writes anything into it, and a restore declined leaves the file as it was
// found, at the question and after the program's exit.
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "foundation/revision_bases.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "principal_fixture.h"
#include "shell/Salida.h"
#include "shell/windows/copia_fondo.h"
#include "shell/windows/frmBienv.h"
#include "shell_fixture.h"
#include "arranque_fixture.h"

using namespace shell_testing;
using testing_support::TempDataFolder;

namespace {

// Damages the first leaf page of `tabla` in the database `ruta`: its header and cell pointers
// overwritten, its page type kept.
void danaHoja(const QString& ruta, const QString& tabla)
{
    qint64 pagina = 0, tamano = 0;
    {
        auto db = platform::Database::open(ruta);
        ASSERT_TRUE(db);
        pagina = db->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = ?"),
                            {tabla})
                     .toLongLong();
        tamano = db->scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    }
    ASSERT_GT(pagina, 1);
    ASSERT_GT(tamano, 0);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Down the right-most children of the interior pages to a leaf.
    for (;;) {
        ASSERT_TRUE(f.seek((pagina - 1) * tamano));
        const QByteArray cabecera = f.read(12);
        ASSERT_EQ(cabecera.size(), 12);
        if (quint8(cabecera[0]) == 0x0D)
            break;
        ASSERT_EQ(quint8(cabecera[0]), 0x05) << "a table page";
        pagina = qFromBigEndian<quint32>(cabecera.constData() + 8);
    }
    ASSERT_TRUE(f.seek((pagina - 1) * tamano + 1));
    ASSERT_EQ(f.write(QByteArray(64, char(0xFF))), 64);
}

// The message service as the user answers it: "No" to the restore of the damaged file `nombre`
// (the file read as it is then), "Sí" to leaving the program, every notice accepted.
class Usuario : public platform::MessageBackend {
public:
    explicit Usuario(QString ruta, QString nombre = QStringLiteral("Ventas.mdb"))
        : m_ruta(std::move(ruta))
        , m_pregunta(QStringLiteral("Se ha detectado deteriorada la base de datos: %1.").arg(nombre))
        , m_previo(platform::messageBackend())
    {
        platform::setMessageBackend(this);
    }
    ~Usuario() override { platform::setMessageBackend(m_previo); }
    platform::MsgAnswer show(const platform::ShownMessage& m) override
    {
        textos << m.text;
        if (m.text.startsWith(m_pregunta)) {
            ++preguntas;
            principalAlPreguntar = Principal::Ventana_Principal() && Principal::Ventana_Principal()->isVisible();
            alPreguntar = testing_support::readFile(m_ruta);
            return {platform::MsgResult::No, {}};
        }
        if (m.text == Principal::Pregunta_Salir)
            return {platform::MsgResult::Yes, {}};
        return platform::cautiousAnswer(m);
    }
    QStringList textos;
    QByteArray alPreguntar;
    int preguntas = 0;
    bool principalAlPreguntar = false;

private:
    QString m_ruta;
    QString m_pregunta;
    platform::MessageBackend* m_previo;
};

// A new shop's first start, its safety copies made, the program left.
void primerArranque(const TempDataFolder& folder)
{
    testing_support::writeFile(folder.file(QStringLiteral("asat.ini")), "IVA,21,R.E.,5.2,15");
    platform::MessageScript script;
    Arranque arranque;
    frmBienv::Abre_Acceso();
    ASSERT_TRUE(arranque.principalVisible());
    Principal::Espera_Copia_En_Fondo();
    ASSERT_TRUE(QFile::exists(folder.file(QStringLiteral("Ventas.001"))));
    script.answer(platform::MsgResult::Yes);
    arranque.principal()->close();
    ASSERT_EQ(arranque.terminado, 1);
}

} // namespace

// A page of a table the start writes into (the counters, the openings log, the rows the upgrade
// completes), damaged: found before anything is written, and "No" leaves the file as it was, at
// the question and after the program's exit.
TEST(ArranqueDeteriorada, NoARestaurarDejaVentasComoEstaba)
{
    for (const char* tabla : {"Contadores", "Aperturas", "Series", "FPago", "Bancos"}) {
        SCOPED_TRACE(tabla);
        TempDataFolder folder;
        testing_support::TempProgramFolder programas;
        Lanzamientos lanzados;
        const QString ventas = folder.file(QStringLiteral("Ventas.mdb"));
        primerArranque(folder);
        danaHoja(ventas, QString::fromLatin1(tabla));
        const QByteArray danada = testing_support::readFile(ventas);
        ASSERT_EQ(Principal::Estado_Base_Datos(QStringLiteral("Ventas.mdb")), Principal::Estado_Base::Deteriorada);
        {
            Usuario usuario(ventas);
            Arranque arranque;
            frmBienv::Abre_Acceso();
            ASSERT_FALSE(usuario.textos.isEmpty());
            EXPECT_TRUE(usuario.textos[0].startsWith(QStringLiteral("Se ha detectado deteriorada la base de datos: Ventas.mdb.")))
                << usuario.textos.join(u'\n').toStdString();
            EXPECT_FALSE(usuario.principalAlPreguntar);
            EXPECT_TRUE(usuario.alPreguntar == danada) << "written before the question";
            // Used as it is: the program goes on.
            ASSERT_TRUE(arranque.principalVisible());
            Principal::Espera_Copia_En_Fondo();
            arranque.principal()->close();
            EXPECT_EQ(arranque.terminado, 1);
            EXPECT_TRUE(usuario.textos.contains(Principal::Pregunta_Salir));
            EXPECT_EQ(usuario.preguntas, 1);
        }
        EXPECT_TRUE(testing_support::readFile(ventas) == danada) << "written during the session or at its exit";
    }
}

// The yearly file as an older release left it (an index missing) with a page of its ticket lines
// damaged: checked before the upgrade writes its index, and "No" leaves it as it was.
TEST(ArranqueDeteriorada, NoARestaurarDejaElAnoAtrasadoComoEstaba)
{
    TempDataFolder folder;
    testing_support::TempProgramFolder programas;
    Lanzamientos lanzados;
    const QString ano = folder.file(QStringLiteral("2016.mdb"));
    primerArranque(folder);
    {
        auto db = platform::Database::open(ano);
        ASSERT_TRUE(db);
        const auto indices = db->texts(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'DetTicket' "
                                                      "AND sql IS NOT NULL"));
        ASSERT_TRUE(indices && !indices->isEmpty());
        ASSERT_TRUE(db->execute(QStringLiteral("DROP INDEX \"%1\"").arg(indices->first())));
    }
    danaHoja(ano, QStringLiteral("DetTicket"));
    const QByteArray danada = testing_support::readFile(ano);
    {
        Usuario usuario(ano, QStringLiteral("2016.mdb"));
        Arranque arranque;
        frmBienv::Abre_Acceso();
        ASSERT_FALSE(usuario.textos.isEmpty());
        EXPECT_TRUE(usuario.textos[0].startsWith(QStringLiteral("Se ha detectado deteriorada la base de datos: 2016.mdb.")))
            << usuario.textos.join(u'\n').toStdString();
        EXPECT_FALSE(usuario.principalAlPreguntar);
        EXPECT_TRUE(usuario.alPreguntar == danada) << "written before the question";
        ASSERT_TRUE(arranque.principalVisible());
        Principal::Espera_Copia_En_Fondo();
        arranque.principal()->close();
        EXPECT_EQ(arranque.terminado, 1);
        EXPECT_EQ(usuario.preguntas, 1);
    }
    EXPECT_TRUE(testing_support::readFile(ano) == danada) << "written during the session or at its exit";
}

// A page of a table the start only reads later, damaged: the start goes on to the main window,
// and the check of the background copy finds it and asks once.
TEST(ArranqueDeteriorada, LoQueElArranqueNoEscribeSeHallaTrasLaVentanaPrincipal)
{
    TempDataFolder folder;
    testing_support::TempProgramFolder programas;
    Lanzamientos lanzados;
    const QString ventas = folder.file(QStringLiteral("Ventas.mdb"));
    primerArranque(folder);
    danaHoja(ventas, QStringLiteral("Clientes"));
    {
        Usuario usuario(ventas);
        Arranque arranque;
        frmBienv::Abre_Acceso();
        ASSERT_TRUE(arranque.principalVisible());
        EXPECT_EQ(usuario.preguntas, 0) << usuario.textos.join(u'\n').toStdString();
        Principal::Espera_Copia_En_Fondo();
        arranque.principal()->close();
        EXPECT_EQ(arranque.terminado, 1);
        EXPECT_EQ(usuario.preguntas, 1) << usuario.textos.join(u'\n').toStdString();
        EXPECT_TRUE(usuario.principalAlPreguntar);
    }
    // Declined: the next start asks again, before the login.
    EXPECT_EQ(Principal::Estado_Base_Datos(QStringLiteral("Ventas.mdb")), Principal::Estado_Base::Deteriorada);
}
