// A customer's debts through its card and the till: the card's delete refuses a customer who owes,
// a rename or a new code on the card takes the customer's documents with it, the balance detail keeps a stored
// balance its sources do not account for, and the till stores the code of its customer.
#include <QLineEdit>
#include <QPushButton>

#include "common/responde_ano.h"
#include "common/window_driver.h"
#include "copias_fixture.h"
#include "cash/windows/frmDetSaldo.h"
#include "documents/Localizar.h"
#include "masters/Clientes_saldo.h"
#include "masters/Fidelizacion.h"
#include "masters/windows/frmClientes.h"
#include "sales/Saldo_Cliente.h"
#include "sales/Vales.h"

using namespace testing_support;

namespace {

const QString kAna = QStringLiteral("Ana Ruiz");
const QString kAnaNueva = QStringLiteral("Ana Ruiz Gil");

class ClientesDeudasTest : public copias::CopiasTest {
public:
    void SetUp() override
    {
        copias::CopiasTest::SetUp();
        // As the start installs it.
        Clientes::Instala_Lector_Deuda();
        Clientes::Cliente c;
        c.pon(QStringLiteral("Codigo"), QStringLiteral("2"));
        c.pon(QStringLiteral("Nombre"), kAna);
        ASSERT_FALSE(Clientes::Graba_Cliente(c, QString()));
        a(kHoy);
    }
    void TearDown() override
    {
        if (frmClientes::Abierta())
            delete frmClientes::Abierta();
        if (frmDetSaldo::Abierta())
            delete frmDetSaldo::Abierta();
        flushDeletes();
        Clientes::Lector_Deuda() = {};
        copias::CopiasTest::TearDown();
    }

    static inline const QDate kHoy {2025, 5, 15};

    // A till sale of 10.00 to Ana, handed over as `pagos`.
    qint32 ventaAna(const std::map<QString, qint64>& pagos) { return caja({{"R1", 1, 10}}, pagos, std::nullopt, kAna); }

    // A desk invoice of 12.10 to Ana, not collected.
    static void facturaAna()
    {
        auto d = documento("Fact", {{"R1", 1, 10, 21}});
        d.doc.Cliente = kAna;
        d.doc.CodCli = QStringLiteral("2");
        escritorio_test::graba(d);
    }

    // The card's "Eliminar" accepted: the messages it showed.
    static QStringList borraEnFicha(const QString& codigo)
    {
        frmClientes::Entrar(codigo);
        platform::MessageScript guion;
        guion.answer(platform::MsgResult::Yes).acceptNotices();
        click(control<QPushButton>(frmClientes::Abierta(), "Command3"));
        flushDeletes();
        return guion.texts();
    }

    // The card opened on `codigo`, its name (and the code, when `nuevo` is given) typed over and accepted.
    static void renombraEnFicha(const QString& codigo, const QString& nombre, const QString& nuevo = QString())
    {
        frmClientes::Entrar(codigo);
        control<QLineEdit>(frmClientes::Abierta(), "txtNombre")->setText(nombre);
        if (!nuevo.isEmpty())
            control<QLineEdit>(frmClientes::Abierta(), "txtCodigo")->setText(nuevo);
        click(control<QPushButton>(frmClientes::Abierta(), "cmdOk"));
        flushDeletes();
    }

    static QString ventas(const QString& sql, const QVariantList& valores = {})
    {
        return copias::Lee_Uno(QStringLiteral("Ventas.mdb"), sql, valores);
    }
    static QString ano(const QString& sql, const QVariantList& valores = {})
    {
        return copias::Lee_Uno(Basico::Nombre_Base_Ano(2025), sql, valores);
    }
    static void enAno(const QString& sql)
    {
        auto db = platform::Database::open(Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(2025)));
        ASSERT_TRUE(db && db->execute(sql));
    }
    static void enVentas(const QString& sql)
    {
        auto db = platform::Database::open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
        ASSERT_TRUE(db && db->execute(sql));
    }
    // The debtors list as "name|balance" rows (what is owed reads negative).
    static QStringList deudores()
    {
        QStringList r;
        for (const Clientes::Deudor& d : Clientes::Localiza_Deudores({}))
            r << d.nombre + u'|' + Clientes::Texto_Deudor(d.saldo);
        return r;
    }
    // A stored ticket paid now at the till: 4.00 in cash, the rest left owed.
    copias::Salida pagaParte(qint32 n)
    {
        Tactil::Ticket t = copias::Copia_Caja(n);
        return copias::Cobra_En_Caja(t, nombres(), textos({{"Efectivo", 400}, {"Pendiente", 600}}));
    }
};

