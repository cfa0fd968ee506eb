// What the payment window asks as a shop meets it, on a new shop through the editor's own keys
// and windows: a desk document with a final discount typed with a comma, F6, the window's total,
// what it proposes and what "Faltan" names, the amount the cashier hands over accepted; a document
// made through "Pasar a" from a desk ticket paid before, the window asking only what is owed now
// and showing what was taken apart. Read back by the stored row, the customer's balance, the
// receipt "Pasar a" makes and every reader of the day.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <set>

#include "common/window_driver.h"
#include "common/window_keyboard.h"
#include "dialogs/Cor.h"
#include "dialogs/YesNoMem.h"
#include "documents/editor_tienda_nueva.h"
#include "documents/Pasar.h"
#include "documents/windows/frmUniversal.h"
#include "platform/windows/Grid.h"
#include "common/pty.h"
#include "pos/Aperturas.h"
#include "pos/ConfTicket.h"
#include "pos/windows/frmcobroTactil.h"
#include "pos/windows/ticket_escritorio.h"
#include "shell/dispositivos_documentos.h"

using dias_tienda::Cifras;
using dias_tienda::Dia;
using testing_support::click;
using testing_support::control;
using testing_support::ModalAction;

namespace {

const QDate kPrimero(2025, 5, 14);
const QDate kSegundo(2025, 5, 15);

qint64 centimos(const QString& texto)
{
    return std::llround(Basico::Numero_Tecleado(texto) * 100);
}

QString importe(qint64 c)
{
    return Basico::Importe_SQL(double(c) / 100);
}

// What the payment window showed and what the cashier did there.
struct Cobro {
    bool abierta = false;
    qint64 total = 0;                      // lblTotal: what it asks
    QString tomado;                        // "Cobrado antes: ..." when shown
    std::map<QString, qint64> propuesto;   // its rows as it opened, by method
    QString faltan;                        // "Faltan:" and its amount, with every row cleared
    QString cambio;                        // its change caption and amount once the amount is typed
};

class CobroComoTiendaTest : public EditorTiendaNuevaTest {
protected:
    void SetUp() override
    {
        EditorTiendaNuevaTest::SetUp();
        ASSERT_TRUE(Cor::Asegura_Tabla(QStringLiteral("TDescAbs")));
        ASSERT_EQ(Cor::Inserta_Nombre(QStringLiteral("TDescAbs"), QStringLiteral("Promo")), Cor::Alta::Hecha);
        ASSERT_TRUE(YesNoMem::Graba_Respuesta(QStringLiteral("No se han impreso los datos. ¿Desea imprimirlos ahora?"),
                                              QStringLiteral("Atención"), 2));
        // A new ticket names the series' cash customer, as the program's start sets it.
        Universal::Ganchos().Cliente_Defecto = [](const QString& serie) {
            return ConfTicket::Devuelve_Cliente_Defecto(serie).value_or(QString());
        };
    }
    void TearDown() override
    {
        Universal::Ganchos().Cliente_Defecto = {};
        EditorTiendaNuevaTest::TearDown();
    }

    // A new document of the desk: the customer, one line of "A1" at `precio` (with its VAT on a
    // ticket) and `tasa`, the final discount "Promo" typed key by key.
    static frmUniversal* escribe(const QString& tipo, bool registrado, const char* precio, const char* tasa, const char* descuento,
                                 const char* uds = "1")
    {
        frmUniversal* w = abre(tipo);
        if (!w)
            return nullptr;
        // (the cash customer chosen on a document other than a ticket, which names it already)
        if (registrado || tipo != QLatin1String("Ticket")) {
            control<QComboBox>(w, "cmbClientes")->setCurrentText(registrado ? dias_tienda::kCliente : QStringLiteral("VENTAS CONTADO"));
            w->Establece_Comunes_Clientes();
        }
        auto* codigo = control<QComboBox>(w, "cmbCodigo");
        codigo->setFocus();
        testing_support::focusEvent(codigo, QEvent::FocusIn);
        codigo->setEditText(QStringLiteral("A1"));
        testing_support::focusEvent(codigo, QEvent::FocusOut);
        control<QLineEdit>(w, "txtUds")->setText(QString::fromLatin1(uds));
        control<QLineEdit>(w, "txtPrecio")->setText(QString::fromLatin1(precio));
        control<QComboBox>(w, "cmbTasa")->setCurrentText(QString::fromLatin1(tasa));
        click(control(w, "Picture3"));
        if (*descuento) {
            control<QComboBox>(w, "cmbTDescuento")->setCurrentText(QStringLiteral("Promo"));
            tecleaEn(control<QLineEdit>(w, "txtDtoAbs"), QString::fromLatin1(descuento));
        }
        return w;
    }

    // The payment window as it opens on what `abre` does: read, every row cleared, `entrega` in
    // the row of `forma` (what it asks when not given), accepted, the change closed.
    static Cobro enVentana(const std::function<void()>& abreVentana, const QString& forma, std::optional<qint64> entrega = std::nullopt)
    {
        Cobro c;
        ModalAction cobro([&](QWidget* d) {
            c.abierta = d->objectName() == QLatin1String("frmTicket");
            if (!c.abierta)
                return;
            c.total = centimos(control<QLabel>(d, "lblTotal")->text());
            if (auto* t = control<QLabel>(d, "lblTomado"); t->isVisibleTo(d))
                c.tomado = t->text();
            QLineEdit* elegida = nullptr;
            std::vector<QLineEdit*> filas;
            for (int i = 0; auto* l = d->findChild<QLabel*>(QStringLiteral("Label3(%1)").arg(i)); ++i) {
                auto* e = control<QLineEdit>(d, QStringLiteral("txtEntregado(%1)").arg(i));
                const QString metodo = l->text().chopped(2);
                if (const qint64 x = centimos(e->text()); x != 0)
                    c.propuesto[metodo] = x;
                filas.push_back(e);
                if (metodo == forma)
                    elegida = e;
            }
            ASSERT_TRUE(elegida) << forma.toStdString();
            for (QLineEdit* e : filas)
                e->clear();
            c.faltan = control<QLabel>(d, "Label4")->text() + u' ' + control<QLabel>(d, "lblCambio")->text();
            elegida->setText(importe(entrega.value_or(c.total)));
            c.cambio = control<QLabel>(d, "Label4")->text() + u' ' + control<QLabel>(d, "lblCambio")->text();
            QPointer<QWidget> ventana(d);
            click(control<QPushButton>(d, "cmdOk"));
            if (ventana && ventana->isVisible())
                click(control<QPushButton>(ventana, "Command7"));
        });
        abreVentana();
        return c;
    }

    // The payment window as it opens on what `abre` does, read, then its rows set to `filas` by
    // method when given (the rest cleared), else left as it proposes; accepted, the change closed.
    // What it said besides (a refusal) in `dicho`.
    static Cobro comoPropone(const std::function<void()>& abreVentana, const std::optional<std::map<QString, qint64>>& filas = std::nullopt,
                             QStringList* dicho = nullptr)
    {
        Cobro c;
        platform::MessageScript s;
        s.acceptNotices();
        ModalAction cobro([&](QWidget* d) {
            c.abierta = d->objectName() == QLatin1String("frmTicket");
            if (!c.abierta)
                return;
            c.total = centimos(control<QLabel>(d, "lblTotal")->text());
            if (auto* t = control<QLabel>(d, "lblTomado"); t->isVisibleTo(d))
                c.tomado = t->text();
            for (int i = 0; auto* l = d->findChild<QLabel*>(QStringLiteral("Label3(%1)").arg(i)); ++i) {
                auto* e = control<QLineEdit>(d, QStringLiteral("txtEntregado(%1)").arg(i));
                const QString metodo = l->text().chopped(2);
                if (const qint64 x = centimos(e->text()); x != 0)
                    c.propuesto[metodo] = x;
                if (filas)
                    e->setText(filas->count(metodo) ? importe(filas->at(metodo)) : QString());
            }
            c.cambio = control<QLabel>(d, "Label4")->text() + u' ' + control<QLabel>(d, "lblCambio")->text();
            QPointer<QWidget> ventana(d);
            click(control<QPushButton>(d, "cmdOk"));
            if (ventana && ventana->isVisible())
                click(control<QPushButton>(ventana, "Command7"));
        });
        abreVentana();
        if (dicho)
            *dicho = s.texts();
        else
            EXPECT_TRUE(s.texts().isEmpty()) << s.texts().join(u'\n').toStdString();
        return c;
    }

    static void pulsaF6(frmUniversal* w)
    {
        testing_support::giveKeyboard(w);
        testing_support::keyboardKey(Qt::Key_F6);
    }

    // F6 on the editor: its save through the payment window.
    static Cobro f6(frmUniversal* w, const QString& forma, std::optional<qint64> entrega = std::nullopt)
    {
        return enVentana(
            [w] {
                testing_support::giveKeyboard(w);
                testing_support::keyboardKey(Qt::Key_F6);
            },
            forma, entrega);
    }

    // The receipt "Pasar a" prepares of the document open in the editor, in cents.
    static qint64 recibo(frmUniversal* w)
    {
        std::vector<Universal::Recibo_Preparado> recibos;
        const auto gancho = std::exchange(Universal::Ganchos().Recibo, [&recibos](const Universal::Recibo_Preparado& p) { recibos.push_back(p); });
        EXPECT_EQ(pasaA(w, QStringLiteral("Recibo")), QStringList {Universal::kMsgReciboPreparado});
        Universal::Ganchos().Recibo = gancho;
        return recibos.size() == 1 ? centimos(recibos.front().Importe) : -1;
    }

