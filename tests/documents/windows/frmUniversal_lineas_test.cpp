#include "../lineas_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QToolButton>

#include "common/pty.h"
#include "common/window_driver.h"
#include "documents/Cursor.h"
#include "documents/Lineas.h"
#include "documents/windows/frmCursor.h"
#include "documents/windows/frmUniversal.h"
#include "foundation/ConfGral_ajustes.h"
#include "foundation/valores_sql.h"
#include "masters/CArts.h"
#include "masters/busqueda_referencias.h"
#include "masters/windows/frmArts.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/twips.h"
#include "pos/ConfTicket.h"
#include "pos/pos_fixture.h"
#include "shell/dispositivos_documentos.h"

using testing_support::click;
using testing_support::control;
using testing_support::key;
using testing_support::ModalAction;

namespace {

QString fila(platform::Grid* g, int r)
{
    QStringList out;
    for (int c = 0; c < 9; ++c)
        out << g->textMatrix(r, c);
    return out.join('|');
}

void aunaLineas(bool si)
{
    ConfGral::Lee_Conf_Gral();
    const int i = ConfGral::Busca_Elemento(6, 2);
    ASSERT_GE(i, 1);
    ConfGral::Elementos_Conf_Gral()[size_t(i - 1)].Valor = si ? QStringLiteral("1") : QStringLiteral("0");
    ASSERT_TRUE(ConfGral::Graba_Conf_Gral());
}

} // namespace

class frmUniversalLineasTest : public LineasTest {
protected:
    void SetUp() override
    {
        LineasTest::SetUp();
        platform::Clock::set(QDateTime(QDate(2026, 5, 10), QTime(12, 30)));
        ano(2026);
        Universal::Ganchos() = Universal::Servicios();
        Universal::Dispositivos() = Universal::Dispositivos_Lineas();
        articulo({"A1", "Pan", 10, 12.1, 6, 7});
        articulo({"A2", "Leche", 1, 1.1, 0.5, 8, "10"});
        ventas("DELETE FROM Tasas_Imp");
        for (const char* t : {"21", "10", "4"})
            ventas(QStringLiteral("INSERT INTO Tasas_Imp (Tasa1, Tasa2, PVentas, PCompras) VALUES (%1, 0, 1, 1)")
                       .arg(QString::fromLatin1(t)));
    }
    void TearDown() override
    {
        Universal::Estado().boPreguntaCierre = false;
        frmUniversal::Descarga();
        testing_support::flushDeletes();
        Universal::Ganchos() = Universal::Servicios();
        Universal::Dispositivos() = Universal::Dispositivos_Lineas();
        Cursor::boRapidoPermanente() = false;
        platform::Clock::reset();
        LineasTest::TearDown();
    }
    frmUniversal* abreDoc(const QString& tipo)
    {
        Universal::Apertura ap;
        ap.Nombre_Form = tipo;
        EXPECT_TRUE(frmUniversal::Abre(ap));
        return frmUniversal::Instancia();
    }
    QString texto(const char* nombre)
    {
        const QString n = QString::fromLatin1(nombre);
        if (auto* e = w->findChild<QLineEdit*>(n))
            return e->text();
        if (auto* c = w->findChild<QComboBox*>(n))
            return c->currentText();
        if (auto* l = w->findChild<QLabel*>(n))
            return l->text();
        ADD_FAILURE() << "no control " << nombre;
        return {};
    }
    // Types a code and leaves the code box, as a scan would.
    void codigo(const QString& c)
    {
        auto* caja = control<QComboBox>(w, "cmbCodigo");
        testing_support::focusEvent(caja, QEvent::FocusIn);
        caja->setEditText(c);
        testing_support::focusEvent(caja, QEvent::FocusOut);
    }
    void entra() { click(control(w, "Picture3")); }
    platform::Grid* grid() { return control<platform::Grid>(w, "Grid"); }
    frmUniversal* w = nullptr;
};

// An article entered: the entry row from the file, the line in the grid, the totals in the boxes.
TEST_F(frmUniversalLineasTest, LineaYTotales)
{
    w = abreDoc("Fact");
    ASSERT_TRUE(w);
    codigo("A1");
    EXPECT_EQ(texto("cmbConcepto"), "Pan");
    EXPECT_EQ(texto("txtPrecio"), "10.00");
    EXPECT_EQ(texto("txtTotal_Linea"), "10.00");
    EXPECT_EQ(texto("cmbTasa"), "21");
    control<QLineEdit>(w, "txtUds")->setText("3");
    EXPECT_EQ(texto("txtTotal_Linea"), "30.00");
    // The total typed gives the price back.
    control<QLineEdit>(w, "txtTotal_Linea")->setText("36");
    EXPECT_EQ(texto("txtPrecio"), "12.00");
    control<QLineEdit>(w, "txtPrecio")->setText("10");
    entra();
    EXPECT_EQ(fila(grid(), 0), "1|A1|Pan|3|10.00||30.00||21");
    EXPECT_EQ(grid()->rows(), 2);
    EXPECT_EQ(texto("cmbCodigo"), "");
    EXPECT_EQ(texto("txtUds"), "1");
    EXPECT_EQ(w->Fila_Editada(), -1);
    codigo("A2");
    control<QLineEdit>(w, "txtUds")->setText("2");
    entra();
    EXPECT_EQ(fila(grid(), 1), "2|A2|Leche|2|1.00||2.00||10");
    EXPECT_EQ(texto("lblUds"), " 5");
    EXPECT_EQ(texto("txtBase"), "32.00");
    EXPECT_EQ(texto("txtImpIva"), "6.50");
    EXPECT_EQ(texto("txtPorcIva"), Basico::Numero_SQL(6.5 * 100 / 32));
    EXPECT_EQ(texto("txtTotal"), "38.50");
    EXPECT_EQ(control<QListWidget>(w, "lstBase")->count(), 2);
    // An unknown code keeps nothing of the article before it.
    codigo("A1");
    codigo("NADA");
    EXPECT_EQ(texto("cmbConcepto"), "");
    EXPECT_EQ(texto("txtPrecio"), "");
}

