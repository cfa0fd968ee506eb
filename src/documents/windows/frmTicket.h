#pragma once
#include <QDialog>
#include <QEvent>
#include <QString>
#include <vector>

#include "documents/Cobro_Documento.h"
#include "platform/windows/key_presses.h"

class QCheckBox;
class QKeyEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Finalización de Venta": the payment of a desk document (tickets, and invoices and delivery
// notes under "Cobro total"). One row per payment method and one for vouchers, the change, the
// seller, the ticket options and the drawer; accepting saves the document through the editor,
// then prints its ticket and opens the drawer.
class frmTicket : public QDialog {
    Q_OBJECT
public:
    frmTicket(const Universal::Documento_Cobro& doc, const Universal::Editor_Cobro& editor, QWidget* parent = nullptr);

    // Opens the window modally; true when the payment was accepted (the document saved). What was
    // typed for the next sale goes to `parent` once it closes; with `teclas`, it is left there
    // instead, for a caller whose window closes too to give on to the one shown next.
    static bool Entrar(const Universal::Documento_Cobro& doc, const Universal::Editor_Cobro& editor,
                       QWidget* parent = nullptr, std::vector<platform::KeptKey>* teclas = nullptr);
    // Puts the window into the editor's accept flow.
    static void Instala();
    // The steps of a sale the window takes through `editor`, as for the editor's own: the ticket
    // printer, the drawer of the series and the pole display's welcome.
    static void Pasos_Venta(Universal::Editor_Cobro& editor);

    void Acepta_Pago();
    void Cancela_Pago();
    void Calcula_Cambio();
    bool Aceptado() const { return m_aceptado; }
    // After the sale is saved with change to hand back: the window shows it, and only waits for
    // the cashier to dismiss it (a key, or its button).
    bool Muestra_Cambio() const { return m_muestraCambio; }
    void reject() override;
    void done(int r) override;
    const std::vector<QString>& Nombres() const { return m_nombres; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Carga_Formas_Pago();
    void Rellena_Formas_Pago();
    void Cambia_Fila();
    void Pide_Vale(int i);
    void Desplaza(int k);
    void Pago_Mixto();
    void Visor(const QString& texto, bool derecha);
    void Espera_Cambio_Entregado();
    std::vector<QString> Textos() const;
    bool Guarda_Tecla(const QKeyEvent* k);
    void Guarda_Tecla_Cierre(const QKeyEvent* k);

    Universal::Documento_Cobro m_doc;
    Universal::Editor_Cobro m_editor;
    int m_decimales = 2;
    int Num_Formas_Pago = 0;
    bool boAvisado = false;
    bool m_ocupado = false;
    bool m_aceptado = false;
    bool m_muestraCambio = false;
    bool m_cierraAlGrabar = false;   // Esc (or its button) while the sale was being saved
    bool m_grabando = false;         // the sale being saved: the rows take no keys
    // What was typed while the sale was saved (a scan of the next article), then the keys that
    // closed the change shown: they go to the editor once the window closes (the latter only when
    // they begin a scan).
    platform::KeyKeeper m_tecleadas;
    platform::QuestionKeys* m_teclas = nullptr;   // the keys' judge while it shows
    bool m_devuelveTecleadas = false;   // they go back to the caller of Entrar
    std::vector<QString> m_nombres;
    std::vector<double> m_tomado;    // taken before by the sales it holds, by row
    std::vector<QLabel*> Label3;
    std::vector<QLineEdit*> txtEntregado;
    QWidget* Picture1 = nullptr;     // viewport
    QWidget* Picture2 = nullptr;     // rows panel
    QWidget* Picture3 = nullptr;     // panel under the viewport
    QPushButton* cmdFlecha[2] = {nullptr, nullptr};
    QLabel* lblTotal = nullptr;      // what is owed now
    QLabel* lblTomado = nullptr;     // what was taken before, apart
    QLabel* Label4 = nullptr;
    QLabel* lblCambio = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* cmbDependiente = nullptr;
    QComboBox* cmbPago = nullptr;
    QCheckBox* chimprimir = nullptr;
    QCheckBox* chDesglose = nullptr;
    QComboBox* cmbCopias = nullptr;
    QLabel* Label6 = nullptr;
    QCheckBox* chTiketRegalo = nullptr;
    QCheckBox* chCajon = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command1 = nullptr;
};