    static void cierra()
    {
        Universal::Estado().boPreguntaCierre = false;
        frmUniversal::Descarga();
        testing_support::flushDeletes();
    }
};

// A desk document typed and saved with F6, the cashier handing over what the window asks by one
// method.
struct Fila_Escritorio {
    const char* nombre;
    const char* tipo;
    bool registrado;        // the customer on file, else the shop's cash customer
    const char* precio;     // one unit of "A1"
    const char* tasa;
    const char* descuento;  // "Promo", typed with a comma
    const char* forma;      // the row the cashier fills
    qint64 pide;            // the payable, worked by hand
    qint64 saldo;           // the customer's balance after it
};

void PrintTo(const Fila_Escritorio& f, std::ostream* os)
{
    *os << f.nombre;
}

class CobroEscritorioTest : public CobroComoTiendaTest, public ::testing::WithParamInterface<Fila_Escritorio> {};

TEST_P(CobroEscritorioTest, PideYTomaElPagable)
{
    const Fila_Escritorio& f = GetParam();
    const QString tipo = QString::fromLatin1(f.tipo);
    frmUniversal* w = escribe(tipo, f.registrado, f.precio, f.tasa, f.descuento);
    ASSERT_TRUE(w);
    const Cobro c = f6(w, QString::fromLatin1(f.forma));
    ASSERT_TRUE(c.abierta);
    EXPECT_EQ(c.total, f.pide) << "lo que pide";
    EXPECT_TRUE(c.tomado.isEmpty()) << c.tomado.toStdString();
    EXPECT_EQ(c.faltan.toStdString(), "Faltan: " + importe(f.pide).toStdString());
    cierra();
    const qint32 numero = ultimo(f.tipo);
    ASSERT_GT(numero, 0);
    EXPECT_EQ(pagable(f.tipo, numero, 2025), f.pide) << "lo guardado";
    EXPECT_EQ(saldo(), f.saldo) << "el saldo";
    const bool aCuenta = QLatin1String(f.forma) == QLatin1String("Pendiente");
    Cifras dia = Dia {.Venta = f.pide, .Efectivo = aCuenta ? 0 : f.pide, .Pendiente = aCuenta ? f.pide : 0}.Cifras_Esperadas();
    if (!f.registrado)
        dia.Clientes = 0;
    EXPECT_EQ(lee(kPrimero), dia);
    if (tipo != QLatin1String("Ticket")) {
        w = abre(tipo, numero);
        ASSERT_TRUE(w);
        EXPECT_EQ(recibo(w), f.pide) << "el recibo";
        cierra();
    } else {
        // The till reads it at its payable, and "Cobrar" keeps it so.
        Tactil::Ticket t;
        t.Filas_Visibles = 8;
        t.Numero_Ticket = numero;
        t.Ano = 2025;
        ASSERT_TRUE(Tactil::Muestra_Ticket(t));
        EXPECT_EQ(std::llround(Tactil::Total_Mostrado(t) * 100), f.pide) << "la caja";
        const cobroTactil::Fin fin = cobraSinImprimir(t, {{QStringLiteral("Efectivo"), f.pide}});
        ASSERT_TRUE(fin.ok) << fin.error.toStdString();
        EXPECT_EQ(pagable(f.tipo, numero, 2025), f.pide) << "tras Cobrar";
        EXPECT_EQ(lee(kPrimero), dia);
    }
}

const Fila_Escritorio kEscritorio[] = {
    // 19.99 at 4 %: 20.79; 0.79 off.
    {"FacturaEnEfectivo", "Fact", true, "19.99", "4", "0,79", "Efectivo", 2000, 0},
    {"FacturaACuenta", "Fact", true, "19.99", "4", "0,79", "Pendiente", 2000, 2000},
    {"FacturaDeContado", "Fact", false, "19.99", "4", "0,79", "Efectivo", 2000, 0},
    // 11.50 at 10 %: 12.65; 2.65 off.
    {"AlbaranEnEfectivo", "Alb", true, "11.50", "10", "2,65", "Efectivo", 1000, 0},
    {"AlbaranACuenta", "Alb", true, "11.50", "10", "2,65", "Pendiente", 1000, 1000},
    // 12.10 with its VAT; 2.10 off.
    {"TicketDeContado", "Ticket", false, "12.10", "21", "2,10", "Efectivo", 1000, 0},
};

INSTANTIATE_TEST_SUITE_P(Documentos, CobroEscritorioTest, ::testing::ValuesIn(kEscritorio),
                         [](const ::testing::TestParamInfo<Fila_Escritorio>& i) { return std::string(i.param.nombre); });

// A desk ticket of 20.00 paid in cash on one day, passed the next into a repair order given an
// hour of labour or into a quote given a line, and on from there: the window asks what is owed
// now and shows the 20.00 taken apart; the cashier hands over what is owed now in cash.
struct Fila_Cadena {
    const char* nombre;
    bool registrado;
    const char* medio;     // "Parte de Reparación" or "Presupuesto"
    const char* destino;   // "Factura" or "Ticket"
    // Whether the window opens as it is made (else it is left owed and paid with F6 on it).
    bool alPasar;
    qint64 pide, pagable;                  // owed now, and the whole payable
    std::map<QString, qint64> propuesto;   // the window's rows as it opens
};

void PrintTo(const Fila_Cadena& f, std::ostream* os)
{
    *os << f.nombre;
}

class CobroCadenaTest : public CobroComoTiendaTest, public ::testing::WithParamInterface<Fila_Cadena> {};

TEST_P(CobroCadenaTest, PideSoloLoQueSeDebeAhora)
{
    const Fila_Cadena& f = GetParam();
    frmUniversal* w = escribe(QStringLiteral("Ticket"), f.registrado, "20.00", "21", "");
    ASSERT_TRUE(w);
    ASSERT_TRUE(f6(w, QStringLiteral("Efectivo")).abierta);
    cierra();
    const qint32 ticket = ultimo("Ticket");
    ASSERT_GT(ticket, 0);
    const Cifras primero = lee(kPrimero);
    EXPECT_EQ(primero.Ventas, 2000);

    a(kSegundo, 10);
    const bool parte = QString::fromUtf8(f.medio) == QStringLiteral("Parte de Reparación");
    const char* medio = parte ? "Reps" : "Pres";
    const qint32 m = pasa("Ticket", ticket, 2025, f.medio).Numero;
    ASSERT_GT(m, 0);
    Universal::Origen_Paso o = escritorio_test::enEditor(medio, m, QString());
    if (parte)
        o.d.doc.Obra.push_back({QStringLiteral("Revisión"), 1, 10.00, 0, 10.00});
    else
        lineaMas(o.d, "A1");
    escritorio_test::totales(o.d, false);
    ASSERT_TRUE(escritorio_test::graba(o.d).ok);

    const char* tipo = QLatin1String(f.destino) == QLatin1String("Ticket") ? "Ticket" : "Fact";
    w = abre(QString::fromLatin1(medio), m);
    ASSERT_TRUE(w);
    Cobro c;
    QStringList dicho;
    if (f.alPasar) {
        // The payment window opens as it is made.
        dicho = pasaA(w, QString::fromUtf8(f.destino),
                      [&c](QPushButton* ok) { c = enVentana([ok] { click(ok); }, QStringLiteral("Efectivo")); });
    } else {
        dicho = pasaA(w, QString::fromUtf8(f.destino));
        // Made owed, open in the editor: F6 on it.
        w = frmUniversal::Instancia();
        ASSERT_TRUE(w);
        ASSERT_EQ(w->Documento_Actual().doc.Nombre_Form, QString::fromLatin1(tipo));
        c = f6(w, QStringLiteral("Efectivo"));
    }
    EXPECT_EQ(dicho.join(u'\n').toStdString(), Universal::kMsgPasoHecho.toStdString());
    ASSERT_TRUE(c.abierta);
    EXPECT_EQ(c.total, f.pide) << "lo que pide";
    EXPECT_EQ(c.tomado.toStdString(),
              "Cobrado antes: 20.00 de " + importe(f.pagable).toStdString() + ". A cobrar: " + importe(f.pide).toStdString());
    EXPECT_EQ(c.propuesto, f.propuesto);
    EXPECT_EQ(c.faltan.toStdString(), "Faltan: " + importe(f.pide).toStdString());
    cierra();

    const qint32 hecho = ultimo(tipo);
    EXPECT_EQ(pagable(tipo, hecho, 2025), f.pagable);
    EXPECT_EQ(lee(kPrimero), primero);
    Cifras segundo = Dia {.Venta = f.pide, .Efectivo = f.pide}.Cifras_Esperadas();
    if (!f.registrado)
        segundo.Clientes = 0;
    EXPECT_EQ(lee(kSegundo), segundo);
    EXPECT_EQ(saldo(), 0);
    // Paid: its window the day after shows all that was taken apart and proposes nothing.
    a(kSegundo.addDays(1), 9);
    EXPECT_EQ(ofrecido(tipo, hecho, QString(), 2025), (std::map<QString, qint64> {}));
    if (QLatin1String(tipo) != QLatin1String("Ticket"))
        return;
    // The till that day shows the ticket at its payable, owing nothing; "Cobrar" with the payable
    // in cash, as it was taken, stores the same sale and books nothing more on any day.
    Tactil::Ticket t;
    t.Filas_Visibles = 8;
    t.Numero_Ticket = hecho;
    t.Ano = 2025;
    ASSERT_TRUE(Tactil::Muestra_Ticket(t));
    EXPECT_EQ(std::llround(Tactil::Total_Mostrado(t) * 100), f.pagable) << "la caja";
    EXPECT_FALSE(t.Pendiente_Pago);
    const cobroTactil::Fin fin = cobraSinImprimir(t, {{QStringLiteral("Efectivo"), f.pagable}});
    ASSERT_TRUE(fin.ok) << fin.error.toStdString();
    EXPECT_EQ(pagable(tipo, hecho, 2025), f.pagable) << "tras Cobrar";
    EXPECT_EQ(lee(kPrimero), primero);
    EXPECT_EQ(lee(kSegundo), segundo);
    EXPECT_EQ(lee(kSegundo.addDays(1)), Cifras {});
    EXPECT_EQ(saldo(), 0);
}

// (an hour of labour is 10.00 + 21 %; the quote keeps the ticket's prices with their VAT, so its
// line is 10.00 in all)
const Fila_Cadena kCadenas[] = {
    {"ParteFacturaCliente", true, "Parte de Reparación", "Factura", false, 1210, 3210, {{QStringLiteral("Pendiente"), 1210}}},
    {"ParteFacturaContado", false, "Parte de Reparación", "Factura", true, 1210, 3210, {{QStringLiteral("Efectivo"), 1210}}},
    {"PresupuestoFacturaCliente", true, "Presupuesto", "Factura", false, 1000, 3000, {{QStringLiteral("Pendiente"), 1000}}},
    {"PresupuestoFacturaContado", false, "Presupuesto", "Factura", true, 1000, 3000, {{QStringLiteral("Efectivo"), 1000}}},
    {"PresupuestoTicketCliente", true, "Presupuesto", "Ticket", true, 1000, 3000, {{QStringLiteral("Pendiente"), 1000}}},
    {"PresupuestoTicketContado", false, "Presupuesto", "Ticket", true, 1000, 3000, {{QStringLiteral("Efectivo"), 1000}}},
};

INSTANTIATE_TEST_SUITE_P(Cadenas, CobroCadenaTest, ::testing::ValuesIn(kCadenas),
                         [](const ::testing::TestParamInfo<Fila_Cadena>& i) { return std::string(i.param.nombre); });

// A desk ticket of 30.00 paid in cash, passed the next day into a quote and on into an invoice;
// the day after, the ticket opened at the desk, its line given a price of 50.00 and saved with F6:
// refused naming the quote that holds its sale, and no reader moves.
TEST_F(CobroComoTiendaTest, TicketRetenidoNoSeCambiaEnElEditor)
{
    frmUniversal* w = escribe(QStringLiteral("Ticket"), true, "30.00", "21", "");
    ASSERT_TRUE(w);
    ASSERT_TRUE(f6(w, QStringLiteral("Efectivo")).abierta);
    cierra();
    const qint32 ticket = ultimo("Ticket");
    a(kSegundo, 10);
    const qint32 presupuesto = pasa("Ticket", ticket, 2025, "Presupuesto").Numero;
    ASSERT_GT(presupuesto, 0);
    ASSERT_TRUE(pasa("Pres", presupuesto, 2025, "Factura").ok);
    const QDate tercero = kSegundo.addDays(1);
    a(tercero, 10);
    const std::vector<Cifras> antes {lee(kPrimero), lee(kSegundo), lee(tercero)};
    const qint64 saldoAntes = saldo();

    w = abre(QStringLiteral("Ticket"), ticket);
    ASSERT_TRUE(w);
    auto* g = control<platform::Grid>(w, "Grid");
    // "Modificar" from the line's actions, the price typed, the line entered again.
    ModalAction accion([](QWidget* d) { click(control(d, QStringLiteral("cmdAccion(2)"))); });
    emit g->pressed(g->model()->index(0, 2));
    ASSERT_TRUE(accion.ran());
    control<QLineEdit>(w, "txtPrecio")->setText(QStringLiteral("50.00"));
    click(control(w, "Picture3"));
    ASSERT_EQ(g->textMatrix(0, 4), QStringLiteral("50.00"));
    platform::MessageScript s;
    s.acceptNotices();
    f6(w, QStringLiteral("Efectivo"));
    EXPECT_TRUE(s.texts().contains(QStringLiteral("No se pueden cambiar sus líneas, su importe ni su pago: este documento se pasó al "
                                                  "presupuesto nº %1 del año 2025, que sigue llevando su venta. No se ha guardado el "
                                                  "documento.")
                                       .arg(presupuesto)))
        << s.texts().join(u'\n').toStdString();
    cierra();
    EXPECT_EQ(pagable("Ticket", ticket, 2025), 3000);
    EXPECT_EQ((std::vector<Cifras> {lee(kPrimero), lee(kSegundo), lee(tercero)}), antes);
    EXPECT_EQ(saldo(), saldoAntes);
}

// A desk document paid with more than it asks, the change given, then reopened on later days and
// its final discount typed again (the payable lowered, raised, lowered): each time its window shows
// all that was taken before apart (net of the change given), asks what is owed now and says whether
// it is to collect or to give back; the cashier hands over (or gives back) an amount by cash and
// the window's change is what the drawer moves. Each day's closing books what the window asked.
struct Paso_Cambio {
    const char* descuento;   // typed in the final discount's box
    qint64 entrega;          // what the cashier types in the cash row (a give back typed as it is handed)
    qint64 pide;             // what the window asks now (below 0: to give back)
    const char* tomado;      // its line of what was taken before
    std::map<QString, qint64> propuesto;   // its rows as it opens
    const char* cambio;      // its change caption and amount once typed
};

struct Fila_Cambio {
    const char* nombre;
    const char* tipo;
    bool registrado;
    const char* precio;      // one unit of "A1" at 21 % (with its VAT on a ticket)
    const char* descuento;   // the first save's
    qint64 entrega;          // handed over in cash at the first save
    std::vector<Paso_Cambio> pasos;
};

void PrintTo(const Fila_Cambio& f, std::ostream* os)
{
    *os << f.nombre;
}

class CobroCambiadoTest : public CobroComoTiendaTest, public ::testing::WithParamInterface<Fila_Cambio> {};

TEST_P(CobroCambiadoTest, PideLoDebidoAhoraYDiceSiCobraODevuelve)
{
    const Fila_Cambio& f = GetParam();
    const QString tipo = QString::fromLatin1(f.tipo);
    frmUniversal* w = escribe(tipo, f.registrado, f.precio, "21", f.descuento);
    ASSERT_TRUE(w);
    const Cobro primero = f6(w, QStringLiteral("Efectivo"), f.entrega);
    ASSERT_TRUE(primero.abierta);
    EXPECT_TRUE(primero.tomado.isEmpty()) << primero.tomado.toStdString();
    cierra();
    const qint32 numero = ultimo(f.tipo);
    ASSERT_GT(numero, 0);
    qint64 guardado = primero.total;
    EXPECT_EQ(lee(kPrimero).Caja, guardado) << "el cambio sale del cajón";
    QDate dia = kPrimero;
    for (const Paso_Cambio& p : f.pasos) {
        dia = dia.addDays(1);
        a(dia, 10);
        SCOPED_TRACE(p.descuento);
        w = abre(tipo, numero);
        ASSERT_TRUE(w);
        tecleaEn(control<QLineEdit>(w, "txtDtoAbs"), QString::fromLatin1(p.descuento));
        const Cobro v = f6(w, QStringLiteral("Efectivo"), p.entrega);
        ASSERT_TRUE(v.abierta);
        EXPECT_EQ(v.total, p.pide) << "lo que pide";
        EXPECT_EQ(v.tomado.toStdString(), p.tomado);
        EXPECT_EQ(v.propuesto, p.propuesto);
        EXPECT_EQ(v.cambio.toStdString(), p.cambio);
        cierra();
        guardado += p.pide;
        EXPECT_EQ(pagable(f.tipo, numero, 2025), guardado) << "lo guardado";
        // The day's closing books what the window asked, and the drawer moves it.
        const Cifras c = lee(dia);
        EXPECT_EQ(c.Ventas, p.pide) << "ventas del día";
        EXPECT_EQ(c.Caja, p.pide) << "cajón del día";
        EXPECT_EQ(c.Formas, (p.pide == 0 ? std::map<QString, qint64> {} : std::map<QString, qint64> {{QStringLiteral("Efectivo"), p.pide}}));
    }
    EXPECT_EQ(saldo(), 0);
}

// 31.80 + 21 %: 38.48 (a ticket's 38.48 with its VAT); less 3,45: 35.03, paid with 40.00 (4.97 back);
// less 6,45: 32.03 (3.00 to give back); less 1,45: 37.03 (5.00 to collect); less 0,45: 38.03 (1.00
// more, 2.00 handed over: 1.00 back). A customer on file may owe: what is owed goes on account.
std::vector<Paso_Cambio> pasosCambio(bool registrado)
{
    const QString cobrar = registrado ? QStringLiteral("Pendiente") : QStringLiteral("Efectivo");
    return {
        {"6,45", 300, -300, "Cobrado antes: 35.03 de 32.03. A devolver: 3.00", {{QStringLiteral("Efectivo"), -300}}, "Cambio: "},
        {"1,45", 500, 500, "Cobrado antes: 32.03 de 37.03. A cobrar: 5.00", {{cobrar, 500}}, "Cambio: 0.00"},
        {"0,45", 200, 100, "Cobrado antes: 37.03 de 38.03. A cobrar: 1.00", {{cobrar, 100}}, "Cambio: 1.00"},
        {"0,45", 0, 0, "Cobrado antes: 38.03 de 38.03", {}, "Cambio: 0.00"},
    };
}

const Fila_Cambio kCambios[] = {
    {"Factura", "Fact", true, "31.80", "3,45", 4000, pasosCambio(true)},
    {"FacturaDeContado", "Fact", false, "31.80", "3,45", 4000, pasosCambio(false)},
    {"Albaran", "Alb", true, "31.80", "3,45", 4000, pasosCambio(true)},
    {"TicketDeContado", "Ticket", false, "38.48", "3,45", 4000, pasosCambio(false)},
};

INSTANTIATE_TEST_SUITE_P(Documentos, CobroCambiadoTest, ::testing::ValuesIn(kCambios),
                         [](const ::testing::TestParamInfo<Fila_Cambio>& i) { return std::string(i.param.nombre); });

// What is typed as owed ("Pendiente") in the payment window, on an invoice of 20.00: new, or paid
// in cash the day before and reopened (unchanged, or its discount lowered so that 5.00 is owed now).
// Owed rows may only cover what the other rows leave unpaid: beyond that the window refuses with its
// message, stores nothing and no reader moves; an owed part that covers the rest, cash over what is
// asked (the change) and a whole sale on account are taken.
struct Fila_Pendiente {
    const char* nombre;
    const char* pagada;    // final discount of the first save, paid in cash that day ("": a new invoice)
    const char* ahora;     // the final discount as the window opens
    std::map<QString, qint64> filas;   // what the cashier types, by method (the rest cleared)
    const char* debido;    // the refusal's owed part and what is left to collect ("": taken)
    const char* queda;
    Dia dia;               // the window's day as its readers book it
    qint64 saldo;          // the customer's balance after it
};

void PrintTo(const Fila_Pendiente& f, std::ostream* os)
{
    *os << f.nombre;
}

class CobroPendienteTest : public CobroComoTiendaTest, public ::testing::WithParamInterface<Fila_Pendiente> {};

TEST_P(CobroPendienteTest, LoDebidoNoPasaDeLoQueQuedaPorCobrar)
{
    const Fila_Pendiente& f = GetParam();
    const bool pagada = *f.pagada != 0;
    frmUniversal* w = escribe(QStringLiteral("Fact"), true, "19.99", "4", pagada ? f.pagada : f.ahora);
    ASSERT_TRUE(w);
    QDate dia = kPrimero;
    qint32 numero = 0;
    Cifras antes;
    if (pagada) {
        ASSERT_TRUE(f6(w, QStringLiteral("Efectivo")).abierta);
        cierra();
        numero = ultimo("Fact");
        ASSERT_GT(numero, 0);
        antes = lee(kPrimero);
        dia = kSegundo;
        a(dia, 10);
        w = abre(QStringLiteral("Fact"), numero);
        ASSERT_TRUE(w);
        if (QLatin1String(f.ahora) != QLatin1String(f.pagada))
            tecleaEn(control<QLineEdit>(w, "txtDtoAbs"), QString::fromLatin1(f.ahora));
    }
    const qint64 pagableAntes = pagada ? pagable("Fact", numero, 2025) : 0;

    bool abierta = false, sigueAbierta = false;
    QString cambio;
    platform::MessageScript s;
    s.acceptNotices();
    ModalAction cobro([&](QWidget* d) {
        abierta = d->objectName() == QLatin1String("frmTicket");
        if (!abierta)
            return;
        for (int i = 0; auto* l = d->findChild<QLabel*>(QStringLiteral("Label3(%1)").arg(i)); ++i) {
            auto* e = control<QLineEdit>(d, QStringLiteral("txtEntregado(%1)").arg(i));
            const QString metodo = l->text().chopped(2);
            e->setText(f.filas.count(metodo) ? importe(f.filas.at(metodo)) : QString());
        }
        cambio = control<QLabel>(d, "Label4")->text() + u' ' + control<QLabel>(d, "lblCambio")->text();
        QPointer<QWidget> ventana(d);
        click(control<QPushButton>(d, "cmdOk"));
        sigueAbierta = ventana && ventana->isVisible() && control<QPushButton>(ventana, "cmdOk")->isVisible();
        if (ventana && ventana->isVisible())
            click(control<QPushButton>(ventana, "Command7"));
    });
    testing_support::giveKeyboard(w);
    testing_support::keyboardKey(Qt::Key_F6);
    ASSERT_TRUE(abierta);
    cierra();

    const bool rechazo = *f.debido != 0;
    const QString mensaje = Universal::kMsgCobroPendiente.arg(QString::fromLatin1(f.debido), QString::fromLatin1(f.queda));
    EXPECT_EQ(s.texts().contains(mensaje), rechazo) << cambio.toStdString() << " | " << s.texts().join(u'\n').toStdString();
    EXPECT_EQ(sigueAbierta, rechazo) << "la ventana sigue abierta tras negarse";
    if (rechazo) {
        // Nothing stored: the invoice as it was (none when new), no reader moves.
        if (pagada)
            EXPECT_EQ(pagable("Fact", numero, 2025), pagableAntes);
        else
            EXPECT_EQ(ultimo("Fact"), 0);
    } else {
        numero = ultimo("Fact");
        EXPECT_EQ(pagable("Fact", numero, 2025), 2000) << "lo guardado";
    }
    if (pagada)
        EXPECT_EQ(lee(kPrimero), antes) << "el día del primer cobro";
    EXPECT_EQ(lee(dia), f.dia.Cifras_Esperadas()) << "el día de la ventana";
    EXPECT_EQ(saldo(), f.saldo) << "el saldo";
}

const QString kPendiente = QStringLiteral("Pendiente");
const QString kEfectivo = QStringLiteral("Efectivo");

// 19.99 at 4 %: 20.79; less 0,79: 20.00; less 5,79: 15.00.
const Fila_Pendiente kPendientes[] = {
    // Paid, reopened unchanged: owes nothing.
    {"PagadaSoloPendiente", "0,79", "0,79", {{kPendiente, 6302}}, "63.02", "0.00", {}, 0},
    {"PagadaPendienteYEfectivoDevuelto", "0,79", "0,79", {{kPendiente, 6302}, {kEfectivo, 6302}}, "63.02", "0.00", {}, 0},
    // Paid 15.00, now 20.00: 5.00 owed now.
    {"SubidaPendienteDeMas", "5,79", "0,79", {{kPendiente, 1000}}, "10.00", "5.00", {}, 0},
    {"SubidaPendienteYEfectivoDeMas", "5,79", "0,79", {{kPendiente, 500}, {kEfectivo, 500}}, "5.00", "0.00", {}, 0},
    {"SubidaPendienteJusto", "5,79", "0,79", {{kPendiente, 500}}, "", "", {.Venta = 500, .Pendiente = 500}, 500},
    {"SubidaEfectivoConCambio", "5,79", "0,79", {{kEfectivo, 1000}}, "", "", {.Venta = 500, .Efectivo = 500}, 0},
    // New, 20.00.
    {"NuevaPendienteYEfectivoDeMas", "", "0,79", {{kPendiente, 2000}, {kEfectivo, 1000}}, "20.00", "10.00", {}, 0},
    {"NuevaPendienteCubreElResto", "", "0,79", {{kPendiente, 1500}, {kEfectivo, 500}}, "", "", {.Venta = 2000, .Efectivo = 500, .Pendiente = 1500}, 1500},
    {"NuevaEfectivoConCambio", "", "0,79", {{kEfectivo, 5000}}, "", "", {.Venta = 2000, .Efectivo = 2000}, 0},
    {"NuevaACuenta", "", "0,79", {{kPendiente, 2000}}, "", "", {.Venta = 2000, .Pendiente = 2000}, 2000},
};

INSTANTIATE_TEST_SUITE_P(Documentos, CobroPendienteTest, ::testing::ValuesIn(kPendientes),
                         [](const ::testing::TestParamInfo<Fila_Pendiente>& i) { return std::string(i.param.nombre); });

// A desk ticket of 20.00 paid in cash, passed the next day into a quote given a line of 10.00,
// passed on into a ticket for the cash customer through "Pasar a": its payment window opens, the
// cashier hands over what is owed now in cash with "Imprimir Ticket" and its copies as the row
// says. The ticket printer (text, on LPT1) and the drawer hanging on it are the shop's as a new
// shop's settings window saves them with the drawer connected: the ticket prints as the window
// offered (each copy under the number stored, with its total) and the drawer opens once, in its log
// and on the port, as the editor's own sale does.
struct Fila_Pasar_Ticket {
    const char* nombre;
    bool imprimir;   // "Imprimir Ticket" as the cashier leaves it
    int copias;
};

void PrintTo(const Fila_Pasar_Ticket& f, std::ostream* os)
{
    *os << f.nombre;
}

class PasarTicketImpresoTest : public CobroComoTiendaTest, public ::testing::WithParamInterface<Fila_Pasar_Ticket> {
protected:
    void SetUp() override
    {
        CobroComoTiendaTest::SetUp();
        ConfTicket::Configuracion c = ConfTicket::Carga_Configuracion_Ticket(QString());
        c.Impresora.Puerto_Cajon = ConfTicket::Cajon_En_Impresora;
        ASSERT_TRUE(ConfTicket::Graba_Configuracion_Ticket(QString(), c));
        m_espera = Universal::Fija_Espera_Corte(0);
        m_impresion = Universal::Fija_Imprimir_Ticket({});
        Universal::Instala_Imprimir_Ticket();
        m_dispositivos = Universal::Dispositivos();
        Principal::Instala_Dispositivos_Lineas();
    }
    void TearDown() override
    {
        Universal::Dispositivos() = m_dispositivos;
        Universal::Fija_Imprimir_Ticket(m_impresion);
        Universal::Fija_Espera_Corte(m_espera);
        CobroComoTiendaTest::TearDown();
    }
    int m_espera = 0;
    Universal::Impresion_Ticket m_impresion;
    Universal::Dispositivos_Lineas m_dispositivos;
};

TEST_P(PasarTicketImpresoTest, ImprimeComoOfreceYAbreElCajon)
{
    const Fila_Pasar_Ticket& f = GetParam();
    const QString puerto = m_carpeta.file(QStringLiteral("lpt1.prn"));
    testing_support::EnvOverride lpt1("VENDARO_PORT_LPT1", puerto);
    frmUniversal* w = escribe(QStringLiteral("Ticket"), false, "20.00", "21", "");
    ASSERT_TRUE(w);
    ASSERT_TRUE(f6(w, QStringLiteral("Efectivo")).abierta);
    cierra();
    const qint32 ticket = ultimo("Ticket");
    a(kSegundo, 10);
    const qint32 presupuesto = pasa("Ticket", ticket, 2025, "Presupuesto").Numero;
    ASSERT_GT(presupuesto, 0);
    Universal::Origen_Paso o = escritorio_test::enEditor("Pres", presupuesto, QString());
    lineaMas(o.d, "A1");
    escritorio_test::totales(o.d, false);
    ASSERT_TRUE(escritorio_test::graba(o.d).ok);
    QFile::remove(puerto);
    const auto aperturas = [] {
        const auto r = Aperturas::Busca_Aperturas(kSegundo, kSegundo, QString(), {});
        return r ? qsizetype(r->filas.size()) : qsizetype(-1);
    };
    ASSERT_EQ(aperturas(), 0);

    w = abre(QStringLiteral("Pres"), presupuesto);
    ASSERT_TRUE(w);
    bool abierta = false, ofrecido = false;
    qint64 pide = 0;
    const QStringList dicho = pasaA(w, QStringLiteral("Ticket"), [&](QPushButton* ok) {
        ModalAction cobro([&](QWidget* d) {
            abierta = d->objectName() == QLatin1String("frmTicket");
            if (!abierta)
                return;
            pide = centimos(control<QLabel>(d, "lblTotal")->text());
            auto* imprimir = control<QCheckBox>(d, "chimprimir");
            ofrecido = imprimir->isChecked();
            imprimir->setChecked(f.imprimir);
            control<QComboBox>(d, "cmbCopias")->setCurrentText(QString::number(f.copias));
            QPointer<QWidget> ventana(d);
            click(control<QPushButton>(d, "cmdOk"));
            if (ventana && ventana->isVisible())
                click(control<QPushButton>(ventana, "Command7"));
        });
        click(ok);
    });
    EXPECT_EQ(dicho.join(u'\n').toStdString(), Universal::kMsgPasoHecho.toStdString());
    ASSERT_TRUE(abierta);
    EXPECT_TRUE(ofrecido) << "la ventana ofrece imprimir el ticket";
    EXPECT_EQ(pide, 1000);
    cierra();
    const qint32 hecho = ultimo("Ticket");
    ASSERT_NE(hecho, ticket);
    EXPECT_EQ(pagable("Ticket", hecho, 2025), 3000);

    // What went out on the printer's port: each copy under the number stored, with its total.
    QFile salida(puerto);
    const QString impreso = salida.open(QIODevice::ReadOnly) ? QString::fromLatin1(salida.readAll()) : QString();
    EXPECT_EQ(impreso.count(QRegularExpression(QStringLiteral("N\\. Ticket: +%1 ").arg(hecho))), f.imprimir ? f.copias : 0)
        << impreso.toStdString();
    if (f.imprimir)
        EXPECT_TRUE(impreso.contains(QStringLiteral("30.00"))) << impreso.toStdString();
    // The drawer: its sequence once on the port, one row in its log.
    const QString apertura = QString::fromLatin1(QByteArray("\x1bp\x00\x3c\xf0", 5));
    EXPECT_EQ(impreso.count(apertura), 1);
    EXPECT_EQ(aperturas(), 1);
}

const Fila_Pasar_Ticket kPasarTicket[] = {
    {"ImprimeUnaCopia", true, 1},
    {"ImprimeDosCopias", true, 2},
    {"SinImprimir", false, 1},
};

INSTANTIATE_TEST_SUITE_P(Opciones, PasarTicketImpresoTest, ::testing::ValuesIn(kPasarTicket),
                         [](const ::testing::TestParamInfo<Fila_Pasar_Ticket>& i) { return std::string(i.param.nombre); });


// A stored document of each kind and sign made on one day through the program's own paths (a
// return at the desk or the till paid out in cash or given as a voucher, a credit note of an
// invoice or a ticket, an invoice or a note left owed or part paid), reopened at the desk the day
// after and saved with F6, unchanged or with its final discount typed, the payment window accepted
// as it proposes: it shows apart all that was taken or given before, asks what changes hands now
// and proposes it; that day's readers book what it asked (nothing when it asks 0.00, and nothing
// new is stored then), the customer's balance and the voucher follow.
struct Fila_Guardado {
    const char* nombre;
    const char* clase;       // how it was made (see hazGuardado)
    bool registrado;         // the customer on file, else the cash customer
    const char* descuento;   // the final discount typed when reopened ("": unchanged)
    qint64 pide;             // what the window asks
    const char* tomado;      // its line of what was taken before ("": none shown)
    std::map<QString, qint64> propuesto;
    Dia dia;                 // the day after, as its readers book it
    qint64 saldo;            // the customer's balance after it
    qint64 vale;             // the voucher's amount after it (-1: none)
    bool caja = false;       // reopened at the till, `descuento` then the line's new price ("": unchanged)
};

void PrintTo(const Fila_Guardado& f, std::ostream* os)
{
    *os << f.nombre;
}

class CobroGuardadoTest : public CobroComoTiendaTest, public ::testing::WithParamInterface<Fila_Guardado> {
protected:
    // The stored document: its type and number; the voucher it issued (0 none).
    struct Hecho {
        const char* tipo = "";
        qint32 numero = 0;
        qint32 vale = 0;
    };

