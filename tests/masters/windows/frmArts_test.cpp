#include "masters/windows/frmArts.h"
#include "arts_fixture.h"
#include "common/window_driver.h"
#include "common/window_keyboard.h"
#include "dialogs/Monedas.h"
#include "foundation/ConfGral_ajustes.h"
#include "masters/Arts_Entrega.h"
#include "masters/Arts_Graba.h"
#include "masters/CArts.h"
#include "masters/Arts_Ficha.h"
#include "masters/Contadores.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/processes.h"
#include "sales/Arts_Existencias.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <cerrno>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QUrl>
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

using namespace testing_support;
using platform::MsgResult;

namespace {

// A document editor's line grid as the card sees it.
class EditorFalso : public Arts::Linea_Documento {
public:
    bool compra = false;
    bool ticket = false;
    QMap<QPair<int, int>, QString> celdas;
    int totales = 0;
    int refrescos = 0;
    bool EsCompra() const override { return compra; }
    bool EsTicket() const override { return ticket; }
    QString Celda(int fila, int columna) const override { return celdas.value({fila, columna}); }
    void Pon_Celda(int fila, int columna, const QString& texto) override { celdas[{fila, columna}] = texto; }
    void Actualiza_Final() override { ++totales; }
    void Refresca_Listas() override { ++refrescos; }
};

} // namespace

class frmArtsTest : public ArtsTest {
protected:
    void SetUp() override
    {
        ArtsTest::SetUp();
        ejecuta({"INSERT INTO Tasas_Imp (Tasa1, Tasa2, PVentas, PCompras) VALUES (21, 0, 1, 1)",
                 "INSERT INTO Tasas_Imp (Tasa1, Tasa2, PVentas, PCompras) VALUES (10, 0, 0, 0)"});
        codigos(false);
        m_perfil = Basico::Perfil_Actual;
        Basico::Perfil_Actual.clear();
    }
    void TearDown() override
    {
        if (ventana)
            delete ventana.data();
        flushDeletes();
        Basico::Perfil_Actual = m_perfil;
        ArtsTest::TearDown();
    }
    // Codes typed by hand, or automatic of five digits; concepts never repeated.
    void codigos(bool automaticos)
    {
        ConfGral::Elementos_Conf_Gral() = {{1, 1, automaticos ? QStringLiteral("Autonumérico") : QStringLiteral("Libre")},
                                           {1, 2, QStringLiteral("5")},
                                           {1, 3, QStringLiteral("1")}};
        ASSERT_TRUE(ConfGral::Graba_Conf_Gral());
    }
    void abre()
    {
        ventana = frmArts::Entrar();
        ASSERT_TRUE(ventana);
    }
    QLineEdit* caja(const char* nombre) { return control<QLineEdit>(ventana, nombre); }
    QComboBox* lista(const char* nombre) { return control<QComboBox>(ventana, nombre); }
    QPushButton* boton(const char* nombre) { return control<QPushButton>(ventana, nombre); }
    QString rotulo(const char* nombre) { return control<QLabel>(ventana, nombre)->text(); }
    // Leaving a box as the user does (its handlers run, then the queued find).
    void sale(QWidget* w)
    {
        focusEvent(w, QEvent::FocusOut);
        QCoreApplication::processEvents();
    }
    bool cerrada()
    {
        flushDeletes();
        return ventana.isNull();
    }
    void rellena(const QString& codigo, const QString& concepto, const QString& existencias = QString())
    {
        caja("codigo")->setText(codigo);
        caja("concepto")->setText(concepto);
        caja("actuales")->setText(existencias);
    }

    QPointer<frmArts> ventana;
    QString m_perfil;
};

// Every refusal of the checks, with what the card holds; the card stays open with the text typed.
TEST_F(frmArtsTest, MensajesDeValidacion)
{
    articulo({{"cint", 1}, {"CBarras", "A1"}, {"Concepto", "TORNILLO"}, {"Existencias", 1.127}});
    const struct {
        const char* codigo;
        const char* concepto;
        const char* existencias;
        const char* perfil;
        const char* mensaje;
    } casos[] = {
        {"", "NUEVO", "", "", "El código es obligatorio."},
        {"", "", "", "", "El código es obligatorio."},
        {"A1", "NUEVO", "", "", "Ya existe un artículo con dicho código."},
        {"B2", "", "", "", "El concepto es obligatorio."},
        {"B2", "TORNILLO", "", "", "Ya existe un artículo con dicho concepto."},
        {"B2", "NUEVO", "3", "11111111110", "Únicamente tiene permisos para dar de alta artículos con existencias a cero."},
        {"B2", "NUEVO", "0", "11111111110", nullptr},
    };
    abre();
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + c.concepto);
        Basico::Perfil_Actual = QString::fromUtf8(c.perfil);
        rellena(QString::fromUtf8(c.codigo), QString::fromUtf8(c.concepto), QString::fromUtf8(c.existencias));
        if (!c.mensaje) {
            EXPECT_EQ(ventana->Valida(), "");
            continue;
        }
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::Ok);
        click(boton("cmdOk"));
        ASSERT_EQ(mensajes.texts(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(mensajes.shown()[0].title, "Atención");
        EXPECT_EQ(mensajes.shown()[0].icon, platform::MsgIcon::Exclamation);
        EXPECT_FALSE(cerrada());
        EXPECT_EQ(caja("concepto")->text(), QString::fromUtf8(c.concepto));
        EXPECT_TRUE(boton("cmdOk")->isEnabled());
    }
    EXPECT_EQ(filas("SELECT count(*) FROM Arts"), QStringList{"1"});
}

// Prices and stock typed with a decimal comma or point are stored as the number they show; a
// box that holds no number is refused by its caption and nothing is stored.
TEST_F(frmArtsTest, NumerosTecleados)
{
    const QString noNumero = "no es un número válido. Escriba solo cifras, con coma decimal si hace falta (por ejemplo, 1,10).";
    const struct {
        const char* caja;
        const char* texto;
        const char* columna;
        const char* guardado;   // nullptr: refused with the message for `rotulo`
        const char* rotulo;
    } casos[] = {
        {"pvp", "1,10", "PVPMon1", "1.1", ""},
        {"pvp", "1.10", "PVPMon1", "1.1", ""},
        {"pvp", "1.234,56", "PVPMon1", "1234.56", ""},
        {"pvp", "abc", "PVPMon1", nullptr, "Precio de venta (base)"},
        {"pvp", "", "PVPMon1", "0", ""},
        {"pvpImp", "12,10", "PVPTickets1", "12.1", ""},
        {"pvpImp", "abc", "PVPTickets1", nullptr, "Precio de venta (B.+Impuestos)"},
        {"puc", "1,10", "PUCMon1", "1.1", ""},
        {"puc", "1.234,56", "PUCMon1", "1234.56", ""},
        {"puc", "abc", "PUCMon1", nullptr, "Precio de compra (base)"},
        {"pucimp", "abc", "PUCMon1Iva", nullptr, "Precio de compra (B.+Impuestos)"},
        {"actuales", "1,10", "Existencias", "1.1", ""},
        {"actuales", "1.10", "Existencias", "1.1", ""},
        {"actuales", "1.234,56", "Existencias", "1234.56", ""},
        {"actuales", "abc", "Existencias", nullptr, "Existencias actuales"},
        {"actuales", "", "Existencias", "null", ""},
        {"minimas", "2,5", "E_Minimas", "2.5", ""},
        {"minimas", "abc", "E_Minimas", nullptr, "Existencias mínimas"},
        {"maximas", "abc", "e_maximas", nullptr, "Existencias máximas"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.caja) + " " + c.texto);
        ejecuta({"DELETE FROM Arts"});
        abre();
        rellena("N1", "NUEVO");
        const QString texto = QString::fromUtf8(c.texto);
        caja(c.caja)->setText(texto);
        emit caja(c.caja)->textEdited(texto);
        sale(caja(c.caja));
        platform::MessageScript mensajes;
        if (!c.guardado)
            mensajes.answer(MsgResult::Ok);
        click(boton("cmdOk"));
        const QString sql = QStringLiteral("SELECT %1 FROM Arts").arg(QLatin1String(c.columna));
        if (c.guardado) {
            EXPECT_TRUE(mensajes.texts().isEmpty());
            EXPECT_EQ(filas(sql), QStringList{QString::fromUtf8(c.guardado)});
        } else {
            EXPECT_EQ(mensajes.texts(), QStringList{QStringLiteral("«%1» ").arg(QString::fromUtf8(c.rotulo)) + noNumero});
            EXPECT_EQ(filas("SELECT count(*) FROM Arts"), QStringList{"0"});
            EXPECT_EQ(caja(c.caja)->text(), texto) << "the typed text stays";
        }
        delete ventana.data();
        flushDeletes();
    }
}

