#pragma once
#include <QWidget>
#include <vector>

#include "shops/Tiendas.h"

class QComboBox;
class QLineEdit;
class QMdiArea;
class QPushButton;

namespace platform {
class Grid;
}

// "Gestión de tiendas": the shops, edited in the list and written back as a whole when
// accepted, and the one this till belongs to. The rules are Tiendas:: (shops/Tiendas.h).
class frmTiendas : public QWidget {
    Q_OBJECT
public:
    // Opens the window, or reloads the open one from the table, with the focus in the code box.
    static frmTiendas* Entrar(QMdiArea* area = nullptr);

    explicit frmTiendas(QWidget* parent = nullptr);
    ~frmTiendas() override;

    // The list's rows as they would be saved.
    std::vector<Tiendas::Tienda> Filas() const;
    int Fila_Editada() const { return m_filaEditada; }
    const QString& Tienda_Actual() const { return m_actual; }

    // A click on list row `fila`: delete it, or load it into the boxes for change.
    void Pulsa_Fila(int fila);
    // Checks the boxes and enters them as a new row or over the row loaded.
    void Introduce_Linea();
    // Rewrites the table and closes; on a failure tells so and stays open.
    void Graba();

private:
    void Carga();
    void Rellena_Combo();
    void Nueva_Entrada();
    void Aparca_Celda();
    void Pon_Codigo(const QString& codigo);

    QLineEdit* txtCodigo = nullptr;
    QLineEdit* txtNombre = nullptr;
    QPushButton* Picture3 = nullptr;
    platform::Grid* Grid = nullptr;
    QComboBox* cmbTiendaAct = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* Command7 = nullptr;
    int m_filaEditada = -1;
    qint32 m_codigoMayor = 0;
    QString m_actual;
    // The list as read, for the save.
    std::optional<std::vector<Tiendas::Tienda>> m_leidas;
};
