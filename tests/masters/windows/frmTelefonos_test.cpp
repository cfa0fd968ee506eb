/*
 * Exercises the phone list window, which searches customers and suppliers together by name, by
 * number or by both. SetUp creates both tables with a few awkward rows and opens the window;
 * busca() types the two filters and starts the search, and lista() turns the grid into texts of
 * name, number and kind. A window may close itself during a test, so it is held in a pointer that
 * turns null.
 */
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "common/window_driver.h"
#include "foundation/esquema.h"
#include "masters/windows/frmTelefonos.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "ventas_fixture.h"

using namespace testing_support;

class frmTelefonosTest : public VentasTest {
protected:
    void SetUp() override
    {
        // The rows cover the kinds of missing data: a phone of blanks, a NULL mobile, a customer
        // without a name and a supplier with an empty second phone.
        crea({Esquema::Sentencia_Creacion(*Esquema::Busca(Esquema::Ventas_Actual(), QStringLiteral("Proveedores"))),
              Esquema::Sentencia_Creacion(*Esquema::Busca(Esquema::Ventas_Actual(), QStringLiteral("Clientes"))),
              "INSERT INTO Clientes (Nombre, Tfno1, Tfno2, Movil, Fax) VALUES ('Ana García', '910', '   ', NULL, '910')",
              "INSERT INTO Clientes (Nombre, Movil) VALUES ('Luis', '600')",
              "INSERT INTO Clientes (Nombre, Tfno1) VALUES (NULL, '777')",
              "INSERT INTO Proveedores (Proveedor, Tfno1, Tfno2) VALUES ('García e Hijos', '920', '')"});
        ventana = frmTelefonos::Mostrar();
    }
    void TearDown() override
    {
        // Null when the test closed the window with Esc, and deleting null does nothing.
        delete ventana.data();
        flushDeletes();
    }
    // The list's rows: name, number and kind.
    QStringList lista()
    {
        auto* g = control<platform::Grid>(ventana, "Grid");
        QStringList l;
        for (int r = 1; r < g->rows(); ++r)
            l << QStringList{g->textMatrix(r, 1), g->textMatrix(r, 2), g->textMatrix(r, 3)}.join(u'|');
        return l;
    }
    // Writes both boxes, so a filter from an earlier search cannot remain; Enter in the number box
    // starts the search.
    void busca(const char* nombre, const char* telefono)
    {
        control<QLineEdit>(ventana, "txtNombre")->setText(QString::fromUtf8(nombre));
        control<QLineEdit>(ventana, "txtTelefono")->setText(QString::fromUtf8(telefono));
        key(control<QLineEdit>(ventana, "txtTelefono"), Qt::Key_Return);
    }
    QPointer<frmTelefonos> ventana;
};

TEST_F(frmTelefonosTest, BuscaPorNombreYPorNumero)
{
    EXPECT_EQ(ventana->windowTitle(), "Listín Telefónico");
    // Names match in part and in any case, numbers whole: 600 finds Luis and 60 finds nobody. With
    // both filled in, both must hold, so Luis with 910 gives nothing. No match means no rows here,
    // not a blank one.
    const struct {
        const char* caso;
        const char* nombre;
        const char* telefono;
        QStringList esperado;
    } casos[] = {
        // Every number of each match, customers first; a customer's blanks give no row, a
        // supplier's empty text does.
        {"nombre", "garcía", "", {"Ana García|910|Tfno1", "Ana García|910|Fax", "García e Hijos|920|Tfno1", "García e Hijos||Tfno2"}},
        {"número en un móvil", "", "600", {"Luis|600|Móvil"}},
        {"número de un cliente sin nombre", "", "777", {"|777|Tfno1"}},
        {"parte de un número", "", "60", {}},
        {"nombre y número", "Ana", "910", {"Ana García|910|Tfno1", "Ana García|910|Fax"}},
        {"nombre que no casa con el número", "Luis", "910", {}},
        {"apóstrofo", "O'Brien", "", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        busca(c.nombre, c.telefono);
        EXPECT_EQ(lista(), c.esperado);
    }
}

TEST_F(frmTelefonosTest, SinDatosAvisaYConservaLaLista)
{
    // Puts a result in the grid first, so that the refused search can be seen to leave it alone.
    busca("", "600");
    platform::MessageScript script;
    script.answer(platform::MsgResult::Ok);
    busca("", "");
    // Stops the test if the count is wrong, as the next lines index into the list.
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, "Ha de introducir algún dato antes de localizar.");
    EXPECT_EQ(script.shown()[0].title, "Atención");
    EXPECT_EQ(lista(), QStringList{"Luis|600|Móvil"});
    key(control<QLineEdit>(ventana, "txtNombre"), Qt::Key_Escape);
    flushDeletes();
    EXPECT_TRUE(ventana.isNull());
}