// The stock boxes take the units a document line takes (up to 999.999,99 either way), typed key by
// key: beyond them the editor's message, nothing stored and the text left as typed.
TEST_F(frmArtsTest, ExistenciasEnElRangoDeLasUnidades)
{
    const struct {
        const char* caja;
        const char* teclas;
        const char* columna;
        const char* guardado;   // nullptr: refused
    } casos[] = {
        {"actuales", "99999999999999999999", "Existencias", nullptr},
        {"actuales", "999999999999", "Existencias", nullptr},
        {"actuales", "1.000.000", "Existencias", nullptr},
        {"actuales", "-1000000", "Existencias", nullptr},
        {"minimas", "99999999999999999999", "E_Minimas", nullptr},
        {"minimas", "999999999999", "E_Minimas", nullptr},
        {"minimas", "1.000.000", "E_Minimas", nullptr},
        {"maximas", "1000000,5", "E_Maximas", nullptr},
        {"actuales", "999999,99", "Existencias", "999999.99"},
        {"actuales", "-999999,99", "Existencias", "-999999.99"},
        {"actuales", "1.000", "Existencias", "1"},
        {"minimas", "12", "E_Minimas", "12"},
        {"maximas", "999999", "E_Maximas", "999999"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.caja) + " " + c.teclas);
        ejecuta({"DELETE FROM Arts"});
        abre();
        rellena("N1", "NUEVO");
        QLineEdit* cajaStock = caja(c.caja);
        cajaStock->setFocus();
        for (const QChar tecla : QString::fromLatin1(c.teclas)) {
            const int codigo = tecla == u'.' ? Qt::Key_Period : tecla == u',' ? Qt::Key_Comma : tecla == u'-' ? Qt::Key_Minus
                                                                                                               : Qt::Key_0 + tecla.digitValue();
            key(cajaStock, codigo, QString(tecla));
        }
        const QString tecleado = cajaStock->text();
        platform::MessageScript mensajes;
        if (!c.guardado)
            mensajes.answer(MsgResult::Ok);
        key(cajaStock, Qt::Key_F6);
        if (c.guardado) {
            EXPECT_TRUE(mensajes.texts().isEmpty());
            EXPECT_EQ(filas(QStringLiteral("SELECT %1 FROM Arts").arg(QLatin1String(c.columna))),
                      QStringList{QString::fromUtf8(c.guardado)});
        } else {
            EXPECT_EQ(mensajes.texts(), QStringList{QStringLiteral("La cantidad \"%1\" no es válida: escriba un número de "
                                                                   "hasta 999.999,99 unidades.")
                                                        .arg(tecleado)});
            EXPECT_EQ(filas("SELECT count(*) FROM Arts"), QStringList{"0"});
            EXPECT_EQ(cajaStock->text(), tecleado) << "the typed text stays";
        }
        delete ventana.data();
        flushDeletes();
    }
}

// Prices are held to the range the imports take (0 to 999.999,99): a price beyond it, or one
// whose pair at 21 % goes beyond it, is refused by its caption and nothing is stored.
TEST_F(frmArtsTest, PreciosEnElRangoDeLasImportaciones)
{
    const struct {
        const char* caja;
        const char* texto;
        const char* columna;
        const char* guardado;   // nullptr: refused with the range message for `rotulo`
        const char* rotulo;
    } casos[] = {
        {"pvp", "999999999999", "PVPMon1", nullptr, "Precio de venta (base)"},
        {"pvp", "1.000.000", "PVPMon1", nullptr, "Precio de venta (base)"},
        {"pvp", "999.999,99", "PVPMon1", nullptr, "Precio de venta (B.+Impuestos)"},
        {"pvp", "-1", "PVPMon1", nullptr, "Precio de venta (base)"},
        {"pvpImp", "999.999,99", "PVPTickets1", "999999.99", ""},
        {"pvpImp", "1.000.000", "PVPTickets1", nullptr, "Precio de venta (B.+Impuestos)"},
        {"puc", "1000000", "PUCMon1", nullptr, "Precio de compra (base)"},
        {"puc", "826.446,27", "PUCMon1", "826446.27", ""},
        {"pucimp", "-0,01", "PUCMon1Iva", nullptr, "Precio de compra (base)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.caja) + " " + c.texto);
        ejecuta({"DELETE FROM Arts"});
        abre();
        rellena("N1", "NUEVO");
        const QString texto = QString::fromUtf8(c.texto);
        caja(c.caja)->setText(texto);
        emit caja(c.caja)->textEdited(texto);
        sale(caja(c.caja));
        platform::MessageScript mensajes;
        if (!c.guardado)
            mensajes.answer(MsgResult::Ok);
        click(boton("cmdOk"));
        if (c.guardado) {
            EXPECT_TRUE(mensajes.texts().isEmpty());
            EXPECT_EQ(filas(QStringLiteral("SELECT %1 FROM Arts").arg(QLatin1String(c.columna))),
                      QStringList{QString::fromUtf8(c.guardado)});
        } else {
            EXPECT_EQ(mensajes.texts(),
                      QStringList{QStringLiteral("«%1» ha de estar entre 0 y 999.999,99.").arg(QString::fromUtf8(c.rotulo))});
            EXPECT_EQ(filas("SELECT count(*) FROM Arts"), QStringList{"0"});
        }
        delete ventana.data();
        flushDeletes();
    }

    // An exponent is no number the card takes: refused as such, nothing stored.
    ejecuta({"DELETE FROM Arts"});
    abre();
    rellena("N1", "NUEVO");
    caja("pvp")->setText(QStringLiteral("1e20"));
    emit caja("pvp")->textEdited(QStringLiteral("1e20"));
    sale(caja("pvp"));
    platform::MessageScript mensajes;
    mensajes.answer(MsgResult::Ok);
    click(boton("cmdOk"));
    EXPECT_EQ(mensajes.texts(), QStringList{"«Precio de venta (base)» no es un número válido. Escriba solo cifras, con coma "
                                            "decimal si hace falta (por ejemplo, 1,10)."});
    EXPECT_EQ(filas("SELECT count(*) FROM Arts"), QStringList{"0"});
}

// A seller without right 11 may not change the stock of a stored article: the card shows
// 1.127 as 1.13, which counts as changed.
TEST_F(frmArtsTest, ExistenciasDeUnArticuloGuardado)
{
    articulo({{"cint", 1}, {"CBarras", "A1"}, {"Concepto", "TORNILLO"}, {"Existencias", 2.5}});
    articulo({{"cint", 2}, {"CBarras", "A2"}, {"Concepto", "TUERCA"}, {"Existencias", 1.127}});
    Basico::Perfil_Actual = QStringLiteral("11111111110");
    ventana = frmArts::Entrar_Articulo(1);
    EXPECT_EQ(caja("actuales")->text(), "2.50");
    EXPECT_EQ(ventana->Valida(), "");
    caja("actuales")->setText("3");
    EXPECT_EQ(ventana->Valida(), "No tiene permisos para variar las existencias actuales de este articulo");
    ventana->Muestra(2);
    EXPECT_EQ(caja("actuales")->text(), "1.13");
    // The stock as shown (1.127 rounded) is no change.
    EXPECT_EQ(ventana->Valida(), "");
    caja("actuales")->setText("1.12");
    EXPECT_EQ(ventana->Valida(), "No tiene permisos para variar las existencias actuales de este articulo");
    Basico::Perfil_Actual.clear();
    EXPECT_EQ(ventana->Valida(), "");
}

// Stock moved by a document (a purchase of 12) while the card is open: left as shown it stays
// moved, also for a seller without the stock right who changes the price; typed over it, the
// card says so, saves nothing and shows the stored stock.
TEST_F(frmArtsTest, ExistenciasMovidasConLaFichaAbierta)
{
    articulo({{"cint", 1}, {"CBarras", "A1"}, {"Concepto", "TORNILLO"}, {"Existencias", 24}});
    const QString aviso = "Las existencias de este artículo han cambiado de 24 a 36 mientras la ficha estaba abierta (otro puesto "
                          "ha guardado su ficha o un documento que lo mueve). No se ha guardado el artículo: la ficha muestra ahora 36; escriba de "
                          "nuevo las existencias si desea cambiarlas y vuelva a aceptar.";
    struct Caso {
        const char* perfil;
        const char* tecleadas;   // nullptr: the box left as shown
        QStringList mensajes;
        QString guardado;        // stock and sale price stored
    } casos[] = {
        {"", nullptr, {}, "36|7"},
        {"11111111110", nullptr, {}, "36|7"},
        {"", "30", {aviso}, "36|2"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.perfil) + " " + (c.tecleadas ? c.tecleadas : "-"));
        ejecuta({"UPDATE Arts SET Existencias = 24, PVPMon1 = 2"});
        Basico::Perfil_Actual = QString::fromLatin1(c.perfil);
        ventana = frmArts::Entrar_Articulo(1);
        ASSERT_TRUE(ventana);
        Arts::Varia_Existencias(QStringLiteral("A1"), 12);
        if (c.tecleadas)
            caja("actuales")->setText(QString::fromLatin1(c.tecleadas));
        caja("pvp")->setText("7");
        emit caja("pvp")->textEdited("7");
        platform::MessageScript m;
        for (int i = 0; i < c.mensajes.size(); ++i)
            m.answer(MsgResult::Ok);
        click(boton("cmdOk"));
        EXPECT_EQ(m.texts(), c.mensajes);
        EXPECT_EQ(filas("SELECT Existencias, PVPMon1 FROM Arts"), QStringList{c.guardado});
        if (!c.mensajes.isEmpty()) {
            EXPECT_EQ(caja("actuales")->text(), "36");
            // Typed again over what the card now shows, it is saved.
            caja("actuales")->setText("30");
            click(boton("cmdOk"));
            EXPECT_EQ(filas("SELECT Existencias FROM Arts"), QStringList{"30"});
        }
        if (ventana)
            delete ventana.data();
        flushDeletes();
    }
}