    Hecho hazGuardado(const QString& clase, bool registrado)
    {
        Hecho h;
        const QString cliente = registrado ? dias_tienda::kCliente : QStringLiteral("VENTAS CONTADO");
        if (clase == QLatin1String("DevolucionEscritorio") || clase == QLatin1String("DevolucionEscritorioConDescuento")) {
            // -6.05, or -6.05 less 1.21: -4.84, paid out in cash.
            const bool dto = clase.endsWith(QLatin1String("Descuento"));
            frmUniversal* w = escribe(QStringLiteral("Ticket"), registrado, "6.05", "21", dto ? "1,21" : "", "-1");
            EXPECT_TRUE(w);
            EXPECT_EQ(comoPropone([w] { pulsaF6(w); }, std::map<QString, qint64> {{QStringLiteral("Efectivo"), dto ? -484 : -605}}).total,
                      dto ? -484 : -605);
            cierra();
            h = {"Ticket", ultimo("Ticket")};
        } else if (clase == QLatin1String("DevolucionCaja")) {
            h = {"Ticket", caja({{"A1", -1, 6.05}}, {{QStringLiteral("Efectivo"), -605}}, std::nullopt, cliente)};
        } else if (clase == QLatin1String("VentaCaja")) {
            h = {"Ticket", caja({{"A1", 1, 6.05}}, {{QStringLiteral("Efectivo"), 605}}, std::nullopt, cliente)};
        } else if (clase == QLatin1String("ValeEscritorio") || clase == QLatin1String("ValeMixto")) {
            // As the editor hands a new return given as a voucher to its save.
            auto d = documento("Ticket", {{"A1", -1, 6.05, 21}}, "Vale");
            // (the new shop has no sellers on file)
            d.doc.Vendedor = QString();
            Vales::Vale_Nuevo nuevo;
            nuevo.Fecha = platform::Clock::today();
            nuevo.Cliente = dias_tienda::kCliente;
            nuevo.Importe = 6.05;
            d.Vale_Emitido = nuevo;
            const Universal::Resultado_Documento r = escritorio_test::graba(d);
            EXPECT_TRUE(r.ok && r.Vale) << r.error.toStdString();
            h = {"Ticket", r.Numero, r.Vale ? r.Vale->Numero : 0};
            if (clase == QLatin1String("ValeMixto")) {
                // Made -4.84 the same day, the 1.21 taken back in cash: the voucher stays 6.05.
                frmUniversal* w = abre(QStringLiteral("Ticket"), h.numero);
                EXPECT_TRUE(w);
                control<QComboBox>(w, "cmbTDescuento")->setCurrentText(QStringLiteral("Promo"));
                tecleaEn(control<QLineEdit>(w, "txtDtoAbs"), QStringLiteral("1,21"));
                EXPECT_EQ(comoPropone([w] { pulsaF6(w); }, std::map<QString, qint64> {{QStringLiteral("Efectivo"), 121}}).total, 121);
                cierra();
                EXPECT_EQ(importeVale(h.vale), 605);
            }
        } else if (clase == QLatin1String("ValeCaja")) {
            Tactil::Ticket t;
            t.Filas_Visibles = 8;
            Tactil::Restaura(t);
            t.Cliente = dias_tienda::kCliente;
            t.Fila_Entrada = {QStringLiteral("A1"), QStringLiteral("A1"), QStringLiteral("-1"), QStringLiteral("6.05"), QString(),
                              QStringLiteral("-6.05")};
            t.Tasa_Articulo = 21;
            Tactil::Graba_Fila_Linea(t);
            Tactil::Nueva_Linea_Entrada(t);
            EXPECT_EQ(Tactil::Comprueba_Cobro(t, true), Tactil::Cobro::Vale);
            Vales::Vale_Nuevo nuevo;
            nuevo.Fecha = platform::Clock::today();
            nuevo.Cliente = t.Cliente;
            nuevo.Importe = Tactil::Importe_Devolucion(t);
            t.Cobro.Vale_Emitido = nuevo;
            const Tactil::Resultado r = Tactil::Graba_Ticket(t, QString(), 0);
            EXPECT_TRUE(r.ok && r.Vale) << r.error.toStdString();
            h = {"Ticket", r.Numero, r.Vale ? r.Vale->Numero : 0};
        } else if (clase.startsWith(QLatin1String("Abono"))) {
            // A sale of 6.05 paid in cash (or left owed), its credit note made the same day.
            const bool ticket = clase.contains(QLatin1String("Ticket"));
            const bool debida = clase.contains(QLatin1String("Debida"));
            const char* tipo = ticket ? "Ticket" : "Fact";
            if (clase.endsWith(QLatin1String("SinVentana"))) {
                // (left owed by the editor's save without the payment window: its payment is its
                // method alone)
                auto d = documento(tipo, {{"A1", 1, 5.00, 21}}, "Pendiente");
                escritorio_test::graba(d);
            } else {
                frmUniversal* w = escribe(QString::fromLatin1(tipo), registrado, ticket ? "6.05" : "5.00", "21", "");
                EXPECT_TRUE(w);
                comoPropone([w] { pulsaF6(w); }, std::map<QString, qint64> {{debida ? kPendienteRow() : QStringLiteral("Efectivo"), 605}});
                cierra();
            }
            const qint32 venta = ultimo(tipo);
            h = {tipo, pasa(tipo, venta, 2025, ticket ? "Ticket de abono" : "Factura de abono").Numero};
        } else {
            // An invoice or a note of 30.25 left owed, or 10.00 of it paid in cash.
            const bool albaran = clase.startsWith(QLatin1String("Albaran"));
            const char* tipo = albaran ? "Alb" : "Fact";
            frmUniversal* w = escribe(QString::fromLatin1(tipo), true, "25.00", "21", "");
            EXPECT_TRUE(w);
            std::map<QString, qint64> filas {{kPendienteRow(), 3025}};
            if (clase.endsWith(QLatin1String("Parcial")))
                filas = {{QStringLiteral("Efectivo"), 1000}, {kPendienteRow(), 2025}};
            comoPropone([w] { pulsaF6(w); }, filas);
            cierra();
            h = {tipo, ultimo(tipo)};
        }
        return h;
    }

