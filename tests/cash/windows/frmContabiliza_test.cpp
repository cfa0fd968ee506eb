/*
 * Checks how a collection is offered for booking to a bank: first the bank list and the concept
 * text from Contabiliza, then the dialog that puts both on screen. A dialog is prepared with its
 * message, number and document kind, one of its buttons is clicked, and only then is Resultado()
 * read, which stays empty when nothing is to be booked.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "cash/Contabiliza.h"
#include "cash/windows/frmContabiliza.h"
#include "common/window_driver.h"
#include "masters/clientes_fixture.h"

using testing_support::click;
using testing_support::control;

namespace {

class frmContabilizaTest : public ClientesTest {};

TEST_F(frmContabilizaTest, BancosConceptoYEleccion)
{
    ejecuta({"INSERT INTO Bancos (Nombre) VALUES ('Banco Sur')", "INSERT INTO Bancos (Nombre) VALUES ('caja')",
             "INSERT INTO Bancos (Nombre) VALUES (NULL)"});
    int caja = -1;
    EXPECT_EQ(Contabiliza::Carga_Bancos(&caja), (QStringList {"NO CONTABILIZAR", "Banco Sur", "caja"}));
    // The index counts within the returned list, where the fixed "NO CONTABILIZAR" line is 0, so
    // "caja" is 2. The bank with a NULL name adds no line.
    EXPECT_EQ(caja, 2);
    EXPECT_EQ(Contabiliza::Concepto_Cobro("Fact", 12), "Cobro de factura nº 12");
    EXPECT_EQ(Contabiliza::Concepto_Cobro("Alb", 7), "Cobro de albarán nº 7");
    // The kind is matched with its case: "fact" is not "Fact", so the text comes back empty.
    EXPECT_EQ(Contabiliza::Concepto_Cobro("fact", 7), "");

    frmContabiliza w;
    w.Prepara("El importe de 12.10 desea contabilizarlo en: ", 12, "Fact");
    EXPECT_EQ(control<QLabel>(&w, "Label1")->text(), "El importe de 12.10 desea contabilizarlo en: ");
    EXPECT_EQ(control<QComboBox>(&w, "cmbBanco")->currentText(), "caja");
    EXPECT_EQ(control<QLineEdit>(&w, "txtConcepto")->text(), "Cobro de factura nº 12");
    click(control<QPushButton>(&w, "cmdOk"));
    ASSERT_TRUE(w.Resultado());
    EXPECT_EQ(w.Resultado()->Banco, "caja");
    EXPECT_EQ(w.Resultado()->Concepto, "Cobro de factura nº 12");

    // "NO CONTABILIZAR" and closing book nothing.
    frmContabiliza n;
    n.Prepara("x", 1, "Alb");
    control<QComboBox>(&n, "cmbBanco")->setCurrentIndex(0);
    click(control<QPushButton>(&n, "cmdOk"));
    EXPECT_FALSE(n.Resultado());
    frmContabiliza c;
    c.Prepara("x", 1, "Alb");
    click(control<QPushButton>(&c, "Command7"));
    EXPECT_FALSE(c.Resultado());
}

} // namespace
