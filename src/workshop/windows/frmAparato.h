#pragma once
#include <QDialog>
#include <optional>

class QComboBox;
class QLineEdit;

// "Aparatos": registers a new device or changes a listed one (by its row). Opened by the device
// search, which it refreshes after a save. Its table work is Aparatos:: (workshop/Aparatos.h).
class frmAparato : public QDialog {
    Q_OBJECT
public:
    explicit frmAparato(QWidget* parent = nullptr);

    // The row of the device being changed; nullopt for a new device.
    std::optional<qint64> Fila;
    // Empties the five boxes (Fila stays).
    void Restaura();
    // Saves; true when stored (the search lists again and the window closes).
    bool Graba();

    QComboBox* cmbClientes = nullptr;
    QLineEdit* txtNSerie = nullptr;
    QComboBox* txtTipo = nullptr;
    QComboBox* txtMarca = nullptr;
    QLineEdit* txtModelo = nullptr;
};
