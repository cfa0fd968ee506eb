// The article and customer cards of a new shop worked with real keys while another till saves
// the same record through the program's own save: the card writes only the boxes its user
// typed into, and refuses, naming the box and what the other till stored, one the other till
// changed too.
#include "cash/copias_fixture.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include "common/window_driver.h"
#include "masters/Clientes_datos.h"
#include "masters/Fichas_Cambios.h"
#include "masters/windows/frmArts.h"
#include "masters/windows/frmClientes.h"

using namespace testing_support;

namespace {

// A key pressed and released as a keyboard sends them: through the event queue.
void fichasTecla(QWidget* w, int tecla, const QString& texto = QString())
{
    ASSERT_TRUE(w);
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, tecla, Qt::NoModifier, texto));
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, tecla, Qt::NoModifier, texto));
    QCoreApplication::processEvents();
}

// A box's text replaced by typing: what it shows rubbed out from its end, then each character's key.
void fichasTeclea(QLineEdit* caja, const QString& texto)
{
    fichasTecla(caja, Qt::Key_End);
    for (qsizetype i = caja->text().size(); i > 0; --i)
        fichasTecla(caja, Qt::Key_Backspace);
    for (const QChar c : texto)
        fichasTecla(caja, c.toUpper().unicode(), QString(c));
}

class FichasTeclasTest : public copias::CopiasTest {
protected:
    void TearDown() override
    {
        if (frmClientes::Abierta())
            delete frmClientes::Abierta();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmArts*>(w))
                delete w;
        flushDeletes();
        copias::CopiasTest::TearDown();
    }
    static QVariant nivelDe(qint32 cint, int nivel)
    {
        auto db = platform::Database::open(Basico::Ruta_Fichero(QStringLiteral("NivelesP.mdb")));
        return db ? db->scalar(QStringLiteral("SELECT PBase FROM NivelesP WHERE CInt = ? AND Nivel = ?"), {cint, nivel})
                  : QVariant(QStringLiteral("(sin fichero)"));
    }
};

// The article card (a shop of three price levels) opened on R1: a box typed, another till's
// save of R1, then F6.
TEST_F(FichasTeclasTest, FichaDeArticulo)
{
    writeFile(m_carpeta.file(QStringLiteral("NPrecios.ini")), "3\r\n1\r\n");
    struct Caso {
        const char* nombre;
        const char* caja;     // the box typed into
        int nivel;            // the level chosen on the card first (1: the article's own)
        const char* texto;
        int otroNivel;        // the level whose price the other till sets
        double otroPrecio;
        const char* rechazo;  // the box the refusal names, with the other till's price
        const char* concepto; // the stored name afterwards
        double precio;        // the stored sale price afterwards
    };
    const Caso casos[] = {
        {"nombre contra precio", "concepto", 1, "Arandela ancha", 1, 9.99, nullptr, "Arandela ancha", 9.99},
        {"precio contra precio", "pvp", 1, "15", 1, 9.99, "Precio de venta (base)", "Arandela", 9.99},
        {"nivel contra el mismo nivel", "pvp", 2, "6", 2, 5.5, "Precio de venta (base) del nivel 2", "Arandela", 10},
        {"nombre contra un nivel", "concepto", 1, "Arandela ancha", 2, 5.5, nullptr, "Arandela ancha", 10},
        {"nivel contra otro nivel", "pvp", 3, "7", 2, 5.5, nullptr, "Arandela", 10},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // R1 as it was made: 10.00, no level prices.
        ASSERT_TRUE(Arts::Borrar(*Arts::Busca_Articulo(true, copias::kArticulo)));
        Arts::Ficha nuevo;
        nuevo.codigo = copias::kArticulo;
        nuevo.concepto = QStringLiteral("Arandela");
        nuevo.precios.Pon_Nivel(1, QStringLiteral("10"), QStringLiteral("12.10"));
        ASSERT_TRUE(Arts::alta(nuevo));
        const qint32 cint = *Arts::Busca_Articulo(true, copias::kArticulo);

        QPointer<frmArts> ventana = frmArts::Entrar_Articulo(cint);
        ASSERT_TRUE(ventana);
        auto* niveles = control<QComboBox>(ventana, "cmbNivelP");
        for (int i = 1; i < c.nivel; ++i)
            fichasTecla(niveles, Qt::Key_Down);
        ASSERT_EQ(niveles->currentIndex(), c.nivel - 1);
        QLineEdit* caja = control<QLineEdit>(ventana, QString::fromLatin1(c.caja));
        fichasTeclea(caja, QString::fromUtf8(c.texto));
        ASSERT_EQ(caja->text(), QString::fromUtf8(c.texto));

        // The other till saves R1 from its own card.
        Arts::Ficha otra = copias::Ficha_Articulo(copias::kArticulo);
        const QString p = Basico::Numero_SQL(c.otroPrecio);
        otra.precios.Pon_Nivel(c.otroNivel, p, Basico::Numero_SQL(Monedas::Redondea_Decimales(c.otroPrecio * 1.21, 2)));
        QString error;
        ASSERT_TRUE(Arts::alta(otra, &error)) << error.toStdString();

        platform::MessageScript mensajes;
        mensajes.acceptNotices();
        fichasTecla(caja, Qt::Key_F6);
        const QStringList esperados =
            c.rechazo ? QStringList{Fichas::Mensaje_Cambiada(QString::fromUtf8(c.rechazo), c.otroPrecio)} : QStringList();
        EXPECT_EQ(mensajes.texts(), esperados);
        const auto a = Arts::Lee_Articulo(cint);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->value("concepto").toString(), QString::fromUtf8(c.concepto));
        EXPECT_DOUBLE_EQ(a->value("pvpmon1").toDouble(), c.precio);
        // The other till's level price stays; the card's own level holds what it typed once saved.
        if (c.otroNivel > 1) {
            EXPECT_DOUBLE_EQ(nivelDe(cint, c.otroNivel).toDouble(), c.otroPrecio);
        }
        if (!c.rechazo && c.nivel > 1) {
            EXPECT_DOUBLE_EQ(nivelDe(cint, c.nivel).toDouble(), QString::fromUtf8(c.texto).toDouble());
        }
        // Saved, the card closes; refused, it stays with what was typed.
        flushDeletes();
        EXPECT_EQ(ventana.isNull(), !c.rechazo);
        if (ventana) {
            EXPECT_EQ(caja->text(), QString::fromUtf8(c.texto));
            delete ventana.data();
        }
    }
}

