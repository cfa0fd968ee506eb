#pragma once
#include <QWidget>

#include "pos/ConfTicket.h"

class QCheckBox;
class QLineEdit;
class QMdiArea;
class QPlainTextEdit;
class QRadioButton;

// "Configuración Impresión de Tickets": the ticket settings of one series. It edits its own
// copy of the printer settings and fonts, so a ticket printed meanwhile changes nothing it saves.
class frmConfTicket : public QWidget {
    Q_OBJECT
public:
    explicit frmConfTicket(const QString& Serie, QWidget* parent = nullptr);

    // Shows the window for a series without waiting (one at a time).
    static frmConfTicket* Mostrar(QMdiArea* area, const QString& Serie);

    // The font element each font button edits.
    static const std::vector<std::pair<const char*, int>>& Botones_Fuente();

    const ConfTicket::Configuracion& Configuracion() const { return m_config; }

private:
    void Carga_Configuracion_Ticket();
    void Elige_Fuente_Elemento(int elemento);
    void Configura_Impresora();
    void Acepta();
    void Cierra_Configuracion();

    QString m_serie;
    ConfTicket::Configuracion m_config;
    QLineEdit* txtNombre = nullptr;
    QPlainTextEdit* txtDatos = nullptr;
    QLineEdit* txtCliente = nullptr;
    QCheckBox* chImpCli = nullptr;
    QLineEdit* txtResNumero = nullptr;
    QLineEdit* txtResFecha = nullptr;
    QCheckBox* chImpHora = nullptr;
    QLineEdit* txtResDescripcion = nullptr;
    QLineEdit* txtResCantidad = nullptr;
    QLineEdit* txtResImporte = nullptr;
    QLineEdit* txtResTotal = nullptr;
    QLineEdit* txtResEntregado = nullptr;
    QLineEdit* txtResDevolucion = nullptr;
    QLineEdit* txtDependiente = nullptr;
    QPlainTextEdit* txtMensaje = nullptr;
    QCheckBox* chMoneda2 = nullptr;
    QRadioButton* opTipo[3] = {};
};