    static QString kPendienteRow() { return QStringLiteral("Pendiente"); }

    // The stored ticket shown at the till, its line given the price `precio` when set.
    static Tactil::Ticket enLaCaja(const Hecho& h, const char* precio = "")
    {
        Tactil::Ticket t;
        t.Filas_Visibles = 8;
        t.Numero_Ticket = h.numero;
        t.Ano = 2025;
        EXPECT_TRUE(Tactil::Muestra_Ticket(t));
        if (*precio) {
            t.Linea_Actual = 1;
            t.Fila_Entrada = Tactil::Textos_Linea(t, 1);
            const double p = Basico::Numero_Tecleado(QString::fromLatin1(precio));
            t.Fila_Entrada[3] = QString::number(p, 'f', 2);
            t.Fila_Entrada[5] = QString::number(t.Unidades_Lineas[1] * p, 'f', 2);
            Tactil::Graba_Fila_Linea(t);
        }
        return t;
    }

    // The till's payment window on ticket `t` as its "Cobrar" opens it: read, accepted as it
    // proposes (nothing printed but to the text kept).
    static Cobro enCaja(Tactil::Ticket& t)
    {
        Cobro c;
        frmcobroTactil::Fija_Impresion([](Tactil::Ticket&, double, bool, QString*) { return true; });
        platform::MessageScript s;
        s.acceptNotices();
        ModalAction cobro([&](QWidget* d) {
            c.abierta = d->objectName() == QLatin1String("frmcobroTactil");
            if (!c.abierta)
                return;
            c.total = centimos(control<QLabel>(d, "lblTotal")->text());
            if (auto* x = control<QLabel>(d, "lblTomado"); x->isVisibleTo(d))
                c.tomado = x->text();
            for (int i = 1; auto* l = d->findChild<QLabel*>(QStringLiteral("Label3(%1)").arg(i)); ++i)
                if (const qint64 x = centimos(control<QLineEdit>(d, QStringLiteral("txtEntregado(%1)").arg(i))->text()); x != 0)
                    c.propuesto[l->text().chopped(2)] = x;
            c.cambio = control<QLabel>(d, "Label4")->text() + u' ' + control<QLabel>(d, "lblCambio")->text();
            click(control<QPushButton>(d, "cmdOk"));
        });
        Tactil::Datos_Cobro datos;
        datos.Total = t.Total_Texto;
        datos.FPago = t.FPago;
        datos.Dependiente = t.Dependiente;
        frmcobroTactil::Entrar(t, datos);
        frmcobroTactil::Fija_Impresion(nullptr);
        EXPECT_TRUE(s.texts().isEmpty()) << s.texts().join(u'\n').toStdString();
        return c;
    }

