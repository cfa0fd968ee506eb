#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;
namespace platform {
class Grid;
}

// "Lotes, caducidad y números de serie": for one article, the lots the units in stock came from
// and the lot texts of its latest sales. Reads only; filled once before it shows.
class frmLotes : public QDialog {
    Q_OBJECT
public:
    // Builds both lists for the article and shows the window modally.
    static void Entrar(const QString& CBarrasEnt, int iTipoEnt, double UdsEnt, QWidget* padre = nullptr);
    // Installs it into the article card.
    static void Instala();

    explicit frmLotes(QWidget* parent = nullptr);
    ~frmLotes() override;

    // Fills the window for the article (what Entrar does before showing it).
    void Carga(const QString& CBarrasEnt, int iTipoEnt, double UdsEnt);

private:
    QLineEdit *txtUds = nullptr, *txtFechaIni = nullptr, *txtFechaFin = nullptr;
    platform::Grid *Grid1 = nullptr, *Grid2 = nullptr;
    QPushButton* Command3 = nullptr;
};