// The merge setting on: the same article twice is one line; off: two lines.
TEST_F(frmUniversalLineasTest, AgrupaLineasSegunElAjuste)
{
    for (bool auna : {true, false}) {
        aunaLineas(auna);
        w = abreDoc("Fact");
        ASSERT_TRUE(w);
        for (int i = 0; i < 2; ++i) {
            codigo("A1");
            entra();
        }
        if (auna) {
            EXPECT_EQ(grid()->rows(), 2);
            EXPECT_EQ(fila(grid(), 0), "1|A1|Pan|2|10.00||20.00||21");
        } else {
            EXPECT_EQ(grid()->rows(), 3);
            EXPECT_EQ(fila(grid(), 1), "2|A1|Pan|1|10.00||10.00||21");
        }
        Universal::Estado().boPreguntaCierre = false;
        frmUniversal::Descarga();
        testing_support::flushDeletes();
    }
}

// A text line: no units, the amount as typed; the concept is not an article, and the offer to
// create it is declined.
TEST_F(frmUniversalLineasTest, LineaDeTexto)
{
    w = abreDoc("Fact");
    ASSERT_TRUE(w);
    control<QComboBox>(w, "cmbConcepto")->setEditText("Portes");
    control<QLineEdit>(w, "txtUds")->clear();
    control<QLineEdit>(w, "txtTotal_Linea")->setText("5");
    ModalAction no([](QWidget* d) {
        EXPECT_EQ(control<QLabel>(d, "Label1")->text(), "Dicho Artículo no fue dado de alta. ¿ Desea darlo de alta ahora ?");
        click(control(d, "Command1"));
    });
    entra();
    EXPECT_TRUE(no.ran());
    EXPECT_EQ(fila(grid(), 0), "1||Portes||||5||21");
    EXPECT_EQ(texto("txtBase"), "5.00");
}

// A composite article: the components follow its line, units scaled by the line's.
TEST_F(frmUniversalLineasTest, ArticuloCompuesto)
{
    CArts::Actualiza_Articulos_Compuestos();
    articulo({"K1", "Kit", 20, 24.2, 10, 30});
    ventas("UPDATE Arts SET EsCompuesto = 1 WHERE cint = 30");
    ventas("INSERT INTO CArts (cint, CBarras, Concepto, Uds) VALUES (30, 'A1', 'Pan', 2)");
    ventas("INSERT INTO CArts (cint, CBarras, Concepto, Uds) VALUES (30, 'A2', 'Leche', 1)");
    w = abreDoc("Fact");
    ASSERT_TRUE(w);
    codigo("K1");
    control<QLineEdit>(w, "txtUds")->setText("3");
    ModalAction si([](QWidget* d) {
        EXPECT_EQ(control<QLabel>(d, "Label1")->text(),
                  "El artículo a introducir es compuesto. ¿Desea mostrar sus componentes?");
        click(control(d, "Command2"));
    });
    entra();
    EXPECT_TRUE(si.ran());
    ASSERT_EQ(grid()->rows(), 4);
    EXPECT_EQ(fila(grid(), 0), "1|K1|Kit|3|20.00||60.00||21");
    EXPECT_EQ(fila(grid(), 1), "|A1|     Pan|6|||||");
    EXPECT_EQ(fila(grid(), 2), "|A2|     Leche|3|||||");
    EXPECT_EQ(fila(grid(), 3), "||||||||");
}

// The price column by the side, the VAT-included box, the currency and the level.
TEST_F(frmUniversalLineasTest, PreciosPorLadoMonedaYNivel)
{
    ejecuta("NivelesP.mdb", "INSERT INTO NivelesP (CInt, Nivel, PBase, PBaseImp) VALUES (7, 2, 8.5, 9.35)");
    const struct {
        const char* tipo;
        bool ivaIncluido;
        int nivel;
        const char* moneda;
        const char* precio;
    } casos[] = {
        {"Fact", false, 1, "1", "10.00"}, {"Fact", true, 1, "1", "12.10"}, {"Ticket", false, 1, "1", "12.10"},
        {"Compras", false, 1, "1", "6.00"}, {"Fact", false, 1, "2", "1000"}, {"Fact", false, 2, "1", "8.50"},
        {"Ticket", false, 2, "1", "9.35"}, {"Compras", false, 2, "1", "6.00"},
    };
    for (const auto& c : casos) {
        Basico::Moneda_Activa = QString::fromLatin1(c.moneda);
        w = abreDoc(QString::fromLatin1(c.tipo));
        ASSERT_TRUE(w);
        Universal::Estado().NivelPrec = c.nivel;
        control<QCheckBox>(w, "chIvaIncluido")->setChecked(c.ivaIncluido);
        codigo("A1");
        EXPECT_EQ(texto("txtPrecio"), c.precio) << c.tipo << c.ivaIncluido << c.nivel << c.moneda;
        Universal::Estado().boPreguntaCierre = false;
        frmUniversal::Descarga();
        testing_support::flushDeletes();
    }
    Basico::Moneda_Activa = QStringLiteral("1");
}

// Each line entered sends two lines to the pole display.
TEST_F(frmUniversalLineasTest, VisorDelCliente)
{
    testing_support::PseudoTerminal com3{"VENDARO_PORT_COM3"};
    ASSERT_TRUE(com3.ok());
    testing_support::writeFile(m_carpeta.file("Serie_Def.ini"), "");
    ASSERT_TRUE(platform::writeLines(
        m_carpeta.file("ConfImpTicket.ini"),
        pos_test::confLines(" 2 ", "COM3 (Serie 3)", "chr(27) + chr(64)", ConfTicket::Sin_Corte, ConfTicket::Sin_Apertura,
                            "COM3 (Serie 3)^20")));
    Principal::Instala_Dispositivos_Lineas();
    w = abreDoc("Fact");
    ASSERT_TRUE(w);
    com3.read(100);
    codigo("A1");
    control<QLineEdit>(w, "txtUds")->setText("2");
    entra();
    EXPECT_EQ(com3.read(), QByteArray("\r\nPan                 \r\n\r\n   2 x 10.00 = 20.00\r\n"));
}

