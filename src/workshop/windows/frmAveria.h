#pragma once
#include <QDialog>
#include <optional>

#include "sales/Reparacion.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// "Datos Avería": the repair data of the document in the editor, on a copy; a serial number that
// finds exactly one stored device fills its type, brand and model and notes its owner.
class frmAveria : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog modally on `datos`; nullopt when closed, else what was accepted.
    static std::optional<Universal::Reparacion_Aceptada> Entrar(const Universal::Datos_Reparacion& datos,
                                                                const QStringList& tecnicos, QWidget* parent = nullptr);

    explicit frmAveria(const QStringList& tecnicos, QWidget* parent = nullptr);

    void Pon_Datos(const Universal::Datos_Reparacion& datos);
    Universal::Datos_Reparacion Datos() const;
    // The serial lookup (run when the serial box is left).
    void Busca_Aparato();
    // Empties the serial, type, brand, model, fault and repair.
    void Limpia();
    void Acepta_Datos();

    // The owner of the device the serial in the box found; "" when none.
    QString Cliente_Prov;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* txtNSerie = nullptr;
    QComboBox* txtTipo = nullptr;
    QComboBox* txtMarca = nullptr;
    QLineEdit* txtModelo = nullptr;
    QPlainTextEdit* txtDescripcion = nullptr;
    QPlainTextEdit* txtReparacion = nullptr;
    QComboBox* cmbTecnico = nullptr;
    QString m_buscada;   // the serial the last lookup ran for
};