// The card of a composite article (one P1 and one P2) open while another till changes its lines:
// the card's save keeps the other till's lines, a line changed at both is refused naming it, and
// the kind follows the lines as stored.
TEST_F(frmArtsTest, ComponentesCambiadosEnOtroPuesto)
{
    using Lineas = std::vector<CArts::Componente>;
    // The other till gives P1 three units and adds five P3.
    const auto tresYCinco = [](Lineas& l) {
        l[0].Uds = 3;
        l.push_back({QStringLiteral("P3"), QStringLiteral("Tres"), 5, 0});
    };
    const auto uds = [](const char* codigo, double n) {
        return [codigo, n](Lineas& l) {
            for (CArts::Componente& c : l)
                if (c.CBarras == QLatin1String(codigo))
                    c.Uds = n;
        };
    };
    struct Caso {
        const char* nombre;
        std::function<void(Lineas&)> otra;
        std::function<void(Lineas&)> ficha;   // unset: the card changes the concept
        QStringList mensajes;
        QStringList guardadas;
        QString articulo;   // its concept and kind stored
    } casos[] = {
        {"el concepto", tresYCinco, {}, {}, {"P1|3", "P2|1", "P3|5"}, "KIT GRANDE|1"},
        {"otra línea", tresYCinco, uds("P2", 2), {}, {"P1|3", "P2|2", "P3|5"}, "KIT|1"},
        {"la misma línea",
         tresYCinco,
         uds("P1", 4),
         {"«Uds/Cant del componente P1» ha cambiado en otro puesto desde que abrió la ficha (ahora «3»): no se ha guardado. "
          "Vuelva a abrirla."},
         {"P1|3", "P2|1", "P3|5"},
         "KIT|1"},
        {"las líneas quitadas en el otro, una añadida en la ficha", [](Lineas& l) { l.clear(); },
         [](Lineas& l) { l.push_back({QStringLiteral("P4"), QStringLiteral("Cuatro"), 2, 0}); }, {}, {"P4|2"}, "KIT|1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (const auto cint = Arts::Busca_Articulo(true, QStringLiteral("K1"))) {
            ASSERT_TRUE(Arts::Borrar(*cint));
        }
        // Made by its card.
        Arts::Ficha nuevo;
        nuevo.codigo = QStringLiteral("K1");
        nuevo.concepto = QStringLiteral("KIT");
        nuevo.compuesto.TipoCompuesto = 1;
        nuevo.compuesto.Componentes = {{QStringLiteral("P1"), QStringLiteral("Uno"), 1, 0}, {QStringLiteral("P2"), QStringLiteral("Dos"), 1, 0}};
        QString error;
        ASSERT_TRUE(Arts::alta(nuevo, &error)) << error.toStdString();
        ventana = frmArts::Entrar_Articulo(nuevo.CodInt_Actual);
        ASSERT_TRUE(ventana);
        // The other till, from what it read.
        Arts::Ficha otra = nuevo;
        otra.leida = Arts::Lee_Articulo(nuevo.CodInt_Actual);
        otra.componentesLeidos = CArts::Carga_Compuestos(nuevo.CodInt_Actual);
        c.otra(otra.compuesto.Componentes);
        ASSERT_TRUE(Arts::alta(otra, &error)) << error.toStdString();
        if (c.ficha)
            c.ficha(ventana->Compuesto().Componentes);
        else
            caja("concepto")->setText("KIT GRANDE");
        platform::MessageScript m;
        for (int i = 0; i < c.mensajes.size(); ++i)
            m.answer(MsgResult::Ok);
        click(boton("cmdOk"));
        EXPECT_EQ(m.texts(), c.mensajes);
        EXPECT_EQ(filas(QStringLiteral("SELECT CBarras, Uds FROM CArts WHERE cint = %1 ORDER BY CBarras").arg(nuevo.CodInt_Actual)),
                  c.guardadas);
        EXPECT_EQ(filas(QStringLiteral("SELECT Concepto, EsCompuesto FROM Arts WHERE cint = %1").arg(nuevo.CodInt_Actual)),
                  QStringList{c.articulo});
        if (ventana)
            delete ventana.data();
        flushDeletes();
    }
}

