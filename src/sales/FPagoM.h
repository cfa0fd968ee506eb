#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

// A payment split into up to three methods (the mixed-payment dialog frmFPagoM): its rows,
// amounts, remainder and the split it hands back to the payment window that opened it.
namespace FPagoM {

constexpr int Max_Pagos = 3;

// The three payment slots of a payment: method text and amount handed over with it.
struct Pagos {
    std::array<QString, Max_Pagos> FPago;
    std::array<double, Max_Pagos> IPago{};
    bool operator==(const Pagos&) const = default;
};

// A voucher picked to pay a row with: the row's text ("Vale Nº: 12"), its amount, and the
// voucher (number, year of its yearly file and row) whose redemption the save records.
struct Vale {
    QString Texto;
    double Importe = 0;
    qint64 Numero = 0;
    int Ano = 0;
    qint32 ID = 0;
    bool operator==(const Vale&) const = default;
};

// One row of the dialog: the method text and the amount as shown (total format).
struct Fila {
    QString FPago;
    QString Importe;
    bool operator==(const Fila&) const = default;
};

// What an accepted dialog hands back: the slots (row n in slot n + 1, the rest emptied), the
// change as text (the rows' sum less the total, in the line amount format) and the vouchers
// redeemed by its rows.
struct Resultado {
    Pagos pagos;
    QString Cambio;
    std::vector<Vale> Vales;
};

// An amount as the dialog shows it: the total format of the active currency, two decimals
// when the currency settings cannot be read.
QString Texto_Importe(double importe);
// An amount typed or shown: its leading number, a decimal comma read as a point.
double Importe_De_Texto(const QString& texto);

// The rows a payment starts with: every slot with an amount, in slot order.
std::vector<Fila> Filas_Iniciales(const Pagos& pagos);
// The sum of the rows' amounts.
double Entregado(const std::vector<Fila>& filas);

// The check of a row about to be added: its warning, or nullopt.
std::optional<QString> Valida_Pago(const QString& fpago, int filas);

// The split an accepted dialog gives back.
Resultado Devuelve_Pagos(const std::vector<Fila>& filas, double total, const std::vector<Vale>& vales);

} // namespace FPagoM
