#pragma once
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "common/window_driver.h"
#include "foundation/globales.h"
#include "platform/windows/Grid.h"
#include "ventas_fixture.h"

// A search window of a master file (`Busqueda`) over the test's "Ventas.mdb": its grid, boxes and
// buttons by name, and the names the grid lists. The search and the card it opens (`Ficha`) are
// closed after each test.
template <class Busqueda, class Ficha>
class LocalizacionTest : public VentasTest {
protected:
    // `columnaNombres`: the grid column that holds the names.
    explicit LocalizacionTest(int columnaNombres) : m_columnaNombres(columnaNombres) {}

    void TearDown() override
    {
        for (QWidget* w : {static_cast<QWidget*>(Busqueda::Abierta()), static_cast<QWidget*>(Ficha::Abierta())})
            delete w;
        testing_support::flushDeletes();
        Basico::Perfil_Actual.clear();
    }
    // The names of the rows found, top to bottom.
    QStringList nombres()
    {
        QStringList l;
        for (int r = 1; r < grid()->rows(); ++r)
            l << grid()->textMatrix(r, m_columnaNombres);
        return l;
    }
    platform::Grid* grid() { return testing_support::control<platform::Grid>(ventana, QStringLiteral("Grid")); }
    QComboBox* combo(const char* n) { return testing_support::control<QComboBox>(ventana, QString::fromLatin1(n)); }
    QLineEdit* caja(const char* n) { return testing_support::control<QLineEdit>(ventana, QString::fromLatin1(n)); }
    QPushButton* boton(const char* n) { return testing_support::control<QPushButton>(ventana, QString::fromLatin1(n)); }

    QPointer<Busqueda> ventana;

private:
    int m_columnaNombres;
};