// ---- The card's delete ----

struct Borrado {
    const char* caso;
    std::function<void(ClientesDeudasTest&)> prepara;
    QString aviso;   // "" when deleted
};
void PrintTo(const Borrado& b, std::ostream* os)
{
    *os << b.caso;
}

QString debe(const char* importe)
{
    return QStringLiteral("«Ana Ruiz» debe %1: un cliente con deudas no se elimina. No se ha eliminado.").arg(QLatin1String(importe));
}

const Borrado kBorrados[] = {
    {"TicketDeCajaPendiente", [](ClientesDeudasTest& t) { t.ventaAna({{"Pendiente", 1000}}); }, debe("10.00")},
    {"ParteDeUnTicketDeCaja", [](ClientesDeudasTest& t) { t.ventaAna({{"Efectivo", 700}, {"Pendiente", 300}}); }, debe("3.00")},
    {"FacturaDelEscritorioSinCobrar",
     [](ClientesDeudasTest&) {
         ClientesDeudasTest::facturaAna();
     },
     debe("12.10")},
    // A file of the earlier version whose balance detail wrote 0 over a debt.
    {"DocumentosQueDebenConElSaldoGuardadoEnCero",
     [](ClientesDeudasTest& t) {
         t.ventaAna({{"Pendiente", 1000}});
         ClientesDeudasTest::enVentas(QStringLiteral("UPDATE Clientes SET Saldo = 0 WHERE Codigo = '2'"));
     },
     debe("10.00")},
    {"EntregaACuentaSinDocumentos",
     [](ClientesDeudasTest&) {
         const Entregas::Entrega e {kAna, QStringLiteral("15/05/2025"), QStringLiteral("Efectivo"), QStringLiteral("20,00")};
         ASSERT_EQ(Entregas::Graba_Entrega({}, e), std::nullopt);
     },
     QStringLiteral("«Ana Ruiz» tiene 20.00 a su favor: un cliente con saldo no se elimina. No se ha eliminado.")},
    {"TicketPagadoAlContado", [](ClientesDeudasTest& t) { t.ventaAna({{"Efectivo", 1000}}); }, QString()},
    {"TicketPendientePagadoDespuesEnCaja",
     [](ClientesDeudasTest& t) {
         const qint32 n = t.ventaAna({{"Pendiente", 1000}});
         Tactil::Ticket copia = copias::Copia_Caja(n);
         const auto s = copias::Cobra_En_Caja(copia, t.nombres(), t.textos({{"Efectivo", 1000}}));
         EXPECT_TRUE(s.ok) << s.error.toStdString();
     },
     QString()},
};

class ClientesBorradoTest : public ClientesDeudasTest, public ::testing::WithParamInterface<Borrado> {};

