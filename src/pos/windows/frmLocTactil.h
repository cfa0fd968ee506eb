#pragma once
#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

#include "pos/Tactil.h"

class QComboBox;
class QLabel;
class QLineEdit;
namespace platform {
class Grid;
}

// The touch ticket finder: tickets of one series over a range of days that may span several
// yearly files, newest first, with their sums; a tap hands the ticket to the till.
class frmLocTactil : public QDialog {
    Q_OBJECT
public:
    // `desdeTactil`: opened from the open till (its caption says so).
    explicit frmLocTactil(bool desdeTactil = true, QWidget* parent = nullptr);

    // From the till: on a choice sets the ticket's Numero_Ticket, Ano and Serie; true then.
    static bool Entrar(Tactil::Ticket& t, QWidget* parent = nullptr);
    // From the main window: a choice opens the till on that ticket (Fija_Apertura_Tactil).
    static void Entra_Localiza_Tickets(QWidget* parent = nullptr);
    using Apertura_Tactil = std::function<void(qint32 Numero, int Ano, const QString& Serie)>;
    static void Fija_Apertura_Tactil(Apertura_Tactil apertura);
    static bool Hay_Apertura_Tactil();
    // Puts the finder into the till's hooks.
    static void Instala();

    struct Eleccion {
        qint32 Numero = 0;
        int Ano = 0;
        QString Serie;
    };
    const std::optional<Eleccion>& Elegido() const { return m_elegido; }

    // The checks, then the search; false (after a message) when a check fails.
    bool Busca();
    void Localizar();
    void Carga_Ticket_Elegido();
    void Imprime_Lista_Ticket();
    void Imprime_Lista_Impresora();
    void Exporta_Lista();

    QString Nombre_Form = QStringLiteral("Ticket");

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Prepara_Grid();
    void Carga_Listas();
    void Pide_Fecha(QLineEdit* caja);

    QComboBox* cmbSerie = nullptr;
    QLineEdit* txtNumero = nullptr;
    QLineEdit* txtFechaIni = nullptr;
    QLineEdit* txtFechaFin = nullptr;
    QLineEdit* txtCProv = nullptr;
    QComboBox* cmbClientes = nullptr;
    QComboBox* cmbDependientes = nullptr;
    QComboBox* cmbConcepto = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* lblTotBase = nullptr;
    QLabel* lblTotImp = nullptr;
    QLabel* lblTotal = nullptr;
    platform::Grid* Grid = nullptr;
    std::optional<Eleccion> m_elegido;
};
