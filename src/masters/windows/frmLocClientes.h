#pragma once
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
namespace platform {
class Grid;
}
namespace form_support {
class FormKeys;
}

// "Localización de clientes": the customer search. With iMision 0 a chosen customer opens in
// its card; with any other mission it goes to the opener's `Elegido` and the search closes.
class frmLocClientes : public QWidget {
    Q_OBJECT
public:
    // Where a chosen customer goes (code and name).
    using Destino = std::function<void(const QString& codigo, const QString& nombre)>;

    // Unloads an open search and shows a new one for `iMision`, sorted by `Orden`, with the
    // choose button shown when a destination is given.
    static frmLocClientes* Abre(int iMision, const QString& Orden = QStringLiteral("Nombre"), Destino destino = {},
                                QMdiArea* area = nullptr);
    // The list openers: a new search in browse mode sorted by `Orden`, without "Consultar"
    // (a double click still opens the card).
    static frmLocClientes* Abre_Lista(const QString& Orden, QMdiArea* area = nullptr);
    // The same over a modal window `ventana`: a window of its own, usable while it is open.
    static frmLocClientes* Abre_Sobre(QWidget* ventana, int iMision, Destino destino);
    // The open search, or nullptr.
    static frmLocClientes* Abierta();
    // Runs the search of the open one, if any (after a customer was saved or deleted).
    static void Refresca();
    // Address labels of the customers found (the grid), installed by the labels area; the
    // labels button stays hidden until then.
    static std::function<void(platform::Grid&)>& Etiquetas();

    explicit frmLocClientes(QWidget* parent = nullptr);
    ~frmLocClientes() override;

    void Localizar();
    // The name filter set by an opener, and the notice that several customers share a name.
    void Pon_Nombre(const QString& nombre);
    void Avisa_Nombre_Repetido(bool visible);
    // Hands the current row on (or opens its card for mission 0).
    void Elige();

    int iMision = 0;
    QString Orden = QStringLiteral("Nombre");
    Destino Elegido;

private:
    QLineEdit* caja(const char* nombre, const QString& etiqueta, int fila, int col);

    QComboBox* cmbNombre = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtCodigo = nullptr;
    QLineEdit* txtNif = nullptr;
    QLineEdit* txtTelefono = nullptr;
    QLineEdit* txtPoblacion = nullptr;
    platform::Grid* Grid = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* cmdConsultar = nullptr;
    form_support::FormKeys* m_teclas = nullptr;
};