TEST_P(ClientesBorradoTest, LaFichaNoEliminaAQuienDebe)
{
    const Borrado& c = GetParam();
    c.prepara(*this);
    const QString saldo = ventas(QStringLiteral("SELECT Saldo FROM Clientes WHERE Codigo = '2'"));
    QStringList esperados {QStringLiteral("¿ Está seguro de eliminar el presente cliente ?")};
    if (!c.aviso.isEmpty())
        esperados << c.aviso;
    EXPECT_EQ(borraEnFicha(QStringLiteral("2")), esperados);
    EXPECT_EQ(ventas(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE Codigo = '2'")), c.aviso.isEmpty() ? "0" : "1");
    if (c.aviso.isEmpty())
        return;
    // The card stays open on it, its balance as it was.
    EXPECT_TRUE(frmClientes::Abierta());
    EXPECT_EQ(ventas(QStringLiteral("SELECT Saldo FROM Clientes WHERE Codigo = '2'")), saldo);
}

INSTANTIATE_TEST_SUITE_P(Clientes, ClientesBorradoTest, ::testing::ValuesIn(kBorrados),
                         [](const ::testing::TestParamInfo<Borrado>& i) { return std::string(i.param.caso); });

// The debt kept by a refused deletion is still owed: listed, and paid in part later.
TEST_F(ClientesDeudasTest, LaDeudaQueNoSeEliminoSigueEnLosLibros)
{
    const qint32 n = ventaAna({{"Pendiente", 1000}});
    EXPECT_EQ(borraEnFicha(QStringLiteral("2")).size(), 2);
    EXPECT_EQ(deudores(), QStringList {"Ana Ruiz|-10.00"});
    const copias::Salida s = pagaParte(n);
    EXPECT_TRUE(s.ok) << s.error.toStdString();
    EXPECT_EQ(deudores(), QStringList {"Ana Ruiz|-6.00"});
}

// Two customers "Ana Ruiz": the first (2) owed an invoice and paid it on account by its code, then
// was deleted at balance 0; what happens after to its rows is nobody's. The second (3) lists none
// of them in its detail, which equals its stored balance and writes nothing; the debtors list has
// neither, and the second can be deleted.
struct Borrada {
    const char* caso;
    std::function<void(ClientesDeudasTest&)> despues;
};
void PrintTo(const Borrada& b, std::ostream* os)
{
    *os << b.caso;
}

const Borrada kBorradas[] = {
    {"NadaMas", [](ClientesDeudasTest&) {}},
    {"SuFacturaBorradaDespues",
     [](ClientesDeudasTest& t) {
         const auto r = Universal::Borra_Documento(QStringLiteral("Fact"), t.ultimo("Fact"), QString(), 2025, -1);
         EXPECT_TRUE(r.ok) << r.error.toStdString();
     }},
};

class ClientesHomonimoBorradoTest : public ClientesDeudasTest, public ::testing::WithParamInterface<Borrada> {};

TEST_P(ClientesHomonimoBorradoTest, LoDelBorradoNoEsDelOtro)
{
    Clientes::Cliente otra;
    otra.pon(QStringLiteral("Codigo"), QStringLiteral("3"));
    otra.pon(QStringLiteral("Nombre"), kAna);
    ASSERT_FALSE(Clientes::Graba_Cliente(otra, QString()));
    facturaAna();
    const Entregas::Entrega e {kAna, QStringLiteral("15/05/2025"), QStringLiteral("Efectivo"), QStringLiteral("12,10"), QStringLiteral("2")};
    ASSERT_EQ(Entregas::Graba_Entrega({}, e), std::nullopt);
    ASSERT_EQ(ventas(QStringLiteral("SELECT Saldo FROM Clientes WHERE Codigo = '2'")), "0");
    ASSERT_EQ(borraEnFicha(QStringLiteral("2")).size(), 1);
    ASSERT_EQ(ventas(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE Codigo = '2'")), "0");
    if (frmClientes::Abierta())
        delete frmClientes::Abierta();
    GetParam().despues(*this);

    const Clientes::Detalle_Saldo d = Clientes::Lee_Saldo(kAna, QStringLiteral("3"));
    EXPECT_TRUE(d.completo);
    EXPECT_TRUE(d.lineas.empty()) << d.lineas.front().concepto.toStdString();
    EXPECT_EQ(d.total_texto, "0.00");
    EXPECT_EQ(ventas(QStringLiteral("SELECT Saldo FROM Clientes WHERE Codigo = '3'")), "0");
    {
        platform::MessageScript guion;
        guion.acceptNotices();
        frmDetSaldo::Entrar(kAna, nullptr, QStringLiteral("3"));
        EXPECT_EQ(guion.texts(), QStringList());
    }
    EXPECT_EQ(ventas(QStringLiteral("SELECT Saldo FROM Clientes WHERE Codigo = '3'")), "0");
    EXPECT_EQ(deudores(), QStringList());
    QString error;
    EXPECT_TRUE(Clientes::Borra_Cliente(QStringLiteral("3"), &error)) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Clientes, ClientesHomonimoBorradoTest, ::testing::ValuesIn(kBorradas),
                         [](const ::testing::TestParamInfo<Borrada>& i) { return std::string(i.param.caso); });

// ---- A rename on the card ----

struct Renombre {
    const char* caso;
    std::function<void(ClientesDeudasTest&)> prepara;
    QString detalle;      // the balance detail's total read under the new name
    QStringList lineas;   // its concepts
};
void PrintTo(const Renombre& r, std::ostream* os)
{
    *os << r.caso;
}

const Renombre kRenombres[] = {
    {"TicketDeCajaPendiente", [](ClientesDeudasTest& t) { t.ventaAna({{"Pendiente", 1000}}); }, "-10.00", {"Ticket  nº: 1"}},
    {"FacturaSinCobrarYEntregaACuenta",
     [](ClientesDeudasTest&) {
         ClientesDeudasTest::facturaAna();
         const Entregas::Entrega e {kAna, QStringLiteral("15/05/2025"), QStringLiteral("Efectivo"), QStringLiteral("5,00")};
         ASSERT_EQ(Entregas::Graba_Entrega({}, e), std::nullopt);
     },
     "-7.10",
     {"Fact  nº: 1", "Entrega en Efectivo"}},
    {"NadaPendiente", [](ClientesDeudasTest& t) { t.ventaAna({{"Efectivo", 1000}}); }, "0.00", {}},
};

class ClientesRenombreTest : public ClientesDeudasTest, public ::testing::WithParamInterface<Renombre> {};

TEST_P(ClientesRenombreTest, UnNombreNuevoLlevaConsigoLosDocumentosYLaDeuda)
{
    const Renombre& c = GetParam();
    c.prepara(*this);
    const QString saldo = ventas(QStringLiteral("SELECT Saldo FROM Clientes WHERE Codigo = '2'"));
    renombraEnFicha(QStringLiteral("2"), kAnaNueva);
    EXPECT_EQ(ventas(QStringLiteral("SELECT Nombre FROM Clientes WHERE Codigo = '2'")), kAnaNueva);
    // Nothing of it is left under the old name.
    EXPECT_EQ(ano(QStringLiteral("SELECT (SELECT COUNT(*) FROM GralTicket WHERE Cliente = ?) + "
                                 "(SELECT COUNT(*) FROM GralFact WHERE Cliente = ?) + "
                                 "(SELECT COUNT(*) FROM Entregas_Saldo WHERE Nombre = ?)"),
                  {kAna, kAna, kAna}),
              "0");
    EXPECT_EQ(ventas(QStringLiteral("SELECT COUNT(*) FROM Cobros WHERE Cliente = ?"), {kAna}), "0");
    // The balance detail reads it all under the new name and keeps the balance.
    const Clientes::Detalle_Saldo d = Clientes::Calcula_Saldo(kAnaNueva);
    EXPECT_EQ(d.total_texto, c.detalle);
    QStringList conceptos;
    for (const auto& l : d.lineas)
        conceptos << l.concepto;
    EXPECT_EQ(conceptos, c.lineas);
    EXPECT_TRUE(d.grabado);
    EXPECT_EQ(d.diferencia, QString());
    EXPECT_EQ(ventas(QStringLiteral("SELECT Saldo FROM Clientes WHERE Codigo = '2'")), saldo);
}

INSTANTIATE_TEST_SUITE_P(Clientes, ClientesRenombreTest, ::testing::ValuesIn(kRenombres),
                         [](const ::testing::TestParamInfo<Renombre>& i) { return std::string(i.param.caso); });

// After the rename the debt is listed under the new name and a part payment is taken.
TEST_F(ClientesDeudasTest, TrasElNombreNuevoLaDeudaSePagaEnParte)
{
    const qint32 n = ventaAna({{"Pendiente", 1000}});
    renombraEnFicha(QStringLiteral("2"), kAnaNueva);
    {
        platform::MessageScript guion;
        guion.acceptNotices();
        frmDetSaldo::Entrar(kAnaNueva);
        EXPECT_EQ(guion.texts(), QStringList());
    }
    EXPECT_EQ(deudores(), QStringList {"Ana Ruiz Gil|-10.00"});
    const copias::Salida s = pagaParte(n);
    EXPECT_TRUE(s.ok) << s.error.toStdString();
    EXPECT_EQ(deudores(), QStringList {"Ana Ruiz Gil|-6.00"});
    EXPECT_EQ(ano(QStringLiteral("SELECT Cliente FROM GralTicket WHERE Numero = ?"), {n}), kAnaNueva);
}

// A rename (or a new code) whose yearly files are more than one unit of work joins: the customer's own, and those
// of the new name when it is another customer's (after this one in the file) whose rows it would
// read. Each year's file made by its first till sale, as the new year's question makes it.
struct RenombreLargo {
    const char* caso;
    std::pair<int, int> anosAna;    // the years of Ana's sales, first and last
    std::pair<int, int> anosLuis;   // those of "Luis Mar" (3), {0, -1} none
    QString nombre;                 // the new name
    QString aviso;                  // "" renamed
    QString codigo = QString();     // a new code typed with it
};
void PrintTo(const RenombreLargo& r, std::ostream* os)
{
    *os << r.caso;
}

const QString kLuis = QStringLiteral("Luis Mar");

const RenombreLargo kRenombresLargos[] = {
    {"DiezAnosDeSuNombre", {2025, 2034}, {0, -1}, kAnaNueva,
     QStringLiteral("«Ana Ruiz» tiene documentos en 10 años: su nombre no se puede cambiar de una vez. No se ha guardado.")},
    {"DiezAnosEntreSuNombreYElDeOtro", {2025, 2029}, {2030, 2034}, kLuis,
     QStringLiteral("«Ana Ruiz» y «Luis Mar» tienen documentos en 10 años: el nombre no se puede cambiar de una vez. No se ha guardado.")},
    // (a year of both counts once)
    {"NueveAnosEntreSuNombreYElDeOtro", {2025, 2029}, {2029, 2033}, kLuis, QString()},
    {"DiezAnosDeSuCodigo", {2025, 2034}, {0, -1}, kAna,
     QStringLiteral("«Ana Ruiz» tiene documentos en 10 años: su código no se puede cambiar de una vez. No se ha guardado."),
     QStringLiteral("5")},
};

class ClientesRenombreLargoTest : public ClientesDeudasTest, public ::testing::WithParamInterface<RenombreLargo> {};

TEST_P(ClientesRenombreLargoTest, SeRechazaNombrandoLosAnos)
{
    const RenombreLargo& c = GetParam();
    Clientes::Cliente luis;
    luis.pon(QStringLiteral("Codigo"), QStringLiteral("3"));
    luis.pon(QStringLiteral("Nombre"), kLuis);
    ASSERT_FALSE(Clientes::Graba_Cliente(luis, QString()));
    // A till sale of 10.00 left owed in each year, the year's file made at its first sale.
    const auto vende = [this](const std::pair<int, int>& anos, const QString& cliente) {
        for (int ano = anos.first; ano <= anos.second; ++ano) {
            a(QDate(ano, 5, 15));
            testing_support::RespondeAno pregunta;
            caja({{"R1", 1, 10}}, {{"Pendiente", 1000}}, std::nullopt, cliente);
        }
    };
    ASSERT_NO_FATAL_FAILURE(vende(c.anosAna, kAna));
    ASSERT_NO_FATAL_FAILURE(vende(c.anosLuis, kLuis));
    a(kHoy);
    // Ana's tickets under its name, over its years.
    const auto deAna = [&c](const QString& nombre) {
        int n = 0;
        for (int ano = c.anosAna.first; ano <= c.anosAna.second; ++ano)
            n += copias::Lee_Uno(Basico::Nombre_Base_Ano(ano), QStringLiteral("SELECT COUNT(*) FROM GralTicket WHERE Cliente = ? AND CodCli = '2'"),
                                 {nombre})
                     .toInt();
        return n;
    };
    const int anosAna = c.anosAna.second - c.anosAna.first + 1;
    ASSERT_EQ(deAna(kAna), anosAna);
    {
        platform::MessageScript guion;
        guion.acceptNotices();
        renombraEnFicha(QStringLiteral("2"), c.nombre, c.codigo);
        EXPECT_EQ(guion.texts(), c.aviso.isEmpty() ? QStringList() : QStringList {c.aviso});
    }
    const QString nombre = c.aviso.isEmpty() ? c.nombre : kAna;
    EXPECT_EQ(ventas(QStringLiteral("SELECT Nombre FROM Clientes WHERE Codigo = '2'")), nombre);
    EXPECT_EQ(deAna(nombre), anosAna);
    // Each keeps its debt, and its detail reads it.
    for (const auto& [codigo, anos] : {std::pair {QStringLiteral("2"), c.anosAna}, std::pair {QStringLiteral("3"), c.anosLuis}}) {
        SCOPED_TRACE(codigo.toStdString());
        const QString debe = QString::number((anos.second - anos.first + 1) * 10);
        EXPECT_EQ(ventas(QStringLiteral("SELECT Saldo FROM Clientes WHERE Codigo = ?"), {codigo}), debe);
        const Clientes::Detalle_Saldo d =
            Clientes::Lee_Saldo(ventas(QStringLiteral("SELECT Nombre FROM Clientes WHERE Codigo = ?"), {codigo}), codigo);
        EXPECT_EQ(QString::number(-d.total), debe);
    }
}

INSTANTIATE_TEST_SUITE_P(Clientes, ClientesRenombreLargoTest, ::testing::ValuesIn(kRenombresLargos),
                         [](const ::testing::TestParamInfo<RenombreLargo>& i) { return std::string(i.param.caso); });

// A new code on the card, alone or with a new name: its documents, payments on account and
// vouchers over two yearly files (the second made by the new year's question at its first sale)
// follow it, so its detail lists what it listed before, equals its balance and writes nothing,
// and the debtors list and the card's delete read the same debt.
struct CodigoNuevo {
    const char* caso;
    QString nombre;   // the name typed with the new code
};
void PrintTo(const CodigoNuevo& c, std::ostream* os)
{
    *os << c.caso;
}

const CodigoNuevo kCodigosNuevos[] = {
    {"SoloElCodigo", kAna},
    {"CodigoYNombre", kAnaNueva},
};

class ClientesCodigoNuevoTest : public ClientesDeudasTest, public ::testing::WithParamInterface<CodigoNuevo> {};

TEST_P(ClientesCodigoNuevoTest, SusDocumentosSiguenAlCodigoNuevo)
{
    const CodigoNuevo& c = GetParam();
    ventaAna({{"Pendiente", 1000}});
    a(QDate(2026, 5, 15));
    {
        testing_support::RespondeAno pregunta;
        ventaAna({{"Pendiente", 1000}});
    }
    const Entregas::Entrega e {kAna, QStringLiteral("15/05/2026"), QStringLiteral("Efectivo"), QStringLiteral("5,00"), QStringLiteral("2")};
    ASSERT_EQ(Entregas::Graba_Entrega({}, e), std::nullopt);
    Vales::Vale_Nuevo v;
    v.Fecha = platform::Clock::today();
    v.Cliente = kAna;
    v.CodCli = QStringLiteral("2");
    v.Importe = 3;
    const Vales::Resultado r = Vales::Graba_Vale(2026, -1, v);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const auto conceptos = [](const Clientes::Detalle_Saldo& d) {
        QStringList l;
        for (const auto& linea : d.lineas)
            l << linea.fecha + u'|' + linea.concepto + u'|' + linea.importe;
        return l;
    };
    const Clientes::Detalle_Saldo antes = Clientes::Lee_Saldo(kAna, QStringLiteral("2"));
    ASSERT_EQ(antes.total_texto, "-15.00");
    ASSERT_EQ(antes.lineas.size(), 3u);

    {
        platform::MessageScript guion;
        guion.acceptNotices();
        renombraEnFicha(QStringLiteral("2"), c.nombre, QStringLiteral("5"));
        EXPECT_EQ(guion.texts(), QStringList());
    }
    ASSERT_EQ(ventas(QStringLiteral("SELECT Nombre FROM Clientes WHERE Codigo = '5'")), c.nombre);

    // No row is left under the old code, in either year.
    for (int ano : {2025, 2026})
        EXPECT_EQ(copias::Lee_Uno(Basico::Nombre_Base_Ano(ano),
                                  QStringLiteral("SELECT (SELECT COUNT(*) FROM GralTicket WHERE CodCli = '2') + "
                                                 "(SELECT COUNT(*) FROM Entregas_Saldo WHERE CodCli = '2') + "
                                                 "(SELECT COUNT(*) FROM Vales WHERE CodCli = '2')")),
                  "0")
            << ano;
    EXPECT_EQ(copias::Lee_Uno(Basico::Nombre_Base_Ano(2026), QStringLiteral("SELECT Cliente || '|' || CodCli FROM Vales")),
              c.nombre + QStringLiteral("|5"));
    const Clientes::Detalle_Saldo d = Clientes::Lee_Saldo(c.nombre, QStringLiteral("5"));
    EXPECT_TRUE(d.completo);
    EXPECT_EQ(conceptos(d), conceptos(antes));
    EXPECT_EQ(d.total_texto, "-15.00");
    EXPECT_EQ(ventas(QStringLiteral("SELECT Saldo FROM Clientes WHERE Codigo = '5'")), "15");
    {
        platform::MessageScript guion;
        guion.acceptNotices();
        frmDetSaldo::Entrar(c.nombre, nullptr, QStringLiteral("5"));
        EXPECT_EQ(guion.texts(), QStringList());
    }
    EXPECT_EQ(ventas(QStringLiteral("SELECT Saldo FROM Clientes WHERE Codigo = '5'")), "15");
    EXPECT_EQ(deudores(), QStringList {c.nombre + QStringLiteral("|-15.00")});
    QString error;
    EXPECT_FALSE(Clientes::Borra_Cliente(QStringLiteral("5"), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("«%1» debe ").arg(c.nombre))) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Clientes, ClientesCodigoNuevoTest, ::testing::ValuesIn(kCodigosNuevos),
                         [](const ::testing::TestParamInfo<CodigoNuevo>& i) { return std::string(i.param.caso); });

// ---- The balance detail against the stored balance ----

struct Detalle {
    const char* caso;
    const char* guardado;   // the stored balance set as an earlier version left it, "" as saved
    QString saldo;          // the stored balance after the detail was opened
    QString aviso;          // what the detail said
};
void PrintTo(const Detalle& d, std::ostream* os)
{
    *os << d.caso;
}

const Detalle kDetalles[] = {
    {"ComoLoDejaronLasVentas", "", "10", QString()},
    {"GuardadoPorDebajoDeSusDocumentos", "4", "10", QString()},
    {"GuardadoPorEncimaDeSusDocumentos", "25.5", "25.5",
     QStringLiteral("El saldo guardado de «Ana Ruiz» (25.50) es 15.50 mayor que lo que suman sus documentos y entregas "
                    "(10.00): no se ha cambiado.")},
};

class ClientesDetalleTest : public ClientesDeudasTest, public ::testing::WithParamInterface<Detalle> {};

TEST_P(ClientesDetalleTest, ElDetalleNoBajaUnSaldoQueNoJustifica)
{
    const Detalle& c = GetParam();
    ventaAna({{"Pendiente", 1000}});
    if (*c.guardado)
        enVentas(QStringLiteral("UPDATE Clientes SET Saldo = %1 WHERE Codigo = '2'").arg(QLatin1String(c.guardado)));
    platform::MessageScript guion;
    guion.acceptNotices();
    frmDetSaldo::Entrar(kAna);
    EXPECT_EQ(guion.texts(), c.aviso.isEmpty() ? QStringList() : QStringList {c.aviso});
    EXPECT_EQ(ventas(QStringLiteral("SELECT Saldo FROM Clientes WHERE Codigo = '2'")), c.saldo);
}

INSTANTIATE_TEST_SUITE_P(Clientes, ClientesDetalleTest, ::testing::ValuesIn(kDetalles),
                         [](const ::testing::TestParamInfo<Detalle>& i) { return std::string(i.param.caso); });

// A rename an earlier version made by the code alone left the documents under the old name: the
// detail finds none of them and keeps the debt, naming it.
TEST_F(ClientesDeudasTest, UnRenombreAntiguoNoBorraLaDeuda)
{
    ventaAna({{"Pendiente", 1000}});
    enVentas(QStringLiteral("UPDATE Clientes SET Nombre = 'Ana Ruiz Gil' WHERE Codigo = '2'"));
    const Clientes::Detalle_Saldo d = Clientes::Calcula_Saldo(kAnaNueva);
    EXPECT_EQ(d.total_texto, "0.00");
    EXPECT_FALSE(d.grabado);
    EXPECT_EQ(d.diferencia, "El saldo guardado de «Ana Ruiz Gil» (10.00) es 10.00 mayor que lo que suman sus documentos y "
                            "entregas (0.00): no se ha cambiado.");
    EXPECT_EQ(deudores(), QStringList {"Ana Ruiz Gil|-10.00"});
}

// A customer whose code was changed on its card: its documents take the new code, and opening
// its detail does not lower the debt they left on its balance.
TEST_F(ClientesDeudasTest, UnCodigoCambiadoNoBajaLaDeuda)
{
    ventaAna({{"Pendiente", 1000}});
    const auto leido = Clientes::Lee_Cliente(QStringLiteral("2"));
    ASSERT_TRUE(leido);
    Clientes::Cliente c = *leido;
    c.pon(QStringLiteral("Codigo"), QStringLiteral("5"));
    ASSERT_FALSE(Clientes::Graba_Cliente(c, QStringLiteral("2"), true, {}, {}, leido));
    {
        platform::MessageScript guion;
        guion.acceptNotices();
        frmDetSaldo::Entrar(kAna, nullptr, QStringLiteral("5"));
    }
    EXPECT_EQ(ventas(QStringLiteral("SELECT Saldo FROM Clientes WHERE Codigo = '5'")), "10");
    EXPECT_EQ(deudores(), QStringList {"Ana Ruiz|-10.00"});
}

// ---- The till's customer ----

struct Codigo {
    const char* caso;
    std::function<void(Tactil::Ticket&)> cliente;
    QString codigo;   // stored; "" for Null
};

TEST_F(ClientesDeudasTest, LaCajaGuardaElCodigoDeSuCliente)
{
    const Codigo casos[] = {
        {"elegido en Localizar Clientes", [](Tactil::Ticket& t) { Tactil::Fija_Cliente(t, kAna); }, "2"},
        {"tecleado por su nombre", [](Tactil::Ticket& t) { t.Cliente = kAna; }, "2"},
        {"nombre que no está en la ficha", [](Tactil::Ticket& t) { t.Cliente = QStringLiteral("Luis Martín"); }, ""},
        {"el cliente de la caja", [](Tactil::Ticket&) {}, ""},
        {"elegida la segunda de dos del mismo nombre",
         [](Tactil::Ticket& t) {
             Clientes::Cliente otra;
             otra.pon(QStringLiteral("Codigo"), QStringLiteral("3"));
             otra.pon(QStringLiteral("Nombre"), kAna);
             ASSERT_FALSE(Clientes::Graba_Cliente(otra, QString()));
             Tactil::Fija_Cliente(t, kAna, QStringLiteral("3"));
         },
         "3"},
        {"tecleado por el nombre de dos", [](Tactil::Ticket& t) { t.Cliente = kAna; }, "2"},
    };
    for (const Codigo& c : casos) {
        SCOPED_TRACE(c.caso);
        Tactil::Ticket t;
        t.Filas_Visibles = 8;
        Tactil::Restaura(t);
        c.cliente(t);
        copias::Linea_Caja(t, copias::kArticulo, 1, 10);
        const copias::Salida s = copias::Cobra_En_Caja(t, nombres(), textos({{"Efectivo", 1000}}));
        ASSERT_TRUE(s.ok) << s.error.toStdString();
        const qint32 n = ultimo("Ticket");
        EXPECT_EQ(ano(QStringLiteral("SELECT COALESCE(CodCli, 'Null') FROM GralTicket WHERE Numero = ?"), {n}),
                  c.codigo.isEmpty() ? QStringLiteral("Null") : c.codigo);
        // The customer's history (the search by code) lists it.
        Loc::Filtros f;
        f.Nombre_Form = QStringLiteral("Ticket");
        f.Inicio = f.Fin = kHoy;
        f.CodCli = QStringLiteral("2");
        const Loc::Resultado r = Loc::Localizar(f);
        EXPECT_EQ(std::count_if(r.filas.begin(), r.filas.end(), [n](const Loc::Fila& x) { return x.Numero == n; }),
                  c.codigo == QLatin1String("2") ? 1 : 0);
    }
}

// Loyalty points: a till ticket of the customer gives them, a save of the same purchase keeps
// them, its deletion takes them back; a ticket stored before with its name alone gave none and
// takes none back, and saved again it gives them once.
TEST_F(ClientesDeudasTest, LosPuntosDeLaCajaVanAlCodigoDelCliente)
{
    ASSERT_TRUE(Fidelizacion::Graba_Fidelizacion({QStringLiteral("10"), QStringLiteral("365"), true, true}));
    const auto puntos = [] { return ventas(QStringLiteral("SELECT COALESCE(Fidelizacion, 0) FROM Clientes WHERE Codigo = '2'")); };
    const qint32 n = ventaAna({{"Efectivo", 1000}});
    EXPECT_EQ(puntos(), "1");
    EXPECT_EQ(ano(QStringLiteral("SELECT Puntos FROM GralTicket WHERE Numero = ?"), {n}), "1");
    {
        Tactil::Ticket t = copias::Copia_Caja(n);
        EXPECT_EQ(t.CodCli, "2");
        const copias::Salida s = copias::Cobra_En_Caja(t, nombres(), textos({{"Efectivo", 1000}}));
        EXPECT_TRUE(s.ok) << s.error.toStdString();
    }
    EXPECT_EQ(puntos(), "1");
    EXPECT_TRUE(borraTicket(n, 2025, true).ok);
    EXPECT_EQ(puntos(), "0");

    // As an earlier version stored it: the name alone, no points kept.
    const qint32 viejo = ventaAna({{"Efectivo", 1000}});
    enAno(QStringLiteral("UPDATE GralTicket SET CodCli = NULL, Puntos = NULL WHERE Numero = %1").arg(viejo));
    enVentas(QStringLiteral("UPDATE Clientes SET Fidelizacion = 5 WHERE Codigo = '2'"));
    {
        Tactil::Ticket t = copias::Copia_Caja(viejo);
        EXPECT_EQ(t.CodCli, "");
        const copias::Salida s = copias::Cobra_En_Caja(t, nombres(), textos({{"Efectivo", 1000}}));
        EXPECT_TRUE(s.ok) << s.error.toStdString();
    }
    EXPECT_EQ(ano(QStringLiteral("SELECT CodCli FROM GralTicket WHERE Numero = ?"), {viejo}), "2");
    EXPECT_EQ(puntos(), "6");
    const qint32 otro = ventaAna({{"Efectivo", 1000}});
    enAno(QStringLiteral("UPDATE GralTicket SET CodCli = NULL, Puntos = NULL WHERE Numero = %1").arg(otro));
    EXPECT_EQ(puntos(), "7");
    EXPECT_TRUE(borraTicket(otro, 2025, true).ok);
    EXPECT_EQ(puntos(), "7");
}

} // namespace
