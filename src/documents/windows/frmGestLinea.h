#pragma once
#include <QDialog>

class QPushButton;

// "Gestión de líneas": what to do with a line clicked in the document editor's grid.
class frmGestLinea : public QDialog {
public:
    // The buttons' indexes; Ninguna when the window closed without a choice.
    enum Accion { Ninguna = -1, Borrar = 1, Modificar = 2, Subir = 3, Bajar = 4, Insertar_Encima = 5,
                  Insertar_Debajo = 6, Duplicar = 7 };

    explicit frmGestLinea(QWidget* parent = nullptr);
    // Asks modally; the moves that cannot be made (up on the first line, down on the last) are
    // disabled.
    static Accion Devuelve_Accion(QWidget* parent, bool Primera, bool Ultima);

    int iAccion = Ninguna;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* m_cmdAccion[8] = {};
};
