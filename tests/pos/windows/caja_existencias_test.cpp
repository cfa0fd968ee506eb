#include <QLineEdit>
#include <QPushButton>

#include "common/window_driver.h"
#include "masters/Arts_Graba.h"
#include "platform/messages.h"
#include "pos/caja_nueva_ventana.h"
#include "pos/windows/frmTactil.h"
#include "sales/Arts_Existencias.h"

using testing_support::click;
using testing_support::control;
using testing_support::key;

namespace {

// A ticket scanned at the till and paid with a 10 note: an article deleted by its card between
// the scan and the payment (sold or given back) refuses the sale naming its line, stores nothing
// and leaves the ticket on the till as scanned; a code that matches nothing is a " Varios" line,
// sold without moving any stock.
TEST_F(CajaNuevaVentanaTest, UnArticuloBorradoAntesDelCobroNoSeVende)
{
    const QString leche = QStringLiteral("8410002");
    const struct {
        const char* caso;
        QStringList codigos;      // scanned in this order; "-" before a code: the "Dev" key first
        bool borraLeche;          // the milk deleted by its card before the payment
        QStringList mensajes;
        QStringList lineasTras;   // the ticket on the till afterwards
        QStringList tickets;      // stored afterwards: number|total
        const char* cafe;         // stock of 8410001 afterwards
    } casos[] = {
        {"borrado el último", {"8410001", "8410002"}, true, {Arts::kMsgArticuloInexistente.arg(2).arg(leche)},
         {"8410001 1 3.49", "8410002 1 1.15"}, {}, "10"},
        {"borrado el primero", {"8410002", "8410001"}, true, {Arts::kMsgArticuloInexistente.arg(1).arg(leche)},
         {"8410002 1 1.15", "8410001 1 3.49"}, {}, "10"},
        {"devuelto y borrado", {"8410001", "-8410002"}, true, {Arts::kMsgArticuloInexistente.arg(2).arg(leche)},
         {"8410001 1 3.49", "8410002 -1 -1.15"}, {}, "10"},
        {"código desconocido", {"8410001", "777"}, false, {}, {}, {"1|3.49"}, "9"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        click(control<QPushButton>(m_w, QStringLiteral("butRestaurar")));
        // (made again by its card after a case deleted it)
        if (existencias(leche).isEmpty())
            articulo(leche, QStringLiteral("Leche"), QStringLiteral("1.15"));
        for (QString codigo : c.codigos) {
            if (codigo.startsWith(u'-')) {
                codigo.remove(0, 1);
                click(control<QPushButton>(m_w, QStringLiteral("Command7")));   // "Dev"
            }
            escanea(codigo);
        }
        if (c.borraLeche) {
            const QStringList cint = filas(QStringLiteral("SELECT cint FROM Arts WHERE CBarras = '%1'").arg(leche),
                                           QStringLiteral("Ventas.mdb"));
            ASSERT_EQ(cint.size(), 1);
            ASSERT_TRUE(Arts::Borrar(cint.at(0).toInt()));
        }
        platform::MessageScript mensajes;
        for (qsizetype i = 0; i < c.mensajes.size(); ++i)
            mensajes.answer(platform::MsgResult::Ok);
        bool abierta = false;
        testing_support::ModalAction pago([&](QWidget* d) {
            click(control<QPushButton>(d, QStringLiteral("pctBill(10)")));
            key(control<QLineEdit>(d, QStringLiteral("txtEntregado(1)")), Qt::Key_Return);
            // Refused: the window stays, to be cancelled.
            abierta = d->isVisible();
            if (abierta)
                click(control<QPushButton>(d, QStringLiteral("Command7")));
        });
        click(control<QPushButton>(m_w, QStringLiteral("cmdOk")));
        ASSERT_TRUE(pago.ran());
        EXPECT_EQ(mensajes.texts(), c.mensajes);
        EXPECT_EQ(abierta, !c.mensajes.isEmpty());
        EXPECT_EQ(filas("SELECT Numero, TotalMon1 FROM GralTicket"), c.tickets);
        EXPECT_EQ(filas("SELECT COUNT(*) FROM DetTicket WHERE Numero NOT IN (SELECT Numero FROM GralTicket)"),
                  QStringList {"0"});
        EXPECT_EQ(existencias(QStringLiteral("8410001")), QString::fromLatin1(c.cafe));
        EXPECT_EQ(lineas(), c.lineasTras);
    }
}

// A ticket held with a coffee and a milk, the milk then deleted by its card: reopened afterwards
// it is paid as it is, or with the milk's units changed (its code is no article's when read: a
// free line); reopened before the deletion, a change of the milk's units is refused naming its
// line and the ticket stays on the till as changed.
TEST_F(CajaNuevaVentanaTest, UnTicketEnEsperaTrasBorrarSuArticulo)
{
    const QString leche = QStringLiteral("8410002");
    const struct {
        const char* caso;
        bool abiertoAntes;        // reopened before the deletion
        const char* uds;          // the milk's units typed on its line; nullptr: unchanged
        QStringList mensajes;
        QString guardado;         // the stored ticket afterwards: total|payment
        QStringList lineasTras;   // the ticket on the till afterwards
        const char* cafe;
    } casos[] = {
        {"reabierto tras borrar, igual", false, nullptr, {}, "4.64|1Efectivo", {}, "9"},
        {"reabierto tras borrar, cambiado", false, "2", {}, "5.79|1Efectivo", {}, "8"},
        {"abierto antes de borrar, cambiado", true, "2", {Arts::kMsgArticuloInexistente.arg(2).arg(leche)}, "4.64|1",
         {"8410001 1 3.49", "8410002 2 2.30"}, "7"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        click(control<QPushButton>(m_w, QStringLiteral("butRestaurar")));
        if (existencias(leche).isEmpty())
            articulo(leche, QStringLiteral("Leche"), QStringLiteral("1.15"));
        escanea(QStringLiteral("8410001"));
        escanea(leche);
        const qint32 numero = frmTactil::Ticket_Tactil().Numero_Ticket;
        click(control<QPushButton>(m_w, QStringLiteral("cmdEspera")));
        const auto borra = [&] {
            const QStringList cint = filas(QStringLiteral("SELECT cint FROM Arts WHERE CBarras = '%1'").arg(leche),
                                           QStringLiteral("Ventas.mdb"));
            ASSERT_EQ(cint.size(), 1);
            ASSERT_TRUE(Arts::Borrar(cint.at(0).toInt()));
        };
        if (!c.abiertoAntes)
            borra();
        click(control<QPushButton>(m_w, QStringLiteral("cmdTicket(0)")));
        ASSERT_EQ(frmTactil::Ticket_Tactil().Numero_Ticket, numero);
        if (c.abiertoAntes)
            borra();
        if (c.uds) {
            platform::MessageScript pregunta;
            pregunta.answer(platform::MsgResult::No);
            click(control(m_w, QStringLiteral("Grid(6)")));
            EXPECT_EQ(pregunta.texts(), QStringList {"¿Desea eliminar la fila seleccionada?"});
            escribe(visor(), QString::fromLatin1(c.uds));
            click(control<QPushButton>(m_w, QStringLiteral("Command1")));   // "Uds"
        }
        platform::MessageScript mensajes;
        for (qsizetype i = 0; i < c.mensajes.size(); ++i)
            mensajes.answer(platform::MsgResult::Ok);
        testing_support::ModalAction pago([&](QWidget* d) {
            click(control<QPushButton>(d, QStringLiteral("pctBill(10)")));
            key(control<QLineEdit>(d, QStringLiteral("txtEntregado(1)")), Qt::Key_Return);
            if (d->isVisible())
                click(control<QPushButton>(d, QStringLiteral("Command7")));
        });
        click(control<QPushButton>(m_w, QStringLiteral("cmdOk")));
        ASSERT_TRUE(pago.ran());
        EXPECT_EQ(mensajes.texts(), c.mensajes);
        EXPECT_EQ(filas(QStringLiteral("SELECT TotalMon1, Pago FROM GralTicket WHERE Numero = %1").arg(numero)),
                  QStringList {c.guardado});
        EXPECT_EQ(existencias(QStringLiteral("8410001")), QString::fromLatin1(c.cafe));
        if (!c.lineasTras.isEmpty()) {
            EXPECT_EQ(lineas(), c.lineasTras);
        }
    }
}

} // namespace