    // Every stored field of the header, by column.
    std::map<std::string, std::string> cabecera(const Hecho& h) const
    {
        std::map<std::string, std::string> campos;
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("2025.mdb")));
        if (!db)
            return campos;
        const QString tabla = QStringLiteral("Gral%1").arg(QLatin1String(h.tipo));
        const QStringList columnas = db->columns(tabla);
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM %1 WHERE Numero = ?").arg(tabla), {h.numero});
        if (!rs || rs->eof())
            return campos;
        for (const QString& c : columnas)
            campos[c.toStdString()] = rs->isNull(c) ? "NULL" : rs->text(c).toStdString();
        return campos;
    }
    // The fields of `despues` that differ from `antes`: "name: before -> after; ...". A save gives
    // the header a stamp of its own; a blank reads the same stored empty or NULL (or in a column
    // the other program's save adds). Saved by the other program than the one that stored it
    // (`otro`), the fields each writes for a ticket from its own settings are left aside: the VAT
    // and surcharge marks and rates, the lock, the breakdown option, the points and code blanks.
    static std::string cambios(const std::map<std::string, std::string>& antes, const std::map<std::string, std::string>& despues,
                               bool otro = false)
    {
        static const std::set<std::string> propios {"Bloqueo", "Corrector", "CodCli", "Desglose", "ImpTDescAbs", "IvaFijado",
                                                    "Iva_Incluido", "Puntos", "REqFijado", "RecEq", "Retencion", "SaldoOrigen",
                                                    "TDescAbs"};
        const auto valor = [](const std::map<std::string, std::string>& m, const std::string& c) {
            const auto i = m.find(c);
            return i == m.end() || i->second == "NULL" ? std::string() : i->second;
        };
        std::string d;
        for (const auto& [c, v] : despues)
            if (c != "Sello" && !(otro && propios.count(c)) && valor(antes, c) != valor(despues, c))
                d += c + ": " + valor(antes, c) + " -> " + valor(despues, c) + "; ";
        return d;
    }
    // The rows of the record of money taken.
    qint64 filasRegistro() const
    {
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("Ventas.mdb")));
        return db ? db->scalar(QStringLiteral("SELECT COUNT(*) FROM Cobros")).toLongLong() : -1;
    }
    // The stored amount of voucher `numero`, in cents (-1 unread), and whether it is redeemed.
    qint64 importeVale(qint32 numero) const
    {
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("2025.mdb")));
        return db ? db->scalar(QStringLiteral("SELECT ROUND(Importe * 100) FROM Vales WHERE Numero = ?"), {numero}).toLongLong() : -1;
    }
};

