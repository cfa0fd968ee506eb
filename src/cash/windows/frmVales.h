#pragma once
#include <QDialog>
#include <optional>

#include "sales/Vales.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace form_support {
class FormKeys;
}

// "Vales": one voucher issued, shown, changed, deleted or printed. Modal. Logic: Vales::
// (sales/Vales.h).
class frmVales : public QDialog {
    Q_OBJECT
public:
    // Shows the window on voucher `ID_Entrada` of the file of year `Ano_Entrada` (-1: a new one
    // for `importe` and `Cliente`). Kind 1 stands alone; kind 2 settles a sale: its accept hands
    // the voucher to `graba` (the sale's save) and closes. True when something was stored.
    static bool Entrar(qint32 ID_Entrada, int Ano_Entrada, double importe, const QString& Cliente, int TipoEntrada,
                       Vales::Graba_Con_Vale graba = {}, QWidget* parent = nullptr);

    frmVales(QWidget* parent = nullptr);
    ~frmVales() override;

    void Muestra_Vale();
    void Localiza_Vale();
    bool Valida_Vale();
    // Stores the voucher (printing it after, when asked) and goes on as its kind says.
    void Acepta_Vale(bool imprimir);
    void Elimina_Vale();
    void Restaura_Vale();
    // Prints the boxes as they stand; `Numero` in place of the number box when given.
    void Imprime_Vale(const QString& Numero = QString());

private:
    void Limpia_Campos();
    void Comprueba_Cliente();
    void Busca_Cliente();
    Vales::Cajas Cajas() const;

    qint32 m_ID = -1;
    int m_Ano = 0;
    int m_Origen = 1;
    std::optional<qint64> m_propuesto;   // the number proposed, while the box shows it
    std::optional<Vales::Vale> m_leido;  // the stored voucher as shown
    // The customer of the voucher shown or picked in the search (code, name): of two of one name,
    // that one, while the box holds its name.
    std::pair<QString, QString> m_elegido;
    Vales::Graba_Con_Vale m_graba;
    bool m_grabado = false;
    QLineEdit* txtNumero = nullptr;
    QLineEdit* txtFecha = nullptr;
    QComboBox* cmbCliente = nullptr;
    QLineEdit* txtImporte = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* txtFechaDev = nullptr;
    QPushButton* Picture1 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command2 = nullptr;
    QStringList m_clientes;
    form_support::FormKeys* m_teclas = nullptr;
};