// With automatic codes a code another till took asks; No refuses, Yes takes the next code.
TEST_F(frmArtsTest, CodigoAutomaticoOcupado)
{
    codigos(true);
    abre();
    EXPECT_EQ(caja("codigo")->text(), "00001");
    articulo({{"cint", 7}, {"CBarras", "00001"}, {"Concepto", "OTRO"}});
    Contadores::Actualiza_Contador(1, "Arts", "");
    caja("concepto")->setText("NUEVO");
    const QString pregunta = "Desde otro puesto se ha creado un artículo con dicho código, ¿desea asignarle un código nuevo?";
    {
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::No);
        EXPECT_EQ(ventana->Valida(), "Ya existe un artículo con dicho código.");
        EXPECT_EQ(mensajes.texts(), QStringList{pregunta});
    }
    platform::MessageScript mensajes;
    mensajes.answer(MsgResult::Yes);
    EXPECT_EQ(ventana->Valida(), "");
    EXPECT_EQ(caja("codigo")->text(), "00002");
}

// Create, show, change and delete an article through the card.
TEST_F(frmArtsTest, AltaMuestraCambioYBorrado)
{
    abre();
    EXPECT_EQ(ventana->windowTitle(), "Artículos");
    EXPECT_EQ(boton("cmdAdd")->text(), "&Aceptar");
    EXPECT_EQ(boton("Command2")->text(), "&Restaurar");
    EXPECT_EQ(rotulo("codOculto"), "-1");
    rellena("D1", "DESTORNILLADOR PLANO", "4");
    lista("marca")->setEditText("BAHCO");
    caja("pvp")->setText("10");
    emit caja("pvp")->textEdited("10");
    EXPECT_EQ(caja("pvpImp")->text(), "12.10");
    control<QCheckBox>(ventana, "chRebaja")->setChecked(true);
    click(boton("cmdOk"));
    EXPECT_FALSE(cerrada()) << "a plain card stays open";
    EXPECT_EQ(caja("codigo")->text(), "");
    EXPECT_EQ(caja("concepto")->text(), "");
    EXPECT_EQ(ventana->CodInt_Actual, -1);
    EXPECT_EQ(filas("SELECT cint, CBarras, Concepto, Marca, Existencias, PVPMon1, PVPTickets1, Rebajar, ImpVenta FROM Arts"),
              QStringList{"1|D1|DESTORNILLADOR PLANO|BAHCO|4|10|12.1|1|21"});
    EXPECT_TRUE(lista("marca")->findText("BAHCO") >= 0) << "the brand list is filled again";

    // Leaving the code box with a stored code shows that article.
    caja("codigo")->setText("D1");
    sale(caja("codigo"));
    EXPECT_EQ(caja("concepto")->text(), "DESTORNILLADOR PLANO");
    EXPECT_EQ(caja("actuales")->text(), "4");
    EXPECT_EQ(caja("pvp")->text(), "10.00");
    EXPECT_EQ(boton("cmdAdd")->text(), "&Modificar");
    EXPECT_EQ(ventana->CodInt_Actual, 1);

    caja("concepto")->setText("DESTORNILLADOR ESTRELLA");
    click(boton("cmdOk"));
    EXPECT_EQ(filas("SELECT cint, Concepto FROM Arts"), QStringList{"1|DESTORNILLADOR ESTRELLA"});
    EXPECT_EQ(boton("cmdAdd")->text(), "&Aceptar");

    // From a list: Borrar asks, deletes on Yes and closes the card.
    delete ventana.data();
    ventana = frmArts::Entrar_Articulo(1);
    EXPECT_EQ(boton("Command2")->text(), "&Borrar");
    EXPECT_TRUE(boton("Command6")->isHidden());
    EXPECT_EQ(rotulo("codOculto"), "1");
    {
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::No);
        click(boton("Command1"));
        EXPECT_EQ(mensajes.texts(), QStringList{"¿ Está seguro de borrar el presente artículo ?"});
        EXPECT_EQ(mensajes.shown()[0].buttons, platform::MsgButtons::YesNo);
        EXPECT_EQ(mensajes.shown()[0].icon, platform::MsgIcon::None);
    }
    EXPECT_FALSE(cerrada());
    EXPECT_EQ(filas("SELECT count(*) FROM Arts"), QStringList{"1"});
    platform::MessageScript mensajes;
    mensajes.answer(MsgResult::Yes);
    click(boton("Command1"));
    EXPECT_TRUE(cerrada());
    EXPECT_EQ(filas("SELECT count(*) FROM Arts"), QStringList{"0"});
}

// Deleting needs the articles right, checked before the question; with nothing to delete the
// buttons only clear the card.
TEST_F(frmArtsTest, BorrarExigeElDerecho)
{
    articulo({{"cint", 3}, {"CBarras", "A3"}, {"Concepto", "BROCA"}});
    ventana = frmArts::Entrar_Articulo(3);
    Basico::Perfil_Actual = QStringLiteral("11110111111");
    {
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::Ok);
        click(boton("Command2"));
        EXPECT_EQ(mensajes.texts(), QStringList{"No tiene permiso para realizar esta operación."});
    }
    EXPECT_EQ(filas("SELECT count(*) FROM Arts"), QStringList{"1"});
    EXPECT_EQ(caja("concepto")->text(), "BROCA");

    // Command2 on No still clears the card for a new article.
    Basico::Perfil_Actual.clear();
    {
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::No);
        click(boton("Command2"));
    }
    EXPECT_EQ(caja("concepto")->text(), "");
    EXPECT_EQ(boton("Command2")->text(), "&Restaurar");
    EXPECT_EQ(ventana->CodInt_Actual, -1);
    // Nothing to delete: no question.
    caja("concepto")->setText("X");
    platform::MessageScript mensajes;
    for (const char* b : {"Command1", "Command2", "Command6"}) {
        caja("concepto")->setText("X");
        click(boton(b));
        EXPECT_EQ(caja("concepto")->text(), "") << b;
    }
    EXPECT_TRUE(mensajes.shown().empty());
    EXPECT_EQ(filas("SELECT count(*) FROM Arts"), QStringList{"1"});
}

// Showing an article empties the card first: nothing of the article shown before is saved
// into the next one.
TEST_F(frmArtsTest, MostrarVaciaLaFichaAntes)
{
    articulo({{"cint", 1}, {"CBarras", "A1"}, {"Concepto", "UNO"}, {"Marca", "M1"}, {"Observaciones", "nota"},
              {"E_Minimas", 2}});
    articulo({{"cint", 2}, {"CBarras", "A2"}, {"Concepto", "DOS"}});
    ventana = frmArts::Entrar_Articulo(1);
    EXPECT_EQ(lista("marca")->currentText(), "M1");
    EXPECT_EQ(control<QPlainTextEdit>(ventana, "observaciones")->toPlainText(), "nota");
    ventana->Muestra(2);
    EXPECT_EQ(caja("concepto")->text(), "DOS");
    EXPECT_EQ(lista("marca")->currentText(), "");
    EXPECT_EQ(control<QPlainTextEdit>(ventana, "observaciones")->toPlainText(), "");
    EXPECT_EQ(caja("minimas")->text(), "");
    // A number no row has makes the card a new article and changes nothing.
    ventana->Muestra(99);
    EXPECT_EQ(ventana->CodInt_Actual, -1);
    EXPECT_EQ(caja("concepto")->text(), "DOS");
}

TEST(Arts_Ficha, TextoDeExistencias)
{
    const struct {
        QVariant valor;
        const char* texto;
    } casos[] = {{5, "5"}, {2.5, "2.50"}, {-2.5, "-2.50"}, {2.999, "3.00"}, {2.001, "2.001"}, {QVariant(), ""}};
    for (const auto& c : casos)
        EXPECT_EQ(Arts::Texto_Existencias(c.valor), QString::fromUtf8(c.texto)) << c.valor.toString().toStdString();
}