TEST_P(CobroGuardadoTest, PideLoQueCambiaDeManosAhora)
{
    const Fila_Guardado& f = GetParam();
    const Hecho h = hazGuardado(QString::fromLatin1(f.clase), f.registrado);
    ASSERT_FALSE(HasFailure());
    ASSERT_GT(h.numero, 0);
    const Cifras primero = lee(kPrimero);
    const qint64 saldoAntes = saldo();
    const auto antes = cabecera(h);
    const qint64 registro = filasRegistro();

    a(kSegundo, 10);
    Cobro c;
    if (f.caja) {
        Tactil::Ticket t = enLaCaja(h, f.descuento);
        c = enCaja(t);
    } else {
        frmUniversal* w = abre(QString::fromLatin1(h.tipo), h.numero);
        ASSERT_TRUE(w);
        if (*f.descuento) {
            control<QComboBox>(w, "cmbTDescuento")->setCurrentText(QStringLiteral("Promo"));
            tecleaEn(control<QLineEdit>(w, "txtDtoAbs"), QString::fromLatin1(f.descuento));
        }
        c = comoPropone([w] { pulsaF6(w); });
        cierra();
    }
    ASSERT_TRUE(c.abierta);
    EXPECT_EQ(c.total, f.pide) << "lo que pide";
    EXPECT_EQ(c.tomado.toStdString(), f.tomado);
    EXPECT_EQ(c.propuesto, f.propuesto);

    EXPECT_EQ(lee(kPrimero), primero) << "el día en que se hizo";
    Cifras dia = f.dia.Cifras_Esperadas();
    if (!f.registrado)
        dia.Clientes = 0;
    EXPECT_EQ(lee(kSegundo), dia) << "el día siguiente";
    EXPECT_EQ(saldo(), f.registrado ? f.saldo : saldoAntes) << "el saldo";
    if (!*f.descuento) {
        std::map<std::string, std::string> despues = cabecera(h);
        // (one stored without the payment window takes the print choice its window makes now)
        if (QString::fromLatin1(f.clase).endsWith(QLatin1String("SinVentana")))
            despues["Desglose"] = antes.count("Desglose") ? antes.at("Desglose") : std::string();
        EXPECT_EQ(cambios(antes, despues, QString::fromLatin1(f.clase).contains(QLatin1String("Caja")) != f.caja), "")
            << "sin cambios no se guarda nada nuevo";
        EXPECT_EQ(filasRegistro(), registro) << "sin cambios no se registra nada";
    }
    if (h.vale)
        EXPECT_EQ(importeVale(h.vale), f.vale) << "el vale sigue a su devolución";
    if (*f.descuento || QLatin1String(h.tipo) != QLatin1String("Ticket"))
        return;
    // The till's "Cobrar" on it, its window accepted as it opens: asks and pays nothing again.
    Tactil::Ticket t = enLaCaja(h);
    const Cobro k = enCaja(t);
    ASSERT_TRUE(k.abierta);
    EXPECT_EQ(k.total, 0) << "lo que pide la caja";
    EXPECT_EQ(k.propuesto, (std::map<QString, qint64> {})) << "lo que propone la caja";
    EXPECT_EQ(cambios(antes, cabecera(h), true), "") << "la caja no guarda nada nuevo";
    EXPECT_EQ(filasRegistro(), registro) << "la caja no registra nada";
    EXPECT_EQ(lee(kSegundo), dia);
    if (h.vale)
        EXPECT_EQ(importeVale(h.vale), f.vale);
}

const QString kVale = QStringLiteral("Vale");

