#pragma once
#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

// "Contabiliza movimiento": where the collection of a saved document is booked. The document's
// save writes the movement; this window only asks.
class frmContabiliza : public QDialog {
    Q_OBJECT
public:
    struct Eleccion {
        QString Banco;
        QString Concepto;
    };
    // Shows the window modally with the prompt `texto`; the bank and concept chosen, nothing when
    // closed without booking or with "NO CONTABILIZAR".
    static std::optional<Eleccion> Contabiliza(const QString& texto, qint32 Numero, const QString& NFormC,
                                               QWidget* parent = nullptr);

    explicit frmContabiliza(QWidget* parent = nullptr);
    ~frmContabiliza() override;

    void Prepara(const QString& texto, qint32 Numero, const QString& NFormC);
    std::optional<Eleccion> Resultado() const { return m_eleccion; }

private:
    void Graba_Movimiento_Cobro();

    QLabel* Label1 = nullptr;
    QLineEdit* txtConcepto = nullptr;
    QComboBox* cmbBanco = nullptr;
    std::optional<Eleccion> m_eleccion;
};
