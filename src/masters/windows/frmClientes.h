#pragma once
#include <QWidget>
#include <functional>
#include <optional>

#include "masters/Clientes_datos.h"
#include <vector>

#include "dialogs/windows/frmFoto.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPlainTextEdit;
class QPushButton;
namespace form_support {
class FormKeys;
}

// "Clientes": the customer card. Shows the customer `codigo` ("" a blank new one), saves it
// with F6 or cmdOk, deletes it, and keeps its photos and custom fields. Logic: Clientes::
// (masters/Clientes_datos.h).
class frmClientes : public QWidget, public frmFoto::Destino {
    Q_OBJECT
public:
    // Shows the card on `codigo` (the open one is reused).
    static frmClientes* Entrar(const QString& codigo, QMdiArea* area = nullptr);
    static frmClientes* Abierta();
    // The repair devices of a customer (the workshop's device search), installed by the
    // program; the card's devices button is hidden without it.
    static void Fija_Aparatos(std::function<void(const QString& nombre)> abre);
    static bool Hay_Aparatos();
    // The devices button of both cards: the devices of the customer named (a name is needed).
    static void Abre_Aparatos(const QString& nombre);

    explicit frmClientes(QWidget* parent = nullptr);
    ~frmClientes() override;

    void Muestra();
    void Graba_Cliente();
    void Elimina_Cliente();
    void Muestra_Pestana(int indice);
    void Gestiona_Foto(const QString& ruta);
    void Quita_Foto();
    void Selecciona_Foto(int slot);
    void Abre_Foto(int slot);
    void Pasa_Fotos(bool adelante);
    bool Valida_Fechas_Personalizadas();

    void Recibe_Ruta(const QString& ruta) override { Gestiona_Foto(ruta); }

    QString codigo;
    std::optional<Clientes::Cliente> m_leido;   // the stored customer as shown
    QString m_codFacturarA;                     // the code beside "Facturar a": as read, or chosen in the search

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Construye();
    QLineEdit* caja(QWidget* panel, QGridLayout* rejilla, const char* nombre, const QString& etiqueta, int maximo,
                    int fila, int col);
    void Coloca_Campos_Personalizados();
    void Muestra_Fotos();
    void Deselecciona_Foto();
    void Busca_CPostal();
    void Guarda_Anotaciones();

    std::vector<std::pair<QLineEdit*, QString>> m_cajas;   // box and its column
    QLineEdit* txtCodigo = nullptr;
    QLineEdit* txtNombre = nullptr;
    QLineEdit* txtDto = nullptr;
    QComboBox* cmbNivelP = nullptr;
    QLabel* lblNivelP = nullptr;   // a stored level the list cannot show
    QLabel* Label1 = nullptr;
    QLineEdit* txtFidelizacion = nullptr;
    QLineEdit* txtFAlta = nullptr;
    QLineEdit* txtFNac = nullptr;
    QLineEdit* txtFacturarA = nullptr;
    QPlainTextEdit* txtObservaciones = nullptr;
    QCheckBox* chRecargo = nullptr;
    QCheckBox* chIva = nullptr;
    QLabel* lblSaldo = nullptr;
    QLabel* Label5 = nullptr;
    QWidget* pctSel[3] = {};
    QPushButton* lblPestana[3] = {};
    QLabel* Label4[10] = {};
    QLineEdit* txtPersonalizable[10] = {};
    QPushButton* Picture5[10] = {};
    QWidget* pctFoto[3] = {};
    QLabel* Image1[3] = {};
    QLineEdit* txtAnotacion[3] = {};
    QPushButton* cmdFlecha[2] = {};
    QLabel* Label2 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* cmdOk = nullptr;
    form_support::FormKeys* m_teclas = nullptr;

    std::vector<QString> m_rutas;
    std::vector<QString> m_anotaciones;
    int m_primera = 1;
    // The stored price level when the list cannot show it (0: none); kept by a save unless a
    // level is chosen in the list.
    int m_nivelGuardado = 0;
    int m_seleccionada = -1;
};
