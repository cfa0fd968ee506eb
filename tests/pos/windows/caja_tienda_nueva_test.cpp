#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/window_driver.h"
#include "dialogs/YesNoMem.h"
#include "dialogs/preguntas_recordadas.h"
#include "platform/messages.h"
#include "pos/Tactil_Ganchos.h"
#include "pos/Ticket_Tactil.h"
#include "pos/caja_nueva_ventana.h"
#include "pos/tactil_fixture.h"
#include "pos/windows/boton_nombre.h"
#include "pos/windows/frmTactil.h"
#include "pos/windows/frmcobroTactil.h"
#include "sales/Cobro_Reglas.h"

using testing_support::click;
using testing_support::control;
using testing_support::key;

namespace {

// Enter or "Cód" on an empty box, blanks, or a scanner's second Enter add nothing: two coffees
// are charged 6.98, and only their stock moves.
TEST_F(CajaNuevaVentanaTest, AnEmptyCodeBoxAddsNothing)
{
    const struct {
        const char* caso;
        std::function<void()> teclas;
    } casos[] = {
        {"Intro con la caja vacía", [this] { key(visor(), Qt::Key_Return); }},
        {"«Cód» con la caja vacía", [this] { click(control<QPushButton>(m_w, QStringLiteral("Command3"))); }},
        {"blancos e Intro", [this] { escanea(QStringLiteral("   ")); }},
        {"Intro doble del lector", [this] {
             escribe(visor(), QStringLiteral("8410001"));
             key(visor(), Qt::Key_Return);
             key(visor(), Qt::Key_Return);
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        click(control<QPushButton>(m_w, QStringLiteral("butRestaurar")));
        escanea(QStringLiteral("8410001"));
        c.teclas();
        if (frmTactil::Ticket_Tactil().Num_Lineas < 2)
            escanea(QStringLiteral("8410001"));
        EXPECT_EQ(control<QLabel>(m_w, QStringLiteral("lblTotTotal"))->text(), "6.98");
        EXPECT_EQ(lineas().join(u','), lineas().size() == 1 ? "8410001 2 6.98" : "8410001 1 3.49,8410001 1 3.49");
        EXPECT_EQ(visor()->text(), "");
    }

    // Paid with a 10 note: stored and read for 6.98, the milk left alone.
    platform::MessageScript mensajes;
    testing_support::ModalAction pago([](QWidget* d) {
        click(control<QPushButton>(d, QStringLiteral("pctBill(10)")));
        key(control<QLineEdit>(d, QStringLiteral("txtEntregado(1)")), Qt::Key_Return);
    });
    click(control<QPushButton>(m_w, QStringLiteral("cmdOk")));
    ASSERT_TRUE(pago.ran());
    EXPECT_EQ(filas("SELECT Numero, TotalMon1, FPago1, IPago1 FROM GralTicket"), QStringList {"1|6.98|Efectivo|10"});
    EXPECT_EQ(existencias(QStringLiteral("8410001")), "8");
    EXPECT_EQ(existencias(QStringLiteral("8410002")), "10");
    EXPECT_EQ(dia(), QStringList {"Ticket 1: 698 | Caja 698"});
    EXPECT_TRUE(mensajes.texts().isEmpty());
}

// The payment window of a short sale and of a return, driven by keys and clicks: refused with
// the desk's messages until the rows are right; then what is stored, printed and booked agree.
TEST_F(CajaNuevaVentanaTest, AShortPaymentAndAReturnFollowTheDesksRules)
{
    const int efectivo = fila(QStringLiteral("Efectivo"));
    const int pendiente = fila(QStringLiteral("Pendiente"));
    const struct {
        const char* caso;
        bool devolucion;
        std::vector<std::pair<int, QString>> intentos;   // rows typed, each try accepted with Enter
        QStringList mensajes;
        QString filasTras;                               // the rows as the refusal left them
        QString guardado, leido;
        QStringList impreso;
    } casos[] = {
        {"venta corta, el resto pendiente", false, {{efectivo, "5"}, {pendiente, "7.10"}},
         {Cobro::kMsgCobroBajo}, "5",
         "1|12.1|Mixto|Efectivo|5|Pendiente|7.1", "Ticket 1: 1210 | Caja 500 | Pendiente 710",
         {"Efectivo 5.00", "Pendiente 7.10", "Devolución: 0.00"}},
        // Owed beyond what the cash leaves unpaid would hand the excess back as change and still owe it.
        {"pendiente de más", false, {{efectivo, "5"}, {pendiente, "12.10"}, {pendiente, "7.10"}},
         {Cobro::kMsgCobroBajo, Cobro::kMsgCobroPendiente.arg("12.10", "7.10")}, "5",
         "2|12.1|Mixto|Efectivo|5|Pendiente|7.1", "Ticket 2: 1210 | Caja 500 | Pendiente 710",
         {"Efectivo 5.00", "Pendiente 7.10", "Devolución: 0.00"}},
        {"devolución de más", true, {{efectivo, "50"}, {efectivo, "12.10"}},
         {Cobro::kMsgCobroDevolucion}, "-50",
         "3|-12.1|Efectivo|Efectivo|-12.1||0", "Ticket 3: -1210 | Caja -1210",
         {"Devolución: 12.10"}},
        {"devolución fuera de rango", true, {{efectivo, "-999999,99"}, {efectivo, "12,10"}},
         {Cobro::kMsgCobroDevolucion}, "-999999,99",
         "4|-12.1|Efectivo|Efectivo|-12.1||0", "Ticket 4: -1210 | Caja -1210",
         {"Devolución: 12.10"}},
    };
    QStringList leidos;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        m_impresos.clear();
        // (each sale names the customer: a new one starts with the till's own)
        Tactil::Fija_Cliente(frmTactil::Ticket_Tactil(), kCliente);
        if (c.devolucion) {
            escribe(visor(), QStringLiteral("1"));
            click(control<QPushButton>(m_w, QStringLiteral("Command7")));   // "Dev"
        }
        escanea(QStringLiteral("8412345678905"));
        platform::MessageScript mensajes;
        for (size_t i = 0; i < c.mensajes.size(); ++i)
            mensajes.answer(platform::MsgResult::Ok);
        QString filasTras;
        testing_support::ModalAction pago([&](QWidget* d) {
            for (size_t i = 0; i < c.intentos.size(); ++i) {
                auto* caja = control<QLineEdit>(d, QStringLiteral("txtEntregado(%1)").arg(c.intentos[i].first));
                caja->clear();
                click(caja);
                escribe(caja, c.intentos[i].second);
                key(caja, Qt::Key_Return);
                if (i == 0)
                    filasTras = caja->text();
            }
        });
        click(control<QPushButton>(m_w, QStringLiteral("cmdOk")));
        ASSERT_TRUE(pago.ran());
        EXPECT_EQ(mensajes.texts(), c.mensajes);
        EXPECT_EQ(filasTras, c.filasTras);
        EXPECT_EQ(filas("SELECT Numero, TotalMon1, substr(Pago, 2), FPago1, IPago1, FPago2, IPago2 FROM GralTicket "
                        "ORDER BY Numero DESC LIMIT 1"),
                  QStringList {c.guardado});
        leidos << c.leido;
        EXPECT_EQ(dia(), leidos);
        EXPECT_EQ(impreso({"Efectivo", "Pendiente", "Devoluci"}), c.impreso);
    }
    // The debt left at the till is the customer's.
    EXPECT_EQ(filas(QStringLiteral("SELECT Saldo FROM Clientes WHERE Nombre = '%1'").arg(kCliente), QStringLiteral("Ventas.mdb")),
              QStringList {"14.2"});
}

// A stored ticket changed and paid again at the till: its payment window asks only the
// difference, and its paper says, as a new sale's does, what changed hands now (what was handed
// over by method, then the change); the ticket stays stored with its whole payment and the day
// reads it whole.
TEST_F(CajaNuevaVentanaTest, AStoredTicketPaidAgainPrintsWhatChangedHandsNow)
{
    const int efectivo = fila(QStringLiteral("Efectivo"));
    const struct {
        const char* caso;
        std::function<void()> cambia;   // on the till, the ticket shown
        QString tomado;                 // the payment window's line of what was taken before
        QString entrega;                // typed into the cash row (empty: accepted as proposed)
        QStringList impreso;
        QString guardado;               // total|payment
        QString leido;
    } casos[] = {
        {"venta nueva", [this] { escanea(QStringLiteral("8410001")); escanea(QStringLiteral("8410001")); }, "", "10",
         {"Efectivo 10.00", "Devolución: 3.02"}, "6.98|1Efectivo", "Ticket 1: 698 | Caja 698"},
        {"cambiado a más", [this] { escanea(QStringLiteral("8410002")); }, "Cobrado antes: 6.98 de 8.13. A cobrar: 1.15", "5",
         {"Efectivo 5.00", "Devolución: 3.85"}, "8.13|1Efectivo", "Ticket 1: 813 | Caja 813"},
        {"cambiado a menos",
         [this] {
             platform::MessageScript pregunta;
             pregunta.answer(platform::MsgResult::Yes);
             click(control(m_w, QStringLiteral("Grid(12)")));   // the milk's row
             EXPECT_EQ(pregunta.texts(), QStringList {"¿Desea eliminar la fila seleccionada?"});
             EXPECT_EQ(lineas().join(u',').toStdString(), "8410001 1 3.49,8410001 1 3.49");
         },
         "Cobrado antes: 8.13 de 6.98. A devolver: 1.15", "", {"Devolución: 1.15"}, "6.98|1Efectivo", "Ticket 1: 698 | Caja 698"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        m_impresos.clear();
        if (frmTactil::Ticket_Tactil().Numero_Ticket != 1)
            click(control<QPushButton>(m_w, QStringLiteral("cmdTicket(0)")));
        c.cambia();
        QString tomado;
        platform::MessageScript mensajes;
        testing_support::ModalAction pago([&](QWidget* d) {
            if (auto* x = control<QLabel>(d, QStringLiteral("lblTomado")); x->isVisibleTo(d))
                tomado = x->text();
            auto* caja = control<QLineEdit>(d, QStringLiteral("txtEntregado(%1)").arg(efectivo));
            if (!c.entrega.isEmpty()) {
                caja->clear();
                click(caja);
                escribe(caja, c.entrega);
            }
            key(caja, Qt::Key_Return);
        });
        click(control<QPushButton>(m_w, QStringLiteral("cmdOk")));
        ASSERT_TRUE(pago.ran());
        EXPECT_TRUE(mensajes.texts().isEmpty()) << mensajes.texts().join(u'\n').toStdString();
        EXPECT_EQ(tomado.toStdString(), c.tomado.toStdString());
        EXPECT_EQ(impreso({"Efectivo", "Devoluci"}).join(u',').toStdString(), c.impreso.join(u',').toStdString());
        EXPECT_EQ(filas(QStringLiteral("SELECT TotalMon1, Pago FROM GralTicket WHERE Numero = 1")).join(u',').toStdString(),
                  c.guardado.toStdString());
        EXPECT_EQ(dia().join(u',').toStdString(), c.leido.toStdString());
    }
}

// The catalogue's buttons on a 1024 x 768 till: variants whose names differ only at the end show
// them whole under their pictures, the picture keeping what the name leaves.
TEST_F(CajaNuevaVentanaTest, TheCataloguesNamesShowWholeUnderTheirPictures)
{
    QImage imagen(64, 64, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    const QString dibujo = m_carpeta.file(QStringLiteral("manzana.png"));
    ASSERT_TRUE(imagen.save(dibujo));
    const QStringList nombres {QStringLiteral("Manzana Golden Delicious de temporada"),
                               QStringLiteral("Manzana Golden Delicious de importación"),
                               QStringLiteral("Manzana Golden Delicious ecológica extra"),
                               QStringLiteral("Pera")};
    for (int i = 0; i < nombres.size(); ++i) {
        Arts::Ficha ficha;
        ficha.codigo = QStringLiteral("F%1").arg(i);
        ficha.concepto = nombres[i];
        ficha.familia = QStringLiteral("Fruta");
        ficha.lblRuta = dibujo;
        ficha.precios.Selecciona_Nivel(1);
        ficha.precios.Pon_Nivel(1, QStringLiteral("1"), QStringLiteral("1.21"));
        QString error;
        ASSERT_TRUE(Arts::alta(ficha, &error)) << error.toStdString();
    }
    delete frmTactil::Abierto();
    testing_support::flushDeletes();
    m_w = frmTactil::Entrar(-1, 2025, Series::Serie_Defecto());
    m_w->show();
    for (int i = 1; auto* b = m_w->findChild<QPushButton*>(QStringLiteral("cmdFamilia(%1)").arg(i)); ++i)
        if (b->text() == QLatin1String("Fruta"))
            click(b);
    QStringList vistos;
    for (int i = 1; auto* b = m_w->findChild<BotonNombre*>(QStringLiteral("cmdArticulo(%1)").arg(i)); ++i) {
        if (!b->isVisible())
            continue;
        SCOPED_TRACE(b->text().toStdString());
        vistos << b->text();
        EXPECT_FALSE(b->icon().isNull());
        const QRect area = b->Area_Texto();
        const QFont f = BotonNombre::Fuente_Que_Cabe(b->text(), b->font(), area.size());
        // Whole in six points at least (five and a quarter, cut after "de", before), the picture a
        // third of the button at least.
        EXPECT_GE(f.pointSizeF(), 6);
        EXPECT_GE(b->Alto_Imagen(), b->height() / 3 - 4);
        const QFontMetrics m(f);
        for (const QString& palabra : b->text().split(u' '))
            EXPECT_LE(m.horizontalAdvance(palabra), area.width()) << palabra.toStdString();
        const QRect texto = m.boundingRect(QRect(QPoint(0, 0), area.size()), Qt::AlignCenter | Qt::TextWordWrap, b->text());
        EXPECT_LE(texto.height(), area.height());
        EXPECT_FALSE(b->grab().isNull());
    }
    QStringList enOrden = nombres;
    enOrden.sort();
    EXPECT_EQ(vistos, enOrden);
}

} // namespace
