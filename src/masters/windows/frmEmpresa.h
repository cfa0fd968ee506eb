#pragma once
#include <QDialog>
#include <functional>

#include "masters/Empresa.h"

class QLineEdit;

// The boxes of the shop's identity: "Nombre:", "NIF:", "Dirección:", "Código postal:",
// "Población:", "Teléfono:" (txtNombre, txtNIF, txtDireccion, txtCP, txtPoblacion, txtTelefono).
// The set-up window and the general settings' "Empresa" tab show it.
class Empresa_Campos : public QWidget {
    Q_OBJECT
public:
    explicit Empresa_Campos(QWidget* parent = nullptr);
    void Muestra(const Empresa::Datos& datos);
    Empresa::Datos Datos() const;
    // Stores what the boxes hold when it differs from the stored identity; false when the file
    // could not be written (platform::lastWriteError() tells why).
    bool Graba() const;
    // Enter in a box moves to the next one; in the last one it runs `alFinal`.
    void Encadena_Enter(const std::function<void()>& alFinal);
    // The focus in the first box.
    void Enfoca();

private:
    QLineEdit* m_caja[6] = {};
};

// "Datos de la empresa": asked once at the first start. Aceptar stores the identity, "Omitir"
// leaves it for later (the general settings' "Empresa" tab).
class frmEmpresa : public QDialog {
    Q_OBJECT
public:
    // Shows the window modally over `parent` and waits.
    static void Pregunta(QWidget* parent = nullptr);
    // Installs the "Empresa" tab into the general settings window.
    static void Instala();

    explicit frmEmpresa(QWidget* parent = nullptr);
    ~frmEmpresa() override;

private:
    void Acepta();

    Empresa_Campos* m_campos = nullptr;
};
