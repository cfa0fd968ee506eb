#pragma once
#include <QDialog>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "platform/windows/key_presses.h"
#include "pos/Tactil.h"
#include "pos/Tactil_Finaliza.h"
#include "pos/Tactil_Ganchos.h"

class QCheckBox;
class QKeyEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Finalización de Venta": the touch payment window over the till. One row per payment method
// and one for vouchers, the number pad, notes and coins, the change, the print options and the
// drawer; finishing the sale prints, saves, starts a new ticket and opens the drawer.
class frmcobroTactil : public QDialog {
    Q_OBJECT
public:
    frmcobroTactil(Tactil::Ticket& t, const Tactil::Datos_Cobro& datos, QWidget* parent = nullptr);

    // Opens the window modally on the till's ticket; true when the sale was finished.
    // Keys of a scan on their way as it shows (a burst, or any key at once) reach no box of it.
    static bool Entrar(Tactil::Ticket& t, const Tactil::Datos_Cobro& datos, QWidget* parent = nullptr);
    // Puts the window into the till's hooks.
    static void Instala();
    // How a ticket copy is printed: Tactil::Imprimir_Ticket unless another is set (empty restores it).
    using Impresion = std::function<bool(Tactil::Ticket& t, double Entregado, bool Imprime_Totales, QString* error)>;
    static void Fija_Impresion(Impresion impresion);

    void Calcula_Cambio();
    void Finaliza_Venta();
    bool Finalizada() const { return m_finalizada; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int r) override;

private:
    void Carga_Formas_Pago();
    void Anade_Forma_Pago(const QString& Nombre_Forma);
    void Cambia_Fila(int i);
    void Pide_Vale(int i);
    void Pulsa_Numero(int k);
    void Suma_Efectivo(qint64 centimos);
    void Desplaza(int k);
    void Cancela();
    std::vector<QString> Textos() const;
    bool Es_Fila_Vale(int i) const;

    Tactil::Ticket& m_ticket;
    Tactil::Datos_Cobro m_datos;
    std::optional<cobroTactil::Antes> m_tomado;   // the stored ticket's earlier payment, shown apart
    std::vector<QString> m_nombres;
    std::vector<QLabel*> m_etiquetas;        // Label3(1..n)
    std::vector<QLineEdit*> m_entregado;     // txtEntregado(1..n)
    QWidget* Picture2 = nullptr;             // viewport
    QWidget* Picture3 = nullptr;             // rows panel
    QWidget* Picture1 = nullptr;             // lower panel
    QPushButton* cmdFlecha[2] {};
    QLabel* lblTotal = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* lblCambio = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* cmbDependiente = nullptr;
    QComboBox* cmbPago = nullptr;
    QComboBox* cmbCopias = nullptr;
    QCheckBox* chImprimir = nullptr;
    QCheckBox* chDesglose = nullptr;
    QCheckBox* chTiketRegalo = nullptr;
    QCheckBox* chCajon = nullptr;
    QPushButton* cmdOk = nullptr;
    int m_filaEfectivo = 1;
    int m_filaActual = 1;
    int m_decimales = 2;
    int m_alturaFilas = 0;
    bool m_controlPulsado = false;
    bool m_cajonAbierto = false;
    bool m_finalizando = false;
    bool m_finalizada = false;
    bool m_pidiendoVale = false;
    platform::QuestionKeys* m_teclas = nullptr;      // the keys' judge while it shows
    platform::KeyKeeper m_tecleadas;                 // typed while the sale was saved
};
