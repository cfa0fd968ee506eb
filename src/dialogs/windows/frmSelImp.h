#pragma once
#include <QDialog>
#include <vector>

#include "dialogs/SelImp.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace platform {
class Grid;
}

// The column-choice printing of a search list: the user ticks the columns, the print button
// keeps the ticks, prints the list of the grid's records on the current printer (landscape,
// one page of rows at a time through Basico::Imprime_Listado) and closes the window. Esc and
// the close button close it without printing.
//
// The caller sets oGrid (column 1 of its rows 1 on holds the records' keys), Cabecera (its own
// caption, in every page title) and Num_Parametros (how many of the filter lines it left in
// Basico::Titulos_Parametros_Listado / Valores_Parametros_Listado), then shows it modally.
class frmSelImp : public QDialog {
    Q_OBJECT
public:
    platform::Grid* oGrid = nullptr;
    QString Cabecera;
    int Num_Parametros = 0;

    QLabel* Label1 = nullptr;
    std::vector<QCheckBox*> ch;
    QPushButton* Command6 = nullptr;   // print
    QPushButton* Command5 = nullptr;   // close

    const SelImp::Descripcion& descripcion() const { return m_descripcion; }

protected:
    frmSelImp(SelImp::Lista lista, const QString& nombre, QWidget* parent);
    // Shows the window modally for the caller's grid.
    static void muestra(frmSelImp& ventana, platform::Grid& Grid, const QString& Cabecera, int Num_Parametros);

private:
    void Form_Load();
    void Command6_Click();
    void Imprime_Seleccion();
    void Imprime_Parametros();
    SelImp::Marcas marcas() const;
    QString fichero() const;

    SelImp::Descripcion m_descripcion;
};

// The article list (table Arts, or ArtsExt for the list `Catalogo`).
class frmSelImpArts : public frmSelImp {
    Q_OBJECT
public:
    explicit frmSelImpArts(QWidget* parent = nullptr, SelImp::Lista lista = SelImp::Lista::Articulos);
    static void Entrar(platform::Grid& Grid, const QString& Cabecera, int Num_Parametros,
                       SelImp::Lista lista = SelImp::Lista::Articulos);
};

// The supplier list (table Proveedores).
class frmSelImpProvs : public frmSelImp {
    Q_OBJECT
public:
    explicit frmSelImpProvs(QWidget* parent = nullptr);
    static void Entrar(platform::Grid& Grid, const QString& Cabecera, int Num_Parametros);
};

// The customer list (table Clientes), or with `Vendedores` the seller list (table Vendedores):
// the same boxes and settings file.
class frmSelImpClis : public frmSelImp {
    Q_OBJECT
public:
    explicit frmSelImpClis(QWidget* parent = nullptr, bool Vendedores = false);
    static void Entrar(platform::Grid& Grid, const QString& Cabecera, int Num_Parametros, bool Vendedores = false);
};