// The B key in the units box reads the scale.
TEST_F(frmUniversalLineasTest, TeclaBLeeLaBalanza)
{
    Universal::Dispositivos().Lee_Balanza = [] { return QStringLiteral("1.250"); };
    w = abreDoc("Fact");
    ASSERT_TRUE(w);
    auto* uds = control<QLineEdit>(w, "txtUds");
    uds->setFocus();
    key(uds, Qt::Key_B, QStringLiteral("b"));
    EXPECT_EQ(uds->text(), "1.250");
    // A comma typed in a number box is a point.
    uds->clear();
    key(uds, Qt::Key_1, "1");
    key(uds, Qt::Key_Comma, ",");
    key(uds, Qt::Key_5, "5");
    EXPECT_EQ(uds->text(), "1.5");
}

// Only typing fixes a rate, at the value the box then holds; picking a line drops it.
TEST_F(frmUniversalLineasTest, TipoFijadoAMano)
{
    w = abreDoc("Fact");
    ASSERT_TRUE(w);
    codigo("A1");
    entra();
    auto* iva = control<QLineEdit>(w, "txtPorcIva");
    EXPECT_EQ(iva->text(), "21");
    EXPECT_EQ(w->Iva_Fijado(), -1);
    iva->setText("10");
    EXPECT_EQ(w->Iva_Fijado(), -1);
    EXPECT_EQ(iva->text(), "21");
    iva->selectAll();
    key(iva, Qt::Key_1, "1");
    EXPECT_EQ(w->Iva_Fijado(), 1);
    key(iva, Qt::Key_0, "0");
    EXPECT_EQ(w->Iva_Fijado(), 10);
    EXPECT_EQ(texto("txtImpIva"), "1.00");
    EXPECT_EQ(texto("txtTotal"), "11.00");
    // A line picked: no action, the fixed rate goes.
    ModalAction ninguna([](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Gestión de líneas");
        EXPECT_FALSE(control(d, "cmdAccion(3)")->isEnabled());
        EXPECT_FALSE(control(d, "cmdAccion(4)")->isEnabled());
        static_cast<QDialog*>(d)->reject();
    });
    emit grid()->pressed(grid()->model()->index(0, 1));
    EXPECT_TRUE(ninguna.ran());
    EXPECT_EQ(w->Iva_Fijado(), -1);
    EXPECT_EQ(texto("txtPorcIva"), "21");
    EXPECT_EQ(texto("txtTotal"), "12.10");
}

// A rate typed with its decimals: the box keeps what is typed while the totals follow; leaving
// it shows the rate as a number.
TEST_F(frmUniversalLineasTest, TipoTecleadoConDecimales)
{
    w = abreDoc("Fact");
    ASSERT_TRUE(w);
    codigo("A1");
    entra();
    const auto teclea = [](QLineEdit* caja, const QString& texto) {
        caja->selectAll();
        for (QChar c : texto) {
            const Qt::Key k = c == u'.' ? Qt::Key_Period : c == u',' ? Qt::Key_Comma : Qt::Key(Qt::Key_0 + c.digitValue());
            key(caja, k, QString(c));
        }
    };
    const struct {
        const char* caja;
        const char* tecleado;
        const char* importe;
        const char* total;
    } casos[] = {
        {"txtPorcIva", "5.2", "txtImpIva", "10.52"},
        {"txtPorcIva", "5,2", "txtImpIva", "10.52"},
        {"txtPorcRec", "5.2", "txtImpRec", "11.04"},
        {"txtPorcRec", "5,2", "txtImpRec", "11.04"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.caja) + " " + c.tecleado);
        auto* caja = control<QLineEdit>(w, c.caja);
        teclea(caja, QString::fromLatin1(c.tecleado));
        EXPECT_EQ(caja->text().replace(u',', u'.'), "5.2");
        EXPECT_EQ(texto(c.importe), "0.52");
        EXPECT_EQ(texto("txtTotal"), c.total);
        emit caja->editingFinished();
        EXPECT_EQ(caja->text(), "5.2");
    }
    EXPECT_DOUBLE_EQ(w->Iva_Fijado(), 5.2);
    EXPECT_DOUBLE_EQ(w->REq_Fijado(), 5.2);
}

// The line actions: change, duplicate, delete.
TEST_F(frmUniversalLineasTest, AccionesDeLinea)
{
    w = abreDoc("Fact");
    ASSERT_TRUE(w);
    codigo("A1");
    entra();
    codigo("A2");
    entra();
    auto accion = [&](int fila, int indice) {
        ModalAction a([indice](QWidget* d) { click(control(d, QStringLiteral("cmdAccion(%1)").arg(indice))); });
        emit grid()->pressed(grid()->model()->index(fila, 2));
        EXPECT_TRUE(a.ran());
    };
    accion(1, 7);
    ASSERT_EQ(grid()->rows(), 4);
    EXPECT_EQ(fila(grid(), 1), "2|A2|Leche|1|1.00||1.00||10");
    EXPECT_EQ(fila(grid(), 2), "3|A2|Leche|1|1.00||1.00||10");
    EXPECT_EQ(texto("txtTotal"), "14.30");
    accion(0, 1);
    ASSERT_EQ(grid()->rows(), 3);
    EXPECT_EQ(fila(grid(), 0), "1|A2|Leche|1|1.00||1.00||10");
    accion(1, 2);
    EXPECT_EQ(w->Fila_Editada(), 1);
    EXPECT_EQ(texto("cmbConcepto"), "Leche");
    control<QLineEdit>(w, "txtUds")->setText("4");
    entra();
    ASSERT_EQ(grid()->rows(), 3);
    EXPECT_EQ(fila(grid(), 1), "2|A2|Leche|4|1.00||4.00||10");
}