const Fila_Guardado kGuardados[] = {
    // A return of 6.05 paid out in cash.
    {"DevolucionEscritorioIgual", "DevolucionEscritorio", false, "", 0, "Cobrado antes: -6.05 de -6.05", {}, {}, 0, -1},
    {"DevolucionEscritorioIgualCliente", "DevolucionEscritorio", true, "", 0, "Cobrado antes: -6.05 de -6.05", {}, {}, 0, -1},
    {"DevolucionEscritorioMenor", "DevolucionEscritorio", false, "1,21", 121, "Cobrado antes: -6.05 de -4.84. A cobrar: 1.21",
     {{kEfectivo, 121}}, {.Venta = 121, .Efectivo = 121}, 0, -1},
    {"DevolucionEscritorioMenorCliente", "DevolucionEscritorio", true, "1,21", 121, "Cobrado antes: -6.05 de -4.84. A cobrar: 1.21",
     {{kPendiente, 121}}, {.Venta = 121, .Pendiente = 121}, 121, -1},
    {"DevolucionEscritorioMayor", "DevolucionEscritorioConDescuento", false, "0", -121, "Cobrado antes: -4.84 de -6.05. A devolver: 1.21",
     {{kEfectivo, -121}}, {.Venta = -121, .Efectivo = -121}, 0, -1},
    {"DevolucionCajaIgual", "DevolucionCaja", false, "", 0, "Cobrado antes: -6.05 de -6.05", {}, {}, 0, -1},
    {"DevolucionCajaMenor", "DevolucionCaja", false, "1,21", 121, "Cobrado antes: -6.05 de -4.84. A cobrar: 1.21", {{kEfectivo, 121}},
     {.Venta = 121, .Efectivo = 121}, 0, -1},
    // A return given as a voucher of 6.05: the voucher follows it.
    {"ValeEscritorioIgual", "ValeEscritorio", true, "", 0, "Cobrado antes: -6.05 de -6.05", {}, {}, 0, 605},
    {"ValeEscritorioMenor", "ValeEscritorio", true, "1,21", 121, "Cobrado antes: -6.05 de -4.84. A cobrar: 1.21", {{kVale, 121}},
     {.Venta = 121, .Vale = 121}, 0, 484},
    {"ValeCajaIgual", "ValeCaja", true, "", 0, "Cobrado antes: -6.05 de -6.05", {}, {}, 0, 605},
    {"ValeCajaMenor", "ValeCaja", true, "1,21", 121, "Cobrado antes: -6.05 de -4.84. A cobrar: 1.21", {{kVale, 121}},
     {.Venta = 121, .Vale = 121}, 0, 484},
    // A credit note of a sale of 6.05 paid in cash: given back in cash; of an invoice left owed:
    // cancelled on account.
    {"AbonoFacturaIgual", "AbonoFactura", true, "", 0, "Cobrado antes: -6.05 de -6.05", {}, {}, 0, -1},
    {"AbonoFacturaMenor", "AbonoFactura", true, "1,21", 121, "Cobrado antes: -6.05 de -4.84. A cobrar: 1.21", {{kPendiente, 121}},
     {.Venta = 121, .Pendiente = 121}, 121, -1},
    {"AbonoFacturaContadoMenor", "AbonoFactura", false, "1,21", 121, "Cobrado antes: -6.05 de -4.84. A cobrar: 1.21", {{kEfectivo, 121}},
     {.Venta = 121, .Efectivo = 121}, 0, -1},
    {"AbonoTicketIgual", "AbonoTicket", false, "", 0, "Cobrado antes: -6.05 de -6.05", {}, {}, 0, -1},
    {"AbonoTicketMenor", "AbonoTicket", false, "1,21", 121, "Cobrado antes: -6.05 de -4.84. A cobrar: 1.21", {{kEfectivo, 121}},
     {.Venta = 121, .Efectivo = 121}, 0, -1},
    {"AbonoFacturaDebidaIgual", "AbonoFacturaDebida", true, "", -605, "", {{kPendiente, -605}}, {}, 0, -1},
    {"AbonoFacturaDebidaMenor", "AbonoFacturaDebida", true, "1,21", -484, "", {{kPendiente, -484}},
     {.Venta = 121, .Pendiente = 121}, 121, -1},
    // (its invoice left owed without the payment window: the credit note's payment is its method
    // alone, what it cancelled on account is in the record)
    {"AbonoFacturaDebidaSinVentanaIgual", "AbonoFacturaDebidaSinVentana", true, "", -605, "", {{kPendiente, -605}}, {}, 0, -1},
    {"AbonoFacturaDebidaSinVentanaMenor", "AbonoFacturaDebidaSinVentana", true, "1,21", -484, "", {{kPendiente, -484}},
     {.Venta = 121, .Pendiente = 121}, 121, -1},
    // An invoice or a note of 30.25 left owed, or 10.00 of it paid.
    {"FacturaDebidaIgual", "FacturaDebida", true, "", 3025, "", {{kPendiente, 3025}}, {}, 3025, -1},
    {"FacturaDebidaMenor", "FacturaDebida", true, "5,00", 2525, "", {{kPendiente, 2525}}, {.Venta = -500, .Pendiente = -500}, 2525, -1},
    {"AlbaranDebidoMenor", "AlbaranDebido", true, "5,00", 2525, "", {{kPendiente, 2525}}, {.Venta = -500, .Pendiente = -500}, 2525, -1},
    {"FacturaParcialIgual", "FacturaParcial", true, "", 2025, "Cobrado antes: 10.00 de 30.25. A cobrar: 20.25", {{kPendiente, 2025}}, {},
     2025, -1},
    {"FacturaParcialMenor", "FacturaParcial", true, "5,00", 1525, "Cobrado antes: 10.00 de 25.25. A cobrar: 15.25", {{kPendiente, 1525}},
     {.Venta = -500, .Pendiente = -500}, 1525, -1},
    {"AlbaranDebidoIgual", "AlbaranDebido", true, "", 3025, "", {{kPendiente, 3025}}, {}, 3025, -1},
    {"AlbaranParcialIgual", "AlbaranParcial", true, "", 2025, "Cobrado antes: 10.00 de 30.25. A cobrar: 20.25", {{kPendiente, 2025}}, {},
     2025, -1},
    {"AlbaranParcialMenor", "AlbaranParcial", true, "5,00", 1525, "Cobrado antes: 10.00 de 25.25. A cobrar: 15.25", {{kPendiente, 1525}},
     {.Venta = -500, .Pendiente = -500}, 1525, -1},
    // A sale of 6.05 at the till paid in cash.
    {"VentaCajaIgual", "VentaCaja", false, "", 0, "Cobrado antes: 6.05 de 6.05", {}, {}, 0, -1},
    {"VentaCajaMenor", "VentaCaja", false, "1,21", -121, "Cobrado antes: 6.05 de 4.84. A devolver: 1.21", {{kEfectivo, -121}},
     {.Venta = -121, .Efectivo = -121}, 0, -1},
    {"VentaCajaMenorCliente", "VentaCaja", true, "1,21", -121, "Cobrado antes: 6.05 de 4.84. A devolver: 1.21", {{kEfectivo, -121}},
     {.Venta = -121, .Efectivo = -121}, 0, -1},
    // A return given partly as a voucher: -6.05 given as a voucher of 6.05, made -4.84 the same day
    // with 1.21 taken back in cash. Changed, its voucher follows the voucher's part.
    {"ValeMixtoIgual", "ValeMixto", true, "", 0, "Cobrado antes: -4.84 de -4.84", {}, {}, 0, 605},
    {"ValeMixtoMenor", "ValeMixto", true, "2,42", 121, "Cobrado antes: -4.84 de -3.63. A cobrar: 1.21", {{kVale, 121}},
     {.Venta = 121, .Vale = 121}, 0, 484},
    {"ValeMixtoMayor", "ValeMixto", true, "0", -121, "Cobrado antes: -4.84 de -6.05. A devolver: 1.21", {{kVale, -121}},
     {.Venta = -121, .Vale = -121}, 0, 726},
    // Reopened at the till, its line's price changed there (a final discount stored stays): its
    // payment window asks the same.
    {"DevolucionCajaIgualEnCaja", "DevolucionCaja", false, "", 0, "Cobrado antes: -6.05 de -6.05", {}, {}, 0, -1, true},
    {"DevolucionCajaMenorEnCaja", "DevolucionCaja", false, "4.84", 121, "Cobrado antes: -6.05 de -4.84. A cobrar: 1.21",
     {{kEfectivo, 121}}, {.Venta = 121, .Efectivo = 121}, 0, -1, true},
    {"DevolucionCajaMenorClienteEnCaja", "DevolucionCaja", true, "4.84", 121, "Cobrado antes: -6.05 de -4.84. A cobrar: 1.21",
     {{kPendiente, 121}}, {.Venta = 121, .Pendiente = 121}, 121, -1, true},
    {"DevolucionCajaMayorEnCaja", "DevolucionCaja", false, "7.00", -95, "Cobrado antes: -6.05 de -7.00. A devolver: 0.95",
     {{kEfectivo, -95}}, {.Venta = -95, .Efectivo = -95}, 0, -1, true},
    {"DevolucionEscritorioMenorEnCaja", "DevolucionEscritorio", false, "4.84", 121, "Cobrado antes: -6.05 de -4.84. A cobrar: 1.21",
     {{kEfectivo, 121}}, {.Venta = 121, .Efectivo = 121}, 0, -1, true},
    {"ValeCajaMenorEnCaja", "ValeCaja", true, "4.84", 121, "Cobrado antes: -6.05 de -4.84. A cobrar: 1.21", {{kVale, 121}},
     {.Venta = 121, .Vale = 121}, 0, 484, true},
    {"ValeCajaMayorEnCaja", "ValeCaja", true, "7.00", -95, "Cobrado antes: -6.05 de -7.00. A devolver: 0.95", {{kVale, -95}},
     {.Venta = -95, .Vale = -95}, 0, 700, true},
    {"ValeEscritorioMenorEnCaja", "ValeEscritorio", true, "4.84", 121, "Cobrado antes: -6.05 de -4.84. A cobrar: 1.21", {{kVale, 121}},
     {.Venta = 121, .Vale = 121}, 0, 484, true},
    {"ValeMixtoMenorEnCaja", "ValeMixto", true, "4.84", 121, "Cobrado antes: -4.84 de -3.63. A cobrar: 1.21", {{kVale, 121}},
     {.Venta = 121, .Vale = 121}, 0, 484, true},
    {"AbonoTicketMenorEnCaja", "AbonoTicket", false, "4.84", 121, "Cobrado antes: -6.05 de -4.84. A cobrar: 1.21", {{kEfectivo, 121}},
     {.Venta = 121, .Efectivo = 121}, 0, -1, true},
    {"VentaCajaMenorEnCaja", "VentaCaja", false, "4.84", -121, "Cobrado antes: 6.05 de 4.84. A devolver: 1.21", {{kEfectivo, -121}},
     {.Venta = -121, .Efectivo = -121}, 0, -1, true},
};

INSTANTIATE_TEST_SUITE_P(Guardados, CobroGuardadoTest, ::testing::ValuesIn(kGuardados),
                         [](const ::testing::TestParamInfo<Fila_Guardado>& i) { return std::string(i.param.nombre); });

// A return given partly as a voucher whose voucher was spent: changed at the desk or the till, it
// is refused naming the voucher; nothing is stored, the voucher keeps its amount.
class ValeMixtoCanjeadoTest : public CobroGuardadoTest {};

