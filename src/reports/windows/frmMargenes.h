#pragma once
#include <QDialog>

#include "reports/Margenes.h"

class QLabel;
namespace platform {
class Grid;
}

// "Márgenes": the margin of each line of the document open in the desk editor, over the editor.
class frmMargenes : public QDialog {
    Q_OBJECT
public:
    explicit frmMargenes(QWidget* parent = nullptr);
    // Lists the editor's lines (rows 0 to the one before its empty entry row; columns 1 code,
    // 2 concept, 3 units, 6 total) of a document of type `Tipo` and shows the window modally.
    static void Entrar(const platform::Grid& Lineas, const QString& Tipo, const Margenes::Precios& Precios = {},
                       QWidget* parent = nullptr);

    void Calcula_Margenes(const std::vector<Margenes::Linea>& lineas, const QString& Tipo, const Margenes::Precios& Precios);
    void Imprime_Margenes();

private:
    void Prepara_Grid_Margenes();

    platform::Grid* Grid = nullptr;
    QLabel* lblTotVentas = nullptr;
    QLabel* lblTotCompras = nullptr;
    QLabel* lblTotBeneficios = nullptr;
};