// A ticket's total is enlarged once however often the panel is laid out.
TEST_F(frmUniversalLineasTest, TotalDelTicketAgrandadoUnaVez)
{
    w = abreDoc("Ticket");
    ASSERT_TRUE(w);
    for (int i = 0; i < 3; ++i)
        w->resize(w->width() + 10, w->height() + 10);
    auto* total = control<QLineEdit>(w, "txtTotal");
    EXPECT_NEAR(platform::geometryTwips(total).width(), 3500, 15);
    EXPECT_DOUBLE_EQ(total->font().pointSizeF(), 30);
    EXPECT_TRUE(control(w, "txtBase")->isHidden());
    EXPECT_EQ(texto("Label22"), "T O T A L");
}

// The print layout's marks hide totals columns.
TEST_F(frmUniversalLineasTest, MarcasDelFormatoOcultanColumnas)
{
    QStringList conf(120, QStringLiteral("0"));
    conf[72] = QStringLiteral("1");   // base
    conf[78] = QStringLiteral("1");   // surcharge
    conf.prepend(QStringLiteral("[*1*]"));
    ASSERT_TRUE(platform::writeLines(m_carpeta.file("ConfImpFact.ini"), conf));
    w = abreDoc("Fact");
    ASSERT_TRUE(w);
    w->show();
    EXPECT_TRUE(control(w, "txtBase")->isHidden());
    EXPECT_TRUE(control(w, "txtPorcRec")->isHidden());
    EXPECT_FALSE(control(w, "txtPorcIva")->isHidden());
    EXPECT_FALSE(control(w, "txtTotal")->isHidden());
    EXPECT_NEAR(platform::geometryTwips(control(w, "Label18")).x(), 10695 - 255 - (2100 + 2095 + 1515), 15);
}

// Enter in the code box: with fast entry on, a ticket's scanned article goes in at once; off,
// the units box waits. Enter in a ticket's units box with a price enters the line.
TEST_F(frmUniversalLineasTest, EntradaRapidaConElLector)
{
    w = abreDoc("Ticket");
    ASSERT_TRUE(w);
    auto* caja = control<QComboBox>(w, "cmbCodigo");
    caja->setEditText("A1");
    key(caja->lineEdit(), Qt::Key_Return, "\r");
    EXPECT_EQ(grid()->rows(), 1);
    EXPECT_EQ(texto("txtPrecio"), "12.10");
    key(control<QLineEdit>(w, "txtUds"), Qt::Key_Return, "\r");
    EXPECT_EQ(fila(grid(), 0), "1|A1|Pan|1|12.10||12.10||21");
    testing_support::writeFile(m_carpeta.file("Cursor.ini"), "1\r\n");
    Cursor::CursorRapido();
    caja->setEditText("A2");
    key(caja->lineEdit(), Qt::Key_Return, "\r");
    EXPECT_EQ(fila(grid(), 1), "2|A2|Leche|1|1.10||1.10||10");
    EXPECT_EQ(texto("txtTotal"), "13.20");
    // The same article scanned again, the box never left: looked up again.
    caja->setEditText("A2");
    key(caja->lineEdit(), Qt::Key_Return, "\r");
    EXPECT_EQ(fila(grid(), 2), "3|A2|Leche|1|1.10||1.10||10");
}

// A code typed at scanner speed, key by key, then Enter: the article's line whatever the box's
// inline completion left in it (the list's padding blanks, a longer code, both still selected
// or taken), and without any completion.
TEST_F(frmUniversalLineasTest, CodigoEscaneadoConYSinCompletar)
{
    articulo({"A12", "Harina", 2, 2.2, 1, 9});
    const QString pan = "1|A1|Pan|1|12.10||12.10||21";
    const QString harina = "1|A12|Harina|1|2.20||2.20||21";
    const struct {
        const char* tecleado;     // keys sent to the box
        QString completado;       // the box's text after the completion ("" none)
        bool seleccionado;        // the completed part still selected
        QString linea;
    } casos[] = {
        {"A1", "A1" + QString(23, ' '), true, pan},
        {"A1", "A1" + QString(23, ' '), false, pan},
        {"A1", "A12" + QString(22, ' '), true, pan},
        {"A12", "A12" + QString(22, ' '), true, harina},
        {"A12", "A12" + QString(22, ' '), false, harina},
        {"A1", "", false, pan},
        {"A12", "", false, harina},
    };
    testing_support::writeFile(m_carpeta.file("Cursor.ini"), "1\r\n");
    Cursor::CursorRapido();
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 -> '%2' %3").arg(c.tecleado, c.completado).arg(c.seleccionado).toStdString());
        w = abreDoc("Ticket");
        ASSERT_TRUE(w);
        auto* caja = control<QComboBox>(w, "cmbCodigo");
        testing_support::focusEvent(caja->lineEdit(), QEvent::FocusIn);
        const QString tecleado = QString::fromLatin1(c.tecleado);
        for (QChar letra : tecleado)
            key(caja->lineEdit(), letra.toUpper().unicode(), QString(letra));
        if (!c.completado.isEmpty()) {
            caja->lineEdit()->setText(c.completado);
            if (c.seleccionado)
                caja->lineEdit()->setSelection(int(tecleado.size()), int(c.completado.size() - tecleado.size()));
        }
        key(caja->lineEdit(), Qt::Key_Return, "\r");
        EXPECT_EQ(fila(grid(), 0), c.linea);
        Universal::Estado().boPreguntaCierre = false;
        frmUniversal::Descarga();
        testing_support::flushDeletes();
    }
}