TEST_P(ValeMixtoCanjeadoTest, NoCambiaDeImporte)
{
    const bool enCajaRegistradora = GetParam().caja;
    const Hecho h = hazGuardado(QStringLiteral("ValeMixto"), true);
    ASSERT_FALSE(HasFailure());
    // Spent at the till on a sale of 10.00, the rest in cash.
    auto db = platform::Database::open(m_carpeta.file(QStringLiteral("2025.mdb")));
    ASSERT_TRUE(db);
    const QVariant id = db->scalar(QStringLiteral("SELECT ID FROM Vales WHERE Numero = ?"), {h.vale});
    db.reset();
    caja({{"A1", 1, 10.00}}, {{kVale, 605}, {kEfectivo, 395}}, Vales::Vale_Elegido {id.toInt(), 2025, h.vale, 6.05});
    ASSERT_FALSE(HasFailure());
    const auto antes = cabecera(h);
    const Cifras segundo = lee(kSegundo);

    a(kSegundo, 10);
    const QString mensaje = Vales::kMsgValeEmitidoCanjeadoImporte.arg(h.vale);
    if (enCajaRegistradora) {
        Tactil::Ticket t = enLaCaja(h, "4.84");
        cobroTactil::Opciones o;
        o.Imprimir = false;
        o.Tomado = cobroTactil::Tomado_Antes(t, m_nombres);
        std::vector<QString> textos;
        for (const QString& n : m_nombres)
            textos.push_back(cobroTactil::Texto_Propuesto(t, n));
        const cobroTactil::Fin fin = cobroTactil::Finaliza_Venta(t, m_nombres, textos, o, cobroTactil::Pasos());
        EXPECT_FALSE(fin.ok);
        EXPECT_EQ(fin.error.toStdString(), mensaje.toStdString());
    } else {
        frmUniversal* w = abre(QStringLiteral("Ticket"), h.numero);
        ASSERT_TRUE(w);
        control<QComboBox>(w, "cmbTDescuento")->setCurrentText(QStringLiteral("Promo"));
        tecleaEn(control<QLineEdit>(w, "txtDtoAbs"), QStringLiteral("2,42"));
        QStringList dicho;
        const Cobro c = comoPropone([w] { pulsaF6(w); }, std::nullopt, &dicho);
        EXPECT_EQ(c.propuesto, (std::map<QString, qint64> {{kVale, 121}}));
        EXPECT_TRUE(dicho.contains(mensaje)) << dicho.join(u'\n').toStdString();
        cierra();
    }
    EXPECT_EQ(cambios(antes, cabecera(h)), "");
    EXPECT_EQ(importeVale(h.vale), 605);
    EXPECT_EQ(lee(kSegundo), segundo);
}

const Fila_Guardado kMixtosCanjeados[] = {
    {"Escritorio", "ValeMixto", true, "", 0, "", {}, {}, 0, -1, false},
    {"Caja", "ValeMixto", true, "", 0, "", {}, {}, 0, -1, true},
};

INSTANTIATE_TEST_SUITE_P(Canjeados, ValeMixtoCanjeadoTest, ::testing::ValuesIn(kMixtosCanjeados),
                         [](const ::testing::TestParamInfo<Fila_Guardado>& i) { return std::string(i.param.nombre); });

// Nothing is left under "Pendiente" for the cash customer, who may not owe, in either sign: a
// new desk ticket (a sale of 12.10 or a return of 6.05) with a "Pendiente" row typed in its payment
// window is refused naming the customer, the window stays open, nothing is stored; the till's
// "Cobrar" likewise.
struct Fila_Sin_Deuda {
    const char* nombre;
    const char* uds;
    std::map<QString, qint64> filas;
    bool caja;       // at the till, else at the desk
    bool rango;      // refused first by the rows' range (a sale's rows start at 0)
};

void PrintTo(const Fila_Sin_Deuda& f, std::ostream* os)
{
    *os << f.nombre;
}

class CobroSinDeudaTest : public CobroComoTiendaTest, public ::testing::WithParamInterface<Fila_Sin_Deuda> {};

TEST_P(CobroSinDeudaTest, NadaPendienteParaQuienNoDebe)
{
    const Fila_Sin_Deuda& f = GetParam();
    const QString mensaje = f.rango ? Basico::Texto_Fuera_De_Rango(QStringLiteral("Pendiente"), true)
                                    : Clientes::Mensaje_Pendiente_Sin_Cliente(QStringLiteral("VENTAS CONTADO"));
    const qint32 antes = ultimo("Ticket");
    if (f.caja) {
        const double uds = Basico::Numero_Tecleado(QString::fromLatin1(f.uds));
        Tactil::Ticket t;
        t.Filas_Visibles = 8;
        Tactil::Restaura(t);
        t.Cliente = QStringLiteral("VENTAS CONTADO");
        t.Fila_Entrada = {QStringLiteral("A1"), QStringLiteral("A1"), QString::fromLatin1(f.uds), QStringLiteral("12.10"), QString(),
                          QString::number(uds * 12.10, 'f', 2)};
        t.Tasa_Articulo = 21;
        Tactil::Graba_Fila_Linea(t);
        Tactil::Nueva_Linea_Entrada(t);
        const cobroTactil::Fin fin = cobraSinImprimir(t, f.filas);
        EXPECT_FALSE(fin.ok);
        EXPECT_EQ(fin.error.toStdString(), mensaje.toStdString());
    } else {
        frmUniversal* w = escribe(QStringLiteral("Ticket"), false, "12.10", "21", "", f.uds);
        ASSERT_TRUE(w);
        QStringList dicho;
        const Cobro c = comoPropone([w] { pulsaF6(w); }, f.filas, &dicho);
        ASSERT_TRUE(c.abierta);
        EXPECT_EQ(dicho, QStringList {mensaje});
        cierra();
    }
    EXPECT_EQ(ultimo("Ticket"), antes) << "nada guardado";
    EXPECT_EQ(lee(kPrimero), Cifras {});
}

const Fila_Sin_Deuda kSinDeuda[] = {
    {"VentaPendiente", "1", {{kPendiente, 1210}}, false, false},
    {"VentaPendienteNegativo", "1", {{kEfectivo, 1410}, {kPendiente, -200}}, false, true},
    {"DevolucionPendiente", "-1", {{kPendiente, -1210}}, false, false},
    {"DevolucionPendienteYEfectivo", "-1", {{kPendiente, -200}, {kEfectivo, -1010}}, false, false},
    {"CajaVentaPendienteNegativo", "1", {{kEfectivo, 1410}, {kPendiente, -200}}, true, true},
    {"CajaDevolucionPendiente", "-1", {{kPendiente, -1210}}, true, false},
};

INSTANTIATE_TEST_SUITE_P(Contado, CobroSinDeudaTest, ::testing::ValuesIn(kSinDeuda),
                         [](const ::testing::TestParamInfo<Fila_Sin_Deuda>& i) { return std::string(i.param.nombre); });

// A final discount is bounded by the lines in either sign: typed larger than a sale's lines it
// would turn it into a refund, larger than a return's it would make the customer pay for bringing
// goods back. F6 refuses it naming both amounts and opens no payment window; within the lines it is
// taken. The save refuses it too, whatever made the document.
struct Fila_Descuento {
    const char* nombre;
    const char* tipo;
    const char* uds;
    const char* precio;      // 6.05 with its VAT on a ticket, 5.00 + 21 % else
    const char* descuento;
    const char* mensaje;     // "": taken
    qint64 pagable;
};

void PrintTo(const Fila_Descuento& f, std::ostream* os)
{
    *os << f.nombre;
}

class DescuentoFinalTest : public CobroComoTiendaTest, public ::testing::WithParamInterface<Fila_Descuento> {};

TEST_P(DescuentoFinalTest, NoPasaDeLasLineas)
{
    const Fila_Descuento& f = GetParam();
    const QString tipo = QString::fromLatin1(f.tipo);
    frmUniversal* w = escribe(tipo, true, f.precio, "21", f.descuento, f.uds);
    ASSERT_TRUE(w);
    // The save, as the editor hands it over, refuses it too.
    const Universal::Resultado_Documento r = *f.mensaje ? Universal::Graba_Documento(w->Documento_Actual()) : Universal::Resultado_Documento {};
    QStringList dicho;
    const Cobro c = comoPropone([w] { pulsaF6(w); }, std::map<QString, qint64> {{kEfectivo, f.pagable}}, &dicho);
    cierra();
    if (*f.mensaje) {
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error.toStdString(), f.mensaje);
        EXPECT_FALSE(c.abierta);
        EXPECT_EQ(dicho.join(u'\n').toStdString(), f.mensaje);
        EXPECT_EQ(ultimo(f.tipo), 0);
        EXPECT_EQ(lee(kPrimero), Cifras {});
    } else {
        EXPECT_TRUE(c.abierta);
        EXPECT_EQ(pagable(f.tipo, ultimo(f.tipo), 2025), f.pagable);
    }
}

const Fila_Descuento kDescuentos[] = {
    {"DevolucionMayor", "Ticket", "-1", "6.05", "7,00",
     "El descuento final (7.00) no puede pasar del importe de las líneas (6.05). No se ha guardado el documento.", 0},
    {"DevolucionIgual", "Ticket", "-1", "6.05", "6,05", "", 0},
    {"DevolucionMenor", "Ticket", "-1", "6.05", "1,21", "", -484},
    {"VentaMayor", "Ticket", "1", "6.05", "7,00",
     "El descuento final (7.00) no puede pasar del importe de las líneas (6.05). No se ha guardado el documento.", 0},
    {"VentaMenor", "Ticket", "1", "6.05", "1,21", "", 484},
    {"FacturaMayor", "Fact", "1", "5.00", "6,06",
     "El descuento final (6.06) no puede pasar del importe de las líneas (6.05). No se ha guardado el documento.", 0},
    {"AbonoMayor", "Fact", "-1", "5.00", "10,00",
     "El descuento final (10.00) no puede pasar del importe de las líneas (6.05). No se ha guardado el documento.", 0},
};

INSTANTIATE_TEST_SUITE_P(Documentos, DescuentoFinalTest, ::testing::ValuesIn(kDescuentos),
                         [](const ::testing::TestParamInfo<Fila_Descuento>& i) { return std::string(i.param.nombre); });

} // namespace