// The customer card opened on the shop's customer: a box typed, another till's save of the
// customer, then F6.
TEST_F(FichasTeclasTest, FichaDeCliente)
{
    struct Caso {
        const char* nombre;
        const char* caja;
        const char* columna;
        const char* texto;
        const char* otroTfno;     // the phone the other till stores
        bool rechazo;             // refused naming "Tfno. 1" and the other till's phone
        const char* tfno;         // the stored phone afterwards
    };
    const Caso casos[] = {
        {"el mismo teléfono en las dos", "txtTfno1", "Tfno1", "699000000", "600111222", true, "600111222"},
        {"la población contra el teléfono", "txtPoblacion", "Población", "Loja", "600111333", false, "600111333"},
        {"el mismo número en las dos", "txtTfno1", "Tfno1", "699000444", "699000444", false, "699000444"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        frmClientes* ficha = frmClientes::Entrar(QStringLiteral("1"));
        ASSERT_TRUE(ficha);
        QPointer<frmClientes> abierta = ficha;
        QLineEdit* caja = control<QLineEdit>(ficha, QString::fromLatin1(c.caja));
        fichasTeclea(caja, QString::fromUtf8(c.texto));
        ASSERT_EQ(caja->text(), QString::fromUtf8(c.texto));

        // The other till saves the customer from its own card.
        const auto leido = Clientes::Lee_Cliente(QStringLiteral("1"));
        ASSERT_TRUE(leido);
        Clientes::Cliente otro = *leido;
        otro.pon(QStringLiteral("Tfno1"), QString::fromUtf8(c.otroTfno));
        const auto fallo = Clientes::Graba_Cliente(otro, QStringLiteral("1"), true, {}, {}, leido);
        ASSERT_FALSE(fallo) << fallo->mensaje.toStdString();

        platform::MessageScript mensajes;
        mensajes.acceptNotices();
        fichasTecla(caja, Qt::Key_F6);
        const QStringList esperados = c.rechazo ? QStringList{Fichas::Mensaje_Cambiada(QStringLiteral("Tfno. 1"),
                                                                                        QString::fromUtf8(c.otroTfno))}
                                                : QStringList();
        EXPECT_EQ(mensajes.texts(), esperados);
        const auto guardado = Clientes::Lee_Cliente(QStringLiteral("1"));
        ASSERT_TRUE(guardado);
        EXPECT_EQ(guardado->texto(QStringLiteral("Tfno1")), QString::fromUtf8(c.tfno));
        if (!c.rechazo) {
            EXPECT_EQ(guardado->texto(QString::fromUtf8(c.columna)), QString::fromUtf8(c.texto));
        }
        flushDeletes();
        EXPECT_EQ(abierta.isNull(), !c.rechazo);
        if (abierta)
            delete abierta.data();
        flushDeletes();
    }
}

} // namespace
