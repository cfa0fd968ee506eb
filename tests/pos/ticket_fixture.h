#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "dialogs/Monedas.h"
#include "foundation/esquema.h"
#include "foundation/valores_sql.h"
#include "sales/DocumentoTicket.h"
#include "platform/database.h"
#include "pos/pos_fixture.h"

namespace pos_test {

// A data folder for ticket printing: "Ventas.mdb" with its present layout, the default series
// "A" (printed after the number), euros with two decimals, a few customers, and the ticket
// settings of series "A" printing 32 characters to the data-folder file "ticket.prn".
class TicketFolders : public PosFolders {
public:
    TicketFolders()
    {
        {
            auto db = platform::Database::create(file(QStringLiteral("Ventas.mdb")));
            EXPECT_TRUE(db && Esquema::Crea_Tablas(*db, Esquema::Ventas_Actual()));
            for (const char* s :
                 {"INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('A', 1, 1)",
                  "INSERT INTO Nombres_Imp (Nombre, Indice) VALUES ('IVA', 1)",
                  "INSERT INTO Clientes (Codigo, Nombre, Dni, Calle, CPostal, Población, Provincia, Fidelizacion) "
                  "VALUES ('1', 'García López', '12345678Z', 'Avenida de la Constitución 25, 3º B', '18001', "
                  "'Granada', 'Granada', 40.5)",
                  "INSERT INTO Clientes (Codigo, Nombre, CPostal, Población, Provincia) "
                  "VALUES ('2', 'Solo Código', '29001', NULL, 'Málaga')",
                  "INSERT INTO Clientes (Codigo, Nombre, CPostal, Población, Provincia) "
                  "VALUES ('3', 'Solo Pueblo', NULL, 'Motril', 'Granada')"})
                EXPECT_TRUE(db->execute(QString::fromUtf8(s))) << s << db->lastError().toStdString();
        }
        lines(QStringLiteral("Serie_Def.ini"), {QStringLiteral("A")});
        testing_support::writeFile(file(QStringLiteral("money.jpg")),
                                   "Euro\r\nPeseta\r\n 1 \r\n 166.386 \r\n2\r\n0\r\n2\r\n0\r\nEUR\r\nPts\r\n");
        EXPECT_TRUE(Monedas::Establece_Valores());
        lines(QStringLiteral("CarTicketA.ini"), {QStringLiteral(" 32 "), QStringLiteral(" 2 ")});
        lines(QStringLiteral("Cliente_DefA.ini"), {QStringLiteral("VENTAS CONTADO"), QStringLiteral(" 1 ")});
        lines(QStringLiteral("ConfImpTicketA.ini"), conf(QStringLiteral(" 2 "), QStringLiteral("ticket.prn")));
    }
    // The settings file of series "A": output choice and printer or port given.
    static QStringList conf(const QString& opcion, const QString& impresora)
    {
        return {QStringLiteral("MODAS VENDARO, S.L."), QStringLiteral("2"), QStringLiteral("C.I.F.: B18000000"),
                QStringLiteral("C/ Recogidas, 12 - Granada y provincia"), QStringLiteral("N. Ticket:"),
                QStringLiteral("Fecha:"), QStringLiteral("Descripción"), QStringLiteral("Cantidad"),
                QStringLiteral("Importe"), QStringLiteral("TOTAL:"), QStringLiteral("Entregado:"),
                QStringLiteral("Cambio:"), QStringLiteral(" 1 "), QStringLiteral("2"),
                QStringLiteral("Le atendió:^GRACIAS POR SU VISITA"), QStringLiteral("IVA INCLUIDO"), opcion, impresora,
                QStringLiteral(" 32 "), QStringLiteral("chr(27) + chr(64) ; reinicio"), ConfTicket::Sin_Corte,
                ConfTicket::Sin_Apertura, QString(), ConfTicket::Cajon_En_Impresora, QStringLiteral(" 2 "),
                QStringLiteral(" 1 ")};
    }
};

// A desk ticket with two rates (121.00 at 21 %, 110.00 at 10 % after a 20 % line discount), a
// document discount of 23.10, a customer on file and a cash payment of 220.00.
inline Universal::Documento_Ticket documentoTicket()
{
    Universal::Documento_Ticket d;
    d.Serie = QStringLiteral("A");
    d.Nombre_Form = QStringLiteral("Ticket");
    d.Numero = QStringLiteral("15");
    d.Fecha = QStringLiteral("12/12/2026");
    d.Hora = QStringLiteral("10:30");
    d.Desglose = 1;
    d.Cliente = QStringLiteral("García López");
    d.Dependiente = QStringLiteral("Ana");
    d.txtFPago = QStringLiteral("Efectivo");
    d.Lineas = {
        {QStringLiteral("8400001"), QStringLiteral("Camiseta algodón"), QStringLiteral("2"), QStringLiteral("60.50"),
         QStringLiteral("0"), QStringLiteral("121.00"), QString(), QStringLiteral("21")},
        {QStringLiteral("8400002"), QStringLiteral("Libro de cocina mediterránea"), QStringLiteral("1"),
         QStringLiteral("137.50"), QStringLiteral("20"), QStringLiteral("110.00"), QStringLiteral("L-778"),
         QStringLiteral("10")},
    };
    d.txtSubTotal = QStringLiteral("231.00");
    d.txtTotal = QStringLiteral("207.90");
    d.txtDtoAbs = QStringLiteral("23.10");
    d.cmbTDescuento = QStringLiteral("Promoción");
    d.Descuento_Visible = true;
    d.Cobro.Visible = true;
    d.Cobro.lblTotal = QStringLiteral("207.90");
    d.Cobro.lblCambio = QStringLiteral("12.10");
    d.Cobro.FPago1 = QStringLiteral("Efectivo");
    d.Cobro.IPago1 = 220;
    d.Cobro.Entregado = 220;
    return d;
}

// A desk record of lines (rate text, amount text) and, when given, the amount charged after the
// document discount.
inline Universal::Documento_Ticket documentoDesglose(const std::vector<std::pair<QString, QString>>& lineas,
                                              std::optional<double> cobrado)
{
    Universal::Documento_Ticket d = documentoTicket();
    d.Lineas.clear();
    double total = 0;
    for (const auto& [tasa, importe] : lineas) {
        Universal::Linea_Documento_Ticket l;
        l.Cantidad = QStringLiteral("1");
        l.Precio = l.Importe = importe;
        l.Tasa = tasa;
        d.Lineas.push_back(l);
        total += importe.toDouble();
    }
    d.Descuento_Visible = cobrado.has_value();
    d.txtDtoAbs = cobrado ? Basico::Numero_SQL(total - *cobrado) : QString();
    return d;
}

// A ticket with two rates (126.20 at 21 %, 57.40 at 10 %) for a party carrying the equivalence
// surcharge, with a document discount of 20.00: 163.60 to pay.
inline Universal::Documento_Ticket documentoRecargo()
{
    Universal::Documento_Ticket d = documentoDesglose(
        {{QStringLiteral("21"), QStringLiteral("126.20")}, {QStringLiteral("10"), QStringLiteral("57.40")}}, 163.60);
    d.Recargo_Cliente = true;
    d.txtDtoAbs = QStringLiteral("20.00");
    d.txtSubTotal = QStringLiteral("183.60");
    d.txtTotal = QStringLiteral("163.60");
    d.Cobro.lblTotal = QStringLiteral("163.60");
    return d;
}

// The lines of a text (CR LF between them).
inline QStringList lineasTexto(const QString& texto)
{
    return texto.split(QStringLiteral("\r\n"));
}

// The lines of a golden file of the test data (UTF-8, LF between lines).
inline QStringList lineasGolden(const QString& nombre)
{
    QString t = QString::fromUtf8(testing_support::readFile(testing_support::testData(nombre)));
    if (t.endsWith(u'\n'))
        t.chop(1);
    return t.split(u'\n');
}

} // namespace pos_test