// The insert button asks about a discount on an article that may not be discounted.
TEST_F(frmUniversalLineasTest, ArticuloNoRebajable)
{
    ventas("UPDATE Arts SET Rebajar = 1 WHERE CBarras = 'A1'");
    w = abreDoc("Fact");
    ASSERT_TRUE(w);
    codigo("A1");
    control<QLineEdit>(w, "txtDto")->setText("10");
    {
        platform::MessageScript m;
        m.answer(platform::MsgResult::No);
        entra();
        EXPECT_EQ(m.texts(), QStringList{"Dicho artículo no es rebajable. ¿ Desea no obstante introducirlo con dicho descuento ?"});
    }
    EXPECT_EQ(grid()->rows(), 1);
    {
        platform::MessageScript m;
        m.answer(platform::MsgResult::Yes);
        entra();
    }
    EXPECT_EQ(fila(grid(), 0), "1|A1|Pan|1|10.00|10|9.00||21");
}

// The entry row's price turned net and back by its two buttons.
TEST_F(frmUniversalLineasTest, ConversionDelPrecioDeLaEntrada)
{
    w = abreDoc("Fact");
    ASSERT_TRUE(w);
    codigo("A1");
    control<QLineEdit>(w, "txtPrecio")->setText("121");
    click(control(w, "Command8"));
    EXPECT_EQ(texto("txtPrecio"), "100.00");
    EXPECT_EQ(texto("txtTotal_Linea"), "100.00");
    EXPECT_TRUE(control(w, "Command8")->isHidden());
    click(control(w, "Command11"));
    EXPECT_EQ(texto("txtPrecio"), "121.00");
    EXPECT_TRUE(control(w, "Command11")->isHidden());
}

// A purchase line at another price than the article's asks to review the card; an order never.
TEST_F(frmUniversalLineasTest, VariacionDelPrecioDeCompra)
{
    for (const char* tipo : {"Compras", "Ped"}) {
        w = abreDoc(QString::fromLatin1(tipo));
        ASSERT_TRUE(w);
        codigo("A1");
        EXPECT_EQ(texto("txtPrecio"), "6.00");
        entra();
        control<QComboBox>(w, "cmbCodigo")->setEditText("A1");
        control<QComboBox>(w, "cmbConcepto")->setEditText("Pan");
        control<QLineEdit>(w, "txtPrecio")->setText("6.5");
        const bool compra = QLatin1String(tipo) == QLatin1String("Compras");
        ModalAction no([](QWidget* d) {
            EXPECT_EQ(control<QLabel>(d, "Label1")->text(),
                      "Existe variación en el precio de compra del artículo introducido. ¿Desea ver la ficha del "
                      "mismo para revisar sus precios?");
            click(control(d, "Command1"));
        });
        entra();
        EXPECT_EQ(no.ran(), compra) << tipo;
        Universal::Estado().boPreguntaCierre = false;
        frmUniversal::Descarga();
        testing_support::flushDeletes();
    }
}

// The fast-entry window: yes puts the mode in force at once; closing it without an answer is no.
TEST_F(frmUniversalLineasTest, VentanaDelRecorridoDelCursor)
{
    {
        ModalAction si([](QWidget* d) {
            EXPECT_EQ(d->windowTitle(), "Configuración del recorrido del cursor");
            EXPECT_TRUE(control<QLabel>(d, "Label6")->text().contains("\r\n\r\n     Por el contrario"));
            click(control(d, "Command1"));
        });
        frmCursor::Entrar();
        EXPECT_TRUE(si.ran());
    }
    EXPECT_EQ(testing_support::readFile(m_carpeta.file("Cursor.ini")), "1\r\n");
    EXPECT_TRUE(Cursor::boRapidoPermanente());
    {
        ModalAction cierra([](QWidget* d) { d->close(); });
        frmCursor::Entrar();
        EXPECT_TRUE(cierra.ran());
    }
    EXPECT_EQ(testing_support::readFile(m_carpeta.file("Cursor.ini")), "0\r\n");
    EXPECT_FALSE(Cursor::boRapidoPermanente());
}

// A concept missing from the article file: yes opens the article card for that line.
TEST_F(frmUniversalLineasTest, AltaDeArticuloDesdeLaLinea)
{
    w = abreDoc("Fact");
    ASSERT_TRUE(w);
    control<QComboBox>(w, "cmbConcepto")->setEditText("Bollo");
    control<QLineEdit>(w, "txtPrecio")->setText("2");
    ModalAction si([](QWidget* d) { click(control(d, "Command2")); });
    entra();
    EXPECT_TRUE(si.ran());
    EXPECT_EQ(fila(grid(), 0), "1||Bollo|1|2.00||2.00||21");
    frmArts* ficha = frmArts::Instancia();
    ASSERT_TRUE(ficha);
    EXPECT_EQ(ficha->iMision, 2);
    EXPECT_EQ(ficha->iPos, 0);
    // The card hands the new article back into the line.
    w->Pon_Celda(0, 1, "B9");
    w->Pon_Celda(0, 8, "10 + 1.4");
    w->Actualiza_Final();
    EXPECT_EQ(fila(grid(), 0), "1|B9|Bollo|1|2.00||2.00||10");
    EXPECT_EQ(texto("txtTotal"), "2.20");
    ficha->close();
    testing_support::flushDeletes();
}

// An article chosen in the article search with the supplier references shown goes into the line
// by its own code, even when its reference is another article's code.
TEST_F(frmUniversalLineasTest, ArticuloBuscadoConLaReferenciaALaVista)
{
    altaConReferencia("C1", "Candado", "D1", "5");
    altaConReferencia("D1", "Dado", "", "3");
    w = abreDoc("Fact");
    ASSERT_TRUE(w);
    const struct {
        const char* concepto;
        const char* codigo;
        const char* precio;
    } casos[] = {{"Candado", "C1", "5.00"}, {"Dado", "D1", "3.00"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.concepto);
        click(control(w, "Command5"));
        eligeConReferencias(c.concepto);
        EXPECT_EQ(texto("cmbCodigo"), QString::fromUtf8(c.codigo));
        EXPECT_EQ(texto("cmbConcepto"), QString::fromUtf8(c.concepto));
        EXPECT_EQ(texto("txtPrecio"), QString::fromUtf8(c.precio));
    }
}

