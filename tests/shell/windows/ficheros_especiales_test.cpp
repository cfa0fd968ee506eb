// Anyone who can write the shared data folder may leave a named pipe, a folder, a device or a link
// leading out of it under a name the program reads: the start, a sale, its printing and the
// set-up go on (the file named in a message as damaged where it is read), never wait for ever,
// never crash, and never restore a healthy database.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "common/child_process.h"
#include "common/fixtures.h"
#include "documents/Guion.h"
#include "foundation/bases.h"
#include "foundation/globales.h"
#include "masters/Series.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/windows/printer.h"
#include "pos/LogoTicket.h"
#include "pos/Tactil.h"
#include "pos/windows/ticket_grafico_tactil.h"
#include "shell/Activacion.h"
#include "shell/Actualiza.h"
#include "shell/Bienv.h"
#include "shell/Inicio.h"
#include "shell/Password.h"
#include "shell/windows/copia_fondo.h"

using testing_support::TempDataFolder;

namespace {

const char* const kCarpetaEspecial = "VENDARO_ESPECIAL_CARPETA";
const char* const kGuionEspecial = "VENDARO_ESPECIAL_GUION";
const char* const kRestauraEspecial = "VENDARO_ESPECIAL_RESTAURA";
const QByteArray kFinEspecial = "fin del arranque\n";
const QString kPreguntaRestaurar = QStringLiteral("¿ Desea restaurarla ?");

// Every message printed as it is shown ("MENSAJE <button Enter presses> <text>"); notices
// accepted, questions answered No, but Yes to a restore when asked to.
class MensajesImpresos : public platform::MessageBackend {
public:
    explicit MensajesImpresos(bool restaura)
        : m_restaura(restaura), m_anterior(platform::messageBackend())
    {
        platform::setMessageBackend(this);
    }
    ~MensajesImpresos() override { platform::setMessageBackend(m_anterior); }
    platform::MsgAnswer show(const platform::ShownMessage& m) override
    {
        QString texto = m.text;
        texto.replace(u'\n', u' ').replace(u'\r', u' ');
        std::printf("MENSAJE %d %s\n", m.defaultButton, texto.toUtf8().constData());
        std::fflush(stdout);
        if (m_restaura && m.text.contains(kPreguntaRestaurar))
            return {platform::MsgResult::Yes, {}};
        return platform::cautiousAnswer(m);
    }

private:
    bool m_restaura;
    platform::MessageBackend* m_anterior;
};

// The start as the program runs it up to its main window, the window's own work left out, then
// the safety copies it starts in the background. False when the start ends the program.
bool arranqueEspecial(const QString& carpeta)
{
    if (!platform::startDataFolder({QStringLiteral("vendaro"), QStringLiteral("--datos"), carpeta}))
        return false;
    if (!Bienv::Prepara_Bases([] { return false; }))
        return false;
    Principal::Actualiza();
    Principal::Entorno().otraInstancia = [] { return false; };
    Principal::Pasos_Ventana v;
    v.Disposicion_Menus = [](bool) {};
    // The password window's reading, an empty password typed.
    v.Pide_Password = [] {
        return !Password::Existe_Password()
            || Password::Comprueba_Password(QString()) == ClavesFichero::Estado::Valida;
    };
    v.Carga_Impresoras = [] {};
    v.Muestra_Opciones = [] {};
    Principal::Conecta_Servidor();
    const auto carga = Principal::Carga_Principal(1280, v);
    Principal::Entorno() = {};
    if (carga != Principal::Resultado_Carga::Cargada)
        return false;
    // The main window's first activation, its windows left out (the first-start set-up's
    // questions answered as a cautious user would).
    Principal::Activa_Principal({});
    if (Bienv::Toma_Copia_Pendiente()) {
        Principal::Copia_Bases_En_Fondo();
        Principal::Espera_Copia_En_Fondo();
    }
    return true;
}

// A ticket of today in the default series, saved through the till and printed as a graphic one.
void ventaEspecial()
{
    Tactil::Ticket t;
    t.Serie = Series::Serie_Defecto();
    t.Ano = QDate::currentDate().year();
    t.Fecha_Ticket = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    t.Numero_Ticket = Tactil::Devuelve_Siguiente_Numero(t);
    t.Fila_Entrada = {QStringLiteral("1"), QStringLiteral(" Pan"), QStringLiteral("1"), QStringLiteral("2.50"),
                      QString(), QStringLiteral("2.50")};
    t.Tasa_Articulo = 21;
    Tactil::Graba_Fila_Linea(t);
    Tactil::Nueva_Linea_Entrada(t);
    t.Cobro.Pon(1, QStringLiteral("Efectivo"), 2.5);
    const Tactil::Resultado r = Tactil::Graba_Ticket(t, QStringLiteral("Efectivo"), 0);
    std::printf("VENTA %s %s\n", r.ok ? "grabada" : "no grabada", r.error.toUtf8().constData());
    platform::PrintRecording impreso;
    Tactil::Imprimir_Ticket_Grafico(t, 2.5, QString(), true);
    std::printf("IMPRESO %d\n", int(impreso.items().size()));
}

void copiaCarpeta(const QString& desde, const QString& hasta)
{
    for (const QFileInfo& f : QDir(desde).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        if (f.fileName() != QLatin1String(".vendaro.bloqueo"))
            ASSERT_TRUE(QFile::copy(f.filePath(), QDir(hasta).filePath(f.fileName()))) << f.fileName().toStdString();
}

enum class Clase { Tuberia, Carpeta, EnlaceFuera, Dispositivo };
const char* nombreClase(Clase c)
{
    switch (c) {
    case Clase::Tuberia: return "tubería";
    case Clase::Carpeta: return "carpeta";
    case Clase::EnlaceFuera: return "enlace fuera";
    case Clase::Dispositivo: return "dispositivo";
    }
    return "?";
}

// Puts a special file of the kind under `ruta`, in place of what was there.
bool ponEspecial(const QString& ruta, Clase clase, const QString& ajeno)
{
    QFile::remove(ruta);
    switch (clase) {
    case Clase::Tuberia: return ::mkfifo(QFile::encodeName(ruta).constData(), 0600) == 0;
    case Clase::Carpeta: return QDir().mkdir(ruta);
    case Clase::EnlaceFuera: return QFile::link(ajeno, ruta);
    case Clase::Dispositivo: return QFile::link(QStringLiteral("/dev/zero"), ruta);
    }
    return false;
}

// One child run on a copy of the model folder with a special file under one name.
struct Caso {
    QString nombre;
    Clase clase = Clase::Tuberia;
    bool restaura = false;
    std::unique_ptr<QTemporaryDir> carpeta;
    std::unique_ptr<QProcess> hijo;
    QString salida;
    bool terminado = false;
};

// Runs the cases, a few children at a time; a child still running after a minute is killed.
void ejecutaCasos(std::vector<Caso>& casos)
{
    constexpr int kAlaVez = 4;
    size_t siguiente = 0;
    std::vector<Caso*> enMarcha;
    while (siguiente < casos.size() || !enMarcha.empty()) {
        while (enMarcha.size() < kAlaVez && siguiente < casos.size()) {
            Caso& c = casos[siguiente++];
            const bool guion = c.nombre.endsWith(QLatin1String(".ame"));
            c.hijo = std::make_unique<QProcess>();
            testing_support::startChildTest(*c.hijo, QStringLiteral("FicherosEspeciales.DISABLED_Arranque"),
                                            {{kCarpetaEspecial, c.carpeta->path()},
                                             {kGuionEspecial, guion ? c.nombre : QString()},
                                             {kRestauraEspecial, c.restaura ? QStringLiteral("1") : QString()}});
            enMarcha.push_back(&c);
        }
        Caso* c = enMarcha.front();
        enMarcha.erase(enMarcha.begin());
        // A start waiting on the file never ends: a minute is far more than a start takes.
        c->terminado = c->hijo->waitForFinished(60000);
        if (!c->terminado) {
            c->hijo->kill();
            c->hijo->waitForFinished();
        }
        c->salida = QString::fromUtf8(c->hijo->readAllStandardOutput());
    }
}

// The files of a damaged database kept aside ("X.deteriorada-...").
QStringList apartadas(const QString& carpeta)
{
    QStringList r;
    for (const QString& n : QDir(carpeta).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
        if (n.contains(QLatin1String(".deteriorada-")))
            r << n;
    return r;
}

} // namespace

// Run by the tests below in a process of its own: the start, a sale and its printing (or the
// reading of a layout script) on the folder it is given; every message printed.
TEST(FicherosEspeciales, DISABLED_Arranque)
{
    const QString carpeta = qEnvironmentVariable(kCarpetaEspecial);
    if (carpeta.isEmpty())
        GTEST_SKIP() << "only run by the special file test";
    const auto anterior = platform::MessageScript::setSurpriseHandler([](const QString&) {});
    {
        MensajesImpresos mensajes(!qEnvironmentVariable(kRestauraEspecial).isEmpty());
        const QString script = qEnvironmentVariable(kGuionEspecial);
        if (script.isEmpty()) {
            if (arranqueEspecial(carpeta))
                ventaEspecial();
        } else {
            platform::setDataFolder(carpeta);
            QString error;
            EXPECT_FALSE(Guion::Lee_Guion(script, &error));
            std::printf("MENSAJE 0 %s\n", error.toUtf8().constData());
        }
    }
    platform::MessageScript::setSurpriseHandler(anterior);
    std::fputs(kFinEspecial.constData(), stdout);
}

// Each name the start, a sale, its printing and the set-up read (the journals of every database
// included) and a layout script's, as a named pipe, a folder, a link leading out of the data
// folder and a device: the child ends (a hang is killed after a minute and fails) without a
// crash, a message names the file and calls it damaged, and no other database is restored. With
// "Ventas.mdb" itself such a file, Yes to the restore puts its copy in its place.
TEST(FicherosEspeciales, ArranqueVentaEImpresionNoSeDetienen)
{
    // A folder after a first start, its safety copies and a sale printed with a logo: what it
    // holds is what the start reads.
    QTemporaryDir modelo;
    {
        TempDataFolder datos;
        testing_support::writeFile(datos.file(QStringLiteral("money.jpg")), "Euro\r\nEuro\r\n 1 \r\n 1 \r\n2\r\n2\r\n2\r\n2\r\nE\r\nE\r\n");
        QImage logo(30, 20, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        ASSERT_TRUE(logo.save(datos.file(QStringLiteral("logo.png"))));
        {
            MensajesImpresos mensajes(false);
            ASSERT_TRUE(arranqueEspecial(datos.path()));
            ASSERT_TRUE(LogoTicket::Graba_Logotipo(Series::Serie_Defecto(), 1,
                                                   {QStringLiteral("logo.png"), QStringLiteral("0"), QStringLiteral("3"),
                                                    QString(), QStringLiteral("2")}));
            ventaEspecial();
        }
        copiaCarpeta(datos.path(), modelo.path());
    }
    QStringList nombres = QDir(modelo.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const char* hecho : {"money.jpg", "Ventas.mdb", "Ventas.001", "logo.png", ".revision_bases.ini"})
        ASSERT_TRUE(nombres.contains(QString::fromLatin1(hecho))) << hecho;
    const QString ano = Basico::Nombre_Base_Ano(QDate::currentDate().year());
    ASSERT_TRUE(nombres.contains(ano)) << nombres.join(u' ').toStdString();
    // What the engine opens beside each database.
    for (const QString& n : QStringList(nombres))
        if (n.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
            nombres << n + QStringLiteral("-journal");
    for (const QString& n : {QStringLiteral("Ventas.mdb"), ano})
        nombres << n + QStringLiteral("-wal") << n + QStringLiteral("-shm");
    // Settings the start reads when they are there, made or not by a first start.
    for (const char* leido : {"ConfGen.jpg", "FijaImpTicket.ini", "pass.int", "Clave_Pass.ini", "conf_diseno.ini",
                              "dll.spa", ".vendaro.bloqueo", "ConfIni.ini", "Auto.sql", "CarTicket.ini",
                              "ConfConc.ini", "ConfImpTicket.ini", "Empresa.ini", "Fuentes_Ticket.ini",
                              "LogoTicket.ini", "Serie_Def.ini", "asat.ini", "ModeloConfImp.ini"})
        if (!nombres.contains(QString::fromLatin1(leido)))
            nombres << QString::fromLatin1(leido);
    nombres << QStringLiteral("ConfImpG6.ame");

    QTemporaryDir fuera;
    const QString ajeno = fuera.filePath(QStringLiteral("ajeno.txt"));
    testing_support::writeFile(ajeno, "de otro\r\n");
    std::vector<Caso> casos;
    const auto anade = [&](const QString& nombre, Clase clase, bool restaura) {
        Caso c;
        c.nombre = nombre;
        c.clase = clase;
        c.restaura = restaura;
        c.carpeta = std::make_unique<QTemporaryDir>();
        copiaCarpeta(modelo.path(), c.carpeta->path());
        ASSERT_TRUE(ponEspecial(c.carpeta->filePath(nombre), clase, ajeno)) << nombre.toStdString();
        // What makes the start read these: the exit copy only without "Ventas.mdb", the shift of
        // the password's older form only for a password stored so ("clave" shifted by the
        // default 3 and reversed: no program of today writes it).
        if (nombre == QLatin1String("dll.spa"))
            ASSERT_TRUE(QFile::remove(c.carpeta->filePath(QStringLiteral("Ventas.mdb"))));
        if (nombre == QLatin1String("Clave_Pass.ini"))
            testing_support::writeFile(c.carpeta->filePath(QStringLiteral("pass.int")), "hydof\r\n");
        casos.push_back(std::move(c));
    };
    for (const QString& nombre : std::as_const(nombres))
        for (Clase clase : {Clase::Tuberia, Clase::Carpeta, Clase::EnlaceFuera, Clase::Dispositivo})
            anade(nombre, clase, false);
    for (Clase clase : {Clase::Tuberia, Clase::Carpeta, Clase::EnlaceFuera, Clase::Dispositivo})
        anade(QStringLiteral("Ventas.mdb"), clase, true);
    ejecutaCasos(casos);

    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre.toStdString() + " " + nombreClase(c.clase) + (c.restaura ? " restaurada" : ""));
        if (!c.terminado) {
            ADD_FAILURE() << "the start did not end:\n" << c.salida.toStdString();
            continue;
        }
        EXPECT_TRUE(c.salida.contains(QString::fromLatin1(kFinEspecial))) << c.salida.toStdString();
        EXPECT_TRUE(testing_support::childPassed(*c.hijo, c.salida.toUtf8()));
        const QString ruta = QDir::toNativeSeparators(c.carpeta->filePath(c.nombre));
        // Only the database offered for restore: "Ventas.mdb" missing beside its exit copy.
        const QString restaurable = c.nombre == QLatin1String("dll.spa") ? QStringLiteral("Ventas.mdb") : c.nombre;
        bool nombrado = false;
        for (const QString& linea : c.salida.split(u'\n')) {
            if (!linea.startsWith(QLatin1String("MENSAJE ")))
                continue;
            if (linea.contains(QStringLiteral("El fichero %1 ").arg(ruta))) {
                nombrado = true;
                EXPECT_TRUE(linea.contains(QStringLiteral("dañad"))) << linea.toStdString();
            }
            if (linea.contains(c.nombre) && (linea.contains(QStringLiteral("dañad")) || linea.contains(QLatin1String("No se puede abrir"))))
                nombrado = true;
            // Never Yes by default.
            if (linea.contains(kPreguntaRestaurar)) {
                EXPECT_TRUE(linea.startsWith(QLatin1String("MENSAJE 1 "))) << linea.toStdString();
                // A missing one is offered as missing.
                EXPECT_TRUE(linea.contains(QStringLiteral("deteriorada la base de datos: %1").arg(restaurable))
                            || linea.contains(QStringLiteral("No se encuentra la base de datos: %1").arg(restaurable)))
                    << linea.toStdString();
            }
        }
        EXPECT_TRUE(nombrado) << "no message names the file:\n" << c.salida.toStdString();
        // Only the special file itself is ever set aside.
        for (const QString& aparte : apartadas(c.carpeta->path()))
            EXPECT_TRUE(aparte.startsWith(c.nombre + QStringLiteral(".deteriorada-"))) << aparte.toStdString();
        if (c.restaura) {
            EXPECT_EQ(apartadas(c.carpeta->path()).size(), 1);
            EXPECT_TRUE(QFileInfo(c.carpeta->filePath(c.nombre)).isFile());
            auto db = platform::Database::open(c.carpeta->filePath(c.nombre));
            ASSERT_TRUE(db);
            EXPECT_TRUE(db->openRecordset(QStringLiteral("SELECT * FROM Arts")));
        }
    }
}
