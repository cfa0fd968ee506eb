/*
 * Seeds the article, notice and customer-field data that the notice tests read. A notice belongs
 * to the article whose cint it holds as IDProd, and a customer value belongs to a field through
 * its position in the list given to campos. The asserts in aviso and valor end only the helper, so
 * after a failed insert the test is marked failed but keeps running.
 */
#pragma once
#include "lotes_fixture.h"

// Notices of expiring lots: articles with stock, their notices and the custom customer fields.
class AvisosTest : public LotesTest {
protected:
    void articulo(int cint, const char* codigo, const char* concepto, double existencias)
    {
        ejecuta({QStringLiteral("INSERT INTO Arts (cint, CBarras, Concepto, Existencias, Especifica) VALUES (%1, '%2', '%3', %4, 4)")
                     .arg(cint)
                     .arg(QString::fromUtf8(codigo), QString::fromUtf8(concepto))
                     .arg(existencias)});
    }
    void aviso(int cint, const char* revision, const char* lote, double uds, const char* documento)
    {
        auto db = abre();
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Avisa_Caducidades (FRevision, Lote, Uds, IDProd, Documento) "
                                               "VALUES (?, ?, ?, ?, ?)"),
                                {QString::fromUtf8(revision), QString::fromUtf8(lote), uds, cint, QString::fromUtf8(documento)}));
    }
    QStringList avisos() { return filas(QStringLiteral("SELECT IDProd, Lote FROM Avisa_Caducidades ORDER BY rowid")); }
    // "ConfClientes.ini": fields as (name, date flag, days).
    void campos(const QList<std::tuple<QString, bool, QString>>& c)
    {
        // Four CRLF lines per field: {"Cita", true, "15"} becomes Cita, 1, 1, 15. Each call writes
        // the whole list again.
        QByteArray texto;
        for (const auto& [nombre, fecha, dias] : c)
            texto += nombre.toLatin1() + "\r\n" + (fecha ? "1" : "0") + "\r\n1\r\n" + dias.toLatin1() + "\r\n";
        escribe(QStringLiteral("ConfClientes.ini"), texto);
    }
    // indice counts from 0 in the order given to campos; repeated calls add rows, so one customer
    // can hold several values for a field.
    void valor(const char* cliente, int indice, const char* v)
    {
        auto db = abre();
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS ConfClientes(Cliente VARCHAR(50), Indice INT, Valor VARCHAR(50))")));
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO ConfClientes (Cliente, Indice, Valor) VALUES (?, ?, ?)"),
                                {QString::fromUtf8(cliente), indice, QString::fromUtf8(v)}));
    }
};
