#pragma once
#include <QWidget>
#include <optional>

#include "cash/Recibos.h"

class QComboBox;
class QLineEdit;
class QMdiArea;
class QPlainTextEdit;
class QPushButton;
namespace form_support {
class FormKeys;
}

// "Recibos": one payment receipt, new or stored. Logic: Recibos:: (cash/Recibos.h).
class frmRec : public QWidget {
    Q_OBJECT
public:
    // An empty window on a new receipt.
    static frmRec* Abre(QMdiArea* area = nullptr);
    // The stored receipt `Numero` of the file of year `Ano`.
    static frmRec* Abre_Recibo(qint32 Numero, int Ano, QMdiArea* area = nullptr);
    // A new receipt filled by its caller (the grouping, the converter), with the documents it
    // comes from; the number box then looks nothing up.
    static frmRec* Abre_Previo(const Recibos::Recibo_Previo& previo, QMdiArea* area = nullptr);
    static frmRec* Abierta();

    explicit frmRec(QWidget* parent = nullptr);
    ~frmRec() override;

    void Muestra();
    // The payer set by an opener.
    void Pon_Pagador(const QString& nombre);
    void Acepta_Recibo();
    void Eliminar();
    // A stored receipt prints as shown; a new one is offered to be saved first and prints
    // under the number it was stored with ("No" prints nothing).
    bool Imprimir();

    Recibos::Estado Estado() const { return m_estado; }

private:
    Recibos::Recibo Cajas() const;
    void Pon_Cajas(const Recibos::Recibo& r);
    void Busca_Recibo();
    void Paso_Numero(int paso);
    // Saves the boxes; a number other than the one shown is told. nullopt (told) when not saved.
    std::optional<Recibos::Resultado> Graba(const Recibos::Recibo& r);
    // Prints the boxes under the number stored.
    bool Imprime_Grabado(Recibos::Recibo r, const Recibos::Resultado& res);

    Recibos::Estado m_estado;
    bool m_actualiza = true;
    bool m_impreso = false;
    QLineEdit* txtNumero = nullptr;
    QLineEdit* txtLocalidad = nullptr;
    QLineEdit* txtImporte = nullptr;
    QLineEdit* txtExpedicion = nullptr;
    QLineEdit* txtVencimiento = nullptr;
    QPlainTextEdit* txtConcepto = nullptr;
    QComboBox* cmbNombre = nullptr;
    QLineEdit* txtCuenta = nullptr;
    QPushButton* butEliminar = nullptr;
    form_support::FormKeys* m_teclas = nullptr;
};
