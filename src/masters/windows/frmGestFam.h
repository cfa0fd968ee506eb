#pragma once
#include <QWidget>

#include "dialogs/windows/frmFoto.h"

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMdiArea;
class QPushButton;

namespace form_support {
class FormKeys;
}

// "Gestión de Familias": the family names, each with its picture.
class frmGestFam : public QWidget, public frmFoto::Destino {
    Q_OBJECT
public:
    // Shows the editor (an open one comes to the front).
    static frmGestFam* Entrar(QMdiArea* area = nullptr);

    explicit frmGestFam(QWidget* parent = nullptr);
    ~frmGestFam() override;

    QString Nom_Field = QStringLiteral("Familia");
    // Draws the picture of lblRuta (hidden when it names no picture).
    void Dibuja_Imagen();
    void Graba_Familia();
    void Borra_Familia();

    void Recibe_Ruta(const QString& ruta) override;
    void Borra_Ruta() override;

private:
    void Rellena_Familias();
    void Muestra_Familia();

    QLineEdit* Text1 = nullptr;
    QListWidget* List = nullptr;
    QLabel* lblRuta = nullptr;
    QFrame* Picture2 = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton *Command1 = nullptr, *butEliminar = nullptr, *Command7 = nullptr, *Command4 = nullptr,
                *Command12 = nullptr;
    form_support::FormKeys* m_teclas = nullptr;
    int Indice_Familia = -1;
};
