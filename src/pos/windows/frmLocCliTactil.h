#pragma once
#include <QDialog>
#include <QString>
#include <optional>

class QComboBox;
class QLineEdit;
namespace platform {
class Grid;
}

// "Localizar Clientes": the touch till's customer finder. Filters, order, a tap chooses; a new
// customer saved from it becomes the ticket's customer.
class frmLocCliTactil : public QDialog {
    Q_OBJECT
public:
    explicit frmLocCliTactil(QWidget* parent = nullptr);

    // Opens modally; the name and code of the customer chosen (or created: its code looked up by
    // the till), nothing when closed.
    static std::optional<std::pair<QString, QString>> Entrar(QWidget* parent = nullptr);
    // Puts the finder into the till's hooks.
    static void Instala();

    void Localizar();
    void Busca_Clientes();
    void Elige_Cliente();
    void Nuevo_Cliente();
    void Exporta_Clientes();
    const std::optional<QString>& Elegido() const { return m_elegido; }
    const QString& Codigo_Elegido() const { return m_codigo; }

    QString Orden;
    int iColor = 1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Prepara_Rejilla_Clientes();

    QComboBox* cmbCliente = nullptr;
    QComboBox* cmbCodigo = nullptr;
    QComboBox* cmbPoblacion = nullptr;
    QComboBox* cmbProvincia = nullptr;
    QComboBox* cmbOrden = nullptr;
    QLineEdit* txtTelefono = nullptr;
    QLineEdit* txtCif = nullptr;
    platform::Grid* Grid = nullptr;
    bool m_codigos = false;
    std::optional<QString> m_elegido;
    QString m_codigo;
};
