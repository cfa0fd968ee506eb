#pragma once
// A customer's stored balance and what its detail reads, in cents ({-1, -1}: no such customer;
// -2: a detail not complete).
#include <QString>
#include <cmath>
#include <utility>

#include "masters/Clientes_datos.h"
#include "sales/Saldo_Cliente.h"

inline std::pair<qint64, qint64> saldoConDetalle(const QString& codigo)
{
    const auto c = Clientes::Lee_Cliente(codigo);
    if (!c)
        return {-1, -1};
    const Clientes::Detalle_Saldo d = Clientes::Lee_Saldo(c->texto(QStringLiteral("Nombre")), codigo);
    return {std::llround(c->numero(QStringLiteral("Saldo")) * 100), d.completo ? std::llround(-d.total * 100) : -2};
}