// The converter's whole-document conversions: every price, then every amount from it.
TEST_F(frmUniversalLineasTest, ConversionesDeTodoElDocumento)
{
    w = abreDoc("Fact");
    ASSERT_TRUE(w);
    codigo("A1");
    control<QLineEdit>(w, "txtUds")->setText("2");
    entra();
    w->Convierte_En_Precio_Final(26.2);
    EXPECT_EQ(fila(grid(), 0), "1|A1|Pan|2|12.62||25.24||21");
    w->Convierte_En_Base();
    EXPECT_EQ(fila(grid(), 0), "1|A1|Pan|2|10.43||20.86||21");
    EXPECT_EQ(grid()->row(), 1);
}

// A discount for every line touches only the lines with units; their amounts follow.
TEST_F(frmUniversalLineasTest, DescuentoATodasLasLineas)
{
    ventas("INSERT INTO Clientes (Codigo, Nombre, Descuento) VALUES ('1', 'Con diez', 10)");
    w = abreDoc("Alb");
    ASSERT_TRUE(w);
    grid()->setRows(3);
    grid()->setRowTexts(0, {"1", "A", "Uno", "3", "2.00", "", "6.00", "", "21"});
    grid()->setRowTexts(1, {"2", "", "Portes", "", "", "", "4", "", "21"});
    control<QComboBox>(w, "cmbClientes")->setCurrentText("Con diez");
    {
        platform::MessageScript m;
        m.answer(platform::MsgResult::Yes);
        w->Fija_Datos_Cliente();
        EXPECT_EQ(m.texts().size(), 1);
    }
    EXPECT_EQ(fila(grid(), 0), "1|A|Uno|3|2.00|10|5.40||21");
    EXPECT_EQ(fila(grid(), 1), "2||Portes||||4||21");
    EXPECT_EQ(texto("txtBase"), "9.40");
}

// The number boxes of the entry row take a decimal comma or point and thousands points; text
// that is no number is told by its box's caption and writes no line.
TEST_F(frmUniversalLineasTest, NumerosTecleadosEnLaLinea)
{
    w = abreDoc("Fact");
    ASSERT_TRUE(w);
    struct Caso {
        const char* uds;
        const char* precio;
        const char* dto;
        const char* total;   // typed last when given (the price follows it)
        const char* campo;   // the box refused, nullptr when the line goes in
        const char* linea;   // the line written, without its number
        const char* mensaje = nullptr;   // the refusal, when not "no es un número"
    };
    const Caso casos[] = {
        {"1,10", "10", "", nullptr, nullptr, "A1|Pan|1.10|10.00||11.00||21"},
        {"1.10", "20", "", nullptr, nullptr, "A1|Pan|1.10|20.00||22.00||21"},
        {"1", "1.234,56", "", nullptr, nullptr, "A1|Pan|1|1234.56||1234.56||21"},
        {"2", "10", "2,5", nullptr, nullptr, "A1|Pan|2|10.00|2.5|19.50||21"},
        {"2", "10", "", "1.234,50", nullptr, "A1|Pan|2|617.25||1234.50||21"},
        {"1.000", "3", "", nullptr, nullptr, "A1|Pan|1.000|3.00||3.00||21"},
        {"abc", "10", "", nullptr, "Uds.", nullptr},
        {"2", "abc", "", nullptr, "Prec. Unit.", nullptr},
        {"2", "10", "5 %", nullptr, "%Dto", nullptr},
        {"2", "10", "", "abc", "Total", nullptr},
        {"1,2,3", "10", "", nullptr, "Uds.", nullptr},
        {"1e20", "0", "", nullptr, "Uds.", nullptr},
        // Units bounded as at the till: a scanned code in the units box is no quantity.
        {"8412345678901", "0", "", nullptr, "Uds.", nullptr,
         "La cantidad \"8412345678901\" no es válida: escriba un número de hasta 999.999,99 unidades."},
        {"1.000.000", "1", "", nullptr, "Uds.", nullptr,
         "La cantidad \"1.000.000\" no es válida: escriba un número de hasta 999.999,99 unidades."},
        {"999.999,99", "0", "", nullptr, nullptr, "A1|Pan|999999.99|0.00||0.00||"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.uds + std::string(" ") + c.precio + " " + c.dto + " " + (c.total ? c.total : ""));
        codigo("A1");
        control<QLineEdit>(w, "txtUds")->setText(QString::fromLatin1(c.uds));
        control<QLineEdit>(w, "txtPrecio")->setText(QString::fromLatin1(c.precio));
        control<QLineEdit>(w, "txtDto")->setText(QString::fromLatin1(c.dto));
        if (c.total)
            control<QLineEdit>(w, "txtTotal_Linea")->setText(QString::fromLatin1(c.total));
        const std::vector<QString> antes = [this] {
            std::vector<QString> filas;
            for (int r = 0; r < grid()->rows(); ++r)
                filas.push_back(fila(grid(), r));
            return filas;
        }();
        platform::MessageScript m;
        if (c.campo)
            m.answer(platform::MsgResult::Ok);
        entra();
        if (c.campo) {
            EXPECT_EQ(m.texts(), QStringList{c.mensaje ? QString::fromUtf8(c.mensaje)
                                                       : QStringLiteral("«%1» no es un número válido. Escriba solo cifras, "
                                                                        "con coma decimal si hace falta (por ejemplo, 1,10).")
                                                             .arg(QString::fromLatin1(c.campo))});
            ASSERT_EQ(grid()->rows(), int(antes.size()));
            for (int r = 0; r < grid()->rows(); ++r)
                EXPECT_EQ(fila(grid(), r), antes[size_t(r)]);
            continue;
        }
        EXPECT_TRUE(m.texts().isEmpty());
        ASSERT_EQ(grid()->rows(), int(antes.size()) + 1);
        EXPECT_EQ(fila(grid(), grid()->rows() - 2).section(u'|', 1), QString::fromLatin1(c.linea));
    }
}

