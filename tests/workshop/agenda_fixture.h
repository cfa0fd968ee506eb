/*
 * Gives the appointment tests a data folder to work on, at a fixed moment. Setup extends the
 * customers' fixture, and two helpers then write and read the Cita table in the file of the year
 * they are given.
 */
#pragma once
#include <QDateTime>

#include "masters/clientes_fixture.h"

// The customers' data folder with yearly files for 2026 and 2027 too, the clock on 5 March 2026
// at 09:40, and two sellers.
class AgendaTest : public ClientesTest {
protected:
    void SetUp() override
    {
        ClientesTest::SetUp();
        for (int ano : {2026, 2027})
            creaAno(ano);
        ejecuta({"INSERT INTO Vendedores (Nombre) VALUES ('Luis')", "INSERT INTO Vendedores (Nombre) VALUES ('Marta')"});
    }
    // An appointment stored as the book writes it.
    void cita(int ano, int id, const char* nombre, const char* tecnico, const char* fecha, const char* hora, int duracion)
    {
        // The texts go into the SQL as they are, so the caller doubles an apostrophe: O''Brien is
        // stored as O'Brien.
        ejecuta({QStringLiteral("INSERT INTO Cita (ID, Nombre, Tecnico, Fecha, Hora, Duracion) VALUES (%1, '%2', '%3', "
                                "'%4', '%5', %6)")
                     .arg(id)
                     .arg(QString::fromUtf8(nombre), QString::fromUtf8(tecnico), QString::fromUtf8(fecha),
                          QString::fromUtf8(hora))
                     .arg(duracion)},
                QStringLiteral("%1.mdb").arg(ano));
    }
    QStringList citas(int ano, const char* columnas = "ID, Nombre, Tecnico, Fecha, Hora, Duracion")
    {
        // Rows come in rowid order, not by day or hour.
        return filas(QStringLiteral("SELECT %1 FROM Cita ORDER BY rowid").arg(QString::fromUtf8(columnas)),
                     QStringLiteral("%1.mdb").arg(ano));
    }

    // Being a member, it is in place before SetUp runs.
    testing_support::FixedClock m_relojAgenda{QDateTime(QDate(2026, 3, 5), QTime(9, 40))};
};
