#pragma once
#include <QPointer>
#include <QWidget>
#include <vector>

#include "importer/Rorozuz.h"

class QPushButton;
#include "importer/windows/frmRorozuz.h"

// The menu of import types: one button per entry of "imp_menu.ini", each opening the import
// window for its database, table and configuration. Closing it ends the program (a run in
// progress stops and keeps nothing).
class frmMenu : public QWidget {
    Q_OBJECT
public:
    explicit frmMenu(QWidget* parent = nullptr);
    ~frmMenu() override;

    // Reads the menu file, makes the buttons, sizes and centres the window and shows it. A file
    // missing, unreadable or without entries is told and the window is not shown: false.
    bool Entrar();

    std::vector<Rorozuz::Entrada_Menu> Entradas;
    int Num_Entradas() const { return int(Entradas.size()); }
    // The import window while it is open.
    frmRorozuz* Importacion() const { return m_importacion; }
    // True once the menu is closing: the program ends.
    static bool Cerrando();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void cmdBoton_Click(int Index);
    QPushButton* nuevoBoton(int Index);
    std::vector<QPushButton*> cmdBoton;   // element 0 is the template, never shown
    QPointer<frmRorozuz> m_importacion;
};
