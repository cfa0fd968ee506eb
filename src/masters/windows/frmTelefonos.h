#pragma once
#include <QWidget>

class QLineEdit;
class QMdiArea;

namespace form_support {
class FormKeys;
}
namespace platform {
class Grid;
}

// "Listín Telefónico": the numbers of customers and suppliers by name, and whose is a number.
// The search is Telefonos:: (masters/Telefonos.h).
class frmTelefonos : public QWidget {
    Q_OBJECT
public:
    static frmTelefonos* Mostrar(QMdiArea* area = nullptr);

    explicit frmTelefonos(QWidget* parent = nullptr);

    void Localiza_Telefonos();

private:
    void Limpia_Rejilla();

    QLineEdit* txtNombre = nullptr;
    QLineEdit* txtTelefono = nullptr;
    platform::Grid* Grid = nullptr;
    form_support::FormKeys* m_teclas = nullptr;
};