// A line's discount is a percentage from 0 to 100: beyond it the box is told and no line is
// written (150 % gave a line below zero).
TEST_F(frmUniversalLineasTest, DescuentoDeLineaEntreCeroYCien)
{
    w = abreDoc("Fact");
    ASSERT_TRUE(w);
    const struct {
        const char* dto;
        const char* linea;   // nullptr: refused
    } casos[] = {
        {"150", nullptr},
        {"-5", nullptr},
        {"100,01", nullptr},
        {"100", "A1|Pan|2|10.00|100|0.00||"},
        {"0", "A1|Pan|2|10.00|0|20.00||21"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dto);
        codigo("A1");
        control<QLineEdit>(w, "txtUds")->setText(QStringLiteral("2"));
        control<QLineEdit>(w, "txtPrecio")->setText(QStringLiteral("10"));
        control<QLineEdit>(w, "txtDto")->setText(QString::fromLatin1(c.dto));
        const int filas = grid()->rows();
        platform::MessageScript m;
        if (!c.linea)
            m.answer(platform::MsgResult::Ok);
        entra();
        if (!c.linea) {
            EXPECT_EQ(m.texts(), QStringList{QStringLiteral("«%Dto» ha de ser un porcentaje de 0 a 100.")});
            EXPECT_EQ(grid()->rows(), filas);
            continue;
        }
        EXPECT_TRUE(m.texts().isEmpty());
        ASSERT_EQ(grid()->rows(), filas + 1);
        EXPECT_EQ(fila(grid(), grid()->rows() - 2).section(u'|', 1), QString::fromLatin1(c.linea));
    }
}

// The lines' cells show their numbers whole: a discount of 12.5 or 100.00 is never cut to "1…".
TEST_F(frmUniversalLineasTest, CeldasDeLasLineasEnteras)
{
    w = abreDoc("Fact");
    ASSERT_TRUE(w);
    w->resize(1000, 700);
    QCoreApplication::processEvents();
    const struct {
        const char* uds;
        const char* precio;
        const char* dto;
    } casos[] = {{"2", "10", "12.5"}, {"1", "1234.56", "100.00"}, {"125", "0.99", "33.33"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dto);
        codigo("A1");
        control<QLineEdit>(w, "txtUds")->setText(QString::fromLatin1(c.uds));
        control<QLineEdit>(w, "txtPrecio")->setText(QString::fromLatin1(c.precio));
        control<QLineEdit>(w, "txtDto")->setText(QString::fromLatin1(c.dto));
        entra();
    }
    QCoreApplication::processEvents();
    platform::Grid* g = grid();
    ASSERT_EQ(g->rows(), 4);
    for (int r = 0; r < 3; ++r) {
        for (int col : {3, 4, 5, 6}) {
            const QString t = g->textMatrix(r, col);
            SCOPED_TRACE((QString::number(r) + u' ' + t).toStdString());
            // The cell's width in pixels holds the text and the view's margins of 3 each side.
            EXPECT_GE(g->colWidth(col) / 15, g->fontMetrics().horizontalAdvance(t) + 6);
        }
    }
    EXPECT_EQ(g->textMatrix(0, 5), QStringLiteral("12.5"));
}

namespace {

// Waits `ms` milliseconds with the event loop running, as the window does between two keys.
void esperaLineas(int ms)
{
    QEventLoop bucle;
    QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
    bucle.exec();
}

// One key as the window system delivers it: to the open pop-up list when there is one, else to
// the control that has the focus.
void teclaLineas(int tecla, const QString& texto = QString())
{
    QWidget* destino = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
    ASSERT_NE(destino, nullptr);
    testing_support::keyEvent(destino, QEvent::KeyPress, tecla, texto);
    testing_support::keyEvent(destino, QEvent::KeyRelease, tecla, texto);
}

// A scanner: every character of `codigo`, `ms` apart, then Enter.
void escaneaLineas(const QString& codigo, int ms)
{
    for (QChar c : codigo) {
        teclaLineas(c.unicode(), QString(c));
        esperaLineas(ms);
    }
    teclaLineas(Qt::Key_Return, QStringLiteral("\r"));
    esperaLineas(ms);
}

} // namespace

// A 13-digit code scanned into the quote and the invoice editors at 5, 8 and 150 ms per key,
// with the completion list opening as it is typed (other codes share its beginning), and a code
// picked from that list: Enter loads the article's concept and price and goes to the units.
TEST_F(frmUniversalLineasTest, CodigoEscaneadoConListaAbierta)
{
    articulo({"8412345678905", "Aceite de oliva", 4.5, 5, 3, 20});
    articulo({"84123456789050", "Aceite de girasol", 2.25, 2.5, 1, 21});
    articulo({"8412345678912", "Vinagre", 1.2, 1.3, 0.5, 22});
    for (const char* tipo : {"Pres", "Fact"}) {
        for (int ms : {5, 8, 150}) {
            SCOPED_TRACE(QStringLiteral("%1 a %2 ms").arg(QLatin1String(tipo)).arg(ms).toStdString());
            w = abreDoc(QString::fromLatin1(tipo));
            ASSERT_TRUE(w);
            w->show();
            w->activateWindow();
            for (int i = 0; i < 50 && QApplication::activeWindow() != w->window(); ++i)
                esperaLineas(10);
            auto* caja = control<QComboBox>(w, "cmbCodigo");
            caja->setFocus();
            esperaLineas(10);
            ASSERT_EQ(QApplication::focusWidget(), caja);
            escaneaLineas("8412345678905", ms);
            EXPECT_EQ(texto("cmbCodigo"), "8412345678905");
            EXPECT_EQ(texto("cmbConcepto"), "Aceite de oliva");
            EXPECT_EQ(texto("txtPrecio"), "4.50");
            EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>(w, "txtUds"));
            // Units and price typed on: the line is the article's.
            for (int i = 0; i < 4; ++i)
                teclaLineas(Qt::Key_Return, QStringLiteral("\r"));
            EXPECT_EQ(fila(grid(), 0), "1|8412345678905|Aceite de oliva|1|4.50||4.50||21");
            EXPECT_EQ(QApplication::focusWidget(), caja);

            // The beginning typed, the second entry of the list picked with the arrow keys.
            for (QChar c : QStringLiteral("841234567890"))
                teclaLineas(c.unicode(), QString(c));
            esperaLineas(10);
            ASSERT_TRUE(QApplication::activePopupWidget());
            teclaLineas(Qt::Key_Down);
            teclaLineas(Qt::Key_Down);
            teclaLineas(Qt::Key_Return, QStringLiteral("\r"));
            EXPECT_EQ(texto("cmbConcepto"), "Aceite de girasol");
            EXPECT_EQ(texto("txtPrecio"), "2.25");
            Universal::Estado().boPreguntaCierre = false;
            frmUniversal::Descarga();
            testing_support::flushDeletes();
            w = nullptr;
        }
    }
}