// The access key of a stored article saves only after the same checks as the accept button.
TEST_F(frmArtsTest, AltMValida)
{
    articulo({{"cint", 1}, {"CBarras", "A1"}, {"Concepto", "UNO"}});
    articulo({{"cint", 2}, {"CBarras", "A2"}, {"Concepto", "DOS"}});
    ventana = frmArts::Entrar_Articulo(2);
    EXPECT_EQ(boton("cmdAdd")->text(), "&Modificar");
    caja("concepto")->setText("UNO");
    {
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::Ok);
        click(boton("cmdAdd"));
        EXPECT_EQ(mensajes.texts(), QStringList{"Ya existe un artículo con dicho concepto."});
    }
    EXPECT_EQ(filas("SELECT Concepto FROM Arts WHERE cint = 2"), QStringList{"DOS"});
    // Opened from a list, a refused accept keeps the card open with what was typed too.
    {
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::Ok);
        click(boton("cmdOk"));
        EXPECT_EQ(mensajes.texts(), QStringList{"Ya existe un artículo con dicho concepto."});
    }
    EXPECT_FALSE(cerrada());
    EXPECT_EQ(caja("concepto")->text(), "UNO");
    caja("concepto")->setText("DOS BIS");
    click(boton("cmdAdd"));
    EXPECT_FALSE(cerrada()) << "the access key keeps the card open";
    EXPECT_EQ(filas("SELECT Concepto FROM Arts WHERE cint = 2"), QStringList{"DOS BIS"});
    EXPECT_EQ(boton("cmdAdd")->text(), "&Aceptar");

    // Two new articles through Alt+A each get a row of their own.
    for (const char* c : {"N1", "N2"}) {
        rellena(c, c);
        click(boton("cmdAdd"));
    }
    EXPECT_EQ(filas("SELECT cint, CBarras FROM Arts WHERE CBarras LIKE 'N*' ORDER BY cint"),
              (QStringList{"3|N1", "4|N2"}));
}

// Alt and the letter of the save's caption save the card, from the keyboard as the window system
// gives the keys; the other letter is left to the box and the label whose access key it is.
TEST_F(frmArtsTest, LaTeclaDeGrabarYLasDeLasEtiquetas)
{
    const struct {
        const char* caso;
        bool guardado;          // an article stored first and shown on the card
        int letra;
        const char* concepto;   // what the article's row then holds ("": no row)
        bool rebaja;            // "Artículo no rebajable" ticked
        QStringList foco;       // the controls one of which has the focus after the key (none: not checked)
    } casos[] = {
        {"new card, Alt+A saves", false, Qt::Key_A, "NUEVO", false, {}},
        // (the brand's and the taxes' labels share M: it goes to either)
        {"new card, Alt+M goes to a box of its labels", false, Qt::Key_M, "", false, {"marca", "cmbImpVenta"}},
        {"stored card, Alt+M saves", true, Qt::Key_M, "NUEVO", false, {}},
        {"stored card, Alt+A ticks the box", true, Qt::Key_A, "VIEJO", true, {}},
    };
    int fila = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString codigo = QStringLiteral("V%1").arg(++fila);
        const QString sufijo = QStringLiteral(" %1").arg(fila);
        abre();
        if (c.guardado) {
            rellena(codigo, QStringLiteral("VIEJO") + sufijo);
            click(boton("cmdOk"));
            caja("codigo")->setText(codigo);
            sale(caja("codigo"));
            ASSERT_EQ(boton("cmdAdd")->text(), "&Modificar");
        } else {
            rellena(codigo, QString());
            ASSERT_EQ(boton("cmdAdd")->text(), "&Aceptar");
        }
        giveKeyboard(ventana);
        caja("concepto")->setFocus();
        caja("concepto")->setText(QStringLiteral("NUEVO") + sufijo);
        keyboardKey(c.letra, QString(QChar(u'a' + (c.letra - Qt::Key_A))), Qt::AltModifier);
        QCoreApplication::processEvents();
        const QStringList guardado = filas(QStringLiteral("SELECT Concepto FROM Arts WHERE CBarras = '%1'").arg(codigo));
        EXPECT_EQ(guardado, *c.concepto ? QStringList{QString::fromLatin1(c.concepto) + sufijo} : QStringList{});
        // The box's access key clicks it after its short press animation.
        auto* rebaja = control<QCheckBox>(ventana, "chRebaja");
        QElapsedTimer espera;
        espera.start();
        while (rebaja->isDown() && espera.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(rebaja->isChecked(), c.rebaja);
        if (!c.foco.isEmpty()) {
            QWidget* foco = QApplication::focusWidget();
            ASSERT_NE(foco, nullptr);
            bool enSuSitio = false;
            for (const QString& nombre : c.foco) {
                QWidget* esperado = control(ventana, nombre);
                enSuSitio = enSuSitio || foco == esperado || esperado->isAncestorOf(foco);
            }
            EXPECT_TRUE(enSuSitio) << foco->objectName().toStdString();
        }
        delete ventana.data();
        flushDeletes();
    }
}

// New articles saved one after another with Alt+A from the keyboard, the focus in one box or
// another: each gets a row of its own and the card, still open, is cleared for the next. Opened
// for a document line, the key saves too and leaves the line as it was (only the accept button
// hands the article back).
TEST_F(frmArtsTest, AltAGuardaCadaArticuloNuevo)
{
    const struct {
        const char* caso;
        const char* foco;
        bool linea;   // the card opened for a document line
    } casos[] = {
        {"the code box", "codigo", false},
        {"the concept box", "concepto", false},
        {"the brand list", "marca", false},
        {"the sale price", "pvp", false},
        {"the notes", "observaciones", false},
        {"the stock box", "actuales", false},
        {"a document line's card, the brand list", "marca", true},
    };
    EditorFalso editor;
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString codigo = QStringLiteral("N%1").arg(++n);
        const QString concepto = QStringLiteral("NUEVO %1").arg(n);
        if (c.linea) {
            ventana = frmArts::Entrar_Linea(&editor, 3, codigo, concepto, "4", "");
            ASSERT_EQ(ventana->iMision, 2);
        } else {
            if (!ventana)
                abre();
            rellena(codigo, concepto);
        }
        ASSERT_EQ(boton("cmdAdd")->text(), "&Aceptar");
        giveKeyboard(ventana);
        control(ventana, c.foco)->setFocus();
        QCoreApplication::processEvents();
        keyboardKey(Qt::Key_A, QStringLiteral("a"), Qt::AltModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(filas(QStringLiteral("SELECT Concepto FROM Arts WHERE CBarras = '%1'").arg(codigo)),
                  QStringList {concepto});
        ASSERT_FALSE(cerrada());
        EXPECT_EQ(caja("codigo")->text(), "");
        EXPECT_EQ(caja("concepto")->text(), "");
        EXPECT_EQ(boton("cmdAdd")->text(), "&Aceptar");
        EXPECT_FALSE(control<QCheckBox>(ventana, "chRebaja")->isDown()) << "the box's access key took it";
    }
    EXPECT_EQ(filas("SELECT count(*) FROM Arts"), QStringList {QString::number(n)});
    EXPECT_TRUE(editor.celdas.isEmpty());
    EXPECT_EQ(editor.totales, 0);
    ventana->close();
    EXPECT_TRUE(cerrada());
}

// The chosen picture is copied under the article's code and shown again with the article.
TEST_F(frmArtsTest, Imagen)
{
    abre();
    QImage imagen(4, 4, QImage::Format_RGB32);
    imagen.fill(Qt::blue);
    ASSERT_TRUE(imagen.save(m_carpeta.file("elegida.png"), "PNG"));
    ventana->Recibe_Ruta(m_carpeta.file("elegida.png"));
    EXPECT_FALSE(boton("Command12")->isHidden());
    rellena("P1", "CON FOTO");
    click(boton("cmdOk"));
    EXPECT_TRUE(boton("Command12")->isHidden());
    const QString copia = QDir::cleanPath(m_carpeta.file("imagenes/P1.png"));
    EXPECT_EQ(filas("SELECT Ruta FROM Arts"), QStringList{copia});
    EXPECT_TRUE(QFileInfo(copia).isFile());
    ventana->Muestra(1);
    EXPECT_EQ(control<QLabel>(ventana, "lblRuta")->text(), copia);
    EXPECT_FALSE(boton("Command12")->isHidden());
}

