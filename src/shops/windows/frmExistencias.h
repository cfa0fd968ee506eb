#pragma once
#include <QWidget>

class QMdiArea;
class QPushButton;
namespace platform {
class Grid;
}

// "Existencias en otras tiendas": for every article of the article search's list, its stock
// here, in each shop and the total. A snapshot, rebuilt by every Entrar.
class frmExistencias : public QWidget {
    Q_OBJECT
public:
    // Builds the grid from the search's list (row 0 its heading; columns 2, 3 and 6 the code,
    // concept and stock) and shows the window.
    static frmExistencias* Entrar(const platform::Grid& busqueda, QMdiArea* area = nullptr);
    // Installs it into the article search.
    static void Instala();
    // The open window, if any.
    static frmExistencias* Instancia();

    explicit frmExistencias(QWidget* parent = nullptr);
    ~frmExistencias() override;

private:
    void Carga(const platform::Grid& busqueda);

    platform::Grid* Grid = nullptr;
    QPushButton* Command1 = nullptr;
};