// An unknown concept typed and taken on with Enter: the question comes with No marked, so the
// Enter typed on answers No and no card opens; the line is the text line typed. Answered Sí on
// purpose, the card opens beside the delivery note, which stays open, unsaved, with its lines.
TEST_F(frmUniversalLineasTest, ConceptoDesconocidoPreguntaAntesDeLaFicha)
{
    w = abreDoc("Alb");
    ASSERT_TRUE(w);
    w->show();
    const auto activa = [this] {
        w->activateWindow();
        for (int i = 0; i < 50 && QApplication::activeWindow() != w->window(); ++i)
            esperaLineas(10);
    };
    activa();
    const auto tecleaConcepto = [this](const QString& concepto) {
        // No event loop runs before the question: its window is the first one to drive.
        control<QComboBox>(w, "cmbConcepto")->setFocus();
        for (QChar c : concepto)
            teclaLineas(c.unicode(), QString(c));
        teclaLineas(Qt::Key_Return, QStringLiteral("\r"));   // to the units
        teclaLineas(Qt::Key_Return, QStringLiteral("\r"));   // to the price
        teclaLineas(Qt::Key_3, QStringLiteral("3"));
        for (int i = 0; i < 3; ++i)                         // discount, total, insert
            teclaLineas(Qt::Key_Return, QStringLiteral("\r"));
    };
    {
        ModalAction pregunta([](QWidget* d) {
            EXPECT_EQ(control<QLabel>(d, "Label1")->text(), "Dicho Artículo no fue dado de alta. ¿ Desea darlo de alta ahora ?");
            ASSERT_TRUE(d->focusWidget());
            EXPECT_EQ(d->focusWidget()->objectName(), "Command1");
            testing_support::key(d->focusWidget(), Qt::Key_Return, QStringLiteral("\r"));
        });
        tecleaConcepto(QStringLiteral("Tornillos"));
        EXPECT_TRUE(pregunta.ran());
    }
    EXPECT_EQ(frmArts::Instancia(), nullptr);
    EXPECT_EQ(fila(grid(), 0), "1||Tornillos|1|3.00||3.00||21");
    activa();
    {
        ModalAction pregunta([](QWidget* d) { click(control(d, "Command2")); });
        tecleaConcepto(QStringLiteral("Arandelas"));
        EXPECT_TRUE(pregunta.ran());
    }
    ASSERT_NE(frmArts::Instancia(), nullptr);
    EXPECT_EQ(frmUniversal::Instancia(), w);
    EXPECT_EQ(fila(grid(), 1), "2||Arandelas|1|3.00||3.00||21");
    frmArts::Instancia()->close();
    testing_support::flushDeletes();
    EXPECT_EQ(frmUniversal::Instancia(), w);
    EXPECT_EQ(grid()->rows(), 3);
    EXPECT_EQ(leeUno(Basico::Nombre_Base_Ano(2026), "SELECT COUNT(*) FROM GralAlb"), "0");
}

// On a repair order at the sizes a shop's screen gives, the repair data button, the labour button
// and the labour total cover no other control, and the total is wholly out from under its button.
TEST_F(frmUniversalLineasTest, BotonesDelTallerNoTapan)
{
    for (const QSize tamano : {QSize(1000, 640), QSize(1340, 700)}) {
        SCOPED_TRACE(tamano.width());
        w = abreDoc("Reps");
        ASSERT_TRUE(w);
        w->resize(tamano);
        w->show();
        QApplication::processEvents();
        control<QLabel>(w, "lblMObra")->setText("1,234.50");
        if (qEnvironmentVariableIsSet("VENDARO_CAPTURA"))
            w->grab().save(QStringLiteral("/tmp/reps_%1.png").arg(tamano.width()));
        const auto caja = [this](QWidget* c) { return QRect(c->mapTo(w, QPoint(0, 0)), c->size()); };
        for (const char* nombre : {"Command6", "Command3", "lblMObra"}) {
            QWidget* taller = control(w, QString::fromLatin1(nombre));
            ASSERT_TRUE(taller->isVisible()) << nombre;
            for (QWidget* otro : w->findChildren<QWidget*>()) {
                if (otro == taller || !otro->isVisible() || otro->parentWidget() != w)
                    continue;
                EXPECT_FALSE(caja(taller).intersects(caja(otro)))
                    << nombre << " covers " << otro->objectName().toStdString();
            }
        }
        Universal::Estado().boPreguntaCierre = false;
        frmUniversal::Descarga();
        testing_support::flushDeletes();
        w = nullptr;
    }
}