// A picture the folder "imagenes" cannot take refuses the save, naming the folder and why; the
// card keeps what was typed and saves once the folder may be written again.
TEST_F(frmArtsTest, ImagenEnCarpetaDeSoloLectura)
{
    abre();
    QImage imagen(4, 4, QImage::Format_RGB32);
    imagen.fill(Qt::blue);
    ASSERT_TRUE(imagen.save(m_carpeta.file("elegida.png"), "PNG"));
    const QString carpeta = QDir::cleanPath(m_carpeta.file("imagenes"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    ventana->Recibe_Ruta(m_carpeta.file("elegida.png"));
    rellena("P1", "CON FOTO");
    {
        ASSERT_TRUE(QFile::setPermissions(carpeta, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // Where permissions do not hold (a run as root) the write fails as well.
        platform::FailingWritesForTest soloLectura(EACCES);
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::Ok);
        click(boton("cmdOk"));
        EXPECT_EQ(mensajes.texts(),
                  QStringList {QStringLiteral("No se ha podido guardar la imagen en la carpeta %1: la carpeta no admite "
                                              "escritura (no hay permiso para escribir en ella). El artículo no se ha "
                                              "guardado.")
                                   .arg(QDir::toNativeSeparators(carpeta))});
    }
    ASSERT_TRUE(QFile::setPermissions(carpeta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    EXPECT_EQ(filas("SELECT count(*) FROM Arts"), QStringList {"0"});
    EXPECT_EQ(caja("codigo")->text(), "P1");
    EXPECT_EQ(caja("concepto")->text(), "CON FOTO");
    EXPECT_EQ(control<QLabel>(ventana, "lblRuta")->text(), m_carpeta.file("elegida.png"));
    click(boton("cmdOk"));
    EXPECT_EQ(filas("SELECT CBarras, Ruta FROM Arts"), QStringList {"P1|" + carpeta + "/P1.png"});
}

// The picture is drawn in its frame, at the top-left corner, fitted with its proportions; the
// show-large button opens the viewer, a double click the system's viewer; without a file
// both hide.
TEST_F(frmArtsTest, MarcoDeLaImagen)
{
    abre();
    QLabel* dibujo = control<QLabel>(ventana, "Image1");
    QWidget* marco = control(ventana, "Picture2");
    EXPECT_TRUE(dibujo->isHidden());
    EXPECT_EQ(marco->size(), QSize(329, 133));
    QImage imagen(200, 100, QImage::Format_RGB32);
    imagen.fill(Qt::blue);
    ASSERT_TRUE(imagen.save(m_carpeta.file("ancha.png"), "PNG"));
    ventana->Recibe_Ruta(m_carpeta.file("ancha.png"));
    EXPECT_FALSE(dibujo->isHidden());
    EXPECT_EQ(dibujo->geometry(), QRect(0, 0, 266, 133));
    EXPECT_EQ(dibujo->parentWidget(), marco);

    QStringList abiertos;
    platform::setDocumentOpener([&abiertos](const QUrl& url) {
        abiertos << url.toLocalFile();
        return true;
    });
    QMouseEvent doble(QEvent::MouseButtonDblClick, QPointF(5, 5), dibujo->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dibujo, &doble);
    platform::setDocumentOpener({});
    EXPECT_EQ(abiertos, QStringList{m_carpeta.file("ancha.png")});

    click(boton("Command12"));
    QPointer<QWidget> visor;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmImagen")
            visor = w;
    ASSERT_TRUE(visor);
    EXPECT_FALSE(control(visor, "Image1")->isHidden());
    delete visor.data();

    // A file that is gone, or the chooser's Borrar: nothing drawn.
    ventana->Recibe_Ruta(m_carpeta.file("no_esta.png"));
    EXPECT_TRUE(dibujo->isHidden());
    EXPECT_TRUE(boton("Command12")->isHidden());
    ventana->Recibe_Ruta(m_carpeta.file("ancha.png"));
    ventana->Borra_Ruta();
    EXPECT_TRUE(dibujo->isHidden());
    EXPECT_TRUE(boton("Command12")->isHidden());
}

// Leaving the concept box shows the article of that concept, unless concepts may repeat.
TEST_F(frmArtsTest, BuscaPorConcepto)
{
    articulo({{"cint", 5}, {"CBarras", "C5"}, {"Concepto", "ALICATE"}});
    abre();
    caja("concepto")->setText("alicate");
    sale(caja("concepto"));
    EXPECT_EQ(caja("codigo")->text(), "C5");
    EXPECT_EQ(boton("cmdAdd")->text(), "&Modificar");
    delete ventana.data();
    ConfGral::Elementos_Conf_Gral() = {{1, 1, QStringLiteral("Libre")}, {1, 3, QStringLiteral("0")}};
    ASSERT_TRUE(ConfGral::Graba_Conf_Gral());
    abre();
    caja("concepto")->setText("ALICATE");
    sale(caja("concepto"));
    EXPECT_EQ(caja("codigo")->text(), "");
    EXPECT_EQ(boton("cmdAdd")->text(), "&Aceptar");
}

// Units of measure: shown when the table has some; otherwise the invitation to seller with right 9.
TEST_F(frmArtsTest, Unidades)
{
    Basico::Perfil_Actual = QStringLiteral("11111111011");
    abre();
    EXPECT_TRUE(lista("cmbUMedida")->isHidden());
    EXPECT_TRUE(caja("txtPeso")->isHidden());
    EXPECT_TRUE(control<QLabel>(ventana, "Label9")->isHidden());
    delete ventana.data();
    Basico::Perfil_Actual.clear();
    abre();
    EXPECT_FALSE(control<QLabel>(ventana, "Label9")->isHidden());
    delete ventana.data();
    ejecuta({"CREATE TABLE UMedida (nombre VARCHAR(50))", "INSERT INTO UMedida (nombre) VALUES ('Kg')"});
    const QString moneda = Basico::Nombre_Moneda1;
    Basico::Nombre_Moneda1 = QStringLiteral("Euro");
    abre();
    Basico::Nombre_Moneda1 = moneda;
    EXPECT_EQ(lista("cmbUMedida")->count(), 2);
    EXPECT_FALSE(lista("cmbUMedida")->isHidden());
    EXPECT_TRUE(control<QLabel>(ventana, "Label9")->isHidden());
    EXPECT_EQ(rotulo("Label4"), "&Euro:");
}

// A purchase line with another price opens the stored article with that purchase price.
TEST_F(frmArtsTest, RevisionDelPrecioDeCompra)
{
    articulo({{"cint", 6}, {"CBarras", "R6"}, {"Concepto", "REVISADO"}, {"PUCMon1", 3}});
    ventana = frmArts::Entrar_Precio_Compra(6, 4.5);
    EXPECT_EQ(ventana->iMision, 1);
    EXPECT_EQ(caja("puc")->text(), "4.50");
    EXPECT_EQ(caja("pucimp")->text(), "5.45");
    EXPECT_EQ(boton("cmdAdd")->text(), "&Modificar");
    EXPECT_TRUE(boton("Command6")->isHidden());
    click(boton("cmdOk"));
    EXPECT_FALSE(cerrada());
    EXPECT_EQ(filas("SELECT PUCMon1 FROM Arts"), QStringList{"4.5"});
}

// With several price levels the card shows the default level and saves every level.
TEST_F(frmArtsTest, NivelesDePrecios)
{
    niveles(3, 2);
    articulo({{"cint", 4}, {"CBarras", "N4"}, {"Concepto", "NIVELES"}, {"PVPMon1", 10}, {"PVPTickets1", 12.1},
              {"ImpVenta", "21"}});
    ejecuta({"INSERT INTO NivelesP (CInt, Nivel, PBase, PBaseImp) VALUES (4, 2, 8, 9.68)"}, "NivelesP.mdb");
    ventana = frmArts::Entrar_Articulo(4);
    QComboBox* nivel = lista("cmbNivelP");
    EXPECT_EQ(nivel->count(), 3);
    EXPECT_EQ(nivel->currentIndex(), 1);
    EXPECT_EQ(caja("pvp")->text(), "8.00");
    nivel->setCurrentIndex(0);
    EXPECT_EQ(caja("pvp")->text(), "10.00");
    nivel->setCurrentIndex(2);
    caja("pvp")->setText("5");
    emit caja("pvp")->textEdited("5");
    click(boton("cmdOk"));
    EXPECT_EQ(filas("SELECT PVPMon1 FROM Arts"), QStringList{"10"});
    EXPECT_EQ(filas("SELECT Nivel, PBase FROM NivelesP ORDER BY Nivel", "NivelesP.mdb"), (QStringList{"2|8", "3|5"}));
}

// Keys: F6 accepts, Escape closes without asking, Enter in the stock boxes moves on and in
// "maximas" accepts, a comma in the stock becomes a point, brand stops at 29 characters.
TEST_F(frmArtsTest, Teclas)
{
    abre();
    key(caja("actuales"), Qt::Key_2, "2");
    key(caja("actuales"), Qt::Key_Comma, ",");
    key(caja("actuales"), Qt::Key_5, "5");
    EXPECT_EQ(caja("actuales")->text(), "2.5");

    QComboBox* marca = lista("marca");
    marca->setEditText(QString(29, u'M'));
    key(marca, Qt::Key_X, "X");
    EXPECT_EQ(marca->currentText().size(), 29);
    key(marca, Qt::Key_Backspace);
    EXPECT_EQ(marca->currentText().size(), 29);
    marca->setEditText("B");

    auto* notas = control<QPlainTextEdit>(ventana, "observaciones");
    notas->setPlainText("nota");
    focusEvent(notas, QEvent::FocusIn);
    EXPECT_EQ(notas->palette().color(QPalette::Base), QColor(255, 255, 128));
    EXPECT_FALSE(notas->textCursor().hasSelection());
    focusEvent(notas, QEvent::FocusOut);
    EXPECT_EQ(notas->palette().color(QPalette::Base), QColor(255, 255, 255));

    rellena("K1", "LLAVE");
    key(caja("maximas"), Qt::Key_Return, "\r");
    EXPECT_EQ(filas("SELECT CBarras FROM Arts"), QStringList{"K1"});

    rellena("K2", "LLAVE 2");
    key(caja("concepto"), Qt::Key_F6);
    EXPECT_EQ(filas("SELECT CBarras FROM Arts ORDER BY cint"), (QStringList{"K1", "K2"}));

    rellena("K3", "SIN GUARDAR");
    key(caja("concepto"), Qt::Key_Escape);
    EXPECT_TRUE(cerrada());
    EXPECT_EQ(filas("SELECT count(*) FROM Arts"), QStringList{"2"});
}

// Mode 2: the new article goes back into the document line by the kind of document.
TEST_F(frmArtsTest, DevuelveLaLineaDelDocumento)
{
    const struct {
        bool compra;
        bool ticket;
        const char* precio;
        const char* columna4;
        const char* columna6;
    } casos[] = {
        {false, false, "10", "10.00", "27.00"},
        {false, true, "12.10", "12.10", "32.67"},
        {true, false, "8", "8.00", "21.60"},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(n);
        EditorFalso editor;
        editor.compra = c.compra;
        editor.ticket = c.ticket;
        editor.celdas[{4, 3}] = "3";
        editor.celdas[{4, 5}] = "10";
        const QString codigo = QStringLiteral("L%1").arg(++n);
        ventana = frmArts::Entrar_Linea(&editor, 4, codigo, "LINEA " + codigo, c.precio, "PROV");
        EXPECT_EQ(ventana->iMision, 2);
        EXPECT_EQ(caja("codigo")->text(), codigo);
        if (c.compra) {
            EXPECT_EQ(lista("proveedor")->currentText(), "PROV");
        }
        click(boton("cmdOk"));
        EXPECT_TRUE(cerrada()) << "the card closes after handing back";
        EXPECT_EQ(editor.celdas.value({4, 1}), codigo);
        EXPECT_EQ(editor.celdas.value({4, 4}), QString::fromUtf8(c.columna4));
        EXPECT_EQ(editor.celdas.value({4, 6}), QString::fromUtf8(c.columna6));
        EXPECT_EQ(editor.celdas.value({4, 8}), "21");
        EXPECT_EQ(editor.totales, 1);
        EXPECT_EQ(editor.refrescos, 1);
    }
    EXPECT_EQ(filas("SELECT count(*) FROM Arts"), QStringList{"3"});

    // A code that is stored: the article changes, no line is written.
    EditorFalso editor;
    ventana = frmArts::Entrar_Linea(&editor, 2, "L1", "LINEA CAMBIADA", "5", "");
    sale(caja("codigo"));
    EXPECT_EQ(boton("cmdAdd")->text(), "&Modificar");
    caja("concepto")->setText("LINEA CAMBIADA");
    click(boton("cmdOk"));
    EXPECT_TRUE(cerrada());
    EXPECT_TRUE(editor.celdas.isEmpty());
    EXPECT_EQ(filas("SELECT Concepto FROM Arts WHERE CBarras = 'L1'"), QStringList{"LINEA CAMBIADA"});

    // Opened from the menu while in mode 2: a plain card that writes no line.
    EditorFalso otro;
    ventana = frmArts::Entrar_Linea(&otro, 1, "L9", "NUEVA", "1", "");
    frmArts::Entrar();
    EXPECT_EQ(ventana->iMision, 1);
    click(boton("cmdOk"));
    EXPECT_FALSE(cerrada());
    EXPECT_TRUE(otro.celdas.isEmpty());
}

// Mode 2: the line's price and amount take the article decimals of the currency, as the
// document editor writes a line, halves rounded away from zero.
TEST_F(frmArtsTest, LaLineaDelDocumentoConLosDecimalesDeLaMoneda)
{
    const struct {
        const char* decimales;
        bool compra;
        const char* precio;
        const char* uds;
        const char* dto;
        const char* columna4;
        const char* columna6;
    } casos[] = {
        {"3", false, "0.125", "3", "0", "0.125", "0.375"},
        {"3", false, "2.345", "1", "50", "2.345", "1.173"},
        {"3", true, "1.005", "1", "0", "1.005", "1.005"},
        {"0", false, "2.5", "1", "0", "3", "3"},
        {"0", false, "10", "3", "15", "10", "26"},
        {"2", false, "0.125", "3", "0", "0.13", "0.38"},
        {"1", false, "0.25", "1", "0", "0.3", "0.3"},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(Monedas::Graba_Ajustes({"Euro", "E", c.decimales, "2"}));
        EditorFalso editor;
        editor.compra = c.compra;
        editor.celdas[{1, 3}] = c.uds;
        editor.celdas[{1, 5}] = c.dto;
        const QString codigo = QStringLiteral("M%1").arg(++n);
        ventana = frmArts::Entrar_Linea(&editor, 1, codigo, "MONEDA " + codigo, c.precio, "PROV");
        ASSERT_TRUE(ventana);
        click(boton("cmdOk"));
        EXPECT_TRUE(cerrada());
        EXPECT_EQ(editor.celdas.value({1, 4}), QString::fromUtf8(c.columna4));
        EXPECT_EQ(editor.celdas.value({1, 6}), QString::fromUtf8(c.columna6));
    }
}

// The tax lists: the sale list under the name of tax 1, the purchase list always hidden and
// following the sale tax; the second-hand goods box hidden for a shop outside the scheme.
TEST_F(frmArtsTest, ImpuestosDeLaFicha)
{
    abre();
    QLabel* titulo = control<QLabel>(ventana, "lblLabels(11)");
    EXPECT_EQ(titulo->text(), "I.V.A.:");
    EXPECT_FALSE(titulo->isHidden());
    EXPECT_FALSE(lista("cmbImpVenta")->isHidden());
    EXPECT_TRUE(lista("cmbImpCompra")->isHidden());
    EXPECT_TRUE(control<QLabel>(ventana, "lblLabels(12)")->isHidden());
    EXPECT_TRUE(control<QLabel>(ventana, "Label5")->isHidden());
    EXPECT_EQ(lista("cmbImpVenta")->currentText(), "21");
    QCheckBox* rebu = control<QCheckBox>(ventana, "Check1");
    EXPECT_TRUE(rebu->isHidden());
    EXPECT_FALSE(rebu->isChecked());

    rellena("T1", "TALADRO");
    caja("pvpImp")->setText("121");
    emit caja("pvpImp")->textEdited("121");
    caja("puc")->setText("50");
    emit caja("puc")->textEdited("50");
    EXPECT_EQ(caja("pvp")->text(), "100.00");
    EXPECT_EQ(caja("pucimp")->text(), "60.50");
    lista("cmbImpVenta")->setCurrentIndex(1);
    EXPECT_EQ(lista("cmbImpCompra")->currentText(), "10") << "the purchase tax follows";
    EXPECT_EQ(caja("pvp")->text(), "110.00");
    EXPECT_EQ(caja("puc")->text(), "50") << "the cost typed stays";
    EXPECT_EQ(caja("pucimp")->text(), "55.00");
    click(boton("cmdOk"));
    EXPECT_EQ(filas("SELECT ImpVenta, ImpCompra, Rebu FROM Arts"), QStringList{"10|10|0"});
}

// A shop under the second-hand goods scheme: the box shows, ticked on a new card; showing an
// article takes its flag, and a cleared card starts ticked again.
TEST_F(frmArtsTest, ArticulosREBU)
{
    escribe("REBU.ini", "1\r\n");
    articulo({{"cint", 1}, {"CBarras", "A1"}, {"Concepto", "RELOJ USADO"}, {"Rebu", "0"}});
    abre();
    QCheckBox* rebu = control<QCheckBox>(ventana, "Check1");
    EXPECT_FALSE(rebu->isHidden());
    EXPECT_TRUE(rebu->isChecked());
    EXPECT_EQ(rebu->text(), "Artículo sujeto a REBU");
    rellena("B2", "ANILLO USADO");
    click(boton("cmdOk"));
    EXPECT_EQ(filas("SELECT Rebu FROM Arts WHERE CBarras = 'B2'"), QStringList{"1"});
    EXPECT_TRUE(rebu->isChecked());

    ventana->Muestra(1);
    EXPECT_FALSE(rebu->isChecked());
    ventana->Muestra(2);
    EXPECT_TRUE(rebu->isChecked());
    ventana->Muestra(1);
    ventana->Restaura();
    EXPECT_TRUE(rebu->isChecked()) << "a new article starts as the card opened";
    ventana->Muestra(1);
    rebu->setChecked(true);
    click(boton("cmdAdd"));
    EXPECT_EQ(filas("SELECT Rebu FROM Arts WHERE CBarras = 'A1'"), QStringList{"1"});
}

// One rate: no tax list, and the invitation to the tax assistant for a seller with right 9.
// The assistant's rates fill the lists again, their default chosen, the prices following it.
TEST_F(frmArtsTest, InvitacionAlAsistenteDeImpuestos)
{
    ejecuta({"DELETE FROM Tasas_Imp WHERE Tasa1 = 10"});
    Basico::Perfil_Actual = QStringLiteral("11111111011");
    abre();
    EXPECT_TRUE(control<QLabel>(ventana, "Label5")->isHidden()) << "no right 9";
    delete ventana.data();
    flushDeletes();
    Basico::Perfil_Actual.clear();
    abre();
    QLabel* invitacion = control<QLabel>(ventana, "Label5");
    EXPECT_FALSE(invitacion->isHidden());
    EXPECT_EQ(invitacion->text(), "Pulse aquí para configurar distintos impuestos según artículo.");
    EXPECT_TRUE(lista("cmbImpVenta")->isHidden());
    EXPECT_TRUE(control<QLabel>(ventana, "lblLabels(11)")->isHidden());
    EXPECT_EQ(lista("cmbImpVenta")->count(), 1);
    EXPECT_EQ(lista("cmbImpVenta")->currentText(), "21");

    caja("pvpImp")->setText("121");
    emit caja("pvpImp")->textEdited("121");
    EXPECT_EQ(caja("pvp")->text(), "100.00");
    ModalAction asistente([](QWidget* w) {
        control<QCheckBox>(w, "Check1(5)")->setChecked(true);
        auto* defecto = control<QComboBox>(w, "Combo2");
        defecto->setCurrentIndex(defecto->findText("10 % (Reducido)"));
        click(control(w, "cmdOk"));
    });
    click(invitacion);
    EXPECT_TRUE(asistente.ran());
    EXPECT_TRUE(invitacion->isHidden());
    EXPECT_FALSE(lista("cmbImpVenta")->isHidden());
    EXPECT_EQ(lista("cmbImpVenta")->count(), 2);
    EXPECT_EQ(lista("cmbImpVenta")->currentText(), "10");
    EXPECT_EQ(lista("cmbImpCompra")->currentText(), "10");
    EXPECT_EQ(caja("pvp")->text(), "110.00");
}

// A code typed that the labels' Code 39 bars cannot carry: the card says so under it, naming the
// signs, and still saves it; a code they carry says nothing.
TEST_F(frmArtsTest, CodigoQueLasEtiquetasNoLlevanEnBarras)
{
    const struct {
        const char* codigo;
        const char* aviso;   // nullptr: none shown
    } casos[] = {
        {"A_1", "Las etiquetas no imprimen este código en barras: el código de barras Code 39 no admite \"_\"."},
        {"PIÑA-1", "Las etiquetas no imprimen este código en barras: el código de barras Code 39 no admite \"Ñ\"."},
        {"ab#2", "Las etiquetas no imprimen este código en barras: el código de barras Code 39 no admite \"#\"."},
        {"a_b_#", "Las etiquetas no imprimen este código en barras: el código de barras Code 39 no admite \"_\", \"#\"."},
        {"ab2", nullptr},
        {"X-1.5 $/+%", nullptr},
        {"8412345678905", nullptr},
    };
    abre();
    QLabel* aviso = control<QLabel>(ventana, QStringLiteral("lblCode39"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        QLineEdit* codigo = caja("codigo");
        codigo->setFocus();
        codigo->clear();
        for (const QChar ch : QString::fromUtf8(c.codigo))
            key(codigo, ch.toUpper().unicode(), QString(ch));
        EXPECT_EQ(codigo->text(), QString::fromUtf8(c.codigo));
        EXPECT_EQ(aviso->isVisibleTo(ventana), c.aviso != nullptr);
        if (c.aviso)
            EXPECT_EQ(aviso->text(), QString::fromUtf8(c.aviso));
    }
    // The code is kept as typed.
    rellena(QStringLiteral("A_1"), QStringLiteral("ACEITE"));
    EXPECT_EQ(ventana->Valida(), "");
}
