#pragma once
#include <QDialog>
#include <functional>
#include <optional>

#include "masters/Clientes_datos.h"

class QLineEdit;

// The reduced customer card of the touch screens, shown modally: a new customer (empty
// `codigo`) or a stored one. Saving checks and writes the record like the full card (the
// customers right included) and hands the name to the opener.
class frmClientesModal : public QDialog {
    Q_OBJECT
public:
    // Shows the card modally; true when a customer was saved (its name in *nombre).
    static bool Entrar(const QString& codigo, QString* nombre = nullptr, QWidget* parent = nullptr);

    explicit frmClientesModal(QWidget* parent = nullptr);

    void Muestra();
    // Saves; true when saved (the card then accepts).
    bool Graba();

    QString codigo;
    std::optional<Clientes::Cliente> m_leido;   // the stored customer as shown
    QString nombreGrabado;

private:
    std::vector<std::pair<QLineEdit*, QString>> m_cajas;
    QLineEdit* txtCodigo = nullptr;
    QLineEdit* txtNombre = nullptr;
};
